// The organisation run: a new library folder, one proven copy of every distinct content, album links, reports.
#include "fotos/organizar.hpp"
#include "organizar/organizar_interno.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/extensoes.hpp"
#include "exif/exif_jpeg.hpp"
#include "leitura/conteudo_interno.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/copia.hpp"
#include "organizar/organizar_fontes.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

// Items in hand at once per copying thread: enough that a thread finds the next item waiting, few enough that a
// stop request wastes little.
constexpr unsigned JANELA_POR_THREAD = 16;
// Items handed over before the copying threads are woken.
constexpr std::size_t LOTE = 8;
// From this size on a copy is read back while it is written.
constexpr std::uint64_t GRANDE_PARA_LER_JUNTO = std::uint64_t{32} << 20;

std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

std::string frase_com(std::string_view id,
                      std::initializer_list<std::pair<std::string_view, nucleo::ValorArgumento>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

std::string dois_digitos(unsigned n) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "%02u", n);
  return buf.data();
}

// The date-writing way: a JPEG (by extension) with a date not read from its own Exif and no Exif block, small
// enough to hold in memory (a larger one is streamed like any other file and keeps its bytes).
bool recebe_data(const Item& item) {
  if (item.fonte_data == FonteData::exif || !item.data || item.tem_exif) return false;
  if (item.tamanho > LIMITE_FLUXO) return false;
  return extensao_minuscula(item.nome).starts_with("jp");
}

void apagar(const Caminho& c) { ::unlink(c.c_str()); }

// Why a copy was not made: the system's error, a text of our own, a source that is not what the analysis saw, or a
// stop request that came before the copy began or in the middle of a large file (the item then counts as not
// reached, like the ones after it). Texts become phrases only when the problem is recorded, on the run's thread.
struct FalhaCopia {
  FalhaCopia(std::error_code e) : codigo(e) {}              // NOLINT: a failure is often just the system's error
  FalhaCopia(std::string t) : texto(std::move(t)) {}        // NOLINT: or a text
  FalhaCopia(ErroLeitura e) : texto(std::move(e.texto)) {}  // NOLINT: or a read error's text
  static FalhaCopia interrompida() {
    FalhaCopia f{std::string()};
    f.parada = true;
    return f;
  }
  static FalhaCopia fonte_mudou() {
    FalhaCopia f{std::string()};
    f.mudou = true;
    return f;
  }
  std::string motivo() const {
    if (mudou) return frase("erro-mudou");
    return codigo ? codigo.message() : texto;
  }

  std::error_code codigo;
  std::string texto;
  bool mudou = false;
  bool parada = false;
};

// What the bytes of a copy that is written and read back whole are: the fingerprint of the copy, when known, and
// whether a date went into it.
struct Escrito {
  std::optional<std::string> sha256;
  bool datada = false;
};
using ResultadoEscrita = nucleo::Resultado<Escrito, FalhaCopia>;

// What a copying thread keeps from one copy to the next: its own open archives, one buffer for streaming, and one
// for a photo that gets its date (read whole; given back after a photo larger than a thread keeps).
struct Bancada {
  Fontes fontes;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(BLOCO_FLUXO);
  BytesDaEntrada inteira;
};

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

// What a copy whose bytes on disk are not the expected ones says: that its source changed while it was copied,
// or, for bytes this process checked before writing them, that the disk did not keep them.
enum class QuandoDifere { fonte_mudou, disco_falhou };

FalhaCopia diferente(QuandoDifere difere) {
  if (difere == QuandoDifere::disco_falhou) return FalhaCopia(std::make_error_code(std::errc::io_error));
  return FalhaCopia::fonte_mudou();
}

// The copy read back must show the fingerprint `esperado`.
std::optional<FalhaCopia> provar(int fd, Bancada& b, const std::string& esperado, QuandoDifere difere) {
  nucleo::Sha256 sha;
  if (auto falha =
          ler_de_volta(fd, b, [&](std::uint64_t, const std::uint8_t* d, std::size_t n) { sha.atualizar(d, n); })) {
    return falha;
  }
  if (sha.finalizar() != esperado) return diferente(difere);
  return std::nullopt;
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
    return diferente(QuandoDifere::disco_falhou);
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
  if (!escrito) return nucleo::Falha{FalhaCopia(escrito.erro())};
  // What the disk gives back must be what was handed to it.
  if (com_data) {
    if (auto falha = provar_com_data(fd, b, item.sha256, bytes.size(), *com_data)) {
      return nucleo::Falha{std::move(*falha)};
    }
    return Escrito{std::nullopt, true};
  }
  if (auto falha = provar(fd, b, item.sha256, QuandoDifere::disco_falhou)) return nucleo::Falha{std::move(*falha)};
  return Escrito{item.sha256, false};
}

