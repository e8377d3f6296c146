#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analise/pipeline.hpp"
#include "apoio/em_processo.hpp"
#include "fixtures_grupos.hpp"

namespace fotos {
namespace {

using namespace fotos::teste;
using namespace std::chrono_literals;

TEST(ContarTrabalhadores, NoMaximoOitoEQuatroSemContagem) {
  EXPECT_EQ(contar_trabalhadores(0), 4u);
  EXPECT_EQ(contar_trabalhadores(1), 1u);
  EXPECT_EQ(contar_trabalhadores(8), 8u);
  EXPECT_EQ(contar_trabalhadores(64), 8u);
}

// A folder of small photos, enough for several readers to have work.
class Leitura : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 24; ++i) gravar(pasta / ("foto" + std::to_string(i) + ".png"), png_bytes(30 + i, 20, sobe));
  }
  std::vector<Caminho> origens() const { return {pasta.caminho()}; }
  PastaTemporaria pasta;
};

TEST_F(Leitura, CanceladaAntesDeLerNaoTomaNenhumaEntrada) {
  std::vector<Entrada> entradas(5);
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    entradas[i].nome = "e" + std::to_string(i) + ".png";
    entradas[i].onde = Disco{pasta / entradas[i].nome};
  }
  std::atomic<bool> cancelar{true};
  ContextoLeitura contexto(cancelar, entradas);
  std::vector<std::string> payloads;
  Progresso progresso([&](std::string_view, const std::string& p) { payloads.push_back(p); }, "lendo");
  const auto falhas = etapa_de_leitura(contexto, 8, progresso, &trabalhador, 1h);
  EXPECT_TRUE(falhas.empty());
  EXPECT_EQ(contexto.proxima.load(), 0u);
  EXPECT_EQ(contexto.feitos.load(), 0u);
  for (const auto& slot : contexto.tabela.slots) EXPECT_TRUE(std::holds_alternative<std::monostate>(slot));
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(payloads[0], "{\"etapa\":\"lendo\",\"feitos\":0,\"total\":5,\"atual\":\"e0.png\"}");
}

TEST_F(Leitura, CanceladaDuranteALeituraTerminaCancelada) {
  // The flag is set by the first reading report, after the readers have started; even when they happen to have
  // read everything by then, the run ends cancelled and returns nothing.
  std::atomic<bool> cancelar{false};
  Progresso progresso(
      [&](std::string_view, const std::string& p) {
        if (p.find("\"lendo\"") != std::string::npos) cancelar = true;
      },
      "lendo");
  auto r = analisar_com(origens(), cancelar, progresso, OpcoesAnalise{});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo, Erro::Tipo::Cancelado);
}

TEST_F(Leitura, LeitoresParamAoVerOCancelamento) {
  // Each reader takes one entry through the real loop, then the flag is set: nobody takes another.
  std::atomic<bool> cancelar{false};
  std::atomic<int> lidas{0};
  std::atomic<std::size_t> tomadas{0};
  OpcoesAnalise opcoes;
  opcoes.trabalhadores = 3;
  opcoes.corpo = [&](ContextoLeitura& c) -> nucleo::Resultado<nucleo::Nada, std::string> {
    const std::size_t i = c.proxima.fetch_add(1);
    if (i < c.n) {
      lidas.fetch_add(1);
      c.feitos.fetch_add(1);
    }
    cancelar = true;
    auto fim = trabalhador(c);
    std::size_t visto = c.proxima.load();
    std::size_t antes = tomadas.load();
    while (visto > antes && !tomadas.compare_exchange_weak(antes, visto)) {
    }
    return fim;
  };
  auto progresso = Progresso::mudo();
  auto r = analisar_com(origens(), cancelar, progresso, opcoes);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo, Erro::Tipo::Cancelado);
  EXPECT_EQ(lidas.load(), 3);
  EXPECT_EQ(tomadas.load(), 3u) << "a reader took an entry after the cancel";
}

