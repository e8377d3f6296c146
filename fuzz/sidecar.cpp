// Takeout side files and the matching of media files to them. The input is text: the first line holds the folders
// (separated by "/"), the second the name of a media file to look up, and then come side files, each a name line
// followed by its JSON content, separated from the next by a NUL byte.
#include <algorithm>

#include "comum.hpp"
#include "datas/datas.hpp"
#include "nucleo/texto.hpp"

namespace {

constexpr std::size_t MAXIMO_SIDECARS = 64;

std::string_view linha(std::string_view& resto) {
  const auto fim = resto.find('\n');
  const std::string_view l = resto.substr(0, fim);
  resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim + 1);
  return l;
}

std::vector<std::string> dividir(std::string_view s, char sep) {
  std::vector<std::string> partes;
  while (!s.empty()) {
    const auto fim = s.find(sep);
    partes.emplace_back(s.substr(0, fim));
    s.remove_prefix(fim == std::string_view::npos ? s.size() : fim + 1);
  }
  return partes;
}

void conferir_busca(const fotos::SidecarsPorPasta& mapa, std::string_view midia) {
  for (const auto& [pasta, lista] : mapa) {
    const fotos::SidecarGoogle* achado = fotos::buscar_data_google(lista, midia);
    // A match is one of the list's own records.
    if (achado) FUZZ_EXIGIR(achado >= lista.data() && achado < lista.data() + lista.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::string_view resto = fuzz::como_texto({dados, tamanho});
  const std::vector<std::string> pastas = dividir(linha(resto), '/');
  const std::string_view midia = linha(resto);

  fotos::SidecarsPorPasta mapa;
  std::vector<std::string> nomes;
  for (std::size_t k = 0; k < MAXIMO_SIDECARS && !resto.empty(); ++k) {
    const auto fim = resto.find('\0');
    std::string_view bloco = resto.substr(0, fim);
    resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim + 1);
    const std::string_view nome = linha(bloco);
    fotos::ler_sidecar_google(mapa, pastas, nome, bloco);
    nomes.emplace_back(nome);
  }

  std::size_t registros = 0;
  for (const auto& [chave, lista] : mapa) {
    FUZZ_EXIGIR(chave == fotos::chave_takeout(pastas));
    for (const auto& s : lista) {
      FUZZ_EXIGIR(fotos::data_plausivel(s.data));
      ++registros;
    }
  }
  FUZZ_EXIGIR(registros <= nomes.size());

  conferir_busca(mapa, midia);
  // Each side file's own media name ("x.jpg" for "x.jpg.json") is the lookup a real folder makes.
  for (const auto& n : nomes) {
    if (n.size() > 5) conferir_busca(mapa, std::string_view(n).substr(0, n.size() - 5));
  }

  const auto [base, contador] = fotos::separar_contador(midia);
  FUZZ_EXIGIR(midia.starts_with(base) && contador <= 999);
  if (const auto album = fotos::album_google(pastas)) FUZZ_EXIGIR(!pastas.empty() && *album == pastas.back());
  return 0;
}
