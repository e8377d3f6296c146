#include "fotos/organizar.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include <nlohmann/json.hpp>
#include <optional>

#include "analise/leitor.hpp"
#include "apoio/outro_usuario.hpp"
#include "base/tempo.hpp"
#include "exif/exif_jpeg.hpp"
#include "fixtures_organizar.hpp"
#include "fotos/analise.hpp"
#include "fotos/json.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

struct Organizacao : ::testing::Test {
  PastaTemporaria tmp;
  fs::path origem = tmp / "origem";
  fs::path destino = tmp / "destino";
  fs::path biblioteca() const { return destino / frase("pasta-biblioteca"); }
};

TEST_F(Organizacao, DuasRodadasFazemDuasBibliotecasCompletas) {
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("png a")), data(2019, 3, 7))});
  auto r1 = organizar_em(a, destino);
  auto r2 = organizar_em(a, destino);
  ASSERT_TRUE(r1.resultado.ok());
  ASSERT_TRUE(r2.resultado.ok());
  const fs::path segunda = nucleo::montar_caminho(destino, frase("pasta-biblioteca"), " (2)", "");
  EXPECT_EQ(r1.resultado->pasta, biblioteca());
  EXPECT_EQ(r2.resultado->pasta, segunda);
  for (const auto& raiz : {biblioteca(), segunda}) {
    EXPECT_EQ(ler_texto(raiz / pasta_do_mes(2019, 3) / "a.png"), "png a");
    EXPECT_TRUE(fs::exists(raiz / "relatorio.json"));
    EXPECT_TRUE(fs::exists(raiz / "diario.txt"));
  }
  EXPECT_EQ(r2.resultado->relatorio, segunda / (frase("relatorio-arquivo") + ".html"));
  EXPECT_TRUE(fs::exists(r2.resultado->relatorio));
  // A run that was not stopped says so, in the result and in its reports.
  EXPECT_FALSE(r2.resultado->interrompida);
  EXPECT_EQ(r2.resultado->nao_copiadas, 0u);
  const std::string json = ler_texto(segunda / "relatorio.json");
  EXPECT_NE(json.find("\"interrompida\": false,\n    \"nao_copiadas\": 0,\n    \"para_revisar\""), std::string::npos)
      << json;
  EXPECT_EQ(ler_texto(r2.resultado->relatorio).find("class=\"parada\""), std::string::npos);
}

TEST_F(Organizacao, UmaBibliotecaExistenteNuncaEhUsada) {
  // A file (not a folder) with the library's name, and a dangling link with the second name.
  gravar(biblioteca(), bytes_de("não sou pasta"));
  fs::create_symlink(tmp / "sumiu", nucleo::montar_caminho(destino, frase("pasta-biblioteca"), " (2)", ""));
  const Analise a = analise_de({item_em_disco(origem / "a.mp4", bytes_de("video"))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->pasta, nucleo::montar_caminho(destino, frase("pasta-biblioteca"), " (3)", ""));
  EXPECT_EQ(ler_texto(biblioteca()), "não sou pasta");
}

// Two items of one month whose names meet in its folder: each takes the first name that neither a copy nor a
// partial file of the library holds, and a file of the library is never truncated.
TEST_F(Organizacao, NomesQueSeEncontramNoMesmoMes) {
  struct Caso {
    const char* nome;
    std::string primeiro, segundo;                              // the sources' names, in the run's order
    std::vector<std::pair<std::string, std::string>> na_pasta;  // the month folder afterwards: name and content
  };
  const Caso casos[] = {
      {"mesmo nome", "foto.jpg", "foto.jpg", {{"foto (2).jpg", "dois"}, {"foto.jpg", "um"}}},
      // The first item is itself named like the partial file of the second.
      {"nome de parcial", "foto.jpg.parcial", "foto.jpg", {{"foto (2).jpg", "dois"}, {"foto.jpg.parcial", "um"}}},
      // A name that is only an extension keeps it.
      {"so extensao", " .jpg", "_.jpg", {{"_ (2).jpg", "dois"}, {"_.jpg", "um"}}},
  };
  for (const Caso& c : casos) {
    const fs::path aqui = tmp / c.nome;
    const Analise a = analise_de({
        com_data(item_em_disco(aqui / "1" / c.primeiro, bytes_de("um")), data(2019, 3, 1), FonteData::exif),
        com_data(item_em_disco(aqui / "2" / c.segundo, bytes_de("dois")), data(2019, 3, 30), FonteData::exif),
    });
    auto r = organizar_em(a, aqui / "destino");
    ASSERT_TRUE(r.resultado.ok()) << c.nome;
    EXPECT_EQ(r.resultado->copiadas, 2u) << c.nome;
    const fs::path mes = r.resultado->pasta / pasta_do_mes(2019, 3);
    std::vector<std::pair<std::string, std::string>> na_pasta;
    for (const auto& e : fs::directory_iterator(mes)) na_pasta.emplace_back(e.path().filename(), ler_texto(e.path()));
    std::sort(na_pasta.begin(), na_pasta.end());
    EXPECT_EQ(na_pasta, c.na_pasta) << c.nome;
  }
}

std::string repetir(std::string_view s, std::size_t vezes) {
  std::string r;
  for (std::size_t i = 0; i < vezes; ++i) r += s;
  return r;
}

// Each library file's name (and folder name) as the file system holds it.
void nomes_cabem_e_sao_utf8(const fs::path& raiz) {
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    const std::string nome = e.path().filename().native();
    EXPECT_LE(nome.size(), nucleo::LIMITE_NOME) << nome;
    EXPECT_TRUE(nucleo::utf8_valido(nome)) << nome;
  }
}

TEST_F(Organizacao, NomesLongosChegamABibliotecaEAosAlbuns) {
  // 250 to 255 bytes, in ASCII and in two-, three- and four-byte UTF-8; the JPEGs are written with their date.
  const std::vector<std::string> nomes = {
      repetir("a", 246) + ".mov",                  // 250
      repetir("b", 249) + ".png",                  // 253
      repetir("c", 251) + ".mp4",                  // 255
      repetir("\u00e9", 123) + ".jpg",             // 250
      repetir("\u00e7", 125) + ".png",             // 254
      repetir("\u5199", 83) + ".png",              // 253
      "ab" + repetir("\U0001F600", 62) + ".mov",   // 254
      "ab" + repetir("\U0001F600", 62) + ".jpeg",  // 255
  };
  const std::string album_longo = "F\u00e9rias " + repetir("\u00e9", 150);  // 308 bytes
  std::vector<Item> itens;
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const std::string& nome = nomes[i];
    const std::string k = std::to_string(i + 1);
    // The same name three times: twice in one month (the second gets " (2)"), once in another month whose copy
    // meets the first one's name in the album.
    Item a = com_data(item_em_disco(origem / "1" / nome, bytes_de("um " + k)), data(2019, 3, 7), FonteData::nome);
    a.albuns = {"Viagem", album_longo};
    Item b = com_data(item_em_disco(origem / "2" / nome, bytes_de("dois " + k)), data(2019, 3, 8), FonteData::nome);
    Item c =
        com_data(item_em_disco(origem / "3" / nome, bytes_de("tr\u00eas " + k)), data(2020, 5, 1), FonteData::nome);
    c.albuns = {"Viagem"};
    itens.insert(itens.end(), {a, b, c});
  }
  auto r = organizar_em(analise_de(itens), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(r.resultado->problemas.empty()) << r.resultado->problemas.front().motivo;
  EXPECT_EQ(r.resultado->copiadas, itens.size());
  EXPECT_EQ(r.resultado->albuns, 2u);
  const fs::path marco = biblioteca() / pasta_do_mes(2019, 3);
  const fs::path maio = biblioteca() / pasta_do_mes(2020, 5);
  const fs::path viagem = biblioteca() / frase("pasta-albuns") / "Viagem";
  const fs::path longo = biblioteca() / frase("pasta-albuns") / nucleo::montar_nome(album_longo, "", "");
  EXPECT_LE(longo.filename().native().size(), nucleo::LIMITE_NOME);
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const std::string& nome = nomes[i];
    const std::string k = std::to_string(i + 1);
    const auto ponto = nome.rfind('.');
    const std::string tronco = nome.substr(0, ponto), extensao = nome.substr(ponto + 1);
    const std::string segundo = nucleo::montar_nome(tronco, " (2)", extensao);
    // A name that fits is kept byte for byte; its " (2)" variant keeps the extension and most of the stem.
    EXPECT_EQ(ler_texto(marco / nome), "um " + k) << nome;
    EXPECT_EQ(ler_texto(marco / segundo), "dois " + k) << segundo;
    EXPECT_TRUE(segundo.ends_with(" (2)." + extensao));
    EXPECT_TRUE(tronco.starts_with(segundo.substr(0, segundo.size() - 5 - extensao.size())));
    EXPECT_EQ(ler_texto(maio / nome), "tr\u00eas " + k);
    EXPECT_EQ(ler_texto(viagem / nome), "um " + k);
    EXPECT_EQ(ler_texto(viagem / segundo), "tr\u00eas " + k);
    EXPECT_EQ(ler_texto(longo / nome), "um " + k);
  }
  nomes_cabem_e_sao_utf8(biblioteca());
  EXPECT_FALSE(algum_parcial(biblioteca()));
}

