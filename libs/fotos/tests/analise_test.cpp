#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "analise/pipeline.hpp"
#include "apoio/em_processo.hpp"
#include "apoio/entradas_hostis.hpp"
#include "apoio/fuso_fixo.hpp"
#include "fixtures_grupos.hpp"
#include "fotos/analise.hpp"
#include "nucleo/frases.hpp"

namespace fotos {
namespace {

using namespace fotos::teste;
using apoio::Compressao;

// A reporter that keeps every report: its clock moves one second per reading, so the throttle drops nothing.
struct Gravador {
  std::vector<std::string> payloads;
  std::chrono::steady_clock::time_point agora{};
  Progresso progresso{[this](std::string_view, const std::string& p) { payloads.push_back(p); }, "lendo",
                      [this] { return agora += std::chrono::seconds(1); }};
};

const Item* por_nome(const Analise& a, const std::string& nome, bool no_zip = false) {
  for (const Item& i : a.itens) {
    if (i.nome == nome && std::holds_alternative<Zip>(i.onde) == no_zip) return &i;
  }
  return nullptr;
}

Indice indice_de(const Analise& a, const Item* item) { return static_cast<Indice>(item - a.itens.data()); }

// A folder of photos and a Takeout export, built so that every rule of the analysis shows in its result.
class AnaliseCompleta : public ::testing::Test {
 protected:
  // The file times below are UTC instants chosen against dates written as local times in UTC-3: the hours
  // between them only hold in that zone, whatever zone the machine or the test runner has.
  apoio::FusoFixo fuso{"America/Argentina/Buenos_Aires"};

  void SetUp() override {
    const fs::path fotos = pasta / "fotos";
    const auto a = png_bytes(64, 48, desce);
    gravar(fotos / "2019" / "IMG_20190501_120000.png", a);
    definir_hora(fotos / "2019" / "IMG_20190501_120000.png", 1556722800 + 25 * 3600);  // 25 h after its date
    gravar(fotos / "copia" / "IMG_20190501_120000 (1).png", a);
    gravar(fotos / "IMG_20180301_100000.png", png_bytes(180, 120, sobe));
    definir_hora(fotos / "IMG_20180301_100000.png", 1519909200 + 24 * 3600 + 30 * 60);  // 24 h 30 min: not corrected
    gravar(fotos / "pequena.png", png_bytes(90, 60, sobe));
    definir_hora(fotos / "pequena.png", 1519909200);
    gravar(fotos / "quadrado.png", png_bytes(100, 100, sobe));  // same picture, other proportion
    definir_hora(fotos / "quadrado.png", 1519909200);
    gravar(fotos / "video.mp4", std::string(3000, 'v'));
    gravar(fotos / "quebrada.jpg", std::string("\xFF\xD8\xFF\xE0 not really a jpeg"));
    definir_hora(fotos / "quebrada.jpg", 1519909200);
    gravar(fotos / "notas.txt", std::string("ignored"));
    gravar(fotos / ".oculta.jpg", a);

    const auto d = png_bytes(72, 64, zigue);
    const std::string json = json_sidecar("IMG_1.png", 1525000000);
    apoio::gravar_zip(
        pasta / "takeout-001.zip",
        {
            {"Takeout/Google Fotos/Photos from 2018/IMG_1.png", d, Compressao::guardada},
            {"Takeout/Google Fotos/Photos from 2018/IMG_1.png.supplemental-metadata.json", json, Compressao::guardada},
            {"Takeout/Google Fotos/Viagem/IMG_1.png", d, Compressao::guardada},
            {"Takeout/Google Fotos/Viagem/IMG_1.png.json", json, Compressao::guardada},
            {"Takeout/Google Fotos/Photos from 2020/IMG_20200101_101010.jpg", std::string(4000, 'Q'),
             Compressao::guardada},
        });
    // Damage the last entry's data: its CRC-32 no longer matches.
    estragar(pasta / "takeout-001.zip", std::string(64, 'Q'));
  }

