/*
 * Puts new files, folders and hard links under free names without ever replacing what is already
 * there. A copy starts with reservar_copia, which creates its partial file; the bytes are written
 * and the descriptor closed, and dar_nome_final then renames the partial, going on to further
 * numbers if the name was taken meanwhile. The searches share one convention: the lambda given to
 * procurar_nome_livre returns nothing when a number is taken, and a result, good or bad, to end
 * the search. Writing, closing and the album links go through the replaceable table of
 * chamadas_sistema.
 */
#include "organizar/arquivos.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nucleo/nomes.hpp"
#include "organizar/copia.hpp"

namespace fotos {
namespace {

constexpr mode_t MODO_ARQUIVO_NOVO = 0666;  // the umask decides the rest
constexpr mode_t MODO_PASTA_NOVA = 0777;

ssize_t escrever_posix(int fd, const void* dados, std::size_t n) { return ::write(fd, dados, n); }
int fechar_posix(int fd) { return ::close(fd); }
int ligar_posix(const char* de, const char* para) { return ::link(de, para); }
// The null offsets make the call use and advance both descriptors' own positions, so repeated
// calls carry on where the last one stopped.
ssize_t copiar_intervalo_posix(int de, int para, std::size_t n) {
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

// Any failure of stat counts as "not there", a link to nowhere included. The answer is therefore
// only a first filter; the exclusive create, rename or link that follows decides.
bool existe(const Caminho& c) {
  struct stat st;
  return ::stat(c.c_str(), &st) == 0;  // the same test as the free-name rule: follows links
}

}  // namespace

// Splits at the last dot and drops it: "foto.tar.gz" gives "foto.tar" and "gz". A name whose only
// dot comes first, such as ".nomedia", is all stem, and so is one without a dot.
PartesDoNome partes_do_nome(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto == 0) return {std::string(nome), {}};
  return {std::string(nome.substr(0, ponto)), std::string(nome.substr(ponto + 1))};
}

Caminho candidato_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  return nucleo::montar_caminho(pasta, partes.tronco, nucleo::sufixo_livre(n), partes.extensao);
}

// The name is built to a limit shortened by the length of SUFIXO_PARCIAL, so that it still fits
// LIMITE_NOME once the suffix is appended.
Caminho parcial_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  std::string nome = nucleo::montar_nome(partes.tronco, nucleo::sufixo_livre(n), partes.extensao,
                                         nucleo::LIMITE_NOME - SUFIXO_PARCIAL.size());
  return pasta / nome.append(SUFIXO_PARCIAL);
}

namespace {

class CategoriaEscrita final : public std::error_category {
 public:
  const char* name() const noexcept override { return "escrita"; }
  std::string message(int) const override { return "failed to write whole buffer"; }
};

}  // namespace

// An error_code keeps a pointer to its category, and categories compare by address, so there has
// to be one static object. The value is 1 because 0 would read as success.
std::error_code erro_escrita_incompleta() {
  static const CategoriaEscrita categoria;
  return {1, categoria};
}

ChamadasSistema chamadas_padrao() { return {&escrever_posix, &fechar_posix, &ligar_posix, &copiar_intervalo_posix}; }

// One table for the whole process, handed out by reference: a pointer exchanged in it affects
// every later call. Nothing locks it, so it must not be changed while other threads write.
ChamadasSistema& chamadas_sistema() {
  static ChamadasSistema chamadas = chamadas_padrao();
  return chamadas;
}

// Goes on after short writes: if 4 of 10 bytes are taken, the next call offers the remaining 6. On
// failure, part of the data may already be in the file.
nucleo::Resultado<nucleo::Nada, std::error_code> escrever_tudo(int fd, const std::uint8_t* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escritos = chamadas_sistema().escrever(fd, dados, n);
    if (escritos < 0) {
      if (errno == EINTR) continue;
      return nucleo::Falha{erro_errno()};
    }
    // A write that takes nothing and reports no error would otherwise keep this loop running
    // forever.
    if (escritos == 0) return nucleo::Falha{erro_escrita_incompleta()};
    dados += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return nucleo::Nada{};
}

// The error matters even after good writes, since some file systems report a failed write only at
// close. Whatever the result, the descriptor must not be used again.
nucleo::Resultado<nucleo::Nada, std::error_code> fechar(int fd) {
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  if (chamadas_sistema().fechar(fd) != 0 && errno != EINTR) return nucleo::Falha{erro_errno()};
  return nucleo::Nada{};
}

namespace {

using RespostaReserva = nucleo::Resultado<Reserva, std::error_code>;

// The partial file of candidate n, made new; nothing when a file of the library carries that name already (it is
// never truncated).
std::optional<RespostaReserva> abrir_parcial(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  Caminho parcial = parcial_de_copia(pasta, partes, n);
  // O_EXCL makes the test and the creation one step, so two runs cannot both get the same partial
  // file.
  const int fd = ::open(parcial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) {
    if (errno == EEXIST) return std::nullopt;
    return RespostaReserva(nucleo::Falha{erro_errno()});
  }
  // The open descriptor passes to whoever receives the Reserva, along with the number from which
  // dar_nome_final starts.
  return RespostaReserva(Reserva{partes, n, std::move(parcial), fd});
}

}  // namespace

