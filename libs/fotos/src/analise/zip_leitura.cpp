// Opening an item's content: a plain file, or an entry of a .zip archive through libzip. An archive entry is
// read only up to its declared size whatever the archive holds (libzip will hand out more), and its CRC-32
// is checked at its end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <system_error>

#include "analise/leitor.hpp"
#include "analise/leitor_interno.hpp"
#include "analise/zip_diretorio.hpp"

namespace fotos {

namespace {

// Fixed texts for refusals decided in this code, as opposed to those whose words come from the
// system or libzip.
constexpr const char* TEXTO_CRC = "Invalid checksum";
constexpr const char* TEXTO_MAIOR = "File is larger than its declared uncompressed size";
constexpr const char* TEXTO_MENOR = "File is smaller than its declared uncompressed size";
constexpr const char* TEXTO_LIMITE = "File is larger than the reading limit";
constexpr const char* TEXTO_NAO_COMUM = "Not a regular file";
constexpr const char* TEXTO_CRESCEU = "File grew while being read";
constexpr const char* TEXTO_CANCELADO = "Reading was cancelled";
constexpr const char* TEXTO_SOBREPOSTA = "Entry data overlaps another entry of the archive";
constexpr const char* TEXTO_RAZAO = "Archive inflates beyond any real compression ratio";
constexpr std::size_t BLOCO_EXTRA = 65'536;

ErroLeitura erro_do_sistema(int codigo) { return {std::error_code(codigo, std::generic_category()).message()}; }

// A null pointer means the reading cannot be cancelled. Each reader asks once per block, so a
// cancellation takes effect between two reads and does not interrupt one in progress.
bool cancelado(const std::atomic<bool>* cancelamento) { return cancelamento && cancelamento->load(); }

// A checksum failure gets this code's own text; other failures keep libzip's. The text is taken
// from `erro`, which must still be initialised here.
ErroLeitura erro_zip(zip_error_t* erro) {
  if (zip_error_code_zip(erro) == ZIP_ER_CRC) return {TEXTO_CRC};
  return {zip_error_strerror(erro)};
}

}  // namespace

// On success the caller owns the descriptor in Aberto and must close it or hand it on; on failure
// it is already closed. The size is the one measured at opening, and the file may still change
// afterwards.
nucleo::Resultado<Aberto, ErroLeitura> abrir_comum(const Caminho& caminho) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. What the path really is gets checked afterwards,
  // on the descriptor itself, so a rename in between cannot change the answer.
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nucleo::Falha{erro_do_sistema(errno)};
  struct stat st {};
  int erro = 0;
  ErroLeitura recusa;
  if (::fstat(fd, &st) != 0) {
    erro = errno;
  } else if (S_ISDIR(st.st_mode)) {
    // Opening a directory for reading succeeds on Linux, so the refusal has to be made here, with
    // the error a read would have given.
    erro = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    recusa.texto = TEXTO_NAO_COMUM;
  } else {
    // Only a regular file gets this far; it goes back to blocking mode, with its other flags kept,
    // before anyone reads it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) erro = errno;
  }
  // The error code was saved in `erro` before this point because close may overwrite errno.
  if (erro != 0 || !recusa.texto.empty()) {
    ::close(fd);
    return nucleo::Falha{erro != 0 ? erro_do_sistema(erro) : std::move(recusa)};
  }
  return Aberto{fd, static_cast<std::uint64_t>(st.st_size)};
}

namespace {

// One archive open in a reader's cache.
struct ArquivoZip {
  zip_t* zip = nullptr;
  std::vector<bool> sobrepostas;  // by entry position: its data overlaps another entry's; empty when unknown
  std::uint64_t limite = 0;       // bytes this reader may inflate from the archive in all
  // Summed over the entries read through this cache, not per entry. Reading the same entry twice
  // counts twice.
  std::uint64_t inflados = 0;
};

}  // namespace

struct CacheZip::Impl {
  std::map<Caminho, ArquivoZip> arquivos;
  // zip_discard closes each archive without writing anything back. The readers opened from the
  // cache must be gone by then, since they hold handles into these archives.
  ~Impl() {
    for (auto& [caminho, arquivo] : arquivos) zip_discard(arquivo.zip);
  }
};

CacheZip::CacheZip() : impl_(std::make_unique<Impl>()) {}
CacheZip::~CacheZip() = default;

