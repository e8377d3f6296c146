#pragma once
// A drive that misbehaves, mounted for one test: a FUSE pass-through over a folder (tests/apoio/fuse/destino_falho.py)
// that can store flipped bytes, refuse hard links, take names equal but for their case for one file, and, like
// ntfs-3g and sshfs, refuses a rename that must not replace. Needs root (the tests run as root in CI), /dev/fuse and
// Debian's python3-fusepy.
#include <signal.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace apoio {

struct OpcoesFuse {
  std::vector<std::string> inverter;  // globs of file names whose writes are stored with their first byte flipped
  bool sem_link = false;              // hard links are refused with EPERM
  std::vector<std::string> sumir;     // globs of names listed in their folder but gone when looked at (ENOENT)
  std::vector<std::string> ilegivel;  // globs of names listed in their folder that cannot be looked at (EIO)
  bool sem_caixa = false;             // names equal but for their case name one file (exFAT, FAT)
  // Globs of names that read as zeros through a handle opened for writing, and as stored through a read-only one.
  std::vector<std::string> zeros_na_escrita;
};

// A drive that stores the writes to files named by `globs` with their first byte flipped.
inline OpcoesFuse invertendo(std::vector<std::string> globs) {
  OpcoesFuse o;
  o.inverter = std::move(globs);
  return o;
}

class MontagemFuse {
 public:
  // Mounts `ponto` over `pasta` (both existing folders). `motivo()` says why when it could not be mounted.
  MontagemFuse(const std::filesystem::path& pasta, const std::filesystem::path& ponto, const OpcoesFuse& opcoes = {})
      : ponto_(ponto) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      motivo_ = "this kernel or sandbox has no usable /dev/fuse";
      return;
    }
    if (::access("/usr/bin/python3", X_OK) != 0) {
      motivo_ = "/usr/bin/python3 is missing";
      return;
    }
    std::vector<std::string> args = {"/usr/bin/python3", APOIO_FUSE_FALHO, pasta.string(), ponto.string()};
    for (const auto& g : opcoes.inverter) {
      args.push_back("--inverter");
      args.push_back(g);
    }
    if (opcoes.sem_link) args.push_back("--sem-link");
    if (opcoes.sem_caixa) args.push_back("--sem-caixa");
    for (const auto& g : opcoes.sumir) {
      args.push_back("--sumir");
      args.push_back(g);
    }
    for (const auto& g : opcoes.ilegivel) {
      args.push_back("--ilegivel");
      args.push_back(g);
    }
    for (const auto& g : opcoes.zeros_na_escrita) {
      args.push_back("--zeros-na-escrita");
      args.push_back(g);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < fim) {
      struct statfs fs;
      if (::statfs(ponto.c_str(), &fs) == 0 && fs.f_type == 0x65735546) return;  // FUSE_SUPER_MAGIC
      int estado = 0;
      if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        motivo_ = "the FUSE file system did not start (is python3-fusepy installed?)";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    motivo_ = "the FUSE file system was not mounted in time";
  }
  ~MontagemFuse() {
    if (pid_ <= 0) return;
    ::umount2(ponto_.c_str(), MNT_DETACH);
    int estado = 0;
    for (int i = 0; i < 200 && ::waitpid(pid_, &estado, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::waitpid(pid_, &estado, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &estado, 0);
    }
  }
  MontagemFuse(const MontagemFuse&) = delete;
  MontagemFuse& operator=(const MontagemFuse&) = delete;

  bool montada() const { return motivo_.empty(); }
  const std::string& motivo() const { return motivo_; }

 private:
  std::filesystem::path ponto_;
  pid_t pid_ = -1;
  std::string motivo_;
};

}  // namespace apoio
