// The start-up language: the program's own variable first, then the desktop's locale variables.
#include "qorvel_photos_app/partida.hpp"
#include "apoio.hpp"

namespace {

TEST(Partida, EtiquetaDaVariavelOuDoLocale) {
  const struct {
    std::map<std::string, std::string> vars;
    const char* etiqueta;
    const char* codigo;
  } casos[] = {
      {{{"QORVEL_PHOTOS_IDIOMA", "  pt-PT  "}}, "  pt-PT  ", "pt-PT"},  // passed untrimmed; the normaliser trims
      {{{"QORVEL_PHOTOS_IDIOMA", "fr-CA"}, {"LANG", "de_DE.UTF-8"}}, "fr-CA", "fr"},
      {{{"QORVEL_PHOTOS_IDIOMA", "   "}, {"LANG", "de_DE.UTF-8"}}, "de_DE", "de"},  // blank counts as unset
      {{{"QORVEL_PHOTOS_IDIOMA", ""}, {"LANG", "es_ES"}}, "es_ES", "es"},
      {{{"QORVEL_PHOTOS_IDIOMA", "pt-\xff"}, {"LANG", "it_IT.UTF-8"}}, "it_IT", "it"},  // not UTF-8
      {{{"QORVEL_PHOTOS_IDIOMA", "klingon"}}, "klingon", "en"},
      {{{"LANG", "pt_PT.UTF-8"}}, "pt_PT", "pt-PT"},
      {{{"LANG", "pt_BR.ISO-8859-1@nada"}}, "pt_BR", "pt-BR"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "ja_JP", "ja"},
      {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE"}}, "fr_FR", "fr"},
      {{{"LANGUAGE", "ar:en"}, {"LANG", "de_DE.UTF-8"}}, "ar", "ar"},
      {{{"LANGUAGE", ":es_MX:en"}, {"LANG", "de_DE.UTF-8"}}, "es_MX", "es"},
      {{{"LANGUAGE", "ar"}, {"LANG", "C.UTF-8"}}, "", "pt-BR"},  // the C locale translates nothing
      {{{"LANG", "C"}}, "", "pt-BR"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, "", "pt-BR"},
      {{{"LANG", "en_GB.UTF-8"}}, "en_GB", "en"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN", "en"},
      {{{"LANGUAGE", "fr"}}, "", "pt-BR"},  // LANGUAGE alone: no locale is set, as under the C locale
      {{}, "", "pt-BR"},
  };
  for (const auto& c : casos) {
    const auto variavel = teste::ambiente(c.vars);
    EXPECT_EQ(qorvel_photos_app::etiqueta_de_partida(variavel), c.etiqueta) << c.etiqueta;
    EXPECT_EQ(qorvel_photos_app::definir_idioma_de_partida(variavel), c.codigo) << c.etiqueta;
    EXPECT_EQ(nucleo::idioma_atual(), c.codigo);
  }
  nucleo::definir_idioma_atual("pt-BR");
}

}  // namespace
