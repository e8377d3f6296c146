#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analise/grupos.hpp"

namespace fotos {
namespace {

std::string hash_de(char c) { return std::string(64, c); }

Item lido(std::string nome, char hash, FonteData fonte = FonteData::nenhuma, std::set<std::string> albuns = {}) {
  Item i;
  i.nome = std::move(nome);
  i.onde = Disco{i.nome};
  i.sha256 = hash_de(hash);
  i.fonte_data = fonte;
  i.albuns = std::move(albuns);
  return i;
}

Item foto(char hash, std::uint64_t dhash, std::uint32_t largura, std::uint32_t altura,
          FonteData fonte = FonteData::nenhuma) {
  Item i = lido(std::string(1, hash) + ".jpg", hash, fonte);
  i.imagem = Imagem{dhash, largura, altura};
  i.largura = largura;
  i.altura = altura;
  return i;
}

Item ilegivel(std::string nome) {
  Item i;
  i.nome = std::move(nome);
  i.onde = Disco{i.nome};
  i.erro = "sem acesso";
  return i;
}

TEST(AgruparCopias, MantemAMelhorFonteEJuntaOsAlbuns) {
  std::vector<Item> itens = {
      lido("IMG_1.jpg", 'b', FonteData::nome),                      // 0: folder copy dated by its name
      lido("IMG_1.jpg", 'b', FonteData::google_fotos, {"Viagem"}),  // 1: archive copy dated by its side file
      lido("x.jpg", 'a', FonteData::exif),                          // 2: alone
      lido("y.jpg", 'c', FonteData::exif, {"Viagem"}),              // 3
      lido("y (1).jpg", 'c', FonteData::exif),                      // 4
      lido("y.jpg", 'c', FonteData::exif, {"Praia"}),               // 5
  };
  const Copias copias = agrupar_copias(itens);
  // Ascending fingerprint text: a, b, c.
  EXPECT_EQ(copias.unicas, (std::vector<Indice>{2, 1, 4}));
  ASSERT_EQ(copias.iguais.size(), 2u);
  EXPECT_EQ(copias.iguais[0].fica, 1u);
  EXPECT_EQ(copias.iguais[0].outras, (std::vector<Indice>{0}));
  // No albums wins over the copy mark; the two album copies follow in the caller's order.
  EXPECT_EQ(copias.iguais[1].fica, 4u);
  EXPECT_EQ(copias.iguais[1].outras, (std::vector<Indice>{3, 5}));
  EXPECT_EQ(itens[4].albuns, (std::set<std::string>{"Praia", "Viagem"}));
  EXPECT_EQ(itens[1].albuns, (std::set<std::string>{"Viagem"}));
  // Copies left out keep their own albums.
  EXPECT_EQ(itens[3].albuns, (std::set<std::string>{"Viagem"}));
}

TEST(AgruparCopias, ItensIlegiveisFicamDeFora) {
  // Unreadable items all have an empty fingerprint: they must not form a group among themselves.
  std::vector<Item> itens = {ilegivel("IMG_1.jpg"), lido("IMG_1.jpg", 'a'), ilegivel("IMG_1.jpg")};
  const Copias copias = agrupar_copias(itens);
  EXPECT_EQ(copias.unicas, (std::vector<Indice>{1}));
  EXPECT_TRUE(copias.iguais.empty());
}

TEST(AgruparCopias, TudoIlegivel) {
  std::vector<Item> itens = {ilegivel("a.jpg"), ilegivel("b.jpg")};
  Analise analise;
  analise.itens = itens;
  agrupar(analise);
  EXPECT_TRUE(analise.unicas.empty());
  EXPECT_TRUE(analise.iguais.empty());
  EXPECT_TRUE(analise.parecidas.empty());
}

// dhash values with a chosen number of differing bits, spread over distinct bytes so that the two hashes share as
// few bands as the distance allows.
std::uint64_t espalhar_bits(std::uint64_t base, int bits) {
  for (int k = 0; k < bits; ++k) base ^= std::uint64_t{1} << (8 * k + k % 8);
  return base;
}

struct CasoParecidas {
  const char* descricao;
  std::vector<Item> itens;
  std::vector<std::vector<Indice>> grupos;  // fica first, then outras
};

TEST(AgruparParecidas, DistanciaEProporcao) {
  const std::uint64_t h = 0x0123456789ABCDEFull;
  const std::vector<CasoParecidas> casos = {
      {"6 bits de diferenca, ambas 4:3: um grupo",
       {foto('a', h, 4000, 3000), foto('b', espalhar_bits(h, 6), 800, 600)},
       {{0, 1}}},
      {"7 bits de diferenca: nenhum grupo", {foto('a', h, 4000, 3000), foto('b', espalhar_bits(h, 7), 800, 600)}, {}},
      {"hashes iguais, proporcoes 4:3 e 16:9: nenhum grupo", {foto('a', h, 4000, 3000), foto('b', h, 1600, 900)}, {}},
      {"anterior 100x100, posterior 108x100: |1.08/1 - 1| nao fica abaixo de 0.08",
       {foto('a', h, 100, 100), foto('b', h, 108, 100)},
       {}},
      {"anterior 108x100, posterior 100x100: |1/1.08 - 1| ~ 0.074 junta",
       {foto('a', h, 108, 100), foto('b', h, 100, 100)},
       {{0, 1}}},
      {"sem imagem nunca entra", {foto('a', h, 100, 100), lido("video.mp4", 'b')}, {}},
  };
  for (auto caso : casos) {
    std::vector<Indice> unicas;
    for (Indice i = 0; i < caso.itens.size(); ++i) unicas.push_back(i);
    const auto grupos = agrupar_parecidas(caso.itens, unicas);
    std::vector<std::vector<Indice>> obtidos;
    for (const auto& g : grupos) {
      std::vector<Indice> membros = {g.fica};
      membros.insert(membros.end(), g.outras.begin(), g.outras.end());
      obtidos.push_back(membros);
    }
    EXPECT_EQ(obtidos, caso.grupos) << caso.descricao;
  }
}

// The similarity index as first written, kept as the reference for the pair index: one byte per band, each
// candidate compared with every earlier one that shares a band.
std::vector<std::size_t> conjuntos_de_referencia(const std::vector<std::uint64_t>& hashes,
                                                 const std::vector<double>& proporcoes) {
  const std::size_t m = hashes.size();
  std::vector<std::size_t> pai(m);
  for (std::size_t i = 0; i < m; ++i) pai[i] = i;
  const auto raiz = [&](std::size_t x) {
    while (pai[x] != x) x = pai[x] = pai[pai[x]];
    return x;
  };
  std::vector<std::vector<std::size_t>> indice(FAIXAS * 256);
  for (std::size_t p = 0; p < m; ++p) {
    for (int b = 0; b < FAIXAS; ++b) {
      auto& lista = indice[static_cast<std::size_t>(b) * 256 + ((hashes[p] >> (8 * b)) & 0xFF)];
      for (std::size_t q : lista) {
        const std::size_t rq = raiz(q), rp = raiz(p);
        if (rq == rp) continue;
        if (std::popcount(hashes[p] ^ hashes[q]) > DISTANCIA_MAXIMA) continue;
        if (!(std::abs(proporcoes[p] / proporcoes[q] - 1.0) < TOLERANCIA_PROPORCAO)) continue;
        pai[std::max(rq, rp)] = std::min(rq, rp);
      }
      lista.push_back(p);
    }
  }
  std::vector<std::size_t> raizes(m);
  for (std::size_t p = 0; p < m; ++p) raizes[p] = raiz(p);
  return raizes;
}

TEST(ConjuntosParecidos, OsMesmosConjuntosQueOIndiceDeUmByte) {
  // Bursts of near shots (a few bits flipped anywhere, often right at the distance), runs of identical hashes,
  // and ratios on both sides of the tolerance, mixed with unrelated photos.
  const std::vector<double> razoes = {1.0, 1.08, 1.0 / 1.08, 4.0 / 3.0, 4.0 / 3.0 * 1.079, 3.0 / 4.0, 16.0 / 9.0, 1.5};
  for (std::uint64_t semente = 1; semente <= 40; ++semente) {
    std::mt19937_64 g(semente);
    const std::size_t m = semente <= 30 ? 50 + g() % 400 : 5000 + g() % 5000;
    std::vector<std::uint64_t> bases(1 + g() % (m / 4 + 1));
    for (auto& b : bases) b = g();
    std::vector<std::uint64_t> hashes(m);
    std::vector<double> proporcoes(m);
    for (std::size_t p = 0; p < m; ++p) {
      std::uint64_t h = (g() % 5 == 0) ? g() : bases[g() % bases.size()];
      const int trocas = g() % 3 == 0 ? 0 : static_cast<int>(g() % 9);
      for (int k = 0; k < trocas; ++k) h ^= std::uint64_t{1} << (g() % 64);
      hashes[p] = h;
      proporcoes[p] = razoes[g() % (semente % 2 ? 2 : razoes.size())];
    }
    EXPECT_EQ(conjuntos_parecidos(hashes, proporcoes), conjuntos_de_referencia(hashes, proporcoes))
        << "semente " << semente << ", " << m << " candidatos";
  }
}

TEST(ConjuntosParecidos, CasosDeBorda) {
  const std::uint64_t h = 0x0123456789ABCDEFull;
  struct Caso {
    const char* descricao;
    std::vector<std::uint64_t> hashes;
    std::vector<double> proporcoes;
  };
  const std::vector<Caso> casos = {
      {"nenhum candidato", {}, {}},
      {"6 bits em 6 bytes diferentes", {h, espalhar_bits(h, 6)}, {1.0, 1.0}},
      {"7 bits em 7 bytes diferentes", {h, espalhar_bits(h, 7)}, {1.0, 1.0}},
      // 1.08 after a 1.0 does not join it, but a 1.0 after the 1.08 does: the 1.08 joins the run of identical
      // 1.0 photos only through the run's last member.
      {"entre dois iguais, so o ultimo junta", {h, h, h}, {1.0, 1.08, 1.0}},
      {"depois de dois iguais, nada junta", {h, h, h}, {1.0, 1.0, 1.08}},
      {"antes de dois iguais, os dois juntam", {h, h, h}, {1.08, 1.0, 1.0}},
      {"hashes iguais, proporcoes longe", {h, h, h, h}, {1.0, 16.0 / 9.0, 1.0, 16.0 / 9.0}},
      {"todos os bits trocados", {0, ~std::uint64_t{0}}, {1.0, 1.0}},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(conjuntos_parecidos(caso.hashes, caso.proporcoes), conjuntos_de_referencia(caso.hashes, caso.proporcoes))
        << caso.descricao;
  }
  EXPECT_EQ(conjuntos_parecidos(std::vector<std::uint64_t>{h, h, h}, std::vector<double>{1.0, 1.08, 1.0}),
            (std::vector<std::size_t>{0, 0, 0}));
}

TEST(AgruparParecidas, GruposTransitivos) {
  // A and C differ in 8 bits (too far), B lies 4 bits from each.
  const std::uint64_t a = 0;
  const std::uint64_t b = 0x0F;
  const std::uint64_t c = 0xFF;
  std::vector<Item> itens = {foto('a', a, 90, 80), foto('b', b, 90, 80), foto('c', c, 90, 80)};
  auto grupos = agrupar_parecidas(itens, {0, 1, 2});
  ASSERT_EQ(grupos.size(), 1u);
  EXPECT_EQ(grupos[0].fica, 0u);
  EXPECT_EQ(grupos[0].outras, (std::vector<Indice>{1, 2}));

  // Reached the other way round (C before A) the same three join.
  std::vector<Item> invertidos = {foto('a', c, 90, 80), foto('b', a, 90, 80), foto('c', b, 90, 80)};
  grupos = agrupar_parecidas(invertidos, {0, 1, 2});
  ASSERT_EQ(grupos.size(), 1u);
  EXPECT_EQ(grupos[0].outras.size(), 2u);
}

TEST(AgruparParecidas, OrdemDosGruposEDosMembros) {
  const std::uint64_t x = 0x1111111111111111ull;
  const std::uint64_t y = 0xF0F0F0F0F0F0F0F0ull;
  std::vector<Item> itens = {
      foto('a', y, 200, 100),        // 0: first candidate of the y group
      foto('b', x, 90, 80),          // 1: first candidate of the x group
      foto('c', x, 900, 800),        // 2: most pixels in the x group
      foto('d', y ^ 0x3, 400, 200),  // 3: most pixels in the y group
      foto('e', x ^ 0x100, 90, 80),  // 4
  };
  const auto grupos = agrupar_parecidas(itens, {0, 1, 2, 3, 4});
  ASSERT_EQ(grupos.size(), 2u);
  // Groups follow their smallest candidate number; members follow the similar-group order.
  EXPECT_EQ(grupos[0].fica, 3u);
  EXPECT_EQ(grupos[0].outras, (std::vector<Indice>{0}));
  EXPECT_EQ(grupos[1].fica, 2u);
  EXPECT_EQ(grupos[1].outras, (std::vector<Indice>{1, 4}));
}

TEST(AgruparParecidas, PassaADataParaFontesPiores) {
  const DataHoraLocal d_google{2019, 5, 1, 43200, 0};
  const DataHoraLocal d_exif{2018, 1, 2, 3600, 0};
  std::vector<Item> itens = {
      foto('a', 7, 4000, 3000, FonteData::google_fotos),  // kept: most pixels
      foto('b', 7, 1600, 1200, FonteData::exif),
      foto('c', 7, 800, 600, FonteData::nenhuma),
      foto('d', 7, 640, 480, FonteData::nome),
  };
  itens[0].data = d_google;
  itens[1].data = d_exif;
  itens[3].data = DataHoraLocal{2000, 1, 1, 0, 0};
  itens[2].data_arquivo = DataHoraLocal{2021, 1, 1, 0, 0};
  const auto grupos = agrupar_parecidas(itens, {0, 1, 2, 3});
  ASSERT_EQ(grupos.size(), 1u);
  EXPECT_EQ(grupos[0].fica, 0u);
  EXPECT_EQ(itens[1].fonte_data, FonteData::exif);
  EXPECT_EQ(itens[1].data, d_exif);
  EXPECT_EQ(itens[2].fonte_data, FonteData::google_fotos);
  EXPECT_EQ(itens[2].data, d_google);
  EXPECT_EQ(itens[2].data_arquivo, (DataHoraLocal{2021, 1, 1, 0, 0}));
  EXPECT_EQ(itens[3].fonte_data, FonteData::google_fotos);
  EXPECT_EQ(itens[3].data, d_google);
}

TEST(AgruparParecidas, FicaSemDataNaoPassaNada) {
  std::vector<Item> itens = {foto('a', 7, 4000, 3000, FonteData::nenhuma), foto('b', 7, 1600, 1200, FonteData::nome)};
  itens[1].data = DataHoraLocal{2019, 5, 1, 0, 0};
  const auto grupos = agrupar_parecidas(itens, {0, 1});
  ASSERT_EQ(grupos.size(), 1u);
  EXPECT_EQ(grupos[0].fica, 0u);
  EXPECT_EQ(itens[1].fonte_data, FonteData::nome);
  EXPECT_FALSE(itens[0].data.has_value());
}

TEST(Agrupar, CopiasNaoSeEncontramComoParecidas) {
  // Two identical files: one is a copy, so only one candidate remains and no similar group forms.
  std::vector<Item> itens = {foto('a', 9, 100, 100), foto('a', 9, 100, 100), foto('b', 9 ^ 1, 100, 100)};
  Analise analise;
  analise.itens = itens;
  agrupar(analise);
  EXPECT_EQ(analise.unicas, (std::vector<Indice>{0, 2}));
  ASSERT_EQ(analise.iguais.size(), 1u);
  EXPECT_EQ(analise.iguais[0].outras, (std::vector<Indice>{1}));
  ASSERT_EQ(analise.parecidas.size(), 1u);
  EXPECT_EQ(analise.parecidas[0].fica, 0u);
  EXPECT_EQ(analise.parecidas[0].outras, (std::vector<Indice>{2}));
}

}  // namespace
}  // namespace fotos
