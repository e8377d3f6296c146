#pragma once
// The page's nine commands: the dispatcher and the seams it needs (events, blocking jobs, clock, environment).
// Nothing here knows about the window: the window hands messages in and carries replies and events out.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fotos/modelo.hpp"
#include "fotos/organizar.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"
#include "nucleo/versao.hpp"
#include "qorvel_photos_app/estado.hpp"

namespace qorvel_photos_app {

// The version the page and the window are told; its one home is the project() line of CMakeLists.txt.
inline constexpr std::string_view VERSAO = nucleo::VERSAO_PROGRAMA;

// One reply: the JSON text the page receives, as the fulfilment (ok) or the rejection of its call.
struct Resposta {
  bool ok = true;
  std::string json;
};
// Immediate commands call it before the dispatcher returns; background commands call it later, from a job's thread.
using Responder = std::function<void(Resposta)>;

// Sends a named event with a compact JSON payload to the page. Called from background threads.
using Emissor = fotos::Progresso::Emissor;
using Relogio = fotos::Progresso::Relogio;
// Runs one job on a pool of blocking threads and returns at once. The job catches everything itself; a runner
// that drops a job without running it makes the command answer that the job was dropped.
using ExecutorBloqueante = std::function<void(std::function<void()> trabalho)>;
// Reads an environment variable; none when it is unset.
using LerVariavel = std::function<std::optional<std::string>(std::string_view nome)>;
// Opens a web address or a local path with the desktop's default handler; the error is the system's text.
using Abridor = std::function<nucleo::Resultado<nucleo::Nada, std::string>(const std::string& alvo)>;

using MotorAnalise = std::function<nucleo::Resultado<fotos::Analise, fotos::Erro>(
    const std::vector<fotos::Caminho>& origens, const std::atomic<bool>& cancelar, fotos::Progresso& progresso)>;

using MotorOrganizar = std::function<nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro>(
    const fotos::Analise& analise, const fotos::OpcoesOrganizar& opcoes, fotos::Diario& diario,
    const std::atomic<bool>& cancelar, fotos::Progresso& progresso)>;

struct Servicos {
  Emissor emitir;
  ExecutorBloqueante executar;
  Relogio relogio = &std::chrono::steady_clock::now;
  LerVariavel variavel;
  Abridor abrir;
  MotorAnalise analisar;
  MotorOrganizar organizar;
};

// The services of the real program: the process environment, the steady clock, GIO for `abrir`, and the engines.
Servicos servicos_do_sistema(Emissor emitir, ExecutorBloqueante executar);

// The process environment (getenv).
std::optional<std::string> variavel_do_processo(std::string_view nome);
// `abrir` through GIO's default handler, never through a shell.
nucleo::Resultado<nucleo::Nada, std::string> abrir_com_gio(const std::string& alvo);

struct Mensagem {
  std::string comando;
  nlohmann::json argumentos = nlohmann::json::object();
  Responder responder;
};

// Recognises the command and answers it, now (immediate commands) or from a background job. Returns false for a
// name that is not a command: then nothing has been sent, and the caller rejects with `rejeicao_nao_encontrado`.
// Exactly one reply goes out for every recognised message.
bool despachar_comando(Estado& estado, const Servicos& servicos, Mensagem mensagem);

// The rejection of a call whose command does not exist.
Resposta rejeicao_nao_encontrado(std::string_view comando);

}  // namespace qorvel_photos_app
