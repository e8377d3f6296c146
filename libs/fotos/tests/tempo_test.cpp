/*
 * Checks the calendar arithmetic and the conversion between UTC instants and local clock readings.
 * The calendar tests pass dates straight in and need no time zone. The local-time tests first
 * construct a FusoFixo and then call the conversions without passing it, so the zone is ambient
 * state and the object must outlive the calls that depend on it.
 */
#include "base/tempo.hpp"

#include <gtest/gtest.h>

#include "apoio/datas.hpp"
#include "apoio/fuso_fixo.hpp"

namespace {

using apoio::data;
using apoio::FusoFixo;
using fotos::Instante;
using fotos::TipoHoraLocal;

TEST(Calendario, DiasDesde1970IdaEVolta) {
  EXPECT_EQ(fotos::dias_desde_1970(1970, 1, 1), 0);
  EXPECT_EQ(fotos::dias_desde_1970(1969, 12, 31), -1);
  // 2000 counts as a leap year here: 10957 days up to 1 January, plus 31 for January and 29 for
  // February, gives 11017.
  EXPECT_EQ(fotos::dias_desde_1970(2000, 3, 1), 11017);
  EXPECT_EQ(fotos::dias_desde_1970(1600, 1, 1), -135140);
  // The range reaches about 2190 years either side of 1970. For negative days the split must round
  // down: truncating toward zero would put day -800000 plus 5 seconds on day -799999 with a
  // negative remainder.
  for (std::int64_t dias = -800000; dias <= 800000; dias += 997) {
    const auto d = fotos::de_segundos_do_relogio(dias * fotos::SEGUNDOS_POR_DIA + 5);
    ASSERT_TRUE(d);
    EXPECT_EQ(fotos::dias_desde_1970(d->ano, d->mes, d->dia), dias);
    EXPECT_EQ(d->segundos, 5u);
  }
}

TEST(Calendario, DataExiste) {
  EXPECT_TRUE(fotos::data_existe(2020, 2, 29));
  EXPECT_FALSE(fotos::data_existe(2019, 2, 29));
  EXPECT_FALSE(fotos::data_existe(1900, 2, 29));
  EXPECT_TRUE(fotos::data_existe(2000, 2, 29));
  EXPECT_FALSE(fotos::data_existe(2019, 4, 31));
  EXPECT_FALSE(fotos::data_existe(2019, 13, 1));
  EXPECT_FALSE(fotos::data_existe(2019, 0, 1));
  EXPECT_FALSE(fotos::data_existe(2019, 1, 0));
}

TEST(Calendario, Formatar) {
  EXPECT_EQ(fotos::formatar_data(data(2009, 3, 7, 5, 4, 3), "%Y:%m:%d %H:%M:%S"), "2009:03:07 05:04:03");
  EXPECT_EQ(fotos::formatar_data(data(812, 12, 31, 23, 59, 59), "%Y-%m-%d %H:%M:%S"), "0812-12-31 23:59:59");
  // A doubled percent sign yields one, and an unknown specifier such as %q is copied through
  // unchanged.
  EXPECT_EQ(fotos::formatar_data(data(2019, 1, 2, 0), "%%Y=%Y %q"), "%Y=2019 %q");
}

TEST(HoraLocal, InstanteEmBuenosAires) {
  FusoFixo fuso("America/Argentina/Buenos_Aires");
  // 2019-01-02 12:00:00 UTC is 09:00 three hours behind.
  const auto d = fotos::local_de_instante({1546430400, 250});
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, data(2019, 1, 2, 9, 0, 0, 250));
  const auto r = fotos::resolver_hora_local(data(2019, 1, 2, 9));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tipo, TipoHoraLocal::unica);
  EXPECT_EQ(r->primeiro, (Instante{1546430400, 0}));
}

TEST(HoraLocal, UnicaRepetidaEPuladaEmBerlim) {
  FusoFixo fuso("Europe/Berlin");
  struct Caso {
    fotos::DataHoraLocal local;
    TipoHoraLocal tipo;
    std::int64_t primeiro;  // UTC seconds
    // Equals primeiro for a unique reading and lies 3600 seconds later for the repeated one.
    std::int64_t segundo;
  };
  const Caso casos[] = {
      // Summer: UTC+2.
      {data(2021, 6, 1, 12), TipoHoraLocal::unica, 1622541600, 1622541600},
      // Winter: UTC+1.
      {data(2021, 1, 15, 8, 30), TipoHoraLocal::unica, 1610695800, 1610695800},
      // 28 March 2021, 02:00 → 03:00: 02:30 never shows on a clock.
      {data(2021, 3, 28, 2, 30), TipoHoraLocal::pulada, 0, 0},
      // 31 October 2021, 03:00 → 02:00: 02:30 shows twice, at 00:30 and 01:30 UTC.
      {data(2021, 10, 31, 2, 30), TipoHoraLocal::repetida, 1635640200, 1635643800},
      // Just outside both changes.
      {data(2021, 3, 28, 1, 59, 59), TipoHoraLocal::unica, 1616893199, 1616893199},
      {data(2021, 3, 28, 3, 0, 0), TipoHoraLocal::unica, 1616893200, 1616893200},
      {data(2021, 10, 31, 3, 0, 0), TipoHoraLocal::unica, 1635645600, 1635645600},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fotos::formatar_data(c.local, "%Y-%m-%d %H:%M:%S"));
    const auto r = fotos::resolver_hora_local(c.local);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipo, c.tipo);
    const auto inst = fotos::instante_de_local(c.local);
    // A skipped reading has no instant, so the loop moves on before the placeholder zeros in the
    // table are compared.
    if (c.tipo == TipoHoraLocal::pulada) {
      EXPECT_FALSE(inst);
      continue;
    }
    EXPECT_EQ(r->primeiro.segundos, c.primeiro);
    EXPECT_EQ(r->segundo.segundos, c.segundo);
    ASSERT_TRUE(inst);
    // For a repeated reading the earlier instant wins: 02:30 on 31 October gives 1635640200, not
    // 1635643800.
    EXPECT_EQ(inst->segundos, c.primeiro);
    // Going back to local time gives the same clock reading.
    EXPECT_EQ(fotos::local_de_instante(*inst), c.local);
  }
}

TEST(HoraLocal, DataInvalidaNaoTemInstante) {
  EXPECT_FALSE(fotos::resolver_hora_local(data(2019, 2, 30, 0)));
  auto d = data(2019, 1, 1, 0);
  // The field counts seconds since midnight, so 86399 is the last valid value.
  d.segundos = 86400;
  EXPECT_FALSE(fotos::instante_de_local(d));
}

TEST(HoraLocal, AgoraSegueOFuso) {
  // The lambda's scope ends the UTC zone before the Tokyo one is set.
  const fotos::DataHoraLocal utc = [] {
    FusoFixo f("UTC");
    return fotos::agora_local();
  }();
  FusoFixo fuso("Asia/Tokyo");
  const auto toquio = fotos::agora_local();
  const auto diferenca = fotos::segundos_do_relogio(toquio) - fotos::segundos_do_relogio(utc);
  // Nine hours ahead, give or take the moment between the two readings.
  EXPECT_NEAR(static_cast<double>(diferenca), 9 * 3600.0, 5.0);
}

}  // namespace
