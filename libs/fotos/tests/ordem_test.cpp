/*
 * Checks the three orderings of analysed items: copies of one file, groups of similar photos, and
 * the list sorted by date. The sorting functions rearrange a vector of indices in place and read
 * the items through it, so the expected results are lists of positions in the item vector. Small
 * builders fill in just the fields a rule looks at. Most tables start from the losing order, so a
 * sort that did nothing would fail, while the tie cases check that equal keys stay as the caller
 * gave them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analise/ordem.hpp"

namespace fotos {
namespace {

// Leaves the date unset, so an item built here counts as undated unless the caller fills it in.
// The path is taken from the field, since the parameter has already been moved from.
Item item(std::string nome, FonteData fonte, std::set<std::string> albuns = {}) {
  Item i;
  i.nome = std::move(nome);
  i.onde = Disco{i.nome};
  i.fonte_data = fonte;
  i.albuns = std::move(albuns);
  return i;
}

// The same dimensions go into the item and into its image record, so the two never disagree. The
// name is fixed, which keeps it from deciding an order.
Item foto(std::uint32_t largura, std::uint32_t altura, FonteData fonte, std::uint64_t tamanho) {
  Item i = item("f.jpg", fonte);
  i.largura = largura;
  i.altura = altura;
  i.imagem = Imagem{0, largura, altura};
  i.tamanho = tamanho;
  return i;
}

// The expected list holds positions in the members, best first: {1, 0} means the second one listed
// wins.
struct CasoCopia {
  const char* descricao;
  std::vector<Item> membros;  // listed in this order by the caller
  std::vector<Indice> esperado;
};

TEST(OrdenarCopias, RegrasDeDesempate) {
  // Together the cases fix the priority: date source, then being outside albums, then having no
  // copy mark, then the shorter name, then the caller's order. To isolate a rule, several cases
  // make a lower one point the other way: "IMG_1 COPY.jpg" has 14 bytes against 21 for its rival
  // and still loses, so the mark must have been noticed whatever its case.
  const std::vector<CasoCopia> casos = {
      {"marca de copia perde", {item("IMG_1(1).jpg", FonteData::exif), item("IMG_1.jpg", FonteData::exif)}, {1, 0}},
      {"fonte da data vence a marca de copia",
       {item("IMG_1.jpg", FonteData::nome), item("IMG_1 c\u00f3pia.jpg", FonteData::exif)},
       {1, 0}},
      {"fora de album vem antes",
       {item("IMG_1.jpg", FonteData::google_fotos, {"Viagem"}), item("IMG_1.jpg", FonteData::google_fotos)},
       {1, 0}},
      {"album pesa mais que a marca de copia",
       {item("IMG_1.jpg", FonteData::exif, {"Viagem"}), item("IMG_1 (1).jpg", FonteData::exif)},
       {1, 0}},
      {"marca em maiusculas conta (COPY)",
       {item("IMG_1 COPY.jpg", FonteData::exif), item("IMG_1 longer name.jpg", FonteData::exif)},
       {1, 0}},
      {"marca em maiusculas conta (C\u00d3PIA)",
       {item("IMG_1 C\u00d3PIA.jpg", FonteData::exif), item("IMG_1 muito mais longo.jpg", FonteData::exif)},
       {1, 0}},
      {"-edited conta como marca",
       {item("IMG_1-edited.jpg", FonteData::exif), item("IMG_1 plain and long.jpg", FonteData::exif)},
       {1, 0}},
      {"comprimento em bytes: 8 letras com dois acentos (10 bytes) perdem para 9 simples",
       {item("\u00e1\u00e9cdefgh", FonteData::exif), item("abcdefghi", FonteData::exif)},
       {1, 0}},
      {"nome mais curto vem antes", {item("IMG_0001.jpg", FonteData::exif), item("I1.jpg", FonteData::exif)}, {1, 0}},
      {"chaves iguais mantem a ordem de quem chamou",
       {item("b.jpg", FonteData::exif), item("a.jpg", FonteData::exif), item("c.jpg", FonteData::exif)},
       {0, 1, 2}},
      {"tres membros, fonte decide antes de tudo",
       {item("x.jpg", FonteData::nenhuma), item("copia de x.jpg", FonteData::google_fotos, {"A"}),
        item("x.jpg", FonteData::nome)},
       {1, 2, 0}},
  };
  for (const auto& caso : casos) {
    std::vector<Indice> membros;
    // Starts from 0, 1, 2 and so on, the order in which the case lists its members, so that ties
    // can be compared with it.
    for (Indice i = 0; i < caso.membros.size(); ++i) membros.push_back(i);
    ordenar_copias(membros, caso.membros);
    EXPECT_EQ(membros, caso.esperado) << caso.descricao;
  }
}

TEST(OrdenarCopias, ChaveDeCopia) {
  const std::vector<Item> itens = {item("IMG_2 Copia.JPG", FonteData::nome, {"Praia"})};
  const ChaveCopia chave = chave_copia(itens, 0);
  EXPECT_EQ(chave.fonte, FonteData::nome);
  EXPECT_TRUE(chave.tem_albuns);
  EXPECT_TRUE(chave.nome_de_copia);
  // The length takes in the extension: 15 bytes for this name.
  EXPECT_EQ(chave.tamanho_nome, std::string("IMG_2 Copia.JPG").size());
  // With one item, index 1 is the first past the end, and it must throw rather than read outside
  // the vector.
  EXPECT_THROW((void)chave_copia(itens, 1), std::out_of_range);

  EXPECT_FALSE(nome_de_copia("IMG_1.jpg"));
  // A number in parentheses is not enough to make a copy mark: 3 does not count, while 2 on the
  // next line does.
  EXPECT_FALSE(nome_de_copia("IMG_(3).jpg"));
  EXPECT_TRUE(nome_de_copia("IMG_(2).jpg"));
  EXPECT_TRUE(nome_de_copia("foto-editado.jpg"));
}

struct CasoParecida {
  const char* descricao;
  std::vector<Item> membros;
  std::vector<Indice> esperado;
};

TEST(OrdenarGrupoParecidas, RegrasDeDesempate) {
  // Pixel count decides first, then date source, then file size, then the caller's order. In the
  // first case 12,000,000 pixels beat 2,073,600 although that photo has the weaker source and the
  // smaller file. In the last, the longer side loses, because 3000x100 is 300,000 pixels against
  // 1,000,000.
  const std::vector<CasoParecida> casos = {
      {"mais pixels vence a melhor fonte",
       {foto(1920, 1080, FonteData::exif, 900), foto(4000, 3000, FonteData::nome, 100)},
       {1, 0}},
      {"pixels iguais: melhor fonte",
       {foto(1920, 1080, FonteData::nome, 900), foto(1920, 1080, FonteData::exif, 100)},
       {1, 0}},
      {"pixels e fonte iguais: arquivo maior",
       {foto(1920, 1080, FonteData::exif, 100), foto(1920, 1080, FonteData::exif, 900)},
       {1, 0}},
      {"tudo igual: ordem de quem chamou",
       {foto(1920, 1080, FonteData::exif, 500), foto(1920, 1080, FonteData::exif, 500)},
       {0, 1}},
      {"pixels contam como produto, nao por lado",
       {foto(3000, 100, FonteData::exif, 1), foto(1000, 1000, FonteData::exif, 1)},
       {1, 0}},
  };
  for (const auto& caso : casos) {
    std::vector<Indice> membros;
    for (Indice i = 0; i < caso.membros.size(); ++i) membros.push_back(i);
    ordenar_grupo_parecidas(membros, caso.membros);
    EXPECT_EQ(membros, caso.esperado) << caso.descricao;
  }
}

TEST(OrdenarGrupoParecidas, PixelsEmSessentaEQuatroBits) {
  // 70,000 x 70,000 overflows 32 bits; the product must not wrap below a small photo.
  std::vector<Item> itens = {foto(100, 100, FonteData::exif, 1), foto(70000, 70000, FonteData::exif, 1)};
  std::vector<Indice> membros = {0, 1};
  ordenar_grupo_parecidas(membros, itens);
  EXPECT_EQ(membros, (std::vector<Indice>{1, 0}));
}

TEST(OrdenarPorData, DatadosPrimeiroDepoisPorIndice) {
  // Month and day are the same for each dated item, so year, seconds and nanoseconds alone
  // separate them.
  auto datado = [](std::int32_t ano, std::uint32_t segundos, std::uint32_t nanos) {
    Item i = item("x.jpg", FonteData::exif);
    i.data = DataHoraLocal{ano, 5, 1, segundos, nanos};
    return i;
  };
  std::vector<Item> itens = {
      item("sem1.jpg", FonteData::nenhuma),  // 0
      datado(2020, 100, 0),                  // 1
      datado(2019, 100, 5),                  // 2
      item("sem2.jpg", FonteData::nenhuma),  // 3
      datado(2019, 100, 5),                  // 4: same instant as 2, to the fraction
      datado(2019, 100, 4),                  // 5
      datado(2019, 99, 999999999),           // 6
  };
  // Equal items start in reverse, 4 before 2 and 3 before 0, so keeping the incoming order on ties
  // would fail; the index has to break them. Item 6 comes first because 99 seconds precede 100
  // whatever the fraction, then 5 with 4 nanoseconds, then 2 and 4 with 5. The 2020 photo follows,
  // and the undated items close the list.
  std::vector<Indice> unicas = {4, 3, 0, 2, 1, 5, 6};
  ordenar_por_data(unicas, itens);
  EXPECT_EQ(unicas, (std::vector<Indice>{6, 5, 2, 4, 1, 0, 3}));

  // The order is total: any starting order gives the same list.
  std::vector<Indice> outra = {6, 5, 4, 3, 2, 1, 0};
  // Compared with the list sorted above, which began from a different arrangement of the same
  // indices.
  ordenar_por_data(outra, itens);
  EXPECT_EQ(outra, unicas);
}

}  // namespace
}  // namespace fotos