nucleo::Resultado<Reserva, std::error_code> reservar_copia(const Caminho& pasta, std::string_view nome) {
  const PartesDoNome partes = partes_do_nome(nome_seguro(nome));
  return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<RespostaReserva> {
    // A number is used only if its final name looks free as well. With "foto.jpg" present, number
    // 1 is passed over even though its partial name could be created.
    if (existe(candidato_de_copia(pasta, partes, n))) return std::nullopt;
    return abrir_parcial(pasta, partes, n);
  });
}

namespace {

// rename without replacing; file systems that cannot do that atomically get link + unlink, which also refuses to
// replace.
int renomear_sem_substituir(const Caminho& de, const Caminho& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these errors mean that the call or its flag is not supported. Others, EEXIST above all,
  // go back to the caller in errno.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  // The file has both names for a moment, and link fails with EEXIST if the target is taken, which
  // callers treat like the same error from renameat2.
  if (::link(de.c_str(), para.c_str()) != 0) return -1;
  ::unlink(de.c_str());
  return 0;
}

}  // namespace

// On failure the partial file stays under its old name, and removing it is left to the caller.
nucleo::Resultado<Caminho, std::error_code> dar_nome_final(const Caminho& pasta, const Reserva& reserva) {
  using Resposta = nucleo::Resultado<Caminho, std::error_code>;
  return nucleo::procurar_nome_livre(reserva.numero, [&](std::uint64_t n) -> std::optional<Resposta> {
    Caminho final = candidato_de_copia(pasta, reserva.partes, n);
    // The reserved number was checked when it was reserved, so it goes straight to the rename,
    // which refuses a name taken since then. Later numbers have not been looked at yet.
    if (n != reserva.numero && existe(final)) return std::nullopt;
    if (renomear_sem_substituir(reserva.parcial, final) == 0) return Resposta(std::move(final));
    if (errno != EEXIST) return Resposta(nucleo::Falha{erro_errno()});
    return std::nullopt;
  });
}

// Looks only at partial names, not at whether the final name is free. The number in the Reserva
// may be higher than the `n` asked for.
nucleo::Resultado<Reserva, std::error_code> criar_parcial(const Caminho& pasta, const PartesDoNome& partes,
                                                          std::uint64_t n) {
  return nucleo::procurar_nome_livre(
      n, [&](std::uint64_t m) -> std::optional<RespostaReserva> { return abrir_parcial(pasta, partes, m); });
}

// A single attempt with no search: a taken target comes back as EEXIST.
nucleo::Resultado<nucleo::Nada, std::error_code> renomear_novo(const Caminho& de, const Caminho& para) {
  if (renomear_sem_substituir(de, para) != 0) return nucleo::Falha{erro_errno()};
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_arquivo_novo(const Caminho& caminho,
                                                                     std::string_view conteudo) {
  // Written whole under the partial name first: a disk that fills up midway leaves no cut file under the final one.
  const Caminho pasta = caminho.parent_path();
  const Caminho parcial = parcial_de_copia(pasta, partes_do_nome(caminho.filename().native()), 1);
  // There is no search here either, so a partial file already lying under this name is an error
  // and is left untouched.
  const int fd = ::open(parcial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  auto escrito = escrever_tudo(fd, reinterpret_cast<const std::uint8_t*>(conteudo.data()), conteudo.size());
  // Closed before the write result is looked at, so that a failed write does not leak the
  // descriptor. The write error, being the first cause, wins over one from closing.
  auto fechado = fechar(fd);
  std::error_code erro;
  if (!escrito) {
    erro = escrito.erro();
  } else if (!fechado) {
    erro = fechado.erro();
  } else if (renomear_sem_substituir(parcial, caminho) != 0) {
    erro = erro_errno();
  }
  // This also covers a final name that is already taken: the existing file stays and only the
  // partial is removed.
  if (erro) {
    ::unlink(parcial.c_str());
    return nucleo::Falha{erro};
  }
  return nucleo::Nada{};
}

// The name is used whole, with no extension split off, so a dot in a folder name does not draw the
// number into its middle. mkdir is itself the test for a free name.
nucleo::Resultado<Caminho, std::error_code> criar_pasta_livre(const Caminho& pasta, std::string_view nome) {
  using Resposta = nucleo::Resultado<Caminho, std::error_code>;
  return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<Resposta> {
    Caminho candidato = nucleo::montar_caminho(pasta, nome, nucleo::sufixo_livre(n), "");
    if (::mkdir(candidato.c_str(), MODO_PASTA_NOVA) == 0) return Resposta(std::move(candidato));
    if (errno != EEXIST) return Resposta(nucleo::Falha{erro_errno()});
    return std::nullopt;
  });
}

// The two optionals mean different things: an empty outer one says the name is taken and the
// search goes on, while an empty inner one ends it.
std::optional<Caminho> ligar_com_nome_livre(const Caminho& arquivo, const Caminho& pasta) {
  const auto partes = partes_do_nome(nome_seguro(arquivo.filename().native()));
  return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<std::optional<Caminho>> {
    Caminho link = candidato_de_copia(pasta, partes, n);
    if (existe(link)) return std::nullopt;
    if (chamadas_sistema().ligar(arquivo.c_str(), link.c_str()) == 0) return std::optional<Caminho>(std::move(link));
    if (errno == EEXIST) return std::nullopt;
    // Any other error, such as a file system without hard links or a target on another one, would
    // recur with every number, so the search stops and the caller gets nothing.
    return std::optional<Caminho>();
  });
}

}  // namespace fotos
