#include "plataforma/escolhas.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "nucleo/json_caminho.hpp"

namespace plataforma {

namespace {

// A path of an answer: none when it is not one, or carries a NUL byte (a picker never gives one, and the system would
// take the text before it).
std::optional<std::string> caminho_da_escolha(const nlohmann::json& e) {
  auto caminho = nucleo::bytes_do_caminho(e);
  if (caminho && caminho->find('\0') != std::string::npos) return std::nullopt;
  return caminho;
}

// The reply text of one answer; none when it is not a path, a list of paths or null.
std::optional<std::string> resposta_da_escolha(const nlohmann::json& e) {
  if (e.is_null()) return "null";
  if (e.is_string() || e.is_binary()) {
    const auto caminho = caminho_da_escolha(e);
    if (!caminho) return std::nullopt;
    return nucleo::literal_json_de_caminho(*caminho);
  }
  if (!e.is_array()) return std::nullopt;
  std::vector<std::string> caminhos;
  for (const auto& c : e) {
    auto caminho = caminho_da_escolha(c);
    if (!caminho) return std::nullopt;
    caminhos.push_back(std::move(*caminho));
  }
  return nucleo::lista_json_de_caminhos(caminhos);
}

}  // namespace

nucleo::Resultado<std::vector<std::string>, std::string> ler_escolhas(std::string_view texto) {
  // Read as the page's calls are: a path's bytes that are not UTF-8 may be written "\udcXX".
  const auto j = nucleo::ler_json_com_caminhos(texto);
  if (j.is_discarded() || !j.is_array()) {
    return nucleo::Falha{std::string(VARIAVEL_ESCOLHAS) + ": expected a JSON list of answers"};
  }
  std::vector<std::string> respostas;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto resposta = resposta_da_escolha(j[i]);
    if (!resposta) {
      return nucleo::Falha{std::string(VARIAVEL_ESCOLHAS) + ": answer " + std::to_string(i) +
                           " is not a path text, a list of path texts or null"};
    }
    respostas.push_back(std::move(*resposta));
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
