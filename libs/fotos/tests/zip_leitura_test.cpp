#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "analise/leitor.hpp"
#include "apoio/em_processo.hpp"
#include "apoio/entradas_hostis.hpp"
#include "apoio/imagens.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"

namespace fotos {
namespace {

namespace fs = std::filesystem;
using apoio::Bytes;

using apoio::Compressao;
using apoio::gravar;
using apoio::gravar_zip;
using apoio::PastaTemporaria;

Bytes aleatorios(std::size_t n, unsigned semente) {
  std::mt19937 g(semente);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(g());
  return b;
}

// Rewrites a 32-bit field of the first entry in both its local and its central header.
void remendar_primeira_entrada(const fs::path& p, std::size_t campo_local, std::size_t campo_central,
                               std::uint32_t valor) {
  Bytes b = apoio::ler(p);
  for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
    if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 3 && b[i + 3] == 4) {
      apoio::por_u32(b, i + campo_local, valor);
      break;
    }
  }
  for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
    if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2) {
      apoio::por_u32(b, i + campo_central, valor);
      break;
    }
  }
  gravar(p, b);
}
constexpr std::size_t LOCAL_CRC = 14, CENTRAL_CRC = 16, LOCAL_TAMANHO = 22, CENTRAL_TAMANHO = 24;

auto passo_de_leitura() {
  return [](Conteudo& c, std::uint8_t* b, std::size_t n) { return c.ler(b, n); };
}

// ---- hash_em_fluxo ----

struct Pedacos {
  const Bytes* dados;
  std::size_t pos = 0;
  std::size_t pedaco;
  std::size_t falhar_em = SIZE_MAX;
};

nucleo::Resultado<std::size_t, ErroLeitura> ler_pedacos(Pedacos& p, std::uint8_t* b, std::size_t cap) {
  if (p.pos >= p.falhar_em) return nucleo::Falha{ErroLeitura{"falhou no meio"}};
  const std::size_t n = std::min({cap, p.pedaco, p.dados->size() - p.pos});
  if (n) std::memcpy(b, p.dados->data() + p.pos, n);  // an empty input has no data pointer
  p.pos += n;
  return n;
}

