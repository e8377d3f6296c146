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

bool reservado_no_windows(char32_t c) {
  switch (c) {
    case U'"':
    case U'*':
    case U'/':
    case U':':
    case U'<':
    case U'>':
    case U'?':
    case U'\\':
    case U'|': return true;
    default: return c <= 31 || (c >= 127 && c <= 159);
  }
}

// One call asks for at most this much, so that a stop request is seen between two calls of a large file.
constexpr std::size_t PEDACO_NO_NUCLEO = std::size_t{16} << 20;

}  // namespace

std::string nome_seguro(std::string_view texto) {
  std::string trocado;
  trocado.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const nucleo::PontoUtf8 p = nucleo::decodificar_utf8(texto, i);
    if (p.tamanho == 0) {
      trocado.push_back(texto[i]);
      ++i;
      continue;
    }
    if (reservado_no_windows(p.ponto)) {
      trocado.push_back('_');
    } else {
      trocado.append(texto.substr(i, p.tamanho));
    }
    i += p.tamanho;
  }
  std::string resultado(nucleo::aparar_espacos(trocado));
  while (!resultado.empty() && (resultado.back() == '.' || resultado.back() == ' ')) resultado.pop_back();
  if (resultado.empty()) return "_";
  // A leading dot would hide the copy or the album from file managers (and from this program's own scan).
  if (resultado.front() == '.') resultado.front() = '_';
  return resultado;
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

std::optional<Instante> para_system_time(const DataHoraLocal& data) { return instante_de_local(data); }

nucleo::Resultado<std::size_t, ErroLeitura> LeitorArquivo::ler(std::uint8_t* buffer, std::size_t capacidade) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacidade);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return nucleo::Falha{ErroLeitura{erro_errno().message()}};
  }
}

nucleo::Resultado<std::size_t, ErroLeitura> FonteVigiada::ler(std::uint8_t* buffer, std::size_t capacidade) {
  if (lidos_ > 0 && lidos_ < limite_ && parar_ && parar_->load()) {
    parada_ = true;
    return nucleo::Falha{ErroLeitura{"stopped"}};
  }
  const std::uint64_t resta = limite_ - lidos_;  // lidos_ never passes limite_ + 1, and then reading has ended
  if (resta < capacidade) capacidade = static_cast<std::size_t>(resta) + 1;
  auto n = origem_.ler(buffer, capacidade);
  if (!n) return n;
  lidos_ += std::min(*n, capacidade);
  if (lidos_ > limite_) {
    passou_ = true;
    return nucleo::Falha{ErroLeitura{"larger than when it was opened"}};
  }
  return n;
}

nucleo::Resultado<std::size_t, ErroLeitura> EscritaDupla::ler(std::uint8_t* buffer, std::size_t capacidade) {
  auto lidos = origem.ler(buffer, capacidade);
  if (!lidos) return lidos;
  const std::size_t n = std::min(*lidos, capacidade);
  if (auto escrito = escrever_tudo(destino, buffer, n); !escrito) {
    return nucleo::Falha{ErroLeitura{escrito.erro().message()}};
  }
  return n;
}

nucleo::Resultado<FimNoNucleo, std::error_code> copiar_no_nucleo(int origem, int destino, std::uint64_t limite,
                                                                 const std::atomic<bool>* parar,
                                                                 std::atomic<std::uint64_t>* ate_aqui) {
  std::uint64_t copiados = 0;
  for (;;) {
    if (copiados > limite) return FimNoNucleo::passou_do_limite;
    if (copiados > 0 && copiados < limite && parar && parar->load()) return FimNoNucleo::parado;
    const std::uint64_t resta = limite - copiados;
    const std::size_t pedido = resta < PEDACO_NO_NUCLEO ? static_cast<std::size_t>(resta) + 1 : PEDACO_NO_NUCLEO;
    const ssize_t n = chamadas_sistema().copiar_intervalo(origem, destino, pedido);
    if (n > 0) {
      copiados += static_cast<std::uint64_t>(n);
      if (ate_aqui) ate_aqui->store(copiados);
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

nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_descritor(int fd, Instante instante) {
  const struct timespec tempo = {static_cast<time_t>(instante.segundos), static_cast<long>(instante.nanos)};
  const struct timespec tempos[2] = {tempo, tempo};
  if (::futimens(fd, tempos) != 0) return nucleo::Falha{erro_errno()};
  return nucleo::Nada{};
}

nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_arquivo(const Caminho& caminho, Instante instante) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{erro_errno()};
  auto ajustado = ajustar_datas_descritor(fd, instante);
  ::close(fd);
  return ajustado;
}

}  // namespace fotos
