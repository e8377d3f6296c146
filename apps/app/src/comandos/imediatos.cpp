// The commands answered at once that need more than a line: sobre, abrir, fechar.
#include <filesystem>
#include <system_error>

#include "internos.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace qorvel_photos_app {
namespace {

bool comeca_sem_caixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() && nucleo::minusculas_ascii(texto.substr(0, prefixo.size())) == prefixo;
}

bool endereco_web(std::string_view texto) {
  return comeca_sem_caixa(texto, "http://") || comeca_sem_caixa(texto, "https://");
}

}  // namespace

std::string pasta_sugerida(const LerVariavel& variavel) {
  auto valor = variavel("USERPROFILE");
  if (!valor) valor = variavel("HOME");
  if (!valor) return ".";
  // The path join: "Pictures" alone for an empty value, no second "/" after a trailing one.
  const std::filesystem::path pasta = std::filesystem::path(*valor) / "Pictures";
  return pasta.native();
}

Resposta comando_sobre(const LerVariavel& variavel, const std::string& anterior) {
  JsonOrdenado j;
  j["versao"] = std::string(VERSAO);
  // The page offers it as the destination and sends it back: every byte of it must survive the trip.
  j["pasta_sugerida"] = nucleo::caminho_json(pasta_sugerida(variavel));
  // The run a lost page had started, which the page that starts now takes up: JSON text already, placed as it is.
  std::string texto = json_compacto(j);
  texto.pop_back();
  return {true, texto + ",\"execucao_anterior\":" + anterior + "}"};
}

Resposta comando_abrir(const Abridor& abrir, const std::string& caminho) {
  // Only what the page has reason to open: its guide pages on the web, and folders and files that exist.
  // Anything else (another scheme, a relative path, an option-like text) is refused before it reaches the desktop.
  // A NUL byte would cut the text short at the system's door: what is checked must be what is opened.
  const bool sem_nul = caminho.find('\0') == std::string::npos;
  bool aceito = sem_nul && endereco_web(caminho);
  if (!aceito && sem_nul && !caminho.empty() && caminho.front() == '/') {
    std::error_code ec;
    aceito = std::filesystem::exists(std::filesystem::path(caminho), ec);
  }
  if (!aceito) {
    return resposta_erro_texto("cannot open \"" + nucleo::utf8_com_substituicao(caminho) +
                               "\": only http and https addresses and existing absolute paths are opened");
  }
  auto aberto = abrir(caminho);
  if (!aberto) return resposta_erro_texto(aberto.erro());
  return {true, "null"};
}

Resposta comando_fechar(SlotAnalise& slot, Execucoes& execucoes) {
  // The page starts over: a run it lost is no longer its business.
  execucoes.esquecer();
  auto guarda = slot.travar();
  guarda.analise().reset();
  return {true, "null"};
}

}  // namespace qorvel_photos_app