TEST(HashEmFluxo, IgualAoHashDosBytesComQualquerDivisao) {
  const Bytes dados = aleatorios(3 * BLOCO_FLUXO + 12345, 1);
  const std::string esperado = nucleo::hash_bytes(dados);
  for (std::size_t pedaco :
       {std::size_t{1} << 20, std::size_t{1}, std::size_t{7}, std::size_t{65536}, std::size_t{999'983}}) {
    if (pedaco == 1) {  // one byte at a time over 3 MiB is slow for nothing: use a smaller input
      const Bytes pouco = aleatorios(5000, 2);
      Pedacos p{&pouco, 0, pedaco};
      auto r = hash_em_fluxo(p, ler_pedacos);
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(*r, nucleo::hash_bytes(pouco));
      continue;
    }
    Pedacos p{&dados, 0, pedaco};
    auto r = hash_em_fluxo(p, ler_pedacos);
    ASSERT_TRUE(r.ok()) << pedaco;
    EXPECT_EQ(*r, esperado) << pedaco;
  }
  const Bytes vazio;
  Pedacos p{&vazio, 0, 10};
  auto r = hash_em_fluxo(p, ler_pedacos);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(HashEmFluxo, ErroDoPassoTerminaSemTexto) {
  const Bytes dados = aleatorios(100'000, 3);
  Pedacos p{&dados, 0, 4096, 50'000};
  auto r = hash_em_fluxo(p, ler_pedacos);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto, "falhou no meio");
}

TEST(HashEmFluxo, PassoQueInformaMaisDoQueCabiaEFalhaInterna) {
  int fluxo = 0;
  const auto mentiroso = [](int&, std::uint8_t*, std::size_t cap) -> nucleo::Resultado<std::size_t, ErroLeitura> {
    return cap + 1;
  };
  EXPECT_THROW((void)hash_em_fluxo(fluxo, mentiroso), std::logic_error);
}

// ---- plain files ----

TEST(Conteudo, ArquivoInteiroEEmFluxoDaoOMesmoHash) {
  PastaTemporaria t;
  const Bytes dados = aleatorios(2 * BLOCO_FLUXO + 3, 4);
  gravar(t.caminho() / "a.jpg", dados);
  CacheZip cache;
  auto c = abrir_conteudo(Disco{t.caminho() / "a.jpg"}, cache);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c->tamanho(), dados.size());
  auto inteiro = ler_inteiro(*c, LIMITE_FLUXO);
  ASSERT_TRUE(inteiro.ok());
  EXPECT_EQ(*inteiro, dados);
  auto d = abrir_conteudo(Disco{t.caminho() / "a.jpg"}, cache);
  ASSERT_TRUE(d.ok());
  auto h = hash_em_fluxo(*d, passo_de_leitura());
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(*h, nucleo::hash_bytes(dados));
}

TEST(Conteudo, ErrosDeArquivoTemOTextoDoSistema) {
  PastaTemporaria t;
  CacheZip cache;
  auto ausente = abrir_conteudo(Disco{t.caminho() / "nao-existe.jpg"}, cache);
  ASSERT_FALSE(ausente.ok());
  EXPECT_EQ(ausente.erro().texto, std::error_code(ENOENT, std::generic_category()).message());
  // A folder is refused when opened.
  auto pasta = abrir_conteudo(Disco{t.caminho()}, cache);
  ASSERT_FALSE(pasta.ok());
  EXPECT_EQ(pasta.erro().texto, std::error_code(EISDIR, std::generic_category()).message());
}

TEST(Conteudo, SoArquivoComumEhLidoESemBloquear) {
  // What the scan listed as a photo may have become something else by the time it is read. None of these may
  // block or be read forever: each is a read error of its own item. The reading runs in a child process, so that
  // a reader that blocks fails the test instead of hanging the suite.
  PastaTemporaria t;
  ASSERT_EQ(::mkfifo((t / "fila.jpg").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", t / "zero.jpg");
  fs::create_symlink("/dev/null", t / "nulo.jpg");
  fs::create_directories(t / "pasta.jpg");
  const std::string nao_comum = "Not a regular file";
  const std::string pasta = std::error_code(EISDIR, std::generic_category()).message();
  struct Caso {
    const char* nome;
    std::uint64_t tamanho;  // as the scan recorded it
    TipoMidia tipo;
    std::string erro;
  };
  const std::vector<Caso> casos = {
      {"fila.jpg", 1000, TipoMidia::foto, nao_comum}, {"zero.jpg", 1000, TipoMidia::foto, nao_comum},
      {"zero.jpg", 0, TipoMidia::video, nao_comum},   {"nulo.jpg", 0, TipoMidia::foto, nao_comum},
      {"pasta.jpg", 0, TipoMidia::foto, pasta},
  };
  for (const auto& c : casos) {
    const auto resposta = apoio::em_processo_filho(
        [&] {
          CacheZip cache;
          auto r = ler_entrada(c.nome, Disco{t / c.nome}, c.tamanho, c.tipo, cache);
          if (r.ok()) return false;
          return r.erro().texto == c.erro;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(resposta.has_value()) << c.nome << ": the reading did not end";
    EXPECT_TRUE(*resposta) << c.nome << " (" << c.tamanho << ")";
  }
  // The open itself must not block on a FIFO (nobody writes to it).
  CacheZip cache;
  const auto fila = apoio::em_processo_filho([&] { return !abrir_conteudo(Disco{t / "fila.jpg"}, cache).ok(); },
                                             std::chrono::seconds(20));
  EXPECT_EQ(fila, std::optional<bool>(true));
}

TEST(Conteudo, ArquivoQueCresceAlemDaMargemEhErro) {
  // The bound is the size at the open plus a margin: growth within it is read to the end, beyond it is an error.
  struct Caso {
    std::uint64_t cresce;
    bool ok;
  };
  for (const Caso c : {Caso{1'048'576, true}, Caso{MARGEM_CRESCIMENTO, true}, Caso{MARGEM_CRESCIMENTO + 1, false},
                       Caso{MARGEM_CRESCIMENTO + 4'194'304, false}}) {
    PastaTemporaria t;
    const Bytes inicio = aleatorios(1000, 7);
    gravar(t / "v.mp4", inicio);
    CacheZip cache;
    auto aberto = abrir_conteudo(Disco{t / "v.mp4"}, cache);
    ASSERT_TRUE(aberto.ok());
    // Grows after the open (a hole reads as zeros and takes no disk space).
    fs::resize_file(t / "v.mp4", inicio.size() + c.cresce);
    auto h = hash_em_fluxo(*aberto, passo_de_leitura());
    EXPECT_EQ(h.ok(), c.ok) << c.cresce;
    if (!h.ok()) {
      EXPECT_EQ(h.erro().texto, "File grew while being read");
    } else {
      EXPECT_EQ(*h, nucleo::hash_arquivo(t / "v.mp4").valor()) << c.cresce;
    }
  }
}

TEST(Conteudo, CancelarParaALeituraDeUmArquivoGrande) {
  // A 16 GiB video (a hole: no disk space) would take seconds to fingerprint; the cancel stops it at the next
  // block, plain file or archive entry alike.
  PastaTemporaria t;
  gravar(t / "grande.mp4", Bytes{});
  fs::resize_file(t / "grande.mp4", std::uint64_t{16} << 30);
  gravar_zip(t / "z.zip", {{"v.mp4", Bytes(4'000'000, 1), Compressao::deflate}});
  std::atomic<bool> cancelar{false};
  std::thread cancela([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancelar = true;
  });
  CacheZip cache;
  auto r =
      ler_entrada("grande.mp4", Disco{t / "grande.mp4"}, std::uint64_t{16} << 30, TipoMidia::video, cache, &cancelar);
  cancela.join();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto, "Reading was cancelled");
  auto z = ler_entrada("v.mp4", Zip{t / "z.zip", "v.mp4", 0}, 4'000'000, TipoMidia::video, cache, &cancelar);
  ASSERT_FALSE(z.ok());
  EXPECT_EQ(z.erro().texto, "Reading was cancelled");
  // Without a flag, or with a clear one, the same entry reads.
  cancelar = false;
  EXPECT_TRUE(ler_entrada("v.mp4", Zip{t / "z.zip", "v.mp4", 0}, 4'000'000, TipoMidia::video, cache, &cancelar).ok());
}

TEST(Conteudo, EntradasComDadosPartilhadosSaoRecusadas) {
  // Entries that all point at one small deflate stream (a zip bomb's shape) are each a read error, refused
  // before anything is inflated; one entry alone over the same bytes reads.
  PastaTemporaria t;
  constexpr std::uint64_t MIB4 = 4 << 20;
  gravar(t / "bomba.zip", apoio::hostis::zip_entradas_sobrepostas(200, MIB4));
  gravar(t / "um.zip", apoio::hostis::zip_entradas_sobrepostas(1, MIB4));
  CacheZip cache;
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{199}}) {
    auto r = ler_entrada("e.jpg", Zip{t / "bomba.zip", "", i}, MIB4, TipoMidia::foto, cache);
    ASSERT_FALSE(r.ok()) << i;
    EXPECT_EQ(r.erro().texto, "Entry data overlaps another entry of the archive") << i;
  }
  auto c = abrir_conteudo(Zip{t / "um.zip", "", 0}, cache);
  ASSERT_TRUE(c.ok());
  auto bytes = ler_inteiro(*c, LIMITE_FLUXO);
  ASSERT_TRUE(bytes.ok()) << bytes.erro().texto;
  EXPECT_EQ(*bytes, Bytes(MIB4, 0));
}

TEST(Conteudo, ArquivoQueInflaAlemDeQualquerRazaoEhErro) {
  // Deflate at its best (zeros at level 9) stays below the ratio and reads; bzip2 packs the same zeros into a
  // few dozen bytes, far beyond anything deflate can reach, and is stopped.
  PastaTemporaria t;
  const Bytes zeros(32 << 20, 0);
  const auto criar = [&](const fs::path& p, zip_int32_t metodo) {
    int erro = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    zip_source_t* s = zip_source_buffer(z, zeros.data(), zeros.size(), 0);
    const zip_int64_t i = zip_file_add(z, "zeros.jpg", s, 0);
    ASSERT_GE(i, 0);
    ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), metodo, 9), 0);
    ASSERT_EQ(zip_close(z), 0);
  };
  criar(t / "deflate.zip", ZIP_CM_DEFLATE);
  CacheZip cache;
  auto d = ler_entrada("zeros.jpg", Zip{t / "deflate.zip", "", 0}, zeros.size(), TipoMidia::foto, cache);
  EXPECT_TRUE(d.ok()) << d.erro().texto;
  if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1)) GTEST_SKIP() << "libzip without bzip2";
  criar(t / "bzip2.zip", ZIP_CM_BZIP2);
  auto b = ler_entrada("zeros.jpg", Zip{t / "bzip2.zip", "", 0}, zeros.size(), TipoMidia::foto, cache);
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(b.erro().texto, "Archive inflates beyond any real compression ratio");
}

