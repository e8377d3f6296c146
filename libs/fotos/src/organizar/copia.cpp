#include "organizar/copia.hpp"
#include "organizar/escrita.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <string>

#include "base/extensoes.hpp"
#include "exif/exif_jpeg.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/hash.hpp"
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
  // A leading dot would hide the copy or the album from file managers (and from this program's own scan). When
  // that dot is the one before a photo's or video's extension (".jpg", left of " .jpg" once trimmed), the "_"
  // goes in front of it, so that the copy keeps the extension it is known by.
  if (resultado.front() == '.') {
    const bool so_extensao =
        resultado.find('.', 1) == std::string::npos && tipo_por_extensao(resultado) != TipoMidia::outro;
    if (so_extensao) {
      resultado.insert(0, 1, '_');
    } else {
      resultado.front() = '_';
    }
  }
  return resultado;
}

std::string nome_de_pasta(std::string_view texto) { return nucleo::montar_nome(texto, "", ""); }

Caminho caminho_da_copia(const Caminho& pasta, std::string_view nome) {
  const auto partes = partes_do_nome(nome_seguro(nome));
  return nucleo::caminho_livre(pasta, partes.tronco, partes.extensao);
}

std::optional<Instante> para_system_time(const DataHoraLocal& data) { return instante_de_local(data); }

nucleo::Resultado<std::size_t, ErroLeitura> LeitorArquivo::ler(std::uint8_t* buffer, std::size_t capacidade) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacidade);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return nucleo::Falha{ErroLeitura::do_sistema(errno)};
  }
}

nucleo::Resultado<std::size_t, ErroLeitura> FonteVigiada::ler(std::uint8_t* buffer, std::size_t capacidade) {
  if (lidos_ > 0 && lidos_ < limite_ && parar_ && parar_->load()) {
    parada_ = true;
    return nucleo::Falha{ErroLeitura::propria("erro-cancelado", "stopped")};
  }
  const std::uint64_t resta = limite_ - lidos_;  // lidos_ never passes limite_ + 1, and then reading has ended
  if (resta < capacidade) capacidade = static_cast<std::size_t>(resta) + 1;
  auto n = origem_.ler(buffer, capacidade);
  if (!n) return n;
  lidos_ += std::min(*n, capacidade);
  if (lidos_ > limite_) {
    passou_ = true;
    return nucleo::Falha{ErroLeitura::propria("falha-mudou-na-leitura", "larger than when it was opened")};
  }
  return n;
}

nucleo::Resultado<std::size_t, ErroLeitura> EscritaDupla::ler(std::uint8_t* buffer, std::size_t capacidade) {
  auto lidos = origem.ler(buffer, capacidade);
  if (!lidos) return lidos;
  const std::size_t n = std::min(*lidos, capacidade);
  if (auto escrito = escrever_tudo(destino, buffer, n); !escrito)
    return nucleo::Falha{ErroLeitura::do_destino(escrito.erro())};
  return n;
}

void AvancoDaCopia::assentados(std::uint64_t n) {
  {
    std::lock_guard trava(m_);
    assentados_ = n;
  }
  mudou_.notify_all();
}

void AvancoDaCopia::terminar(bool completa) {
  {
    std::lock_guard trava(m_);
    (completa ? acabou_ : desistiu_) = true;
  }
  mudou_.notify_all();
}

AvancoDaCopia::Visto AvancoDaCopia::esperar_alem_de(std::uint64_t lidos) {
  std::unique_lock trava(m_);
  mudou_.wait(trava, [&] { return acabou_ || desistiu_ || assentados_ > lidos; });
  return {assentados_, acabou_, desistiu_};
}

void AvancoDaCopia::lidos(std::uint64_t n) {
  {
    std::lock_guard trava(m_);
    lidos_ = n;
  }
  mudou_.notify_all();
}

void AvancoDaCopia::largar() {
  {
    std::lock_guard trava(m_);
    largou_ = true;
  }
  mudou_.notify_all();
}

bool AvancoDaCopia::esperar_leitura(std::uint64_t ate, std::uint64_t janela) {
  std::unique_lock trava(m_);
  mudou_.wait(trava, [&] { return largou_ || lidos_ + janela >= ate; });
  return !largou_;
}