// Streams `origem` into the partial file, fingerprinting what is written, then proves it read back. More than
// `limite` bytes means the source changed; `parar` may be null.
ResultadoEscrita escrever_em_fluxo(Leitor& origem, int fd, Bancada& b, const std::string& esperado,
                                   std::uint64_t limite, const std::atomic<bool>* parar) {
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
  if (auto falha = provar(fd, b, esperado, QuandoDifere::fonte_mudou)) return nucleo::Falha{std::move(*falha)};
  return Escrito{esperado, false};
}

// A plain file copied inside the kernel, as cp does, then proven by the fingerprint of the copy read back from
// disk: the bytes never pass through this process before that one read. Where the file systems cannot copy that
// way, the same open file (which nothing has read yet) is streamed into the same, still empty, partial file.
// The fingerprint of the partial file `fd` read back while a copy into it goes on: the part that `copiados` says is
// written, as it grows, then, once `acabou` is set, everything to the end of the file. Nothing when `desistir` is
// set first.
std::optional<nucleo::Resultado<std::string, std::error_code>> ler_de_volta_junto(
    int fd, const std::atomic<std::uint64_t>& copiados, const std::atomic<bool>& acabou,
    const std::atomic<bool>& desistir) {
  std::vector<std::uint8_t> buffer(BLOCO_FLUXO);
  nucleo::Sha256 sha;
  std::uint64_t pos = 0;
  for (;;) {
    if (desistir.load()) return std::nullopt;
    const bool ate_o_fim = acabou.load();
    const std::uint64_t pronto = copiados.load();
    if (!ate_o_fim && pos >= pronto) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    const std::size_t pedido =
        ate_o_fim ? buffer.size() : static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), pronto - pos));
    const ssize_t n = ::pread(fd, buffer.data(), pedido, static_cast<off_t>(pos));
    if (n < 0) {
      if (errno == EINTR) continue;
      return nucleo::Resultado<std::string, std::error_code>(nucleo::Falha{erro_errno()});
    }
    if (n == 0) {
      if (ate_o_fim) return nucleo::Resultado<std::string, std::error_code>(sha.finalizar());
      continue;
    }
    sha.atualizar(buffer.data(), static_cast<std::size_t>(n));
    pos += static_cast<std::uint64_t>(n);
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

ResultadoEscrita escrever_de_arquivo(int fonte, int fd, Bancada& b, const std::string& esperado, std::uint64_t limite,
                                     const std::atomic<bool>* parar) {
  // A large file is read back by a second thread as the kernel writes it, so that its proof costs about as long as
  // its copy instead of adding to it.
  const bool ler_junto = limite >= GRANDE_PARA_LER_JUNTO;
  std::atomic<std::uint64_t> copiados{0};
  std::atomic<bool> acabou{false}, desistir{false};
  std::future<std::optional<nucleo::Resultado<std::string, std::error_code>>> leitura;
  if (ler_junto)
    leitura = std::async(std::launch::async, [&] { return ler_de_volta_junto(fd, copiados, acabou, desistir); });
  const auto copiado = copiar_no_nucleo(fonte, fd, limite, parar, ler_junto ? &copiados : nullptr);
  std::optional<nucleo::Resultado<std::string, std::error_code>> lido;
  if (ler_junto) {
    (copiado && *copiado == FimNoNucleo::copiado ? acabou : desistir).store(true);
    lido = leitura.get();
  }
  if (copiado && *copiado == FimNoNucleo::sem_suporte) {
    LeitorArquivo leitor(fonte);
    return escrever_em_fluxo(leitor, fd, b, esperado, limite, parar);
  }
  if (auto falha = falha_no_nucleo(copiado)) return nucleo::Falha{std::move(*falha)};
  if (!ler_junto) {
    if (auto falha = provar(fd, b, esperado, QuandoDifere::fonte_mudou)) return nucleo::Falha{std::move(*falha)};
    return Escrito{esperado, false};
  }
  if (!lido) return nucleo::Falha{FalhaCopia(std::make_error_code(std::errc::io_error))};
  if (!*lido) return nucleo::Falha{FalhaCopia(lido->erro())};
  if (**lido != esperado) return nucleo::Falha{FalhaCopia::fonte_mudou()};
  return Escrito{esperado, false};
}

