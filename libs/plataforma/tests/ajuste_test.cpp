/*
 * Runs the window fitting over one table of work areas and compares the whole result, size and
 * position together, with the expected one.
 */
#include "plataforma/ajuste.hpp"

#include <gtest/gtest.h>

namespace {

using plataforma::Ajuste;
using plataforma::ajuste_da_janela;
using plataforma::Area;
using plataforma::Tamanho;

struct Caso {
  const char* nome;
  Area area;
  Tamanho janela;
  // Empty when the window already fits, sides equal to the area's included.
  std::optional<Ajuste> esperado;
};

TEST(AjusteDaJanela, CortaOQueNaoCabeECentraNaAreaDeTrabalho) {
  // Position is the area's origin plus half the space left: (1366 - 1280) / 2 = 43, so an area
  // starting at 1920 gives 1963 and one at -1366 gives -1323.
  const Caso casos[] = {
      {"laptop 1366x768 with a 40 px bar", {0, 0, 1366, 728}, {1280, 800}, Ajuste{{1280, 728}, 43, 0}},
      {"full HD fits", {0, 0, 1920, 1040}, {1280, 800}, std::nullopt},
      {"exactly as tall as the area", {0, 0, 1366, 800}, {1280, 800}, std::nullopt},
      {"exactly the area", {0, 0, 1280, 800}, {1280, 800}, std::nullopt},
      {"too narrow only", {0, 0, 1200, 900}, {1280, 800}, Ajuste{{1200, 800}, 0, 50}},
      {"both sides too big", {0, 0, 1024, 600}, {1280, 800}, Ajuste{{1024, 600}, 0, 0}},
      {"second monitor to the right, bar on top", {1920, 32, 1366, 736}, {1280, 800}, Ajuste{{1280, 736}, 1963, 32}},
      {"monitor left of the primary", {-1366, 0, 1366, 728}, {1280, 800}, Ajuste{{1280, 728}, -1323, 0}},
      {"odd difference rounds down", {0, 0, 1281, 700}, {1280, 800}, Ajuste{{1280, 700}, 0, 0}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ajuste_da_janela(c.area, c.janela), c.esperado) << c.nome;
  }
}

}  // namespace
