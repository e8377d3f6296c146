// Copies made onto drives people plug in, each mounted by its own FUSE program from an image file: every copy counted
// is on the drive, whole and correct, once the drive has been unmounted and mounted again. Needs root, /dev/fuse and
// the drives' programs (scripts/setup.sh installs them); skipped, with the reason, where any is missing.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures_organizar.hpp"

namespace fotos {
namespace {

using namespace teste;

// In a child just forked: becomes the program `args` with its stdout and stderr going to /dev/null.
[[noreturn]] void executar_calado(const std::vector<std::string>& args) {
  const int nulo = ::open("/dev/null", O_WRONLY);
  ::dup2(nulo, 1);
  ::dup2(nulo, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Runs `args` (stdout and stderr to /dev/null) and returns its exit status; -1 when it could not run.
int rodar(const std::vector<std::string>& args) {
  const pid_t filho = ::fork();
  if (filho == 0) executar_calado(args);
  int estado = 0;
  if (filho < 0 || ::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

bool em_fuse(const fs::path& ponto) {
  struct statfs fs;
  return ::statfs(ponto.c_str(), &fs) == 0 && fs.f_type == 0x65735546;  // FUSE_SUPER_MAGIC
}

// A drive program serving an image at a mount point, run in the foreground as a child of the test, so that its
// unmount can wait for it to have written everything and gone.
class Drive {
 public:
  Drive(const std::vector<std::string>& comando, const fs::path& ponto) : ponto_(ponto) {
    pid_ = ::fork();
    if (pid_ == 0) executar_calado(comando);
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < fim) {
      if (em_fuse(ponto)) return;
      int estado = 0;
      if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        motivo_ = comando.front() + " did not mount the image";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    motivo_ = comando.front() + " did not mount the image in time";
  }
  ~Drive() { desmontar(); }
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  bool montado() const { return motivo_.empty(); }
  const std::string& motivo() const { return motivo_; }

  // Unmounts and waits for the program to end (it writes what it still holds on its way out); true when it ended
  // by itself.
  bool desmontar() {
    if (pid_ <= 0) return true;
    bool desmontado = false;
    for (int i = 0; i < 100 && !desmontado; ++i) {
      desmontado = ::umount2(ponto_.c_str(), 0) == 0;
      if (!desmontado) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!desmontado) ::umount2(ponto_.c_str(), MNT_DETACH);
    int estado = 0;
    bool acabou = false;
    for (int i = 0; i < 600 && !acabou; ++i) {
      acabou = ::waitpid(pid_, &estado, WNOHANG) == pid_;
      if (!acabou) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!acabou) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &estado, 0);
    }
    pid_ = -1;
    return desmontado && acabou;
  }

 private:
  fs::path ponto_;
  pid_t pid_ = -1;
  std::string motivo_;
};

// Bytes of `n` that differ from those of any other `marca`.
Bytes conteudo(std::size_t n, std::uint8_t marca) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 13 + marca * 5 + i / 8192) & 0xFF);
  return b;
}

struct Formato {
  const char* nome;
  std::vector<std::string> criar;   // "IMG" stands for the image
  std::vector<std::string> montar;  // "IMG" and "PONTO" stand for the image (or its loop device) and the mount point
  bool em_loop = false;             // its program takes a device, not an image file
};

// A loop device attached to an image for the life of this object; `dispositivo()` is empty when none could be.
class Loop {
 public:
  explicit Loop(const fs::path& img) {
    const std::string comando = "/usr/sbin/losetup -f --show '" + img.string() + "' 2>/dev/null";
    if (FILE* saida = ::popen(comando.c_str(), "r")) {
      char linha[256] = {};
      if (std::fgets(linha, sizeof linha, saida)) dispositivo_ = linha;
      while (!dispositivo_.empty() && (dispositivo_.back() == '\n' || dispositivo_.back() == ' '))
        dispositivo_.pop_back();
      if (::pclose(saida) != 0) dispositivo_.clear();
    }
  }
  ~Loop() {
    if (!dispositivo_.empty()) rodar({"/usr/sbin/losetup", "-d", dispositivo_});
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;
  const std::string& dispositivo() const { return dispositivo_; }

 private:
  std::string dispositivo_;
};

std::vector<std::string> trocar(std::vector<std::string> args, const fs::path& img, const fs::path& ponto) {
  for (auto& a : args) {
    if (a == "IMG") a = img.string();
    if (a == "PONTO") a = ponto.string();
  }
  return args;
}

// A dated JPEG, two plain files, a file of 40 MiB (above the size read back while it is written) and a zip entry
// organised onto each drive: all counted, none a problem; after the drive was unmounted and mounted again, each copy
// and the reports are there with the right bytes and no partial file is left.
TEST(ReleituraEmDrives, CadaCopiaContadaEstaNoDriveDepoisDeMontarDeNovo) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting drives needs root";
  if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "this kernel or sandbox has no usable /dev/fuse";
  const std::vector<Formato> formatos = {
      {"FAT32 (fusefat)",
       {"/usr/sbin/mkfs.vfat", "-F", "32", "IMG"},
       {"/usr/bin/fusefat", "-f", "-o", "rw+", "IMG", "PONTO"},
       false},
      {"NTFS (ntfs-3g)",
       {"/usr/sbin/mkntfs", "-F", "-Q", "IMG"},
       {"/usr/bin/ntfs-3g", "-o", "no_detach", "IMG", "PONTO"},
       false},
      {"exFAT (exfat-fuse)",
       {"/usr/sbin/mkfs.exfat", "IMG"},
       {"/usr/sbin/mount.exfat-fuse", "-d", "IMG", "PONTO"},
       true},
  };
  PastaTemporaria tmp;
  const fs::path origem = tmp / "origem";
  fs::create_directories(origem);
  const Bytes jpeg = jpeg_sem_exif(6), png = conteudo(70'000, 1), gif = conteudo(3'000, 2),
              grande = conteudo(std::size_t{40} << 20, 3), do_zip = conteudo(9'000, 4);
  std::vector<Item> itens = {
      com_data(item_em_disco(origem / "a.jpg", jpeg), data(2020, 2, 2), FonteData::nome),
      com_data(item_em_disco(origem / "b.png", png), data(2020, 2, 3), FonteData::nome),
      com_data(item_em_disco(origem / "e.gif", gif), data(2020, 2, 5), FonteData::nome),
      item_em_disco(origem / "c.mp4", grande),
      com_data(criar_zip(origem / "takeout.zip", {{"Takeout/d.png", do_zip}}).front(), data(2020, 2, 4),
               FonteData::nome),
  };
  const Analise analise = analise_de(itens);
  std::vector<std::string> pulados;
  for (const Formato& f : formatos) {
    SCOPED_TRACE(f.nome);
    if (::access(f.criar.front().c_str(), X_OK) != 0 || ::access(f.montar.front().c_str(), X_OK) != 0) {
      pulados.push_back(std::string(f.nome) + ": its tools are not installed");
      continue;
    }
    const fs::path img = tmp / (std::string(f.nome).substr(0, 5) + ".img"), ponto = tmp / "ponto";
    fs::create_directories(ponto);
    { std::ofstream(img).close(); }
    fs::resize_file(img, std::uintmax_t{160} << 20);
    ASSERT_EQ(rodar(trocar(f.criar, img, ponto)), 0) << "the image could not be formatted";
    std::optional<Loop> loop;
    if (f.em_loop) {
      loop.emplace(img);
      if (loop->dispositivo().empty()) {
        pulados.push_back(std::string(f.nome) + ": no loop device could be attached");
        continue;
      }
    }
    const fs::path dispositivo = loop ? fs::path(loop->dispositivo()) : img;
    {
      Drive drive(trocar(f.montar, dispositivo, ponto), ponto);
      if (!drive.montado()) {
        pulados.push_back(std::string(f.nome) + ": " + drive.motivo());
        continue;
      }
      auto r = organizar_em(analise, ponto / "destino");
      ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
      EXPECT_EQ(r.resultado->copiadas, itens.size());
      for (const auto& p : r.resultado->problemas) ADD_FAILURE() << p.item << ": " << p.motivo;
      // fusefat refuses names with accents, as the HTML report's name has in some languages: such a report is named
      // as not written. The JSON report and the journal have plain names.
      for (const auto& p : r.resultado->relatorios_nao_gravados) {
        EXPECT_EQ(p.extension(), ".html") << p << ": " << r.resultado->erro_relatorios;
      }
      ASSERT_TRUE(drive.desmontar()) << "the drive did not unmount cleanly";
    }
    Drive drive(trocar(f.montar, dispositivo, ponto), ponto);
    ASSERT_TRUE(drive.montado()) << drive.motivo();
    const fs::path lib = ponto / "destino" / frase("pasta-biblioteca"), mes = lib / pasta_do_mes(2020, 2);
    EXPECT_TRUE(fonte_com_insercao(ler(mes / "a.jpg"), jpeg));
    EXPECT_EQ(ler(mes / "b.png"), png);
    EXPECT_EQ(ler(mes / "e.gif"), gif);
    EXPECT_EQ(ler(lib / frase("pasta-sem-data") / "c.mp4"), grande);
    EXPECT_EQ(ler(mes / "d.png"), do_zip);
    EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], itens.size());
    EXPECT_TRUE(fs::exists(lib / "diario.txt"));
    EXPECT_FALSE(algum_parcial(lib));
  }
  if (pulados.size() == formatos.size()) {
    std::string motivo;
    for (const auto& p : pulados) motivo += p + "; ";
    GTEST_SKIP() << motivo;
  }
  for (const auto& p : pulados) std::printf("skipped %s\n", p.c_str());
}

}  // namespace
}  // namespace fotos
