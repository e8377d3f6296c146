#include "organizar/copia.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr mode_t MODO_ARQUIVO_NOVO = 0666;  // the umask decides the rest

// The code point at s[i] and its length, or length 0 when the bytes there are not valid UTF-8.
std::pair<char32_t, std::size_t> decodificar(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return {c, 1};
  std::size_t n;
  char32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return {0, 0};
  }
  if (i + n > s.size()) return {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  const bool curta = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (curta || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, n};
}

bool reservado_no_windows(char32_t c) {
  switch (c) {
    case U'"': case U'*': case U'/': case U':': case U'<': case U'>': case U'?': case U'\\': case U'|':
      return true;
    default:
      return c <= 31 || (c >= 127 && c <= 159);
  }
}

ssize_t escrever_posix(int fd, const void* dados, std::size_t n) { return ::write(fd, dados, n); }
int fechar_posix(int fd) { return ::close(fd); }
int ligar_posix(const char* de, const char* para) { return ::link(de, para); }
ssize_t copiar_intervalo_posix(int de, int para, std::size_t n) {
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

// One call asks for at most this much, so that a stop request is seen between two calls of a large file.
constexpr std::size_t PEDACO_NO_NUCLEO = std::size_t{64} << 20;

bool existe(const Caminho& c) {
  struct stat st;
  return ::stat(c.c_str(), &st) == 0;  // the same test as the free-name rule: follows links
}

}  // namespace

std::string nome_seguro(std::string_view texto) {
  std::string trocado;
  trocado.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const auto [cp, n] = decodificar(texto, i);
    if (n == 0) {
      trocado.push_back(texto[i]);
      ++i;
      continue;
    }
    if (reservado_no_windows(cp)) {
      trocado.push_back('_');
    } else {
      trocado.append(texto.substr(i, n));
    }
    i += n;
  }
  std::string resultado(nucleo::aparar_espacos(trocado));
  while (!resultado.empty() && (resultado.back() == '.' || resultado.back() == ' ')) resultado.pop_back();
  if (resultado.empty()) return "_";
  // A leading dot would hide the copy or the album from file managers (and from this program's own scan).
  if (resultado.front() == '.') resultado.front() = '_';
  return resultado;
}

PartesDoNome partes_do_nome(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto == 0) return {std::string(nome), {}};
  return {std::string(nome.substr(0, ponto)), std::string(nome.substr(ponto + 1))};
}

namespace {

std::string sufixo_de(std::uint64_t n) { return n <= 1 ? std::string() : " (" + std::to_string(n) + ")"; }

}  // namespace

Caminho candidato_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  return nucleo::montar_caminho(pasta, partes.tronco, sufixo_de(n), partes.extensao);
}

Caminho parcial_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) {
  std::string nome = nucleo::montar_nome(partes.tronco, sufixo_de(n), partes.extensao,
                                         nucleo::LIMITE_NOME - SUFIXO_PARCIAL.size());
  return pasta / nome.append(SUFIXO_PARCIAL);
}

std::string nome_de_pasta(std::string_view texto) { return nucleo::montar_nome(texto, "", ""); }

std::string numero_do_grupo(std::size_t g) {
  std::string n = std::to_string(g);
  if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
  return n;
}

Caminho caminho_da_copia(const Caminho& pasta, std::string_view nome) {
  const auto partes = partes_do_nome(nome_seguro(nome));
  return nucleo::caminho_livre(pasta, partes.tronco, partes.extensao);
}

namespace {

class CategoriaEscrita final : public std::error_category {
 public:
  const char* name() const noexcept override { return "escrita"; }
  std::string message(int) const override { return "failed to write whole buffer"; }
};

}  // namespace

std::error_code erro_escrita_incompleta() {
  static const CategoriaEscrita categoria;
  return {1, categoria};
}

std::optional<Instante> para_system_time(const DataHoraLocal& data) { return instante_de_local(data); }

ChamadasSistema chamadas_padrao() {
  return {&escrever_posix, &fechar_posix, &ligar_posix, &copiar_intervalo_posix};
}

ChamadasSistema& chamadas_sistema() {
  static ChamadasSistema chamadas = chamadas_padrao();
  return chamadas;
}

nucleo::Resultado<nucleo::Nada, std::error_code> escrever_tudo(int fd, const std::uint8_t* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escritos = chamadas_sistema().escrever(fd, dados, n);
    if (escritos < 0) {
      if (errno == EINTR) continue;
      return nucleo::Falha{erro_errno()};
    }
    if (escritos == 0) return nucleo::Falha{erro_escrita_incompleta()};
    dados += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> fechar(int fd) {
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  if (chamadas_sistema().fechar(fd) != 0 && errno != EINTR) return nucleo::Falha{erro_errno()};
  return nucleo::Nada{};
}

nucleo::Resultado<std::size_t, std::string> LeitorArquivo::ler(std::uint8_t* buffer, std::size_t capacidade) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacidade);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return nucleo::Falha{erro_errno().message()};
  }
}

