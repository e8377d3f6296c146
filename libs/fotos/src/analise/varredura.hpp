#pragma once
// The first stage of an analysis: every photo and video of the chosen folders, files and Takeout zips, plus the
// side files met on the way. Only side files are read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/extensoes.hpp"
#include "datas/datas.hpp"
#include "fotos/modelo.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::uint64_t PASSO_LISTAGEM = 500;        // a listing report each time the count hits a multiple
inline constexpr std::uint64_t LIMITE_SIDECAR = 1'048'576;  // larger .json files are ignored

// The names of the folders leading to a file, outermost first. Every file of one folder shares one list, so a
// hundred thousand entries do not carry a hundred thousand copies of the same few names.
class Pastas {
 public:
  Pastas() = default;
  Pastas(std::vector<std::string> nomes)  // NOLINT: a plain list stands for itself
      : nomes_(std::make_shared<const std::vector<std::string>>(std::move(nomes))) {}
  Pastas(std::initializer_list<std::string> nomes) : Pastas(std::vector<std::string>(nomes)) {}

  const std::vector<std::string>& lista() const { return nomes_ ? *nomes_ : vazia(); }
  operator const std::vector<std::string>&() const { return lista(); }  // NOLINT: read as the list it is
  bool empty() const { return lista().empty(); }
  std::size_t size() const { return lista().size(); }
  const std::string& back() const { return lista().back(); }
  auto begin() const { return lista().begin(); }
  auto end() const { return lista().end(); }
  // Two lists with the same identity are one folder's list; a list made on its own has one of its own.
  const void* identidade() const { return nomes_.get(); }

  friend bool operator==(const Pastas& a, const Pastas& b) { return a.lista() == b.lista(); }
  friend bool operator==(const Pastas& a, const std::vector<std::string>& b) { return a.lista() == b; }

 private:
  static const std::vector<std::string>& vazia() {
    static const std::vector<std::string> nenhuma;
    return nenhuma;
  }
  std::shared_ptr<const std::vector<std::string>> nomes_;
};

// One photo or video found.
struct Entrada {
  std::string nome;  // final name as UTF-8 (U+FFFD for invalid bytes)
  Pastas pastas;     // folders leading to it, outermost first ("/" is the first for absolute paths)
  Onde onde;
  std::uint64_t tamanho = 0;
  std::optional<DataHoraLocal> modificado;  // last-write time in local time; absent in archives
  TipoMidia tipo = TipoMidia::foto;
};

// Names never listed: beginning with "." and, ASCII case ignored, "desktop.ini" and "thumbs.db".
[[nodiscard]] bool ignorar_nome(std::string_view nome);

// A plain file's size and last-write time (local time; absent when it cannot be told).
struct MetadadosArquivo {
  std::uint64_t tamanho = 0;
  std::optional<DataHoraLocal> modificado;
};

// A folder below a source that could not be listed, or whose listing broke off: its path as walked and the
// system's error number.
struct PastaIlegivel {
  std::string caminho;
  int erro = 0;
};

// Depth-first walk over one folder yielding plain files (and links to plain files) in byte order of their names.
// A folder that cannot be listed is skipped with everything below it (and told by tomar_ilegiveis); links to folders
// are not followed.
// The folders ahead of the walk are listed by `threads` threads (0: a few, as the platform allows; 1: none, all on
// the caller's thread); what it yields and in what order never depends on them.
class Caminhada {
 public:
  explicit Caminhada(const Caminho& raiz, unsigned threads = 0);
  ~Caminhada();
  Caminhada(Caminhada&&) noexcept;
  Caminhada& operator=(Caminhada&&) noexcept;
  // The next file path (the root joined with the names below it), or nothing at the end.
  std::optional<Caminho> proximo();
  // The same step without making a Caminho: false at the end; the path is then in caminho(), which the caller
  // may move from.
  bool avancar();
  std::string& caminho();
  // Whether the path last given by proximo() is a symbolic link (to a plain file).
  bool ligacao() const;
  // For the path last given: its final name as listed, the folders leading to it (one list per folder) and, for
  // a plain file, its canonical form, made from its folder's (each folder is resolved once, not each file).
  // The key is empty for a link or when the folder's canonical form could not be had.
  std::string_view nome() const;
  const Pastas& pastas() const;
  std::string& chave();  // may be moved from: the next step makes it anew
  // Its size and last-write time as read when its folder was listed; nothing for a link or when they could not
  // be read then.
  const MetadadosArquivo* metadados() const;
  // The folders met so far that could not be listed (whole, or past some of their names), in the order met;
  // each is given once.
  std::vector<PastaIlegivel> tomar_ilegiveis();

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

// A part of a source that the scan could not read: a .zip that is not a readable archive, or a folder that could
// not be listed. It becomes an item of the analysis that carries the reason as its error.
struct ProblemaVarredura {
  std::string caminho;  // as walked
  std::string nome;     // its final name (U+FFFD for invalid bytes)
  std::string erro;     // why, in the user's language
};

// The outcome of a scan.
struct Varredura {
  std::vector<Entrada> entradas;  // entry i becomes item i of the analysis
  SidecarsPorPasta sidecars;
  std::uint64_t zips = 0;                    // archives opened and walked
  std::vector<ProblemaVarredura> problemas;  // in the order met
};

// Scans the sources in order. Fails with Origem when a chosen source cannot be read, with Cancelado when the flag is
// set before a candidate path. A file reached both through a symbolic link and under its own path is listed under its
// own path, wherever the link was met; a link whose file is reached no other way is listed where it was met.
[[nodiscard]] nucleo::Resultado<Varredura, Erro> varrer_origens(const std::vector<Caminho>& origens,
                                                                const std::atomic<bool>& cancelamento,
                                                                Progresso& progresso);

}  // namespace fotos