TEST_F(Organizacao, NadaNaBibliotecaComecaComPonto) {
  Item foto = com_data(item_em_disco(origem / " .jpg", jpeg_sem_exif(1)), data(2019, 3, 7), FonteData::exif);
  foto.albuns = {".hidden"};
  Item outra = com_data(item_em_disco(origem / "a" / ".. .png", bytes_de("b")), data(2019, 3, 7));
  auto r = organizar_em(analise_de({foto, outra}), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(r.resultado->problemas.empty());
  const fs::path marco = biblioteca() / pasta_do_mes(2019, 3);
  EXPECT_EQ(ler(marco / "_.jpg"), jpeg_sem_exif(1));
  EXPECT_EQ(ler_texto(marco / "_. .png"), "b");
  EXPECT_EQ(ler(biblioteca() / frase("pasta-albuns") / "_hidden" / "_.jpg"), jpeg_sem_exif(1));
  for (const auto& e : fs::recursive_directory_iterator(biblioteca())) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
  }
}

TEST_F(Organizacao, NomesDosMesesEmPortugues) {
  const auto antes = nucleo::idioma_atual();
  nucleo::definir_idioma_atual("pt-BR");
  struct Volta {
    nucleo::CodigoIdioma idioma;
    ~Volta() { nucleo::definir_idioma_atual(idioma); }
  } volta{antes};
  // A phrase that fails to resolve comes back as its id: that is a failure here, never a reason to skip.
  ASSERT_EQ(frase("mes-3"), "mar\u00e7o");
  ASSERT_EQ(frase("pasta-biblioteca"), "Fotos organizadas");
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(fs::exists(destino / "Fotos organizadas" / "2019" / "03 - mar\u00e7o" / "a.png"));
}

TEST_F(Organizacao, SemDataVaiParaSuaPastaEConta) {
  const Analise a = analise_de({
      item_em_disco(origem / "x.mov", bytes_de("sem data")),
      com_data(item_em_disco(origem / "y.mov", bytes_de("com data")), data(2020, 12, 31)),
  });
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(fs::exists(biblioteca() / frase("pasta-sem-data") / "x.mov"));
  EXPECT_TRUE(fs::exists(biblioteca() / pasta_do_mes(2020, 12) / "y.mov"));
  EXPECT_EQ(r.resultado->sem_data, 1u);
  EXPECT_EQ(r.resultado->copiadas, 2u);
  EXPECT_EQ(r.resultado->bytes, 16u);
}

// Five similar groups; the smaller photo of each is kept too (the analysis lists it in `unicas`).
Analise analise_com_parecidas(const fs::path& origem) {
  std::vector<Item> itens;
  for (int g = 0; g < 5; ++g) {
    itens.push_back(com_data(
        item_em_disco(origem / ("g" + std::to_string(g) + "-grande.png"), bytes_de("grande " + std::to_string(g))),
        data(2018, 6, 1)));
    itens.push_back(com_data(
        item_em_disco(origem / ("g" + std::to_string(g) + "-pequena.png"), bytes_de("pequena " + std::to_string(g))),
        data(2018, 6, 1)));
  }
  Analise a = analise_de(std::move(itens));
  for (Indice g = 0; g < 5; ++g) a.parecidas.push_back({{2 * g + 1}, 2 * g});
  return a;
}

TEST_F(Organizacao, ParecidasSeparadasVaoParaOGrupo) {
  const Analise a = analise_com_parecidas(origem);
  auto r = organizar_em(a, destino, /*separar=*/true);
  ASSERT_TRUE(r.resultado.ok());
  const fs::path revisar = biblioteca() / frase("pasta-parecidas");
  EXPECT_TRUE(fs::exists(revisar / frase_n("pasta-grupo", "005") / "g4-pequena.png"));
  EXPECT_TRUE(fs::exists(revisar / frase_n("pasta-grupo", "001") / "g0-pequena.png"));
  EXPECT_TRUE(fs::exists(biblioteca() / pasta_do_mes(2018, 6) / "g4-grande.png"));
  EXPECT_EQ(r.resultado->para_revisar, 5u);
  EXPECT_EQ(r.resultado->copiadas, 5u);
}

TEST_F(Organizacao, SemSepararNaoHaPastaDeRevisao) {
  const Analise a = analise_com_parecidas(origem);
  auto r = organizar_em(a, destino, /*separar=*/false);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_FALSE(fs::exists(biblioteca() / frase("pasta-parecidas")));
  EXPECT_EQ(r.resultado->para_revisar, 0u);
  EXPECT_EQ(r.resultado->copiadas, 10u);
}

TEST_F(Organizacao, DataDoArquivoDaPastaEDataNaCopia) {
  Item sem = item_em_disco(origem / "IMG_9.jpg", jpeg_sem_exif(9));
  sem.data_arquivo = data(2017, 8, 9, 10, 11, 12);
  Item fora = item_em_disco(origem / "copia" / "IMG_9.jpg", jpeg_sem_exif(9));
  fora.data_arquivo = data(2016, 1, 1);
  Analise a = analise_de({sem, fora});
  a.unicas = {0};  // the second is a left-out identical copy
  a.iguais.push_back({{1}, 0});

  auto sem_opcao = organizar_em(a, destino / "sem");
  ASSERT_TRUE(sem_opcao.resultado.ok());
  EXPECT_TRUE(fs::exists(destino / "sem" / frase("pasta-biblioteca") / frase("pasta-sem-data") / "IMG_9.jpg"));
  EXPECT_EQ(sem_opcao.resultado->datas_gravadas, 0u);

  auto r = organizar_em(a, destino / "com", false, /*usar_data_arquivo=*/true);
  ASSERT_TRUE(r.resultado.ok());
  const fs::path copia = destino / "com" / frase("pasta-biblioteca") / pasta_do_mes(2017, 8) / "IMG_9.jpg";
  ASSERT_TRUE(fs::exists(copia));
  EXPECT_EQ(ler(copia), *gravar_data_exif(jpeg_sem_exif(9), data(2017, 8, 9, 10, 11, 12)));
  EXPECT_EQ(r.resultado->datas_gravadas, 1u);
  EXPECT_EQ(r.resultado->sem_data, 0u);
  const std::string json = ler_texto(r.resultado->pasta / "relatorio.json");
  EXPECT_NE(json.find("\"fonte_data\": \"arquivo\""), std::string::npos);
  EXPECT_NE(json.find("\"data\": \"2017-08-09T10:11:12\""), std::string::npos);
}

TEST_F(Organizacao, DataGravadaNaCopiaJpegByteAByte) {
  const Bytes jpeg = jpeg_sem_exif(1);
  const DataHoraLocal quando = data(2009, 3, 7, 5, 4, 3);
  const Analise a = analise_de({com_data(item_em_disco(origem / "IMG_1.JPG", jpeg), quando, FonteData::nome)});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  const Bytes copia = ler(biblioteca() / pasta_do_mes(2009, 3) / "IMG_1.JPG");
  // The 106-byte segment goes right after the JFIF APP0 (offset 20); every other byte is the source's.
  ASSERT_EQ(copia.size(), jpeg.size() + TAMANHO_SEGMENTO_EXIF);
  EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.begin() + 20, copia.begin()));
  EXPECT_TRUE(std::equal(jpeg.begin() + 20, jpeg.end(), copia.begin() + 20 + TAMANHO_SEGMENTO_EXIF));
  const std::string valor(copia.begin() + 20 + 66, copia.begin() + 20 + 86);
  EXPECT_EQ(valor, std::string("2009:03:07 05:04:03\0", 20));
  EXPECT_EQ(r.resultado->datas_gravadas, 1u);
  EXPECT_EQ(ler(origem / "IMG_1.JPG"), jpeg);  // the source is untouched
}

