// organizar: builds the new library from the open analysis, which stays locked for the whole run.
#include "fotos/json.hpp"
#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/texto.hpp"

namespace qorvel_photos_app {
namespace {

constexpr std::string_view EVENTO_ORGANIZACAO = "organizando";
// The text the page gets when the library's own path cannot be written as JSON text.
constexpr std::string_view ERRO_CAMINHO_INVALIDO = "JSON error: path contains invalid UTF-8 characters";

// The reply text of a finished run; an error text when the library's own path cannot be written as JSON text.
nucleo::Resultado<std::string, std::string> resposta_organizacao(const fotos::ResultadoOrganizacao& r) {
  if (!nucleo::utf8_valido(r.pasta.native()) || !nucleo::utf8_valido(r.relatorio.native())) {
    return nucleo::Falha{std::string(ERRO_CAMINHO_INVALIDO)};
  }
  return json_compacto(fotos::resultado_organizacao_json(r));
}

Resposta tarefa_organizar(SlotAnalise& slot, const std::atomic<bool>& cancelamento, const std::string& destino,
                          bool separar_parecidas, bool usar_data_do_arquivo, const MotorOrganizar& motor,
                          const Emissor& emitir, const Relogio& relogio) {
  // Held to the end of the run: nothing may replace or close the analysis while files are copied from it. A run
  // that ends by an exception leaves the lock poisoned.
  auto guarda = slot.travar();
  if (guarda.envenenada()) return resposta_erro_texto(erro_trava(guarda));
  if (!guarda.analise()) {
    guarda.liberar();
    return resposta_erro_texto(nucleo::traduzir_frase("erro-nada-aberto"));
  }
  fotos::Progresso progresso(emitir, EVENTO_ORGANIZACAO, relogio);
  auto resultado = [&] {
    const fotos::OpcoesOrganizar opcoes{fotos::Caminho(destino), separar_parecidas, usar_data_do_arquivo};
    fotos::Diario diario;
    return motor(*guarda.analise(), opcoes, diario, cancelamento, progresso);
  }();
  guarda.liberar();
  if (!resultado) return resposta_erro_texto(resultado.erro().mostrar());
  auto json = resposta_organizacao(resultado.valor());
  if (!json) return resposta_erro_texto(json.erro());
  return {true, std::move(json.valor())};
}

}  // namespace

void comando_organizar(Estado& estado, const Servicos& servicos, std::string destino, bool separar_parecidas,
                       bool usar_data_do_arquivo, Responder responder) {
  estado.cancelamento->store(false);
  auto cancelamento = estado.cancelamento;
  auto slot = estado.analise;
  lancar_tarefa(
      servicos, std::move(responder),
      [cancelamento, slot, destino = std::move(destino), separar_parecidas, usar_data_do_arquivo,
       motor = servicos.organizar, emitir = servicos.emitir, relogio = servicos.relogio] {
        return tarefa_organizar(*slot, *cancelamento, destino, separar_parecidas, usar_data_do_arquivo, motor, emitir,
                                relogio);
      },
      [](std::string descricao) { return resposta_erro_texto(descricao); });
}

}  // namespace qorvel_photos_app
