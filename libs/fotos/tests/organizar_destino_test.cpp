// The destinations people organise into: drives that cannot rename without replacing or cannot link (FUSE, FAT), a
// library folder swapped for a link or removed during the run, a destination that is a source by another name, small
// disks, and reports that no longer fit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "apoio/fuse.hpp"
#include "base/arquivos.hpp"
#include "fixtures_organizar.hpp"
#include "fotos/json.hpp"
#include "fotos/organizar.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/texto.hpp"
#include "organizar/destino.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

// A path as a sentence holds it: isolated left to right.
std::string ltr(const std::string& caminho) { return "\u2066" + caminho + "\u2069"; }

std::string erro_com(std::string_view id, std::initializer_list<std::pair<std::string_view, std::string>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

struct Destinos : ::testing::Test {
  PastaTemporaria tmp;
  fs::path origem = tmp / "origem";
};

// Unmounts what a test mounted, however it ends.
struct Desmonta {
  fs::path p;
  ~Desmonta() { ::umount2(p.c_str(), MNT_DETACH); }
};

// Three photos of one name in one month, two of them in an album, and one undated video.
std::vector<Item> fotos_de_um_nome(const fs::path& origem) {
  std::vector<Item> itens;
  for (int i = 0; i < 3; ++i) {
    Item it = com_data(item_em_disco(origem / std::to_string(i) / "foto.jpg", bytes_de("foto " + std::to_string(i))),
                       data(2019, 7, static_cast<unsigned>(1 + i)), FonteData::exif);
    if (i > 0) it.albuns = {"Viagem"};
    itens.push_back(std::move(it));
  }
  itens.push_back(item_em_disco(origem / "v.mov", bytes_de("video")));
  return itens;
}

// What every run over `fotos_de_um_nome` leaves when all went well: each copy under its own name, every album
// entry, the three reports, no partial file. Whether album entries are links is seen in `no_disco`, the same library
// on the disk beneath a FUSE drive (which shows inode numbers of its own).
void biblioteca_completa(const Rodada& r, const fs::path& raiz, bool albuns_sao_links, fs::path no_disco = {}) {
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
  EXPECT_EQ(r.resultado->copiadas, 4u);
  EXPECT_TRUE(r.resultado->problemas.empty()) << r.resultado->problemas[0].motivo;
  EXPECT_EQ(r.resultado->albuns, 1u);
  const fs::path mes = raiz / pasta_do_mes(2019, 7);
  EXPECT_EQ(ler_texto(mes / "foto.jpg"), "foto 0");
  EXPECT_EQ(ler_texto(mes / "foto (2).jpg"), "foto 1");
  EXPECT_EQ(ler_texto(mes / "foto (3).jpg"), "foto 2");
  EXPECT_EQ(ler_texto(raiz / frase("pasta-sem-data") / "v.mov"), "video");
  const fs::path album = raiz / frase("pasta-albuns") / "Viagem";
  EXPECT_EQ(ler_texto(album / "foto (2).jpg"), "foto 1");
  EXPECT_EQ(ler_texto(album / "foto (3).jpg"), "foto 2");
  if (no_disco.empty()) no_disco = raiz;
  struct stat a, b;
  ASSERT_EQ(::stat((no_disco / pasta_do_mes(2019, 7) / "foto (2).jpg").c_str(), &a), 0);
  ASSERT_EQ(::stat((no_disco / frase("pasta-albuns") / "Viagem" / "foto (2).jpg").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino == b.st_ino, albuns_sao_links);
  EXPECT_TRUE(fs::exists(raiz / "relatorio.json"));
  EXPECT_TRUE(fs::exists(r.resultado->relatorio));
  EXPECT_TRUE(fs::exists(raiz / "diario.txt"));
  EXPECT_TRUE(r.resultado->relatorios_nao_gravados.empty());
  EXPECT_FALSE(algum_parcial(raiz));
}

int sem_renomear_sem_substituir(int, const char*, const char*) {
  errno = EINVAL;  // what the kernel answers for a FUSE drive without rename2
  return -1;
}

int sem_link(int, const char*, int, const char*) {
  errno = EPERM;  // what FAT and many FUSE drives say
  return -1;
}

// A drive that cannot rename without replacing still gets every proven copy under its final name, by a way that
// never replaces either: a link and an unlink, or, where links are refused too, a rename to a name just seen free.
TEST_F(Destinos, SemRenomearSemSubstituirCadaCopiaGanhaSeuNome) {
  const Analise a = analise_de(fotos_de_um_nome(origem));
  for (const bool liga : {true, false}) {
    for (const unsigned threads : {0u, 2u}) {
      SCOPED_TRACE(std::string(liga ? "links" : "no links") + ", threads " + std::to_string(threads));
      TrocaChamadas troca;
      chamadas_sistema().renomear_sem_substituir = &sem_renomear_sem_substituir;
      if (!liga) chamadas_sistema().ligar = &sem_link;
      const fs::path dest = tmp / ("destino" + std::to_string(liga) + std::to_string(threads));
      Diario diario;
      std::atomic<bool> cancelar{false};
      auto progresso = Progresso::mudo();
      const Rodada r{organizar_com(a, {dest, false, false}, diario, cancelar, progresso, threads), Diario{}};
      biblioteca_completa(r, dest / frase("pasta-biblioteca"), liga);
    }
  }
}

// Whatever way the rename takes, a file already under the new name is never replaced.
TEST_F(Destinos, OCaminhoAlternativoNuncaSubstitui) {
  for (const bool liga : {true, false}) {
    TrocaChamadas troca;
    chamadas_sistema().renomear_sem_substituir = &sem_renomear_sem_substituir;
    if (!liga) chamadas_sistema().ligar = &sem_link;
    const fs::path pasta = tmp / std::to_string(liga);
    gravar(pasta / "a.parcial", bytes_de("novo"));
    gravar(pasta / "a", bytes_de("antigo"));
    auto r = renomear_novo(AT_FDCWD, pasta / "a.parcial", pasta / "a");
    ASSERT_FALSE(r.ok()) << liga;
    EXPECT_EQ(r.erro(), std::errc::file_exists) << liga;
    EXPECT_EQ(ler_texto(pasta / "a"), "antigo");
    EXPECT_EQ(ler_texto(pasta / "a.parcial"), "novo");
    ASSERT_TRUE(renomear_novo(AT_FDCWD, pasta / "a.parcial", pasta / "b").ok()) << liga;
    EXPECT_EQ(ler_texto(pasta / "b"), "novo");
    EXPECT_FALSE(fs::exists(pasta / "a.parcial"));
  }
}

// The same on a real FUSE drive that behaves like ntfs-3g or sshfs: no rename without replacing, and, in one case,
// no hard links either.
TEST_F(Destinos, DriveFuseComoNtfs3gOuSshfs) {
  const Analise a = analise_de(fotos_de_um_nome(origem));
  for (const bool liga : {true, false}) {
    SCOPED_TRACE(liga ? "links" : "no links");
    const fs::path fundo = tmp / ("fundo" + std::to_string(liga));
    const fs::path ponto = tmp / ("drive" + std::to_string(liga));
    fs::create_directories(fundo);
    fs::create_directories(ponto);
    apoio::OpcoesFuse opcoes;
    opcoes.sem_link = !liga;
    apoio::MontagemFuse montagem(fundo, ponto, opcoes);
    if (!montagem.montada()) GTEST_SKIP() << "FUSE: " << montagem.motivo();
    Diario diario;
    std::atomic<bool> cancelar{false};
    auto progresso = Progresso::mudo();
    const Rodada r{organizar_com(a, {ponto / "destino", false, false}, diario, cancelar, progresso, 2), Diario{}};
    biblioteca_completa(r, ponto / "destino" / frase("pasta-biblioteca"), liga,
                        fundo / "destino" / frase("pasta-biblioteca"));
  }
}

// A month folder of the library swapped for a link to another folder, or removed, in the middle of the run: nothing
// goes into the link's target, the items meant for that folder become problems that name the library's folder (not
// the source, which is fine), and the rest of the run goes on.
TEST_F(Destinos, PastaDaBibliotecaTrocadaPorLinkOuRemovida) {
  std::vector<Item> itens;
  for (int i = 0; i < 8; ++i) {
    itens.push_back(com_data(item_em_disco(origem / std::to_string(i) / "f.jpg", bytes_de("f" + std::to_string(i))),
                             data(2019, 7, static_cast<unsigned>(1 + i)), FonteData::exif));
  }
  itens.push_back(com_data(item_em_disco(origem / "depois.png", bytes_de("depois")), data(2019, 8, 1)));
  const Analise a = analise_de(itens);
  for (const bool remover : {false, true}) {
    for (const unsigned threads : {0u, 2u}) {
      if (remover && threads > 0) continue;  // a folder cannot be removed for sure while threads write into it
      const std::string nome = std::string(remover ? "removida" : "link") + std::to_string(threads);
      SCOPED_TRACE(nome);
      const fs::path dest = tmp / nome / "destino";
      const fs::path alvo = tmp / nome / "alvo";  // a folder of the person's, outside the library
      fs::create_directories(alvo);
      const fs::path raiz = dest / frase("pasta-biblioteca");
      const fs::path mes = raiz / pasta_do_mes(2019, 7);
      auto progresso = progresso_a_cada_item([&](std::uint64_t feitos) {
        if (feitos != 3) return;
        fs::rename(mes, raiz / "2019" / "guardada");
        if (remover) {
          fs::remove_all(raiz / "2019" / "guardada");
        } else {
          fs::create_directory_symlink(alvo, mes);
        }
      });
      Diario diario;
      std::atomic<bool> cancelar{false};
      const Rodada r{organizar_com(a, {dest, false, false}, diario, cancelar, progresso, threads), Diario{}};
      ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
      EXPECT_TRUE(fs::is_empty(alvo));
      // Without threads, the three copies made before the swap. With threads, of the copies in hand then (the first
      // three), only those named before it are made: the moved folder holds exactly those, with their bytes.
      std::size_t n_antes = 0;
      const auto relatorio = nlohmann::json::parse(ler_texto(raiz / "relatorio.json"));
      for (const auto& f : relatorio["fotos"]) {
        n_antes += !f["copia"].is_null() && f["copia"].get<std::string>().starts_with(mes.string()) ? 1 : 0;
      }
      if (threads == 0) {
        EXPECT_EQ(n_antes, 3u);
      }
      EXPECT_LE(n_antes, 3u);
      if (!remover) {
        EXPECT_EQ(arquivos_sob(raiz / "2019" / "guardada").size(), n_antes);
      }
      EXPECT_EQ(r.resultado->copiadas, n_antes + 1);  // and the August photo after the swap
      EXPECT_EQ(ler_texto(raiz / pasta_do_mes(2019, 8) / "depois.png"), "depois");
      // What opening the folder now says, as the run met it.
      const int fd = ::open(mes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
      ASSERT_LT(fd, 0);
      const nucleo::Motivo erro = nucleo::motivo_do_sistema(errno);
      const std::string motivo =
          erro_com("problema-pasta-biblioteca", {{"pasta", ltr(mes.string())}, {"erro", erro.frase}});
      ASSERT_EQ(r.resultado->problemas.size(), 8 - n_antes);
      for (std::size_t i = 0; i < r.resultado->problemas.size(); ++i) {
        if (threads == 0) {
          EXPECT_EQ(r.resultado->problemas[i].item, mostrar_local(itens[3 + i].onde));
        }
        EXPECT_EQ(r.resultado->problemas[i].motivo, motivo);
      }
      // The journal keeps the system's own text beside it.
      EXPECT_NE(ler_texto(raiz / "diario.txt").find(motivo + " [" + erro.sistema + "]"), std::string::npos);
      // relatorio.json puts no copy where the run did not make one.
      const auto json = nlohmann::json::parse(ler_texto(raiz / "relatorio.json"));
      std::size_t com_copia = 0;
      for (const auto& f : json["fotos"]) com_copia += f["copia"].is_null() ? 0 : 1;
      EXPECT_EQ(com_copia, n_antes + 1);
    }
  }
}

// An empty destination names no folder: it is refused before anything is made, never thrown at the caller.
TEST_F(Destinos, DestinoVazioEhRecusadoSemLancar) {
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7))});
  auto r = organizar_em(a, fs::path());
  ASSERT_FALSE(r.resultado.ok());
  EXPECT_EQ(r.resultado.erro().tipo, Erro::Tipo::Destino);
  EXPECT_NE(r.resultado.erro().erro.find(frase("erro-caminho-vazio")), std::string::npos) << r.resultado.erro().erro;
  EXPECT_TRUE(r.diario.entradas.empty());
}

