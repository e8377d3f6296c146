// Flushes of the library's drive: the destination reached through a link, a flush that fails at the end of a run,
// and write-back errors told to one thread while copies of others wait for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/arquivos.hpp"
#include "fixtures_organizar.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/texto.hpp"
#include "organizar/assento.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

Bytes conteudo(std::size_t n, std::uint8_t marca) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 13 + marca * 29 + i / 512) & 0xFF);
  return b;
}

std::string problema_do_fim(int erro) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", nucleo::motivo_do_sistema(erro).frase);
  return nucleo::traduzir_frase("problema-assentar-biblioteca", &args);
}

// `n` photos of one month, each named "<prefixo><i>.png".
std::vector<Item> fotos_de_um_mes(const fs::path& origem, int n, const std::string& prefixo = "f") {
  std::vector<Item> itens;
  for (int i = 0; i < n; ++i) {
    const fs::path arquivo = origem / (prefixo + std::to_string(i) + ".png");
    itens.push_back(
        com_data(item_em_disco(arquivo, conteudo(700 + static_cast<std::size_t>(i) * 37, static_cast<std::uint8_t>(i))),
                 data(2020, 2, 1), FonteData::nome));
  }
  return itens;
}

// Every copy counted lies in the month folder under its own name with the source's bytes; nothing else does.
void confere_biblioteca(const fs::path& lib, const std::vector<Item>& itens, const std::set<std::string>& perdidas) {
  const fs::path mes = lib / pasta_do_mes(2020, 2);
  for (const Item& it : itens) {
    const fs::path origem = std::get<Disco>(it.onde).caminho;
    if (perdidas.contains(it.nome)) {
      EXPECT_FALSE(fs::exists(mes / it.nome)) << it.nome;
    } else {
      EXPECT_EQ(ler(mes / it.nome), ler(origem)) << it.nome;
    }
  }
  EXPECT_FALSE(algum_parcial(lib));
}

struct Assentos : ::testing::Test {
  PastaTemporaria tmp;
  fs::path origem = tmp / "origem";
  void SetUp() override { fs::create_directories(origem); }
};

// A destination that is a link (to another disk, say), or lies under one: the link is followed once, at the start,
// and the run ends with its reports, the library inside the folder the link leads to.
TEST_F(Assentos, DestinoPorUmLinkTerminaComOsRelatorios) {
  const auto itens = fotos_de_um_mes(origem, 5);
  struct Caso {
    const char* nome;
    fs::path destino;  // relative to the test's folder
    fs::path alvo;     // where the library is to be made
  };
  const std::vector<Caso> casos = {
      {"the destination is a link", "atalho", "disco/imagens"},
      {"a link on the way to it", "atalho/novas/fotos", "disco/imagens/novas/fotos"},
  };
  for (const unsigned threads : {0u, 3u}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + ", threads " + std::to_string(threads));
      PastaTemporaria aqui;
      fs::create_directories(aqui / "disco" / "imagens");
      fs::create_directory_symlink(aqui / "disco" / "imagens", aqui / "atalho");
      auto r = organizar_com_threads(analise_de(itens), aqui / c.destino, threads);
      ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
      EXPECT_EQ(r.resultado->copiadas, itens.size());
      EXPECT_TRUE(r.resultado->problemas.empty()) << r.resultado->problemas.front().motivo;
      EXPECT_TRUE(r.resultado->relatorios_nao_gravados.empty());
      const fs::path lib = aqui / c.alvo / frase("pasta-biblioteca");
      confere_biblioteca(lib, itens, {});
      EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], itens.size());
      EXPECT_TRUE(fs::exists(lib / "diario.txt"));
      EXPECT_TRUE(fs::exists(lib / r.resultado->relatorio.filename()));
      EXPECT_TRUE(fs::is_symlink(aqui / "atalho"));
    }
  }
}

// The error number the flush at the end of the run gives, once (0: not yet).
std::atomic<int> erro_no_fim{0};

