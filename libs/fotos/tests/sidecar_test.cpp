// Takeout side files: the name rules, the JSON members, the folder key, the lookup and the albums.
#include <gtest/gtest.h>

#include <random>

#include "apoio/datas.hpp"
#include "apoio/fuso_fixo.hpp"
#include "datas/datas.hpp"

namespace {

using apoio::data;
using apoio::FusoFixo;
using fotos::SidecarGoogle;
using fotos::SidecarsPorPasta;

// As a key in SidecarsPorPasta this folder becomes "takeout/google fotos/viagem", the literal the
// tests look up.
const std::vector<std::string> VIAGEM = {"Takeout", "Google Fotos", "Viagem"};
// 2019-01-02 12:00:00 UTC; 09:00 in Buenos Aires.
const char* JSON_BASICO = R"({"title": "IMG_1234.JPG", "photoTakenTime": {"timestamp": "1546430400"}})";

// The stamp goes in as raw JSON, so the caller picks its type: 1546430400 is a number, while the
// same digits with their own quotes are a string. The title is put between quotes unescaped and so
// must not contain quotes or backslashes.
std::string json_com_carimbo(const std::string& carimbo, const std::string& titulo = "x.jpg") {
  return R"({"title": ")" + titulo + R"(", "photoTakenTime": {"timestamp": )" + carimbo + "}}";
}

// A counter is one to three ASCII digits in parentheses at the very end of the text. "x(1)(2)"
// loses only its last group, "x(1234)" has a digit too many, and a trailing space is enough to
// keep "x(1) " whole. The Arabic digit in the last case does not count. Where there is no counter
// the text comes back unchanged with the number 0.
TEST(SepararContador, Casos) {
  struct Caso {
    const char* texto;
    const char* resto;
    std::uint32_t numero;
  };
  const Caso casos[] = {
      {"x(12)", "x", 12},
      {"x(1234)", "x(1234)", 0},
      {"x(a)", "x(a)", 0},
      {"(1)", "", 1},
      {"x()", "x()", 0},
      {"x(1)(2)", "x(1)", 2},
      {"x(1) ", "x(1) ", 0},
      {"x(007)", "x", 7},
      {"x)", "x)", 0},
      {"", "", 0},
      {")", ")", 0},
      {"a(1)b(2", "a(1)b(2", 0},
      {"x(\xD9\xA1)", "x(\xD9\xA1)", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto [resto, numero] = fotos::separar_contador(c.texto);
    EXPECT_EQ(resto, c.resto);
    EXPECT_EQ(numero, c.numero);
  }
}

// The name is peeled from the end: first .json in any case, then the counter, then
// ".supplemental-metadata" or a shortened start of it, and the rest is lower-cased. So
// "IMG_1234.jpg.supplemental-metadata(2).json" gives "img_1234.jpg" with the number 2.
// "supplemental-metadatax" is not a start of that word and stays in the name.
TEST(LerSidecar, NomeDoArquivoVirouNomeDaMidia) {
  // Holds the local time zone for the whole test, because the stamp is in UTC and the stored date
  // is local: 12:00 UTC becomes 09:00 at three hours behind.
  FusoFixo fuso("America/Argentina/Buenos_Aires");
  struct Caso {
    const char* lado;
    const char* nome;
    std::uint32_t numero;
  };
  const Caso casos[] = {
      {"IMG_1234.JPG.json", "img_1234.jpg", 0},
      {"IMG_1.JPG.JSON", "img_1.jpg", 0},
      {"IMG_1234.jpg.supplemental-metadata.json", "img_1234.jpg", 0},
      {"IMG_1234.jpg.supplemental-met.json", "img_1234.jpg", 0},
      {"IMG_1234.jpg.s.json", "img_1234.jpg", 0},
      {"IMG_1234.jpg.supplemental-metadatax.json", "img_1234.jpg.supplemental-metadatax", 0},
      {"IMG_1234.jpg(1).json", "img_1234.jpg", 1},
      {"IMG_1234.jpg.supplemental-metadata(2).json", "img_1234.jpg", 2},
      {"IMG_1234.json", "img_1234", 0},
      {"ÀÉÎ.JPG.json", "àéî.jpg", 0},
      {"(1).json", "", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lado);
    SidecarsPorPasta mapa;
    fotos::ler_sidecar_google(mapa, VIAGEM, c.lado, JSON_BASICO);
    // Asserted, not just expected, since the lookup by key on the next line throws when nothing
    // was filed.
    ASSERT_EQ(mapa.size(), 1u);
    const auto& lista = mapa.at("takeout/google fotos/viagem");
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].nome, c.nome);
    EXPECT_EQ(lista[0].numero, c.numero);
    // Unlike the name, the title keeps its case as written.
    EXPECT_EQ(lista[0].titulo, "IMG_1234.JPG");
    EXPECT_EQ(lista[0].data, data(2019, 1, 2, 9));
  }
}