  PastaTemporaria pasta;
};

TEST_F(AnaliseCompleta, GruposDatasAlbunsEResumo) {
  std::atomic<bool> cancelar{false};
  Gravador g;
  auto r = analisar({pasta / "fotos", pasta / "takeout-001.zip", pasta / "nada-aqui.zip"}, cancelar, g.progresso);
  ASSERT_FALSE(r.ok()) << "a missing source must fail the run";
  EXPECT_EQ(r.erro().tipo, Erro::Tipo::Origem);

  r = analisar({pasta / "fotos", pasta / "takeout-001.zip"}, cancelar, g.progresso);
  ASSERT_TRUE(r.ok()) << r.erro().mostrar();
  const Analise& a = *r;
  ASSERT_EQ(a.itens.size(), 10u);
  EXPECT_EQ(a.origens, (std::vector<Caminho>{pasta / "fotos", pasta / "takeout-001.zip"}));

  // Exact copies: the plain name is kept over "(1)"; in the export the year-folder copy is kept over the album
  // copy and takes the album with it.
  const Item* original = por_nome(a, "IMG_20190501_120000.png");
  const Item* copia = por_nome(a, "IMG_20190501_120000 (1).png");
  ASSERT_TRUE(original && copia);
  std::vector<const Item*> zip_img1;
  for (const Item& i : a.itens)
    if (i.nome == "IMG_1.png") zip_img1.push_back(&i);
  ASSERT_EQ(zip_img1.size(), 2u);
  const Item* ano =
      std::get<Zip>(zip_img1[0]->onde).entrada.find("Viagem") == std::string::npos ? zip_img1[0] : zip_img1[1];
  const Item* viagem = ano == zip_img1[0] ? zip_img1[1] : zip_img1[0];
  ASSERT_EQ(a.iguais.size(), 2u);
  std::map<Indice, std::vector<Indice>> iguais;
  for (const auto& grupo : a.iguais) iguais[grupo.fica] = grupo.outras;
  EXPECT_EQ(iguais[indice_de(a, original)], (std::vector<Indice>{indice_de(a, copia)}));
  EXPECT_EQ(iguais[indice_de(a, ano)], (std::vector<Indice>{indice_de(a, viagem)}));
  EXPECT_EQ(ano->albuns, (std::set<std::string>{"Viagem"}));
  EXPECT_EQ(ano->fonte_data, FonteData::google_fotos);
  EXPECT_TRUE(std::is_sorted(a.iguais.begin(), a.iguais.end(), [&](const auto& x, const auto& y) {
    return a.itens[x.fica].sha256 < a.itens[y.fica].sha256;
  }));

  // Similar photos: the same picture at 3:2 in two sizes forms a group, the square one does not join it; the
  // small one takes the kept photo's date from its name.
  const Item* grande = por_nome(a, "IMG_20180301_100000.png");
  const Item* pequena = por_nome(a, "pequena.png");
  const Item* quadrado = por_nome(a, "quadrado.png");
  ASSERT_TRUE(grande && pequena && quadrado && grande->imagem && quadrado->imagem);
  EXPECT_EQ(grande->imagem->dhash, quadrado->imagem->dhash);
  ASSERT_EQ(a.parecidas.size(), 1u);
  EXPECT_EQ(a.parecidas[0].fica, indice_de(a, grande));
  EXPECT_EQ(a.parecidas[0].outras, (std::vector<Indice>{indice_de(a, pequena)}));
  EXPECT_EQ(pequena->fonte_data, FonteData::nome);
  EXPECT_EQ(pequena->data, grande->data);
  EXPECT_EQ(quadrado->fonte_data, FonteData::nenhuma);

  // The damaged entry: a read error, no fingerprint, in no list, still dated by its name.
  const Item* estragado = por_nome(a, "IMG_20200101_101010.jpg", true);
  ASSERT_TRUE(estragado);
  // In the user's language, with the archive reader's own text kept beside it for the journal.
  EXPECT_EQ(estragado->erro, nucleo::traduzir_frase("falha-zip-danificado"));
  EXPECT_EQ(estragado->erro_sistema, "Invalid checksum");
  EXPECT_TRUE(estragado->sha256.empty());
  EXPECT_EQ(estragado->fonte_data, FonteData::nome);
  EXPECT_EQ(std::count(a.unicas.begin(), a.unicas.end(), indice_de(a, estragado)), 0);

  const Item* video = por_nome(a, "video.mp4");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->tipo, TipoMidia::video);
  EXPECT_FALSE(video->imagem.has_value());
  EXPECT_EQ(video->sha256.size(), 64u);
  const Item* quebrada = por_nome(a, "quebrada.jpg");
  ASSERT_TRUE(quebrada);
  EXPECT_FALSE(quebrada->erro.has_value());
  EXPECT_FALSE(quebrada->imagem.has_value());