TEST(Conteudo, LeituraInteiraParaNoLimite) {
  PastaTemporaria t;
  gravar(t.caminho() / "b.png", aleatorios(1000, 5));
  CacheZip cache;
  auto c = abrir_conteudo(Disco{t.caminho() / "b.png"}, cache);
  ASSERT_TRUE(c.ok());
  auto r = ler_inteiro(*c, 999);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto, "File is larger than the reading limit");
  auto d = abrir_conteudo(Disco{t.caminho() / "b.png"}, cache);
  ASSERT_TRUE(d.ok());
  EXPECT_TRUE(ler_inteiro(*d, 1000).ok());
}

// ---- archive entries ----

TEST(ConteudoZip, EntradaPelaPosicaoInteiraOuEmFluxo) {
  PastaTemporaria t;
  const Bytes a = aleatorios(5000, 6), b = aleatorios(1'500'000, 7);
  gravar_zip(t.caminho() / "x.zip",
             {{"Takeout/a.jpg", a, Compressao::deflate}, {"Takeout/b.jpg", b, Compressao::deflate}});
  CacheZip cache;
  for (std::size_t i : {0u, 1u}) {
    const Bytes& esperado = i == 0 ? a : b;
    // The position decides, never the name.
    auto c = abrir_conteudo(Zip{t.caminho() / "x.zip", "Takeout/a.jpg", i}, cache);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->tamanho(), esperado.size());
    auto inteiro = ler_inteiro(*c, LIMITE_FLUXO);
    ASSERT_TRUE(inteiro.ok()) << inteiro.erro().texto;
    EXPECT_EQ(*inteiro, esperado);
    auto d = abrir_conteudo(Zip{t.caminho() / "x.zip", "", i}, cache);
    ASSERT_TRUE(d.ok());
    auto h = hash_em_fluxo(*d, passo_de_leitura());
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(*h, nucleo::hash_bytes(esperado));
  }
  auto fora = abrir_conteudo(Zip{t.caminho() / "x.zip", "", 2}, cache);
  EXPECT_FALSE(fora.ok());
}