TEST_F(Organizacao, ComExifOuDataDoExifCopiaSemMudar) {
  const Bytes jpeg = jpeg_sem_exif(2);
  Item com_bloco = com_data(item_em_disco(origem / "a.jpg", jpeg), data(2009, 3, 7), FonteData::nome);
  com_bloco.tem_exif = true;
  Item do_exif = com_data(item_em_disco(origem / "b.jpeg", jpeg_sem_exif(3)), data(2009, 3, 7), FonteData::exif);
  Item sem_ponto = com_data(item_em_disco(origem / "cjpg", jpeg_sem_exif(4)), data(2009, 3, 7), FonteData::nome);
  const Analise a = analise_de({com_bloco, do_exif, sem_ponto});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  const fs::path mes = biblioteca() / pasta_do_mes(2009, 3);
  EXPECT_EQ(ler(mes / "a.jpg"), jpeg);
  EXPECT_EQ(ler(mes / "b.jpeg"), jpeg_sem_exif(3));
  EXPECT_EQ(ler(mes / "cjpg"), jpeg_sem_exif(4));
  EXPECT_EQ(r.resultado->datas_gravadas, 0u);
}

TEST_F(Organizacao, DatasDoArquivoDaCopiaSaoADataDaFoto) {
  FusoHorario fuso("America/Argentina/Buenos_Aires");  // UTC-3, no summer time in 2019
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7, 5, 4, 3))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->datas_ajustadas, 1u);
  struct stat st;
  ASSERT_EQ(::stat((biblioteca() / pasta_do_mes(2019, 3) / "a.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1551945843);  // 2019-03-07 08:04:03 UTC
  EXPECT_EQ(st.st_mtim.tv_nsec, 0);
  EXPECT_EQ(st.st_atim.tv_sec, st.st_mtim.tv_sec);
}

TEST_F(Organizacao, HoraPuladaCopiaSemAjustarDatas) {
  FusoHorario fuso("Europe/Berlin");
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2021, 3, 28, 2, 30))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->copiadas, 1u);
  EXPECT_EQ(r.resultado->datas_ajustadas, 0u);
}

TEST_F(Organizacao, FonteQueMudouDepoisDaAnalise) {
  Item fluxo = com_data(item_em_disco(origem / "a.png", bytes_de("original")), data(2019, 1, 1));
  Item inteiro = com_data(item_em_disco(origem / "b.jpg", jpeg_sem_exif(5)), data(2019, 1, 1), FonteData::nome);
  Item some = com_data(item_em_disco(origem / "c.png", bytes_de("vai sumir")), data(2019, 1, 1));
  const Analise a = analise_de({fluxo, inteiro, some});
  gravar(origem / "a.png", bytes_de("mudado!!"));  // same size, other bytes
  gravar(origem / "b.jpg", jpeg_sem_exif(6));      // the date-writing way reads it whole
  fs::remove(origem / "c.png");

  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  const auto& p = r.resultado->problemas;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].item, (origem / "a.png").string());
  EXPECT_EQ(p[0].motivo, frase("erro-mudou"));
  EXPECT_EQ(p[1].motivo, frase("erro-mudou"));
  EXPECT_EQ(p[2].motivo, frase("falha-nao-encontrado"));
  EXPECT_EQ(r.resultado->copiadas, 0u);
  EXPECT_EQ(r.resultado->bytes, 0u);
  EXPECT_FALSE(fs::exists(biblioteca() / pasta_do_mes(2019, 1) / "a.png"));
  EXPECT_FALSE(algum_parcial(biblioteca()));
  // Journal: início, three copy failures, fim.
  ASSERT_EQ(r.diario.entradas.size(), 5u);
  EXPECT_EQ(r.diario.entradas[1].tipo, TipoEntrada::Copia);
  EXPECT_EQ(r.diario.entradas[1].tag, "cópia");
  EXPECT_EQ(r.diario.entradas[1].texto, (origem / "a.png").string() + ": " + frase("erro-mudou"));
  EXPECT_EQ(ler_texto(biblioteca() / "relatorio.json").find("\"copia\": \""), std::string::npos);
}

TEST_F(Organizacao, FonteQueCresceuNaoEhLidaAteOFim) {
  Item it = com_data(item_em_disco(origem / "b.jpg", jpeg_sem_exif(5)), data(2019, 1, 1), FonteData::nome);
  Bytes maior = jpeg_sem_exif(5);
  maior.resize(maior.size() + 5'000'000, 0x55);
  gravar(origem / "b.jpg", maior);
  auto r = organizar_em(analise_de({it}), destino);
  ASSERT_TRUE(r.resultado.ok());
  ASSERT_EQ(r.resultado->problemas.size(), 1u);
  EXPECT_EQ(r.resultado->problemas[0].motivo, frase("erro-mudou"));
}