// What a plain file and an archive entry have in common. A successful `ler` of 0 bytes, asked with
// a capacity above zero, means the end of the content; a short read does not.
struct Conteudo::Impl {
  virtual ~Impl() = default;
  virtual std::uint64_t tamanho() const = 0;
  virtual nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) = 0;
};

namespace {

class ConteudoArquivo final : public Conteudo::Impl {
 public:
  // Takes over the descriptor, which the destructor closes.
  ConteudoArquivo(Aberto aberto, const std::atomic<bool>* cancelamento)
      : fd_(aberto.fd), tamanho_(aberto.tamanho), cancelamento_(cancelamento) {}
  ~ConteudoArquivo() override { ::close(fd_); }
  std::uint64_t tamanho() const override { return tamanho_; }
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override {
    if (cancelado(cancelamento_)) return nucleo::Falha{ErroLeitura{TEXTO_CANCELADO}};
    // One byte past the bound tells a file that keeps growing from one that ends right there.
    const std::uint64_t teto = tamanho_ + MARGEM_CRESCIMENTO + 1;
    // With a measured size of 100 and a margin of M, up to 100 + M bytes are accepted and the
    // ceiling is 101 + M. Once that extra byte has been read, later calls stop here and keep
    // failing.
    if (lidos_ >= teto) return nucleo::Falha{ErroLeitura{TEXTO_CRESCEU}};
    const auto pedido = static_cast<std::size_t>(std::min<std::uint64_t>(capacidade, teto - lidos_));
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, pedido);
      if (n >= 0) {
        // Zero bytes is the end of the file, even before the measured size: a file that shrank
        // simply ends early, whereas an archive entry that does so is an error.
        lidos_ += static_cast<std::uint64_t>(n);
        if (lidos_ > tamanho_ + MARGEM_CRESCIMENTO) return nucleo::Falha{ErroLeitura{TEXTO_CRESCEU}};
        return static_cast<std::size_t>(n);
      }
      if (errno != EINTR) return nucleo::Falha{erro_do_sistema(errno)};
    }
  }

 private:
  int fd_;
  std::uint64_t tamanho_;
  const std::atomic<bool>* cancelamento_;
  std::uint64_t lidos_ = 0;
};

class ConteudoZip final : public Conteudo::Impl {
 public:
  // `origem` is kept by reference so that all readers of one archive charge the same total; it
  // must outlive this object.
  ConteudoZip(zip_file_t* arquivo, std::uint64_t declarado, const std::atomic<bool>* cancelamento, ArquivoZip& origem)
      : arquivo_(arquivo), declarado_(declarado), cancelamento_(cancelamento), origem_(origem) {}
  ~ConteudoZip() override { zip_fclose(arquivo_); }
  std::uint64_t tamanho() const override { return declarado_; }

  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override {
    // The end is remembered, so asking again gives 0 without touching libzip. A zero capacity also
    // gives 0, but says nothing about the end.
    if (terminado_ || capacidade == 0) return std::size_t{0};
    if (cancelado(cancelamento_)) return nucleo::Falha{ErroLeitura{TEXTO_CANCELADO}};
    // Cannot wrap below zero, because no request goes past what remains. For 10 declared bytes and
    // a buffer of 8, the calls give 8, then 2, and the third makes the one-byte probe below. A
    // caller that stops at 10 bytes never gets the CRC-32 checked.
    const std::uint64_t restante = declarado_ - lidos_;
    if (restante == 0) {
      // The declared size is reached: one more byte means the entry lies about its size; none lets libzip
      // finish the entry and check its CRC-32.
      std::uint8_t sobra = 0;
      const zip_int64_t n = zip_fread(arquivo_, &sobra, 1);
      if (n < 0) return nucleo::Falha{erro_zip(zip_file_get_error(arquivo_))};
      if (n > 0) return nucleo::Falha{ErroLeitura{TEXTO_MAIOR}};
      terminado_ = true;
      return std::size_t{0};
    }
    const auto pedido = static_cast<zip_uint64_t>(std::min<std::uint64_t>(capacidade, restante));
    const zip_int64_t n = zip_fread(arquivo_, buffer, pedido);
    if (n < 0) return nucleo::Falha{erro_zip(zip_file_get_error(arquivo_))};
    if (n == 0) return nucleo::Falha{ErroLeitura{TEXTO_MENOR}};
    lidos_ += static_cast<std::uint64_t>(n);
    origem_.inflados += static_cast<std::uint64_t>(n);
    // Charged after the block is inflated, so the total may pass the limit by one block, which is
    // refused. Reaching the limit exactly is allowed.
    if (origem_.inflados > origem_.limite) return nucleo::Falha{ErroLeitura{TEXTO_RAZAO}};
    return static_cast<std::size_t>(n);
  }