  // Kept items: one per readable content, dated ones first, oldest first, then undated by index.
  ASSERT_EQ(a.unicas.size(), 7u);
  for (std::size_t k = 1; k < a.unicas.size(); ++k) {
    const Item& x = a.itens[a.unicas[k - 1]];
    const Item& y = a.itens[a.unicas[k]];
    if (x.data && y.data) {
      EXPECT_LE(*x.data, *y.data);
    }
    if (!x.data) {
      EXPECT_FALSE(y.data.has_value());
      EXPECT_LT(a.unicas[k - 1], a.unicas[k]);
    }
  }

  const Resumo& s = a.resumo;
  EXPECT_EQ(s.arquivos, 10u);
  EXPECT_EQ(s.fotos, 9u);
  EXPECT_EQ(s.videos, 1u);
  std::uint64_t bytes = 0;
  for (const Item& i : a.itens) bytes += i.tamanho;
  EXPECT_EQ(s.bytes, bytes);
  EXPECT_EQ(s.copias_iguais, 2u);
  EXPECT_EQ(s.bytes_iguais, copia->tamanho + viagem->tamanho);
  EXPECT_EQ(s.parecidas, 1u);
  EXPECT_EQ(s.grupos_parecidas, 1u);
  EXPECT_EQ(s.por_fonte, (std::map<FonteData, std::uint64_t>{
                             {FonteData::google_fotos, 1}, {FonteData::nome, 3}, {FonteData::nenhuma, 3}}));
  // The name-dated photo 25 h from its file time and the export photo (no file time); not the one 24 h 30 apart.
  EXPECT_EQ(s.datas_corrigidas, 2u);
  EXPECT_EQ(s.albuns, 1u);
  EXPECT_EQ(s.zips, 1u);
  EXPECT_EQ(s.com_problema, 1u);

  // Progress: listing, reading (ending with all read), then one comparing report with nothing after it.
  ASSERT_GE(g.payloads.size(), 3u);
  EXPECT_EQ(g.payloads.back(), "{\"etapa\":\"comparando\",\"feitos\":0,\"total\":10,\"atual\":\"\"}");
  const std::string& ultimo_lendo = g.payloads[g.payloads.size() - 2];
  EXPECT_EQ(ultimo_lendo.rfind("{\"etapa\":\"lendo\",\"feitos\":10,\"total\":10,", 0), 0u) << ultimo_lendo;
}

TEST(Analisar, SemFotosNemVideosEhNada) {
  PastaTemporaria pasta;
  gravar(pasta / "IMG_1.jpg.json", json_sidecar("IMG_1.jpg", 1525000000));
  gravar(pasta / "leia.txt", std::string("x"));
  gravar(pasta / "Thumbs.db", std::string("x"));
  std::atomic<bool> cancelar{false};
  auto progresso = Progresso::mudo();
  auto r = analisar({pasta.caminho()}, cancelar, progresso);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo, Erro::Tipo::Nada);
}

