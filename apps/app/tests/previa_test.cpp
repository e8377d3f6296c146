// previa over hand-built analyses: the tabs, paging, the 200 cap and the JSON of one item.
#include "apoio.hpp"
#include "nucleo/frases.hpp"

namespace {

using fotos::FonteData;
using nlohmann::json;

// Twelve kept items dated by their names, then two undated, one EXIF-dated and one from a side file (16 kept),
// then four left-out items: copies of item 0 and similar photos of item 1.
fotos::Analise analise_de_exemplo() {
  // The order of insertion fixes the indices the groups below rely on: nome0 to nome11 take 0 to
  // 11, sem1 and sem2 12 and 13, exif 14, google 15, the copies 16 and 17, the similar photos 18
  // and 19.
  fotos::Analise a;
  for (int i = 0; i < 12; ++i) {
    a.itens.push_back(
        teste::item("nome" + std::to_string(i) + ".jpg", FonteData::nome, teste::data(2020, 1, i + 1, 0)));
  }
  a.itens.push_back(teste::item("sem1.jpg"));
  a.itens.push_back(teste::item("sem2.png"));
  a.itens.push_back(teste::item("exif.jpg", FonteData::exif, teste::data(2019, 5, 5, 0)));
  a.itens.push_back(teste::item("google.jpg", FonteData::google_fotos, teste::data(2018, 6, 6, 0)));
  for (const char* n : {"copia_a.jpg", "copia_b.jpg", "parecida_a.jpg", "parecida_b.jpg"})
    a.itens.push_back(teste::item(n));
  // Only kept items go into unicas. The last four are reachable through their groups alone, so
  // they must not turn up in the date tabs.
  for (fotos::Indice i = 0; i < 16; ++i) a.unicas.push_back(i);
  // A group lists the left-out indices first and then the index of the kept item, so {{16, 17}, 0}
  // comes back as fica 0 with outras 16 and 17.
  a.iguais.push_back({{16, 17}, 0});
  a.parecidas.push_back({{18, 19}, 1});
  return a;
}

// GoogleTest builds a new fixture for each test, so a test starts with nothing open until it calls
// abrir.
struct Previa : ::testing::Test {
  teste::Registro registro;
  qorvel_photos_app::Servicos servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;