TEST_F(Organizacao, JpegGrandeDemaisVaiPeloFluxoSemData) {
  // Recorded as just above the limit of what is held in memory: streamed, so no date goes in.
  Item it = com_data(item_em_disco(origem / "IMG_3.jpg", jpeg_sem_exif(3)), data(2019, 4, 4), FonteData::nome);
  it.tamanho = LIMITE_FLUXO + 1;
  auto r = organizar_em(analise_de({it}), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(ler(biblioteca() / pasta_do_mes(2019, 4) / "IMG_3.jpg"), jpeg_sem_exif(3));
  EXPECT_EQ(r.resultado->datas_gravadas, 0u);
}

TEST_F(Organizacao, EntradasDeZipSaoCopiadasEProvadas) {
  Bytes grande;
  for (int i = 0; i < 3'000'000; ++i) grande.push_back(static_cast<std::uint8_t>((i * 2654435761u) >> 13));
  auto itens = criar_zip(origem / "takeout-001.zip", {
                                                         {"Takeout/Google Fotos/Viagem/IMG_5.jpg", jpeg_sem_exif(5)},
                                                         {"Takeout/Google Fotos/Viagem/VID.mp4", grande},
                                                         {"Takeout/Google Fotos/a.png", bytes_de("png")},
                                                     });
  itens[0] = com_data(itens[0], data(2021, 7, 1), FonteData::google_fotos);
  itens[1] = com_data(itens[1], data(2021, 7, 1), FonteData::google_fotos);
  auto r = organizar_em(analise_de(itens), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(r.resultado->problemas.empty());
  const fs::path mes = biblioteca() / pasta_do_mes(2021, 7);
  EXPECT_EQ(ler(mes / "IMG_5.jpg"), *gravar_data_exif(jpeg_sem_exif(5), data(2021, 7, 1)));
  EXPECT_EQ(ler(mes / "VID.mp4"), grande);
  EXPECT_EQ(ler_texto(biblioteca() / frase("pasta-sem-data") / "a.png"), "png");
  EXPECT_EQ(r.resultado->copiadas, 3u);
  EXPECT_EQ(r.resultado->datas_gravadas, 1u);
}

TEST_F(Organizacao, EntradaDeZipIlegivelViraProblema) {
  const std::string corpo = "conteudo-que-vai-ser-estragado-no-arquivo";
  auto itens = criar_zip(origem / "t.zip", {{"ruim.png", bytes_de(corpo)}, {"boa.png", bytes_de("boa")}},
                         /*comprimir=*/false);
  estragar(origem / "t.zip", corpo);
  Item sumido = itens[1];
  sumido.onde = Zip{origem / "nao-existe.zip", "boa.png", 0};
  itens.push_back(sumido);
  auto r = organizar_em(analise_de(itens), destino);
  ASSERT_TRUE(r.resultado.ok());
  ASSERT_EQ(r.resultado->problemas.size(), 2u);
  EXPECT_EQ(r.resultado->problemas[0].item, (origem / "t.zip").string() + " \u203a ruim.png");
  EXPECT_FALSE(r.resultado->problemas[0].motivo.empty());
  EXPECT_NE(r.resultado->problemas[0].motivo, frase("erro-mudou"));  // the archive's CRC test caught it first
  EXPECT_EQ(r.resultado->problemas[1].item, (origem / "nao-existe.zip").string() + " \u203a boa.png");
  EXPECT_EQ(r.resultado->copiadas, 1u);
  EXPECT_FALSE(algum_parcial(biblioteca()));
}

TEST_F(Organizacao, AlbunsSaoLinksDoMesmoArquivo) {
  Item it = com_data(item_em_disco(origem / "a.png", bytes_de("foto do álbum")), data(2020, 2, 2));
  it.albuns = {"Viagem", "F\u00e9rias: 2020"};
  Item outro = com_data(item_em_disco(origem / "b.png", bytes_de("outra")), data(2020, 2, 2));
  outro.albuns = {"Viagem"};
  auto r = organizar_em(analise_de({it, outro}), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(r.resultado->problemas.empty());
  EXPECT_EQ(r.resultado->albuns, 2u);
  const fs::path albuns = biblioteca() / frase("pasta-albuns");
  struct stat copia, link1, link2;
  ASSERT_EQ(::stat((biblioteca() / pasta_do_mes(2020, 2) / "a.png").c_str(), &copia), 0);
  ASSERT_EQ(::stat((albuns / "Viagem" / "a.png").c_str(), &link1), 0);
  ASSERT_EQ(::stat((albuns / "F\u00e9rias_ 2020" / "a.png").c_str(), &link2), 0);
  EXPECT_EQ(copia.st_ino, link1.st_ino);
  EXPECT_EQ(copia.st_ino, link2.st_ino);
  EXPECT_EQ(copia.st_nlink, 3u);
  EXPECT_TRUE(fs::exists(albuns / "Viagem" / "b.png"));
}

TEST_F(Organizacao, SemLinksOAlbumRecebeUmaCopiaProvada) {
  TrocaChamadas troca;
  chamadas_sistema().ligar = [](int, const char*, int, const char*) {
    errno = EPERM;  // what a FAT file system says
    return -1;
  };
  Item it = com_data(item_em_disco(origem / "IMG_2.jpg", jpeg_sem_exif(7)), data(2020, 2, 2), FonteData::nome);
  it.albuns = {"Viagem"};
  auto r = organizar_em(analise_de({it}), destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_TRUE(r.resultado->problemas.empty());
  const fs::path copia = biblioteca() / pasta_do_mes(2020, 2) / "IMG_2.jpg";
  const fs::path no_album = biblioteca() / frase("pasta-albuns") / "Viagem" / "IMG_2.jpg";
  struct stat a, b;
  ASSERT_EQ(::stat(copia.c_str(), &a), 0);
  ASSERT_EQ(::stat(no_album.c_str(), &b), 0);
  EXPECT_NE(a.st_ino, b.st_ino);
  EXPECT_EQ(ler(no_album), ler(copia));  // the dated copy, not the source
  EXPECT_EQ(r.resultado->albuns, 1u);
  EXPECT_FALSE(algum_parcial(biblioteca()));
}

// Where the drive cannot link, the album gets a second copy. When that fails, the entry is a problem naming the
// album and the copy itself still counts: every write into the album folder fails (a full disk), or the rename says
// it worked while the new name holds another file (another program, a drive that lies), which stays as it is.
TEST_F(Organizacao, AlbumQueFalhaViraProblemaMasACopiaConta) {
  struct Caso {
    const char* nome;
    void (*armar)(ChamadasSistema&);
    const char* erro;         // the reason's phrase
    std::error_code sistema;  // the system's error, named in the journal
    const char* no_album;     // what the album's name holds afterwards (nullptr: nothing)
  };
  const Caso casos[] = {
      {"disco cheio",
       [](ChamadasSistema& c) {
         c.escrever = [](int fd, const void* d, std::size_t n) -> ssize_t {
           if (caminho_do_fd(fd).find("/Viagem/") != std::string::npos) {
             errno = ENOSPC;
             return -1;
           }
           return ::write(fd, d, n);
         };
       },
       "falha-disco-cheio", std::make_error_code(std::errc::no_space_on_device), nullptr},
      {"nome tomado",
       [](ChamadasSistema& c) {
         c.renomear_sem_substituir = [](int dir, const char* de, const char* para) {
           if (::renameat2(dir, de, dir, para, RENAME_NOREPLACE) != 0) return -1;
           if (caminho_do_fd(dir).find("/Viagem") != std::string::npos) deixar_outro_arquivo(dir, para);
           return 0;
         };
       },
       "falha-nome-tomado", erro_nome_tomado(), "outro"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(destino);
    TrocaChamadas troca;
    chamadas_sistema().ligar = [](int, const char*, int, const char*) {
      errno = EPERM;  // what a FAT file system says
      return -1;
    };
    c.armar(chamadas_sistema());
    Item it = com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2020, 2, 2));
    it.albuns = {"Viagem"};
    auto r = organizar_em(analise_de({it}), destino);
    ASSERT_TRUE(r.resultado.ok());
    EXPECT_EQ(r.resultado->copiadas, 1u);
    EXPECT_EQ(r.resultado->albuns, 0u);
    ASSERT_EQ(r.resultado->problemas.size(), 1u);
    nucleo::ArgumentosDaFrase args;
    args.adicionar("album", std::string("Viagem"));
    args.adicionar("erro", frase(c.erro));
    EXPECT_EQ(r.resultado->problemas[0].motivo, nucleo::traduzir_frase("problema-album", &args));
    EXPECT_EQ(ler(biblioteca() / pasta_do_mes(2020, 2) / "a.png"), ler(origem / "a.png"));
    const fs::path no_album = biblioteca() / frase("pasta-albuns") / "Viagem" / "a.png";
    if (c.no_album) {
      EXPECT_EQ(ler_texto(no_album), c.no_album);
    } else {
      EXPECT_FALSE(fs::exists(no_album));
    }
    // The journal tells it as the result does, between the first line and the last.
    ASSERT_EQ(r.diario.entradas.size(), 3u);
    EXPECT_EQ(r.diario.entradas[1].tipo, TipoEntrada::Copia);
    EXPECT_EQ(r.diario.entradas[1].texto, r.resultado->problemas[0].item + ": " + r.resultado->problemas[0].motivo +
                                              " [" + c.sistema.message() + "]");
    EXPECT_NE(ler_texto(biblioteca() / "diario.txt").find(r.resultado->problemas[0].motivo), std::string::npos);
    EXPECT_FALSE(algum_parcial(biblioteca()));
  }
}

// A disk that fills up after the first kilobyte of any file in the 2019 folders, for plain writes and for copies
// made inside the kernel alike.
ssize_t escrever_ate_encher(int fd, const void* d, std::size_t n) {
  if (caminho_do_fd(fd).find("/2019/") != std::string::npos) {
    const off_t pos = ::lseek(fd, 0, SEEK_CUR);
    if (pos >= 1024) {
      errno = ENOSPC;
      return -1;
    }
    n = std::min<std::size_t>(n, 1024 - static_cast<std::size_t>(pos));
  }
  return ::write(fd, d, n);
}

ssize_t copiar_ate_encher(int de, int para, std::size_t n) {
  if (caminho_do_fd(para).find("/2019/") != std::string::npos) {
    const off_t pos = ::lseek(para, 0, SEEK_CUR);
    if (pos >= 1024) {
      errno = ENOSPC;
      return -1;
    }
    n = std::min<std::size_t>(n, 1024 - static_cast<std::size_t>(pos));
  }
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

ssize_t sem_copia_no_nucleo(int, int, std::size_t) {
  errno = EXDEV;
  return -1;
}

TEST_F(Organizacao, DiscoCheioNaoDeixaCopiaPelaMetadeNemContada) {
  for (const bool no_nucleo : {true, false}) {
    TrocaChamadas troca;
    chamadas_sistema().escrever = &escrever_ate_encher;
    chamadas_sistema().copiar_intervalo = no_nucleo ? &copiar_ate_encher : &sem_copia_no_nucleo;
    const fs::path origem = this->origem / std::to_string(no_nucleo);
    const fs::path destino = this->destino / std::to_string(no_nucleo);
    Bytes grande(300'000, 0x42);
    Bytes grande_jpeg = jpeg_sem_exif(8);
    grande_jpeg.insert(grande_jpeg.end() - 2, 10'000, 0x11);
    const Analise a = analise_de({
        com_data(item_em_disco(origem / "grande.mov", grande), data(2019, 5, 5)),
        com_data(item_em_disco(origem / "grande.jpg", grande_jpeg), data(2019, 5, 5), FonteData::nome),
        item_em_disco(origem / "sem-data.mov", grande),
    });
    auto r = organizar_em(a, destino);
    ASSERT_TRUE(r.resultado.ok());
    ASSERT_EQ(r.resultado->problemas.size(), 2u);
    const std::string cheio = frase("falha-disco-cheio");
    EXPECT_EQ(r.resultado->problemas[0].motivo, cheio);
    EXPECT_EQ(r.resultado->problemas[1].motivo, cheio);
    EXPECT_EQ(r.resultado->copiadas, 1u);  // only the undated one, outside the full folder
    EXPECT_EQ(r.resultado->bytes, grande.size());
    const fs::path biblioteca = destino / frase("pasta-biblioteca");
    EXPECT_FALSE(algum_parcial(biblioteca));
    EXPECT_EQ(arquivos_sob(biblioteca / pasta_do_mes(2019, 5).parent_path()).size(), 0u);
  }
}

TEST_F(Organizacao, SemCopiaNoNucleoOArquivoEhLidoEEscrito) {
  TrocaChamadas troca;
  chamadas_sistema().copiar_intervalo = &sem_copia_no_nucleo;
  static int escritas = 0;
  escritas = 0;
  chamadas_sistema().escrever = [](int fd, const void* d, std::size_t n) -> ssize_t {
    ++escritas;
    return ::write(fd, d, n);
  };
  Bytes grande(3'000'000, 0x42);
  const Analise a = analise_de({com_data(item_em_disco(origem / "v.mov", grande), data(2019, 5, 5))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->copiadas, 1u);
  EXPECT_EQ(ler(biblioteca() / pasta_do_mes(2019, 5) / "v.mov"), grande);
  EXPECT_GE(escritas, 3);  // streamed in 1 MiB pieces
}

TEST_F(Organizacao, FechamentoQueFalhaEhCopiaQueFalha) {
  TrocaChamadas troca;
  chamadas_sistema().fechar = [](int fd) {
    const std::string caminho = caminho_do_fd(fd);
    const bool na_biblioteca = caminho.ends_with(".parcial") && caminho.find("/2019/") != std::string::npos;
    ::close(fd);
    if (na_biblioteca) {
      errno = EIO;
      return -1;
    }
    return 0;
  };
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 5, 5))});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->copiadas, 0u);
  ASSERT_EQ(r.resultado->problemas.size(), 1u);
  EXPECT_EQ(r.resultado->problemas[0].motivo, frase("falha-entrada-saida"));
  EXPECT_FALSE(algum_parcial(biblioteca()));
}

TEST_F(Organizacao, DiscoCheioDeVerdadeNumTmpfsPequeno) {
  const fs::path ponto = tmp / "pequeno";
  fs::create_directories(ponto);
  if (::mount("tmpfs", ponto.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Desmonta {
    fs::path p;
    ~Desmonta() { ::umount2(p.c_str(), MNT_DETACH); }
  } desmonta{ponto};
  Bytes grande(150'000, 0x42);
  const Analise a = analise_de({
      com_data(item_em_disco(origem / "pequena.png", bytes_de("cabe")), data(2019, 5, 5)),
      com_data(item_em_disco(origem / "grande.mov", grande), data(2019, 5, 5)),
  });
  // The library fits when the run begins; another program fills the disk once it has.
  const Bytes enche(150'000, 0x17);
  auto progresso = progresso_a_cada_item([&](std::uint64_t n) {
    if (n == 0) gravar(ponto / "enche", enche);
  });
  Diario diario;
  std::atomic<bool> cancelar{false};
  const Rodada r{organizar(a, {ponto, false, false}, diario, cancelar, progresso), Diario{}};
  // The reports fit in what is left, so the run ends with its result.
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
  EXPECT_EQ(ler(ponto / "enche"), enche);
  EXPECT_EQ(r.resultado->copiadas, 1u);
  ASSERT_EQ(r.resultado->problemas.size(), 1u);
  EXPECT_EQ(r.resultado->problemas[0].motivo, frase("falha-disco-cheio"));
  // The journal says it in both words: the user's, and the system's own for whoever diagnoses.
  EXPECT_NE(
      ler_texto(r.resultado->pasta / "diario.txt").find(frase("falha-disco-cheio") + " [No space left on device]"),
      std::string::npos);
  EXPECT_FALSE(algum_parcial(r.resultado->pasta));
}

TEST_F(Organizacao, ParadaAntesDoPrimeiroItem) {
  Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 5, 5))});
  a.resumo.copias_iguais = 4;
  a.resumo.bytes_iguais = 400;
  auto r = organizar_em(a, destino, false, false, /*cancelado=*/true);
  ASSERT_TRUE(r.resultado.ok());
  std::vector<std::string> tags;
  for (const auto& e : r.diario.entradas) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"início", "cancelado", "fim"}));
  EXPECT_EQ(r.resultado->copiadas, 0u);
  EXPECT_EQ(r.resultado->bytes, 0u);
  EXPECT_TRUE(r.resultado->interrompida);
  EXPECT_EQ(r.resultado->nao_copiadas, 1u);
  EXPECT_EQ(r.resultado->iguais_deixadas, 4u);
  EXPECT_EQ(r.resultado->bytes_economizados, 400u);
  std::vector<std::string> esperados = {r.resultado->relatorio.filename().string(), "diario.txt", "relatorio.json"};
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(arquivos_sob(biblioteca()), esperados);
  EXPECT_NE(ler_texto(biblioteca() / "relatorio.json").find("\"copia\": null"), std::string::npos);
}

