// The stages after the reading run on several threads: the analysis of one collection must come out the same,
// field for field and in the same order, whether one thread or eight do the work.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "analise/pipeline.hpp"
#include "apoio/fuso_fixo.hpp"
#include "fixtures_grupos.hpp"
#include "fotos/analise.hpp"

namespace fotos {
namespace {

using namespace fotos::teste;

// Every field of the analysis, in its order, as text.
std::string descrever(const Analise& a) {
  std::ostringstream s;
  const auto data = [&](const std::optional<DataHoraLocal>& d) {
    if (!d) return std::string("-");
    return std::to_string(d->ano) + "-" + std::to_string(int{d->mes}) + "-" + std::to_string(int{d->dia}) + "+" +
           std::to_string(d->segundos) + "." + std::to_string(d->nanos);
  };
  for (const auto& o : a.origens) s << "origem " << o.native() << "\n";
  for (const Item& i : a.itens) {
    s << "item " << i.nome << " | " << mostrar_local(i.onde) << " | " << i.tamanho << " " << static_cast<int>(i.tipo)
      << " " << i.sha256 << " | " << i.erro.value_or("-") << " | ";
    if (i.imagem) s << i.imagem->dhash << " " << i.imagem->largura << "x" << i.imagem->altura;
    s << " | " << (i.largura ? std::to_string(*i.largura) : "-") << " " << (i.altura ? std::to_string(*i.altura) : "-")
      << " | " << data(i.data) << " " << static_cast<int>(i.fonte_data) << " " << data(i.data_arquivo) << " |";
    for (const auto& album : i.albuns) s << " " << album;
    s << " | " << i.tem_exif << "\n";
  }
  s << "unicas";
  for (Indice i : a.unicas) s << " " << i;
  s << "\n";
  for (const auto& g : a.iguais) {
    s << "iguais " << g.fica << ":";
    for (Indice i : g.outras) s << " " << i;
    s << "\n";
  }
  for (const auto& g : a.parecidas) {
    s << "parecidas " << g.fica << ":";
    for (Indice i : g.outras) s << " " << i;
    s << "\n";
  }
  const Resumo& r = a.resumo;
  s << "resumo " << r.arquivos << " " << r.fotos << " " << r.videos << " " << r.bytes << " " << r.copias_iguais << " "
    << r.bytes_iguais << " " << r.parecidas << " " << r.grupos_parecidas << " " << r.datas_corrigidas << " " << r.albuns
    << " " << r.zips << " " << r.com_problema;
  for (const auto& [fonte, n] : r.por_fonte) s << " " << static_cast<int>(fonte) << "=" << n;
  return s.str();
}

// A scene: a seeded 9 x 8 grid of greys, drawn by unit coordinates, so that every size that is a multiple of
// 9 x 8 hashes alike and two scenes are as far apart as random hashes.
Padrao cena(int k) {
  std::vector<std::uint8_t> grade(72);
  std::uint32_t x = 2166136261u ^ static_cast<std::uint32_t>(k);
  for (auto& g : grade) {
    x = x * 1664525u + 1013904223u;
    g = static_cast<std::uint8_t>(x >> 24);
  }
  return [grade](double u, double v) { return grade[static_cast<int>(v * 8) * 9 + static_cast<int>(u * 9)]; };
}

// Some six thousand entries over many folders and an export: copies under other names and in other folders,
// smaller versions of a scene, dates from names, side files and file times, albums, videos, broken files.
class AnaliseParalela : public ::testing::Test {
 protected:
  apoio::FusoFixo fuso{"America/Argentina/Buenos_Aires"};