  // The temporary that travar() returns lives until the end of the full statement, so the whole
  // assignment happens before it is destroyed.
  void abrir(fotos::Analise a) { estado.analise->travar().analise() = std::move(a); }
  // Goes through the command by name, as a caller would, and parses the reply. EXPECT is used
  // because an ASSERT cannot return from a function that yields a value.
  json pagina(const std::string& aba, std::uint64_t inicio, std::uint64_t quantos) {
    const auto r = teste::chamar(estado, servicos, "previa", {{"aba", aba}, {"inicio", inicio}, {"quantos", quantos}});
    EXPECT_TRUE(r.ok) << r.json;
    return teste::ler(r.json);
  }
  static std::vector<std::string> nomes(const json& p) {
    std::vector<std::string> n;
    for (const auto& g : p["grupos"]) n.push_back(g["fica"]["nome"].get<std::string>());
    return n;
  }
};

TEST_F(Previa, AbasESuasEntradas) {
  abrir(analise_de_exemplo());
  const auto iguais = pagina("iguais", 0, 24);
  EXPECT_EQ(iguais["total"], 1);
  EXPECT_EQ(iguais["grupos"][0]["fica"]["indice"], 0);
  EXPECT_EQ(iguais["grupos"][0]["outras"][0]["indice"], 16);
  EXPECT_EQ(iguais["grupos"][0]["outras"][1]["indice"], 17);

  const auto parecidas = pagina("parecidas", 0, 24);
  EXPECT_EQ(parecidas["total"], 1);
  EXPECT_EQ(parecidas["grupos"][0]["fica"]["indice"], 1);
  EXPECT_EQ(parecidas["grupos"][0]["outras"].size(), 2u);
  EXPECT_EQ(parecidas["grupos"][0]["outras"][1]["nome"], "parecida_b.jpg");

  const auto sem_data = pagina("sem_data", 0, 24);
  // Entries come out in the order of unicas, so index 12 precedes 13.
  EXPECT_EQ(nomes(sem_data), (std::vector<std::string>{"sem1.jpg", "sem2.png"}));
  for (const auto& g : sem_data["grupos"]) {
    EXPECT_TRUE(g["outras"].empty());
    EXPECT_EQ(g["fica"]["fonte_data"], "nenhuma");
    EXPECT_TRUE(g["fica"]["data"].is_null());
  }

  // Names and side files; never the EXIF-dated item.
  const auto datas = pagina("datas", 0, 24);
  // The twelve items dated by name plus the one dated by a side file make 13; the EXIF-dated item
  // and the two undated ones stay out.
  EXPECT_EQ(datas["total"], 13);
  EXPECT_EQ(nomes(datas).back(), "google.jpg");
  for (const auto& g : datas["grupos"]) EXPECT_NE(g["fica"]["nome"], "exif.jpg");
}

TEST_F(Previa, AbaDesconhecidaEhAAbaDeDatas) {
  abrir(analise_de_exemplo());
  const auto datas = pagina("datas", 0, 200);
  // Tab names match exactly, so another case or a hyphen in place of the underscore already counts
  // as unknown. Whole replies are compared, total included.
  for (const char* aba : {"Iguais", "PARECIDAS", "sem-data", "", "qualquer coisa"}) {
    EXPECT_EQ(pagina(aba, 0, 200), datas) << aba;
  }
}

TEST_F(Previa, PaginacaoPulaDepoisToma) {
  abrir(analise_de_exemplo());
  // Skipping 5 of 13 leaves 8, fewer than the 10 asked for, so the page is simply shorter while
  // total still counts the whole tab.
  const auto p = pagina("datas", 5, 10);  // a tab of 13 entries
  EXPECT_EQ(p["total"], 13);
  EXPECT_EQ(nomes(p), (std::vector<std::string>{"nome5.jpg", "nome6.jpg", "nome7.jpg", "nome8.jpg", "nome9.jpg",
                                                "nome10.jpg", "nome11.jpg", "google.jpg"}));
  const auto zero = pagina("datas", 0, 0);
  EXPECT_EQ(zero["total"], 13);
  EXPECT_TRUE(zero["grupos"].empty());
  // Starts at the end, one past it and at the largest value. With quantos also at its maximum, a
  // plain inicio + quantos would wrap around in 64 bits and could yield entries that should not be
  // there.
  for (const std::uint64_t inicio : {std::uint64_t{13}, std::uint64_t{14}, UINT64_MAX}) {
    const auto alem = pagina("datas", inicio, UINT64_MAX);
    EXPECT_EQ(alem["total"], 13);
    EXPECT_TRUE(alem["grupos"].empty());
  }
  EXPECT_EQ(pagina("iguais", 1, 5)["grupos"].size(), 0u);
}

TEST_F(Previa, UmaPaginaTemNoMaximoDuzentasEntradas) {
  fotos::Analise a;
  // Items made from a name alone carry no date, so all 250 land in the sem_data tab.
  for (fotos::Indice i = 0; i < 250; ++i) {
    a.itens.push_back(teste::item("f" + std::to_string(i) + ".jpg"));
    a.unicas.push_back(i);
  }
  abrir(std::move(a));
  const auto p = pagina("sem_data", 0, 1000);
  EXPECT_EQ(p["total"], 250);
  EXPECT_EQ(p["grupos"].size(), 200u);
  // The cap limits the length of a page and not how far one can page: starting at 200, the
  // remaining 250 - 200 = 50 entries are returned.
  const auto resto = pagina("sem_data", 200, UINT64_MAX);
  EXPECT_EQ(resto["grupos"].size(), 50u);
  EXPECT_EQ(resto["grupos"][0]["fica"]["indice"], 200);
}

TEST_F(Previa, JsonDoItemTemAsChavesEmOrdem) {
  fotos::Analise a;
  auto completo = teste::item("IMG \"1\".jpg", FonteData::nome, teste::data(2021, 3, 5, 14, 7, 9));
  completo.onde = fotos::Zip{"/home/ana/takeout-001.zip", "Takeout/Google Fotos/Viagem/IMG \"1\".jpg", 3};
  completo.tamanho = 123456789012;
  completo.largura = 4000;
  completo.altura = 3000;
  // Given out of order on purpose: the reply must list Natal, Viagem, Ávila. In byte order Á sorts
  // last, since its UTF-8 form starts with 0xC3, above every ASCII letter.
  completo.albuns = {"Viagem", "Natal", "Ávila"};
  a.itens.push_back(completo);
  // Year 999 checks the padding to four digits, 0999, and the dimensions left unset must appear as
  // null.
  a.itens.push_back(teste::item("clip.mp4", FonteData::google_fotos, teste::data(999, 12, 31, 23, 59, 59)));
  a.unicas = {0, 1};
  abrir(std::move(a));
  const auto r = teste::chamar(estado, servicos, "previa", {{"aba", "datas"}, {"inicio", 0}, {"quantos", 24}});
  // Compared as raw text because a parsed nlohmann::json object sorts its keys, which would hide a
  // change in their order.
  EXPECT_EQ(r.json,
            "{\"total\":2,\"grupos\":["
            "{\"fica\":{\"indice\":0,\"nome\":\"IMG \\\"1\\\".jpg\","
            "\"onde\":\"/home/ana/takeout-001.zip › Takeout/Google Fotos/Viagem/IMG \\\"1\\\".jpg\","
            "\"tamanho\":123456789012,\"largura\":4000,\"altura\":3000,\"data\":\"2021-03-05T14:07:09\","
            "\"fonte_data\":\"nome\",\"albuns\":[\"Natal\",\"Viagem\",\"Ávila\"]},\"outras\":[]},"
            "{\"fica\":{\"indice\":1,\"nome\":\"clip.mp4\",\"onde\":\"/fotos/clip.mp4\",\"tamanho\":1000,"
            "\"largura\":null,\"altura\":null,\"data\":\"0999-12-31T23:59:59\",\"fonte_data\":\"google_fotos\","
            "\"albuns\":[]},\"outras\":[]}]}");
}

TEST_F(Previa, NomesQueNaoSaoUtf8AparecemComSubstituicao) {
  fotos::Analise a;
  // The byte 0xFF cannot occur in UTF-8. Each bad byte becomes one U+FFFD and the rest of the name
  // survives, so the reply remains valid JSON.
  a.itens.push_back(teste::item("f\xff.jpg"));
  a.itens[0].albuns = {"\xfe"};
  a.unicas = {0};
  abrir(std::move(a));
  const auto p = pagina("sem_data", 0, 24);
  EXPECT_EQ(p["grupos"][0]["fica"]["nome"], "f\uFFFD.jpg");
  EXPECT_EQ(p["grupos"][0]["fica"]["onde"], "/fotos/f\uFFFD.jpg");
  EXPECT_EQ(p["grupos"][0]["fica"]["albuns"][0], "\uFFFD");
}

TEST_F(Previa, NadaAbertoRespondeAFrase) {
  // An error reply is itself a JSON string, hence the added quotes around the translated phrase.
  const auto esperado = "\"" + nucleo::traduzir_frase("erro-nada-aberto") + "\"";
  auto r = teste::chamar(estado, servicos, "previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, esperado);
  abrir(analise_de_exemplo());
  EXPECT_TRUE(teste::chamar(estado, servicos, "previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}}).ok);
  // After closing, the same request must fail with the same phrase as before anything was opened.
  EXPECT_EQ(teste::chamar(estado, servicos, "fechar").json, "null");
  r = teste::chamar(estado, servicos, "previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, esperado);
}

}  // namespace