TEST_F(Organizacao, ProgressoAntesDeCadaItemEUmUltimo) {
  const Analise a =
      analise_de({item_em_disco(origem / "a.mov", bytes_de("a")), item_em_disco(origem / "b.mov", bytes_de("b"))});
  std::vector<std::string> eventos;
  // A clock that moves a second per reading, so the throttle lets every report through.
  auto agora = std::chrono::steady_clock::now();
  Progresso progresso([&](std::string_view, const std::string& p) { eventos.push_back(p); }, "organizando",
                      [&] { return agora += std::chrono::seconds(1); });
  Diario diario;
  std::atomic<bool> cancelar{false};
  // Copied one after the other on the run's thread: each copy has ended before the next item is named.
  auto r = organizar_com(a, {destino, false, false}, diario, cancelar, progresso, 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(eventos, (std::vector<std::string>{
                         R"({"etapa":"copiando","feitos":0,"total":2,"atual":"a.mov"})",
                         R"({"etapa":"copiando","feitos":1,"total":2,"atual":"b.mov"})",
                         R"({"etapa":"copiando","feitos":2,"total":2,"atual":""})",
                     }));
}

// On copying threads the counter reads the copies that have ended, in whatever order: never more than the files
// on disk, never less than the items settled, never going back; every kept item is named once, in the run's order,
// and the last report is the full count. A stopped run ends on what it settled.
TEST_F(Organizacao, ContadorLeAsCopiasFeitas) {
  std::vector<Item> itens;
  for (int i = 0; i < 40; ++i) {
    // A large file first: it holds back only itself.
    const std::size_t tamanho = i == 0 ? std::size_t{6} << 20 : 1000;
    itens.push_back(com_data(item_em_disco(origem / ("f" + std::to_string(i) + ".mov"),
                                           std::vector<std::uint8_t>(tamanho, static_cast<std::uint8_t>(i))),
                             data(2019, 1, 1 + static_cast<unsigned>(i % 28)), FonteData::nome));
  }
  const Analise a = analise_de(itens);
  for (const bool parar : {false, true}) {
    for (const unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(std::to_string(threads) + (parar ? " stopped" : ""));
      const fs::path dest = tmp / ("contador" + std::to_string(threads) + (parar ? "p" : "")) / "destino";
      fs::create_directories(dest);
      std::vector<nlohmann::json> eventos;
      std::vector<std::uint64_t> no_disco;
      std::atomic<bool> cancelar{false};
      auto agora = std::chrono::steady_clock::now();
      Progresso progresso(
          [&](std::string_view, const std::string& p) {
            eventos.push_back(nlohmann::json::parse(p));
            std::uint64_t arquivos = 0;
            for (const auto& e : fs::recursive_directory_iterator(dest)) arquivos += e.is_regular_file() ? 1 : 0;
            no_disco.push_back(arquivos);
            if (parar && eventos.back()["atual"] == "f20.mov") cancelar.store(true);
          },
          "organizando", [&] { return agora += std::chrono::seconds(1); });
      Diario diario;
      auto r = organizar_com(a, {dest, false, false}, diario, cancelar, progresso, threads);
      ASSERT_TRUE(r.ok());
      ASSERT_FALSE(eventos.empty());
      std::vector<std::string> nomeados;
      std::uint64_t antes = 0;
      for (std::size_t i = 0; i < eventos.size(); ++i) {
        const auto feitos = eventos[i]["feitos"].get<std::uint64_t>();
        EXPECT_EQ(eventos[i]["total"], itens.size());
        // A stopped run's last report reads what it settled: copies ended after the stop are removed again.
        if (!(parar && i + 1 == eventos.size())) {
          EXPECT_GE(feitos, antes) << i;
        }
        if (i + 1 < eventos.size()) {
          EXPECT_LE(feitos, no_disco[i]) << i;
        }
        antes = feitos;
        if (eventos[i]["atual"] != "") nomeados.push_back(eventos[i]["atual"]);
      }
      const auto& ultimo = eventos.back();
      EXPECT_EQ(ultimo["atual"], "");
      if (parar) {
        ASSERT_TRUE(r->interrompida);
        EXPECT_EQ(ultimo["feitos"], itens.size() - r->nao_copiadas);
        EXPECT_EQ(nomeados.back(), "f20.mov");
      } else {
        EXPECT_EQ(ultimo["feitos"], itens.size());
        ASSERT_EQ(nomeados.size(), itens.size());
        for (std::size_t i = 0; i < nomeados.size(); ++i) {
          EXPECT_EQ(nomeados[i], "f" + std::to_string(i) + ".mov");
        }
      }
    }
  }
}

TEST_F(Organizacao, ProblemasDeLeituraVemDepoisDosDeCopia) {
  Item ruim;
  ruim.nome = "ruim.jpg";
  ruim.onde = Disco{origem / "ruim.jpg"};
  ruim.erro = "Permission denied";
  Item sumiu = com_data(item_em_disco(origem / "sumiu.png", bytes_de("x")), data(2019, 1, 1));
  Analise a = analise_de({ruim, sumiu});
  a.unicas = {1};
  fs::remove(origem / "sumiu.png");
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  ASSERT_EQ(r.resultado->problemas.size(), 2u);
  EXPECT_EQ(r.resultado->problemas[0].item, (origem / "sumiu.png").string());
  EXPECT_EQ(r.resultado->problemas[1].item, (origem / "ruim.jpg").string());
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", std::string("Permission denied"));
  EXPECT_EQ(r.resultado->problemas[1].motivo, nucleo::traduzir_frase("problema-ler", &args));
}

// From the analysis to the library: a damaged archive and a folder that could not be listed reach the result's
// problems, the journal, relatorio.json and the HTML report as not copied; the photos beside them are copied.
TEST_F(Organizacao, ZipDanificadoEPastaIlegivelSaoListadosComoNaoCopiados) {
  gravar(origem / "boa.jpg", jpeg_sem_exif(1));
  gravar(origem / "takeout-002.zip", std::string("PK\x03\x04 the rest never came"));
  gravar(origem / "fechada" / "IMG_1.jpg", jpeg_sem_exif(2));
  fs::permissions(tmp.caminho(), fs::perms::all);
  fs::permissions(origem, fs::perms::all);
  for (const auto& e : fs::recursive_directory_iterator(origem)) fs::permissions(e.path(), fs::perms::all);
  fs::permissions(origem / "fechada", fs::perms::none);
  std::optional<nucleo::Resultado<Analise, Erro>> analise;
  {
    apoio::ComoOutroUsuario outro;  // root reads any folder: the analysis looks as another user would
    std::atomic<bool> cancelar{false};
    auto progresso = Progresso::mudo();
    analise.emplace(analisar({origem}, cancelar, progresso));
  }
  fs::permissions(origem / "fechada", fs::perms::owner_all);
  ASSERT_TRUE(analise->ok());
  EXPECT_EQ((*analise)->resumo.com_problema, 2u);

  auto r = organizar_em(**analise, destino);
  ASSERT_TRUE(r.resultado.ok());
  EXPECT_EQ(r.resultado->copiadas, 1u);
  nucleo::ArgumentosDaFrase sistema;
  sistema.adicionar("erro", frase("falha-sem-permissao"));
  const auto ler_com = [](const std::string& erro) {
    nucleo::ArgumentosDaFrase args;
    args.adicionar("erro", erro);
    return nucleo::traduzir_frase("problema-ler", &args);
  };
  const std::vector<std::pair<std::string, std::string>> esperados = {
      {(origem / "takeout-002.zip").native(), ler_com(frase("zip-danificado"))},
      {(origem / "fechada").native(), ler_com(nucleo::traduzir_frase("pasta-ilegivel", &sistema))},
  };
  // The journal keeps the system's own text after the reason in the user's language.
  const std::vector<std::string> do_sistema = {"Zip archive inconsistent", "Permission denied"};
  ASSERT_EQ(r.resultado->problemas.size(), esperados.size());
  const std::string diario = ler_texto(r.resultado->pasta / "diario.txt");
  const auto json = nlohmann::json::parse(ler_texto(r.resultado->pasta / "relatorio.json"));
  const std::string html = ler_texto(r.resultado->relatorio);
  for (std::size_t k = 0; k < esperados.size(); ++k) {
    const auto& [item, motivo] = esperados[k];
    SCOPED_TRACE(item);
    EXPECT_EQ(r.resultado->problemas[k].item, item);
    EXPECT_EQ(r.resultado->problemas[k].motivo, motivo);
    EXPECT_NE(diario.find(item + ": " + motivo + " [" + do_sistema[k] + "]\n"), std::string::npos);
    EXPECT_EQ(json["resultado"]["problemas"][k]["item"], item);
    EXPECT_EQ(json["resultado"]["problemas"][k]["motivo"], motivo);
    EXPECT_NE(html.find(na_pagina(item)), std::string::npos);
  }
}

TEST_F(Organizacao, DestinoQueNaoPodeSerCriado) {
  gravar(tmp / "arquivo", bytes_de("x"));
  const Analise a = analise_de({item_em_disco(origem / "a.mov", bytes_de("a"))});
  auto r = organizar_em(a, tmp / "arquivo" / "dentro");
  ASSERT_FALSE(r.resultado.ok());
  EXPECT_EQ(r.resultado.erro().tipo, Erro::Tipo::Destino);
  EXPECT_TRUE(r.diario.entradas.empty());
}

// A report that cannot be written does not lose the run: the result still carries its counts and problems and says
// which report is missing and why; the copies stay, and the other reports are still tried.
TEST_F(Organizacao, RelatorioQueNaoPodeSerGravadoFicaNoResultado) {
  TrocaChamadas troca;
  chamadas_sistema().escrever = [](int fd, const void* d, std::size_t n) -> ssize_t {
    if (fs::path(caminho_do_fd(fd)).filename().string().starts_with("relatorio.json")) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, d, n);
  };
  Item ilegivel = item_em_disco(origem / "b.mov", bytes_de("b"));
  ilegivel.erro = "Permission denied";
  const Analise a = analise_de({item_em_disco(origem / "a.mov", bytes_de("a")), ilegivel});
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
  EXPECT_EQ(r.resultado->copiadas, 2u);
  EXPECT_EQ(r.resultado->problemas.size(), 1u);
  EXPECT_EQ(r.resultado->relatorios_nao_gravados, std::vector<fs::path>{biblioteca() / "relatorio.json"});
  EXPECT_EQ(r.resultado->erro_relatorios, frase("falha-disco-cheio"));
  EXPECT_TRUE(fs::exists(biblioteca() / frase("pasta-sem-data") / "a.mov"));  // the copies stay
  EXPECT_FALSE(fs::exists(biblioteca() / "relatorio.json"));
  EXPECT_TRUE(fs::exists(r.resultado->relatorio));
  EXPECT_TRUE(fs::exists(biblioteca() / "diario.txt"));
  EXPECT_FALSE(algum_parcial(biblioteca()));
  // The reply gains what it needs to say so; every member it had stays.
  const auto j = resultado_organizacao_json(*r.resultado);
  EXPECT_EQ(j["relatorios_nao_gravados"], nlohmann::ordered_json::array({(biblioteca() / "relatorio.json").string()}));
  EXPECT_EQ(j["erro_relatorios"], r.resultado->erro_relatorios);
  EXPECT_EQ(j["copiadas"], 2u);
  EXPECT_EQ(j["problemas"].size(), 1u);
}

