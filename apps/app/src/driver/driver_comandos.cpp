// Runs page commands through the real dispatcher, for tests on generated collections.
//
// Input, one JSON object per line:
//   {"cmd": NAME, "args": {...}}                 runs a command and waits for its reply before reading on
//   {"cmd": NAME, "args": {...}, "espera": false} does not wait (a later "cancelar" can reach the running job)
//   {"pausa_ms": N}                               sleeps
// Output, one compact JSON line per happening, in order, flushed at once:
//   {"evento": NAME, "dados": PAYLOAD}  {"cmd": NAME, "ok": VALUE}  {"cmd": NAME, "erro": VALUE}
//   {"erro_entrada": LINE} for a line that is not one of the above
// PAYLOAD and VALUE are the exact texts the page would receive. Paths whose bytes are not UTF-8 are written, in
// and out, with each such byte as "\udcXX" (docs/ponte.md). At the end of the input the driver waits for every
// pending reply and exits 0.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"
#include "qorvel_photos_app/comandos.hpp"
#include "qorvel_photos_app/partida.hpp"
#include "qorvel_photos_app/pool.hpp"

namespace {

using qorvel_photos_app::Resposta;

std::string texto_json(std::string_view texto) { return nlohmann::json(nucleo::utf8_com_substituicao(texto)).dump(); }

class Saida {
 public:
  void linha(const std::string& texto) {
    std::lock_guard trava(trava_);
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

 private:
  std::mutex trava_;
};

// Replies still to come; the end of the input waits for all of them.
class Pendentes {
 public:
  void mais() {
    std::lock_guard trava(trava_);
    ++n_;
  }
  void menos() {
    {
      std::lock_guard trava(trava_);
      --n_;
    }
    sinal_.notify_all();
  }
  void esperar_todas() {
    std::unique_lock trava(trava_);
    sinal_.wait(trava, [&] { return n_ == 0; });
  }

 private:
  std::mutex trava_;
  std::condition_variable sinal_;
  std::size_t n_ = 0;
};

struct Aviso {
  std::mutex trava;
  std::condition_variable sinal;
  bool chegou = false;
};

}  // namespace

int main() {
  qorvel_photos_app::definir_idioma_de_partida(&qorvel_photos_app::variavel_do_processo);

  Saida saida;
  Pendentes pendentes;
  qorvel_photos_app::Estado estado;
  auto emitir = [&saida](std::string_view evento, const std::string& dados) {
    saida.linha("{\"evento\":" + texto_json(evento) + ",\"dados\":" + dados + "}");
  };
  // Declared last, so it is the first to go: its destructor joins every job before anything they use is gone.
  qorvel_photos_app::PoolBloqueante pool;
  const auto servicos = qorvel_photos_app::servicos_do_sistema(emitir, pool.executor());

  std::string linha;
  while (std::getline(std::cin, linha)) {
    if (nucleo::aparar_espacos(linha).empty()) continue;
    // As the window reads the page's calls: paths may carry bytes that are not UTF-8 as "\udcXX".
    const auto entrada = nucleo::ler_json_com_caminhos(linha);
    const auto recusar = [&] { saida.linha("{\"erro_entrada\":" + texto_json(linha) + "}"); };
    if (!entrada.is_object()) {
      recusar();
      continue;
    }
    if (const auto pausa = entrada.find("pausa_ms"); pausa != entrada.end() && pausa->is_number_unsigned()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pausa->get<std::uint64_t>()));
      continue;
    }
    const auto cmd = entrada.find("cmd");
    const auto args = entrada.find("args");
    const auto espera_it = entrada.find("espera");
    if (cmd == entrada.end() || !cmd->is_string() || (espera_it != entrada.end() && !espera_it->is_boolean())) {
      recusar();
      continue;
    }
    const std::string nome = cmd->get<std::string>();
    const bool espera = espera_it == entrada.end() || espera_it->get<bool>();

    auto aviso = std::make_shared<Aviso>();
    pendentes.mais();
    qorvel_photos_app::Responder responder = [&saida, &pendentes, aviso, nome](Resposta r) {
      saida.linha("{\"cmd\":" + texto_json(nome) + (r.ok ? ",\"ok\":" : ",\"erro\":") + r.json + "}");
      {
        std::lock_guard trava(aviso->trava);
        aviso->chegou = true;
      }
      aviso->sinal.notify_all();
      pendentes.menos();
    };
    qorvel_photos_app::Mensagem mensagem{nome, args == entrada.end() ? nlohmann::json::object() : *args, responder};
    if (!qorvel_photos_app::despachar_comando(estado, servicos, std::move(mensagem))) {
      responder(qorvel_photos_app::rejeicao_nao_encontrado(nome));
    }
    if (espera) {
      std::unique_lock trava(aviso->trava);
      aviso->sinal.wait(trava, [&] { return aviso->chegou; });
    }
  }
  pendentes.esperar_todas();
  return 0;
}