 private:
  zip_file_t* arquivo_;
  std::uint64_t declarado_;
  const std::atomic<bool>* cancelamento_;
  ArquivoZip& origem_;
  std::uint64_t lidos_ = 0;
  bool terminado_ = false;
};

nucleo::Resultado<Conteudo, ErroLeitura> abrir_arquivo(const Caminho& caminho, const std::atomic<bool>* cancelamento) {
  auto aberto = abrir_comum(caminho);
  if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
  return Conteudo(std::make_unique<ConteudoArquivo>(*aberto, cancelamento));
}

nucleo::Resultado<ArquivoZip, ErroLeitura> abrir_zip(const Caminho& caminho) {
  auto aberto = abrir_comum(caminho);
  if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
  const int fd = aberto->fd;
  ArquivoZip a;
  // Done while the descriptor is still ours: once zip_fdopen succeeds, it belongs to libzip.
  a.sobrepostas = entradas_sobrepostas(fd, aberto->tamanho);
  // The limit grows with the archive's size on disk. The division tests for overflow before
  // multiplying; a product that would not fit becomes the largest value instead of wrapping to a
  // small one.
  a.limite =
      aberto->tamanho > UINT64_MAX / RAZAO_MAXIMA_INFLACAO ? UINT64_MAX : aberto->tamanho * RAZAO_MAXIMA_INFLACAO;
  int codigo = 0;
  // libzip reads through a stdio stream on the descriptor (glibc buffers it by 8 KiB).
  zip_t* arquivo = zip_fdopen(fd, ZIP_RDONLY, &codigo);
  // A failed zip_fdopen leaves the descriptor with us, so it is closed here; after a success,
  // zip_discard closes it.
  if (!arquivo) {
    ::close(fd);
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    // The text must be taken before zip_error_fini, which releases what the error holds.
    ErroLeitura e = erro_zip(&erro);
    zip_error_fini(&erro);
    return nucleo::Falha{std::move(e)};
  }
  a.zip = arquivo;
  // Our reading of the directory must agree with libzip's, or it tells nothing.
  if (static_cast<zip_int64_t>(a.sobrepostas.size()) != zip_get_num_entries(arquivo, 0)) a.sobrepostas.clear();
  return a;
}

nucleo::Resultado<Conteudo, ErroLeitura> abrir_entrada(const Zip& local, CacheZip& cache,
                                                       const std::atomic<bool>* cancelamento) {
  auto& arquivos = cache.impl().arquivos;
  const Caminho zip = local.zip;  // made once: the map compares whole paths
  auto it = arquivos.find(zip);
  if (it == arquivos.end()) {
    auto aberto = abrir_zip(zip);
    // A failed archive is not cached, so the next entry asked from it tries to open it again.
    if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
    it = arquivos.emplace(zip, std::move(*aberto)).first;
  }
  // References to std::map elements survive later insertions, so ConteudoZip may keep this one
  // while other archives are added.
  ArquivoZip& origem = it->second;
  zip_t* arquivo = origem.zip;

  // By position, never by name: two entries may share a name.
  const auto indice = static_cast<zip_uint64_t>(local.indice);
  // An empty list means the overlaps are unknown: the size test then fails for every position and
  // the entry is opened without this check.
  if (local.indice < origem.sobrepostas.size() && origem.sobrepostas[local.indice])
    return nucleo::Falha{ErroLeitura{TEXTO_SOBREPOSTA}};
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(arquivo, indice, 0, &st) != 0) return nucleo::Falha{erro_zip(zip_get_error(arquivo))};
  if ((st.valid & ZIP_STAT_SIZE) == 0) return nucleo::Falha{ErroLeitura{zip_error_strerror(zip_get_error(arquivo))}};
  zip_file_t* entrada = zip_fopen_index(arquivo, indice, 0);
  if (!entrada) return nucleo::Falha{erro_zip(zip_get_error(arquivo))};
  return Conteudo(std::make_unique<ConteudoZip>(entrada, st.size, cancelamento, origem));
}

}  // namespace

