/*
 * Builds file names that fit a byte limit, looks for one not yet taken in a folder, and writes
 * byte counts for people to read. caminho_livre tries numbered candidates: sufixo_livre makes the
 * suffix, montar_nome fits the parts together, and stat tells whether the path exists.
 * tamanho_legivel stands apart and depends on the current language for its decimal mark.
 */
#include "nucleo/nomes.hpp"

#include <sys/stat.h>

#include <array>
#include <charconv>

#include "nucleo/idioma.hpp"
#include "nucleo/texto.hpp"

namespace nucleo {
namespace {

constexpr std::array<std::string_view, 5> UNIDADES_DE_TAMANHO = {"B", "KB", "MB", "GB", "TB"};
constexpr std::array<std::string_view, 3> IDIOMAS_COM_PONTO = {"en", "ja", "ar"};

// The longest start of `s` of at most `n` bytes that does not end inside a UTF-8 sequence. Bytes that are not
// UTF-8 count as characters of their own.
std::size_t inicio_inteiro(std::string_view s, std::size_t n) {
  if (n >= s.size()) return s.size();
  while (n > 0 && continuacao_utf8(s[n])) --n;
  return n;
}

// The bytes of the first character of `s` (a lead byte and up to three continuation bytes).
std::size_t primeiro_caractere(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t n = 1;
  while (n < s.size() && n < 4 && continuacao_utf8(s[n])) ++n;
  return n;
}

}  // namespace

// The limit counts bytes, not characters. The name gives way first and the extension after it; the
// suffix is never cut, since it tells numbered names apart. With a limit of 255, a 250-byte name,
// " (2)" and "jpg" need 258 bytes, so the name is cut to 247 or just below.
std::string montar_nome(std::string_view nome, std::string_view sufixo, std::string_view extensao, std::size_t limite) {
  const std::size_t com_ponto = extensao.empty() ? 0 : extensao.size() + 1;
  if (nome.size() + sufixo.size() + com_ponto > limite) {
    const std::size_t resto = sufixo.size() + com_ponto;
    const std::size_t minimo = primeiro_caractere(nome);
    // The sizes are unsigned: without the test, limite - resto would wrap to a huge number when
    // the suffix and extension fill the limit.
    std::size_t corte = resto < limite ? inicio_inteiro(nome, limite - resto) : 0;
    // At least the first whole character of the name stays, even if the limit is then exceeded.
    // The loop below drops spaces and dots that the cut left at the end, but stops at that
    // character.
    if (corte < minimo) corte = minimo;
    while (corte > minimo && (nome[corte - 1] == ' ' || nome[corte - 1] == '.')) --corte;
    nome = nome.substr(0, corte);
    const std::size_t usado = nome.size() + sufixo.size();
    if (usado + com_ponto > limite) {
      // Only an extension of hundreds of bytes gets here.
      extensao =
          usado + 1 < limite ? extensao.substr(0, inicio_inteiro(extensao, limite - usado - 1)) : std::string_view{};
    }
  }
  std::string arquivo;
  arquivo.reserve(nome.size() + sufixo.size() + extensao.size() + 1);
  arquivo.append(nome).append(sufixo);
  // An extension cut down to nothing loses its dot too.
  if (!extensao.empty()) arquivo.append(".").append(extensao);
  return arquivo;
}

std::filesystem::path montar_caminho(const std::filesystem::path& pasta, std::string_view nome, std::string_view sufixo,
                                     std::string_view extensao) {
  return pasta / montar_nome(nome, sufixo, extensao);
}

// Numbers 0 and 1 give the plain name; 2 gives " (2)".
std::string sufixo_livre(std::uint64_t n) { return n <= 1 ? std::string() : " (" + std::to_string(n) + ")"; }

std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view nome,
                                    std::string_view extensao) {
  // The lambda returns the path to accept it, or nullopt when something already exists there.
  return procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<std::filesystem::path> {
    auto candidato = montar_caminho(pasta, nome, sufixo_livre(n), extensao);
    struct stat st;
    if (::stat(candidato.c_str(), &st) != 0) return candidato;  // any failure counts as free
    return std::nullopt;
  });
}

std::string tamanho_legivel(std::uint64_t bytes) {
  if (bytes <= 1023) return std::to_string(bytes) + " B";
  double valor = static_cast<double>(bytes) * (1.0 / 1024.0);
  std::size_t unidade = 1;
  // Stops at the last unit, so larger sizes stay in TB. 1536 bytes never enter the loop and come
  // out as 1.5 KB.
  while (valor >= 1024.0 && unidade + 1 < UNIDADES_DE_TAMANHO.size()) {
    valor *= 1.0 / 1024.0;
    ++unidade;
  }
  std::array<char, 64> buf{};
  // std::to_chars ignores the locale and writes a dot, which is why the comma is put in by hand
  // below.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valor, std::chars_format::fixed, 1);
  std::string texto(buf.data(), r.ptr);

  const CodigoIdioma codigo = idioma_atual();
  bool ponto = false;
  for (auto c : IDIOMAS_COM_PONTO) ponto = ponto || c == codigo;
  if (!ponto) {
    for (char& c : texto) {
      if (c == '.') c = ',';
    }
  }
  return texto + " " + std::string(UNIDADES_DE_TAMANHO[unidade]);
}

}  // namespace nucleo
