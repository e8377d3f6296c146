/*
 * Checks the steps that put a copy in its place: a cleaned and free name, a partial file reserved
 * for it, the bytes hashed while they are written, the descriptor closed, then the rename to the
 * final name. The rule behind them is that a file already there keeps its bytes: a taken name
 * moves the copy on to the next number, or the write is refused. The tests work on real files in
 * temporary folders, and two of them swap the write call in chamadas_sistema() to force short,
 * interrupted or empty writes. Reading a partial back, and turning local dates into file times,
 * are checked on their own.
 */
#include "organizar/copia.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fixtures_organizar.hpp"
#include "organizar/organizar_fontes.hpp"

namespace fotos {
namespace {

using namespace teste;

// The rules act together, so their combined result is what counts: "foto. . ." loses its whole
// tail of dots and spaces, and a text with nothing left becomes "_" because a path component
// cannot be empty.
TEST(NomeSeguro, TornaQualquerTextoUmComponenteDeCaminho) {
  const struct {
    std::string entrada;
    std::string esperado;
  } casos[] = {
      {"a:b*c?.jpg", "a_b_c_.jpg"},
      {"  F\u00e9rias 2020  ", "F\u00e9rias 2020"},
      {"...", "_"},
      {"", "_"},
      {"Album.", "Album"},
      {"foto. . .", "foto"},
      {"a\tb", "a_b"},
      {".config", "_config"},  // a leading dot would hide the name
      // A name that is only an extension keeps it; a hidden name with its own extension loses only the dot.
      {" .jpg", "_.jpg"},
      {".JPG", "_.JPG"},
      {" .mov ", "_.mov"},
      {"\u3000.heic", "_.heic"},
      {".hidden.jpg", "_hidden.jpg"},
      {". .jpg", "_ .jpg"},
      {"..foto.jpg", "_.foto.jpg"},
      {"foto.de.2020.jpg", "foto.de.2020.jpg"},
      {"a/b\\c|d\"e<f>g", "a_b_c_d_e_f_g"},
      {"F\u00e9rias: 2020", "F\u00e9rias_ 2020"},
      {"x\u0085y\u007fz", "x_y_z"},                  // C1 and DEL controls, one underscore each
      {"\u3000\u5199\u771f\u3000", "\u5199\u771f"},  // ideographic space is white space
      {"..", "_"},
      {"ca\xff"
       "fe.jpg",
       "ca\xff"
       "fe.jpg"},  // invalid UTF-8 stays as it is
  };
  for (const auto& c : casos) EXPECT_EQ(nome_seguro(c.entrada), c.esperado) << c.entrada;
}

TEST(CaminhoDaCopia, PegaOPrimeiroNomeLivre) {
  PastaTemporaria pasta;
  gravar(pasta / "foto.jpg", {});
  // With both the plain name and number 2 taken, the search has to go on to 3; numbering starts at
  // 2 because the unnumbered file counts as the first.
  gravar(pasta / "foto (2).jpg", {});
  gravar(pasta / "foto", {});
  gravar(pasta / "_hidden", {});
  gravar(pasta / "archive.tar.gz", {});
  gravar(pasta / "IMG_1.JPG", {});
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), "foto.jpg"), pasta / "foto (3).jpg");
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), "foto"), pasta / "foto (2)");
  // The name is cleaned before the folder is searched: ".hidden" turns into "_hidden", which is
  // taken, and having no extension it gets the number at its very end.
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), ".hidden"), pasta / "_hidden (2)");
  // Only the last extension counts, so the number goes before ".gz" and not before ".tar.gz".
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), "archive.tar.gz"), pasta / "archive.tar (2).gz");
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), "IMG_1.JPG"), pasta / "IMG_1 (2).JPG");
  EXPECT_EQ(caminho_da_copia(pasta.caminho(), "a:b.jpg"), pasta / "a_b.jpg");
}

