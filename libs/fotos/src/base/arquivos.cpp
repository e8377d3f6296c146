/*
 * Creates files, folders and hard links relative to an open folder, without replacing what already
 * holds a name. A copy starts as an exclusively created partial file from reservar_copia or
 * criar_parcial, and once the caller has filled it, dar_nome_final moves it to a free candidate
 * name; gravar_arquivo_novo walks that path alone for one buffer, with a read back before the
 * rename. The name searches pass a lambda to nucleo::procurar_nome_livre, where nullopt means
 * "taken, try the next number" and a value ends the search. Errors are mostly built from errno, so
 * it has to be read before another call can change it.
 */
#include "base/arquivos.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <mutex>

#include "nucleo/motivos.hpp"
#include "nucleo/nomes.hpp"

namespace fotos {
namespace {

constexpr mode_t MODO_ARQUIVO_NOVO = 0666;  // the umask decides the rest
// With a umask of 022 a new folder ends up as 0755 and a new file as 0644.
constexpr mode_t MODO_PASTA_NOVA = 0777;

// These wrappers have exactly the signatures of the pointers in ChamadasSistema, so the defaults
// and a test's replacements are interchangeable.
ssize_t escrever_posix(int fd, const void* dados, std::size_t n) { return ::write(fd, dados, n); }
int fechar_posix(int fd) { return ::close(fd); }
// With flags 0, linkat gives a second name to a symbolic link itself, not to its target.
int ligar_posix(int dir_de, const char* de, int dir_para, const char* para) {
  return ::linkat(dir_de, de, dir_para, para, 0);
}
int renomear_sem_substituir_posix(int dir, const char* de, const char* para) {
  return ::renameat2(dir, de, dir, para, RENAME_NOREPLACE);
}
// Null offsets make the kernel use and advance the offsets of both descriptors, so repeated calls
// carry on where the last one stopped. A call may copy fewer than `n` bytes.
ssize_t copiar_intervalo_posix(int de, int para, std::size_t n) {
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

int sincronizar_posix(int fd) { return ::fdatasync(fd); }
int sincronizar_disco_posix(int fd) { return ::syncfs(fd); }
int descartar_cache_posix(int fd, off_t inicio, off_t n) { return ::posix_fadvise(fd, inicio, n, POSIX_FADV_DONTNEED); }

// Only a first look: any failed stat, a dangling link's included, reads as free. The exclusive
// create, link or rename that follows has the last word, through EEXIST.
bool existe(int dir, const Caminho& c) {
  struct stat st;
  return ::fstatat(dir, c.c_str(), &st, 0) == 0;  // the same test as the free-name rule: follows links
}

}  // namespace

// "a.tar.gz" gives "a.tar" and "gz"; ".nomedia" has its last dot at 0 and stays whole as the stem,
// with an empty extension.
PartesDoNome partes_do_nome(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto == 0) return {std::string(nome), {}};
  return {std::string(nome.substr(0, ponto)), std::string(nome.substr(ponto + 1))};
}

Caminho candidato_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  return nucleo::montar_caminho(pasta, partes.tronco, nucleo::sufixo_livre(n), partes.extensao);
}

// The name is built to a limit 8 bytes lower, the length of ".parcial", so the shortening falls on
// the stem and the suffix is always appended whole.
Caminho parcial_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  std::string nome = nucleo::montar_nome(partes.tronco, nucleo::sufixo_livre(n), partes.extensao,
                                         nucleo::LIMITE_NOME - SUFIXO_PARCIAL.size());
  return pasta / nome.append(SUFIXO_PARCIAL);
}

namespace {

// Code 1 is the incomplete write and code 2 the taken name; any value other than 2 is worded as an
// incomplete write.
class CategoriaEscrita final : public nucleo::CategoriaComFrase {
 public:
  const char* name() const noexcept override { return "escrita"; }
  std::string message(int e) const override {
    return e == 2 ? "the new name holds another file" : "failed to write whole buffer";
  }
  std::string_view id_frase(int e) const override { return e == 2 ? "falha-nome-tomado" : "falha-escrita-incompleta"; }
};

// std::error_code compares categories by address, so both error functions must share this single
// instance for their errors to compare equal.
const CategoriaEscrita& categoria_escrita() {
  static const CategoriaEscrita categoria;
  return categoria;
}

}  // namespace