nucleo::Resultado<std::size_t, std::string> FonteVigiada::ler(std::uint8_t* buffer, std::size_t capacidade) {
  if (lidos_ > 0 && lidos_ < limite_ && parar_ && parar_->load()) {
    parada_ = true;
    return nucleo::Falha{std::string("stopped")};
  }
  const std::uint64_t resta = limite_ - lidos_;  // lidos_ never passes limite_ + 1, and then reading has ended
  if (resta < capacidade) capacidade = static_cast<std::size_t>(resta) + 1;
  auto n = origem_.ler(buffer, capacidade);
  if (!n) return n;
  lidos_ += std::min(*n, capacidade);
  if (lidos_ > limite_) {
    passou_ = true;
    return nucleo::Falha{std::string("larger than when it was opened")};
  }
  return n;
}

nucleo::Resultado<std::size_t, std::string> EscritaDupla::ler(std::uint8_t* buffer, std::size_t capacidade) {
  auto lidos = origem.ler(buffer, capacidade);
  if (!lidos) return lidos;
  const std::size_t n = std::min(*lidos, capacidade);
  if (auto escrito = escrever_tudo(destino, buffer, n); !escrito) {
    return nucleo::Falha{escrito.erro().message()};
  }
  return n;
}

nucleo::Resultado<FimNoNucleo, std::error_code> copiar_no_nucleo(int origem, int destino, std::uint64_t limite,
                                                               const std::atomic<bool>* parar) {
  std::uint64_t copiados = 0;
  for (;;) {
    if (copiados > limite) return FimNoNucleo::passou_do_limite;
    if (copiados > 0 && copiados < limite && parar && parar->load()) return FimNoNucleo::parado;
    const std::uint64_t resta = limite - copiados;
    const std::size_t pedido = resta < PEDACO_NO_NUCLEO ? static_cast<std::size_t>(resta) + 1 : PEDACO_NO_NUCLEO;
    const ssize_t n = chamadas_sistema().copiar_intervalo(origem, destino, pedido);
    if (n > 0) {
      copiados += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    const bool sem_suporte = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                             errno == EBADF || errno == ETXTBSY;
    if (sem_suporte && copiados == 0) return FimNoNucleo::sem_suporte;
    return nucleo::Falha{erro_errno()};
  }
  if (copiados == 0) {
    // Some file systems answer 0 for files they cannot copy this way; an empty file is only trusted when its size
    // says so.
    struct stat st;
    if (::fstat(origem, &st) != 0 || st.st_size != 0) return FimNoNucleo::sem_suporte;
  }
  return FimNoNucleo::copiado;
}

nucleo::Resultado<Reserva, std::error_code> reservar_copia(const Caminho& pasta, std::string_view nome) {
  Reserva r;
  r.partes = partes_do_nome(nome_seguro(nome));
  for (std::uint64_t n = 1;; ++n) {
    const Caminho final = candidato_de_copia(pasta, r.partes, n);
    if (existe(final)) continue;
    Caminho parcial = parcial_de_copia(pasta, r.partes, n);
    const int fd = ::open(parcial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // a file of the library carries that name: never truncate it
      return nucleo::Falha{erro_errno()};
    }
    r.numero = n;
    r.parcial = std::move(parcial);
    r.fd = fd;
    return r;
  }
}

namespace {

// rename without replacing; file systems that cannot do that atomically get link + unlink, which also refuses to
// replace.
int renomear_sem_substituir(const Caminho& de, const Caminho& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  if (::link(de.c_str(), para.c_str()) != 0) return -1;
  ::unlink(de.c_str());
  return 0;
}

}  // namespace

nucleo::Resultado<Caminho, std::error_code> dar_nome_final(const Caminho& pasta, const Reserva& reserva) {
  for (std::uint64_t n = reserva.numero;; ++n) {
    const Caminho final = candidato_de_copia(pasta, reserva.partes, n);
    if (n != reserva.numero && existe(final)) continue;
    if (renomear_sem_substituir(reserva.parcial, final) == 0) return final;
    if (errno != EEXIST) return nucleo::Falha{erro_errno()};
  }
}

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_arquivo_novo(const Caminho& caminho,
                                                                    std::string_view conteudo) {
  // Written whole under the partial name first: a disk that fills up midway leaves no cut file under the final one.
  const Caminho pasta = caminho.parent_path();
  const Caminho parcial = parcial_de_copia(pasta, partes_do_nome(caminho.filename().native()), 1);
  const int fd = ::open(parcial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, MODO_ARQUIVO_NOVO);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  auto escrito = escrever_tudo(fd, reinterpret_cast<const std::uint8_t*>(conteudo.data()), conteudo.size());
  auto fechado = fechar(fd);
  std::error_code erro;
  if (!escrito) {
    erro = escrito.erro();
  } else if (!fechado) {
    erro = fechado.erro();
  } else if (renomear_sem_substituir(parcial, caminho) != 0) {
    erro = erro_errno();
  }
  if (erro) {
    ::unlink(parcial.c_str());
    return nucleo::Falha{erro};
  }
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_arquivo(const Caminho& caminho, Instante instante) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  const struct timespec tempo = {static_cast<time_t>(instante.segundos), static_cast<long>(instante.nanos)};
  const struct timespec tempos[2] = {tempo, tempo};
  const int r = ::futimens(fd, tempos);
  const int erro = errno;
  ::close(fd);
  if (r != 0) return nucleo::Falha{erro_do_sistema(erro)};
  return nucleo::Nada{};
}

}  // namespace fotos
