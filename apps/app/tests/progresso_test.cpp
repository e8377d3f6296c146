// The progress reporter the commands hand to the engines: its throttle (driven by a fake clock) and its payload.
#include <stdexcept>

#include "apoio.hpp"
#include "fotos/progresso.hpp"

namespace {

using namespace std::chrono_literals;
using fotos::Andamento;
using fotos::Etapa;

struct Progresso : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the clock and the recorder exist
  // before the reporter that is given them and outlive it.
  teste::RelogioFalso relogio;
  teste::Registro registro;
  fotos::Progresso progresso{registro.emissor(), "lendo", relogio.relogio()};

  // Stage and text are fixed, since the throttle tests vary only the counts and the time.
  void informar(std::uint64_t feitos, std::uint64_t total) { progresso.informar({Etapa::lendo, feitos, total, "x"}); }
  // Reads back the feitos of the reports that got through, in order, which shows exactly which
  // ones were dropped.
  std::vector<std::uint64_t> emitidos() {
    std::vector<std::uint64_t> feitos;
    for (const auto& [evento, dados] : registro.eventos()) {
      EXPECT_EQ(evento, "lendo");
      feitos.push_back(teste::ler(dados)["feitos"].get<std::uint64_t>());
    }
    return feitos;
  }
};

TEST_F(Progresso, PrimeiroRelatoSaiNaHora) {
  informar(1, 100);
  EXPECT_EQ(emitidos(), (std::vector<std::uint64_t>{1}));
}

TEST_F(Progresso, IntervaloContaDoUltimoRelatoEmitido) {
  informar(10, 100);
  relogio.avancar(50ms);
  informar(11, 100);  // dropped
  // Only 80 ms have passed since the dropped report. Were the interval counted from that one, 12
  // would be dropped as well.
  relogio.avancar(80ms);
  informar(12, 100);  // 130 ms after the one that went out
  EXPECT_EQ(emitidos(), (std::vector<std::uint64_t>{10, 12}));
}

TEST_F(Progresso, CentoEVinteMilissegundosInteirosAindaEhCedo) {
  informar(1, 100);
  // Elapsed time is cut to whole milliseconds and must exceed 120. Exactly 120 ms is too early,
  // and so is 120.9 ms; 121 ms passes.
  relogio.avancar(120ms);
  informar(2, 100);
  relogio.avancar(900us);  // 120.9 ms counts as 120
  informar(3, 100);
  relogio.avancar(100us);  // 121 ms
  informar(4, 100);
  EXPECT_EQ(emitidos(), (std::vector<std::uint64_t>{1, 4}));
}

TEST_F(Progresso, RelatoFinalSempreSai) {
  informar(1, 100);
  relogio.avancar(1ms);
  // Only 1 ms has passed, but feitos equals total, which marks a final report and bypasses the
  // interval.
  informar(100, 100);
  relogio.avancar(1ms);
  // Zero of zero also counts as final, because the two numbers are equal.
  progresso.informar({Etapa::comparando, 0, 0, ""});
  EXPECT_EQ(emitidos(), (std::vector<std::uint64_t>{1, 100, 0}));
}

// A run ends, stopped or not, and its reporter is told so: the last report goes out if the interval held it back,
// and nothing goes twice.
TEST(ProgressoAoConcluir, UltimoRelatoRetidoSaiUmaVez) {
  using namespace std::chrono_literals;
  // Each case replays reports with the waits between them, then concludes. No feitos reaches 48,
  // so none goes out merely for being final.
  const struct {
    const char* caso;
    std::vector<std::pair<std::chrono::milliseconds, std::uint64_t>> relatos;  // wait before it, feitos (of 48)
    std::vector<std::uint64_t> emitidos;
  } casos[] = {
      {"stopped right after the first report", {{0ms, 0}, {1ms, 3}}, {0, 3}},
      {"several held back: only the last", {{0ms, 0}, {1ms, 1}, {1ms, 2}, {1ms, 5}}, {0, 5}},
      {"the last one went out: nothing more", {{0ms, 0}, {200ms, 7}}, {0, 7}},
      {"held, then one that went out: nothing more", {{0ms, 0}, {1ms, 1}, {200ms, 2}}, {0, 2}},
      {"no report at all", {}, {}},
  };
  for (const auto& c : casos) {
    teste::RelogioFalso relogio;
    teste::Registro registro;
    fotos::Progresso p(registro.emissor(), "organizando", relogio.relogio());
    for (const auto& [espera, feitos] : c.relatos) {
      relogio.avancar(espera);
      p.informar({Etapa::copiando, feitos, 48, feitos == 0 ? "IMG_0001.jpg" : ""});
    }
    // The first call flushes a report still held back; the second must find nothing left to send.
    p.concluir();
    p.concluir();
    std::vector<std::uint64_t> emitidos;
    for (const auto& [evento, dados] : registro.eventos()) {
      EXPECT_EQ(evento, "organizando");
      emitidos.push_back(teste::ler(dados)["feitos"].get<std::uint64_t>());
    }
    EXPECT_EQ(emitidos, c.emitidos) << c.caso;
  }
}