TEST(LerSidecar, CarimboAceitoOuNao) {
  FusoFixo fuso("America/Argentina/Buenos_Aires");
  struct Caso {
    std::string carimbo;
    bool aceito;
  };
  // Accepted are whole numbers, bare or as a string, with white space around them or a leading
  // plus. A fraction or an exponent is refused even when the value is whole, as in 1546430400.0.
  // Zero, negatives and values past the signed 64-bit range are refused too, and the resulting
  // date must also be plausible: 1980 and 2100 are both out.
  const Caso casos[] = {
      {"1546430400", true},
      {"\"1546430400\"", true},
      {"\"  1546430400 \\t\"", true},
      {"\"+1546430400\"", true},
      {"\"1546430400.5\"", false},
      {"1546430400.0", false},
      {"1.5464304e9", false},
      {"\"0\"", false},
      {"0", false},
      {"-1546430400", false},
      {"\"-5\"", false},
      {"\"+\"", false},
      {"\"-\"", false},
      {"\"\"", false},
      {"\"12a\"", false},
      {"\"99999999999999999999\"", false},
      {"18446744073709551615", false},
      {"9223372036854775807", false},  // far beyond any representable date
      {"4102444800", false},           // 2100: implausible
      {"null", false},
      {"true", false},
      {"[1546430400]", false},
      {"{\"x\": 1}", false},
      {"315532800", false},  // 1980: before 1990
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.carimbo);
    SidecarsPorPasta mapa;
    fotos::ler_sidecar_google(mapa, VIAGEM, "x.jpg.json", json_com_carimbo(c.carimbo));
    // A refused stamp must not leave even an empty list under the folder's key, so the map itself
    // has to stay empty.
    EXPECT_EQ(mapa.size(), c.aceito ? 1u : 0u);
  }
}

TEST(LerSidecar, ConteudoQueNaoServe) {
  // Each of these must be turned down quietly, without an exception reaching the caller. The
  // deeply nested ones would exhaust the stack of a parser that recurses once per bracket. The
  // 0xFF byte sits in an ordinary literal because a raw one would keep the escape as plain text.
  const std::vector<std::string> conteudos = {
      "",
      "not json",
      "[1, 2]",
      "\"texto\"",
      R"({"title": "x.jpg"})",                               // title alone is not filed
      R"({"photoTakenTime": 1546430400})",                   // not an object
      R"({"photoTakenTime": {"formatted": "2 Jan 2019"}})",  // no timestamp
      R"({"title": "x)"
      "\xFF"
      R"(.jpg", "photoTakenTime": {"timestamp": "1546430400"}})",  // invalid UTF-8
      std::string(200000, '['),                                    // deep nesting, never closed
      std::string(100000, '[') + std::string(100000, ']'),         // deep nesting, closed
      R"({"photoTakenTime": {"timestamp": "1546430400"})",         // truncated
  };
  for (const auto& c : conteudos) {
    SidecarsPorPasta mapa;
    fotos::ler_sidecar_google(mapa, VIAGEM, "x.jpg.json", c);
    // Only the first 60 characters are shown, as some inputs are 200000 long.
    EXPECT_TRUE(mapa.empty()) << c.substr(0, 60);
  }
  // A name that does not end with .json is never filed.
  SidecarsPorPasta mapa;
  fotos::ler_sidecar_google(mapa, VIAGEM, "x.jpg.txt", JSON_BASICO);
  EXPECT_TRUE(mapa.empty());
}

TEST(LerSidecar, TituloSoQuandoTexto) {
  SidecarsPorPasta mapa;
  // A title that is not text is dropped, but the record is still filed, because its date is good.
  fotos::ler_sidecar_google(mapa, VIAGEM, "a.jpg.json", R"({"title": 5, "photoTakenTime": {"timestamp": 1546430400}})");
  fotos::ler_sidecar_google(mapa, VIAGEM, "b.jpg.json", json_com_carimbo("1546430400", "Férias À Beira"));
  const auto& lista = mapa.at("takeout/google fotos/viagem");
  ASSERT_EQ(lista.size(), 2u);
  // Records stay in the order they were read, so position 0 is the file with the numeric title.
  EXPECT_EQ(lista[0].titulo, std::nullopt);
  EXPECT_EQ(lista[1].titulo, "Férias À Beira");
}