TEST(Reserva, NuncaTruncaUmParcialQueJaExiste) {
  PastaTemporaria pasta;
  gravar(pasta / "foto.jpg.parcial", bytes_de("de outra foto"));
  auto r = reservar_copia(AT_FDCWD, pasta.caminho(), "foto.jpg");
  ASSERT_TRUE(r.ok());
  // foto.jpg itself is free, but its leftover partial is enough to make the reservation skip that
  // number. The number goes into the photo's name, ahead of ".jpg.parcial".
  EXPECT_EQ(r->parcial, pasta / "foto (2).jpg.parcial");
  ASSERT_TRUE(fechar(r->fd).ok());
  EXPECT_EQ(ler_texto(pasta / "foto.jpg.parcial"), "de outra foto");
}

TEST(Reserva, NomeLongoTemParcialMaisCurtoENomeFinalIntacto) {
  PastaTemporaria pasta;
  const std::string nome = std::string(251, 'a') + ".jpg";  // 255 bytes: the partial name cannot just add to it
  auto r = reservar_copia(AT_FDCWD, pasta.caminho(), nome);
  ASSERT_TRUE(r.ok()) << r.erro().message();
  // ".parcial" takes 8 bytes, so the stem drops from 251 to 243: 243 + 4 + 8 = 255, the longest
  // name usual Linux file systems accept. The cut falls on the stem and leaves the extension
  // whole.
  EXPECT_EQ(r->parcial, pasta / (std::string(243, 'a') + ".jpg.parcial"));
  ASSERT_TRUE(fechar(r->fd).ok());
  auto final = dar_nome_final(AT_FDCWD, pasta.caminho(), *r);
  ASSERT_TRUE(final.ok()) << final.erro().message();
  // The final name comes from the reservation and not from the shortened partial's name, so all
  // 251 letters return.
  EXPECT_EQ(*final, pasta / nome);
}

TEST(Reserva, ONomeTomadoNoMeioDoCaminhoPassaAoSeguinte) {
  PastaTemporaria pasta;
  auto r = reservar_copia(AT_FDCWD, pasta.caminho(), "foto.jpg");
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(escrever_tudo(r->fd, reinterpret_cast<const std::uint8_t*>("nova"), 4).ok());
  ASSERT_TRUE(fechar(r->fd).ok());
  // Someone else takes foto.jpg between the reservation and the rename.
  gravar(pasta / "foto.jpg", bytes_de("alheia"));
  // A free name at reservation time is no promise, so the rename itself must refuse to replace a
  // file and try the next number. A plain rename would destroy "alheia" here.
  auto final = dar_nome_final(AT_FDCWD, pasta.caminho(), *r);
  ASSERT_TRUE(final.ok());
  EXPECT_EQ(*final, pasta / "foto (2).jpg");
  EXPECT_EQ(ler_texto(pasta / "foto.jpg"), "alheia");
  EXPECT_EQ(ler_texto(pasta / "foto (2).jpg"), "nova");
  EXPECT_FALSE(fs::exists(r->parcial));
}

TEST(GravarArquivoNovo, RecusaSubstituir) {
  PastaTemporaria pasta;
  gravar(pasta / "relatorio.json", bytes_de("antigo"));
  auto r = gravar_arquivo_novo(AT_FDCWD, pasta / "relatorio.json", "novo");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), std::errc::file_exists);
  EXPECT_EQ(ler_texto(pasta / "relatorio.json"), "antigo");
}

// A source that hands out its bytes in pieces of a fixed size.
class LeitorEmPedacos final : public Leitor {
 public:
  LeitorEmPedacos(Bytes b, std::size_t pedaco) : b_(std::move(b)), pedaco_(pedaco) {}
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t cap) override {
    // The smallest of three limits: the caller's room, the piece size and what is left. Once pos_
    // reaches the end this gives 0, which tells the reader's caller that the source is finished.
    const std::size_t n = std::min({cap, pedaco_, b_.size() - pos_});
    std::copy_n(b_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer);
    pos_ += n;
    return n;
  }

 private:
  Bytes b_;
  std::size_t pedaco_;
  std::size_t pos_ = 0;
};