struct Fecha {
  int fd;
  ~Fecha() { ::close(fd); }
};

// Writes the item into the open partial file `fd` and proves it there. A copy never takes more than the source
// held when it was opened (or when it was listed, if that was more): a source that keeps growing changed, and
// stops the copy one byte past that.
ResultadoEscrita escrever_item(const Item& item, int fd, Bancada& b, const std::atomic<bool>& parar) {
  if (recebe_data(item)) return escrever_com_data(item, fd, b);
  if (const auto* disco = std::get_if<Disco>(&item.onde)) {
    // Opened as the content reader opens it: never waiting on a FIFO or a device, only a regular file taken.
    auto aberto = abrir_comum(disco->caminho);
    if (!aberto) return nucleo::Falha{FalhaCopia(std::move(aberto.erro()))};
    const Fecha fonte{aberto->fd};
    return escrever_de_arquivo(fonte.fd, fd, b, item.sha256, std::max(item.tamanho, aberto->tamanho), &parar);
  }
  auto leitor = b.fontes.abrir(item.onde);
  if (!leitor) return nucleo::Falha{FalhaCopia(leitor.erro())};
  const std::uint64_t limite = std::max(item.tamanho, (*leitor)->tamanho());
  return escrever_em_fluxo(**leitor, fd, b, item.sha256, limite, &parar);
}

// One kept item in hand: where it goes, the name it was given, and what its copy came to.
struct EmMaos {
  Indice k = 0;
  const Item* item = nullptr;
  Caminho pasta;
  PartesDoNome partes;
  std::uint64_t numero = 0;  // which candidate of its name it was given
  Caminho nome;              // that candidate: the final path the copying thread gives the copy
  Caminho esperado;  // the name it is to have after the items before it, as far as the run knows (run's thread only)
  std::optional<FalhaCopia> falha_antes;  // its folder could not be made: nothing to copy
  // Filled by the copying thread, which reads only the fields above.
  enum class Nome { dado, ocupado, falhou };
  std::optional<FalhaCopia> falha;  // the copy failed and its partial file is gone
  Nome deu = Nome::dado;            // dado: the copy lies under `nome`; otherwise under `parcial`
  Caminho parcial;
  std::error_code erro_nome;  // why the rename failed (Nome::falhou)
  Escrito escrito;
  bool ajustada = false;            // the file times were set
  bool parar_depois = false;        // the stop flag as it stood right after this copy ended
  std::exception_ptr erro;          // what the copying thread threw, if anything
  std::atomic<bool> pronto{false};  // set by the copying thread when it is done with the item

  const Caminho& arquivo() const { return deu == Nome::dado ? nome : parcial; }
};

// The whole copy of one item off the run's thread: a partial file made, written, proven, file times set, closed,
// and given the name the run chose for it, never replacing a file. A stop request seen before it begins leaves it
// not begun.
void fazer(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (cancelar.load()) {
    t.falha = FalhaCopia::interrompida();
    t.parar_depois = true;
    return;
  }
  auto reserva = criar_parcial(t.pasta, t.partes, t.numero);
  if (!reserva) {
    t.falha = FalhaCopia(reserva.erro());
    t.parar_depois = cancelar.load();
    return;
  }
  t.parcial = reserva->parcial;
  const int fd = reserva->fd;
  auto escrito = escrever_item(*t.item, fd, b, cancelar);
  if (escrito && t.item->data) {
    // Set through the open file, after the last read, so that nothing touches the times again.
    if (auto instante = para_system_time(*t.item->data)) t.ajustada = ajustar_datas_descritor(fd, *instante).ok();
  }
  auto fechado = fechar(fd);
  if (!escrito) {
    t.falha = std::move(escrito.erro());
  } else if (!fechado) {
    t.falha = FalhaCopia(fechado.erro());
  }
  if (t.falha) {
    apagar(t.parcial);
  } else {
    t.escrito = std::move(*escrito);
    if (auto nomeado = renomear_novo(t.parcial, t.nome); !nomeado) {
      t.erro_nome = nomeado.erro();
      t.deu = t.erro_nome == std::errc::file_exists ? EmMaos::Nome::ocupado : EmMaos::Nome::falhou;
    }
  }
  t.parar_depois = cancelar.load();
}