// The key is the lower-cased path from the last folder named exactly "takeout", so an archive and
// its extracted copy under a home folder share one key. In the third case the later "takeout" wins
// and "Google Fotos" falls away. Without such a folder the whole path is used; the root "/" plus
// the separator gives the double slash.
TEST(ChaveTakeout, Casos) {
  struct Caso {
    std::vector<std::string> pastas;
    const char* chave;
  };
  const Caso casos[] = {
      {{"Takeout", "Google Fotos", "Viagem"}, "takeout/google fotos/viagem"},
      {{"/", "home", "ana", "Takeout", "Google Fotos", "Viagem"}, "takeout/google fotos/viagem"},
      {{"Backup", "TAKEOUT", "Google Fotos", "takeout", "Viagem"}, "takeout/viagem"},
      {{"/", "Fotos", "ÉTÉ"}, "//fotos/été"},
      {{}, ""},
      {{"TakeOut"}, "takeout"},
      {{"takeouts", "A"}, "takeouts/a"},
      {{"TAKEOUT", "İ"}, "takeout/i\xCC\x87"},  // full lower-casing of the dotted capital I
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(fotos::chave_takeout(c.pastas), c.chave);
  }
}

// Builds a record directly, without the reader, so the name must already be lower-case and free of
// its counter. The day tells apart records that are otherwise equal.
SidecarGoogle registro(std::string nome, std::uint32_t numero = 0, std::optional<std::string> titulo = std::nullopt,
                       int dia = 1) {
  return SidecarGoogle{std::move(nome), std::move(titulo), numero, data(2019, 1, static_cast<unsigned>(dia), 12)};
}

// Files the side file through the real reader, then looks the media name up.
std::optional<std::string> casar(const std::vector<std::pair<std::string, std::string>>& lados,
                                 const std::string& midia) {
  SidecarsPorPasta mapa;
  for (const auto& [nome, json] : lados) fotos::ler_sidecar_google(mapa, VIAGEM, nome, json);
  // A folder has no entry when none of its side files could be used, which counts as no match.
  const auto it = mapa.find("takeout/google fotos/viagem");
  if (it == mapa.end()) return std::nullopt;
  // The result points into the list held by mapa, so the check below compares addresses: the index
  // must find the very same record, not merely an equal one. Only the name is returned, because
  // the map ends with this function.
  const SidecarGoogle* r = fotos::buscar_data_google(it->second, midia);
  // The index answers exactly as the walks over the list.
  EXPECT_EQ(fotos::IndiceSidecars(it->second).buscar(midia), r) << midia;
  if (!r) return std::nullopt;
  return r->nome;
}

TEST(BuscarDataGoogle, ExemplosDeNomes) {
  // This title matches none of the media names below, so every hit comes from the name rules.
  const std::string j = json_com_carimbo("1546430400", "outro.jpg");
  struct Caso {
    const char* lado;
    const char* midia;
    bool acha;
  };
  // The counter has to agree on both sides, and one "edited" suffix, in several languages, may be
  // ignored, but not two. A side name without an extension fits a photo with any extension. A name
  // that was cut short matches by its beginning only from 30 characters on.
  const Caso casos[] = {
      {"IMG_1234.JPG.json", "IMG_1234.JPG", true},
      {"IMG_1234.jpg.supplemental-metadata.json", "IMG_1234.jpg", true},
      {"IMG_1234.jpg.supplemen.json", "IMG_1234-edited.jpg", true},
      {"IMG_1234.jpg.json", "IMG_1234-bearbeitet.jpg", true},
      {"IMG_1234.jpg.json", "IMG_1234-編集済み.jpg", true},
      {"IMG_1234.jpg.json", "IMG_1234-EDITADO.JPG", true},
      {"IMG_1234.jpg.json", "IMG_1234-edited-edited.jpg", false},
      {"IMG_1234.jpg(1).json", "IMG_1234(1).jpg", true},
      {"IMG_1234.jpg(1).json", "IMG_1234.jpg", false},
      {"IMG_1234.jpg.json", "IMG_1234(1).jpg", false},
      {"IMG_1234.json", "IMG_1234.HEIC", true},
      {"Family reunion at the lake house summer 2019 pa.json",
       "Family reunion at the lake house summer 2019 part two.jpg", true},
      {"Family reunion at the lake hou.json", "Family reunion at the lake house.jpg", true},  // exactly 30
      {"Family reunion at the lake ho.json", "Family reunion at the lake house.jpg", false},  // 29
      {"ÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁ.json", "ááááááááááááááááááááááááááááááb.png", true},   // 30 characters
      {"IMG_1234.JPG.json", "IMG_12345.JPG", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lado) + " / " + c.midia);
    EXPECT_EQ(casar({{c.lado, j}}, c.midia).has_value(), c.acha);
  }
}

