// gerar_icone LOGO PASTA NOME LADO...
// Writes PASTA/<LADO>x<LADO>/apps/NOME.png for each LADO, the layout of an icon theme, from the logo LOGO.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "icone.hpp"

namespace {

int falhar(const std::string& texto) {
  std::fprintf(stderr, "gerar_icone: %s\n", texto.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return falhar("uso: gerar_icone LOGO PASTA NOME LADO...");
  const std::filesystem::path pasta = argv[2];
  const std::string nome = argv[3];
  if (nome.empty() || nome.find('/') != std::string::npos) return falhar("nome de ícone inválido: " + nome);

  auto lido = icone::ler_png(argv[1]);
  if (auto* erro = std::get_if<icone::Erro>(&lido)) return falhar(erro->texto);
  const auto& logo = std::get<icone::Imagem>(lido);

  for (int i = 4; i < argc; ++i) {
    const std::string_view texto = argv[i];
    std::uint32_t lado = 0;
    auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), lado);
    if (ec != std::errc{} || fim != texto.data() + texto.size() || lado < 1 || lado > 1024) {
      return falhar("lado inválido: " + std::string(texto));
    }
    const std::string tamanho = std::to_string(lado) + "x" + std::to_string(lado);
    const auto destino = pasta / tamanho / "apps";
    std::error_code ec_pasta;
    std::filesystem::create_directories(destino, ec_pasta);
    if (ec_pasta) return falhar(destino.string() + ": " + ec_pasta.message());
    auto gravado = icone::gravar_png(destino / (nome + ".png"), icone::em_quadrado(logo, lado));
    if (auto* erro = std::get_if<icone::Erro>(&gravado)) return falhar(erro->texto);
  }
  return 0;
}
