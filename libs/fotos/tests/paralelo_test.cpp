#include "base/paralelo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fotos {
namespace {

TEST(EmParalelo, CadaPosicaoUmaVez) {
  struct Caso {
    std::size_t n, lote;
  };
  for (const Caso c :
       {Caso{0, 4}, Caso{1, 4}, Caso{7, 1}, Caso{1000, 3}, Caso{1000, 1000}, Caso{1001, 256}, Caso{5, 0}}) {
    std::vector<std::atomic<int>> vezes(c.n);
    em_paralelo(c.n, c.lote, [&](std::size_t inicio, std::size_t fim) {
      ASSERT_LT(inicio, fim);
      ASSERT_LE(fim, c.n);
      for (std::size_t i = inicio; i < fim; ++i) vezes[i].fetch_add(1);
    });
    for (std::size_t i = 0; i < c.n; ++i)
      EXPECT_EQ(vezes[i].load(), 1) << "n=" << c.n << " lote=" << c.lote << " i=" << i;
  }
}

TEST(EmParalelo, AFalhaDeUmaFatiaChegaAQuemChamou) {
  // Thrown on a helper thread or on the calling one, the failure comes back here rather than ending the program.
  for (const std::size_t falha : {std::size_t{0}, std::size_t{5'000}, std::size_t{9'990}}) {
    EXPECT_THROW(em_paralelo(10'000, 10,
                             [&](std::size_t inicio, std::size_t) {
                               if (inicio == falha) throw std::runtime_error("falhou");
                             }),
                 std::runtime_error);
  }
}

TEST(OrdenarEmParalelo, OMesmoQueStdSort) {
  // Sizes below, at and above what one slice takes, and thread counts that leave an odd slice out of a round of
  // merges.
  std::mt19937_64 g(7);
  for (const std::size_t n :
       {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{16384 * 3 + 17}, std::size_t{300'000}}) {
    std::vector<std::pair<std::uint32_t, std::size_t>> v(n);
    for (std::size_t i = 0; i < n; ++i)
      v[i] = {static_cast<std::uint32_t>(g() % 5000), i};  // many equal keys, told apart by i
    auto esperado = v;
    std::sort(esperado.begin(), esperado.end());
    for (const unsigned threads : {1u, 2u, 3u, 5u, 7u, 8u}) {
      auto obtido = v;
      ordenar_em_paralelo(obtido, std::less<>{}, threads);
      EXPECT_EQ(obtido, esperado) << "n=" << n << " threads=" << threads;
    }
  }
}

}  // namespace
}  // namespace fotos