// The report file the disk fills up in (its name, or its name's start for the page) and how much of it fits.
const char* g_relatorio_cheio = nullptr;
ssize_t encher_no_relatorio(int fd, const void* d, std::size_t n) {
  if (fs::path(caminho_do_fd(fd)).filename().string().starts_with(g_relatorio_cheio)) {
    const off_t pos = ::lseek(fd, 0, SEEK_CUR);
    if (pos >= 100) {
      errno = ENOSPC;
      return -1;
    }
    n = std::min<std::size_t>(n, 100 - static_cast<std::size_t>(pos));
  }
  return ::write(fd, d, n);
}

TEST_F(Organizacao, DiscoCheioNosRelatoriosNaoDeixaArquivoCortado) {
  const std::string pagina = frase("relatorio-arquivo") + ".html";
  const std::string cheio = frase("falha-disco-cheio");
  // The one that fails is absent, with no partial file; the others are whole.
  const std::vector<std::string> ordem = {"relatorio.json", pagina, "diario.txt"};
  for (std::size_t falha = 0; falha < ordem.size(); ++falha) {
    TrocaChamadas troca;
    g_relatorio_cheio = ordem[falha].c_str();
    chamadas_sistema().escrever = &encher_no_relatorio;
    const fs::path destino = this->destino / std::to_string(falha);
    const Analise a = analise_de({item_em_disco(origem / "a.mov", bytes_de("a"))});
    auto r = organizar_em(a, destino);
    ASSERT_TRUE(r.resultado.ok()) << ordem[falha];
    const fs::path raiz = destino / frase("pasta-biblioteca");
    EXPECT_EQ(r.resultado->relatorios_nao_gravados, std::vector<fs::path>{raiz / ordem[falha]});
    EXPECT_EQ(r.resultado->erro_relatorios, cheio);
    EXPECT_TRUE(fs::exists(raiz / frase("pasta-sem-data") / "a.mov"));
    for (std::size_t i = 0; i < ordem.size(); ++i) EXPECT_EQ(fs::exists(raiz / ordem[i]), i != falha) << ordem[i];
    EXPECT_FALSE(algum_parcial(raiz)) << ordem[falha];
    if (falha != 0) {
      EXPECT_TRUE(ler_texto(raiz / "relatorio.json").ends_with("\n}"));
    }
    if (falha != 1) {
      EXPECT_TRUE(ler_texto(raiz / pagina).ends_with("</html>"));
    }
    // The journal, written last, names the report that is missing and why.
    if (falha != 2) {
      nucleo::ArgumentosDaFrase args;
      args.adicionar("arquivo", ordem[falha]);
      args.adicionar("motivo", nucleo::para_diario(nucleo::motivo_do_sistema(ENOSPC)));
      EXPECT_NE(ler_texto(raiz / "diario.txt").find(nucleo::traduzir_frase("diario-relatorio-nao-gravado", &args)),
                std::string::npos)
          << ordem[falha];
    }
  }
}

