#pragma once
// Test seams for the command layer: collected replies and events, a fake clock, a fixed environment, and
// hand-built analyses.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apoio/datas.hpp"
#include "qorvel_photos_app/comandos.hpp"
#include "qorvel_photos_app/pool.hpp"

namespace teste {

using qorvel_photos_app::Resposta;

// Every reply and event, in arrival order, safe to fill from background threads.
class Registro {
 public:
  qorvel_photos_app::Responder responder() {
    return [this](Resposta r) {
      {
        std::lock_guard t(trava_);
        respostas_.push_back(std::move(r));
      }
      sinal_.notify_all();
    };
  }
  qorvel_photos_app::Emissor emissor() {
    return [this](std::string_view evento, const std::string& dados) {
      std::lock_guard t(trava_);
      eventos_.emplace_back(std::string(evento), dados);
    };
  }
  // Waits until `n` replies have come (a test that hangs here has lost a reply).
  std::vector<Resposta> esperar(std::size_t n) {
    std::unique_lock t(trava_);
    sinal_.wait(t, [&] { return respostas_.size() >= n; });
    return respostas_;
  }
  std::vector<Resposta> respostas() {
    std::lock_guard t(trava_);
    return respostas_;
  }
  std::vector<std::pair<std::string, std::string>> eventos() {
    std::lock_guard t(trava_);
    return eventos_;
  }

 private:
  std::mutex trava_;
  std::condition_variable sinal_;
  std::vector<Resposta> respostas_;
  std::vector<std::pair<std::string, std::string>> eventos_;
};

struct RelogioFalso {
  std::chrono::steady_clock::time_point agora{std::chrono::hours(1000)};
  qorvel_photos_app::Relogio relogio() {
    return [this] { return agora; };
  }
  void avancar(std::chrono::microseconds d) { agora += d; }
};

inline qorvel_photos_app::LerVariavel ambiente(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view nome) -> std::optional<std::string> {
    const auto it = vars.find(std::string(nome));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Services whose background jobs run inline, on the caller's thread, before the dispatcher returns.
inline qorvel_photos_app::Servicos servicos_em_linha(Registro& registro) {
  qorvel_photos_app::Servicos s;
  s.emitir = registro.emissor();
  s.executar = [](std::function<void()> f) { f(); };
  s.variavel = ambiente({});
  s.abrir = [](const std::string&) -> nucleo::Resultado<nucleo::Nada, std::string> { return nucleo::Nada{}; };
  return s;
}

inline nlohmann::json ler(const std::string& json) { return nlohmann::json::parse(json); }

// One call through the dispatcher; the reply (immediate, or from an inline job).
inline Resposta chamar(qorvel_photos_app::Estado& estado, const qorvel_photos_app::Servicos& servicos,
                       std::string comando, nlohmann::json args = nlohmann::json::object()) {
  std::optional<Resposta> resposta;
  const bool reconhecido = qorvel_photos_app::despachar_comando(
      estado, servicos, {std::move(comando), std::move(args), [&](Resposta r) { resposta = std::move(r); }});
  EXPECT_TRUE(reconhecido);
  EXPECT_TRUE(resposta.has_value());
  return resposta.value_or(Resposta{false, "\"no reply\""});
}

using apoio::data;

inline fotos::Item item(std::string nome, fotos::FonteData fonte = fotos::FonteData::nenhuma,
                        std::optional<fotos::DataHoraLocal> quando = std::nullopt) {
  fotos::Item i;
  i.nome = nome;
  i.onde = fotos::Disco{fotos::Caminho("/fotos") / nome};
  i.tamanho = 1000;
  i.fonte_data = fonte;
  i.data = quando;
  return i;
}

}  // namespace teste