void AssentoEmPartes::enviar(std::uint64_t ate) {
  if (ate <= enviado_) return;
  comecar_a_assentar(fd_, static_cast<off_t>(enviado_), static_cast<off_t>(ate - enviado_));
  enviado_ = ate;
}

nucleo::Resultado<bool, std::error_code> AssentoEmPartes::assentar_parte(std::uint64_t ate) {
  if (!avanco_.esperar_leitura(ate, JANELA_LER_JUNTO)) return false;
  enviar(std::min(copiados_, ate + ENVIO_LER_JUNTO));
  // Written back and waited for, without the journal commit of a whole flush: the one at the end makes the file
  // durable.
  const off_t inicio = static_cast<off_t>(assentado_), n = static_cast<off_t>(ate - assentado_);
  if (::sync_file_range(fd_, inicio, n,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
    return nucleo::Falha{erro_errno()};
  }
  if (auto esquecido = esquecer_cache(fd_, inicio, n); !esquecido) return nucleo::Falha{esquecido.erro()};
  assentado_ = ate;
  avanco_.assentados(ate);
  return true;
}

std::optional<std::error_code> AssentoEmPartes::copiados(std::uint64_t n) {
  copiados_ = n;
  enviar(std::min(n, assentado_ + ENVIO_LER_JUNTO));
  // The copy is let ahead of the drive by a window, so that the drive always has something to write.
  while (copiados_ - assentado_ >= ENVIO_LER_JUNTO) {
    auto feito = assentar_parte(assentado_ + PARTE_LER_JUNTO);
    if (!feito) return feito.erro();
    if (!*feito) return std::nullopt;  // the reading stopped: the copy goes on, the proof fails
  }
  return std::nullopt;
}

std::optional<std::error_code> AssentoEmPartes::terminar() {
  while (assentado_ < copiados_) {
    auto feito = assentar_parte(std::min(copiados_, assentado_ + PARTE_LER_JUNTO));
    if (!feito) return feito.erro();
    if (!*feito) {
      avanco_.terminar(false);
      return std::nullopt;
    }
  }
  auto feito = assentar(fd_);
  if (feito) feito = esquecer_cache(fd_, static_cast<off_t>(assentado_));
  if (!feito) return feito.erro();
  avanco_.terminar(true);
  return std::nullopt;
}

nucleo::Resultado<FimNoNucleo, std::error_code> copiar_no_nucleo(int origem, int destino, std::uint64_t limite,
                                                                 const std::atomic<bool>* parar,
                                                                 AssentoEmPartes* partes) {
  std::uint64_t copiados = 0;
  for (;;) {
    if (copiados > limite) return FimNoNucleo::passou_do_limite;
    if (copiados > 0 && copiados < limite && parar && parar->load()) return FimNoNucleo::parado;
    const std::uint64_t resta = limite - copiados;
    const std::size_t pedido = resta < PEDACO_NO_NUCLEO ? static_cast<std::size_t>(resta) + 1 : PEDACO_NO_NUCLEO;
    const ssize_t n = chamadas_sistema().copiar_intervalo(origem, destino, pedido);
    if (n > 0) {
      copiados += static_cast<std::uint64_t>(n);
      if (partes) {
        if (auto erro = partes->copiados(copiados)) return nucleo::Falha{*erro};
      }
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

nucleo::Motivo FalhaCopia::explicar() const {
  if (dito) return *dito;
  if (mudou) return {nucleo::traduzir_frase("erro-mudou"), {}};
  if (destino_falhou) return {nucleo::traduzir_frase("erro-copia-nao-verificada"), {}};
  if (codigo) return no_destino ? nucleo::motivo_no_destino(codigo) : nucleo::motivo_do_sistema(codigo);
  return motivo_da_leitura(ErroLeitura{texto, 0, frase});
}

std::string FalhaCopia::motivo() const { return explicar().frase; }

namespace {

// The date-writing way: a JPEG (by extension) with a date not read from its own Exif and no Exif block, small
// enough to hold in memory (a larger one is streamed like any other file and keeps its bytes).
bool recebe_data(const Item& item) {
  if (item.fonte_data == FonteData::exif || !item.data || item.tem_exif) return false;
  if (item.tamanho > LIMITE_FLUXO) return false;
  return extensao_minuscula(item.nome).starts_with("jp");
}

// Reads the partial file back from disk through its own descriptor, from its first byte to its end, handing each
// block to `ver(posicao, bytes, n)`.
template <class Ver>
std::optional<FalhaCopia> ler_de_volta(int fd, Bancada& b, Ver&& ver) {
  off_t pos = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, b.buffer.data(), b.buffer.size(), pos);
    if (n == 0) return std::nullopt;
    if (n < 0) {
      if (errno == EINTR) continue;
      return FalhaCopia(erro_errno());
    }
    ver(static_cast<std::uint64_t>(pos), b.buffer.data(), static_cast<std::size_t>(n));
    pos += n;
  }
}

}  // namespace

nucleo::Resultado<std::string, std::error_code> hash_do_descritor(int fd, Bancada& b) {
  nucleo::Sha256 sha;
  if (auto falha =
          ler_de_volta(fd, b, [&](std::uint64_t, const std::uint8_t* d, std::size_t n) { sha.atualizar(d, n); })) {
    return nucleo::Falha{falha->codigo};
  }
  return sha.finalizar();
}

namespace {

// A partial file that could not be read back through a fresh open: its name holding another file means the copy
// could not be verified; otherwise the system's error.
FalhaCopia falha_ao_reabrir(const std::error_code& e) {
  if (e == erro_do_sistema(ESTALE)) return FalhaCopia::nao_verificada();
  return FalhaCopia(e);
}

// Why a copy read back is not what it should be, where the bytes went to the disk without this process seeing
// them: the source `fonte` read again tells a source that changed from a destination that did not keep what it
// was given.
FalhaCopia diferente_da_fonte(int fonte, Bancada& b, const std::string& esperado) {
  auto relido = hash_do_descritor(fonte, b);
  if (relido && *relido == esperado) return FalhaCopia::nao_verificada();
  return FalhaCopia::fonte_mudou();
}

FalhaCopia diferente_da_fonte(const Caminho& fonte, Bancada& b, const std::string& esperado) {
  auto aberto = abrir_comum(fonte);
  if (!aberto) return FalhaCopia::fonte_mudou();
  const Fecha fechar_fonte{aberto->fd};
  return diferente_da_fonte(aberto->fd, b, esperado);
}

// A copy with a date read back: the bytes outside the inserted segment must show the source's fingerprint, and the
// segment must be the one made, byte for byte.
std::optional<FalhaCopia> provar_com_data(int fd, Bancada& b, const std::string& sha_fonte, std::uint64_t tamanho_fonte,
                                          const SegmentoDeData& copia) {
  const std::uint64_t ini = copia.posicao, fim = copia.posicao + TAMANHO_SEGMENTO_EXIF;
  nucleo::Sha256 sha;
  std::uint64_t total = 0;
  bool segmento_igual = true;
  if (auto falha = ler_de_volta(fd, b, [&](std::uint64_t pos, const std::uint8_t* d, std::size_t n) {
        total += n;
        const std::uint64_t ate = pos + n;
        // Up to three pieces: before the segment, inside it, after it.
        const std::uint64_t a = std::min(ate, std::max(pos, ini)), c = std::min(ate, std::max(pos, fim));
        sha.atualizar(d, a - pos);
        for (std::uint64_t x = a; x < c; ++x) segmento_igual = segmento_igual && d[x - pos] == copia.segmento[x - ini];
        sha.atualizar(d + (c - pos), ate - c);
      })) {
    return falha;
  }
  if (total != tamanho_fonte + TAMANHO_SEGMENTO_EXIF || !segmento_igual || sha.finalizar() != sha_fonte) {
    return FalhaCopia::nao_verificada();
  }
  return std::nullopt;
}

// The date-writing way: the source read whole and checked against the analysis as it is read, written with the
// date inserted when that applies, and read back once.
ResultadoEscrita escrever_com_data(const Item& item, int fd, Bancada& b) {
  auto leitor = b.fontes.abrir(item.onde);
  if (!leitor) return nucleo::Falha{FalhaCopia(leitor.erro())};
  // A source whose size is not the recorded one changed; it is not read at all. One that grows while it is read
  // is cut off one byte past the recorded size.
  if ((*leitor)->tamanho() != item.tamanho) return nucleo::Falha{FalhaCopia::fonte_mudou()};
  const DevolverSeGrande devolver(b.inteira);
  const BytesDaEntrada& bytes = b.inteira;
  if (auto lido = ler_inteiro((*leitor)->conteudo(), item.tamanho, b.inteira); !lido) {
    return nucleo::Falha{FalhaCopia(std::move(lido.erro()))};
  }
  if (nucleo::hash_bytes(bytes) != item.sha256) return nucleo::Falha{FalhaCopia::fonte_mudou()};
  const auto com_data = segmento_de_data_exif(bytes, *item.data);
  // The dated copy is written in three pieces (the bytes before the segment, the segment, the rest), never made
  // whole in memory.
  const std::size_t meio = com_data ? com_data->posicao : bytes.size();
  auto escrito = escrever_tudo(fd, bytes.data(), meio);
  if (escrito && com_data) escrito = escrever_tudo(fd, com_data->segmento.data(), com_data->segmento.size());
  if (escrito) escrito = escrever_tudo(fd, bytes.data() + meio, bytes.size() - meio);
  if (!escrito) return nucleo::Falha{FalhaCopia::do_destino(escrito.erro())};
  // What the drive gives back must be what was handed to it: proven once the copy is flushed.
  if (com_data) {
    return Escrito{std::nullopt, true, Prova{Prova::Como::com_data, item.sha256, bytes.size(), *com_data, {}}};
  }
  return Escrito{item.sha256, false, Prova{Prova::Como::inteira, item.sha256, 0, std::nullopt, {}}};
}

// Streams `origem` into the partial file, fingerprinting what is written; the copy is left to be proven.
ResultadoEscrita fluir(Leitor& origem, int fd, Bancada& b, const std::string& esperado, std::uint64_t limite,
                       const std::atomic<bool>* parar) {
  FonteVigiada vigiada(origem, limite, parar);
  EscritaDupla dupla{vigiada, fd};
  nucleo::Sha256 sha;
  for (;;) {
    auto lidos = dupla.ler(b.buffer.data(), b.buffer.size());
    if (!lidos) {
      if (vigiada.parada()) return nucleo::Falha{FalhaCopia::interrompida()};
      if (vigiada.passou()) return nucleo::Falha{FalhaCopia::fonte_mudou()};
      return nucleo::Falha{FalhaCopia(std::move(lidos.erro()))};
    }
    if (*lidos == 0) break;
    sha.atualizar(b.buffer.data(), *lidos);
  }
  if (sha.finalizar() != esperado) return nucleo::Falha{FalhaCopia::fonte_mudou()};
  return Escrito{esperado, false, Prova{Prova::Como::inteira, esperado, 0, std::nullopt, {}}};
}

}  // namespace

std::optional<FalhaCopia> provar_do_meio(const Parcial& parcial, Bancada& b, const Prova& prova, bool cache_esquecido) {
  if (prova.como == Prova::Como::feita) return std::nullopt;
  if (!cache_esquecido) {
    if (auto esquecido = esquecer_cache(parcial.fd); !esquecido) return FalhaCopia(esquecido.erro());
  }
  auto relido = reabrir_para_ler(parcial.dir, parcial.nome, parcial.fd);
  if (!relido) return falha_ao_reabrir(relido.erro());
  const int fd = relido->fd();
  if (prova.como == Prova::Como::com_data) {
    return provar_com_data(fd, b, prova.esperado, prova.tamanho_fonte, *prova.segmento);
  }
  auto lido = hash_do_descritor(fd, b);
  if (!lido) return FalhaCopia(lido.erro());
  if (*lido == prova.esperado) return std::nullopt;
  if (prova.fonte) return diferente_da_fonte(*prova.fonte, b, prova.esperado);
  return FalhaCopia::nao_verificada();
}

ResultadoEscrita escrever_em_fluxo(Leitor& origem, const Parcial& parcial, Bancada& b, const std::string& esperado,
                                   std::uint64_t limite, const std::atomic<bool>* parar) {
  auto escrito = fluir(origem, parcial.fd, b, esperado, limite, parar);
  if (!escrito) return escrito;
  if (auto assentado = assentar(parcial.fd); !assentado) return nucleo::Falha{FalhaCopia(assentado.erro())};
  if (auto falha = provar_do_meio(parcial, b, escrito->prova)) return nucleo::Falha{std::move(*falha)};
  escrito->prova = Prova{};
  return escrito;
}

namespace {

// The fingerprint of the partial file read back from the medium while a copy into it goes on: each part as soon
// as the copying thread says it lies on the drive and out of the cache, then, once the whole file is flushed, on to
// its end. Nothing when the copy was given up first. Each part is read through a fresh open of the file's name, made
// once the part is on the drive (a handle opened earlier may still answer with the size the file had then).
std::optional<nucleo::Resultado<std::string, std::error_code>> ler_de_volta_junto(const Parcial& parcial,
                                                                                  AvancoDaCopia& avanco) {
  using Lido = nucleo::Resultado<std::string, std::error_code>;
  struct Largar {
    AvancoDaCopia& avanco;
    ~Largar() { avanco.largar(); }
  } largar{avanco};
  std::vector<std::uint8_t> buffer(BLOCO_FLUXO);
  nucleo::Sha256 sha;
  std::uint64_t pos = 0;
  bool curto = false;  // the file ended before the part said: wait for the copy's end
  Descritor leitura;
  AvancoDaCopia::Visto aberto_com;  // what was on the drive when `leitura` was opened
  for (;;) {
    const AvancoDaCopia::Visto visto = avanco.esperar_alem_de(curto ? UINT64_MAX : pos);
    if (visto.desistiu) return std::nullopt;
    if (leitura.fd() < 0 || visto.assentados > aberto_com.assentados || visto.acabou != aberto_com.acabou) {
      auto relido = reabrir_para_ler(parcial.dir, parcial.nome, parcial.fd);
      if (!relido) return Lido(nucleo::Falha{relido.erro()});
      leitura = std::move(*relido);
      // The reading of what is new on the drive asked for at once, through the handle that reads it; the kernel
      // reads ahead at most its read-ahead size per request.
      for (std::uint64_t p = aberto_com.assentados; p < visto.assentados; p += std::uint64_t{4} << 20) {
        (void)::posix_fadvise(leitura.fd(), static_cast<off_t>(p),
                              static_cast<off_t>(std::min<std::uint64_t>(std::uint64_t{4} << 20, visto.assentados - p)),
                              POSIX_FADV_WILLNEED);
      }
      aberto_com = visto;
    }
    const std::size_t pedido =
        visto.acabou ? buffer.size()
                     : static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), visto.assentados - pos));
    const ssize_t n = ::pread(leitura.fd(), buffer.data(), pedido, static_cast<off_t>(pos));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Lido(nucleo::Falha{erro_errno()});
    }
    if (n == 0) {
      if (visto.acabou) return Lido(sha.finalizar());
      // Shorter than the copy said (cut by someone else): read to its end once it is flushed whole.
      curto = true;
      continue;
    }
    sha.atualizar(buffer.data(), static_cast<std::size_t>(n));
    pos += static_cast<std::uint64_t>(n);
    avanco.lidos(pos);
  }
}