// How the destination's drive fails a copy of a.mov (its partial file, by name), for the test below.
int g_erro_no_destino = 0;  // 0: a write that takes nothing
bool e_copia_parcial(int fd) {
  const std::string nome = fs::path(caminho_do_fd(fd)).filename().string();
  return nome.starts_with("a.mov") && nome.ends_with(".parcial");
}
ssize_t escrever_recusado(int fd, const void* d, std::size_t n) {
  if (!e_copia_parcial(fd)) return ::write(fd, d, n);
  if (g_erro_no_destino == 0) return 0;
  errno = g_erro_no_destino;
  return -1;
}
// The partial copy is deleted (by someone else) just before it is given its name.
int renomear_sem_a_parcial(int dir, const char* de, const char* para) {
  if (std::string_view(de).starts_with("a.mov")) ::unlinkat(dir, de, 0);
  return ::renameat2(dir, de, dir, para, RENAME_NOREPLACE);
}

// A copy the destination's drive refuses is told as the drive's doing, in the user's language: no "permission"
// that is not missing, no English text of the system, no source charged with a copy deleted on the destination.
// The system's own text stays in the journal.
TEST_F(Organizacao, FalhasDoDiscoDeDestinoComFrasePropria) {
  struct Caso {
    int erro;           // of the write; -1: the partial copy vanishes instead
    const char* frase;  // the reason the problem reads
    std::string sistema;
  };
  const std::vector<Caso> casos = {
      {EPERM, "falha-destino-recusou", std::strerror(EPERM)},
      {EINVAL, "falha-destino-recusou", std::strerror(EINVAL)},
      {EBADF, "falha-descritor", std::strerror(EBADF)},
      {0, "falha-escrita-incompleta", "failed to write whole buffer"},
      {-1, "falha-copia-sumiu", std::strerror(ENOENT)},
  };
  struct Volta {
    nucleo::CodigoIdioma idioma;
    ~Volta() { nucleo::definir_idioma_atual(idioma); }
  } volta{nucleo::idioma_atual()};
  for (const char* idioma : {"pt-BR", "ja", "ar"}) {
    nucleo::definir_idioma_atual(idioma);
    for (std::size_t i = 0; i < casos.size(); ++i) {
      const Caso& c = casos[i];
      TrocaChamadas troca;
      chamadas_sistema().copiar_intervalo = &sem_copia_no_nucleo;
      if (c.erro >= 0) {
        g_erro_no_destino = c.erro;
        chamadas_sistema().escrever = &escrever_recusado;
      } else {
        chamadas_sistema().renomear_sem_substituir = &renomear_sem_a_parcial;
      }
      const fs::path destino = this->destino / idioma / std::to_string(i);
      const fs::path fonte = origem / idioma / std::to_string(i) / "a.mov";
      const Analise a = analise_de({item_em_disco(fonte, bytes_de("filme"))});
      auto r = organizar_em(a, destino);
      ASSERT_TRUE(r.resultado.ok()) << c.frase;
      ASSERT_EQ(r.resultado->problemas.size(), 1u) << c.frase;
      EXPECT_EQ(r.resultado->problemas[0].motivo, frase(c.frase)) << idioma << " " << c.frase;
      EXPECT_EQ(r.resultado->problemas[0].motivo.find(c.sistema), std::string::npos) << idioma << " " << c.frase;
      const fs::path raiz = destino / frase("pasta-biblioteca");
      EXPECT_NE(ler_texto(raiz / "diario.txt").find(frase(c.frase) + " [" + c.sistema + "]"), std::string::npos)
          << idioma << " " << c.frase;
      EXPECT_FALSE(algum_parcial(raiz)) << c.frase;
      EXPECT_EQ(ler_texto(fonte), "filme");
    }
  }
}

TEST_F(Organizacao, NomesQueNaoSaoUtf8ChegamAoDiarioEAosRelatorios) {
  const fs::path estranho = origem / "caf\xe9.png";  // Latin-1 byte, not UTF-8
  const Analise a = analise_de({com_data(item_em_disco(estranho, bytes_de("x")), data(2019, 1, 1))});
  fs::remove(estranho);  // so that its failure shows in the journal
  auto r = organizar_em(a, destino);
  ASSERT_TRUE(r.resultado.ok());
  const std::string diario = ler_texto(biblioteca() / "diario.txt");
  EXPECT_NE(diario.find("caf\uFFFD.png: "), std::string::npos);
  const std::string json = ler_texto(biblioteca() / "relatorio.json");
  EXPECT_NE(json.find("caf\uFFFD.png"), std::string::npos);
}

TEST_F(Organizacao, MudarOIdiomaNoMeioNaoPerdeORelatorio) {
  const auto antes = nucleo::idioma_atual();
  const std::string relatorio_pt = frase("relatorio-arquivo") + ".html";
  const Analise a = analise_de({item_em_disco(origem / "a.mov", bytes_de("a")),
                                com_data(item_em_disco(origem / "b.mov", bytes_de("b")), data(2019, 3, 7))});
  // The language changes when the first item is reported, before anything is copied.
  Progresso progresso([](std::string_view, const std::string&) { nucleo::definir_idioma_atual("en"); }, "organizando");
  Diario diario;
  std::atomic<bool> cancelar{false};
  auto r = organizar(a, {destino, false, false}, diario, cancelar, progresso);
  const std::string sem_data_en = frase("pasta-sem-data");
  const fs::path mes_en = pasta_do_mes(2019, 3);
  nucleo::definir_idioma_atual(antes);
  ASSERT_TRUE(r.ok());
  // The page is written where the result says, under the name looked up when the run began.
  EXPECT_EQ(r->relatorio.filename(), relatorio_pt);
  EXPECT_TRUE(fs::exists(r->relatorio));
  // Folders chosen after the change carry the new language's names.
  EXPECT_TRUE(fs::exists(r->pasta / sem_data_en / "a.mov"));
  EXPECT_TRUE(fs::exists(r->pasta / mes_en / "b.mov"));
}

