#pragma once
// New files in the library, never replacing one: the candidate names of a free name, files created exclusively
// under a partial name and renamed once complete, whole-file writes, and the system calls behind them as a seam.
// The organiser's copies and the reports are all written through here.
//
// Every function that touches the disk takes a folder descriptor `dir` and paths relative to it: a run holds its
// library folder open and reaches everything inside it through that descriptor, so that a rename of the folder (or
// of any folder above it) during the run changes nothing the run writes. AT_FDCWD with plain paths works as well.
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::string_view SUFIXO_PARCIAL = ".parcial";

// A file name cut into stem and extension at its last dot; a dot in first place does not count.
struct PartesDoNome {
  std::string tronco;
  std::string extensao;
};
PartesDoNome partes_do_nome(std::string_view nome_ja_seguro);

// The n-th candidate for a copy: n = 1 is "tronco.ext", n >= 2 is "tronco (n).ext", the stem shortened where the
// name would not fit the file system.
Caminho candidato_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n);

// The partial name of the n-th candidate: its name followed by ".parcial", the stem shortened further where that
// would not fit.
Caminho parcial_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n);

// The system calls that write into the library, as a seam: tests put failing ones in their place to play a full
// disk or a file system without hard links. The run and its copying threads call them; they are set before a run.
struct ChamadasSistema {
  ssize_t (*escrever)(int fd, const void* dados, std::size_t n);
  int (*fechar)(int fd);
  int (*ligar)(int dir_de, const char* de, int dir_para, const char* para);  // a hard link
  ssize_t (*copiar_intervalo)(int de, int para, std::size_t n);              // copy_file_range from the current offsets
  int (*renomear_sem_substituir)(int dir, const char* de, const char* para);  // renameat2 with RENAME_NOREPLACE
  int (*sincronizar)(int fd);                             // fdatasync: the file's data on the medium
  int (*sincronizar_disco)(int fd);                       // syncfs of the file system that holds `fd`
  int (*descartar_cache)(int fd, off_t inicio, off_t n);  // posix_fadvise DONTNEED; 0 or an error number
};
ChamadasSistema& chamadas_sistema();
ChamadasSistema chamadas_padrao();

inline std::error_code erro_do_sistema(int e) { return {e, std::generic_category()}; }
inline std::error_code erro_errno() { return erro_do_sistema(errno); }

// The error of a write that accepted no byte at all.
std::error_code erro_escrita_incompleta();

// Writes all of `dados` to `fd`, repeating short and interrupted writes; a write that takes 0 bytes is an error.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> escrever_tudo(int fd, const std::uint8_t* dados,
                                                                             std::size_t n);

// Closes through the seam; a failed close is an error (the last write-back may have failed).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> fechar(int fd);

// Puts the data of the open file `fd` on the medium (and its size, where that changed).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> assentar(int fd);

// Starts writing `n` bytes of `fd` from `inicio` (0: to the end) to the drive, without waiting for it: a later flush
// then finds less left to do. Whether it worked is what that flush says.
void comecar_a_assentar(int fd, off_t inicio = 0, off_t n = 0);

// Drops the cached pages of `n` bytes of `fd` from `inicio` (0: to the end), so that the next read of them asks the
// drive. Pages not yet written back stay: the file is flushed first.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> esquecer_cache(int fd, off_t inicio = 0, off_t n = 0);

// Flushes the folder `pasta` (relative to `dir`; empty: `dir` itself), so that the names made in it are on the
// medium.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> assentar_pasta(int dir, const Caminho& pasta);

// An open descriptor, closed when this goes.
class Descritor {
 public:
  explicit Descritor(int fd = -1) : fd_(fd) {}
  ~Descritor();
  Descritor(Descritor&& outro) noexcept : fd_(outro.fd_) { outro.fd_ = -1; }
  Descritor& operator=(Descritor&& outro) noexcept;
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The folder `pasta` (relative to `dir`) opened to be held: never through a symbolic link in its last component.
[[nodiscard]] nucleo::Resultado<Descritor, std::error_code> abrir_pasta(int dir, const Caminho& pasta);

// The file `nome` in the folder `dir` opened again, for reading only and never through a link, and checked to be the
// file open in `escrito` (device and inode; ESTALE when the name now holds another). What is read through it is
// asked of the drive anew: on a FUSE drive the kernel asks its program through a new handle, which is how any other
// program will read the file (some answer the handle that wrote it otherwise: fusefat gives zeros there).
[[nodiscard]] nucleo::Resultado<Descritor, std::error_code> reabrir_para_ler(int dir, const Caminho& nome, int escrito);

// The folder `pasta` (relative to `dir`) opened one component at a time, each inside the one before it and never
// through a symbolic link (ELOOP or ENOTDIR where one stands): a folder swapped for a link during a run never leads
// the run's files out of its library. With `criar`, every missing component is made first, as a folder of its own.
// An empty `pasta` is `dir` itself.
[[nodiscard]] nucleo::Resultado<Descritor, std::error_code> abrir_pastas(int dir, const Caminho& pasta,
                                                                         bool criar = false);

// The same, making the missing folders.
[[nodiscard]] inline nucleo::Resultado<Descritor, std::error_code> criar_pastas(int dir, const Caminho& pasta) {
  return abrir_pastas(dir, pasta, true);
}

// Removes the file `arquivo` relative to `dir`, if it is there.
void apagar(int dir, const Caminho& arquivo);

// A file created exclusively under the partial name of a free copy name in `pasta`, open for writing and reading
// back.
struct Reserva {
  PartesDoNome partes;
  std::uint64_t numero = 1;  // which candidate the partial belongs to
  Caminho parcial;
  int fd = -1;
};
// Skips candidates that exist and candidates whose partial name is taken; never truncates anything. The name is
// used as it is given (already made safe).
[[nodiscard]] nucleo::Resultado<Reserva, std::error_code> reservar_copia(int dir, const Caminho& pasta,
                                                                         std::string_view nome);

struct Identidade;

// Gives the partial file its final name without ever replacing a file: when the candidate is taken meanwhile,
// the next free one is used. Returns the final path. With `copia` (the partial file), the name is looked at after
// the rename, as renomear_novo does.
[[nodiscard]] nucleo::Resultado<Caminho, std::error_code> dar_nome_final(int dir, const Caminho& pasta,
                                                                         const Reserva& reserva,
                                                                         const Identidade* copia = nullptr);

// Writes `conteudo` in one go to a file created exclusively under the partial name of `caminho`, flushes it, reads
// it back from the medium and, when it reads as written, gives it that name without replacing anything and flushes
// its folder. On failure the partial file is removed and `caminho` does not exist; a file that reads back otherwise
// fails with EIO.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> gravar_arquivo_novo(int dir, const Caminho& caminho,
                                                                                   std::string_view conteudo);

