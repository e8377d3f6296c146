// Dates written in file names, and the one plausibility test every accepted date passes.
#include <gtest/gtest.h>

#include "apoio/datas.hpp"
#include "apoio/fuso_fixo.hpp"
#include "base/tempo.hpp"
#include "datas/datas.hpp"

namespace {

using apoio::data;
using apoio::FusoFixo;
using fotos::DataHoraLocal;

TEST(DataDoNome, ExemplosDeNomes) {
  FusoFixo fuso("America/Argentina/Buenos_Aires");  // three hours behind UTC, no summer time since 2009
  struct Caso {
    const char* nome;
    std::optional<DataHoraLocal> esperado;
  };
  const Caso casos[] = {
      {"IMG_20190102_123045.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"IMG-20190102-WA0001.jpg", data(2019, 1, 2, 12)},
      {"Screenshot_2019-01-02-12-30-45.png", data(2019, 1, 2, 12, 30, 45)},
      {"2019-01-02 at 12.30.45.jpeg", data(2019, 1, 2, 12, 30, 45)},
      {"2019-01-02 AT 07.05.09.jpg", data(2019, 1, 2, 7, 5, 9)},
      {"2019-01-02 a las 07.05.09.jpg", data(2019, 1, 2, 7, 5, 9)},
      {"2019-01-02 A LAS 07.05.09.jpg", data(2019, 1, 2, 7, 5, 9)},
      {"2019-01-02 um 07.05.09.jpg", data(2019, 1, 2, 7, 5, 9)},
      {"2019-01-02 as 07.05.09.jpg", data(2019, 1, 2, 7, 5, 9)},
      {"2019-01-02T12-30-45.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"2019-01-02t12-30-45.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"2019-01-02_12.30-45.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"2019-01-02 12h30.jpg", data(2019, 1, 2, 12)},
      {"PXL_20190102_123045123.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"20190102123045.jpg", data(2019, 1, 2, 12, 30, 45)},
      {"20190102253000.jpg", data(2019, 1, 2, 12)},
      {"20190102.jpg", data(2019, 1, 2, 12)},
      {"2019.01.02.jpg", data(2019, 1, 2, 12)},
      {"2019-01_02.jpg", std::nullopt},
      {"2019-01-023.jpg", std::nullopt},
      {"20190230.jpg", std::nullopt},
      {"19891231.jpg", std::nullopt},
      {"1985-05-06 and 2019-01-02.jpg", data(2019, 1, 2, 12)},
      {"IMG_1234.jpg", std::nullopt},
      {"1546430400000.jpg", data(2019, 1, 2, 9, 0, 0, 0)},
      {"1546430400123.jpg", data(2019, 1, 2, 9, 0, 0, 123'000'000)},
      {"1104537600000.jpg", std::nullopt},
      {"1000000000000.jpg", std::nullopt},
      {".jpg", std::nullopt},
      {"", std::nullopt},
      {"semdata", std::nullopt},
      // Further shapes worth pinning.
      {"20200229_235959.jpg", data(2020, 2, 29, 23, 59, 59)},
      {"20190229.jpg", std::nullopt},                       // not a leap year
      {"2019-01-02_24.00.00.jpg", data(2019, 1, 2, 12)},    // invalid time: the date stays
      {"2019-01-02_123099.jpg", data(2019, 1, 2, 12)},      // six digits, invalid: no separated form tried
      {"VID_20190102_1230.mp4", data(2019, 1, 2, 12)},      // four digits are no time
      {"x20190102", data(2019, 1, 2, 12)},                  // no extension: the whole name is the stem
      {"2019-01-02 at 7.05.09.jpg", data(2019, 1, 2, 12)},  // one-digit hour is no time
      {"IMG_2019\xC3\xA9"
       "0102.jpg",
       std::nullopt},  // a non-ASCII byte breaks the run
      {"foto 2019\xE2\x80\x93"
       "01\xE2\x80\x93"
       "02.jpg",
       std::nullopt},  // en dashes are no separators
      {"2019-01-02\xC2\xA0"
       "12.30.45.jpg",
       data(2019, 1, 2, 12)},  // a no-break space is no joiner
      {"99999999999999999999.jpg", std::nullopt},
      {"\x01\x02"
       "20190102\xFF.jpg",
       data(2019, 1, 2, 12)},  // control bytes and invalid UTF-8 are just bytes
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(fotos::data_do_nome(c.nome), c.esperado);
  }
}

TEST(DataDoNome, MilissegundosSeguemOFuso) {
  FusoFixo fuso("Asia/Tokyo");
  EXPECT_EQ(fotos::data_do_nome("1546430400000.jpg"), data(2019, 1, 2, 21));
  // 2004-12-31 22:00 UTC is already 2005 in Tokyo.
  EXPECT_EQ(fotos::data_do_nome("1104530400000.jpg"), data(2005, 1, 1, 7));
}

TEST(HoraDoNome, Posicoes) {
  EXPECT_EQ(fotos::hora_do_nome("x_12.30.45", 1), 12 * 3600 + 30 * 60 + 45);
  EXPECT_EQ(fotos::hora_do_nome("x_12.30.45", 10), std::nullopt);  // at the end
  EXPECT_EQ(fotos::hora_do_nome("x_12.30.45", 99), std::nullopt);
  EXPECT_EQ(fotos::hora_do_nome("x 12.30", 1), std::nullopt);     // seconds missing
  EXPECT_EQ(fotos::hora_do_nome("x+12.30.45", 1), std::nullopt);  // not a joiner
  EXPECT_EQ(fotos::hora_do_nome("x.235959", 1), 86399u);
  EXPECT_EQ(fotos::hora_do_nome("x.240000", 1), std::nullopt);
  EXPECT_EQ(fotos::hora_do_nome(" at", 0), std::nullopt);  // too short for " at "
}

TEST(LerNumero, SoDigitosASCII) {
  EXPECT_EQ(fotos::ler_numero("ab2019", 2, 4), 2019u);
  EXPECT_EQ(fotos::ler_numero("ab2019", 2, 2), 20u);
  EXPECT_EQ(fotos::ler_numero("ab2019", 4, 4), std::nullopt);  // not enough characters
  EXPECT_EQ(fotos::ler_numero("ab2019", 7, 1), std::nullopt);  // past the end
  EXPECT_EQ(fotos::ler_numero("1a", 0, 2), std::nullopt);
  EXPECT_EQ(fotos::ler_numero("\xD9\xA1\xD9\xA2", 0, 2), std::nullopt);  // Arabic-Indic digits do not count
}

TEST(DataPlausivel, LimitesDoPassadoEDoFuturo) {
  EXPECT_FALSE(fotos::data_plausivel(data(1989, 12, 31, 23, 59, 59)));
  EXPECT_TRUE(fotos::data_plausivel(data(1990, 1, 1, 0)));
  const auto agora = fotos::segundos_do_relogio(fotos::agora_local());
  const auto em = [&](std::int64_t s) { return *fotos::de_segundos_do_relogio(agora + s); };
  EXPECT_TRUE(fotos::data_plausivel(em(fotos::MARGEM_FUTURO - 1)));
  EXPECT_FALSE(fotos::data_plausivel(em(fotos::MARGEM_FUTURO + 2)));
  EXPECT_FALSE(fotos::data_plausivel(data(9999, 1, 1, 0)));
}

}  // namespace