// Many photos of one name in one month, and in one album: the copies and the album links count up as they always
// did, a name taken meanwhile by another program is skipped, and each link is a link to its own copy (named after
// the copy).
TEST_F(Organizacao, MuitasFotosDeUmNomeContamParaCima) {
  const unsigned meses[] = {3, 3, 3, 3, 3, 3, 4, 5};
  std::vector<Item> itens;
  for (std::size_t i = 0; i < std::size(meses); ++i) {
    Item it = com_data(item_em_disco(origem / std::to_string(i) / "foto.jpg", bytes_de("foto " + std::to_string(i))),
                       data(2019, meses[i], 7), FonteData::exif);
    it.albuns = {"Viagem"};
    itens.push_back(std::move(it));
  }
  const fs::path marco = biblioteca() / pasta_do_mes(2019, 3);
  const fs::path album = biblioteca() / frase("pasta-albuns") / "Viagem";
  auto progresso = progresso_a_cada_item([&](std::uint64_t n) {
    if (n != 3) return;
    gravar(marco / "foto (5).jpg", bytes_de("de outro programa"));
    gravar(album / "foto (4).jpg", bytes_de("de outro programa"));
  });
  Diario diario;
  std::atomic<bool> cancelar{false};
  // On the run's own thread: with copying threads, a copy given its name before the other program's file appeared
  // may take a name before the one ahead of it has settled.
  auto r = organizar_com(analise_de(itens), {destino, false, false}, diario, cancelar, progresso, 0);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->problemas.empty());
  const std::vector<fs::path> copias = {marco / "foto.jpg",
                                        marco / "foto (2).jpg",
                                        marco / "foto (3).jpg",
                                        marco / "foto (4).jpg",
                                        marco / "foto (6).jpg",
                                        marco / "foto (7).jpg",
                                        biblioteca() / pasta_do_mes(2019, 4) / "foto.jpg",
                                        biblioteca() / pasta_do_mes(2019, 5) / "foto.jpg"};
  const std::vector<std::string> links = {"foto.jpg",     "foto (2).jpg", "foto (3).jpg", "foto (4) (2).jpg",
                                          "foto (6).jpg", "foto (7).jpg", "foto (5).jpg", "foto (8).jpg"};
  for (std::size_t i = 0; i < itens.size(); ++i) {
    EXPECT_EQ(ler_texto(copias[i]), "foto " + std::to_string(i)) << copias[i];
    struct stat copia, link;
    ASSERT_EQ(::stat(copias[i].c_str(), &copia), 0);
    ASSERT_EQ(::stat((album / links[i]).c_str(), &link), 0) << links[i];
    EXPECT_EQ(copia.st_ino, link.st_ino) << links[i];
  }
  EXPECT_EQ(ler_texto(marco / "foto (5).jpg"), "de outro programa");
  EXPECT_EQ(ler_texto(album / "foto (4).jpg"), "de outro programa");
}

// A path as a sentence holds it: isolated left to right.
std::string ltr(const std::string& caminho) { return "\u2066" + caminho + "\u2069"; }

// The error text a refused or failed run shows, as the command layer shows it.
std::string erro_com(std::string_view id, std::initializer_list<std::pair<std::string_view, std::string>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

// A destination that is a source, or lies inside one (also through a link), is refused before anything is written;
// a source inside the destination is no problem.
TEST_F(Organizacao, DestinoDentroDeUmaOrigemEhRecusado) {
  Analise a = analise_de({com_data(item_em_disco(origem / "album" / "a.png", bytes_de("a")), data(2019, 3, 7))});
  const fs::path outra = tmp / "outra origem";
  fs::create_directories(outra);
  a.origens = {outra, origem};
  fs::create_directory_symlink(origem / "album", tmp / "atalho");
  struct Caso {
    fs::path destino;
    bool recusado;
  };
  const Caso casos[] = {
      {origem, true},
      {origem / "album", true},
      {origem / "nova" / "pasta", true},  // does not exist yet
      {tmp / "atalho" / "x", true},
      {origem / ".." / "origem" / "y", true},
      {tmp / "origem2", false},  // a neighbour whose name begins like the source's
      {tmp.caminho(), false},
  };
  for (const Caso& c : casos) {
    const auto antes = arquivos_sob(tmp.caminho());
    auto r = organizar_em(a, c.destino);
    if (!c.recusado) {
      ASSERT_TRUE(r.resultado.ok()) << c.destino;
      EXPECT_EQ(r.resultado->copiadas, 1u) << c.destino;
      fs::remove_all(r.resultado->pasta);
      continue;
    }
    ASSERT_FALSE(r.resultado.ok()) << c.destino;
    EXPECT_EQ(r.resultado.erro().tipo, Erro::Tipo::Destino);
    EXPECT_EQ(r.resultado.erro().erro, erro_com("erro-destino-na-origem", {{"origem", ltr(origem.string())}}))
        << c.destino;
    EXPECT_TRUE(r.diario.entradas.empty());
    EXPECT_EQ(arquivos_sob(tmp.caminho()), antes) << c.destino;
    EXPECT_FALSE(fs::exists(origem / "nova")) << c.destino;
  }
}

TEST_F(Organizacao, DestinoSemEspacoEhRecusadoAntesDeTudo) {
  Item grande = com_data(item_em_disco(origem / "v.mov", bytes_de("pouco")), data(2019, 3, 7));
  grande.tamanho = std::uint64_t{1} << 60;  // more than any disk here holds
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7)), grande});
  auto r = organizar_em(a, destino / "ainda" / "nao existe");
  ASSERT_FALSE(r.resultado.ok());
  EXPECT_EQ(r.resultado.erro().tipo, Erro::Tipo::Destino);
  // The free space itself changes with whatever else runs here: the text around it is checked.
  const std::string precisa = nucleo::tamanho_legivel((std::uint64_t{1} << 60) + 1);
  const std::string modelo = erro_com("erro-sem-espaco", {{"precisa", precisa}, {"livre", "@"}});
  const std::string& erro = r.resultado.erro().erro;
  EXPECT_TRUE(erro.starts_with(modelo.substr(0, modelo.find('@')))) << erro;
  EXPECT_TRUE(erro.ends_with(modelo.substr(modelo.find('@') + 1))) << erro;
  EXPECT_TRUE(r.diario.entradas.empty());
  EXPECT_FALSE(fs::exists(destino));
}

// The run holds its library folder open: a rename of the destination in the middle of the run changes nothing it
// writes, and a folder of the same name made meanwhile at the old place is never written into; a removed library
// ends the run with its own error and nothing written anywhere else.
TEST_F(Organizacao, ABibliotecaEhSeguradaPeloDescritor) {
  std::vector<Item> itens;
  for (int i = 0; i < 8; ++i) {
    Item it = com_data(item_em_disco(origem / std::to_string(i) / "foto.jpg", bytes_de("foto " + std::to_string(i))),
                       data(2019, static_cast<unsigned>(1 + i % 3), 7), FonteData::exif);
    if (i % 2 == 0) it.albuns = {"Viagem"};
    itens.push_back(std::move(it));
  }
  const Analise a = analise_de(itens);
  for (const bool remover : {false, true}) {
    for (const unsigned threads : {0u, 2u}) {
      if (remover && threads > 0) continue;  // a folder cannot be removed for sure while threads write into it
      const std::string nome = std::string(remover ? "remover" : "renomear") + std::to_string(threads);
      const fs::path dest = tmp / nome / "destino";
      const fs::path movido = tmp / nome / "movido";
      const fs::path lixo = tmp / nome / "lixo";
      const fs::path antiga = dest / frase("pasta-biblioteca");
      auto progresso = progresso_a_cada_item([&](std::uint64_t n) {
        if (n != 3) return;
        if (remover) {
          fs::rename(antiga, lixo);
          fs::remove_all(lixo);
        } else {
          fs::rename(dest, movido);
        }
        fs::create_directories(antiga);  // another library, made meanwhile under the old name
      });
      Diario diario;
      std::atomic<bool> cancelar{false};
      auto r = organizar_com(a, {dest, false, false}, diario, cancelar, progresso, threads);
      EXPECT_TRUE(fs::is_empty(antiga)) << nome;
      EXPECT_EQ(arquivos_sob(dest), std::vector<std::string>{}) << nome;
      if (remover) {
        EXPECT_FALSE(fs::exists(lixo)) << nome;
        ASSERT_FALSE(r.ok()) << nome;
        EXPECT_EQ(r.erro().tipo, Erro::Tipo::Destino);
        EXPECT_EQ(r.erro().erro, erro_com("erro-biblioteca-removida", {{"pasta", ltr(antiga.string())}}));
        continue;
      }
      ASSERT_TRUE(r.ok()) << nome;
      const fs::path agora = movido / frase("pasta-biblioteca");
      EXPECT_EQ(r->pasta, agora) << nome;
      EXPECT_EQ(r->relatorio.parent_path(), agora) << nome;
      EXPECT_EQ(r->copiadas, itens.size()) << nome;
      EXPECT_TRUE(r->problemas.empty()) << nome;
      // Every copy, album link and report lies in the one library folder, where relatorio.json says.
      const auto json = nlohmann::json::parse(ler_texto(agora / "relatorio.json"));
      for (const auto& foto : json["fotos"]) {
        const fs::path copia = foto["copia"].get<std::string>();
        EXPECT_EQ(fs::relative(copia, agora).begin()->string().substr(0, 4), "2019") << copia;
        EXPECT_TRUE(fs::exists(copia)) << copia;
      }
      const auto na_biblioteca = arquivos_sob(agora);
      EXPECT_EQ(na_biblioteca.size(), itens.size() + itens.size() / 2 + 3) << nome;
      EXPECT_FALSE(algum_parcial(agora));
      EXPECT_TRUE(fs::exists(r->relatorio));
      EXPECT_TRUE(fs::exists(agora / "diario.txt"));
    }
  }
}

}  // namespace
}  // namespace fotos