// A source that holds nothing but a damaged archive is no "nothing found": the analysis holds that one problem,
// counted among the files and the problems but not as a photo or a video, kept nowhere.
TEST(Analisar, SoUmZipDanificadoEhUmProblemaNaoNada) {
  PastaTemporaria pasta;
  gravar(pasta / "takeout-001.zip", std::string("PK\x03\x04 cut short"));
  for (const auto& origem : {pasta / "takeout-001.zip", pasta.caminho()}) {
    SCOPED_TRACE(origem.native());
    std::atomic<bool> cancelar{false};
    auto progresso = Progresso::mudo();
    auto r = analisar({origem}, cancelar, progresso);
    ASSERT_TRUE(r.ok()) << r.erro().mostrar();
    ASSERT_EQ(r->itens.size(), 1u);
    const Item& item = r->itens[0];
    EXPECT_EQ(item.nome, "takeout-001.zip");
    EXPECT_EQ(item.onde, Onde(Disco{pasta / "takeout-001.zip"}));
    EXPECT_EQ(item.erro, nucleo::traduzir_frase("zip-danificado"));
    EXPECT_EQ(item.tipo, TipoMidia::outro);
    EXPECT_TRUE(r->unicas.empty());
    EXPECT_EQ(r->resumo.arquivos, 1u);
    EXPECT_EQ(r->resumo.com_problema, 1u);
    EXPECT_EQ(r->resumo.fotos + r->resumo.videos, 0u);
    EXPECT_EQ(r->resumo.bytes, 0u);
    EXPECT_EQ(r->resumo.zips, 0u);
  }
}

// The problems of the scan follow the items read, whose indices they leave as they were.
TEST(Analisar, ProblemasDaVarreduraVemDepoisDosItens) {
  PastaTemporaria pasta;
  gravar(pasta / "a.zip", std::string("not an archive"));
  gravar(pasta / "b.png", png_bytes(20, 20, sobe));
  std::atomic<bool> cancelar{false};
  auto progresso = Progresso::mudo();
  auto r = analisar({pasta.caminho()}, cancelar, progresso);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->itens.size(), 2u);
  EXPECT_EQ(r->itens[0].nome, "b.png");
  EXPECT_FALSE(r->itens[0].erro);
  EXPECT_EQ(r->itens[1].nome, "a.zip");
  EXPECT_TRUE(r->itens[1].erro);
  EXPECT_EQ(r->unicas, std::vector<Indice>{0});
  EXPECT_EQ(r->resumo.com_problema, 1u);
  EXPECT_EQ(r->resumo.fotos, 1u);
}

TEST(Analisar, UmaEntradaComOitoLeitores) {
  PastaTemporaria pasta;
  gravar(pasta / "unica.png", png_bytes(20, 10, sobe));
  std::atomic<bool> cancelar{false};
  Gravador g;
  OpcoesAnalise opcoes;
  opcoes.trabalhadores = 8;
  auto r = analisar_com({pasta.caminho()}, cancelar, g.progresso, opcoes);
  ASSERT_TRUE(r.ok());
  std::vector<std::string> lendo;
  for (const auto& p : g.payloads)
    if (p.find("\"lendo\"") != std::string::npos) lendo.push_back(p);
  ASSERT_FALSE(lendo.empty());
  for (const auto& p : lendo) EXPECT_NE(p.find("\"atual\":\"unica.png\""), std::string::npos) << p;
  EXPECT_EQ(lendo.back(), "{\"etapa\":\"lendo\",\"feitos\":1,\"total\":1,\"atual\":\"unica.png\"}");
}