// A file created exclusively under the partial name of the n-th candidate of `partes` in `pasta`, open for writing
// and reading back; when that name is taken, under the partial name of the next candidate, and so on. The
// candidates themselves are not looked at: the caller chose the n-th.
[[nodiscard]] nucleo::Resultado<Reserva, std::error_code> criar_parcial(int dir, const Caminho& pasta,
                                                                        const PartesDoNome& partes, std::uint64_t n);

// Whether `fd` lies on a FUSE drive: a syncfs ends in the kernel there, and only a flush of each file reaches the
// program that stores it.
bool em_fuse(int fd);

// Which file a descriptor or a name holds: its device and inode. A FUSE drive whose daemon lets the kernel number
// its files by their names (sshfs, the test drives) gives a second name of a file another inode, after a hard link
// and the removal of the old name too: there, a file of another inode is the same when its size and modification
// time, to the nanosecond, are.
struct Identidade {
  dev_t dispositivo = 0;
  ino_t inode = 0;
  off_t tamanho = 0;
  struct timespec modificado = {};
  bool fuse = false;
  bool operator==(const Identidade& o) const;
};
[[nodiscard]] nucleo::Resultado<Identidade, std::error_code> identidade_de(int fd);
// The file `nome` (relative to `dir`) itself, a symbolic link not followed.
[[nodiscard]] nucleo::Resultado<Identidade, std::error_code> identidade_em(int dir, const Caminho& nome);
// The same, for a file on a drive already known to be (or not to be) a FUSE drive: asking the drive costs a round
// trip to its program there, for every file.
[[nodiscard]] nucleo::Resultado<Identidade, std::error_code> identidade_de(int fd, bool fuse);
[[nodiscard]] nucleo::Resultado<Identidade, std::error_code> identidade_em(int dir, const Caminho& nome, bool fuse);

// The error of a rename that said it worked while its new name holds another file than the one renamed (another
// program, or a drive that compares names otherwise than the program did): the file renamed may be gone.
std::error_code erro_nome_tomado();

// Renames `de` to `para` without ever replacing a file: EEXIST when `para` exists. Where the file system cannot
// rename without replacing (FUSE drives such as ntfs-3g and sshfs say EINVAL), a hard link and the removal of the
// old name; where it cannot link either (exFAT through FUSE), a plain rename to a name just seen to be free in the
// same folder, the look and the rename never interleaved with another of this process's. With `copia` (the file
// being renamed), the new name is looked at after the rename: erro_nome_tomado() when it holds another file.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> renomear_novo(int dir, const Caminho& de,
                                                                             const Caminho& para,
                                                                             const Identidade* copia = nullptr);

// Whether the file system of the new, empty folder `dir` takes names that differ only by case for one name (exFAT,
// FAT, NTFS opened by Windows rules, most cloud drives): a partial file is made, looked up under another case and
// removed. False when the look cannot be made.
bool dobra_caixa(int dir);

// Creates the folder "nome", or "nome (2)", ... inside `pasta`, the first whose name is free, never entering an
// existing one. Returns its path (relative to `dir` when `pasta` is).
[[nodiscard]] nucleo::Resultado<Caminho, std::error_code> criar_pasta_livre(int dir, const Caminho& pasta,
                                                                            std::string_view nome);

// A hard link to `arquivo` in `pasta` under the first free candidate of its own name (already safe), the search
// beginning at candidate `primeiro`; nothing when the file system cannot link (the caller then copies). Returns the
// link and its candidate number.
struct Ligacao {
  Caminho caminho;
  std::uint64_t numero = 1;
};
// `arquivo` is relative to `dir_arquivo`, `pasta` to `dir_pasta`.
[[nodiscard]] std::optional<Ligacao> ligar_com_nome_livre(int dir_arquivo, const Caminho& arquivo, int dir_pasta,
                                                          const Caminho& pasta, std::uint64_t primeiro = 1);

}  // namespace fotos
