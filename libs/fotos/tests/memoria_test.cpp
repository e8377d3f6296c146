#include "base/memoria.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fotos {
namespace {

// Tables grown into prepared storage keep every element, in order, across the growths that move them; a table
// reserved and prepared is then filled as any other.
TEST(MemoriaPreparada, CrescerEReservarGuardamOsElementos) {
  std::vector<std::string> v;
  for (int i = 0; i < 300'000; ++i) {  // past MINIMO_PREPARAR several times over
    crescer_preparado(v);
    v.push_back("elemento " + std::to_string(i) + std::string(i % 40, 'x'));
  }
  for (int i = 0; i < 300'000; ++i) ASSERT_EQ(v[i], "elemento " + std::to_string(i) + std::string(i % 40, 'x')) << i;

  std::vector<std::uint64_t> w{7, 8};
  reservar_preparado(w, 2'000'000, 3);
  EXPECT_GE(w.capacity(), 2'000'000u);
  EXPECT_EQ(w, (std::vector<std::uint64_t>{7, 8}));
  w.resize(2'000'000, 9);
  EXPECT_EQ(w[0], 7u);
  EXPECT_EQ(w[1], 8u);
  EXPECT_EQ(w[1'999'999], 9u);
  reservar_preparado(w, 10);  // never shrinks
  EXPECT_GE(w.capacity(), 2'000'000u);
}

}  // namespace
}  // namespace fotos