// The last flush of the drive reports an error (one another program caused, or one told already for a copy that
// failed): the run keeps its counts, writes its reports and says that the flush failed, in the problems and the
// journal. The flushes of the copies, each made while partial files wait, go through.
TEST_F(Assentos, FlushDoFimQueFalhaNaoDescartaAExecucao) {
  const auto itens = fotos_de_um_mes(origem, 12);
  for (const int erro : {EIO, ENOSPC}) {
    for (const unsigned threads : {0u, 3u}) {
      SCOPED_TRACE(std::to_string(erro) + ", threads " + std::to_string(threads));
      TrocaChamadas troca;
      erro_no_fim = erro;
      chamadas_sistema().sincronizar_disco = [](int fd) {
        const fs::path pasta = caminho_do_fd(fd);
        if (!algum_parcial(pasta)) {
          if (const int e = erro_no_fim.exchange(0); e != 0) {
            errno = e;
            return -1;
          }
        }
        return ::syncfs(fd);
      };
      const fs::path destino = tmp / ("destino-" + std::to_string(erro) + "-" + std::to_string(threads));
      auto r = organizar_com_threads(analise_de(itens), destino, threads);
      ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
      EXPECT_EQ(erro_no_fim.load(), 0) << "the flush at the end was not made";
      const auto& res = *r.resultado;
      const fs::path lib = destino / frase("pasta-biblioteca");
      EXPECT_EQ(res.copiadas, itens.size());
      ASSERT_EQ(res.problemas.size(), 1u);
      EXPECT_EQ(res.problemas[0].item, nucleo::mostrar_caminho(lib));
      EXPECT_EQ(res.problemas[0].motivo, problema_do_fim(erro));
      EXPECT_TRUE(res.relatorios_nao_gravados.empty());
      confere_biblioteca(lib, itens, {});
      const auto json = nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"];
      EXPECT_EQ(json["copiadas"], itens.size());
      ASSERT_EQ(json["problemas"].size(), 1u);
      EXPECT_EQ(json["problemas"][0]["motivo"], problema_do_fim(erro));
      EXPECT_NE(ler_texto(lib / "diario.txt").find(problema_do_fim(erro)), std::string::npos);
      EXPECT_TRUE(fs::exists(lib / res.relatorio.filename()));
    }
  }
}

// A drive that loses the data of some files as the kernel writes them back, told the way the kernel tells it: the
// error is recorded once on the drive, and each open file description is told of it once, at its next syncfs
// (a description stands here for its descriptor's number); the fdatasync of a lost file fails, always.
struct DriveQuePerde {
  std::mutex m;
  std::set<std::string> perdidas;  // names of the files whose data is lost (their partial names)
  std::set<std::string> contadas;  // those whose loss is recorded on the drive already
  std::uint64_t erros = 0;
  std::map<int, std::uint64_t> visto;  // descriptor → errors it was told of
};
DriveQuePerde* drive = nullptr;

int syncfs_que_perde(int fd) {
  const fs::path pasta = caminho_do_fd(fd);
  std::lock_guard trava(drive->m);
  // Whatever of a lost file lies in the library by now is written back, and fails.
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    const std::string nome = e.path().filename().string();
    if (drive->perdidas.contains(nome) && drive->contadas.insert(nome).second) ++drive->erros;
  }
  const int r = ::syncfs(fd);
  auto& visto = drive->visto[fd];
  if (visto < drive->erros) {
    visto = drive->erros;
    errno = EIO;
    return -1;
  }
  return r;
}

int fdatasync_que_perde(int fd) {
  const std::string nome = fs::path(caminho_do_fd(fd)).filename().string();
  {
    std::lock_guard trava(drive->m);
    if (drive->perdidas.contains(nome)) {
      errno = EIO;
      return -1;
    }
  }
  return ::fdatasync(fd);
}

