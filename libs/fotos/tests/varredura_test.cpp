// The source scan over generated folders and zips.
#include "analise/varredura.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "apoio/entradas_hostis.hpp"
#include "apoio/fuse.hpp"
#include "apoio/outro_usuario.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"
#include "base/abrir.hpp"
#include "base/tempo.hpp"
#include "leitura/conteudo.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/motivos.hpp"
#include "zip/cp437.hpp"

namespace {

using apoio::ComoOutroUsuario;
using apoio::Compressao;
using apoio::EntradaZip;
using apoio::gravar;
using apoio::gravar_zip;
using apoio::PastaTemporaria;
using fotos::Entrada;
using fotos::TipoMidia;
namespace fs = std::filesystem;

const char* JSON_TAKEOUT = R"({"title": "IMG_1.jpg", "photoTakenTime": {"timestamp": "1546430400"}})";

struct Coleta {
  std::vector<nlohmann::json> relatorios;
  std::chrono::steady_clock::time_point relogio{};  // before the reporter, whose constructor reads it
  fotos::Progresso progresso;
  Coleta()
      : progresso([this](std::string_view, const std::string& p) { relatorios.push_back(nlohmann::json::parse(p)); },
                  "lendo", [this] { return relogio += std::chrono::seconds(1); }) {}
};

fotos::Varredura varrer(const std::vector<fs::path>& origens, fotos::Progresso* p = nullptr) {
  std::atomic<bool> cancelar{false};
  auto mudo = fotos::Progresso::mudo();
  auto r = fotos::varrer_origens(origens, cancelar, p ? *p : mudo);
  if (!r) throw std::runtime_error("scan failed: " + r.erro().erro);
  return std::move(r).valor();
}

std::vector<std::string> locais(const fotos::Varredura& v) {
  std::vector<std::string> out;
  for (const auto& e : v.entradas) out.push_back(fotos::mostrar_local(e.onde));
  return out;
}

TEST(Nomes, IgnorarETipo) {
  for (const char* n : {".hidden.jpg", "._IMG_1.jpg", "Thumbs.db", "DESKTOP.INI", "desktop.ini", "."})
    EXPECT_TRUE(fotos::ignorar_nome(n)) << n;
  for (const char* n : {"", "IMG_1.jpg", "thumbs.db.jpg", "x.desktop.ini", "ＴＨＵＭＢＳ.db"})
    EXPECT_FALSE(fotos::ignorar_nome(n)) << n;

  struct Caso {
    const char* nome;
    TipoMidia tipo;
  };
  const Caso casos[] = {
      {"IMG_2.JPEG", TipoMidia::foto}, {"a.jpg", TipoMidia::foto},   {"a.HeIc", TipoMidia::foto},
      {"a.tiff", TipoMidia::foto},     {"a.CR3", TipoMidia::foto},   {"clip.MTS", TipoMidia::video},
      {"clip.m2ts", TipoMidia::video}, {"a.webm", TipoMidia::video}, {"photo.jpeg.txt", TipoMidia::outro},
      {"README", TipoMidia::outro},    {"file.", TipoMidia::outro},  {"a.json", TipoMidia::outro},
      {"a.zip", TipoMidia::outro},     {"a.jpgg", TipoMidia::outro}, {"jpg", TipoMidia::outro},
      {"a.JPＧ", TipoMidia::outro},    {"a.\xFF", TipoMidia::outro}, {"a.MP4", TipoMidia::video},
      {"a.İ", TipoMidia::outro},
  };
  for (const auto& c : casos) EXPECT_EQ(fotos::tipo_por_extensao(c.nome), c.tipo) << c.nome;
}

TEST(NomesDeZip, CodePage437) {
  EXPECT_EQ(fotos::decodificar_nome_zip("Fotos/IMG_1.jpg"), "Fotos/IMG_1.jpg");
  EXPECT_EQ(fotos::decodificar_nome_zip("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");  // valid UTF-8 stays
  // Not UTF-8: every byte is one code page 437 character, the lower half ASCII.
  EXPECT_EQ(fotos::decodificar_nome_zip("\x80\x9E\xA9\xB0\xC5\xE1\xE6\xFB\xFF"),
            "\u00C7\u20A7\u2310\u2591\u253C\u00DF\u00B5\u221A\u00A0");
  EXPECT_EQ(fotos::decodificar_nome_zip("a\x01\x7F\x81"), "a\x01\x7F\u00FC");
  // All 128 upper bytes decode to distinct characters, none of them ASCII or U+FFFD.
  std::set<std::string> vistos;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string c = fotos::cp437_para_utf8(std::string(1, static_cast<char>(b)));
    EXPECT_GE(c.size(), 2u);
    EXPECT_NE(c, "\xEF\xBF\xBD");
    vistos.insert(c);
  }
  EXPECT_EQ(vistos.size(), 128u);
}

TEST(Caminhada, OrdemPorBytesEProfundidadePrimeiro) {
  PastaTemporaria t;
  for (const char* n : {"b.jpg", "a/z.jpg", "a/b/c.jpg", "B.jpg", "a0.jpg", "\xC3\xA9.jpg", "a/a.jpg"})
    gravar(t / n, "x");
  fs::create_directories(t / "vazia");
  ASSERT_EQ(::mkfifo((t / "fila.jpg").c_str(), 0600), 0);
  fs::create_symlink(t / "b.jpg", t / "link.jpg");
  fs::create_symlink(t / "a", t / "link_pasta");
  fs::create_symlink(t / "nada", t / "quebrado.jpg");

  fotos::Caminhada c(t.caminho());
  std::vector<std::string> vistos;
  const std::size_t prefixo = t.caminho().native().size() + 1;
  while (auto p = c.proximo()) vistos.push_back(p->native().substr(prefixo));
  const std::vector<std::string> esperado = {"B.jpg",  "a/a.jpg", "a/b/c.jpg", "a/z.jpg",
                                             "a0.jpg", "b.jpg",   "link.jpg",  "\xC3\xA9.jpg"};
  EXPECT_EQ(vistos, esperado);
}

// a/1.jpg, b/2.jpg, b/c/4.jpg and c/3.jpg, where only the superuser may list b: open to everyone but b.
void com_b_fechada(const PastaTemporaria& t) {
  gravar(t / "a/1.jpg", "x");
  gravar(t / "b/2.jpg", "x");
  gravar(t / "b/c/4.jpg", "x");
  gravar(t / "c/3.jpg", "x");
  fs::permissions(t.caminho(), fs::perms::all);
  for (const auto* p : {"a", "b", "c", "b/c"}) fs::permissions(t / p, fs::perms::all);
  fs::permissions(t / "b", fs::perms::none);
}

TEST(Caminhada, PastaIlegivelPulaSoElaMesma) {
  PastaTemporaria t;
  com_b_fechada(t);
  std::vector<std::string> vistos;
  {
    ComoOutroUsuario outro;
    fotos::Caminhada c(t.caminho());
    while (auto p = c.proximo()) vistos.push_back(p->filename().native());
  }
  fs::permissions(t / "b", fs::perms::owner_all);
  EXPECT_EQ(vistos, (std::vector<std::string>{"1.jpg", "3.jpg"}));
}

// A folder below a source that cannot be listed is a problem of the scan, with its path and the system's reason;
// the rest of the source is listed as before. Its subfolders are not reached, so they are not told.
TEST(Varredura, PastaIlegivelViraProblema) {
  PastaTemporaria t;
  com_b_fechada(t);
  std::optional<fotos::Varredura> v;
  {
    ComoOutroUsuario outro;
    v = varrer({t.caminho()});
  }
  fs::permissions(t / "b", fs::perms::owner_all);
  EXPECT_EQ(locais(*v), (std::vector<std::string>{(t / "a/1.jpg").native(), (t / "c/3.jpg").native()}));
  ASSERT_EQ(v->problemas.size(), 1u);
  EXPECT_EQ(v->problemas[0].caminho, (t / "b").native());
  EXPECT_EQ(v->problemas[0].nome, "b");
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", std::string("sem permissão de acesso"));
  EXPECT_EQ(v->problemas[0].erro, nucleo::traduzir_frase("pasta-ilegivel", &args));
  EXPECT_EQ(v->problemas[0].sistema, "Permission denied");
}

// Everything a walk gives for each path, in order.
std::vector<std::string> percorrer(const fs::path& raiz, unsigned threads) {
  std::vector<std::string> dado;
  fotos::Caminhada c(raiz, threads);
  while (c.avancar()) {
    std::string linha = c.caminho() + '|' + (c.ligacao() ? "L" : "F") + '|' + std::string(c.nome()) + '|' + c.chave();
    for (const auto& p : c.pastas()) linha += '|' + p;
    dado.push_back(std::move(linha));
  }
  return dado;
}

TEST(Caminhada, AdiantadaPorVariasThreadsDaOMesmoQueUmaSo) {
  PastaTemporaria t;
  fs::permissions(t.caminho(), fs::perms::all);
  std::mt19937 sorteio(15);
  const std::vector<std::string> nomes = {"a", "B", "z z", "-x", "\xC3\xA9", "\xFF\xFE", "n\nl", "0", "a.b", "~"};
  const auto nome = [&](std::size_t k) { return nomes[sorteio() % nomes.size()] + std::to_string(k); };
  std::vector<fs::path> pastas = {t.caminho()};
  std::vector<fs::path> ilegiveis;
  for (std::size_t k = 0; k < 400; ++k) {
    const fs::path mae = pastas[sorteio() % pastas.size()];
    const fs::path nova = mae / nome(k);
    fs::create_directory(nova);
    fs::permissions(nova, fs::perms::all);
    pastas.push_back(nova);
    if (k % 37 == 5) ilegiveis.push_back(nova);
  }
  for (std::size_t k = 0; k < 1500; ++k) {
    const fs::path pasta = pastas[sorteio() % pastas.size()];
    const fs::path arquivo = pasta / (nome(k) + ".jpg");
    switch (k % 20) {
      case 0: fs::create_symlink(pastas[sorteio() % pastas.size()], arquivo); break;  // a link to a folder
      case 1: fs::create_symlink(pasta / "nada", arquivo); break;                     // a broken link
      case 2: ASSERT_EQ(::mkfifo(arquivo.c_str(), 0600), 0); break;
      case 3: fs::create_symlink(t / "alvo.jpg", arquivo); break;  // a link to a file
      default: gravar(arquivo, "x");
    }
  }
  gravar(t / "alvo.jpg", "x");
  for (const auto& p : ilegiveis) fs::permissions(p, fs::perms::none);
  std::vector<std::vector<std::string>> dados;
  {
    ComoOutroUsuario outro;
    for (const unsigned threads : {1u, 2u, 4u, 8u, 0u, 8u}) dados.push_back(percorrer(t.caminho(), threads));
  }
  for (const auto& p : ilegiveis) fs::permissions(p, fs::perms::all);
  const auto legivel = percorrer(t.caminho(), 1);
  ASSERT_GT(dados[0].size(), 500u);
  ASSERT_LT(dados[0].size(), legivel.size());  // the unreadable folders and what is below them were left out
  EXPECT_EQ(percorrer(t.caminho(), 8), legivel);
  for (std::size_t k = 1; k < dados.size(); ++k) EXPECT_EQ(dados[k], dados[0]) << "run " << k;
}

// Sizes and times read with each folder's listing are those a stat of the whole path gives, links included.
TEST(Varredura, TamanhoEHoraDaListagemIguaisAoStat) {
  PastaTemporaria t;
  std::mt19937 sorteio(7);
  for (int k = 0; k < 300; ++k) {
    const fs::path p = t / ("p" + std::to_string(k % 13)) / ("IMG_" + std::to_string(k) + ".jpg");
    gravar(p, std::string(sorteio() % 5000, 'x'));
    const timespec tempos[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(1'500'000'000 + sorteio() % 100'000'000), static_cast<long>(sorteio() % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), tempos, 0), 0);
  }
  fs::create_directories(t / "fora");
  gravar(t / "fora/alvo.jpg", std::string(123, 'y'));
  fs::create_symlink(t / "fora/alvo.jpg", t / "p0/ligacao.jpg");
  std::vector<fs::path> origens;
  for (int k = 12; k >= 0; --k) origens.push_back(t / ("p" + std::to_string(k)));
  const auto v = varrer(origens);
  ASSERT_EQ(v.entradas.size(), 301u);  // the link's file lies outside the sources: the link is listed
  for (const auto& e : v.entradas) {
    const auto& caminho = std::get<fotos::Disco>(e.onde).caminho;
    struct stat st {};
    ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
    EXPECT_EQ(e.tamanho, static_cast<std::uint64_t>(st.st_size)) << caminho.c_str();
    EXPECT_EQ(e.modificado, fotos::local_de_instante({static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                                      static_cast<std::uint32_t>(st.st_mtim.tv_nsec)}))
        << caminho.c_str();
  }
}

// A walk left halfway ends its helper threads with it.
TEST(Caminhada, AbandonadaNoMeio) {
  PastaTemporaria t;
  for (int a = 0; a < 50; ++a)
    for (int b = 0; b < 5; ++b) gravar(t / std::to_string(a) / std::to_string(b) / "f.jpg", "x");
  for (int vez = 0; vez < 20; ++vez) {
    fotos::Caminhada c(t.caminho(), 4);
    for (int k = 0; k < vez * 10 && c.avancar(); ++k) {
    }
  }
}

TEST(Varredura, OrigemIlegivelEncerraComOrigem) {
  PastaTemporaria t;
  gravar(t / "fechada/1.jpg", "x");
  fs::permissions(t.caminho(), fs::perms::all);
  fs::permissions(t / "fechada", fs::perms::none);
  std::atomic<bool> cancelar{false};
  auto p = fotos::Progresso::mudo();
  std::optional<nucleo::Resultado<fotos::Varredura, fotos::Erro>> r;
  {
    ComoOutroUsuario outro;
    r.emplace(fotos::varrer_origens({t / "fechada"}, cancelar, p));
  }
  fs::permissions(t / "fechada", fs::perms::owner_all);
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->erro().tipo, fotos::Erro::Tipo::Origem);
  // In the user's language, never the system's English text.
  EXPECT_EQ(r->erro().erro,
            "\u2066" + (t / "fechada").native() + "\u2069 (" + nucleo::traduzir_frase("falha-sem-permissao") + ")");
}

TEST(Varredura, PastaComTudo) {
  PastaTemporaria t;
  const fs::path raiz = t / "origem";
  gravar(raiz / "IMG_1.JPG", "12345");
  gravar(raiz / "sub/clip.MTS", "v");
  gravar(raiz / "sub/.hidden.jpg", "x");
  gravar(raiz / "sub/._IMG_1.jpg", "x");
  gravar(raiz / "sub/Thumbs.db", "x");
  gravar(raiz / "sub/DESKTOP.INI", "x");
  gravar(raiz / "sub/README", "x");
  gravar(raiz / "sub/photo.jpeg.txt", "x");
  gravar(raiz / "sub/file.", "x");
  gravar(raiz / ".oculta/dentro.jpg", "x");  // a hidden folder is still walked; only names of files are tested
  gravar(raiz / "Takeout/Google Fotos/Viagem/IMG_1.jpg.json", JSON_TAKEOUT);
  gravar(raiz / "\xFFnome.jpg", "x");
  gravar(raiz / "z\x01\x1B\n.jpg", "x");  // control characters are just part of the name

  Coleta coleta;
  const auto v = varrer({raiz}, &coleta.progresso);
  std::vector<std::string> nomes;
  for (const auto& e : v.entradas) nomes.push_back(e.nome);
  EXPECT_EQ(nomes, (std::vector<std::string>{"dentro.jpg", "IMG_1.JPG", "clip.MTS", "z\x01\x1B\n.jpg",
                                             "\xEF\xBF\xBDnome.jpg"}));
  ASSERT_EQ(v.entradas.size(), 5u);

  const Entrada& foto = v.entradas[1];
  EXPECT_EQ(foto.tipo, TipoMidia::foto);
  EXPECT_EQ(foto.tamanho, 5u);
  EXPECT_EQ(std::get<fotos::Disco>(foto.onde).caminho, raiz / "IMG_1.JPG");
  ASSERT_TRUE(foto.modificado);
  std::vector<std::string> pastas;
  for (const auto& c : raiz) pastas.push_back(c.native());
  EXPECT_EQ(foto.pastas, pastas);
  EXPECT_EQ(v.entradas[2].tipo, TipoMidia::video);
  EXPECT_EQ(v.entradas[2].pastas.back(), "sub");

  // The invalid byte is kept in the path and replaced only in the text.
  EXPECT_EQ(std::get<fotos::Disco>(v.entradas[4].onde).caminho.filename().native(), "\xFFnome.jpg");

  // The side file went to the map under its Takeout key.
  ASSERT_EQ(v.sidecars.count("takeout/google fotos/viagem"), 1u);
  EXPECT_EQ(v.sidecars.at("takeout/google fotos/viagem")[0].nome, "img_1.jpg");
  EXPECT_EQ(v.zips, 0u);
  EXPECT_TRUE(coleta.relatorios.empty());  // fewer than 500 entries, no archive
}

TEST(Varredura, ArquivoZip) {
  PastaTemporaria t;
  const fs::path zip = t / "export.zip";
  std::string interno;
  {
    PastaTemporaria t2;
    gravar_zip(t2 / "interno.zip", {{"dentro.jpg", "x"}});
    std::ifstream f(t2 / "interno.zip", std::ios::binary);
    interno.assign(std::istreambuf_iterator<char>(f), {});
  }
  gravar_zip(zip, {
                      {"Takeout/", ""},                                              // 0 folder
                      {"Takeout/Google Fotos/", ""},                                 // 1 folder
                      {"Takeout/Google Fotos/Viagem/IMG_1.jpg", "abc"},              // 2
                      {"Takeout/Google Fotos/Viagem/IMG_1.jpg.json", JSON_TAKEOUT},  // 3
                      {"Fotos\\IMG_2.jpg", "d"},       // 4 a backslash is part of the name
                      {"Pasta\\", ""},                 // 5 a trailing backslash: folder
                      {"caf\x82/f\x94to.jpg", "e"},    // 6 not UTF-8: code page 437
                      {"interno.zip", interno},        // 7 never opened
                      {"a/.hidden.jpg", "x"},          // 8
                      {"a/Thumbs.db", "x"},            // 9
                      {"a//b/clip.mp4", "vv"},         // 10 empty folder part kept
                      {"leia.txt", "x"},               // 11
                      {"\xC3\xA9t\xC3\xA9.png", "p"},  // 12 valid UTF-8 stays
                  });
  Coleta coleta;
  const auto v = varrer({zip}, &coleta.progresso);
  EXPECT_EQ(v.zips, 1u);
  ASSERT_EQ(v.entradas.size(), 5u);

  const auto& e0 = v.entradas[0];
  EXPECT_EQ(e0.nome, "IMG_1.jpg");
  EXPECT_EQ(e0.pastas, (std::vector<std::string>{"Takeout", "Google Fotos", "Viagem"}));
  EXPECT_EQ(e0.tamanho, 3u);
  EXPECT_FALSE(e0.modificado);
  const auto& z0 = std::get<fotos::Zip>(e0.onde);
  EXPECT_EQ(z0.zip, zip);
  EXPECT_EQ(z0.entrada, "Takeout/Google Fotos/Viagem/IMG_1.jpg");
  EXPECT_EQ(z0.indice, 2u);
  EXPECT_EQ(fotos::mostrar_local(e0.onde), zip.native() + " \u203A Takeout/Google Fotos/Viagem/IMG_1.jpg");

  EXPECT_EQ(v.entradas[1].nome, "Fotos\\IMG_2.jpg");
  EXPECT_TRUE(v.entradas[1].pastas.empty());
  EXPECT_EQ(std::get<fotos::Zip>(v.entradas[1].onde).indice, 4u);

  EXPECT_EQ(v.entradas[2].nome, "f\xC3\xB6to.jpg");                            // ö
  EXPECT_EQ(v.entradas[2].pastas, (std::vector<std::string>{"caf\xC3\xA9"}));  // é
  EXPECT_EQ(std::get<fotos::Zip>(v.entradas[2].onde).entrada, "caf\xC3\xA9/f\xC3\xB6to.jpg");

  EXPECT_EQ(v.entradas[3].nome, "clip.mp4");
  EXPECT_EQ(v.entradas[3].pastas, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(v.entradas[3].tipo, TipoMidia::video);
  EXPECT_EQ(std::get<fotos::Zip>(v.entradas[3].onde).indice, 10u);
  EXPECT_EQ(v.entradas[4].nome, "\xC3\xA9t\xC3\xA9.png");

  ASSERT_EQ(v.sidecars.count("takeout/google fotos/viagem"), 1u);
  // One report before the archive is opened, naming the archive's file name.
  ASSERT_EQ(coleta.relatorios.size(), 1u);
  EXPECT_EQ(coleta.relatorios[0]["atual"], "export.zip");
  EXPECT_EQ(coleta.relatorios[0]["etapa"], "listando");
}

TEST(Varredura, ZipDanificadoNaoConta) {
  PastaTemporaria t;
  gravar(t / "quebrado.zip", "PK\x03\x04 this is not an archive");
  gravar(t / "vazio.zip", "");
  gravar_zip(t / "bom.zip", {{"a.jpg", "x"}});
  // A valid archive cut in half loses its central directory.
  std::string bom;
  {
    std::ifstream f(t / "bom.zip", std::ios::binary);
    bom.assign(std::istreambuf_iterator<char>(f), {});
  }
  gravar(t / "cortado.zip", bom.substr(0, bom.size() / 2));
  gravar(t / "foto.jpg", "x");
  const auto v = varrer({t.caminho()});
  EXPECT_EQ(v.zips, 1u);
  EXPECT_EQ(locais(v),
            (std::vector<std::string>{(t / "bom.zip").native() + " \u203A a.jpg", (t / "foto.jpg").native()}));
  // Each damaged archive is told, once, in the order met; the good one is not.
  std::vector<std::string> problemas;
  for (const auto& p : v.problemas) problemas.push_back(p.nome);
  EXPECT_EQ(problemas, (std::vector<std::string>{"cortado.zip", "quebrado.zip", "vazio.zip"}));
}

// Bytes of a valid archive, for damaging.
std::string bytes_de_zip(const fs::path& caminho, const std::vector<EntradaZip>& entradas) {
  gravar_zip(caminho, entradas);
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A .zip that is not a readable archive is a problem of the scan with the reason in the user's language, whether
// it was chosen itself or met inside a folder; nothing of it is listed and it is not counted.
TEST(Varredura, ZipIlegivelViraProblema) {
  PastaTemporaria t;
  const std::string bom = bytes_de_zip(t / "modelo.zip", {{"a.jpg", "x"}, {"b.jpg.json", JSON_TAKEOUT}});
  fs::remove(t / "modelo.zip");
  const auto fim_central = bom.rfind("PK\x05\x06");
  ASSERT_NE(fim_central, std::string::npos);
  const auto com_diretorio_em = [&](std::uint32_t offset) {
    std::string b = bom;
    for (int k = 0; k < 4; ++k) b[fim_central + 16 + k] = static_cast<char>((offset >> (8 * k)) & 0xFF);
    return b;
  };
  struct Caso {
    const char* nome;
    std::string bytes;
    std::string motivo;
  };
  const std::vector<Caso> casos = {
      // Not an archive at all: the wrong file was chosen.
      {"texto.zip", "just some text, not an archive", nucleo::traduzir_frase("zip-nao-e-zip")},
      {"vazio.zip", "", nucleo::traduzir_frase("zip-nao-e-zip")},
      {"tres_bytes.zip", "PK\x03", nucleo::traduzir_frase("zip-nao-e-zip")},
      {"foto_renomeada.zip", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 a photo", 19),
       nucleo::traduzir_frase("zip-nao-e-zip")},
      // An archive cut short, as an interrupted download leaves it: it begins like one, its end is missing.
      {"so_cabecalho.zip", "PK\x03\x04 then nothing of an archive", nucleo::traduzir_frase("zip-danificado")},
      {"cortado_no_meio.zip", bom.substr(0, bom.size() / 2), nucleo::traduzir_frase("zip-danificado")},
      {"sem_o_ultimo_byte.zip", bom.substr(0, bom.size() - 1), nucleo::traduzir_frase("zip-danificado")},
      {"diretorio_fora.zip", com_diretorio_em(0x00FFFFFF), nucleo::traduzir_frase("zip-danificado")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    gravar(t / "pasta" / c.nome, c.bytes);
    for (const auto& origem : {t / "pasta" / c.nome, t / "pasta"}) {
      const auto v = varrer({origem});
      EXPECT_TRUE(v.entradas.empty());
      EXPECT_EQ(v.zips, 0u);
      ASSERT_EQ(v.problemas.size(), 1u);
      EXPECT_EQ(v.problemas[0].caminho, (t / "pasta" / c.nome).native());
      EXPECT_EQ(v.problemas[0].nome, c.nome);
      EXPECT_EQ(v.problemas[0].erro, c.motivo);
    }
    fs::remove(t / "pasta" / c.nome);
  }
}

// Sets the "name is UTF-8" flag (bit 11) on the local and central records of the entries named `nome`, as an
// archiver that flags every name does for a name that is not UTF-8.
void marcar_utf8(const fs::path& zip, std::string_view nome) {
  std::string b;
  {
    std::ifstream f(zip, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(f), {});
  }
  const auto u16 = [&](std::size_t p) {
    return static_cast<std::size_t>(static_cast<unsigned char>(b[p]) | (static_cast<unsigned char>(b[p + 1]) << 8));
  };
  std::size_t marcados = 0;
  for (std::size_t i = 0; i + 46 <= b.size(); ++i) {
    if (b.compare(i, 4, "PK\x03\x04") == 0 && b.compare(i + 30, u16(i + 26), nome) == 0 && u16(i + 26) == nome.size()) {
      b[i + 7] = static_cast<char>(b[i + 7] | 0x08);
      ++marcados;
    }
    if (b.compare(i, 4, "PK\x01\x02") == 0 && b.compare(i + 46, u16(i + 28), nome) == 0 && u16(i + 28) == nome.size()) {
      b[i + 9] = static_cast<char>(b[i + 9] | 0x08);
      ++marcados;
    }
  }
  ASSERT_EQ(marcados, 2u);
  gravar(zip, b);
}

// An entry whose name is flagged as UTF-8 and is not does not cost the archive: the other entries are listed and
// read, and that one is a problem named by its position, in the user's language. An archive whose flagged names are
// all valid is read as before.
TEST(Varredura, ZipComNomeQueNaoEUtf8ApesarDaMarcaPerdeSoEsseItem) {
  PastaTemporaria t;
  const fs::path zip = t / "Takeout.zip";
  gravar_zip(zip, {
                      {"Takeout/a.jpg", "aaa", Compressao::deflate},   // 0
                      {"Takeout/caf\xE9.jpg", "bbb"},                  // 1 Latin-1, flagged as UTF-8 below
                      {"Takeout/b.jpg.json", JSON_TAKEOUT},            // 2
                      {"Takeout/b.jpg", "ccc", Compressao::guardada},  // 3
                  });
  marcar_utf8(zip, "Takeout/caf\xE9.jpg");
  const auto v = varrer({zip});
  EXPECT_EQ(v.zips, 1u);
  ASSERT_EQ(v.entradas.size(), 2u);
  EXPECT_EQ(v.entradas[0].nome, "a.jpg");
  EXPECT_EQ(v.entradas[1].nome, "b.jpg");
  EXPECT_EQ(v.sidecars.count("takeout"), 1u);
  ASSERT_EQ(v.problemas.size(), 1u);
  EXPECT_EQ(v.problemas[0].caminho, zip.native());
  nucleo::ArgumentosDaFrase args;
  args.adicionar("posicao", std::string("2"));
  args.adicionar("erro", nucleo::traduzir_frase("falha-zip-nome"));
  EXPECT_EQ(v.problemas[0].erro, nucleo::traduzir_frase("zip-item-ilegivel", &args));
  // The entries listed are read whole, through the same archive.
  fotos::CacheZip cache;
  for (const auto& [e, conteudo] : {std::pair{&v.entradas[0], "aaa"}, std::pair{&v.entradas[1], "ccc"}}) {
    auto c = fotos::abrir_conteudo(e->onde, cache);
    ASSERT_TRUE(c.ok()) << e->nome;
    auto lido = fotos::ler_inteiro(*c, 100);
    ASSERT_TRUE(lido.ok()) << e->nome << ": " << lido.erro().texto;
    EXPECT_EQ(std::string(lido->begin(), lido->end()), conteudo);
  }
}

// A .zip that cannot be opened for a reason of the system says that reason in the user's language (here Japanese),
// never in the system's English; the system's text stays beside it for the journal.
TEST(Varredura, ZipQueNaoAbreDizOMotivoNoIdiomaDoUsuario) {
  PastaTemporaria t;
  gravar_zip(t / "pasta" / "fechado.zip", {{"a.jpg", "x"}});
  fs::permissions(t.caminho(), fs::perms::all);
  fs::permissions(t / "pasta", fs::perms::all);
  fs::permissions(t / "pasta" / "fechado.zip", fs::perms::owner_read | fs::perms::owner_write);
  const auto antes = nucleo::idioma_atual();
  nucleo::definir_idioma_atual("ja");
  std::optional<fotos::Varredura> v;
  {
    ComoOutroUsuario outro;
    v = varrer({t / "pasta"});
  }
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", nucleo::traduzir_frase("falha-sem-permissao"));
  const std::string esperado = nucleo::traduzir_frase("zip-ilegivel", &args);
  nucleo::definir_idioma_atual(antes);
  ASSERT_EQ(v->problemas.size(), 1u);
  EXPECT_EQ(v->problemas[0].erro, esperado);
  EXPECT_EQ(v->problemas[0].erro.find("Permission"), std::string::npos);
  EXPECT_EQ(v->problemas[0].sistema, "Permission denied");
}

// Random damage to an archive never crashes the scan; whatever it lists stays within the archive's entries.
TEST(Varredura, ZipComDanoAleatorio) {
  PastaTemporaria t;
  gravar_zip(t / "bom.zip", {{"Takeout/", ""},
                             {"Takeout/Google Fotos/A/1.jpg", std::string(300, 'a')},
                             {"Takeout/Google Fotos/A/1.jpg.json", JSON_TAKEOUT},
                             {"2.png", "png"},
                             {"3.mp4", std::string(1000, 'v'), Compressao::guardada}});
  std::string bom;
  {
    std::ifstream f(t / "bom.zip", std::ios::binary);
    bom.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::mt19937 gerador(7);
  for (int k = 0; k < 300; ++k) {
    std::string b = bom;
    for (int m = 0; m < 1 + static_cast<int>(gerador() % 6); ++m)
      b[gerador() % b.size()] = static_cast<char>(gerador());
    if (gerador() % 5 == 0) b.resize(gerador() % b.size());
    gravar(t / "x.zip", b);
    const auto v = varrer({t / "x.zip"});
    EXPECT_LE(v.entradas.size(), 3u);
    for (const auto& e : v.entradas) EXPECT_LT(std::get<fotos::Zip>(e.onde).indice, 16u);
  }
}

TEST(Varredura, EntradaComCrcErradoNaoEntraNoMapa) {
  PastaTemporaria t;
  gravar_zip(t / "x.zip", {{"Takeout/a.jpg.json", JSON_TAKEOUT, Compressao::guardada}});
  std::string bytes;
  {
    std::ifstream f(t / "x.zip", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  // Stored uncompressed, so the content lies in the file as it is: change one byte of it.
  const auto pos = bytes.find("1546430400");
  ASSERT_NE(pos, std::string::npos);
  bytes[pos] = '2';
  gravar(t / "x.zip", bytes);
  const auto v = varrer({t / "x.zip"});
  EXPECT_EQ(v.zips, 1u);
  EXPECT_TRUE(v.sidecars.empty());
}

// More entries than a classic central directory can count: the archive needs the ZIP64 end records.
TEST(Varredura, Zip64ComMaisDe65535Entradas) {
  PastaTemporaria t;
  constexpr int QUANTAS = 65'600;
  std::vector<EntradaZip> entradas;
  entradas.reserve(QUANTAS);
  for (int i = 0; i < QUANTAS; ++i) entradas.push_back({"f" + std::to_string(i) + (i % 2 ? ".jpg" : ".txt"), ""});
  gravar_zip(t / "grande.zip", entradas);
  {
    std::ifstream f(t / "grande.zip", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    ASSERT_NE(bytes.find(std::string_view("PK\x06\x06", 4)), std::string::npos) << "no ZIP64 end record";
  }
  const auto v = varrer({t / "grande.zip"});
  EXPECT_EQ(v.zips, 1u);
  ASSERT_EQ(v.entradas.size(), static_cast<std::size_t>(QUANTAS / 2));
  EXPECT_EQ(std::get<fotos::Zip>(v.entradas.back().onde).indice, static_cast<std::size_t>(QUANTAS - 1));
  EXPECT_EQ(v.entradas.back().nome, "f" + std::to_string(QUANTAS - 1) + ".jpg");
}

TEST(Varredura, CadaArquivoUmaVez) {
  PastaTemporaria t;
  gravar(t / "a/1.jpg", "x");
  gravar(t / "a/sub/2.jpg", "x");
  const auto v = varrer({t / "a/sub", t / "a", t / "a/sub/2.jpg", t / "a/./sub/../1.jpg"});
  EXPECT_EQ(locais(v), (std::vector<std::string>{(t / "a/sub/2.jpg").native(), (t / "a/1.jpg").native()}));

  // A source reached through a link to its folder, then the folder itself, then a folder inside it through a
  // relative path with a trailing separator: the walk resolves each source once, and still lists each file once.
  fs::create_symlink(t / "a", t / "atalho");
  const auto w = varrer({t / "atalho", t / "a", t / "a/./sub/"});
  EXPECT_EQ(locais(w), (std::vector<std::string>{(t / "atalho/1.jpg").native(), (t / "atalho/sub/2.jpg").native()}));
  EXPECT_EQ(w.entradas[1].pastas.back(), "sub");
}

// A tree deeper than the system takes a path whole: the walk lists its files folder by folder, with their size and
// time, reads their side files, and the content reader reads them, as it reads any other.
TEST(Varredura, CaminhoAlemDoLimiteLidoPastaAPasta) {
  PastaTemporaria t;
  // Folders are made one below the other, each relative to the last: mkdir could not take the whole path.
  int dir = ::open(t.caminho().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  std::string fundo = t.caminho().native();
  const std::string nome_pasta(200, 'p');
  while (fundo.size() < 2 * PATH_MAX + 300) {
    ASSERT_EQ(::mkdirat(dir, nome_pasta.c_str(), 0755), 0);
    const int abaixo = ::openat(dir, nome_pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(abaixo, 0);
    ::close(dir);
    dir = abaixo;
    fundo += "/" + nome_pasta;
  }
  const auto criar = [&](const std::string& nome, std::string_view bytes) {
    const int fd = ::openat(dir, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  };
  criar("IMG_1.jpg", "conteudo do fundo");
  criar("IMG_1.jpg.json", JSON_TAKEOUT);
  const std::string longo = std::string(240, 'n') + ".jpg";
  criar(longo, "outro");
  ::close(dir);
  gravar(t / "curto.jpg", "x");

  {
    const auto v = varrer({t.caminho()});
    const auto achados = locais(v);
    ASSERT_EQ(achados.size(), 3u);
    EXPECT_TRUE(achados ==
                (std::vector<std::string>{t.caminho() / "curto.jpg", fundo + "/IMG_1.jpg", fundo + "/" + longo}));
    EXPECT_TRUE(v.problemas.empty());
    EXPECT_EQ(v.entradas[1].tamanho, 17u);
    EXPECT_TRUE(v.entradas[1].modificado.has_value());
    EXPECT_EQ(v.entradas[2].tamanho, 5u);
    EXPECT_EQ(v.sidecars.size(), 1u);  // read from below the limit like any other side file
    fotos::CacheZip cache;
    auto c = fotos::abrir_conteudo(v.entradas[1].onde, cache);
    ASSERT_TRUE(c.ok()) << c.erro().texto;
    auto bytes = fotos::ler_inteiro(*c, 1 << 20);
    ASSERT_TRUE(bytes.ok()) << bytes.erro().texto;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "conteudo do fundo");
  }
  // A name that is no folder halfway down is the system's error, never another file.
  const std::string errado = fundo + "/IMG_1.jpg/" + std::string(300, 'x') + "/a.jpg";
  struct stat st {};
  EXPECT_NE(fotos::estado_caminho(errado.c_str(), &st, true), 0);
  EXPECT_EQ(errno, ENOTDIR);
}

// A name that cannot be looked at during the walk is a problem of the scan, with the reason in the user's language
// and the system's own text beside it: here links whose end lies in a folder closed to the user, and links that
// lead round in a circle. A link that leads nowhere is no photo and is passed over.
TEST(Varredura, NomeQueNaoSePodeVerViraProblema) {
  PastaTemporaria t;
  gravar(t / "fechada/IMG_2.jpg", "x");
  gravar(t / "origem/IMG_1.jpg", "x");
  fs::create_symlink(t / "fechada/IMG_2.jpg", t / "origem/atras.jpg");
  fs::create_symlink("volta.jpg", t / "origem/vai.jpg");
  fs::create_symlink("vai.jpg", t / "origem/volta.jpg");
  fs::create_symlink("nada.jpg", t / "origem/quebrada.jpg");
  fs::create_symlink("nada.jpg", t / "origem/.oculta.jpg");
  fs::permissions(t.caminho(), fs::perms::all);
  fs::permissions(t / "origem", fs::perms::all);
  fs::permissions(t / "fechada", fs::perms::owner_all);
  nucleo::definir_idioma_atual("ja");
  std::optional<fotos::Varredura> v;
  {
    ComoOutroUsuario outro;
    v = varrer({t / "origem"});
  }
  nucleo::definir_idioma_atual("pt-BR");
  EXPECT_EQ(locais(*v), (std::vector<std::string>{(t / "origem/IMG_1.jpg").native()}));
  struct Esperado {
    std::string nome;
    int erro;
  };
  std::vector<Esperado> esperados = {{"vai.jpg", ELOOP}, {"volta.jpg", ELOOP}};
  if (::geteuid() == 0) esperados.insert(esperados.begin(), {"atras.jpg", EACCES});
  ASSERT_EQ(v->problemas.size(), esperados.size());
  for (std::size_t i = 0; i < esperados.size(); ++i) {
    const auto& p = v->problemas[i];
    EXPECT_EQ(p.nome, esperados[i].nome);
    EXPECT_EQ(p.caminho, (t / "origem" / esperados[i].nome).native());
    nucleo::ArgumentosDaFrase args;
    args.adicionar("erro", nucleo::traduzir_frase_em("ja", nucleo::id_frase_do_sistema(esperados[i].erro)));
    EXPECT_EQ(p.erro, nucleo::traduzir_frase_em("ja", "nome-ilegivel", &args)) << p.nome;
    EXPECT_EQ(p.sistema, std::error_code(esperados[i].erro, std::generic_category()).message()) << p.nome;
  }
}

// A name listed in its folder that is gone when the walk looks at it, or that cannot be looked at, is a problem of
// the scan, never passed over in silence. The drive here is a FUSE one whose listing gives no kind for its names, as
// some network drives do, so the walk must look at each name itself.
TEST(Varredura, NomeQueSomeOuNaoSeDeixaVerNoMeioDaCaminhada) {
  PastaTemporaria t;
  gravar(t / "dados/IMG_1.jpg", "x");
  gravar(t / "dados/sumiu.jpg", "x");
  gravar(t / "dados/quebrado.mp4", "x");
  fs::create_directories(t / "ponto");
  apoio::MontagemFuse montagem(t / "dados", t / "ponto",
                               {.inverter = {},
                                .sem_link = false,
                                .sumir = {"sumiu.jpg"},
                                .ilegivel = {"quebrado.mp4"},
                                .zeros_na_escrita = {}});
  if (!montagem.montada()) GTEST_SKIP() << montagem.motivo();
  const auto v = varrer({t / "ponto"});
  EXPECT_EQ(locais(v), (std::vector<std::string>{(t / "ponto/IMG_1.jpg").native()}));
  struct Esperado {
    const char* nome;
    int erro;
  };
  const Esperado esperados[] = {{"quebrado.mp4", EIO}, {"sumiu.jpg", ENOENT}};
  ASSERT_EQ(v.problemas.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& p = v.problemas[i];
    EXPECT_EQ(p.caminho, (t / "ponto" / esperados[i].nome).native());
    nucleo::ArgumentosDaFrase args;
    args.adicionar("erro", nucleo::traduzir_frase(nucleo::id_frase_do_sistema(esperados[i].erro)));
    EXPECT_EQ(p.erro, nucleo::traduzir_frase("nome-ilegivel", &args)) << p.nome;
    EXPECT_EQ(p.sistema, std::error_code(esperados[i].erro, std::generic_category()).message()) << p.nome;
  }
}

TEST(Varredura, ArquivoVenceALigacaoParaEle) {
  // The walk sorts names, so a link can be met before the file it leads to. When the file itself is inside the
  // sources it is listed under its own path (its name, folders and album); a link to a file outside the sources
  // is listed where it was met.
  struct Caso {
    const char* descricao;
    std::vector<std::pair<std::string, std::string>> ligacoes;  // link -> target, both below the temporary folder
    std::vector<std::string> origens;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"na mesma pasta", {{"fotos/0link.jpg", "fotos/one.jpg"}}, {"fotos"}, {"fotos/b.jpg", "fotos/one.jpg"}},
      {"numa subpasta que vem antes",
       {{"fotos/A/x.jpg", "fotos/one.jpg"}},
       {"fotos"},
       {"fotos/b.jpg", "fotos/one.jpg"}},
      {"noutra origem antes da do arquivo",
       {{"outra/0.jpg", "fotos/one.jpg"}},
       {"outra", "fotos"},
       {"fotos/b.jpg", "fotos/one.jpg"}},
      {"ligacao escolhida como origem",
       {{"solta.jpg", "fotos/one.jpg"}},
       {"solta.jpg", "fotos"},
       {"fotos/b.jpg", "fotos/one.jpg"}},
      {"ligacao para uma ligacao",
       {{"fotos/0.jpg", "fotos/1.jpg"}, {"fotos/1.jpg", "fotos/one.jpg"}},
       {"fotos"},
       {"fotos/b.jpg", "fotos/one.jpg"}},
      {"alvo fora das origens fica no lugar",
       {{"fotos/0fora.jpg", "fora/x.jpg"}, {"fotos/c.jpg", "fora/x.jpg"}},
       {"fotos"},
       {"fotos/0fora.jpg", "fotos/b.jpg", "fotos/one.jpg"}},
      {"alvo fora, ligacao no fim",
       {{"fotos/z.jpg", "fora/x.jpg"}},
       {"fotos"},
       {"fotos/b.jpg", "fotos/one.jpg", "fotos/z.jpg"}},
  };
  for (const auto& caso : casos) {
    PastaTemporaria t;
    gravar(t / "fotos/one.jpg", "um");
    gravar(t / "fotos/b.jpg", "b");
    gravar(t / "fora/x.jpg", "x");
    fs::create_directories(t / "outra");
    for (const auto& [ligacao, alvo] : caso.ligacoes) {
      fs::create_directories((t / ligacao).parent_path());
      fs::create_symlink(t / alvo, t / ligacao);
    }
    std::vector<fs::path> origens;
    for (const auto& o : caso.origens) origens.push_back(t / o);
    const auto v = varrer(origens);
    std::vector<std::string> esperado;
    for (const auto& e : caso.esperado) esperado.push_back((t / e).native());
    EXPECT_EQ(locais(v), esperado) << caso.descricao;
    for (const auto& e : v.entradas)
      EXPECT_EQ(e.nome, fs::path(fotos::mostrar_local(e.onde)).filename().string()) << caso.descricao;
  }
}

TEST(Varredura, ArquivoVenceALigacaoTambemEmAlbunsSidecarsEZips) {
  PastaTemporaria t;
  const std::string g = "Takeout/Google Fotos/";
  gravar(t / (g + "Viagem/IMG_1.jpg"), "foto");
  gravar(t / (g + "Viagem/IMG_1.jpg.json"), JSON_TAKEOUT);
  gravar_zip(t / "z/real.zip", {{"b.jpg", "y"}});
  // "Amigos" and "0.zip" sort before what they lead to.
  fs::create_directories(t / (g + "Amigos"));
  fs::create_symlink(t / (g + "Viagem/IMG_1.jpg"), t / (g + "Amigos/IMG_1.jpg"));
  fs::create_symlink(t / (g + "Viagem/IMG_1.jpg.json"), t / (g + "Amigos/IMG_1.jpg.json"));
  fs::create_symlink(t / "z/real.zip", t / "z/0.zip");
  const auto v = varrer({t / "Takeout", t / "z"});
  ASSERT_EQ(v.entradas.size(), 2u);
  EXPECT_EQ(v.entradas[0].pastas.back(), "Viagem");
  EXPECT_EQ(v.sidecars.count("takeout/google fotos/viagem"), 1u);
  EXPECT_EQ(v.sidecars.count("takeout/google fotos/amigos"), 0u);
  ASSERT_TRUE(std::holds_alternative<fotos::Zip>(v.entradas[1].onde));
  EXPECT_EQ(std::get<fotos::Zip>(v.entradas[1].onde).zip, t / "z/real.zip");
  EXPECT_EQ(v.zips, 1u);
}

TEST(Varredura, SidecarsComDadosPartilhadosNaoSaoLidos) {
  // Entries sharing one local header are a zip bomb's shape: their side files are not read, while the archive
  // still counts. The same side file alone in an archive is read.
  PastaTemporaria t;
  const std::string json = JSON_TAKEOUT;
  const apoio::Bytes conteudo(json.begin(), json.end());
  apoio::gravar(t / "partilhado.zip",
                apoio::hostis::zip_conteudo_partilhado(
                    {"Takeout/A/IMG_1.jpg.json", "Takeout/A/IMG_2.jpg.json", "Takeout/A/IMG_3.jpg"}, conteudo));
  apoio::gravar(t / "so.zip", apoio::hostis::zip_conteudo_partilhado({"Takeout/B/IMG_1.jpg.json"}, conteudo));
  const auto v = varrer({t / "partilhado.zip", t / "so.zip"});
  EXPECT_EQ(v.zips, 2u);
  EXPECT_EQ(v.sidecars.count("takeout/a"), 0u);
  ASSERT_EQ(v.sidecars.count("takeout/b"), 1u);
  EXPECT_EQ(v.sidecars.at("takeout/b").size(), 1u);
  // The photo is still listed: reading it is where it becomes a problem.
  ASSERT_EQ(v.entradas.size(), 1u);
  EXPECT_EQ(v.entradas[0].nome, "IMG_3.jpg");
}

TEST(Varredura, ArquivoUnicoComoOrigem) {
  PastaTemporaria t;
  gravar(t / "pasta/IMG_1.JPG", "x");
  gravar(t / "pasta/Takeout/Google Fotos/x.jpg.json", JSON_TAKEOUT);
  gravar_zip(t / "pasta/e.zip", {{"b.jpg", "y"}});
  const auto v = varrer({t / "pasta/IMG_1.JPG", t / "pasta/Takeout/Google Fotos/x.jpg.json", t / "pasta/e.zip"});
  ASSERT_EQ(v.entradas.size(), 2u);
  EXPECT_EQ(v.entradas[0].tipo, TipoMidia::foto);
  EXPECT_EQ(v.entradas[0].pastas.back(), "pasta");
  EXPECT_EQ(v.sidecars.count("takeout/google fotos"), 1u);
  EXPECT_EQ(v.zips, 1u);
}

TEST(Varredura, LimiteDoSidecar) {
  PastaTemporaria t;
  const std::string base = R"({"photoTakenTime": {"timestamp": "1546430400"}})";
  const auto com_tamanho = [&](std::size_t n) { return base + std::string(n - base.size(), ' '); };
  gravar(t / "Takeout/A/exato.jpg.json", com_tamanho(fotos::LIMITE_SIDECAR));
  gravar(t / "Takeout/B/grande.jpg.json", com_tamanho(fotos::LIMITE_SIDECAR + 1));
  gravar_zip(t / "z.zip", {{"Takeout/C/exato.jpg.json", com_tamanho(fotos::LIMITE_SIDECAR)},
                           {"Takeout/D/grande.jpg.json", com_tamanho(fotos::LIMITE_SIDECAR + 1)}});
  const auto v = varrer({t.caminho()});
  EXPECT_EQ(v.sidecars.count("takeout/a"), 1u);
  EXPECT_EQ(v.sidecars.count("takeout/b"), 0u);
  EXPECT_EQ(v.sidecars.count("takeout/c"), 1u);
  EXPECT_EQ(v.sidecars.count("takeout/d"), 0u);
}

// Side files are parsed in batches on several threads; each folder's list still holds them in the order met, from
// folders and from an archive, across more than one batch.
TEST(Varredura, SidecarsNaOrdemEmQueForamEncontrados) {
  PastaTemporaria t;
  const auto json = [](int i) {
    return R"({"title": "x", "photoTakenTime": {"timestamp": ")" + std::to_string(1546430400 + i) + R"("}})";
  };
  std::vector<EntradaZip> entradas;
  for (int i = 0; i < 1500; ++i) {
    const std::string nome = "IMG_" + std::to_string(1000 + i) + ".jpg.json";
    gravar(t / "Takeout/Pasta" / nome, json(i));
    entradas.push_back({"Takeout/Pasta/" + nome, json(10'000 + i)});
  }
  gravar_zip(t / "export.zip", entradas);
  const auto v = varrer({t / "Takeout", t / "export.zip"});
  ASSERT_EQ(v.sidecars.count("takeout/pasta"), 1u);
  const auto& lista = v.sidecars.at("takeout/pasta");
  ASSERT_EQ(lista.size(), 3000u);
  for (int i = 0; i < 3000; ++i) {
    EXPECT_EQ(lista[i].nome, "img_" + std::to_string(1000 + i % 1500) + ".jpg") << i;
    const auto esperada = fotos::local_de_instante({1546430400 + (i < 1500 ? i : 10'000 + i - 1500), 0});
    EXPECT_EQ(lista[i].data, *esperada) << i;
  }
}

// Side files of an archive are read straight from it where they can be checked, through libzip otherwise: stored,
// deflated, damaged and empty ones side by side give the records of the good ones, in entry order.
TEST(Varredura, SidecarsDoZipGuardadosDeflateEDanificados) {
  PastaTemporaria t;
  const auto json = [](int i) {
    return R"({"title": "x", "photoTakenTime": {"timestamp": ")" + std::to_string(1546430400 + i) + R"("})" +
           std::string(static_cast<std::size_t>(i % 7) * 300, ' ') + "}";
  };
  std::vector<EntradaZip> entradas;
  for (int i = 0; i < 600; ++i) {
    const Compressao c = i % 3 == 0 ? Compressao::guardada : i % 3 == 1 ? Compressao::deflate : Compressao::padrao;
    entradas.push_back({"Takeout/P/IMG_" + std::to_string(1000 + i) + ".jpg.json", json(i), c});
  }
  entradas.push_back({"Takeout/P/vazio.json", "", Compressao::guardada});
  gravar_zip(t / "x.zip", entradas);
  std::string bytes;
  {
    std::ifstream f(t / "x.zip", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  // Damage the stored content of two entries (their CRC no longer matches).
  for (const int i : {0, 300}) {
    const auto pos = bytes.find(std::to_string(1546430400 + i) + "\"}");
    ASSERT_NE(pos, std::string::npos);
    bytes[pos] = '2';
  }
  gravar(t / "x.zip", bytes);
  const auto v = varrer({t / "x.zip"});
  ASSERT_EQ(v.sidecars.count("takeout/p"), 1u);
  const auto& lista = v.sidecars.at("takeout/p");
  ASSERT_EQ(lista.size(), 598u);
  std::size_t k = 0;
  for (int i = 0; i < 600; ++i) {
    if (i == 0 || i == 300) continue;
    EXPECT_EQ(lista[k].nome, "img_" + std::to_string(1000 + i) + ".jpg") << i;
    EXPECT_EQ(lista[k].data, *fotos::local_de_instante({1546430400 + i, 0})) << i;
    ++k;
  }
}

TEST(Varredura, RelatoriosACada500) {
  PastaTemporaria t;
  for (int i = 0; i < 1000; ++i) gravar(t / "fotos" / ("f" + std::to_string(1000 + i) + ".jpg"), "");
  {
    Coleta c;
    const auto v = varrer({t / "fotos"}, &c.progresso);
    ASSERT_EQ(v.entradas.size(), 1000u);
    ASSERT_EQ(c.relatorios.size(), 2u);
    EXPECT_EQ(c.relatorios[0]["feitos"], 500);
    EXPECT_EQ(c.relatorios[0]["atual"], (t / "fotos/f1499.jpg").native());
    EXPECT_EQ(c.relatorios[1]["feitos"], 1000);
    EXPECT_EQ(c.relatorios[1]["total"], 0);
  }
  // 300 archive entries, then 200 plain photos: the 200th photo makes 500.
  std::vector<EntradaZip> entradas;
  for (int i = 0; i < 300; ++i) entradas.push_back({"z" + std::to_string(i) + ".jpg", ""});
  gravar_zip(t / "a.zip", entradas);
  PastaTemporaria t2;
  for (int i = 0; i < 200; ++i) gravar(t2 / ("g" + std::to_string(100 + i) + ".jpg"), "");
  Coleta c;
  const auto v = varrer({t / "a.zip", t2.caminho()}, &c.progresso);
  ASSERT_EQ(v.entradas.size(), 500u);
  ASSERT_EQ(c.relatorios.size(), 2u);
  EXPECT_EQ(c.relatorios[0]["feitos"], 0);
  EXPECT_EQ(c.relatorios[0]["atual"], "a.zip");
  EXPECT_EQ(c.relatorios[1]["feitos"], 500);
  EXPECT_EQ(c.relatorios[1]["atual"], (t2 / "g299.jpg").native());
}

TEST(Varredura, OrigemQueFaltaEncerraComOrigem) {
  PastaTemporaria t;
  gravar(t / "a.jpg", "x");
  std::atomic<bool> cancelar{false};
  auto p = fotos::Progresso::mudo();
  const fs::path falta = t / "n\xFFo-existe";
  const auto r = fotos::varrer_origens({t.caminho(), falta}, cancelar, p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erro().tipo, fotos::Erro::Tipo::Origem);
  EXPECT_EQ(r.erro().erro, "\u2066" + (t / "n\xEF\xBF\xBDo-existe").native() + "\u2069 (" +
                               nucleo::traduzir_frase("falha-nao-encontrado") + ")");
}

TEST(Varredura, CancelarEncerraComCancelado) {
  PastaTemporaria t;
  gravar(t / "a.jpg", "x");
  std::atomic<bool> cancelar{true};
  auto p = fotos::Progresso::mudo();
  const auto r = fotos::varrer_origens({t.caminho()}, cancelar, p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erro().tipo, fotos::Erro::Tipo::Cancelado);
}

TEST(Varredura, CancelarDentroDoUltimoZipAindaContaOZip) {
  PastaTemporaria t;
  gravar_zip(t / "a.zip", {{"1.jpg", "x"}, {"2.jpg", "y"}});
  std::atomic<bool> cancelar{false};
  // The report before the archive is opened sets the flag, as a page pressing cancel at that moment would.
  fotos::Progresso p([&](std::string_view, const std::string&) { cancelar = true; }, "lendo");
  const auto r = fotos::varrer_origens({t / "a.zip"}, cancelar, p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->zips, 1u);
  EXPECT_TRUE(r->entradas.empty());
}

TEST(Varredura, OrigemQueNaoEArquivoComumNadaLista) {
  PastaTemporaria t;
  ASSERT_EQ(::mkfifo((t / "fila.jpg").c_str(), 0600), 0);
  const auto v = varrer({t / "fila.jpg", "/dev/null"});
  EXPECT_TRUE(v.entradas.empty());
}

}  // namespace
