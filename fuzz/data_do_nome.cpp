// Dates written in file names, and the pieces the name reader is built from (the time after a date, a run of
// digits). The input is one file name, extension included.
#include "base/tempo.hpp"
#include "comum.hpp"
#include "datas/datas.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view nome = fuzz::como_texto({dados, tamanho});

  if (const auto d = fotos::data_do_nome(nome)) {
    FUZZ_EXIGIR(fotos::data_plausivel(*d));
    FUZZ_EXIGIR(fotos::data_existe(d->ano, d->mes, d->dia));
    FUZZ_EXIGIR(d->segundos < fotos::SEGUNDOS_POR_DIA && d->nanos < 1'000'000'000u);
  }
  // Every position, one past the end and far beyond it: the readers check their bounds themselves.
  for (std::size_t p = 0; p <= nome.size() + 1; ++p) {
    if (const auto h = fotos::hora_do_nome(nome, p)) FUZZ_EXIGIR(*h < fotos::SEGUNDOS_POR_DIA);
  }
  FUZZ_EXIGIR(!fotos::hora_do_nome(nome, SIZE_MAX));
  for (std::size_t quantos = 0; quantos <= 10; ++quantos) {
    std::uint64_t teto = 1;
    for (std::size_t k = 0; k < quantos; ++k) teto *= 10;
    for (std::size_t p = 0; p <= nome.size() + 1; p += 1 + nome.size() / 16) {
      const auto v = fotos::ler_numero(nome, p, quantos);
      if (v) FUZZ_EXIGIR(quantos <= 9 && *v < teto && p + quantos <= nome.size());
    }
    FUZZ_EXIGIR(!fotos::ler_numero(nome, SIZE_MAX, quantos));
  }
  return 0;
}