TEST(ConteudoZip, CrcErradoETamanhoMentidoSaoErrosDeLeitura) {
  PastaTemporaria t;
  const Bytes dados = aleatorios(5000, 8);
  struct Caso {
    const char* nome;
    std::size_t local, central;
    std::uint32_t valor;
    const char* texto;
  };
  const Caso casos[] = {
      {"crc", LOCAL_CRC, CENTRAL_CRC, 0xDEADBEEF, "Invalid checksum"},
      {"tamanho", LOCAL_TAMANHO, CENTRAL_TAMANHO, 100, "File is larger than its declared uncompressed size"},
  };
  for (const auto& c : casos) {
    const fs::path zip = t.caminho() / (std::string(c.nome) + ".zip");
    gravar_zip(zip, {{"foto.jpg", dados, Compressao::guardada}});
    remendar_primeira_entrada(zip, c.local, c.central, c.valor);
    CacheZip cache;
    auto inteiro = abrir_conteudo(Zip{zip, "foto.jpg", 0}, cache);
    ASSERT_TRUE(inteiro.ok()) << c.nome;
    auto r = ler_inteiro(*inteiro, LIMITE_FLUXO);
    ASSERT_FALSE(r.ok()) << c.nome;
    EXPECT_EQ(r.erro().texto, c.texto) << c.nome;
    auto fluxo = abrir_conteudo(Zip{zip, "foto.jpg", 0}, cache);
    ASSERT_TRUE(fluxo.ok()) << c.nome;
    auto h = hash_em_fluxo(*fluxo, passo_de_leitura());
    ASSERT_FALSE(h.ok()) << c.nome;
    EXPECT_EQ(h.erro().texto, c.texto) << c.nome;
  }
}

TEST(ConteudoZip, ArquivoQueNaoEZipEArquivoAusente) {
  PastaTemporaria t;
  gravar(t.caminho() / "falso.zip", aleatorios(3000, 9));
  CacheZip cache;
  auto r = abrir_conteudo(Zip{t.caminho() / "falso.zip", "a.jpg", 0}, cache);
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.erro().texto.empty());
  auto ausente = abrir_conteudo(Zip{t.caminho() / "sumiu.zip", "a.jpg", 0}, cache);
  ASSERT_FALSE(ausente.ok());
  EXPECT_EQ(ausente.erro().texto, std::error_code(ENOENT, std::generic_category()).message());
  // Nothing was cached: once the archive is there, the next entry opens it.
  gravar_zip(t.caminho() / "falso.zip", {{"a.jpg", Bytes{1, 2, 3}, Compressao::guardada}});
  EXPECT_TRUE(abrir_conteudo(Zip{t.caminho() / "falso.zip", "a.jpg", 0}, cache).ok());
}

}  // namespace
}  // namespace fotos