// The failure a copy in the kernel ended with; nothing when it copied everything (or could not copy that way,
// which the caller handles first).
std::optional<FalhaCopia> falha_no_nucleo(const nucleo::Resultado<FimNoNucleo, std::error_code>& copiado) {
  if (!copiado) return FalhaCopia(copiado.erro());
  if (*copiado == FimNoNucleo::parado) return FalhaCopia::interrompida();
  if (*copiado == FimNoNucleo::passou_do_limite) return FalhaCopia::fonte_mudou();
  return std::nullopt;
}

// A plain file copied inside the kernel, as cp does, to be proven by the fingerprint of the copy read back from
// the medium: the bytes never pass through this process before that one read. Where the file systems cannot copy
// that way, the same open file (which nothing has read yet) is streamed into the same, still empty, partial file.
ResultadoEscrita escrever_de_arquivo(int fonte, const Caminho& caminho, const Parcial& parcial, Bancada& b,
                                     const std::string& esperado, std::uint64_t limite,
                                     const std::atomic<bool>* parar) {
  const int fd = parcial.fd;
  // A large file is put on the drive part by part as the kernel writes it, and read back by a second thread, so
  // that its proof costs about as long as its copy instead of adding to it. Not on a FUSE drive: only a flush of the
  // whole file reaches its program, and what it answers is read only after that.
  const bool ler_junto = limite >= GRANDE_PARA_LER_JUNTO && !em_fuse(fd);
  AvancoDaCopia avanco;
  std::optional<AssentoEmPartes> partes;
  std::future<std::optional<nucleo::Resultado<std::string, std::error_code>>> leitura;
  if (ler_junto) {
    partes.emplace(fd, avanco);
    leitura = std::async(std::launch::async, [&] { return ler_de_volta_junto(parcial, avanco); });
  }
  // Whatever way this ends, the reading thread is told before it is waited for.
  struct Terminar {
    AvancoDaCopia& avanco;
    bool dito = false;
    ~Terminar() {
      if (!dito) avanco.terminar(false);
    }
  };
  std::optional<nucleo::Resultado<std::string, std::error_code>> lido;
  nucleo::Resultado<FimNoNucleo, std::error_code> copiado = FimNoNucleo::sem_suporte;
  std::error_code assento;  // the part that failed to go on the drive, or the flush
  {
    Terminar terminar{avanco};
    copiado = copiar_no_nucleo(fonte, fd, limite, parar, partes ? &*partes : nullptr);
    if (ler_junto && copiado && *copiado == FimNoNucleo::copiado) {
      if (auto erro = partes->terminar()) {
        assento = *erro;
      } else {
        terminar.dito = true;
      }
    }
  }
  if (ler_junto) lido = leitura.get();
  if (copiado && *copiado == FimNoNucleo::sem_suporte) {
    LeitorArquivo leitor(fonte);
    return fluir(leitor, fd, b, esperado, limite, parar);
  }
  if (auto falha = falha_no_nucleo(copiado)) return nucleo::Falha{std::move(*falha)};
  if (!ler_junto) return Escrito{esperado, false, Prova{Prova::Como::inteira, esperado, 0, std::nullopt, caminho}};
  if (assento) return nucleo::Falha{FalhaCopia(assento)};
  if (!lido) return nucleo::Falha{FalhaCopia(std::make_error_code(std::errc::io_error))};
  if (!*lido) return nucleo::Falha{falha_ao_reabrir(lido->erro())};
  if (**lido != esperado) return nucleo::Falha{diferente_da_fonte(fonte, b, esperado)};
  return Escrito{esperado, false, Prova{}};
}

}  // namespace

ResultadoEscrita escrever_item(const Item& item, const Parcial& parcial, Bancada& b, const std::atomic<bool>& parar) {
  const int fd = parcial.fd;
  if (recebe_data(item)) return escrever_com_data(item, fd, b);
  if (const auto* disco = std::get_if<Disco>(&item.onde)) {
    // Opened as the content reader opens it: never waiting on a FIFO or a device, only a regular file taken.
    auto aberto = abrir_comum(disco->caminho);
    if (!aberto) return nucleo::Falha{FalhaCopia(std::move(aberto.erro()))};
    const Fecha fonte{aberto->fd};
    return escrever_de_arquivo(fonte.fd, disco->caminho, parcial, b, item.sha256,
                               std::max(item.tamanho, aberto->tamanho), &parar);
  }
  auto leitor = b.fontes.abrir(item.onde);
  if (!leitor) return nucleo::Falha{FalhaCopia(leitor.erro())};
  const std::uint64_t limite = std::max(item.tamanho, (*leitor)->tamanho());
  return fluir(**leitor, fd, b, item.sha256, limite, &parar);
}

namespace {}  // namespace

}  // namespace fotos
