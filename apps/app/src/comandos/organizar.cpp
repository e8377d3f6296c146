// organizar: builds the new library from the open analysis, which stays locked for the whole run.
#include "fotos/json.hpp"
#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/json_caminho.hpp"

namespace qorvel_photos_app {
namespace {

constexpr std::string_view EVENTO_ORGANIZACAO = "organizando";

// The reply text of a finished run. The library folder and the report are paths the page opens: they go in the
// text form that keeps every byte, also under a destination whose name is not UTF-8.
std::string resposta_organizacao(const fotos::ResultadoOrganizacao& r) {
  JsonOrdenado j = fotos::resultado_organizacao_json(r);
  j["pasta"] = nucleo::caminho_json(r.pasta.native());
  j["relatorio"] = nucleo::caminho_json(r.relatorio.native());
  return json_compacto(j);
}

Resposta tarefa_organizar(SlotAnalise& slot, const std::atomic<bool>& cancelamento, const std::string& destino,
                          bool separar_parecidas, bool usar_data_do_arquivo, const MotorOrganizar& motor,
                          const Emissor& emitir, const Relogio& relogio) {
  // Held to the end of the run: nothing may replace or close the analysis while files are copied from it. The
  // organiser only reads it, so a run that ends by an exception leaves it open for the next command.
  auto guarda = slot.travar();
  if (!guarda.ler()) {
    guarda.liberar();
    return resposta_erro_texto(nucleo::traduzir_frase("erro-nada-aberto"));
  }
  fotos::Progresso progresso(emitir, EVENTO_ORGANIZACAO, relogio);
  auto resultado = [&] {
    const fotos::OpcoesOrganizar opcoes{fotos::Caminho(destino), separar_parecidas, usar_data_do_arquivo};
    fotos::Diario diario;
    return motor(*guarda.ler(), opcoes, diario, cancelamento, progresso);
  }();
  progresso.concluir();
  guarda.liberar();
  if (!resultado) return resposta_erro_texto(resultado.erro().mostrar());
  return {true, resposta_organizacao(resultado.valor())};
}

}  // namespace

void comando_organizar(Estado& estado, const Servicos& servicos, std::string destino, bool separar_parecidas,
                       bool usar_data_do_arquivo, Responder responder) {
  // A folder the page did not name is no run: refused before anything starts, as the organiser refuses a
  // destination it cannot write to.
  if (auto recusa = recusa_do_caminho(destino)) {
    if (responder) responder(resposta_erro_texto(fotos::Erro::destino(std::move(*recusa)).mostrar()));
    return;
  }
  // Registered now, on the dispatcher's thread, so that a cancelar right behind it reaches this run.
  auto execucao = estado.execucoes->comecar("organizar", {});
  auto slot = estado.analise;
  lancar_tarefa(
      servicos, responder_ao_terminar(execucao, std::move(responder)),
      [execucao, slot, destino = std::move(destino), separar_parecidas, usar_data_do_arquivo,
       motor = servicos.organizar, emitir = servicos.emitir, relogio = servicos.relogio] {
        execucao->esperar_vez();
        return tarefa_organizar(*slot, execucao->parada(), destino, separar_parecidas, usar_data_do_arquivo, motor,
                                emitir, relogio);
      },
      [](std::string descricao) { return resposta_erro_texto(descricao); });
}

}  // namespace qorvel_photos_app
