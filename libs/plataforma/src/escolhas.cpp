#include "plataforma/escolhas.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace plataforma {

nucleo::Resultado<std::vector<std::string>, std::string> ler_escolhas(std::string_view texto) {
  const auto j = nlohmann::json::parse(texto, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    return nucleo::Falha{std::string(VARIAVEL_ESCOLHAS) + ": expected a JSON list of answers"};
  }
  std::vector<std::string> respostas;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    bool valida = e.is_null() || e.is_string();
    if (e.is_array()) {
      valida = true;
      for (const auto& c : e) valida = valida && c.is_string();
    }
    if (!valida) {
      return nucleo::Falha{std::string(VARIAVEL_ESCOLHAS) + ": answer " + std::to_string(i) +
                           " is not a path text, a list of path texts or null"};
    }
    respostas.push_back(e.dump());
  }
  return respostas;
}

nucleo::Resultado<std::string, std::string> FilaDeEscolhas::proxima() {
  if (!respostas_) {
    std::ifstream f(arquivo_, std::ios::binary);
    std::ostringstream texto;
    if (f) texto << f.rdbuf();
    if (!f) {
      respostas_.emplace(nucleo::Falha{std::string(VARIAVEL_ESCOLHAS) + ": cannot read " + arquivo_});
    } else {
      respostas_.emplace(ler_escolhas(texto.str()));
    }
  }
  if (!*respostas_) return nucleo::Falha{respostas_->erro()};
  const auto& lista = respostas_->valor();
  if (proxima_ >= lista.size()) return std::string("null");
  return lista[proxima_++];
}

}  // namespace plataforma

namespace plataforma {

nucleo::Resultado<nucleo::Nada, std::string> registrar_abertura(const std::string& arquivo, const std::string& alvo) {
  std::ofstream f(arquivo, std::ios::binary | std::ios::app);
  f << alvo << '\n';
  f.flush();
  if (!f) return nucleo::Falha{std::string(VARIAVEL_ABERTOS) + ": cannot write " + arquivo};
  return nucleo::Nada{};
}

}  // namespace plataforma
