/*
 * Checks the text of dates in the report, the JSON report byte by byte, and the writing of the
 * report files into a folder. The tests start from cenario_completo, which fills a Cenario with
 * items, groups, copies and a result that agree with one another, then change single fields and
 * ask for dados(). The JSON is compared both with fixed fragments and with what Python writes
 * after reading it back, so its layout, key order and escapes are pinned from two sides. The last
 * test uses real temporary folders to show what remains when the first file cannot be written.
 */
#include "relatorio/relatorio.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "fixtures_organizar.hpp"
#include "nucleo/versao.hpp"

namespace fotos {
namespace {

using namespace teste;

TEST(DataIso, FormaDaDataNoRelatorio) {
  // Sets the fraction of a second on a date; the value 1'000'000'000, one past the normal range,
  // marks a leap second.
  const auto com_nanos = [](DataHoraLocal d, std::uint32_t n) {
    d.nanos = n;
    return d;
  };
  // The fraction takes 3, 6 or 9 digits, the fewest that lose nothing: 120'000'000 ns gives .120,
  // 1'000 gives .000001 and 7 gives .000000007. A leap second shows as second 60 with no fraction.
  // Years are padded to four digits and get a plus sign when they need more.
  const struct {
    DataHoraLocal d;
    std::string esperado;
  } casos[] = {
      {data(2019, 3, 7, 5, 4, 3), "2019-03-07T05:04:03"},
      {com_nanos(data(2019, 3, 7, 5, 4, 3), 120'000'000), "2019-03-07T05:04:03.120"},
      {com_nanos(data(2019, 3, 7, 5, 4, 3), 1'000), "2019-03-07T05:04:03.000001"},
      {com_nanos(data(2019, 3, 7, 5, 4, 3), 7), "2019-03-07T05:04:03.000000007"},
      {com_nanos(data(2016, 12, 31, 23, 59, 59), 1'000'000'000), "2016-12-31T23:59:60"},
      {data(12, 1, 2, 0, 0, 0), "0012-01-02T00:00:00"},
      {data(-5, 1, 2), "-0005-01-02T12:00:00"},
      {data(12345, 1, 2), "+12345-01-02T12:00:00"},
  };
  for (const auto& c : casos) EXPECT_EQ(data_iso(c.d), c.esperado);
  // The preview's form leaves the fraction out.
  EXPECT_EQ(data_iso(com_nanos(data(2019, 3, 7, 5, 4, 3), 120'000'000), false), "2019-03-07T05:04:03");
  // Without the fraction the leap second is not shown either, so the second stays at 59 instead of
  // 60.
  EXPECT_EQ(data_iso(com_nanos(data(2016, 12, 31, 23, 59, 59), 1'000'000'000), false), "2016-12-31T23:59:59");
}

// A whole analysis made by hand, with no file behind it: the report only reads records.
struct Cenario {
  Analise analise;
  // The report takes each photo's origin and albums from this list, not from analise.itens, so a
  // test that alters an item must alter it here.
  std::vector<Item> itens;
  // Runs parallel to itens: one slot per item, empty where the item was not copied.
  TabelaCopias copias;
  ResultadoOrganizacao resultado;
  fs::path raiz = "/bib/Fotos organizadas";

  DadosRelatorio dados() const { return {raiz, analise, itens, copias, resultado}; }
};

// The name is the last component of the path, so the two cannot disagree.
Item item(std::string caminho, std::string sha, std::optional<DataHoraLocal> d, FonteData f) {
  Item it;
  it.nome = fs::path(caminho).filename().string();
  it.onde = Disco{caminho};
  it.sha256 = std::move(sha);
  it.data = d;
  it.fonte_data = f;
  return it;
}

Cenario cenario_completo() {
  Cenario c;
  auto& a = c.analise;
  a.origens = {"/fotos", "/baixados/takeout-001.zip"};
  a.itens.push_back(item("/fotos/a.jpg", std::string(64, 'a'), data(2019, 3, 7, 5, 4, 3), FonteData::exif));
  // The quotes and the tab must come out escaped in the JSON, and the missing date must come out
  // as null.
  a.itens.push_back(item("/fotos/b \"aspas\"\t.png", std::string(64, 'b'), std::nullopt, FonteData::nenhuma));
  Item z;
  z.nome = "IMG.jpg";
  z.onde = Zip{"/baixados/takeout-001.zip", "Takeout/Google Fotos/IMG.jpg", 3};
  z.sha256 = std::string(64, 'c');
  z.data = data(2020, 1, 2, 3, 4, 5);
  z.fonte_data = FonteData::nome;
  z.albuns = {"fam\u00edlia", "Viagem"};
  a.itens.push_back(z);
  a.itens.push_back(item("/fotos/copia-de-a.jpg", std::string(64, 'a'), data(2019, 3, 7), FonteData::exif));
  a.itens.push_back(item("/fotos/pequena.png", std::string(64, 'd'), data(2019, 3, 7), FonteData::nome));
  // These are positions in a.itens. Item 3 is left out because it has the same hash as item 0;
  // item 4 stays, since it only resembles item 2.
  a.unicas = {0, 1, 2, 4};
  // Each group lists its copies first and then the item to keep: item 3 is a copy and item 0 is
  // kept.
  a.iguais = {{{3}, 0}};
  a.parecidas = {{{4}, 2}};
  a.resumo.arquivos = 5;
  a.resumo.fotos = 5;
  a.resumo.bytes = 123456;
  a.resumo.copias_iguais = 1;
  a.resumo.bytes_iguais = 1000;
  // The counts follow the items above: 0 and 3 by exif, 2 and 4 by name, 1 with no date, 5 in all.
  a.resumo.por_fonte = {{FonteData::exif, 2}, {FonteData::nome, 2}, {FonteData::nenhuma, 1}};
  c.itens = a.itens;
  // The size must match itens. Only slots 0 and 2 are filled below, in step with copiadas = 2.
  c.copias.assign(a.itens.size(), std::nullopt);
  c.copias[0] = c.raiz / "2019" / "03 - março" / "a.jpg";
  c.copias[2] = c.raiz / "2020" / "01 - janeiro" / "IMG.jpg";
  c.resultado.pasta = c.raiz;
  c.resultado.relatorio = c.raiz / "Relatório.html";
  c.resultado.copiadas = 2;
  c.resultado.bytes = 99;
  c.resultado.bytes_economizados = 1000;
  c.resultado.problemas = {{"/fotos/b \"aspas\"\t.png", "não deu: \\ erro"}};
  return c;
}

// The same document written again by Python's own JSON module, sorted keys and two-space indent.
std::string reserializar_em_python(const std::string& json) {
  PastaTemporaria pasta;
  gravar(pasta / "r.json", bytes_de(json));
  const std::string comando =
      "python3 -c 'import json,sys; obj=json.load(open(sys.argv[1], encoding=\"utf-8\")); "
      "sys.stdout.write(json.dumps(obj, indent=2, sort_keys=True, ensure_ascii=False))' '" +
      (pasta / "r.json").string() + "' > '" + (pasta / "py.json").string() + "'";
  // A missing or failing python3 returns text that no report can equal, so the comparison fails
  // instead of passing unnoticed.
  if (std::system(comando.c_str()) != 0) return "<python failed>";
  return ler_texto(pasta / "py.json");
}

TEST(RelatorioJson, MesmosBytesQueUmaFerramentaIndependente) {
  const Cenario c = cenario_completo();
  const std::string json = relatorio_json(c.dados());
  // Equality with the sorted, indented dump fixes key order, indentation, escapes and unescaped
  // accents all at once.
  EXPECT_EQ(json, reserializar_em_python(json));
  EXPECT_NE(json.back(), '\n');
}

TEST(RelatorioJson, FormaEOrdemDosMembros) {
  const Cenario c = cenario_completo();
  const std::string json = relatorio_json(c.dados());
  // Compares first occurrences and is false when either text is absent, so a missing member fails
  // the test as well.
  const auto antes = [&](std::string_view x, std::string_view y) {
    const auto px = json.find(x), py = json.find(y);
    return px != std::string::npos && py != std::string::npos && px < py;
  };
  EXPECT_TRUE(json.starts_with("{\n  \"fotos\": [\n    {\n      \"albuns\": [],\n"));
  EXPECT_TRUE(antes("\"bytes\": 99", "\"bytes_economizados\": 1000"));
  EXPECT_TRUE(antes("\"pasta\": ", "\"problemas\": ["));
  // Albums are ordered by byte value: V (0x56) comes before f (0x66), although the lower-case name
  // was given first.
  EXPECT_TRUE(antes("\"Viagem\"", "\"fam\u00edlia\""));
  EXPECT_NE(json.find("\"por_fonte\": {\n      \"exif\": 2,\n      \"nenhuma\": 1,\n      \"nome\": 2\n    }"),
            std::string::npos);
  EXPECT_NE(json.find("\"origem\": \"/baixados/takeout-001.zip \u203a Takeout/Google Fotos/IMG.jpg\""),
            std::string::npos);
  EXPECT_NE(json.find("\"copia\": \"/bib/Fotos organizadas/2019/03 - mar\u00e7o/a.jpg\""), std::string::npos);
  // A photo with no copy and no date keeps both members as null; they are not dropped.
  EXPECT_NE(json.find("\"copia\": null,\n      \"data\": null,\n      \"fonte_data\": \"nenhuma\""), std::string::npos);
  EXPECT_NE(json.find("\"origem\": \"/fotos/b \\\"aspas\\\"\\t.png\""), std::string::npos);
  EXPECT_NE(json.find("\"motivo\": \"não deu: \\\\ erro\""), std::string::npos);
  // Groups are held as positions but written as paths, so a reader of the JSON needs no index.
  EXPECT_NE(json.find("\"iguais\": [\n    {\n      \"copias\": [\n        \"/fotos/copia-de-a.jpg\"\n      ],\n"
                      "      \"manter\": \"/fotos/a.jpg\"\n    }\n  ]"),
            std::string::npos);
  EXPECT_NE(json.find("\"programa\": \"Qorvel Photos\""), std::string::npos);
  EXPECT_TRUE(json.ends_with("\"versao\": \"" + std::string(nucleo::VERSAO_PROGRAMA) + "\"\n}"));
}

TEST(RelatorioJson, SemGruposListasVaziasNumaLinha) {
  Cenario c = cenario_completo();
  c.analise.iguais.clear();
  c.analise.parecidas.clear();
  const std::string json = relatorio_json(c.dados());
  // An empty list stays on one line even though the document is indented, which is also how Python
  // writes it.
  EXPECT_NE(json.find("\"iguais\": [],"), std::string::npos);
  EXPECT_NE(json.find("\"parecidas\": [],"), std::string::npos);
  EXPECT_EQ(json, reserializar_em_python(json));
}

TEST(RelatorioJson, TextosQueNaoSaoUtf8SaemComSubstituicao) {
  Cenario c = cenario_completo();
  // The byte 0xE9 opens a three-byte UTF-8 sequence, but a dot follows it, so it cannot be
  // decoded. The report must replace it, or the JSON itself would be invalid UTF-8.
  c.itens[0].onde = Disco{"/fotos/caf\xe9.jpg"};
  c.itens[2].albuns = {"\xff\xfe"};
  c.copias[0] = c.raiz / "caf\xe9.jpg";
  const std::string json = relatorio_json(c.dados());
  EXPECT_NE(json.find("\"origem\": \"/fotos/caf\uFFFD.jpg\""), std::string::npos);
  EXPECT_NE(json.find("\"copia\": \"/bib/Fotos organizadas/caf\uFFFD.jpg\""), std::string::npos);
  // Each bad byte gets its own replacement character: 0xFF 0xFE gives two.
  EXPECT_NE(json.find("\"\uFFFD\uFFFD\""), std::string::npos);
  EXPECT_EQ(json, reserializar_em_python(json));
}

TEST(GravarRelatorio, TresArquivosNaOrdemEAPrimeiraFalhaParaOResto) {
  PastaTemporaria pasta;
  Cenario c = cenario_completo();
  // The folder in the scenario does not exist on disk, so the paths are moved to a temporary one
  // before anything is written.
  c.raiz = pasta.caminho();
  c.resultado.pasta = pasta.caminho();
  c.resultado.relatorio = pasta / "Relat\u00f3rio.html";
  std::vector<EntradaDiario> entradas = {{"2019-03-07 05:04:03", "fim", "ok", std::nullopt, TipoEntrada::Fim}};
  ASSERT_TRUE(gravar_relatorio(c.dados(), entradas).ok());
  EXPECT_EQ(ler_texto(pasta / "relatorio.json"), relatorio_json(c.dados()));
  EXPECT_TRUE(ler_texto(c.resultado.relatorio).starts_with("<!doctype html>"));
  EXPECT_EQ(ler_texto(pasta / "diario.txt"), "2019-03-07 05:04:03 [OK] fim            ok\n");

  // A second time in the same folder: relatorio.json is there already and is not replaced.
  PastaTemporaria outra;
  c.raiz = outra.caminho();
  c.resultado.relatorio = outra / "Relat\u00f3rio.html";
  gravar(outra / "relatorio.json", bytes_de("de antes"));
  EXPECT_FALSE(gravar_relatorio(c.dados(), entradas).ok());
  EXPECT_EQ(ler_texto(outra / "relatorio.json"), "de antes");
  // The JSON is therefore tried before the page and the journal: once it fails, neither of them is
  // created.
  EXPECT_FALSE(fs::exists(c.resultado.relatorio));
  EXPECT_FALSE(fs::exists(outra / "diario.txt"));
}

}  // namespace
}  // namespace fotos