TEST(BuscarDataGoogle, PorTituloSoQuandoUnico) {
  const std::string t1 = json_com_carimbo("1546430400", "IMG_1.JPG");
  const std::string t5 = json_com_carimbo("1546430400", "IMG_5555.JPG");
  // The names "metadata" and "photo" say nothing about the media file, so only the title can
  // match; it is compared without regard to case.
  EXPECT_EQ(casar({{"metadata.json", t1}}, "IMG_1.jpg"), "metadata");
  EXPECT_EQ(casar({{"photo.json", t5}}, "IMG_5555.JPG"), "photo");
  // Two side files with the same title serve neither.
  EXPECT_EQ(casar({{"a.json", t1}, {"b.json", t1}}, "IMG_1.jpg"), std::nullopt);
  // The same side file read twice (an archive and its extracted copy): names still match, titles no longer.
  EXPECT_EQ(casar({{"IMG_1.JPG.json", t1}, {"IMG_1.JPG.json", t1}}, "IMG_1.JPG"), "img_1.jpg");
  EXPECT_EQ(casar({{"m.json", t1}, {"m.json", t1}}, "IMG_1.JPG"), std::nullopt);
}

TEST(BuscarDataGoogle, OrdemDosPassos) {
  // Pass 1 beats an earlier record that only matches by pass 2.
  const std::vector<SidecarGoogle> lista = {registro("img_1", 0, std::nullopt, 1),
                                            registro("img_1.jpg", 0, std::nullopt, 2)};
  const auto* r = fotos::buscar_data_google(lista, "IMG_1.jpg");
  ASSERT_TRUE(r);
  // Day 2 belongs to the second record, whose full name matches. The first, "img_1", fits only
  // once the extension is set aside.
  EXPECT_EQ(r->data.dia, 2);
  // Within a pass the first record in list order wins.
  const std::vector<SidecarGoogle> dobrada = {registro("img_1.jpg", 0, std::nullopt, 3),
                                              registro("img_1.jpg", 0, std::nullopt, 4)};
  EXPECT_EQ(fotos::buscar_data_google(dobrada, "img_1.jpg")->data.dia, 3);
  EXPECT_EQ(fotos::buscar_data_google({}, "img_1.jpg"), nullptr);
  EXPECT_EQ(fotos::IndiceSidecars(lista).buscar("IMG_1.jpg"), r);
  // Both records have the same name, so only the address shows that the first one was taken.
  EXPECT_EQ(fotos::IndiceSidecars(dobrada).buscar("img_1.jpg"), &dobrada[0]);
  EXPECT_EQ(fotos::IndiceSidecars({}).buscar("img_1.jpg"), nullptr);
}

TEST(BuscarDataGoogle, IndiceDaAMesmaRespostaQueAsPassagens) {
  // Folders of records drawn from few names, counters and titles, so that every pass, every tie and every
  // ambiguity shows up; each media name gets the very same record (or none) from the index and from the walks.
  std::mt19937 g(20190504);
  // The accented names have 37 and 31 characters, both past the 30 that a cut name needs, so they
  // compete for the same photos.
  const std::vector<std::string> nomes = {"img_1.jpg",
                                          "img_1",
                                          "img_2.jpg",
                                          "família reunida no lago em 2019 parte",
                                          "família reunida no lago em 2019",
                                          "family reunion at the lake house summer 2019 pa",
                                          "family reunion at the lake house summer 2019 part two.jpg"};
  const std::vector<std::string> titulos = {"IMG_1.JPG", "img_2.jpg", "Família reunida no lago em 2019 parte.jpg", "x"};
  // "x" and "X" resemble none of the record names and can be found only through the title "x",
  // which checks that case is ignored and that a repeated title is refused.
  const std::vector<std::string> midias = {"IMG_1.jpg",
                                           "IMG_1(1).jpg",
                                           "IMG_1(2).JPG",
                                           "img_1-edited.jpg",
                                           "IMG_2.jpg",
                                           "IMG_2(1).jpg",
                                           "x",
                                           "X",
                                           "Família reunida no lago em 2019 parte.jpg",
                                           "Família reunida no lago em 2019 parte dois.jpg",
                                           "Family reunion at the lake house summer 2019 part two.jpg",
                                           "Family reunion at the lake house summer 2019 pa"};
  for (int rodada = 0; rodada < 300; ++rodada) {
    std::vector<SidecarGoogle> lista;
    // From 0 to 11 records are drawn from 7 names and 3 counters, just 21 pairs, so repeats are
    // common and the empty list turns up too.
    const int n = static_cast<int>(g() % 12);
    for (int k = 0; k < n; ++k) {
      std::optional<std::string> titulo;
      if (g() % 2) titulo = titulos[g() % titulos.size()];
      // The order in which the two draws in this call happen is up to the compiler, so lists may
      // differ between builds. The check holds for any list, as both searches see the same one.
      // Days run from 1 to 11, always valid in January.
      lista.push_back(registro(nomes[g() % nomes.size()], g() % 3, titulo, k + 1));
    }
    // Built only once the list is complete, then used for all 12 media names.
    const fotos::IndiceSidecars indice(lista);
    for (const auto& m : midias) EXPECT_EQ(indice.buscar(m), fotos::buscar_data_google(lista, m)) << m;
  }
}