std::error_code erro_escrita_incompleta() { return {1, categoria_escrita()}; }
std::error_code erro_nome_tomado() { return {2, categoria_escrita()}; }

namespace {

Identidade identidade_do_stat(const struct stat& st, bool fuse) {
  return Identidade{st.st_dev, st.st_ino, st.st_size, st.st_mtim, fuse};
}

}  // namespace

// A failed fstatfs answers false, which makes Identidade insist on equal inodes, the stricter of
// its two tests.
bool em_fuse(int fd) {
  struct statfs fs;
  return ::fstatfs(fd, &fs) == 0 && fs.f_type == 0x65735546;  // FUSE_SUPER_MAGIC
}

// An equal device and inode settle it, even if the file has grown since. Inodes 10 and 57 on one
// device are still the same file when both sides are marked FUSE and size and modification time
// agree; without the mark on both they differ.
bool Identidade::operator==(const Identidade& o) const {
  if (dispositivo != o.dispositivo) return false;
  if (inode == o.inode) return true;
  return fuse && o.fuse && tamanho == o.tamanho && modificado.tv_sec == o.modificado.tv_sec &&
         modificado.tv_nsec == o.modificado.tv_nsec;
}

nucleo::Resultado<Identidade, std::error_code> identidade_de(int fd, bool fuse) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return nucleo::Falha{erro_errno()};
  return identidade_do_stat(st, fuse);
}

