#pragma once
// Progress of the two long runs (analysis and organisation), throttled to one report per 121 ms.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fotos {

enum class Etapa : std::uint8_t { listando = 0, lendo = 1, comparando = 2, copiando = 3 };
const char* nome_etapa(Etapa e);

struct Andamento {
  Etapa etapa = Etapa::listando;
  std::uint64_t feitos = 0;
  std::uint64_t total = 0;
  std::string atual;
};

// Compact JSON with keys etapa, feitos, total, atual in that order.
std::string andamento_json(const Andamento& a);

inline constexpr std::int64_t INTERVALO_PROGRESSO_MS = 120;

// The reporter one run borrows. Events go to `emitir` (the shell sends them to the page); the clock is a seam so
// the throttle can be tested without sleeping.
class Progresso {
 public:
  using Emissor = std::function<void(std::string_view evento, const std::string& payload)>;
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;

  Progresso(Emissor emitir, std::string_view evento, Relogio relogio = &std::chrono::steady_clock::now);
  // A reporter that sends nothing (tools and tests that do not watch progress).
  static Progresso mudo();

  // Reports that come within the interval of the last one sent are held back, each replacing the one before; a
  // report of a stage's end (feitos == total) always goes.
  void informar(Andamento andamento);
  // The run is over, stopped or not: the last report, if the interval held it back, goes now, so the page's last
  // event is the run's final count. Called by whoever lent the reporter, once the engine has returned.
  void concluir();

 private:
  void emitir(const Andamento& andamento);

  Emissor emitir_;
  std::string_view evento_;
  Relogio relogio_;
  std::chrono::steady_clock::time_point ultimo_;
  std::optional<Andamento> retido_;  // the last report, when the interval held it back
};

}  // namespace fotos
