// Which entries of an archive share their data with another, read from the central directory.
#include "zip/diretorio.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio/entradas_hostis.hpp"
#include "apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using apoio::Bytes;
using apoio::PastaTemporaria;

// Gives one flag per archive entry, in the order the tests list them. An empty vector is a result
// of its own, distinct from a vector of false flags.
std::vector<bool> sobrepostas(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  // Throwing makes a failed open end the test with an error, so it can't pass for the empty result
  // that the last test expects.
  if (fd < 0) throw std::runtime_error("open");
  const auto r = fotos::entradas_sobrepostas(fd, fs::file_size(p));
  ::close(fd);
  return r;
}

// The name must not be empty, since its last character is inspected; a trailing slash makes the
// entry a directory and its data is ignored.
struct EntradaZip {
  std::string nome;
  Bytes dados;
  bool comprimir;
};

// Returns void because the ASSERT_ macros need it.
void escrever_zip(const fs::path& p, const std::vector<EntradaZip>& entradas) {
  int erro = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(z, nullptr);
  for (const auto& e : entradas) {
    // The final 0 leaves the buffer owned by the caller. libzip reads it only in zip_close, so the
    // entries must outlive that call.
    zip_source_t* s = zip_source_buffer(z, e.dados.data(), e.dados.size(), 0);
    const zip_int64_t i = e.nome.back() == '/' ? zip_dir_add(z, e.nome.c_str(), ZIP_FL_ENC_UTF_8)
                                               : zip_file_add(z, e.nome.c_str(), s, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0);
    // A successful zip_file_add takes ownership of the source, but zip_dir_add never receives it,
    // so it is released here.
    if (e.nome.back() == '/') zip_source_free(s);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), e.comprimir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

TEST(EntradasSobrepostas, ArquivosHonestosNaoTemNenhuma) {
  PastaTemporaria t;
  // Two entries get the same photo: equal content stored twice is not shared data. The empty
  // entries check that zero-length data raises no flag either.
  const Bytes foto(5000, 7), vazio;
  escrever_zip(t / "a.zip", {{"Takeout/", {}, false},
                             {"Takeout/a.jpg", foto, false},
                             {"Takeout/b.jpg", foto, true},
                             {"Takeout/vazio.jpg", vazio, false},
                             {"Takeout/vazio2.jpg", vazio, true},
                             {"Takeout/c.jpg", Bytes(100000, 1), true}});
  EXPECT_EQ(sobrepostas(t / "a.zip"), std::vector<bool>(6, false));
  // More entries than the 16-bit count holds: the directory's end is in its Zip64 form.
  std::vector<EntradaZip> muitas;
  // 70,000 is above 65,535, the largest 16-bit value.
  for (int i = 0; i < 70'000; ++i) muitas.push_back({"f" + std::to_string(i) + ".jpg", {}, false});
  escrever_zip(t / "z64.zip", muitas);
  EXPECT_EQ(sobrepostas(t / "z64.zip"), std::vector<bool>(70'000, false));
}

TEST(EntradasSobrepostas, DadosPartilhadosOuEncadeados) {
  PastaTemporaria t;
  apoio::gravar(t / "um_local.zip", apoio::hostis::zip_entradas_sobrepostas(3, 1000));
  EXPECT_EQ(sobrepostas(t / "um_local.zip"), std::vector<bool>(3, true));
  // One entry over that data alone is honest.
  apoio::gravar(t / "so.zip", apoio::hostis::zip_entradas_sobrepostas(1, 1000));
  EXPECT_EQ(sobrepostas(t / "so.zip"), std::vector<bool>{false});

  // The first entry's compressed size made to reach over the second one's local header: both overlap, the
  // third does not.
  escrever_zip(t / "cadeia.zip",
               {{"a.jpg", Bytes(100, 1), false}, {"b.jpg", Bytes(100, 2), false}, {"c.jpg", Bytes(100, 3), false}});
  Bytes b = apoio::ler(t / "cadeia.zip");
  for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
    // This signature marks a central directory record; local headers have 3 and 4 after "PK".
    // Stopping at the first match changes a.jpg alone.
    if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2) {
      // Offset 20 holds the low byte of a little-endian 32-bit size, so one byte suffices. The
      // extra 100 bytes cover b.jpg's local header (30 bytes plus a 5-byte name) and part of its
      // data, ending before c.jpg. This relies on the entries being stored uncompressed.
      b[i + 20] = 200;  // compressed size 200 instead of 100
      break;
    }
  }
  apoio::gravar(t / "cadeia.zip", b);
  EXPECT_EQ(sobrepostas(t / "cadeia.zip"), (std::vector<bool>{true, true, false}));
}

TEST(EntradasSobrepostas, SemDiretorioLegivelNadaSeSabe) {
  PastaTemporaria t;
  apoio::gravar(t / "lixo.zip", std::string(5000, 'x'));
  EXPECT_TRUE(sobrepostas(t / "lixo.zip").empty());
  Bytes cortado = apoio::hostis::zip_entradas_sobrepostas(3, 1000);
  // An end record without a comment takes 22 bytes, so cutting 30 removes it whole.
  cortado.resize(cortado.size() - 30);
  apoio::gravar(t / "cortado.zip", cortado);
  EXPECT_TRUE(sobrepostas(t / "cortado.zip").empty());
  apoio::gravar(t / "vazio.zip", Bytes{});
  EXPECT_TRUE(sobrepostas(t / "vazio.zip").empty());
}

}  // namespace