// A destination that is a source by another name: a bind mount of it, here. Device and inode tell them apart where
// names do not; nothing is written anywhere.
TEST_F(Destinos, DestinoNumaMontagemDaOrigemEhRecusado) {
  const Analise a = [&] {
    Analise an = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7))});
    an.origens = {origem};
    return an;
  }();
  const fs::path ligada = tmp / "ligada";
  fs::create_directories(ligada);
  if (::mount(origem.c_str(), ligada.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount here (needs root): " << std::strerror(errno);
  }
  const Desmonta desmonta{ligada};
  const auto antes = arquivos_sob(origem);
  for (const fs::path& destino : {ligada, ligada / "nova" / "pasta"}) {
    auto r = organizar_em(a, destino);
    ASSERT_FALSE(r.resultado.ok()) << destino;
    EXPECT_EQ(r.resultado.erro().erro, erro_com("erro-destino-na-origem", {{"origem", ltr(origem.string())}}));
    EXPECT_TRUE(r.diario.entradas.empty());
    EXPECT_EQ(arquivos_sob(origem), antes);
    EXPECT_FALSE(fs::exists(origem / "nova"));
    EXPECT_FALSE(fs::exists(origem / frase("pasta-biblioteca")));
  }
  // Beside the mount, not inside it, is fine.
  auto r = organizar_em(a, tmp / "fora");
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
}

