#include <cstdlib>
#include <set>
#include <thread>

#include "fotos/analise.hpp"
#include "base/tempo.hpp"
#include "analise/grupos.hpp"
#include "nucleo/frases.hpp"
#include "analise/ordem.hpp"
#include "analise/pipeline.hpp"

namespace fotos {

Item montar_item(const Entrada& entrada, Desfecho desfecho, const SidecarsPorPasta& sidecars) {
  IndicesSidecars indices(sidecars);
  return montar_item(entrada, std::move(desfecho), indices);
}

Item montar_item(const Entrada& entrada, Desfecho desfecho, IndicesSidecars& sidecars) {
  Item item;
  item.nome = entrada.nome;
  item.onde = entrada.onde;
  item.tamanho = entrada.tamanho;
  item.tipo = entrada.tipo;
  item.data_arquivo = entrada.modificado;

  // The side-file lookup is made for every item; only the date choice below uses it.
  std::optional<DataHoraLocal> data_google;
  if (const SidecarGoogle* s = sidecars.buscar(entrada.pastas, entrada.nome)) data_google = s->data;
  if (auto album = album_google(entrada.pastas)) item.albuns.insert(std::move(*album));

  std::optional<DataHoraLocal> data_exif;
  if (auto* leitura = std::get_if<Leitura>(&desfecho)) {
    item.sha256 = std::move(leitura->sha256);
    if (leitura->imagem) {
      item.imagem = leitura->imagem;
      item.largura = leitura->imagem->largura;
      item.altura = leitura->imagem->altura;
    }
    item.tem_exif = leitura->tem_exif;
    data_exif = leitura->data_exif;
  } else if (auto* erro = std::get_if<ErroLeitura>(&desfecho)) {
    item.erro = std::move(erro->texto);
  } else {
    item.erro = nucleo::traduzir_frase("erro-nao-lido");
  }

  // The order of trust: the camera, then Google's side file, then the name. An unreadable item can still be
  // dated by the last two.
  if (data_exif) {
    item.data = data_exif;
    item.fonte_data = FonteData::exif;
  } else if (data_google) {
    item.data = data_google;
    item.fonte_data = FonteData::google_fotos;
  } else if (auto do_nome = data_do_nome(entrada.nome)) {
    item.data = do_nome;
    item.fonte_data = FonteData::nome;
  } else {
    item.fonte_data = FonteData::nenhuma;
  }
  return item;
}

bool data_corrigida(const Item& item) {
  if (item.fonte_data == FonteData::exif || !item.data) return false;
  if (!item.data_arquivo) return true;
  // File time minus chosen date in whole seconds, then whole hours, both truncated toward zero.
  std::int64_t segundos = segundos_do_relogio(*item.data_arquivo) - segundos_do_relogio(*item.data);
  const std::int64_t nanos = static_cast<std::int64_t>(item.data_arquivo->nanos) - item.data->nanos;
  if (segundos > 0 && nanos < 0) --segundos;
  if (segundos < 0 && nanos > 0) ++segundos;
  const std::int64_t horas = segundos / 3600;
  return std::llabs(horas) > MAIS_DE_UM_DIA_EM_HORAS;
}

Resumo resumir(const Analise& analise, std::uint64_t zips) {
  Resumo r;
  r.arquivos = analise.itens.size();
  for (const Item& item : analise.itens) {
    if (item.tipo == TipoMidia::foto) ++r.fotos;
    if (item.tipo == TipoMidia::video) ++r.videos;
    r.bytes += item.tamanho;
    if (item.erro) ++r.com_problema;
  }
  for (const auto& g : analise.iguais) {
    r.copias_iguais += g.outras.size();
    for (Indice i : g.outras) r.bytes_iguais += analise.itens[i].tamanho;
  }
  for (const auto& g : analise.parecidas) r.parecidas += g.outras.size();
  r.grupos_parecidas = analise.parecidas.size();
  std::set<std::string_view> albuns;
  for (Indice i : analise.unicas) {
    const Item& item = analise.itens[i];
    ++r.por_fonte[item.fonte_data];
    albuns.insert(item.albuns.begin(), item.albuns.end());
    if (data_corrigida(item)) ++r.datas_corrigidas;
  }
  r.albuns = albuns.size();
  r.zips = zips;
  return r;
}

nucleo::Resultado<Analise, Erro> analisar_com(const std::vector<Caminho>& origens,
                                              const std::atomic<bool>& cancelamento, Progresso& progresso,
                                              const OpcoesAnalise& opcoes) {
  auto varrido = varrer_origens(origens, cancelamento, progresso);
  if (!varrido) return nucleo::Falha{std::move(varrido.erro())};
  Varredura& varredura = *varrido;
  const std::size_t n = varredura.entradas.size();
  // Before any look at the cancel flag: a run cancelled in its last archive with nothing found ends as Nada.
  if (n == 0) return nucleo::Falha{Erro::nada()};

  ContextoLeitura contexto(cancelamento, varredura.entradas);
  const unsigned threads =
      opcoes.trabalhadores ? opcoes.trabalhadores : contar_trabalhadores(std::thread::hardware_concurrency());
  const CorpoLeitor corpo = opcoes.corpo ? opcoes.corpo : CorpoLeitor(&trabalhador);
  const std::vector<std::string> falhas = etapa_de_leitura(contexto, threads, progresso, corpo, opcoes.intervalo);

  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  {
    std::lock_guard l(contexto.tabela.trava);
    if (contexto.tabela.envenenada) return nucleo::Falha{Erro::origem(std::string(TEXTO_TRAVA_ENVENENADA))};
  }
  // A reader that died would leave its entry unread with no reason given: the whole run fails instead.
  if (!falhas.empty()) return nucleo::Falha{Erro::origem("a reading thread failed: " + falhas.front())};
  progresso.informar(Andamento{Etapa::comparando, 0, n, {}});

  // A cancel is still heard in every stage after the reading.
  Analise analise;
  analise.itens.reserve(n);
  IndicesSidecars sidecars(varredura.sidecars);
  for (std::size_t i = 0; i < n; ++i) {
    if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
    analise.itens.push_back(montar_item(varredura.entradas[i], std::move(contexto.tabela.slots[i]), sidecars));
  }
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  agrupar(analise);
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  ordenar_por_data(analise.unicas, analise.itens);
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  analise.resumo = resumir(analise, varredura.zips);
  analise.origens = origens;
  return analise;
}

nucleo::Resultado<Analise, Erro> analisar(const std::vector<Caminho>& origens, const std::atomic<bool>& cancelamento,
                                          Progresso& progresso) {
  return analisar_com(origens, cancelamento, progresso, OpcoesAnalise{});
}

}  // namespace fotos