TEST_F(Progresso, RelogioQueVoltaContaComoTempoNenhum) {
  informar(1, 100);
  // Elapsed time is now negative. It must count as too early and not wrap into a huge interval
  // that would let the report out.
  relogio.avancar(-5s);
  informar(2, 100);
  EXPECT_EQ(emitidos(), (std::vector<std::uint64_t>{1}));
}

TEST(ProgressoEmissao, EmissorQueFalhaEhIgnoradoEOIntervaloRecomeca) {
  teste::RelogioFalso relogio;
  int chamadas = 0;
  // Counts the attempt before throwing, so failed deliveries are visible in chamadas.
  fotos::Progresso p(
      [&](std::string_view, const std::string&) {
        ++chamadas;
        throw std::runtime_error("no window");
      },
      "organizando", relogio.relogio());
  EXPECT_NO_THROW(p.informar({Etapa::copiando, 0, 5, "a"}));
  relogio.avancar(50ms);
  p.informar({Etapa::copiando, 1, 5, "b"});  // within 120 ms of the failed one: dropped
  // 50 + 71 = 121 ms since the failed attempt, just past the interval. The first and third reports
  // reach the emitter, hence two calls.
  relogio.avancar(71ms);
  p.informar({Etapa::copiando, 2, 5, "c"});
  EXPECT_EQ(chamadas, 2);
}

TEST(ProgressoCarga, ChavesEmOrdemENomesDasEtapas) {
  const struct {
    Etapa etapa;
    const char* nome;
  } casos[] = {{Etapa::listando, "listando"},
               {Etapa::lendo, "lendo"},
               {Etapa::comparando, "comparando"},
               {Etapa::copiando, "copiando"}};
  for (const auto& c : casos) {
    // The exact text is compared, which pins the key order as well as the stage name.
    EXPECT_EQ(fotos::andamento_json({c.etapa, 12, 340, "IMG_0001.jpg"}),
              std::string("{\"etapa\":\"") + c.nome + "\",\"feitos\":12,\"total\":340,\"atual\":\"IMG_0001.jpg\"}");
  }
}

TEST(ProgressoCarga, EscapeDoTextoSegueOJson) {
  EXPECT_EQ(fotos::andamento_json({Etapa::lendo, 0, 0, "a\"b\\c\td\nç日"}),
            "{\"etapa\":\"lendo\",\"feitos\":0,\"total\":0,\"atual\":\"a\\\"b\\\\c\\td\\nç日\"}");
  // A name that is not UTF-8 still gives a report.
  EXPECT_EQ(fotos::andamento_json({Etapa::lendo, 1, 2, "x\xff"}),
            "{\"etapa\":\"lendo\",\"feitos\":1,\"total\":2,\"atual\":\"x\xEF\xBF\xBD\"}");
}

TEST(ProgressoCarga, EventoLevaONomeDaRodada) {
  teste::Registro registro;
  // Built without a clock argument, so it uses the default one; a report of 3 of 3 is final and
  // goes out whatever the time.
  fotos::Progresso p(registro.emissor(), "organizando");
  p.informar({Etapa::copiando, 3, 3, ""});
  ASSERT_EQ(registro.eventos().size(), 1u);
  EXPECT_EQ(registro.eventos()[0].first, "organizando");
  EXPECT_EQ(registro.eventos()[0].second, "{\"etapa\":\"copiando\",\"feitos\":3,\"total\":3,\"atual\":\"\"}");
}

}  // namespace