// The copying threads. Items are handed over in the run's order and taken by whichever thread is free; the run
// waits for each in that order. With no threads, an item is copied as soon as it is handed over. The lock is taken
// to hand an item over and to take one; whether an item is done is a flag of its own, and a thread wakes the run
// only when the run is waiting.
class Oficina {
 public:
  Oficina(unsigned threads, const std::atomic<bool>& cancelar) : cancelar_(cancelar) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { trabalhar(); });
  }
  ~Oficina() {
    {
      std::lock_guard trava(m_);
      fim_ = true;
      fila_.clear();  // items never taken (the run is ending through an exception) have no file yet
    }
    tem_trabalho_.notify_all();
    for (auto& t : threads_) t.join();
  }
  Oficina(const Oficina&) = delete;
  Oficina& operator=(const Oficina&) = delete;

  void entregar(EmMaos& t) {
    if (threads_.empty()) {
      fazer(t, bancada_, cancelar_);
      t.pronto.store(true);
      return;
    }
    bool acordar = false;
    {
      std::lock_guard trava(m_);
      fila_.push_back(&t);
      // Threads are woken for a few items at a time: waking one costs more than a small copy.
      acordar = parados_ > 0 && fila_.size() >= LOTE;
    }
    if (acordar) tem_trabalho_.notify_all();
  }

  // Wakes the threads for whatever waits in the queue, however little.
  void soltar() {
    bool acordar = false;
    {
      std::lock_guard trava(m_);
      acordar = parados_ > 0 && !fila_.empty();
    }
    if (acordar) tem_trabalho_.notify_all();
  }

  bool pronto(const EmMaos& t) const { return t.pronto.load(); }

  // Rethrows on the run's thread what a copying thread threw while copying `t`.
  void esperar(const EmMaos& t) {
    if (!t.pronto.load()) {
      soltar();
      std::unique_lock trava(m_);
      run_esperando_.store(true);
      ficou_pronto_.wait(trava, [&] { return t.pronto.load(); });
      run_esperando_.store(false);
    }
    if (t.erro) std::rethrow_exception(t.erro);
  }

  // The run's own bench, for album copies.
  Bancada& bancada() { return bancada_; }

 private:
  void trabalhar() {
    Bancada bancada;
    for (;;) {
      EmMaos* t = nullptr;
      {
        std::unique_lock trava(m_);
        ++parados_;
        tem_trabalho_.wait(trava, [&] { return fim_ || !fila_.empty(); });
        --parados_;
        if (fila_.empty()) return;
        // A large file waiting is taken first: it takes longest, and left to its turn it would be the run's tail.
        // The order copies are taken in changes nothing else, since each already has its name.
        auto escolhido = std::find_if(fila_.begin(), fila_.end(),
                                      [](const EmMaos* e) { return e->item->tamanho >= GRANDE_PARA_LER_JUNTO; });
        if (escolhido == fila_.end()) escolhido = fila_.begin();
        t = *escolhido;
        fila_.erase(escolhido);
      }
      try {
        fazer(*t, bancada, cancelar_);
      } catch (...) {
        t->erro = std::current_exception();
      }
      // The flag first, then the look at whether the run waits: the run raises its own before it looks at the
      // flag, so one of the two sees the other's.
      t->pronto.store(true);
      if (run_esperando_.load()) {
        std::lock_guard trava(m_);
        ficou_pronto_.notify_all();
      }
    }
  }

  const std::atomic<bool>& cancelar_;
  Bancada bancada_;
  std::mutex m_;
  std::condition_variable tem_trabalho_, ficou_pronto_;
  std::deque<EmMaos*> fila_;
  unsigned parados_ = 0;
  std::atomic<bool> run_esperando_{false};
  bool fim_ = false;
  std::vector<std::thread> threads_;
};

struct CopiaFeita {
  Caminho final;
  std::optional<std::string> sha256;  // of the bytes now in the library, when known (a date may have gone in)
};