// Several copying threads, each flushing its batch: whichever thread is told of the error, every copy the failed
// flush may have covered is flushed on its own and judged by that, so that each lost file is a problem with the
// system's error and every other copy is counted; none is counted that was lost. The run's own flush at the end is
// told of the errors too, and says so.
TEST_F(Assentos, ErroDeGravacaoNoMeioEhCobradoDeCadaCopiaQueOFlushCobriu) {
  const int n = 96;
  const auto itens = fotos_de_um_mes(origem, n);
  std::set<std::string> perdidas;
  for (int i = 0; i < n; i += 5) perdidas.insert("f" + std::to_string(i) + ".png");
  for (int rodada = 0; rodada < 4; ++rodada) {
    SCOPED_TRACE(rodada);
    DriveQuePerde este;
    for (const auto& p : perdidas) este.perdidas.insert(p + std::string(SUFIXO_PARCIAL));
    drive = &este;
    TrocaChamadas troca;
    chamadas_sistema().sincronizar_disco = &syncfs_que_perde;
    chamadas_sistema().sincronizar = &fdatasync_que_perde;
    const fs::path destino = tmp / ("destino-" + std::to_string(rodada));
    auto r = organizar_com_threads(analise_de(itens), destino, 4);
    drive = nullptr;
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    const auto& res = *r.resultado;
    const fs::path lib = destino / frase("pasta-biblioteca");
    EXPECT_EQ(res.copiadas, itens.size() - perdidas.size());
    std::set<std::string> com_problema;
    std::size_t do_fim = 0;
    for (const auto& p : res.problemas) {
      if (p.motivo == problema_do_fim(EIO)) {
        ++do_fim;
        continue;
      }
      EXPECT_EQ(p.motivo, nucleo::motivo_do_sistema(EIO).frase) << p.item;
      com_problema.insert(fs::path(p.item).filename().string());
    }
    EXPECT_EQ(com_problema, perdidas);
    EXPECT_EQ(do_fim, 1u);
    confere_biblioteca(lib, itens, perdidas);
    EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], res.copiadas);
  }
}

