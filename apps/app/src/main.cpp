// Start-up: the language, then the window layer assembled around the command layer, then the event loop.
#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ajustar_janela.hpp"
#include "plataforma/aplicacao.hpp"
#include "plataforma/contexto.hpp"
#include "plataforma/escolhas.hpp"
#include "plataforma/pilha.hpp"
#include "qorvel_photos_app/comandos.hpp"
#include "qorvel_photos_app/partida.hpp"
#include "qorvel_photos_app/pool.hpp"

namespace qorvel_photos_app {
extern const plataforma::ArquivosEmbutidos ARQUIVOS_EMBUTIDOS;
}

namespace {

constexpr int FALHA_NA_PARTIDA = 101;
constexpr std::string_view SEM_JANELA = "não foi possível abrir a janela do Qorvel Photos: ";

int parar(const std::string& mensagem) {
  std::fprintf(stderr, "%s\n", mensagem.c_str());
  return FALHA_NA_PARTIDA;
}

// `abrir` in automation mode: the target is recorded in the test's file, never opened. A test that sets the variable
// empty gets the desktop's own handlers instead, as outside tests (to see what a desktop without one answers).
nucleo::Resultado<nucleo::Nada, std::string> registrar_para_o_teste(const std::string& alvo) {
  const auto arquivo = qorvel_photos_app::variavel_do_processo(plataforma::VARIAVEL_ABERTOS);
  if (!arquivo) return nucleo::Falha{std::string(plataforma::VARIAVEL_ABERTOS) + " is not set in automation mode"};
  if (arquivo->empty()) return qorvel_photos_app::abrir_com_gio(alvo);
  return plataforma::registrar_abertura(*arquivo, alvo);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qorvel_photos_app;
  // Organising holds many files open at once: the program may open as many as the system lets it, not only the
  // usual first 1,024.
  if (struct rlimit limite; ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < limite.rlim_max) {
    limite.rlim_cur = limite.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limite);
  }
  // The language comes first, before anything that could produce a text exists.
  const auto idioma = definir_idioma_de_partida(&variavel_do_processo);

  // The only switch: driven by WebKitWebDriver in the window's tests.
  plataforma::OpcoesDaAplicacao opcoes;
  opcoes.idioma = std::string(idioma);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") opcoes.automacao = true;
  }

  plataforma::Construtor construtor;
  construtor.registrar_dialogos();
  auto estado = std::make_shared<Estado>();
  if (!construtor.gerenciar(estado)) return parar("the shared state was placed twice");
  construtor.ao_preparar(&ajustar_janela);
  // A page that died and starts again knows nothing of the run it had started: it stops as when the window closes,
  // and its outcome is kept for the new page, which asks for it with `sobre`.
  construtor.ao_perder_pagina([estado] { estado->execucoes->pagina_perdida(); });

  // Declared before the application: it goes after it, joining every job once the window is gone.
  PoolBloqueante pool;
  auto eventos = construtor.eventos();
  Servicos servicos = servicos_do_sistema(
      [eventos](std::string_view evento, const std::string& payload) { eventos->emitir(evento, payload); },
      pool.executor());
  if (opcoes.automacao) servicos.abrir = &registrar_para_o_teste;
  construtor.ao_invocar(
      [estado, servicos](const std::string& comando, nlohmann::json argumentos, plataforma::Responder responder) {
        Responder r = [responder](Resposta resposta) { responder(resposta.ok, std::move(resposta.json)); };
        if (!despachar_comando(*estado, servicos, Mensagem{comando, std::move(argumentos), r})) {
          r(rejeicao_nao_encontrado(comando));
        }
        return true;
      });

  // The context is built on a thread of its own with a large stack.
  std::optional<plataforma::ContextoGerado> contexto;
  std::string falha_do_contexto;
  auto thread = plataforma::executar_com_pilha(plataforma::PILHA_DO_CONTEXTO, [&] {
    try {
      contexto.emplace(plataforma::gerar_contexto(ARQUIVOS_EMBUTIDOS, VERSAO));
    } catch (const std::exception& e) {
      falha_do_contexto = e.what();
    } catch (...) {
      falha_do_contexto = "unknown error";
    }
  });
  if (!thread) return parar("unable to create thread with 8MiB stack: " + thread.erro());
  if (!contexto) return parar("the generated context failed during creation: " + falha_do_contexto);

  auto app = construtor.construir(std::move(*contexto), opcoes);
  if (!app) return parar(std::string(SEM_JANELA) + app.erro());
  (*app)->rodar();

  // The window is gone: a running analysis or organisation stops before its next file, and the pool waits for it.
  estado->execucoes->parar_todas();
  app->reset();
  return 0;
}