// A hard link to the copy in the album folder; a second, proven copy where the file system cannot link.
nucleo::Resultado<Caminho, std::string> entrar_no_album(const CopiaFeita& copia, const Caminho& pasta, Bancada& b) {
  if (auto link = ligar_com_nome_livre(copia.final, pasta)) return std::move(*link);
  std::string esperado;
  if (copia.sha256) {
    esperado = *copia.sha256;
  } else {
    auto lido = nucleo::hash_arquivo(copia.final);
    if (!lido) return nucleo::Falha{lido.erro().message()};
    esperado = std::move(*lido);
  }
  auto aberto = abrir_comum(copia.final);
  if (!aberto) return nucleo::Falha{std::move(aberto.erro().texto)};
  const Fecha origem{aberto->fd};
  auto reserva = reservar_copia(pasta, copia.final.filename().native());
  if (!reserva) return nucleo::Falha{reserva.erro().message()};
  LeitorArquivo leitor(origem.fd);
  auto escrito = escrever_em_fluxo(leitor, reserva->fd, b, esperado, aberto->tamanho, nullptr);
  auto fechado = fechar(reserva->fd);
  std::optional<FalhaCopia> falha;
  if (!escrito) {
    falha = std::move(escrito.erro());
  } else if (!fechado) {
    falha = FalhaCopia(fechado.erro());
  }
  if (falha) {
    apagar(reserva->parcial);
    return nucleo::Falha{falha->motivo()};
  }
  auto final = dar_nome_final(pasta, *reserva);
  if (!final) return nucleo::Falha{final.erro().message()};
  return std::move(*final);
}

class Execucao {
 public:
  Execucao(const Analise& analise, const OpcoesOrganizar& opcoes, Diario& diario, const std::atomic<bool>& cancelar,
           Progresso& progresso, unsigned trabalhadores)
      : a_(analise),
        op_(opcoes),
        diario_(diario),
        cancelar_(cancelar),
        progresso_(progresso),
        trabalhadores_(trabalhadores) {}

  nucleo::Resultado<ResultadoOrganizacao, Erro> rodar() {
    if (auto preparada = preparar(); !preparada) return nucleo::Falha{std::move(preparada.erro())};
    copiar_cada_item();
    juntar_problemas_de_leitura();
    return concluir();
  }

 private:
  // The library folder (a new one, never an earlier library), the journal's first line and the run's working state.
  nucleo::Resultado<nucleo::Nada, Erro> preparar() {
    std::error_code ec;
    std::filesystem::create_directories(op_.destino, ec);
    if (ec) return nucleo::Falha{Erro::destino(ec.message())};
    auto raiz = criar_pasta_livre(op_.destino, frase("pasta-biblioteca"));
    if (!raiz) return nucleo::Falha{Erro::destino(raiz.erro().message())};
    raiz_ = std::move(*raiz);

    diario_.registrar(TipoEntrada::Inicio, "início",
                      frase_com("diario-inicio", {{"pasta", nucleo::mostrar_caminho(raiz_)}}));
    montar_revisao();
    montar_itens();
    copias_.assign(a_.itens.size(), std::nullopt);

    Caminho relatorio = raiz_;
    relatorio /= frase("relatorio-arquivo") + ".html";
    res_.pasta = raiz_;
    res_.relatorio = std::move(relatorio);
    res_.iguais_deixadas = a_.resumo.copias_iguais;
    res_.bytes_economizados = a_.resumo.bytes_iguais;
    return nucleo::Nada{};
  }

  // Every kept item in date order, until a stop request: before an item, or in the middle of a large file. The
  // copies themselves run on the copying threads, several items in hand at once; everything that names, counts or
  // records an item happens here, in the run's order. An item is given its name when it is handed over, as if the
  // items in hand before it all succeed; when it is settled, after them, the name is checked against what they
  // came to and moved where one of them failed. So the library, the journal and the reports come out as if one
  // item were copied after the other, and a stop comes out as a stop before one item: the first whose copy had
  // not begun, or had begun after the flag was seen, when the one before it ended.
  void copiar_cada_item() {
    Oficina oficina(trabalhadores_, cancelar_);
    const std::size_t janela = std::max<std::size_t>(1, std::size_t{JANELA_POR_THREAD} * trabalhadores_);
    const std::uint64_t total = a_.unicas.size();
    bool parada = false;
    for (std::size_t i = 0; i < a_.unicas.size() && !parada; ++i) {
      if (cancelar_.load()) {
        (void)concluir_todos(oficina);  // the items already in hand are settled first, each by its own rule
        parada = true;
        break;
      }
      const Indice k = a_.unicas[i];
      progresso_.informar({Etapa::copiando, i, total, itens_->at(k).nome});
      em_maos_.push_back(preparar_item(k));
      EmMaos& t = *em_maos_.back();
      if (!t.falha_antes) oficina.entregar(t);
      while (!em_maos_.empty() && (em_maos_.size() >= janela || pronto(oficina, *em_maos_.front()))) {
        if (!concluir_primeiro(oficina)) {
          parada = true;
          break;
        }
      }
    }
    if (!parada) parada = !concluir_todos(oficina);
    if (parada) {
      descartar(oficina);
      parou();
    }
  }