TEST_F(Leitura, LeitorQueMorreNaoPrendeOProgresso) {
  // One reader takes an entry and dies without finishing it, so the done count never reaches the total. With an
  // interval of an hour, the stage must still end as soon as the last reader has ended, and the run must fail.
  struct Caso {
    const char* descricao;
    bool lanca;
  };
  for (const Caso caso : {Caso{"falha devolvida", false}, Caso{"excecao", true}}) {
    std::atomic<bool> cancelar{false};
    std::atomic<bool> primeiro{true};
    OpcoesAnalise opcoes;
    opcoes.trabalhadores = 4;
    opcoes.intervalo = 1h;
    opcoes.corpo = [&](ContextoLeitura& c) -> nucleo::Resultado<nucleo::Nada, std::string> {
      if (primeiro.exchange(false)) {
        (void)c.proxima.fetch_add(1);
        if (caso.lanca) throw std::logic_error("acabou de entrar");
        return nucleo::Falha{std::string("acabou de entrar")};
      }
      return trabalhador(c);
    };
    auto progresso = Progresso::mudo();
    // First in a child process, killed if it has not ended long before the interval would: a stage that waits
    // out the interval fails here instead of holding the suite until its timeout.
    const auto terminou = apoio::em_processo_filho(
        [&] {
          auto p = Progresso::mudo();
          return !analisar_com(origens(), cancelar, p, opcoes).ok();
        },
        3min);
    ASSERT_TRUE(terminou.has_value()) << caso.descricao << ": the stage did not end with its last reader";
    EXPECT_TRUE(*terminou) << caso.descricao << ": the run did not fail";
    auto r = analisar_com(origens(), cancelar, progresso, opcoes);
    ASSERT_FALSE(r.ok()) << caso.descricao;
    EXPECT_EQ(r.erro().tipo, Erro::Tipo::Origem) << caso.descricao;
    EXPECT_NE(r.erro().erro.find("acabou de entrar"), std::string::npos) << caso.descricao;
  }
}

// Counts a reading thread as gone once it exits: thread-local objects are destroyed after the whole thread
// function has returned, so after the stage has counted that reader as ended.
struct SaidaDaThread {
  std::atomic<unsigned>* contador = nullptr;
  ~SaidaDaThread() {
    if (contador) contador->fetch_add(1);
  }
};
thread_local SaidaDaThread saida_da_thread;

TEST(EtapaDeLeitura, UltimoRelatoTrazAContagemFinalMesmoComRelatorLento) {
  // The readers do all their work while the first report is being sent, and the reporter only returns after
  // they have ended: the count it carried is already stale. The stage must still end on a report of n of n.
  struct Caso {
    std::size_t entradas;
    unsigned leitores;
  };
  for (const Caso caso : {Caso{1, 8}, Caso{1, 1}, Caso{5, 3}, Caso{24, 8}}) {
    for (int rodada = 0; rodada < 5; ++rodada) {
      std::vector<Entrada> entradas(caso.entradas);
      for (std::size_t i = 0; i < entradas.size(); ++i) entradas[i].nome = "e" + std::to_string(i) + ".png";
      std::atomic<bool> cancelar{false};
      ContextoLeitura contexto(cancelar, entradas);
      std::atomic<bool> relatando{false};
      std::atomic<unsigned> saidos{0};
      const CorpoLeitor corpo = [&](ContextoLeitura& c) -> nucleo::Resultado<nucleo::Nada, std::string> {
        while (!relatando.load()) std::this_thread::yield();
        for (std::size_t i = c.proxima.fetch_add(1); i < c.n; i = c.proxima.fetch_add(1)) c.feitos.fetch_add(1);
        saida_da_thread.contador = &saidos;
        return nucleo::Nada{};
      };
      std::vector<std::string> payloads;
      std::chrono::steady_clock::time_point agora{};
      Progresso progresso(
          [&](std::string_view, const std::string& p) {
            payloads.push_back(p);
            if (relatando.exchange(true)) return;
            // Every reader's thread has gone, so each was counted as ended before this report returns.
            const auto limite = std::chrono::steady_clock::now() + 2min;
            while (saidos.load() < caso.leitores && std::chrono::steady_clock::now() < limite)
              std::this_thread::yield();
            EXPECT_EQ(saidos.load(), caso.leitores) << "the readers did not end";
          },
          "lendo", [&] { return agora += 1s; });
      const auto falhas = etapa_de_leitura(contexto, caso.leitores, progresso, corpo, 1h);
      EXPECT_TRUE(falhas.empty());
      ASSERT_FALSE(payloads.empty());
      const std::string n = std::to_string(caso.entradas);
      EXPECT_NE(payloads.back().find("\"feitos\":" + n + ",\"total\":" + n + ","), std::string::npos)
          << caso.entradas << " entradas, " << caso.leitores << " leitores: " << payloads.back();
    }
  }
}

TEST_F(Leitura, TodosOsLeitoresLeemCadaEntradaUmaVez) {
  std::atomic<bool> cancelar{false};
  auto progresso = Progresso::mudo();
  OpcoesAnalise opcoes;
  opcoes.trabalhadores = 8;
  auto r = analisar_com(origens(), cancelar, progresso, opcoes);
  ASSERT_TRUE(r.ok()) << r.erro().mostrar();
  ASSERT_EQ(r->itens.size(), 24u);
  for (const Item& i : r->itens) {
    EXPECT_FALSE(i.erro.has_value()) << i.nome;
    EXPECT_TRUE(i.imagem.has_value()) << i.nome;
  }
  EXPECT_EQ(r->unicas.size(), 24u);
}

}  // namespace
}  // namespace fotos
