// analisar: runs the engine in the background and makes its analysis the open one.
#include <algorithm>

#include "fotos/json.hpp"
#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/json_caminho.hpp"

namespace qorvel_photos_app {
namespace {

constexpr std::string_view EVENTO_ANALISE = "lendo";

std::string erro_comando_json(std::string_view codigo, std::string_view mensagem) {
  JsonOrdenado j;
  j["codigo"] = std::string(codigo);
  j["mensagem"] = std::string(mensagem);
  return json_compacto(j);
}

const char* codigo_do_erro(const fotos::Erro& e) {
  switch (e.tipo) {
    case fotos::Erro::Tipo::Cancelado: return "cancelado";
    case fotos::Erro::Tipo::Nada: return "vazio";
    default: return "outro";
  }
}

// Every album name of the kept items, sorted by bytes, each once.
std::vector<std::string> albuns_das_unicas(const fotos::Analise& a) {
  std::vector<std::string> nomes;
  for (const auto i : a.unicas) {
    for (const auto& nome : a.itens[i].albuns) nomes.push_back(nome);
  }
  std::sort(nomes.begin(), nomes.end());
  nomes.erase(std::unique(nomes.begin(), nomes.end()), nomes.end());
  return nomes;
}

Resposta tarefa_analisar(const std::vector<std::string>& origens, const std::atomic<bool>& cancelamento,
                         SlotAnalise& slot, const MotorAnalise& motor, const Emissor& emitir, const Relogio& relogio) {
  // The paths go to the engine as the page sent them: no trimming, no check, repeats kept.
  const std::vector<fotos::Caminho> caminhos(origens.begin(), origens.end());
  auto resultado = [&] {
    fotos::Progresso progresso(emitir, EVENTO_ANALISE, relogio);
    auto r = motor(caminhos, cancelamento, progresso);
    progresso.concluir();
    return r;
  }();
  if (!resultado) return {false, erro_comando_json(codigo_do_erro(resultado.erro()), resultado.erro().mostrar())};

  fotos::Analise& analise = resultado.valor();
  JsonOrdenado j;
  j["resumo"] = fotos::resumo_json(analise.resumo);
  j["unicas"] = static_cast<std::uint64_t>(analise.unicas.size());
  const auto sem_data = analise.resumo.por_fonte.find(fotos::FonteData::nenhuma);
  j["sem_data"] = sem_data == analise.resumo.por_fonte.end() ? std::uint64_t{0} : sem_data->second;
  j["albuns"] = albuns_das_unicas(analise);
  std::string resposta = json_compacto(j);

  auto guarda = slot.travar();
  guarda.analise() = std::move(analise);  // the one open before is dropped under the lock
  guarda.liberar();
  return {true, std::move(resposta)};
}

}  // namespace

void comando_analisar(Estado& estado, const Servicos& servicos, std::vector<std::string> origens, Responder responder) {
  // An empty entry names no folder at all: refused at once, in the words of a source that cannot be read. Any
  // other path goes to the engine as it came.
  for (const auto& origem : origens) {
    if (!origem.empty()) continue;
    const auto texto = fotos::Erro::origem(nucleo::traduzir_frase("erro-caminho-vazio")).mostrar();
    if (responder) responder({false, erro_comando_json("outro", texto)});
    return;
  }
  // Registered now, on the dispatcher's thread, so that a cancelar right behind it reaches this run.
  auto execucao = estado.execucoes->comecar("analisar", nucleo::lista_json_de_caminhos(origens));
  auto slot = estado.analise;
  lancar_tarefa(
      servicos, responder_ao_terminar(execucao, std::move(responder)),
      [origens = std::move(origens), execucao, slot, motor = servicos.analisar, emitir = servicos.emitir,
       relogio = servicos.relogio] {
        execucao->esperar_vez();
        return tarefa_analisar(origens, execucao->parada(), *slot, motor, emitir, relogio);
      },
      [](std::string descricao) {
        return Resposta{false, erro_comando_json("outro", descricao)};
      });
}

}  // namespace qorvel_photos_app