Conteudo::Conteudo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Conteudo::Conteudo(Conteudo&&) noexcept = default;
Conteudo& Conteudo::operator=(Conteudo&&) noexcept = default;
// These members are defined here because destroying the unique_ptr needs the full definition of
// Impl.
Conteudo::~Conteudo() = default;

std::uint64_t Conteudo::tamanho() const { return impl_->tamanho(); }

nucleo::Resultado<std::size_t, ErroLeitura> Conteudo::ler(std::uint8_t* buffer, std::size_t capacidade) {
  return impl_->ler(buffer, capacidade);
}

// The cache is used only for archive entries. A Conteudo opened from one must be destroyed before
// the cache.
nucleo::Resultado<Conteudo, ErroLeitura> abrir_conteudo(const Onde& onde, CacheZip& cache,
                                                        const std::atomic<bool>* cancelamento) {
  if (const auto* disco = std::get_if<Disco>(&onde)) return abrir_arquivo(disco->caminho, cancelamento);
  return abrir_entrada(std::get<Zip>(onde), cache, cancelamento);
}

// Returns true when the content goes past `limite`; `bytes` then holds limite + 1 bytes, not the
// whole content. With a limit of 1000 and a file of 2000, 1000 bytes fill the reserved part, one
// more comes through `extra`, and the loop stops at 1001. After a read error `bytes` holds nothing
// usable.
template <class Bytes>
nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo& conteudo, std::uint64_t limite, Bytes& bytes) {
  // The measured size is reserved; past it the content is read through a small buffer, so that a file
  // that grew (or whose size was unknown) never takes more than limite + 1 bytes.
  const std::uint64_t teto = limite == UINT64_MAX ? limite : limite + 1;
  bytes.clear();
  bytes.resize(static_cast<std::size_t>(std::min(conteudo.tamanho(), limite)));
  std::size_t usados = 0;
  BytesDaEntrada extra;  // read into before it is looked at: not zeroed
  for (;;) {
    if (usados < bytes.size()) {
      auto n = conteudo.ler(bytes.data() + usados, bytes.size() - usados);
      if (!n) return nucleo::Falha{std::move(n.erro())};
      if (*n == 0) break;
      usados += *n;
      continue;
    }
    // With the reserved part full, reading goes on until a read gives 0. For an archive entry that
    // last read is what checks its CRC-32.
    if (usados >= teto) break;
    extra.resize(static_cast<std::size_t>(std::min<std::uint64_t>(BLOCO_EXTRA, teto - usados)));
    auto n = conteudo.ler(extra.data(), extra.size());
    if (!n) return nucleo::Falha{std::move(n.erro())};
    if (*n == 0) break;
    bytes.insert(bytes.end(), extra.begin(), extra.begin() + static_cast<std::ptrdiff_t>(*n));
    usados += *n;
  }
  // Cuts off the reserved bytes that were never filled when the content ended early.
  bytes.resize(usados);
  return usados > limite;
}

// The template's body is in this source file, so another container type needs its own line here or
// its callers elsewhere will not link.
template nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo&, std::uint64_t, std::vector<std::uint8_t>&);
template nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo&, std::uint64_t, BytesDaEntrada&);

nucleo::Resultado<std::vector<std::uint8_t>, ErroLeitura> ler_inteiro(Conteudo& conteudo, std::uint64_t limite) {
  std::vector<std::uint8_t> bytes;
  auto passou = ler_ate(conteudo, limite, bytes);
  if (!passou) return nucleo::Falha{std::move(passou.erro())};
  // Content over the limit is an error here, never a silently shortened result; exactly `limite`
  // bytes still pass.
  if (*passou) return nucleo::Falha{ErroLeitura{TEXTO_LIMITE}};
  return bytes;
}

// Fills the caller's buffer, replacing what it held, so one buffer can serve several items. Its
// contents count only on success: past the limit it is left with limite + 1 bytes.
nucleo::Resultado<nucleo::Nada, ErroLeitura> ler_inteiro(Conteudo& conteudo, std::uint64_t limite,
                                                         BytesDaEntrada& bytes) {
  auto passou = ler_ate(conteudo, limite, bytes);
  if (!passou) return nucleo::Falha{std::move(passou.erro())};
  if (*passou) return nucleo::Falha{ErroLeitura{TEXTO_LIMITE}};
  return nucleo::Nada{};
}

}  // namespace fotos