TEST(AlbumGoogle, Casos) {
  struct Caso {
    std::vector<std::string> pastas;
    std::optional<std::string> album;
  };
  // The last folder is an album only when its parent is "Google Fotos" or "Google Photos", in any
  // case. A word for photos followed by a year at the end is a folder by year, not an album, in
  // any of the languages tried. "Trip 2019", a bare "2019" and "Photos 2019 ano" do not fit that
  // pattern and remain albums. The trash and failed-video folders never count.
  const Caso casos[] = {
      {{"Takeout", "Google Fotos", "Viagem"}, "Viagem"},
      {{"Takeout", "Google Photos", "Trip 2019"}, "Trip 2019"},
      {{"Takeout", "GOOGLE FOTOS", "Praia"}, "Praia"},
      {{"Takeout", "Google Photos", "Photos from 2019"}, std::nullopt},
      {{"Takeout", "Google Fotos", "Fotos de 2019"}, std::nullopt},
      {{"Takeout", "Google Fotos", "Fotografias 2019"}, std::nullopt},
      {{"Takeout", "Google Fotos", "ZDJĘCIA Z 2019"}, std::nullopt},
      {{"Takeout", "Google Fotos", "写真 2019"}, std::nullopt},
      {{"Takeout", "Google Fotos", "2019"}, "2019"},
      {{"Takeout", "Google Fotos", "Photos"}, "Photos"},
      {{"Takeout", "Google Fotos", "Photos 2019 ano"}, "Photos 2019 ano"},
      {{"Takeout", "Google Photos", "Trash"}, std::nullopt},
      {{"Takeout", "Google Photos", "LIXEIRA"}, std::nullopt},
      {{"Takeout", "Google Photos", "Vídeos com falha"}, std::nullopt},
      {{"Takeout", "Google Photos", "VÍDEOS COM FALHA"}, std::nullopt},
      {{"Takeout", "Google Photos", "Failed Videos"}, std::nullopt},
      {{"Takeout", "Google", "Viagem"}, std::nullopt},
      {{"Takeout", "Googlefotos", "Viagem"}, std::nullopt},
      {{"Viagem"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : casos) {
    // The last folder may be read only when there is one, as back() on an empty vector is
    // undefined.
    SCOPED_TRACE(c.pastas.empty() ? "(none)" : c.pastas.back());
    EXPECT_EQ(fotos::album_google(c.pastas), c.album);
  }
}

TEST(IterAlbunsGrupo, NaOrdemDoGrupoEDeCadaConjunto) {
  std::vector<fotos::Item> itens(4);
  itens[0].albuns = {"b", "a"};
  itens[1].albuns = {};
  itens[2].albuns = {"c", "a"};
  itens[3].albuns = {"z"};
  // The group's order decides, not the order of the items: item 2 comes first, item 1 has no
  // albums and adds nothing, and item 3 is not in the group.
  const std::vector<fotos::Indice> grupo = {2, 1, 0};
  auto it = fotos::iter_albuns_grupo(grupo, itens);
  std::vector<std::string> vistos;
  while (auto a = it.proximo()) vistos.push_back(*a);
  // Within an item the albums come out sorted, so {"c", "a"} gives a, c. Nothing is merged across
  // items, which is why "a" appears twice.
  EXPECT_EQ(vistos, (std::vector<std::string>{"a", "c", "a", "b"}));
  const std::vector<fotos::Indice> vazio;
  auto nada = fotos::iter_albuns_grupo(vazio, itens);
  // An empty group ends at the first call, with the same empty value that stops the loop above.
  EXPECT_EQ(nada.proximo(), std::nullopt);
}

}  // namespace