TEST(Analisar, EntradasHostisNaoDerrubamAAnalise) {
  // Each of these once cost minutes or gigabytes, or ended the whole run; each must now be one ordinary item.
  PastaTemporaria pasta;
  // HEIF bytes under a .jpg name (the container is told by content): an Exif item of 65,535 extents that each
  // mean "to the end of the file" asked for about 68 GB and ended the run with std::bad_alloc.
  gravar(pasta / "bomba.jpg", apoio::hostis::heif_iloc_hostil({.extensoes_exif = 65'535, .enchimento = 1'000'000}));
  gravar(pasta / "boa.heic", apoio::hostis::heif_iloc_hostil({}));
  // 2,000 entries over one deflate stream of 60 MiB (125 GB declared): minutes of inflating.
  gravar(pasta / "bomba.zip", apoio::hostis::zip_entradas_sobrepostas(2'000, 60 << 20));
  std::atomic<bool> cancelar{false};
  auto progresso = Progresso::mudo();
  auto r = analisar({pasta.caminho()}, cancelar, progresso);
  ASSERT_TRUE(r.ok()) << r.erro().mostrar();
  ASSERT_EQ(r->itens.size(), 2'002u);
  std::size_t recusadas = 0;
  for (const Item& i : r->itens)
    recusadas += std::holds_alternative<Zip>(i.onde) && i.erro == nucleo::traduzir_frase("falha-zip-suspeito") &&
                 i.erro_sistema == "Entry data overlaps another entry of the archive";
  EXPECT_EQ(recusadas, 2'000u);
  EXPECT_EQ(r->resumo.com_problema, 2'000u);
  const Item* bomba = por_nome(*r, "bomba.jpg");
  const Item* boa = por_nome(*r, "boa.heic");
  ASSERT_TRUE(bomba && boa);
  EXPECT_FALSE(bomba->erro.has_value());
  EXPECT_EQ(bomba->fonte_data, FonteData::nenhuma);
  EXPECT_EQ(boa->fonte_data, FonteData::exif);
}

TEST(Analisar, FotoTrocadaPorDispositivoOuFilaDepoisDaVarreduraViraProblema) {
  // Between the scan and the reading, a listed photo becomes a link to /dev/zero or a FIFO. The run must end,
  // with that item carrying a read error and the others read as usual. It runs in a child process so that a
  // reader that never ends fails the test instead of hanging it.
  for (const bool fila : {false, true}) {
    PastaTemporaria pasta;
    gravar(pasta / "a.jpg", std::string(5000, 'a'));
    gravar(pasta / "b.png", png_bytes(20, 10, sobe));
    apoio::gravar_zip(pasta / "z.zip", {{"c.png", png_bytes(30, 20, desce), Compressao::guardada}});
    const auto resposta = apoio::em_processo_filho(
        [&] {
          // The scan reports each archive before opening it: after a.jpg was listed, before any reading.
          bool trocada = false;
          Progresso progresso(
              [&](std::string_view, const std::string& p) {
                if (trocada || p.find("z.zip") == std::string::npos) return;
                fs::remove(pasta / "a.jpg");
                if (fila) {
                  ::mkfifo((pasta / "a.jpg").c_str(), 0600);
                } else {
                  fs::create_symlink("/dev/zero", pasta / "a.jpg");
                }
                trocada = true;
              },
              "lendo");
          std::atomic<bool> cancelar{false};
          auto r = analisar({pasta.caminho()}, cancelar, progresso);
          if (!r.ok() || !trocada || r->itens.size() != 3) return false;
          const Item* a = por_nome(*r, "a.jpg");
          const Item* b = por_nome(*r, "b.png");
          return a && b && a->erro == nucleo::traduzir_frase("falha-nao-e-arquivo") &&
                 a->erro_sistema == "Not a regular file" && !b->erro && r->resumo.com_problema == 1;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(resposta.has_value()) << (fila ? "FIFO" : "/dev/zero") << ": the analysis did not end";
    EXPECT_TRUE(*resposta) << (fila ? "FIFO" : "/dev/zero");
  }
}

TEST(Analisar, CancelarDepoisDaLeituraAindaCancela) {
  // The flag is set by the comparing report, after every entry was read: the stages after the reading still
  // hear it, and the run ends cancelled instead of finishing.
  PastaTemporaria pasta;
  for (int i = 0; i < 5; ++i) gravar(pasta / ("f" + std::to_string(i) + ".png"), png_bytes(20 + i, 10, sobe));
  gravar(pasta / "f0.png.json", json_sidecar("nada.png", 1525000000));
  std::atomic<bool> cancelar{false};
  std::chrono::steady_clock::time_point agora{};
  Progresso progresso(
      [&](std::string_view, const std::string& p) {
        if (p.find("\"comparando\"") != std::string::npos) cancelar = true;
      },
      "lendo", [&] { return agora += std::chrono::seconds(1); });  // the throttle drops nothing
  auto r = analisar({pasta.caminho()}, cancelar, progresso);
  ASSERT_TRUE(cancelar.load()) << "the comparing report never came";
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo, Erro::Tipo::Cancelado);
}

TEST(Resumo, DatasCorrigidasPorHorasInteiras) {
  const DataHoraLocal data{2019, 5, 1, 12 * 3600, 0};
  struct Caso {
    const char* descricao;
    FonteData fonte;
    std::optional<DataHoraLocal> arquivo;
    bool corrigida;
  };
  const std::vector<Caso> casos = {
      {"24 h 30 min depois", FonteData::nome, DataHoraLocal{2019, 5, 2, 12 * 3600 + 1800, 0}, false},
      {"25 h depois", FonteData::nome, DataHoraLocal{2019, 5, 2, 13 * 3600, 0}, true},
      {"25 h antes", FonteData::nome, DataHoraLocal{2019, 4, 30, 11 * 3600, 0}, true},
      {"24 h 59 min 59 s depois", FonteData::google_fotos, DataHoraLocal{2019, 5, 2, 12 * 3600 + 3599, 0}, false},
      {"25 h menos um nanossegundo", FonteData::nome, DataHoraLocal{2019, 5, 2, 12 * 3600 + 3599, 999999999}, false},
      {"sem hora do arquivo", FonteData::nome, std::nullopt, true},
      {"exif nunca conta", FonteData::exif, std::nullopt, false},
  };
  for (const auto& c : casos) {
    Item item;
    item.fonte_data = c.fonte;
    item.data = data;
    item.data_arquivo = c.arquivo;
    EXPECT_EQ(data_corrigida(item), c.corrigida) << c.descricao;
  }
  Item sem_data;
  sem_data.fonte_data = FonteData::nenhuma;
  EXPECT_FALSE(data_corrigida(sem_data));
}

TEST(MontarItem, OrdemDasFontesDeData) {
  Entrada e;
  e.nome = "IMG_20190501_120000.jpg";
  e.pastas = {"Takeout", "Google Fotos", "Viagem"};
  e.onde = Zip{"/x/t.zip", "Takeout/Google Fotos/Viagem/IMG_20190501_120000.jpg", 3};
  e.tamanho = 10;
  SidecarsPorPasta sidecars;
  sidecars["takeout/google fotos/viagem"].push_back(
      SidecarGoogle{"img_20190501_120000.jpg", std::nullopt, 0, DataHoraLocal{2018, 1, 1, 0, 0}});

  Leitura com_exif;
  com_exif.sha256 = std::string(64, 'a');
  com_exif.data_exif = DataHoraLocal{2017, 1, 1, 0, 0};
  Item i = montar_item(e, com_exif, sidecars);
  EXPECT_EQ(i.fonte_data, FonteData::exif);
  EXPECT_EQ(i.albuns, (std::set<std::string>{"Viagem"}));

  i = montar_item(e, Leitura{std::nullopt, std::string(64, 'a'), std::nullopt, false}, sidecars);
  EXPECT_EQ(i.fonte_data, FonteData::google_fotos);
  EXPECT_EQ(i.data, (DataHoraLocal{2018, 1, 1, 0, 0}));

  // Unread entries are still dated by the side file or the name.
  i = montar_item(e, ErroLeitura::propria("falha-zip-danificado", "Invalid checksum"), {});
  EXPECT_EQ(i.erro, nucleo::traduzir_frase("falha-zip-danificado"));
  EXPECT_EQ(i.erro_sistema, "Invalid checksum");
  i = montar_item(e, ErroLeitura::do_sistema(EIO), {});
  EXPECT_EQ(i.erro, nucleo::traduzir_frase("falha-entrada-saida"));
  EXPECT_EQ(i.erro_sistema, "Input/output error");
  // A text with neither a system number nor a phrase of its own still says it is the system's.
  i = montar_item(e, ErroLeitura{"strange"}, {});
  EXPECT_EQ(i.erro, "erro do sistema: strange");
  EXPECT_EQ(i.fonte_data, FonteData::nome);
  EXPECT_TRUE(i.sha256.empty());

  i = montar_item(e, Desfecho{}, sidecars);
  EXPECT_EQ(i.erro, nucleo::traduzir_frase("erro-nao-lido"));
  EXPECT_EQ(i.fonte_data, FonteData::google_fotos);
}

}  // namespace
}  // namespace fotos