// A partial file is read back through its name opened anew only while that name holds the very file written: a name
// that now holds another file, a link or nothing gives an error, never the other file's bytes.
TEST(ReabrirParaLer, SoOMesmoArquivoQueFoiEscrito) {
  PastaTemporaria pasta;
  const fs::path dir = pasta.caminho();
  // Each case starts from a fresh a.parcial holding "abc". The link case fails although it leads
  // to the right file, since the name itself must be that file; a different file under the name
  // gives ESTALE.
  const struct {
    const char* caso;
    std::function<void()> trocar;  // what happens to the name "a.parcial" after it was written
    int erro;                      // 0: opened
  } casos[] = {
      {"o mesmo arquivo", [] {}, 0},
      {"outro arquivo no nome",
       [&] {
         gravar(dir / "outro", "outros bytes");
         fs::rename(dir / "outro", dir / "a.parcial");
       },
       ESTALE},
      {"um link para o arquivo escrito",
       [&] {
         fs::rename(dir / "a.parcial", dir / "guardado");
         fs::create_symlink(dir / "guardado", dir / "a.parcial");
       },
       ELOOP},
      {"nome apagado", [&] { fs::remove(dir / "a.parcial"); }, ENOENT},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Leftovers of the previous case go first: O_EXCL below fails on an existing name. Removing a
    // link leaves its target, so "guardado" needs its own removal.
    fs::remove(dir / "guardado");
    fs::remove(dir / "a.parcial");
    const Descritor pasta_aberta(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // This descriptor stays open during the swap. It keeps the written file alive even when its
    // name is replaced or deleted, so there is still something to compare the reopened name with.
    const Descritor escrito(::openat(pasta_aberta.fd(), "a.parcial", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_GE(escrito.fd(), 0);
    ASSERT_EQ(::write(escrito.fd(), "abc", 3), 3);
    c.trocar();
    auto aberto = reabrir_para_ler(pasta_aberta.fd(), "a.parcial", escrito.fd());
    if (c.erro == 0) {
      ASSERT_TRUE(aberto.ok()) << aberto.erro().message();
      char lido[8] = {};
      // Reading at offset 0 does not depend on any file position. The buffer starts as zeros, so
      // the 3 bytes read are already a terminated string for the comparison below.
      EXPECT_EQ(::pread(aberto->fd(), lido, sizeof lido, 0), 3);
      EXPECT_STREQ(lido, "abc");
      EXPECT_EQ(::write(aberto->fd(), "x", 1), -1) << "opened for reading only";
    } else {
      ASSERT_FALSE(aberto.ok());
      EXPECT_EQ(aberto.erro(), erro_do_sistema(c.erro)) << aberto.erro().message();
    }
  }
}

TEST(EscritaDupla, CopiaEFingerprintDosMesmosBytesMesmoComEscritasCurtas) {
  TrocaChamadas troca;
  // Writes that take at most 3 bytes at a time, and are interrupted now and then.
  chamadas_sistema().escrever = [](int fd, const void* d, std::size_t n) -> ssize_t {
    static int vez = 0;
    // Calls 5, 10, 15 and so on write nothing and report EINTR; the copy must repeat them with the
    // same bytes, neither failing nor moving forward.
    if (++vez % 5 == 0) {
      errno = EINTR;
      return -1;
    }
    // A short count is a success, so the writer has to continue from the byte after the last one
    // accepted. At 3 bytes a call, the 10,000 bytes need at least 3,334 successful writes.
    return ::write(fd, d, std::min<std::size_t>(n, 3));
  };
  PastaTemporaria pasta;
  Bytes conteudo;
  // Since 31 is odd, the low byte runs through 256 different values before repeating, so a short
  // write that loses or doubles bytes shows up in the comparison.
  for (int i = 0; i < 10000; ++i) conteudo.push_back(static_cast<std::uint8_t>(i * 31));
  LeitorEmPedacos origem(conteudo, 777);
  const int fd = ::open((pasta / "copia").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  EscritaDupla dupla{origem, fd};
  auto sha = hash_copiando(dupla);
  ASSERT_TRUE(fechar(fd).ok());
  ASSERT_TRUE(sha.ok()) << sha.erro().texto;
  // The fingerprint and the file are compared separately with the source: a correct hash alone
  // would not prove that the same bytes reached the disk.
  EXPECT_EQ(*sha, nucleo::hash_bytes(conteudo));
  EXPECT_EQ(ler(pasta / "copia"), conteudo);
}

TEST(EscritaDupla, UmaEscritaQueNaoAceitaNadaEhErro) {
  TrocaChamadas troca;
  // Zero bytes accepted with no errno set: retrying as for a short write would never end, so the
  // copy must stop with an error text of its own.
  chamadas_sistema().escrever = [](int, const void*, std::size_t) -> ssize_t { return 0; };
  PastaTemporaria pasta;
  LeitorEmPedacos origem(bytes_de("abc"), 10);
  const int fd = ::open((pasta / "copia").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  EscritaDupla dupla{origem, fd};
  auto sha = hash_copiando(dupla);
  ::close(fd);
  ASSERT_FALSE(sha.ok());
  EXPECT_EQ(sha.erro().texto, "failed to write whole buffer");
}

TEST(EscritaDupla, FonteVaziaDaACopiaVaziaEOFingerprintDoVazio) {
  PastaTemporaria pasta;
  LeitorEmPedacos origem({}, 10);
  const int fd = ::open((pasta / "copia").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  EscritaDupla dupla{origem, fd};
  auto sha = hash_copiando(dupla);
  ASSERT_TRUE(fechar(fd).ok());
  ASSERT_TRUE(sha.ok());
  EXPECT_EQ(*sha, nucleo::hash_bytes({}));
  EXPECT_EQ(fs::file_size(pasta / "copia"), 0u);
}

TEST(ParaSystemTime, HorasUnicasRepetidasEPuladas) {
  FusoHorario fuso("Europe/Berlin");
  // 2021-10-31 02:30 happened twice in Berlin: the earlier one is 00:30 UTC (summer time, UTC+2).
  auto repetida = para_system_time(teste::data(2021, 10, 31, 2, 30));
  ASSERT_TRUE(repetida.has_value());
  // The later 02:30, in winter time, would be 01:30 UTC, or 1635643800: 3,600 seconds more.
  EXPECT_EQ(repetida->segundos, 1635640200);
  // 2021-03-28 02:30 never happened there.
  EXPECT_FALSE(para_system_time(teste::data(2021, 3, 28, 2, 30)).has_value());
  // An ordinary winter time: UTC+1.
  auto unica = para_system_time(teste::data(2021, 1, 15, 10, 0));
  ASSERT_TRUE(unica.has_value());
  EXPECT_EQ(unica->segundos, 1610701200);
}

TEST(AjustarDatasArquivo, AcessoEModificacaoComNanossegundos) {
  PastaTemporaria pasta;
  gravar(pasta / "f", bytes_de("x"));
  // The nanosecond part is not zero, so that a conversion dropping or rounding it fails the checks
  // on both times.
  const Instante instante{1552000000, 123456789};
  ASSERT_TRUE(ajustar_datas_arquivo(pasta / "f", instante).ok());
  struct stat st;
  ASSERT_EQ(::stat((pasta / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1552000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(st.st_atim.tv_sec, 1552000000);
  EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
  EXPECT_FALSE(ajustar_datas_arquivo(pasta / "nao-existe", instante).ok());
  // Setting the dates of a missing file must report the failure without creating an empty file
  // under that name.
  EXPECT_FALSE(fs::exists(pasta / "nao-existe"));
}

}  // namespace
}  // namespace fotos