nucleo::Resultado<Identidade, std::error_code> identidade_em(int dir, const Caminho& nome, bool fuse) {
  struct stat st;
  if (::fstatat(dir, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return nucleo::Falha{erro_errno()};
  return identidade_do_stat(st, fuse);
}

nucleo::Resultado<Identidade, std::error_code> identidade_de(int fd) { return identidade_de(fd, em_fuse(fd)); }

nucleo::Resultado<Identidade, std::error_code> identidade_em(int dir, const Caminho& nome) {
  return identidade_em(dir, nome, em_fuse(dir));
}

// The order must follow the members of ChamadasSistema, since the values are matched by position:
// swapping two of one type, such as sincronizar and sincronizar_disco, would still compile.
ChamadasSistema chamadas_padrao() {
  return {&escrever_posix,
          &fechar_posix,
          &ligar_posix,
          &copiar_intervalo_posix,
          &renomear_sem_substituir_posix,
          &sincronizar_posix,
          &sincronizar_disco_posix,
          &descartar_cache_posix};
}

// Hands out the one table by reference, so an assignment through it changes the calls of every
// thread. Nothing here locks it.
ChamadasSistema& chamadas_sistema() {
  static ChamadasSistema chamadas = chamadas_padrao();
  return chamadas;
}

// With n = 10 and a write that takes 4, the pointer moves on by 4 and 6 remain for the next round.
// With n = 0 it succeeds without any call.
nucleo::Resultado<nucleo::Nada, std::error_code> escrever_tudo(int fd, const std::uint8_t* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escritos = chamadas_sistema().escrever(fd, dados, n);
    if (escritos < 0) {
      if (errno == EINTR) continue;
      return nucleo::Falha{erro_errno()};
    }
    // A return of 0 sets no errno, and trying again could loop forever, so it gets an error of its
    // own.
    if (escritos == 0) return nucleo::Falha{erro_escrita_incompleta()};
    dados += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> fechar(int fd) {
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  if (chamadas_sistema().fechar(fd) != 0 && errno != EINTR) return nucleo::Falha{erro_errno()};
  // EINTR ends here as success too: the descriptor number may already belong to a file another
  // thread has opened, and a second close would hit that one.
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> assentar(int fd) {
  for (;;) {
    if (chamadas_sistema().sincronizar(fd) == 0) return nucleo::Nada{};
    if (errno != EINTR) return nucleo::Falha{erro_errno()};
  }
}

void comecar_a_assentar(int fd, off_t inicio, off_t n) {
  (void)::sync_file_range(fd, inicio, n, SYNC_FILE_RANGE_WRITE);
}

nucleo::Resultado<nucleo::Nada, std::error_code> esquecer_cache(int fd, off_t inicio, off_t n) {
  // posix_fadvise returns its error number and leaves errno alone, so the result itself is turned
  // into the error.
  if (const int e = chamadas_sistema().descartar_cache(fd, inicio, n); e != 0) return nucleo::Falha{erro_do_sistema(e)};
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> assentar_pasta(int dir, const Caminho& pasta) {
  // openat refuses an empty path with ENOENT. The parent path of a bare file name is empty, so
  // gravar_arquivo_novo depends on this for files directly in `dir`.
  const char* nome = pasta.empty() ? "." : pasta.c_str();
  const Descritor aberta(::openat(dir, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const int fd = aberta.fd();
  if (fd < 0) return nucleo::Falha{erro_errno()};
  // A folder is flushed whole (fsync): fdatasync may leave out its entries on some file systems.
  if (::fsync(fd) != 0 && errno != EINVAL) return nucleo::Falha{erro_errno()};
  // EINVAL from fsync means that this kind of descriptor cannot be flushed at all, so it counts as
  // done and does not fail the write.
  return nucleo::Nada{};
}

Descritor::~Descritor() {
  if (fd_ >= 0) ::close(fd_);
}

Descritor& Descritor::operator=(Descritor&& outro) noexcept {
  // Without this test a self-move would close the descriptor and then lose it. Setting the source
  // to -1 leaves one owner, so the number is closed only once.
  if (this != &outro) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = outro.fd_;
    outro.fd_ = -1;
  }
  return *this;
}

// An empty `pasta` fails here with ENOENT, unlike in abrir_pastas, where it stands for `dir`.
nucleo::Resultado<Descritor, std::error_code> abrir_pasta(int dir, const Caminho& pasta) {
  const int fd = ::openat(dir, pasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  return Descritor(fd);
}

nucleo::Resultado<Descritor, std::error_code> reabrir_para_ler(int dir, const Caminho& nome, int escrito) {
  Descritor aberto(::openat(dir, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (aberto.fd() < 0) return nucleo::Falha{erro_errno()};
  struct stat a, b;
  if (::fstat(escrito, &a) != 0 || ::fstat(aberto.fd(), &b) != 0) return nucleo::Falha{erro_errno()};
  // Both sides were read from open descriptors, so a change of the name after the open cannot
  // alter the answer. The size and time allowance of Identidade is not applied here.
  if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return nucleo::Falha{erro_do_sistema(ESTALE)};
  return aberto;
}

nucleo::Resultado<Descritor, std::error_code> abrir_pastas(int dir, const Caminho& pasta, bool criar) {
  // Opening "." gives a descriptor of its own, so the loop can close each level it leaves without
  // touching the caller's `dir`.
  Descritor atual(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (atual.fd() < 0) return nucleo::Falha{erro_errno()};
  for (const auto& parte : pasta) {
    // A trailing slash yields an empty last component: "2024/05/" is walked as "2024", "05" and
    // "".
    if (parte.empty() || parte == ".") continue;
    if (parte == ".." || parte == "/") return nucleo::Falha{erro_do_sistema(EINVAL)};  // never out of `dir`
    // EEXIST is accepted, so two threads can make the same folder at once. If the name is a file
    // or a link, the openat below refuses it.
    if (criar && ::mkdirat(atual.fd(), parte.c_str(), MODO_PASTA_NOVA) != 0 && errno != EEXIST) {
      return nucleo::Falha{erro_errno()};
    }
    Descritor proxima(::openat(atual.fd(), parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (proxima.fd() < 0) return nucleo::Falha{erro_errno()};
    // The move closes the parent, so a deep path holds at most two descriptors at a time.
    atual = std::move(proxima);
  }
  return atual;
}

// The result is dropped and errno may change, so a caller that has an error to report saves it
// first.
void apagar(int dir, const Caminho& arquivo) { ::unlinkat(dir, arquivo.c_str(), 0); }

namespace {

using RespostaReserva = nucleo::Resultado<Reserva, std::error_code>;

// The partial file of candidate n, made new; nothing when a file of the library carries that name already (it is
// never truncated).
std::optional<RespostaReserva> abrir_parcial(int dir, const Caminho& pasta, const PartesDoNome& partes,
                                             std::uint64_t n) {
  Caminho parcial = parcial_de_copia(pasta, partes, n);
  // O_EXCL makes the check and the creation one step, and refuses a symbolic link under that name
  // even when it points nowhere.
  const int fd = ::openat(dir, parcial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) {
    if (errno == EEXIST) return std::nullopt;
    return RespostaReserva(nucleo::Falha{erro_errno()});
  }
  // Reserva closes nothing by itself: `fd` passes to whoever receives it, along with the partial
  // file on the disk.
  return RespostaReserva(Reserva{partes, n, std::move(parcial), fd});
}

}  // namespace

nucleo::Resultado<Reserva, std::error_code> reservar_copia(int dir, const Caminho& pasta, std::string_view nome) {
  const PartesDoNome partes = partes_do_nome(nome);
  return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<RespostaReserva> {
    // If "foto.jpg" exists and "foto (2).jpg.parcial" is taken, the result is number 3. The final
    // name itself is not held, which is why dar_nome_final may still have to move on.
    if (existe(dir, candidato_de_copia(pasta, partes, n))) return std::nullopt;
    return abrir_parcial(dir, pasta, partes, n);
  });
}

namespace {

// Errors that mean the call is not offered here, as opposed to a failure of this particular
// rename; only these lead on to the next method.
bool nao_suportado(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

// rename without replacing; see renomear_novo for the file systems that cannot do that in one call.
int renomear_sem_substituir(int dir, const Caminho& de, const Caminho& para) {
  if (chamadas_sistema().renomear_sem_substituir(dir, de.c_str(), para.c_str()) == 0) return 0;
  if (!nao_suportado(errno)) return -1;
  // linkat fails with EEXIST on a taken name, so it is check and claim in one. The old name goes
  // only after the new one stands, so an interruption leaves two names and never none.
  if (chamadas_sistema().ligar(dir, de.c_str(), dir, para.c_str()) == 0) {
    ::unlinkat(dir, de.c_str(), 0);
    return 0;
  }
  // FAT says EPERM, sshfs EPERM or ENOSYS, others EOPNOTSUPP or EMLINK: no hard links here.
  if (errno == EEXIST) return -1;
  if (errno != EPERM && errno != EMLINK && !nao_suportado(errno)) return -1;
  // Between the look and the rename, another copying thread could take the name and the rename would replace its
  // file: the look and the rename of every thread take their turn. One lock for the process is enough: only drives
  // that can neither rename without replacing nor link come here, and the rename itself is what costs.
  static std::mutex so_um;
  const std::lock_guard trava(so_um);
  struct stat st;
  // Links are not followed, so a dangling link counts as taken; the plain rename below would
  // replace it.
  if (::fstatat(dir, para.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  // Only ENOENT shows that the name is free; after any other error the rename could hit a file
  // that was not seen.
  if (errno != ENOENT) return -1;
  return ::renameat(dir, de.c_str(), dir, para.c_str());
}

}  // namespace

nucleo::Resultado<Caminho, std::error_code> dar_nome_final(int dir, const Caminho& pasta, const Reserva& reserva,
                                                           const Identidade* copia) {
  using Resposta = nucleo::Resultado<Caminho, std::error_code>;
  return nucleo::procurar_nome_livre(reserva.numero, [&](std::uint64_t n) -> std::optional<Resposta> {
    Caminho final = candidato_de_copia(pasta, reserva.partes, n);
    // The reserved number goes straight to the rename, which does its own check. For later numbers
    // the look saves a rename bound to fail; the partial keeps its old name meanwhile, so "foto
    // (2).jpg.parcial" can end as "foto (3).jpg".
    if (n != reserva.numero && existe(dir, final)) return std::nullopt;
    auto nomeado = renomear_novo(dir, reserva.parcial, final, copia);
    if (nomeado) return Resposta(std::move(final));
    // Only a taken name moves the search on. erro_nome_tomado must end it, because the rename has
    // already been made and the partial name may hold nothing more to rename.
    if (nomeado.erro() != std::errc::file_exists) return Resposta(nucleo::Falha{nomeado.erro()});
    return std::nullopt;
  });
}

// The number in the result is the one really used and may be higher than `n`; dar_nome_final
// begins its search there.
nucleo::Resultado<Reserva, std::error_code> criar_parcial(int dir, const Caminho& pasta, const PartesDoNome& partes,
                                                          std::uint64_t n) {
  return nucleo::procurar_nome_livre(
      n, [&](std::uint64_t m) -> std::optional<RespostaReserva> { return abrir_parcial(dir, pasta, partes, m); });
}

nucleo::Resultado<nucleo::Nada, std::error_code> renomear_novo(int dir, const Caminho& de, const Caminho& para,
                                                               const Identidade* copia) {
  if (renomear_sem_substituir(dir, de, para) != 0) return nucleo::Falha{erro_errno()};
  if (copia) {
    // `copia` has to be taken after the last write, since on a FUSE drive its size and time may
    // decide the comparison. Its `fuse` mark is reused to spare another fstatfs.
    auto agora = identidade_em(dir, para, copia->fuse);
    if (!agora && agora.erro() != std::errc::no_such_file_or_directory) return nucleo::Falha{agora.erro()};
    // A name that holds nothing right after a successful rename is reported like one that holds
    // another file.
    if (!agora || !(*agora == *copia)) return nucleo::Falha{erro_nome_tomado()};
  }
  return nucleo::Nada{};
}

bool dobra_caixa(int dir) {
  static constexpr const char* SONDA = "caixa-Qorvel.parcial";
  static constexpr const char* OUTRA_CAIXA = "CAIXA-qORVEL.PARCIAL";
  const int fd = ::openat(dir, SONDA, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) return false;
  ::close(fd);
  const auto sonda = identidade_em(dir, SONDA);
  // Where case matters this lookup finds nothing and fails, which gives the answer false.
  const auto outra = identidade_em(dir, OUTRA_CAIXA);
  // The folder is new and empty: any file under the other case is the probe itself, whatever inode a FUSE drive
  // gives a second name of it.
  const bool dobra = sonda.ok() && outra.ok();
  ::unlinkat(dir, SONDA, 0);
  return dobra;
}

namespace {

// The open file `fd`, read from its first byte, holds exactly `conteudo`; EIO when it does not.
nucleo::Resultado<nucleo::Nada, std::error_code> lido_como_escrito(int fd, std::string_view conteudo) {
  std::string bloco(std::size_t{1} << 16, '\0');
  std::size_t pos = 0;
  for (;;) {
    // pread takes its position from `pos`, so the descriptor's own offset neither matters nor
    // moves.
    const ssize_t n = ::pread(fd, bloco.data(), bloco.size(), static_cast<off_t>(pos));
    if (n < 0) {
      if (errno == EINTR) continue;
      return nucleo::Falha{erro_errno()};
    }
    if (n == 0) break;
    const std::size_t lidos = static_cast<std::size_t>(n);
    // The length is tested first, so a file longer than `conteudo` fails at once: for 100 bytes
    // expected, a first read of 65536 is already too much.
    if (pos + lidos > conteudo.size() || conteudo.compare(pos, lidos, bloco.data(), lidos) != 0) {
      return nucleo::Falha{erro_do_sistema(EIO)};
    }
    pos += lidos;
  }
  // Catches the file that is right but too short, such as 60 matching bytes of 100.
  if (pos != conteudo.size()) return nucleo::Falha{erro_do_sistema(EIO)};
  return nucleo::Nada{};
}

}  // namespace

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_arquivo_novo(int dir, const Caminho& caminho,
                                                                     std::string_view conteudo) {
  // Written whole under the partial name first: a disk that fills up midway leaves no cut file under the final one.
  const Caminho pasta = caminho.parent_path();
  const Caminho parcial = parcial_de_copia(pasta, partes_do_nome(caminho.filename().native()), 1);
  // Only the first candidate is tried, as the caller wants this exact name: a partial already
  // there ends the call with EEXIST and is left as it is.
  const int fd = ::openat(dir, parcial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  // Written, put on the medium, read back from there, and only then named: a drive that keeps other bytes than it
  // was given leaves no report under its name.
  auto escrito = escrever_tudo(fd, reinterpret_cast<const std::uint8_t*>(conteudo.data()), conteudo.size());
  // Each step runs only while the ones before it succeeded, so `escrito` ends up with the first
  // failure. The flush comes before the cache is dropped because unwritten pages would stay in it.
  if (escrito) escrito = assentar(fd);
  if (escrito) escrito = esquecer_cache(fd);
  if (escrito) {
    // Read through a fresh open of its name, as any other program will read it.
    auto relido = reabrir_para_ler(dir, parcial, fd);
    if (!relido) {
      // ESTALE says that the partial name no longer leads to the file just written; it is reported
      // as EIO, like content that reads back differently.
      escrito = nucleo::Falha{relido.erro() == erro_do_sistema(ESTALE) ? erro_do_sistema(EIO) : relido.erro()};
    } else {
      escrito = lido_como_escrito(relido->fd(), conteudo);
    }
  }
  // Closed whatever happened above, and before the rename, so that an error reported only at close
  // still keeps the final name from being given.
  auto fechado = fechar(fd);
  std::error_code erro;
  if (!escrito) {
    erro = escrito.erro();
  } else if (!fechado) {
    erro = fechado.erro();
  } else if (renomear_sem_substituir(dir, parcial, caminho) != 0) {
    erro = erro_errno();
  }
  // The error was stored as a value, so the unlink in apagar cannot overwrite it.
  if (erro) {
    apagar(dir, parcial);
    return nucleo::Falha{erro};
  }
  return assentar_pasta(dir, pasta);
}

nucleo::Resultado<Caminho, std::error_code> criar_pasta_livre(int dir, const Caminho& pasta, std::string_view nome) {
  using Resposta = nucleo::Resultado<Caminho, std::error_code>;
  return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<Resposta> {
    // The whole name is passed as the stem with no extension, so the number goes to the end:
    // "Viagem 1.5" becomes "Viagem 1.5 (2)".
    Caminho candidato = nucleo::montar_caminho(pasta, nome, nucleo::sufixo_livre(n), "");
    // mkdirat is itself the test for a free name, so no look is needed first and two callers
    // cannot both get the same folder.
    if (::mkdirat(dir, candidato.c_str(), MODO_PASTA_NOVA) == 0) return Resposta(std::move(candidato));
    if (errno != EEXIST) return Resposta(nucleo::Falha{erro_errno()});
    return std::nullopt;
  });
}

std::optional<Ligacao> ligar_com_nome_livre(int dir_arquivo, const Caminho& arquivo, int dir_pasta,
                                            const Caminho& pasta, std::uint64_t primeiro) {
  const auto partes = partes_do_nome(arquivo.filename().native());
  // Two levels of optional: an empty outer one tries the next number, while an outer one holding
  // an empty Ligacao ends the search with no link made.
  return nucleo::procurar_nome_livre(primeiro, [&](std::uint64_t n) -> std::optional<std::optional<Ligacao>> {
    Caminho link = candidato_de_copia(pasta, partes, n);
    if (existe(dir_pasta, link)) return std::nullopt;
    if (chamadas_sistema().ligar(dir_arquivo, arquivo.c_str(), dir_pasta, link.c_str()) == 0) {
      return std::optional<Ligacao>(Ligacao{std::move(link), n});
    }
    if (errno == EEXIST) return std::nullopt;
    // Every error other than EEXIST ends here, not just missing support for links, and the caller
    // does not learn which it was.
    return std::optional<Ligacao>();
  });
}

}  // namespace fotos