// The shared flush on its own, two threads played in turn: the verdict on a copy comes from the first syncfs that
// answered for it, even when a later one, through a descriptor told of the error already, returns 0; a copy being
// written when a failure was told is charged with it too.
TEST_F(Assentos, OVeredictoDeUmaCopiaEhODoPrimeiroFlushQueRespondeuPorEla) {
  DriveQuePerde este;
  drive = &este;
  TrocaChamadas troca;
  chamadas_sistema().sincronizar_disco = [](int fd) {
    std::lock_guard trava(drive->m);
    auto& visto = drive->visto[fd];
    if (visto < drive->erros) {
      visto = drive->erros;
      errno = EIO;
      return -1;
    }
    return 0;
  };
  const Descritor pasta(::open(tmp.caminho().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_GE(pasta.fd(), 0);
  const Descritor de_a = Assento::abrir(pasta.fd());
  const Descritor de_b = Assento::abrir(pasta.fd());
  ASSERT_GE(de_a.fd(), 0);
  ASSERT_GE(de_b.fd(), 0);
  ASSERT_NE(de_a.fd(), de_b.fd());
  int acordados = 0;
  Assento assento([&] { ++acordados; });

  const std::uint64_t comeco_b = assento.comecar();             // B begins a copy
  const std::uint64_t a1 = assento.numerar(assento.comecar());  // A writes one
  drive->erros = 1;                                             // the drive loses data
  assento.esperar(a1, de_a.fd());                               // A is told
  EXPECT_TRUE(assento.respondido(a1));
  EXPECT_TRUE(assento.falhou(a1));
  const std::uint64_t b1 = assento.numerar(comeco_b);           // B's copy is written
  const std::uint64_t a2 = assento.numerar(assento.comecar());  // A begins and writes another
  assento.esperar(a2, de_a.fd());                               // A's next syncfs returns 0
  EXPECT_TRUE(assento.respondido(a2));
  EXPECT_TRUE(assento.falhou(b1)) << "written while the failure was told";
  EXPECT_FALSE(assento.falhou(a2));
  EXPECT_TRUE(assento.falhou(a1)) << "a later success never mends a failed flush";
  // B, waiting for a copy answered for already, makes no syncfs of its own; a new one of B's is flushed through its
  // own descriptor, which the drive tells of the error.
  assento.esperar(b1, de_b.fd());
  EXPECT_EQ(drive->visto.count(de_b.fd()), 0u);
  const std::uint64_t b2 = assento.numerar(assento.comecar());
  assento.esperar(b2, de_b.fd());
  EXPECT_TRUE(assento.falhou(b2));
  EXPECT_EQ(acordados, 3);
  drive = nullptr;
}

// Runs `comando` through the shell; its standard output, or nothing when it failed.
std::optional<std::string> rodar(const std::string& comando) {
  FILE* f = ::popen(("( " + comando + " ) 2>/dev/null").c_str(), "r");
  if (!f) return std::nullopt;
  std::string saida;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) saida.append(buf, n);
  if (::pclose(f) != 0) return std::nullopt;
  return saida;
}

// An ext4 drive on a loop device whose image lies on a tmpfs that is full: every block written so far (the drive's
// own, and a few megabytes of free room) is backed by memory, every other free block of the image is a hole that
// cannot be filled. The drive takes data into the cache and fails as the kernel writes it back, while its journal
// and folders (in the backed blocks) keep working.
class DriveQueFalhaAoGravar {
 public:
  DriveQueFalhaAoGravar(const fs::path& pasta, std::uint64_t blocos_com_lugar)
      : memoria_(pasta / "memoria"), ponto_(pasta / "drive") {
    fs::create_directories(memoria_);
    fs::create_directories(ponto_);
    const std::string img = (memoria_ / "drive.img").string();
    if (!rodar("mount -t tmpfs -o size=64m tmpfs '" + memoria_.string() + "'")) {
      motivo_ = "cannot mount a tmpfs";
      return;
    }
    tmpfs_ = true;
    // mkfs leaves its own zeroed blocks as holes: they are filled again before the free ones are punched.
    if (!rodar("fallocate -l 48M '" + img + "' && mkfs.ext4 -q -F -E nodiscard -b 4096 '" + img +
               "' && fallocate -l 48M '" + img + "'")) {
      motivo_ = "cannot make an ext4 image (e2fsprogs, fallocate)";
      return;
    }
    const auto livres = rodar("dumpe2fs '" + img + "' | grep -E '^ +Free blocks: [0-9]'");
    if (!livres) {
      motivo_ = "dumpe2fs cannot list the free blocks";
      return;
    }
    // "  Free blocks: a-b, c, d-e" per group: the first range keeps its first blocks as room for the run.
    std::uint64_t com_lugar = blocos_com_lugar;
    std::istringstream linhas(*livres);
    for (std::string linha; std::getline(linhas, linha);) {
      std::istringstream faixas(linha.substr(linha.find(':') + 1));
      for (std::string faixa; std::getline(faixas, faixa, ',');) {
        std::uint64_t de = 0, ate = 0;
        if (std::sscanf(faixa.c_str(), " %" SCNu64 "-%" SCNu64, &de, &ate) != 2) continue;
        const std::uint64_t guardados = std::min(com_lugar, ate - de + 1);
        com_lugar -= guardados;
        de += guardados;
        if (de > ate) continue;
        if (!rodar("fallocate --punch-hole --offset " + std::to_string(de * 4096) + " --length " +
                   std::to_string((ate - de + 1) * 4096) + " '" + img + "'")) {
          motivo_ = "cannot punch the image's free blocks";
          return;
        }
      }
    }
    const auto usados = rodar("du -k '" + img + "' | cut -f1");
    if (!usados ||
        !rodar("mount -o remount,size=" + std::to_string(std::stoull(*usados)) + "k '" + memoria_.string() + "'")) {
      motivo_ = "cannot shrink the tmpfs";
      return;
    }
    if (!ligar()) motivo_ = "no loop device here (losetup or mount refused)";
  }
  ~DriveQueFalhaAoGravar() {
    desligar();
    if (tmpfs_) (void)rodar("umount '" + memoria_.string() + "'");
  }
  DriveQueFalhaAoGravar(const DriveQueFalhaAoGravar&) = delete;
  DriveQueFalhaAoGravar& operator=(const DriveQueFalhaAoGravar&) = delete;

  bool montado() const { return !loop_.empty(); }
  const std::string& motivo() const { return motivo_; }
  const fs::path& ponto() const { return ponto_; }

  // Unmounted, the loop device let go, attached again and mounted: what the drive holds, not the cache.
  bool remontar() {
    desligar();
    return ligar();
  }

 private:
  bool ligar() {
    const auto loop = rodar("losetup -f --show '" + (memoria_ / "drive.img").string() + "'");
    if (!loop) return false;
    loop_ = loop->substr(0, loop->find('\n'));
    if (!rodar("mount -o errors=continue,data_err=ignore '" + loop_ + "' '" + ponto_.string() + "'")) {
      (void)rodar("losetup -d '" + loop_ + "'");
      loop_.clear();
      return false;
    }
    return true;
  }
  void desligar() {
    if (loop_.empty()) return;
    (void)rodar("umount '" + ponto_.string() + "'");
    (void)rodar("losetup -d '" + loop_ + "'");
    loop_.clear();
  }

  fs::path memoria_, ponto_;
  bool tmpfs_ = false;
  std::string loop_;
  std::string motivo_;
};

// A real drive whose write-back fails partway through a run (as root, on a loop device): the run ends with its
// counts and problems, its reports written or named as not written, and, once the drive is mounted again, exactly
// the copies counted lie in the library, each with its source's bytes.
TEST_F(Assentos, DriveQueFalhaAoGravarNoMeioContaSoAsCopiasQueFicaram) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (a tmpfs and a loop device)";
  std::vector<Item> itens;
  for (int i = 0; i < 40; ++i) {
    const fs::path arquivo = origem / ("f" + std::to_string(i) + ".png");
    itens.push_back(com_data(item_em_disco(arquivo, conteudo(200'000, static_cast<std::uint8_t>(i))), data(2020, 2, 1),
                             FonteData::nome));
  }
  // Copies flushed each on its own, and in batches by several threads.
  for (const unsigned threads : {0u, 4u}) {
    SCOPED_TRACE(threads);
    PastaTemporaria aqui;
    // About 3 MB of room for the drive's folders and the first copies; 8 MB of copies.
    DriveQueFalhaAoGravar drive(aqui.caminho(), 768);
    if (!drive.montado()) GTEST_SKIP() << "no failing drive here: " << drive.motivo();
    const fs::path destino = drive.ponto() / "destino";
    auto r = organizar_com_threads(analise_de(itens), destino, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    const ResultadoOrganizacao res = *r.resultado;
    EXPECT_GT(res.copiadas, 0u);
    EXPECT_LT(res.copiadas, itens.size()) << "the drive never failed";
    std::set<std::string> com_problema;
    for (const auto& p : res.problemas) com_problema.insert(fs::path(p.item).filename().string());
    const fs::path lib = destino / frase("pasta-biblioteca");
    std::set<std::string> nao_gravados;
    for (const auto& f : res.relatorios_nao_gravados) nao_gravados.insert(f.filename().string());

    ASSERT_TRUE(drive.remontar()) << "the drive does not mount again";
    const fs::path mes = lib / pasta_do_mes(2020, 2);
    std::uint64_t presentes = 0;
    for (const Item& it : itens) {
      if (!fs::exists(mes / it.nome)) {
        EXPECT_TRUE(com_problema.contains(it.nome)) << it.nome << " is neither in the library nor a problem";
        continue;
      }
      EXPECT_FALSE(com_problema.contains(it.nome)) << it.nome;
      EXPECT_EQ(ler(mes / it.nome), ler(std::get<Disco>(it.onde).caminho.caminho())) << it.nome;
      ++presentes;
    }
    EXPECT_EQ(presentes, res.copiadas);
    EXPECT_FALSE(algum_parcial(lib));
    // A report is on the drive or named as not written.
    for (const std::string& nome :
         {std::string("relatorio.json"), std::string("diario.txt"), res.relatorio.filename().string()}) {
      EXPECT_NE(fs::exists(lib / nome), nao_gravados.contains(nome)) << nome;
    }
    if (fs::exists(lib / "relatorio.json")) {
      EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], res.copiadas);
    }
  }
}

}  // namespace
}  // namespace fotos