// The other way round: the destination (or a folder above it) mounted inside a source. Its own path lies outside
// every source, yet the next reading of that source would find the library inside it.
TEST_F(Destinos, DestinoMontadoDentroDaOrigemEhRecusado) {
  const Analise a = [&] {
    Analise an = analise_de({com_data(item_em_disco(origem / "a.png", bytes_de("a")), data(2019, 3, 7))});
    an.origens = {origem};
    return an;
  }();
  struct Caso {
    const char* montada;  // the folder (under tmp) mounted at origem/sub
    const char* destino;  // under tmp
  };
  const std::vector<Caso> casos = {
      {"pai/dest", "pai/dest"},       // the destination itself
      {"pai/dest", "pai/dest/nova"},  // a folder not made yet below it
      {"pai", "pai/dest"},            // a folder above it
  };
  const fs::path ponto = origem / "sub";
  for (const auto& c : casos) {
    fs::create_directories(tmp / c.destino);
    fs::create_directories(ponto);
    if (::mount((tmp / c.montada).c_str(), ponto.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      GTEST_SKIP() << "cannot bind-mount here (needs root): " << std::strerror(errno);
    }
    {
      const Desmonta desmonta{ponto};
      const auto antes = arquivos_sob(tmp / "pai");
      auto r = organizar_em(a, tmp / c.destino);
      ASSERT_FALSE(r.resultado.ok()) << c.destino;
      EXPECT_EQ(r.resultado.erro().erro, erro_com("erro-destino-na-origem", {{"origem", ltr(origem.string())}}))
          << c.destino;
      EXPECT_EQ(arquivos_sob(tmp / "pai"), antes) << c.destino;
      EXPECT_FALSE(fs::exists(tmp / c.destino / frase("pasta-biblioteca")));
    }
    // Once it is unmounted, the same destination is fine.
    auto r = organizar_em(a, tmp / c.destino);
    ASSERT_TRUE(r.resultado.ok()) << c.destino << ": " << r.resultado.erro().erro;
    fs::remove_all(tmp / "pai");
  }
}

// Many small files take whole blocks: 3,000 files of 120 bytes take 3,000 blocks (12 MB where blocks are 4 KiB),
// not 360 KB. Where the disk cannot link, every album entry is a second copy. Either way a library that cannot fit
// is refused before anything is written (the library folder made to learn whether links work is taken away again).
// The disk is a tmpfs of 2,048 blocks, whose block is the memory page: its size is asked of the system, as pages are
// 4 KiB on some machines and 16 or 64 KiB on others.
TEST_F(Destinos, EspacoContadoEmBlocosEAlbunsCopiados) {
  constexpr std::uint64_t BLOCOS = 2048;
  const fs::path ponto = tmp / "pequeno";
  fs::create_directories(ponto);
  const long pagina = ::sysconf(_SC_PAGESIZE);
  ASSERT_GT(pagina, 0);
  const std::string opcoes = "size=" + std::to_string(BLOCOS * static_cast<std::uint64_t>(pagina));
  if (::mount("tmpfs", ponto.c_str(), "tmpfs", 0, opcoes.c_str()) != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  const Desmonta desmonta{ponto};
  struct statvfs fs_info;
  ASSERT_EQ(::statvfs(ponto.c_str(), &fs_info), 0);
  const std::uint64_t bloco = fs_info.f_frsize != 0 ? fs_info.f_frsize : fs_info.f_bsize;
  ASSERT_EQ(std::uint64_t{fs_info.f_blocks} * fs_info.f_frsize, BLOCOS * static_cast<std::uint64_t>(pagina));
  // An album photo fills most of one block: 1,100 of them fit once (with links), never twice (copied). The room
  // the reports and folder entries take is small beside that, on blocks of any size.
  const std::size_t foto_de_album = static_cast<std::size_t>(bloco) - 96;
  std::vector<Item> pequenos;
  for (int i = 0; i < 3000; ++i) {
    pequenos.push_back(
        com_data(item_em_disco(origem / "p" / (std::to_string(i) + ".png"), Bytes(120, static_cast<std::uint8_t>(i))),
                 data(2019, 3, 7)));
  }
  std::vector<Item> com_album;
  for (int i = 0; i < 1100; ++i) {
    Item it = com_data(
        item_em_disco(origem / "a" / (std::to_string(i) + ".png"), Bytes(foto_de_album, static_cast<std::uint8_t>(i))),
        data(2019, 4, 7));
    it.albuns = {"Viagem"};
    com_album.push_back(std::move(it));
  }
  const struct {
    const char* nome;
    std::vector<Item> itens;
    bool liga;
    bool cabe;
  } casos[] = {
      {"3000 small files", pequenos, true, false},
      {"300 small files", std::vector<Item>(pequenos.begin(), pequenos.begin() + 300), true, true},
      {"1100 album photos, links", com_album, true, true},
      {"1100 album photos, no links", com_album, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TrocaChamadas troca;
    if (!c.liga) chamadas_sistema().ligar = &sem_link;
    const fs::path dest = ponto / "destino";
    auto r = organizar_em(analise_de(c.itens), dest);
    if (c.cabe) {
      ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().erro;
      EXPECT_EQ(r.resultado->copiadas, c.itens.size());
      EXPECT_TRUE(r.resultado->problemas.empty());
      EXPECT_TRUE(r.resultado->relatorios_nao_gravados.empty());
      fs::remove_all(dest);
      continue;
    }
    ASSERT_FALSE(r.resultado.ok());
    EXPECT_EQ(r.resultado.erro().tipo, Erro::Tipo::Destino);
    const std::string modelo = erro_com("erro-sem-espaco", {{"precisa", "@"}, {"livre", "@"}});
    EXPECT_TRUE(r.resultado.erro().erro.starts_with(modelo.substr(0, modelo.find('@')))) << r.resultado.erro().erro;
    EXPECT_TRUE(r.diario.entradas.empty());
    EXPECT_TRUE(!fs::exists(dest) || fs::is_empty(dest));
    fs::remove_all(dest);
  }
}

// A file system that reports no blocks at all does not say its room (fusefat gives 0 total and 0 free on a disk with
// room to spare; procfs reports the same): the room check leaves it alone instead of refusing it as full.
TEST_F(Destinos, DiscoQueNaoDizOTamanhoNaoERecusadoPorFaltaDeEspaco) {
  struct statvfs sem_tamanho {};
  ASSERT_EQ(::statvfs("/proc", &sem_tamanho), 0);
  if (sem_tamanho.f_blocks != 0) GTEST_SKIP() << "/proc reports a size on this system";
  EXPECT_FALSE(espaco_do_disco("/proc").has_value());
  EXPECT_FALSE(espaco_livre("/proc").has_value());
  const Analise a = analise_de({com_data(item_em_disco(origem / "a.png", Bytes(4000, 1)), data(2019, 4, 7))});
  // A destination still to be made is judged by the nearest folder above it that exists.
  const auto recusa = sem_espaco(a, "/proc/ainda/nao", false);
  EXPECT_FALSE(recusa.has_value()) << recusa->erro;
}

}  // namespace
}  // namespace fotos
