#pragma once
// What every fuzz target shares: the input as a byte span, a check that stops the run on a broken invariant, the
// pinned time zone, and one scratch folder per process for the parsers that read from files.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Entrada = std::span<const std::uint8_t>;

inline std::string_view como_texto(Entrada b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// A broken invariant is a finding like a crash: say which and abort, so that libFuzzer keeps the input.
[[noreturn]] inline void falhou(const char* invariante, const char* arquivo, int linha) {
  std::fprintf(stderr, "invariante quebrada em %s:%d: %s\n", arquivo, linha, invariante);
  std::abort();
}
#define FUZZ_EXIGIR(cond) ((cond) ? static_cast<void>(0) : ::fuzz::falhou(#cond, __FILE__, __LINE__))

// Plausibility reads the local clock and zone: one fixed zone keeps a finding reproducible on another machine.
inline void fixar_fuso() {
  ::setenv("TZ", "America/Argentina/Buenos_Aires", 1);
  ::tzset();
}

// True when the span [parte, parte + n) lies inside `todo` (pointer comparison on one allocation).
inline bool dentro(std::span<const std::uint8_t> parte, std::span<const std::uint8_t> todo) {
  if (parte.empty()) return true;
  const auto* i = todo.data();
  const auto* f = todo.data() + todo.size();
  return parte.data() >= i && parte.data() <= f && parte.size() <= static_cast<std::size_t>(f - parte.data());
}

// A folder of this process under the temporary folder, made on first use and removed at exit (libFuzzer ends
// with exit(), so an atexit handler runs after a normal run; a crash leaves it, which is what one wants then).
inline const std::filesystem::path& pasta_do_processo() {
  static const std::filesystem::path pasta = [] {
    std::string modelo = (std::filesystem::temp_directory_path() / "qorvel-fuzz-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) std::abort();
    static std::string guardada;
    guardada = modelo;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(guardada, ec);
    });
    return std::filesystem::path(modelo);
  }();
  return pasta;
}

}  // namespace fuzz
