#pragma once
// What one analysis learns about the chosen sources: every item, the kept ones, the groups and the counts.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fotos {

using Caminho = std::filesystem::path;
using Indice = std::size_t;

// A calendar date and time of day without zone, meant as the computer's local time.
struct DataHoraLocal {
  std::int32_t ano = 1970;
  std::uint8_t mes = 1;        // 1..12
  std::uint8_t dia = 1;        // 1..31
  std::uint32_t segundos = 0;  // seconds since midnight, 0..86399
  std::uint32_t nanos = 0;     // fraction of the second

  friend auto operator<=>(const DataHoraLocal&, const DataHoraLocal&) = default;
  friend bool operator==(const DataHoraLocal&, const DataHoraLocal&) = default;

  std::uint32_t hora() const { return segundos / 3600; }
  std::uint32_t minuto() const { return segundos / 60 % 60; }
  std::uint32_t segundo() const { return segundos % 60; }
};

// "2019-03-07T05:04:03", the one text form of a date in replies and reports. With `com_fracao`, a time with a
// fraction of a second ends in ".fff", ".ffffff" or ".fffffffff" (a leap second carries its extra second in the
// fraction); without it the fraction is left out. Years outside 0..9999 read "+12345" and "-0005".
std::string data_iso(const DataHoraLocal& data, bool com_fracao = true);

enum class TipoMidia : std::uint8_t { foto = 0, video = 1, outro = 2 };

// Where a date came from; a smaller value is a better source.
enum class FonteData : std::uint8_t { exif = 0, google_fotos = 1, nome = 2, arquivo = 3, nenhuma = 4 };
inline constexpr FonteData TODAS_AS_FONTES[] = {FonteData::exif, FonteData::google_fotos, FonteData::nome,
                                                FonteData::arquivo, FonteData::nenhuma};
const char* nome_fonte(FonteData f);      // "exif", "google_fotos", "nome", "arquivo", "nenhuma"
const char* id_frase_fonte(FonteData f);  // "fonte-exif", ...

// A path kept as its bytes alone. A Caminho also keeps each of its components apart, some 400 bytes more per
// path: a million items keep their paths this way and make a Caminho when they are opened or shown.
class CaminhoGuardado {
 public:
  CaminhoGuardado() = default;
  // Implicit, as Caminho's own: from a path, or from the path's bytes.
  CaminhoGuardado(const Caminho& caminho) : bytes_(caminho.native()) {}  // NOLINT
  CaminhoGuardado(std::string bytes) : bytes_(std::move(bytes)) {}       // NOLINT
  CaminhoGuardado(const char* bytes) : bytes_(bytes) {}                  // NOLINT

  operator Caminho() const { return Caminho(bytes_); }  // NOLINT: used wherever a path is expected
  Caminho caminho() const { return Caminho(bytes_); }
  const std::string& native() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }
  Caminho filename() const { return caminho().filename(); }

  // Compared as paths, as Caminho compares them.
  friend bool operator==(const CaminhoGuardado& a, const CaminhoGuardado& b) {
    return a.bytes_ == b.bytes_ || a.caminho() == b.caminho();
  }
  friend bool operator==(const CaminhoGuardado& a, const Caminho& b) { return a.caminho() == b; }

 private:
  std::string bytes_;
};

struct Disco {
  CaminhoGuardado caminho;
  friend bool operator==(const Disco&, const Disco&) = default;
};
struct Zip {
  CaminhoGuardado zip;
  std::string entrada;     // full name inside the archive, "/" separated, UTF-8
  std::size_t indice = 0;  // position in the central directory
  friend bool operator==(const Zip&, const Zip&) = default;
};
using Onde = std::variant<Disco, Zip>;

// The archive path, " › " and the entry name; a plain path through the lossy display rule.
std::string mostrar_local(const Onde& onde);

struct Imagem {
  std::uint64_t dhash = 0;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  friend bool operator==(const Imagem&, const Imagem&) = default;
};

struct Item {
  std::string nome;
  Onde onde;
  std::uint64_t tamanho = 0;
  TipoMidia tipo = TipoMidia::foto;
  std::string sha256;
  std::optional<std::string> erro;
  std::optional<Imagem> imagem;
  std::optional<std::uint32_t> largura;
  std::optional<std::uint32_t> altura;
  std::optional<DataHoraLocal> data;
  FonteData fonte_data = FonteData::nenhuma;
  std::optional<DataHoraLocal> data_arquivo;
  std::set<std::string> albuns;
  bool tem_exif = false;
  // Beside `erro` (which is in the user's language): the system's own text of the failure, for the journal;
  // empty when there is none.
  std::string erro_sistema;
};

struct GrupoIguais {
  std::vector<Indice> outras;
  Indice fica = 0;
};
struct GrupoParecidas {
  std::vector<Indice> outras;
  Indice fica = 0;
};

struct Resumo {
  std::uint64_t arquivos = 0;
  std::uint64_t fotos = 0;
  std::uint64_t videos = 0;
  std::uint64_t bytes = 0;
  std::uint64_t copias_iguais = 0;
  std::uint64_t bytes_iguais = 0;
  std::uint64_t parecidas = 0;
  std::uint64_t grupos_parecidas = 0;
  std::map<FonteData, std::uint64_t> por_fonte;  // ascending FonteData, only sources that occur
  std::uint64_t datas_corrigidas = 0;
  std::uint64_t albuns = 0;
  std::uint64_t zips = 0;
  std::uint64_t com_problema = 0;
};

struct Analise {
  std::vector<Caminho> origens;
  std::vector<Item> itens;
  std::vector<Indice> unicas;
  std::vector<GrupoIguais> iguais;
  std::vector<GrupoParecidas> parecidas;
  Resumo resumo;
};

// What every holder of a lock is told once an earlier holder failed inside it: the shell's analysis slot and the
// reading stage's table of outcomes say the same.
inline constexpr std::string_view TEXTO_TRAVA_ENVENENADA = "poisoned lock: another task failed inside";

// Why a run failed. The display text is a phrase in the current language.
struct Erro {
  enum class Tipo : std::uint8_t { Cancelado = 0, Nada = 1, Origem = 2, Destino = 3 };
  Tipo tipo = Tipo::Cancelado;
  std::string erro;  // the system's text, for Origem and Destino

  static Erro cancelado() { return {Tipo::Cancelado, {}}; }
  static Erro nada() { return {Tipo::Nada, {}}; }
  static Erro origem(std::string t) { return {Tipo::Origem, std::move(t)}; }
  static Erro destino(std::string t) { return {Tipo::Destino, std::move(t)}; }
  std::string mostrar() const;
};

}  // namespace fotos
