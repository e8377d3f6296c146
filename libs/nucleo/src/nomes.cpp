#include "nucleo/nomes.hpp"

#include <sys/stat.h>

#include <array>
#include <charconv>

#include "nucleo/idioma.hpp"

namespace nucleo {
namespace {

constexpr std::array<std::string_view, 5> UNIDADES_DE_TAMANHO = {"B", "KB", "MB", "GB", "TB"};
constexpr std::array<std::string_view, 3> IDIOMAS_COM_PONTO = {"en", "ja", "ar"};

}  // namespace

std::filesystem::path montar_caminho(const std::filesystem::path& pasta, std::string_view nome,
                                     std::string_view sufixo, std::string_view extensao) {
  std::string arquivo;
  arquivo.reserve(nome.size() + sufixo.size() + extensao.size() + 1);
  arquivo.append(nome).append(sufixo);
  if (!extensao.empty()) arquivo.append(".").append(extensao);
  return pasta / arquivo;
}

std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view nome,
                                    std::string_view extensao) {
  auto candidato = montar_caminho(pasta, nome, "", extensao);
  for (std::uint64_t contador = 2;; ++contador) {
    struct stat st;
    if (::stat(candidato.c_str(), &st) != 0) return candidato;  // any failure counts as free
    candidato = montar_caminho(pasta, nome, " (" + std::to_string(contador) + ")", extensao);
  }
}

std::string tamanho_legivel(std::uint64_t bytes) {
  if (bytes <= 1023) return std::to_string(bytes) + " B";
  double valor = static_cast<double>(bytes) * (1.0 / 1024.0);
  std::size_t unidade = 1;
  while (valor >= 1024.0 && unidade + 1 < UNIDADES_DE_TAMANHO.size()) {
    valor *= 1.0 / 1024.0;
    ++unidade;
  }
  std::array<char, 64> buf{};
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
