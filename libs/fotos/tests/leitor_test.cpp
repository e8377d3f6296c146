/*
 * Checks how one entry, a file on disk or inside a zip, is read into its fingerprint, image hash
 * and Exif date, and how threads share a list of entries. Photos up to LIMITE_FLUXO are read whole
 * and examined; larger files and videos are streamed and give the fingerprint alone. The
 * LerEntrada tests call ler_entrada, mostly through ler. The LerItens tests build a
 * ContextoLeitura, run one or more workers on it and then look at its counters and at the slot of
 * each entry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "analise/leitor.hpp"
#include "analise/varredura.hpp"
#include "apoio/imagens.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"
#include "exif/exif_jpeg.hpp"

namespace fotos {
namespace {

namespace fs = std::filesystem;
using apoio::Bytes;

using apoio::gravar;
using apoio::PastaTemporaria;

// The time is in seconds since midnight: 45,000 is 12:30.
const DataHoraLocal DATA{2019, 5, 4, 12 * 3600 + 30 * 60, 0};
constexpr std::uint64_t TODOS = ~std::uint64_t{0};

// A JPEG whose brightness rises left to right, carrying DATA in an Exif segment.
Bytes jpeg_datado(std::uint32_t w = 90, std::uint32_t h = 64) {
  const auto com_data = gravar_data_exif(apoio::jpeg(apoio::gradiente(w, h, true)), DATA);
  // Throws because ASSERT cannot be used in a function that returns a value.
  if (!com_data) throw std::runtime_error("gravar_data_exif");
  return *com_data;
}

// Reads a file on disk with a fresh zip cache and no buffer carried over. The size passed plays
// the part of the one recorded at scan time and may differ from the real one.
nucleo::Resultado<Leitura, ErroLeitura> ler(const fs::path& p, TipoMidia tipo = TipoMidia::foto,
                                            std::optional<std::uint64_t> tamanho = std::nullopt) {
  CacheZip cache;
  // Only a missing value measures the file; an explicit 0 is passed on as 0. Measuring throws if
  // the file does not exist.
  const std::uint64_t t = tamanho ? *tamanho : fs::file_size(p);
  return ler_entrada(p.filename().string(), Disco{p}, t, tipo, cache);
}

TEST(LerEntrada, UmaLeituraDaTudoOQueOConteudoTem) {
  PastaTemporaria t;
  const Bytes jpeg = jpeg_datado();
  Bytes cortado = jpeg;
  // Loses the end of the image data but keeps the Exif segment, which sits near the start.
  cortado.resize(jpeg.size() - 300);
  // The three flags are set apart because they are independent: a photo may carry a date and yet
  // give no image.
  struct Caso {
    const char* nome;
    Bytes bytes;
    TipoMidia tipo;
    bool imagem, data, exif;
  };
  const Caso casos[] = {
      {"IMG_1.JPG", jpeg, TipoMidia::foto, true, true, true},
      {"jpeg-disfarcado.png", jpeg, TipoMidia::foto, true, true, true},  // decoded by content
      {"semponto", jpeg, TipoMidia::foto, false, true, true},            // not decoded, still dated
      {"camera.heic", jpeg, TipoMidia::foto, false, true, true},
      {"cortado.jpg", cortado, TipoMidia::foto, false, true, true},  // corrupt: no image, still dated
      {"sem-exif.jpg", apoio::jpeg(apoio::gradiente(90, 64, true)), TipoMidia::foto, true, false, false},
      {"pequena.png", apoio::png(apoio::gradiente(9, 7, true)), TipoMidia::foto, false, false, false},
      {"vazio.jpg", Bytes{}, TipoMidia::foto, false, false, false},
      {"clipe.mp4", jpeg, TipoMidia::video, false, false, false},  // streamed: fingerprint only
  };
  for (const auto& c : casos) {
    gravar(t.caminho() / c.nome, c.bytes);
    auto r = ler(t.caminho() / c.nome, c.tipo);
    ASSERT_TRUE(r.ok()) << c.nome;
    // The fingerprint covers the bytes as they are, so it is expected in every case, even for the
    // corrupt and the empty file.
    EXPECT_EQ(r->sha256, nucleo::hash_bytes(c.bytes)) << c.nome;
    EXPECT_EQ(r->imagem.has_value(), c.imagem) << c.nome;
    EXPECT_EQ(r->data_exif.has_value(), c.data) << c.nome;
    EXPECT_EQ(r->tem_exif, c.exif) << c.nome;
    if (c.imagem) {
      // Every case that decodes holds the same rising gradient of 90 x 64.
      EXPECT_EQ(r->imagem->dhash, TODOS) << c.nome;
      EXPECT_EQ(r->imagem->largura, 90u) << c.nome;
      EXPECT_EQ(r->imagem->altura, 64u) << c.nome;
    }
    if (c.data) {
      EXPECT_EQ(*r->data_exif, DATA) << c.nome;
    }
  }
}

TEST(LerEntrada, ArquivoAusenteEErroDeLeitura) {
  PastaTemporaria t;
  // A size is given since ler could not measure a file that is not there.
  auto r = ler(t.caminho() / "sumiu.jpg", TipoMidia::foto, 10);
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.erro().texto.empty());
}

// A photo padded with zeros after its end-of-image marker to an exact size (decoders stop at the marker).
// The file is extended sparsely, so the test writes only the photo itself.
Bytes jpeg_com_tamanho(const fs::path& p, std::uint64_t tamanho) {
  // The size asked for must be at least that of the photo, or the resize would cut it.
  Bytes b = jpeg_datado();
  gravar(p, b);
  fs::resize_file(p, tamanho);
  // The extended part of the file reads as zeros, so this copy has the same fingerprint as the
  // file.
  b.resize(tamanho, 0);
  return b;
}

TEST(LerEntrada, BufferReusadoDaOMesmoQueUmNovoEDevolveOQueCresceuDemais) {
  // A reading thread keeps one buffer from entry to entry: nothing of an earlier, longer entry may show in a
  // later one, and a buffer grown by a large entry is given back after it.
  PastaTemporaria t;
  const Bytes jpeg = jpeg_datado();
  Bytes cortado = jpeg;
  cortado.resize(jpeg.size() / 2);
  (void)jpeg_com_tamanho(t.caminho() / "grande.jpg", MAXIMO_BUFFER_MANTIDO + 4096);
  gravar(t.caminho() / "cortado.jpg", cortado);
  gravar(t.caminho() / "inteiro.jpg", jpeg);
  gravar(t.caminho() / "vazio.jpg", Bytes{});
  gravar(t.caminho() / "sem-exif.jpg", apoio::jpeg(apoio::gradiente(90, 64, true)));
  // The order matters: the cut photo comes right after the large file, which starts with the same
  // photo whole, so stale bytes past the cut would make it decode. The empty file follows a dated
  // one, whose date would show if anything were left.
  const char* ordem[] = {"inteiro.jpg", "grande.jpg",   "cortado.jpg", "inteiro.jpg",
                         "vazio.jpg",   "sem-exif.jpg", "cortado.jpg"};
  BytesDaEntrada buffer;
  CacheZip cache;
  for (const char* nome : ordem) {
    const fs::path p = t.caminho() / nome;
    // One buffer and one cache serve the whole loop, while ler below starts afresh each time; the
    // two results must agree.
    auto reusado = ler_entrada(nome, Disco{p}, fs::file_size(p), TipoMidia::foto, cache, nullptr, buffer);
    auto novo = ler(p);
    ASSERT_TRUE(reusado.ok() && novo.ok()) << nome;
    EXPECT_EQ(reusado->sha256, novo->sha256) << nome;
    EXPECT_EQ(reusado->imagem.has_value(), novo->imagem.has_value()) << nome;
    if (reusado->imagem && novo->imagem) {
      EXPECT_EQ(reusado->imagem->dhash, novo->imagem->dhash) << nome;
    }
    EXPECT_EQ(reusado->data_exif, novo->data_exif) << nome;
    EXPECT_EQ(reusado->tem_exif, novo->tem_exif) << nome;
    // Capacity, not size: the memory itself has to be released. Only the large file goes over the
    // maximum, by 4,096 bytes.
    EXPECT_LE(buffer.capacity(), MAXIMO_BUFFER_MANTIDO) << nome;
  }
}

TEST(LerEntrada, ExatamenteOLimiteELidoInteiroUmByteAMaisEmFluxo) {
  PastaTemporaria t;
  // The same valid photo in both, so the missing image and date of the second can come only from
  // its size.
  const fs::path no_limite = t.caminho() / "limite.jpg", acima = t.caminho() / "acima.jpg";
  (void)jpeg_com_tamanho(no_limite, LIMITE_FLUXO);
  const Bytes bytes_acima = jpeg_com_tamanho(acima, LIMITE_FLUXO + 1);

  auto inteiro = ler(no_limite);
  ASSERT_TRUE(inteiro.ok());
  EXPECT_TRUE(inteiro->imagem.has_value());
  EXPECT_TRUE(inteiro->data_exif.has_value());
  EXPECT_TRUE(inteiro->tem_exif);

  auto fluxo = ler(acima);
  ASSERT_TRUE(fluxo.ok());
  // The date goes as well as the image: a streamed file is not searched for Exif.
  EXPECT_FALSE(fluxo->imagem.has_value());
  EXPECT_FALSE(fluxo->data_exif.has_value());
  EXPECT_FALSE(fluxo->tem_exif);
  EXPECT_EQ(fluxo->sha256, nucleo::hash_bytes(bytes_acima));
}

TEST(LerEntrada, TamanhoRegistradoPequenoNaoFazLerInteiroUmArquivoEnorme) {
  // Recorded as 0 (metadata unreadable at scan time) or as small (the file grew): the size measured on the
  // open file still sends it down the streaming way, with the right fingerprint.
  PastaTemporaria t;
  const fs::path grande = t.caminho() / "cresceu.jpg";
  const Bytes bytes = jpeg_com_tamanho(grande, LIMITE_FLUXO + 4096);
  for (std::uint64_t registrado : {std::uint64_t{0}, std::uint64_t{1000}}) {
    auto r = ler(grande, TipoMidia::foto, registrado);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->imagem.has_value());
    EXPECT_FALSE(r->data_exif.has_value());
    EXPECT_EQ(r->sha256, nucleo::hash_bytes(bytes));
  }
  // A small file recorded as 0 is read whole as usual.
  gravar(t.caminho() / "pequeno.jpg", jpeg_datado());
  // The size measured on the open file is under the limit, so a recorded 0 is not taken for an
  // empty file.
  auto pequeno = ler(t.caminho() / "pequeno.jpg", TipoMidia::foto, 0);
  ASSERT_TRUE(pequeno.ok());
  EXPECT_TRUE(pequeno->imagem.has_value());
  EXPECT_TRUE(pequeno->data_exif.has_value());
}

TEST(LerEntrada, EntradaDeZipComCrcErradoEErroInteiraOuEmFluxo) {
  PastaTemporaria t;
  const Bytes jpeg = jpeg_datado();
  const fs::path zip = t.caminho() / "takeout.zip";
  // Stored without compression, so spoiling the checksum later leaves the data itself intact and
  // the mismatch is the only thing wrong.
  apoio::gravar_zip(zip, {{"Takeout/IMG_1.jpg", jpeg, apoio::Compressao::guardada}});
  CacheZip cache;
  auto bom = ler_entrada("IMG_1.jpg", Zip{zip, "Takeout/IMG_1.jpg", 0}, jpeg.size(), TipoMidia::foto, cache);
  ASSERT_TRUE(bom.ok());
  EXPECT_EQ(bom->sha256, nucleo::hash_bytes(jpeg));
  EXPECT_TRUE(bom->imagem.has_value());
  EXPECT_EQ(bom->data_exif, DATA);

  // Spoil the stored CRC-32 in the central directory (and the local header).
  std::ifstream f(zip, std::ios::binary);
  Bytes b((std::istreambuf_iterator<char>(f)), {});
  f.close();
  // Looks for the zip signatures: the CRC-32 is 14 bytes into a local header (PK 3 4) and 16 into
  // a central directory record (PK 1 2). Adding 4 to i, instead of taking 4 from the size, avoids
  // wrapping below zero on a short file.
  for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
    if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 3 && b[i + 3] == 4) apoio::por_u32(b, i + 14, 0x12345678);
    if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2) apoio::por_u32(b, i + 16, 0x12345678);
  }
  // A new name, because the cache used below has already read the first archive.
  const fs::path ruim = t.caminho() / "ruim.zip";
  gravar(ruim, b);
  // The photo goes the whole way and the video the streaming one; both must compare the checksum
  // and give no fingerprint when it fails.
  for (TipoMidia tipo : {TipoMidia::foto, TipoMidia::video}) {
    auto r = ler_entrada("IMG_1.jpg", Zip{ruim, "Takeout/IMG_1.jpg", 0}, jpeg.size(), tipo, cache);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().texto, "Invalid checksum");
  }
}

// Makes an entry for a file on disk. One that cannot be measured gets size 0 instead of an
// exception, so a missing file can still be listed and fail later, on reading.
Entrada entrada(const fs::path& p, TipoMidia tipo = TipoMidia::foto) {
  Entrada e;
  e.nome = p.filename().string();
  e.onde = Disco{p};
  std::error_code erro;
  const auto t = fs::file_size(p, erro);
  // On failure file_size returns the largest value of its type, which must not pass for a size.
  e.tamanho = erro ? 0 : t;
  e.tipo = tipo;
  return e;
}

TEST(LerItens, CadaEntradaLidaUmaVezEmSeuSlot) {
  PastaTemporaria t;
  std::vector<Entrada> entradas;
  std::vector<Bytes> conteudos;
  for (int i = 0; i < 40; ++i) {
    const fs::path p = t.caminho() / ("f" + std::to_string(i) + ".png");
    // Width 20 + i and seed i make each picture different, so a result in the wrong slot shows in
    // both fingerprint and width.
    conteudos.push_back(apoio::png(apoio::aleatoria(20 + static_cast<std::uint32_t>(i), 16, static_cast<unsigned>(i))));
    gravar(p, conteudos.back());
    entradas.push_back(entrada(p));
  }
  // Last in the list, so its error is expected in the last slot.
  entradas.push_back(entrada(t.caminho() / "sumiu.jpg"));
  const std::atomic<bool> cancelado{false};
  ContextoLeitura contexto(cancelado, entradas);
  ASSERT_EQ(contexto.n, entradas.size());
  std::vector<std::thread> threads;
  // Four workers compete for 41 entries. ASSERT inside the lambda leaves only that thread's
  // function, so all the threads are still joined.
  for (int k = 0; k < 4; ++k) threads.emplace_back([&] { ASSERT_TRUE(trabalhador(contexto).ok()); });
  // The slots and the counter are read only after every worker has ended.
  for (auto& th : threads) th.join();

  // An entry that failed counts as done too: 41, not 40.
  EXPECT_EQ(contexto.feitos.load(), entradas.size());
  for (std::size_t i = 0; i < conteudos.size(); ++i) {
    const auto* l = std::get_if<Leitura>(&contexto.tabela.slots[i]);
    ASSERT_NE(l, nullptr) << i;
    EXPECT_EQ(l->sha256, nucleo::hash_bytes(conteudos[i])) << i;
    ASSERT_TRUE(l->imagem.has_value()) << i;
    EXPECT_EQ(l->imagem->largura, 20 + i) << i;
  }
  EXPECT_TRUE(std::holds_alternative<ErroLeitura>(contexto.tabela.slots.back()));
}

TEST(LerItens, ComCancelamentoJaLigadoNaoTomaNenhumaEntrada) {
  PastaTemporaria t;
  gravar(t.caminho() / "a.png", apoio::png(apoio::gradiente(16, 16, true)));
  const std::vector<Entrada> entradas{entrada(t.caminho() / "a.png")};
  const std::atomic<bool> cancelado{true};
  ContextoLeitura contexto(cancelado, entradas);
  ler_itens(contexto);
  // The position of the next entry has not moved, so nothing was taken and then dropped; the slot
  // stays in its empty state.
  EXPECT_EQ(contexto.proxima.load(), 0u);
  EXPECT_EQ(contexto.feitos.load(), 0u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(contexto.tabela.slots[0]));
}

TEST(LerItens, TravaEnvenenadaDescartaODesfechoMasContaComoFeito) {
  PastaTemporaria t;
  gravar(t.caminho() / "a.png", apoio::png(apoio::gradiente(16, 16, true)));
  const std::vector<Entrada> entradas{entrada(t.caminho() / "a.png")};
  const std::atomic<bool> cancelado{false};
  ContextoLeitura contexto(cancelado, entradas);
  // Set by hand before the run. The outcome is then thrown away, leaving the slot empty, but the
  // count still reaches the number of entries.
  contexto.tabela.envenenada = true;
  ler_itens(contexto);
  EXPECT_EQ(contexto.feitos.load(), 1u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(contexto.tabela.slots[0]));
}

TEST(LerItens, ArquivoIlegivelDaOMesmoErroATodasAsEntradas) {
  // An archive whose directory cannot be read gives every entry that error, and is not kept open.
  PastaTemporaria t;
  const fs::path zip = t.caminho() / "quebrado.zip";
  // One byte repeated holds no zip signature, so no directory can be found.
  gravar(zip, Bytes(2000, 0x33));
  std::vector<Entrada> entradas;
  for (std::size_t i = 0; i < 3; ++i) {
    Entrada e;
    e.nome = "IMG_" + std::to_string(i) + ".jpg";
    // All three entries name the same archive and differ in name and index.
    e.onde = Zip{zip, e.nome, i};
    e.tamanho = 100;
    entradas.push_back(e);
  }
  const std::atomic<bool> cancelado{false};
  ContextoLeitura contexto(cancelado, entradas);
  ler_itens(contexto);
  for (const auto& s : contexto.tabela.slots) {
    const auto* e = std::get_if<ErroLeitura>(&s);
    ASSERT_NE(e, nullptr);
    // The first pass has already asserted that slot 0 holds an error, so std::get does not throw
    // here.
    EXPECT_EQ(e->texto, std::get<ErroLeitura>(contexto.tabela.slots[0]).texto);
  }
}

}  // namespace
}  // namespace fotos