  bool pronto(Oficina& oficina, const EmMaos& t) { return t.falha_antes || oficina.pronto(t); }

  // Settles the items in hand in order; false when the run stops before one of them.
  bool concluir_todos(Oficina& oficina) {
    while (!em_maos_.empty()) {
      if (!concluir_primeiro(oficina)) return false;
    }
    return true;
  }

  // The items in hand after a stop are not copied: once their threads let them go, their files go too.
  void descartar(Oficina& oficina) {
    for (const auto& t : em_maos_) {
      if (t->falha_antes) continue;
      oficina.esperar(*t);
      if (!t->falha) apagar(t->arquivo());
    }
    em_maos_.clear();
    esperados_.clear();
  }

  bool tomado(const std::string& c) const { return tomados_.contains(c); }
  bool ocupado_para_novo(const std::string& c) const { return tomados_.contains(c) || esperados_.contains(c); }

  // The first candidate whose name and partial name are both free by `ocupado`: the rule of a free copy name, with
  // this run's own knowledge of its library in place of asking the disk.
  template <class Ocupado>
  std::uint64_t primeiro_livre(const Caminho& pasta, const PartesDoNome& partes, Ocupado&& ocupado) {
    return nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<std::uint64_t> {
      if (ocupado(candidato_de_copia(pasta, partes, n).native())) return std::nullopt;
      if (ocupado(parcial_de_copia(pasta, partes, n).native())) return std::nullopt;
      return n;
    });
  }

  // Where the item goes and the name it is given, chosen here so that they follow the run's order and its
  // language at that moment; the copy itself is left to a copying thread.
  std::unique_ptr<EmMaos> preparar_item(Indice k) {
    auto t = std::make_unique<EmMaos>();
    t->k = k;
    t->item = &itens_->at(k);
    t->pasta = pasta_do_item(k);
    if (!pastas_feitas_.contains(t->pasta.native())) {
      std::error_code ec;
      std::filesystem::create_directories(t->pasta, ec);
      if (ec) {
        t->falha_antes = FalhaCopia(ec);
        t->parar_depois = cancelar_.load();
        return t;
      }
      pastas_feitas_.insert(t->pasta.native());
    }
    t->partes = partes_do_nome(nome_seguro(t->item->nome));
    t->numero = primeiro_livre(t->pasta, t->partes, [&](const std::string& c) { return ocupado_para_novo(c); });
    t->nome = candidato_de_copia(t->pasta, t->partes, t->numero);
    t->esperado = t->nome;
    esperados_.insert(t->esperado.native());
    return t;
  }

  // After an item in hand failed or took another name than expected, the names that the items in hand after it
  // are to have, each after the ones before it, all of them succeeding. Their copies stay where they lie until
  // each is settled.
  void rever_esperados() {
    esperados_.clear();
    for (const auto& t : em_maos_) {
      if (t->falha_antes) continue;
      const auto n = primeiro_livre(t->pasta, t->partes, [&](const std::string& c) { return ocupado_para_novo(c); });
      t->esperado = candidato_de_copia(t->pasta, t->partes, n);
      esperados_.insert(t->esperado.native());
    }
  }

  // The copy of `t` under the name it would have had after the items before it: the name it was given when they
  // all succeeded, otherwise moved there. Nothing when the copy cannot take a name (it stays as it lies).
  nucleo::Resultado<Caminho, std::error_code> nome_final(EmMaos& t) {
    std::uint64_t n = primeiro_livre(t.pasta, t.partes, [&](const std::string& c) { return tomado(c); });
    if (t.deu == EmMaos::Nome::dado && candidato_de_copia(t.pasta, t.partes, n) == t.nome) return t.nome;
    for (;; ++n) {
      Caminho final = candidato_de_copia(t.pasta, t.partes, n);
      if (tomado(final.native()) || tomado(parcial_de_copia(t.pasta, t.partes, n).native())) continue;
      if (final == t.arquivo()) return final;
      auto movido = renomear_novo(t.arquivo(), final);
      if (movido) return final;
      if (movido.erro() != std::errc::file_exists) return nucleo::Falha{movido.erro()};
    }
  }

  // Settles the first item in hand: its problem, or its final name, counters and albums. False when the run stops
  // before it (the item stays in hand, to be discarded).
  bool concluir_primeiro(Oficina& oficina) {
    EmMaos& t = *em_maos_.front();
    if (pedido_de_parada_) return false;
    if (!t.falha_antes) oficina.esperar(t);
    if (t.falha && t.falha->parada) return false;
    pedido_de_parada_ = t.parar_depois;
    const Item& item = *t.item;
    bool como_esperado = true;  // the names expected of the items after it still hold
    if (!t.falha_antes) esperados_.erase(t.esperado.native());
    if (t.falha_antes) {
      falhou(item, t.falha_antes->motivo());
    } else if (t.falha) {
      como_esperado = false;
      falhou(item, t.falha->motivo());
    } else if (t.deu == EmMaos::Nome::falhou) {
      // The proven copy stays under its partial name, which no later copy takes.
      como_esperado = false;
      tomados_.insert(t.parcial.native());
      falhou(item, t.erro_nome.message());
    } else {
      auto final = nome_final(t);
      if (!final) {
        como_esperado = false;
        tomados_.insert(t.arquivo().native());
        falhou(item, final.erro().message());
      } else {
        como_esperado = *final == t.esperado;
        tomados_.insert(final->native());
        registrar_copia(t.k, CopiaFeita{std::move(*final), t.escrito.sha256}, t.escrito.datada, t.ajustada,
                        oficina.bancada());
      }
    }
    em_maos_.pop_front();
    if (!como_esperado) rever_esperados();
    return true;
  }

  void parou() { diario_.registrar(TipoEntrada::Cancelado, "cancelado", frase("diario-cancelado")); }

  // The items the analysis could not read (among them damaged archives and folders that could not be listed) come
  // after the copies' own problems, in the journal as in the result: none of them reached the library.
  void juntar_problemas_de_leitura() {
    for (const Item& item : *itens_) {
      if (item.erro) {
        std::string local = mostrar_local(item.onde);
        std::string motivo = frase_com("problema-ler", {{"erro", *item.erro}});
        diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + motivo);
        res_.problemas.push_back({std::move(local), std::move(motivo)});
      }
    }
  }

  // The last report, the journal's last line, then relatorio.json, the HTML report and diario.txt.
  nucleo::Resultado<ResultadoOrganizacao, Erro> concluir() {
    const std::uint64_t total = a_.unicas.size();
    res_.albuns = albuns_.size();
    progresso_.informar({Etapa::copiando, total, total, {}});
    diario_.registrar(TipoEntrada::Fim, "fim",
                      frase_com("diario-fim", {{"copiadas", res_.copiadas},
                                               {"revisar", res_.para_revisar},
                                               {"iguais", res_.iguais_deixadas},
                                               {"tamanho", nucleo::tamanho_legivel(res_.bytes_economizados)}}));

    const DadosRelatorio dados{raiz_, a_, *itens_, copias_, res_};
    if (auto gravado = gravar_relatorio(dados, diario_.entradas); !gravado) {
      return nucleo::Falha{Erro::destino(gravado.erro().message())};
    }
    return std::move(res_);
  }

  void montar_revisao() {
    if (!op_.separarParecidas) return;
    for (std::size_t g = 0; g < a_.parecidas.size(); ++g) {
      for (Indice k : a_.parecidas[g].outras) grupo_de_revisao_.try_emplace(k, g + 1);
    }
  }

  // The working copy of the items differs from the analysis's only where file dates are used; otherwise the
  // analysis's own items serve, read-only, without a copy of them all.
  void montar_itens() {
    itens_ = &a_.itens;
    if (!op_.usarDataDoArquivo) return;
    copia_dos_itens_ = a_.itens;
    for (Indice k : a_.unicas) {
      Item& item = copia_dos_itens_.at(k);
      if (!item.data && item.data_arquivo) {
        item.data = item.data_arquivo;
        item.fonte_data = FonteData::arquivo;
      }
    }
    itens_ = &copia_dos_itens_;
  }

  // Every folder name is cut to what the file system takes, whatever a language's phrases say.
  Caminho pasta_do_item(Indice k) const {
    if (auto g = grupo_de_revisao_.find(k); g != grupo_de_revisao_.end()) {
      return raiz_ / nome_de_pasta(frase("pasta-parecidas")) /
             nome_de_pasta(frase_com("pasta-grupo", {{"n", numero_do_grupo(g->second)}}));
    }
    const Item& item = itens_->at(k);
    if (item.data) {
      const unsigned mes = item.data->mes;
      return raiz_ / std::to_string(item.data->ano) /
             nome_de_pasta(dois_digitos(mes) + " - " + frase("mes-" + std::to_string(mes)));
    }
    return raiz_ / nome_de_pasta(frase("pasta-sem-data"));
  }

  void falhou(const Item& item, const std::string& motivo) {
    const std::string local = mostrar_local(item.onde);
    diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + motivo);
    res_.problemas.push_back({local, motivo});
  }

  // A proven copy under its final name: its file times, counters, albums and place in the copy table.
  void registrar_copia(Indice k, CopiaFeita feita, bool datada, bool ajustada, Bancada& bancada) {
    const Item& item = itens_->at(k);
    res_.bytes += item.tamanho;
    if (grupo_de_revisao_.contains(k)) {
      ++res_.para_revisar;
    } else {
      ++res_.copiadas;
      if (!item.data) ++res_.sem_data;
    }
    if (datada) ++res_.datas_gravadas;
    if (ajustada) ++res_.datas_ajustadas;

    for (const std::string& album : item.albuns) {
      const Caminho pasta_album = raiz_ / nome_de_pasta(frase("pasta-albuns")) / nome_de_pasta(nome_seguro(album));
      std::error_code ec_album;
      std::filesystem::create_directories(pasta_album, ec_album);
      std::optional<std::string> erro;
      if (ec_album) {
        erro = ec_album.message();
      } else if (auto entrou = entrar_no_album(feita, pasta_album, bancada); !entrou) {
        erro = entrou.erro();
      }
      if (erro) {
        res_.problemas.push_back(
            {mostrar_local(item.onde), frase_com("problema-album", {{"album", album}, {"erro", *erro}})});
      } else {
        albuns_.insert(album);
      }
    }
    copias_[k] = std::move(feita.final);
  }

  const Analise& a_;
  const OpcoesOrganizar& op_;
  Diario& diario_;
  const std::atomic<bool>& cancelar_;
  Progresso& progresso_;

  Caminho raiz_;
  std::map<Indice, std::size_t> grupo_de_revisao_;  // kept item → its similar group, counted from 1
  std::vector<Item> copia_dos_itens_;
  const std::vector<Item>* itens_ = nullptr;  // the working copy of the items
  TabelaCopias copias_;
  ResultadoOrganizacao res_;
  std::set<std::string> albuns_;
  unsigned trabalhadores_;
  std::deque<std::unique_ptr<EmMaos>> em_maos_;    // in the run's order
  std::unordered_set<std::string> pastas_feitas_;  // folders this run has made (or found) already
  // What this run knows of the names in its library: the files it settled there (copies, and proven copies left
  // under a partial name), and the names the items in hand are to have if they all succeed.
  std::unordered_set<std::string> tomados_;
  std::unordered_set<std::string> esperados_;
  bool pedido_de_parada_ = false;  // the stop flag stood when the last settled copy ended
};

}  // namespace

unsigned trabalhadores_padrao(const Analise& analise) {
  std::uint64_t bytes = 0;
  for (Indice k : analise.unicas) bytes += analise.itens[k].tamanho;
  const bool grandes = !analise.unicas.empty() && bytes / analise.unicas.size() >= MEDIA_DE_ARQUIVOS_GRANDES;
  const unsigned nucleos = std::thread::hardware_concurrency();
  return std::clamp(nucleos, 1u, grandes ? THREADS_DE_COPIA_GRANDES : THREADS_DE_COPIA);
}

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                            Diario& diario, const std::atomic<bool>& cancelar,
                                                            Progresso& progresso, unsigned trabalhadores) {
  return Execucao(analise, opcoes, diario, cancelar, progresso, trabalhadores).rodar();
}

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                        Diario& diario, const std::atomic<bool>& cancelar,
                                                        Progresso& progresso) {
  return organizar_com(analise, opcoes, diario, cancelar, progresso, trabalhadores_padrao(analise));
}

}  // namespace fotos
