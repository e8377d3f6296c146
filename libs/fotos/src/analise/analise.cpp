#include <atomic>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "analise/grupos.hpp"
#include "analise/ordem.hpp"
#include "analise/pipeline.hpp"
#include "base/memoria.hpp"
#include "base/paralelo.hpp"
#include "base/tempo.hpp"
#include "fotos/analise.hpp"
#include "nucleo/frases.hpp"

namespace fotos {

// Entries one thread turns into items at a time.
inline constexpr std::size_t LOTE_ITENS = 2048;

namespace {

// Item i from entry i (whose texts it takes), its slot, the side-file record found for it and its folder's album.
Item montar(Entrada&& entrada, Desfecho desfecho, const SidecarGoogle* sidecar, std::optional<std::string> album) {
  Item item;
  item.nome = std::move(entrada.nome);
  item.onde = std::move(entrada.onde);
  item.tamanho = entrada.tamanho;
  item.tipo = entrada.tipo;
  item.data_arquivo = entrada.modificado;

  std::optional<DataHoraLocal> data_google;
  if (sidecar) data_google = sidecar->data;
  if (album) item.albuns.insert(std::move(*album));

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
    auto motivo = motivo_da_leitura(*erro);
    item.erro = std::move(motivo.frase);
    item.erro_sistema = std::move(motivo.sistema);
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
  } else if (auto do_nome = data_do_nome(item.nome)) {
    item.data = do_nome;
    item.fonte_data = FonteData::nome;
  } else {
    item.fonte_data = FonteData::nenhuma;
  }
  return item;
}

// A damaged archive or an unreadable folder as an item: counted among the files and the problems, not a photo or
// a video, with no size of its own, copied nowhere and listed among the organisation's problems.
Item item_do_problema(ProblemaVarredura&& problema) {
  Item item;
  item.nome = std::move(problema.nome);
  item.onde = Disco{CaminhoGuardado(std::move(problema.caminho))};
  item.tipo = TipoMidia::outro;
  item.erro = std::move(problema.erro);
  item.erro_sistema = std::move(problema.sistema);
  return item;
}

}  // namespace

Item montar_item(const Entrada& entrada, Desfecho desfecho, const SidecarsPorPasta& sidecars) {
  const IndicesSidecars indices(sidecars);
  return montar_item(entrada, std::move(desfecho), indices);
}

Item montar_item(const Entrada& entrada, Desfecho desfecho, const IndicesSidecars& sidecars) {
  // The side-file lookup is made for every item; only the date choice uses it.
  const SidecarGoogle* sidecar = sidecars.buscar(entrada.pastas, entrada.nome);
  return montar(Entrada(entrada), std::move(desfecho), sidecar, album_google(entrada.pastas));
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
  // Before any look at the cancel flag: a run cancelled in its last archive with nothing found ends as Nada. A
  // source whose only content is a damaged archive or an unreadable folder is no "nothing found": the analysis
  // then holds just those problems.
  if (n == 0 && varredura.problemas.empty()) return nucleo::Falha{Erro::nada()};

  ContextoLeitura contexto(cancelamento, varredura.entradas);
  if (n > 0) {
    const unsigned threads = opcoes.trabalhadores ? opcoes.trabalhadores : contar_trabalhadores_da_plataforma();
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
  } else if (cancelamento.load()) {
    return nucleo::Falha{Erro::cancelado()};
  }

  // A cancel is still heard in every stage after the reading.
  // Items are made on several threads, each over slices of the entries; the side-file indices are all built
  // first, so that the threads only read them. What a folder tells (its side files, its album) is alike for every
  // entry of that folder, and the entries of a folder share their list: a slice works it out once per list.
  std::optional<IndicesSidecars> sidecars(std::in_place, varredura.sidecars);
  Analise analise;
  reservar_preparado(analise.itens, n + varredura.problemas.size(), opcoes.trabalhadores);
  analise.itens.resize(n);
  std::atomic<bool> parou{false};
  em_paralelo(
      n, LOTE_ITENS,
      [&](std::size_t inicio, std::size_t fim) {
        Pastas pasta;  // the list last seen, held so that its identity stays its own
        const IndiceSidecars* indice = nullptr;
        std::optional<std::string> album;
        for (std::size_t i = inicio; i < fim; ++i) {
          if (cancelamento.load(std::memory_order_relaxed)) {
            parou.store(true);
            return;
          }
          Entrada& entrada = varredura.entradas[i];
          if (!entrada.pastas.identidade() || entrada.pastas.identidade() != pasta.identidade()) {
            pasta = entrada.pastas;
            indice = sidecars->da_pasta(pasta);
            album = album_google(pasta);
          }
          const SidecarGoogle* sidecar = indice ? indice->buscar(entrada.nome) : nullptr;
          analise.itens[i] = montar(std::move(entrada), std::move(contexto.tabela.slots[i]), sidecar, album);
        }
      },
      opcoes.trabalhadores);
  if (parou.load()) return nucleo::Falha{Erro::cancelado()};
  // What the scan could not read follows the items read: each is a problem of the analysis, never a photo.
  for (auto& p : varredura.problemas) analise.itens.push_back(item_do_problema(std::move(p)));
  const auto marcar = [&](std::string_view etapa) {
    if (opcoes.marcar) opcoes.marcar(etapa);
  };
  // The entries, the slots and the side files are spent: they go before the grouping builds its tables.
  std::vector<Desfecho>().swap(contexto.tabela.slots);
  std::vector<Entrada>().swap(varredura.entradas);
  sidecars.reset();
  SidecarsPorPasta().swap(varredura.sidecars);
  marcar("itens");
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  agrupar(analise, opcoes.trabalhadores);
  marcar("grupos");
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  ordenar_por_data(analise.unicas, analise.itens, opcoes.trabalhadores);
  marcar("ordem");
  if (cancelamento.load()) return nucleo::Falha{Erro::cancelado()};
  analise.resumo = resumir(analise, varredura.zips);
  analise.origens = origens;
  marcar("resumo");
  return analise;
}

nucleo::Resultado<Analise, Erro> analisar(const std::vector<Caminho>& origens, const std::atomic<bool>& cancelamento,
                                          Progresso& progresso) {
  return analisar_com(origens, cancelamento, progresso, OpcoesAnalise{});
}

}  // namespace fotos