  void SetUp() override {
    std::vector<apoio::EntradaZip> zip;
    for (int k = 0; k < 5200; ++k) {
      const int pasta_n = k / 90;
      const bool takeout = pasta_n % 4 == 1;
      const fs::path dir = takeout ? pasta / "Takeout" / "Google Fotos" /
                                         (pasta_n % 8 == 1 ? "Viagem " + std::to_string(pasta_n)
                                                           : "Photos from " + std::to_string(2000 + pasta_n % 20))
                                   : pasta / "fotos" / std::to_string(2000 + pasta_n % 20) / std::to_string(pasta_n);
      std::string nome = k % 3 == 0 ? "IMG_20" + std::to_string(10 + k % 10) + "0" + std::to_string(1 + k % 9) + "1" +
                                          std::to_string(k % 10) + "_1200" + std::to_string(k % 6) + "0.png"
                                    : "foto " + std::to_string(k) + ".png";
      // Scenes repeat: a later k of the same scene is a copy (same size) or a smaller shot of it.
      const int c = k % 1700;
      const std::uint32_t w = k >= 3400 ? 18 : (k % 2 == 0 ? 27 : 36);
      const auto bytes = png_bytes(w, w * 8 / 9, cena(c));
      if (k % 97 == 5) {
        gravar(dir / ("video " + std::to_string(k) + ".mp4"), std::string(100 + k % 50, 'v'));
        continue;
      }
      if (k % 89 == 7) {
        gravar(dir / ("quebrada " + std::to_string(k) + ".jpg"), std::string("\xFF\xD8\xFF\xE0 not a jpeg"));
        continue;
      }
      gravar(dir / nome, bytes);
      definir_hora(dir / nome, 1300000000 + static_cast<std::int64_t>(k) * 7919);
      if (takeout && k % 2 == 0) gravar(dir / (nome + ".json"), json_sidecar(nome, 1400000000 + k * 3600));
      if (k % 5 == 0) {
        // The same file again inside the export, with its side file in another folder of the same export.
        const std::string z = "Takeout/Google Fotos/Arquivo " + std::to_string(k % 7) + "/";
        zip.push_back({z + nome, bytes});
        if (k % 10 == 0) zip.push_back({z + nome + ".supplemental-metadata.json", json_sidecar(nome, 1500000000 + k)});
      }
    }
    apoio::gravar_zip(pasta / "takeout-001.zip", zip);
  }

  Analise analisar_em(unsigned threads) {
    std::atomic<bool> cancelar{false};
    Progresso progresso([](std::string_view, const std::string&) {}, "lendo");
    OpcoesAnalise opcoes;
    opcoes.trabalhadores = threads;
    auto r = analisar_com({pasta / "fotos", pasta / "Takeout", pasta / "takeout-001.zip"}, cancelar, progresso, opcoes);
    if (!r) ADD_FAILURE() << r.erro().mostrar();
    return r ? std::move(*r) : Analise{};
  }

  PastaTemporaria pasta;
};

TEST_F(AnaliseParalela, OitoThreadsDaoOMesmoQueUma) {
  const Analise uma = analisar_em(1);
  // The collection shows every rule it is meant to.
  ASSERT_GT(uma.itens.size(), 5000u);
  EXPECT_GT(uma.resumo.copias_iguais, 500u);
  EXPECT_GT(uma.resumo.grupos_parecidas, 100u);
  EXPECT_GT(uma.resumo.por_fonte.count(FonteData::google_fotos), 0u);
  EXPECT_GT(uma.resumo.por_fonte.count(FonteData::nome), 0u);
  EXPECT_GT(uma.resumo.albuns, 10u);
  EXPECT_GT(uma.resumo.videos, 0u);
  EXPECT_EQ(uma.resumo.zips, 1u);
  const std::string esperado = descrever(uma);
  for (const unsigned threads : {8u, 3u}) {
    const std::string obtido = descrever(analisar_em(threads));
    if (obtido == esperado) continue;
    // Only the first line that differs: the whole text is some megabytes.
    std::istringstream a(esperado), b(obtido);
    std::string la, lb;
    for (int linha = 1;; ++linha) {
      const bool fa = !std::getline(a, la), fb = !std::getline(b, lb);
      if (fa && fb) break;
      if (la != lb || fa != fb) {
        ADD_FAILURE() << threads << " threads, line " << linha << ":\n  one thread: " << la << "\n  now:        " << lb;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace fotos
