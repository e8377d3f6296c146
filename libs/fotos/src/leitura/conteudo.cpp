// Opening an item's content: a plain file, or an entry of a .zip archive through the one entry reader of
// zip/arquivo.hpp (read only up to its declared size whatever the archive holds, its CRC-32 checked at its end).
#include "leitura/conteudo.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <system_error>

#include "leitura/conteudo_interno.hpp"
#include "zip/arquivo.hpp"

namespace fotos {

namespace {

constexpr const char* TEXTO_LIMITE = "File is larger than the reading limit";
constexpr const char* TEXTO_NAO_COMUM = "Not a regular file";
constexpr const char* TEXTO_CRESCEU = "File grew while being read";
constexpr const char* TEXTO_CANCELADO = "Reading was cancelled";
// Step in which ler_ate reads on after the measured size is used up. It bounds the side buffer, so
// a file that grew costs at most this much beyond what is kept.
constexpr std::size_t BLOCO_EXTRA = 65'536;

ErroLeitura erro_do_sistema(int codigo) { return ErroLeitura::do_sistema(codigo); }
ErroLeitura nao_comum() { return ErroLeitura::propria("falha-nao-e-arquivo", TEXTO_NAO_COMUM); }
ErroLeitura cresceu() { return ErroLeitura::propria("falha-mudou-na-leitura", TEXTO_CRESCEU); }
ErroLeitura cancelada() { return ErroLeitura::propria("erro-cancelado", TEXTO_CANCELADO); }
ErroLeitura alem_do_limite() { return ErroLeitura::propria("falha-grande-demais", TEXTO_LIMITE); }

// A null pointer means the reader was opened without a way to cancel it.
bool cancelado(const std::atomic<bool>* cancelamento) { return cancelamento && cancelamento->load(); }

}  // namespace

// abrir_regular reports "opened but not a regular file" as error 0, which is no errno value, so it
// gets its own text before the rest is passed on as system errors. On success the descriptor
// belongs to the caller, who has to close it.
nucleo::Resultado<Aberto, ErroLeitura> abrir_comum(const Caminho& caminho) {
  auto aberto = abrir_regular(caminho.c_str());
  if (!aberto) {
    if (aberto.erro() == 0) return nucleo::Falha{nao_comum()};
    return nucleo::Falha{erro_do_sistema(aberto.erro())};
  }
  return *aberto;
}

// A std::map leaves its elements where they are when others are added, and nothing here erases
// one, so an ArquivoZip keeps its address for as long as the cache lives.
struct CacheZip::Impl {
  std::map<Caminho, ArquivoZip> arquivos;
};

CacheZip::CacheZip() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, because unique_ptr can only delete Impl where the type is
// complete.
CacheZip::~CacheZip() = default;

// What the two kinds of content have in common. Conteudo deletes them through this base, hence the
// virtual destructor.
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
    // Looked at once per call, so a cancel takes effect between reads and does not interrupt one
    // that is under way.
    if (cancelado(cancelamento_)) return nucleo::Falha{cancelada()};
    // One byte past the bound tells a file that keeps growing from one that ends right there.
    const std::uint64_t teto = tamanho_ + MARGEM_CRESCIMENTO + 1;
    // Reached when reading goes on after the growth error below. Without it the request would be 0
    // bytes, and the 0 that read returns would pass for a normal end of file.
    if (lidos_ >= teto) return nucleo::Falha{cresceu()};
    const auto pedido = static_cast<std::size_t>(std::min<std::uint64_t>(capacidade, teto - lidos_));
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, pedido);
      if (n >= 0) {
        lidos_ += static_cast<std::uint64_t>(n);
        // A file of 1,000 bytes at its open may yield up to 67,109,864 bytes; the request is
        // capped at one more, and receiving that one fails the call.
        if (lidos_ > tamanho_ + MARGEM_CRESCIMENTO) return nucleo::Falha{cresceu()};
        return static_cast<std::size_t>(n);
      }
      // A read interrupted by a signal has delivered nothing, so the same request is simply
      // repeated.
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
  ConteudoZip(EntradaZip entrada, const std::atomic<bool>* cancelamento)
      : entrada_(std::move(entrada)), cancelamento_(cancelamento) {}
  std::uint64_t tamanho() const override { return entrada_.declarado(); }

  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override {
    // Once a read has returned 0 the flag no longer matters: a cancel that comes after the end
    // does not turn an entry read whole into a failure.
    if (!terminado_ && capacidade != 0 && cancelado(cancelamento_)) return nucleo::Falha{cancelada()};
    auto n = entrada_.ler(buffer, capacidade);
    if (!n) return nucleo::Falha{std::move(n.erro())};
    if (*n == 0) terminado_ = true;
    return *n;
  }

 private:
  EntradaZip entrada_;
  const std::atomic<bool>* cancelamento_;
  bool terminado_ = false;
};

nucleo::Resultado<Conteudo, ErroLeitura> abrir_arquivo(const Caminho& caminho, const std::atomic<bool>* cancelamento) {
  auto aberto = abrir_comum(caminho);
  if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
  return Conteudo(std::make_unique<ConteudoArquivo>(*aberto, cancelamento));
}

// The first entry of an archive opens it and later ones find it in the cache. An archive that
// fails to open is not stored, so the next entry from it tries again.
nucleo::Resultado<Conteudo, ErroLeitura> abrir_entrada(const Zip& local, CacheZip& cache,
                                                       const std::atomic<bool>* cancelamento) {
  auto& arquivos = cache.impl().arquivos;
  const Caminho zip = local.zip;  // made once: the map compares whole paths
  auto it = arquivos.find(zip);
  if (it == arquivos.end()) {
    auto aberto = abrir_zip(zip.native(), /*leitura_direta=*/false);
    if (!aberto) return nucleo::Falha{erro_de_abertura(std::move(aberto.erro()))};
    it = arquivos.emplace(zip, std::move(*aberto)).first;
  }
  auto entrada = EntradaZip::abrir(it->second, local.indice);
  if (!entrada) return nucleo::Falha{std::move(entrada.erro())};
  return Conteudo(std::make_unique<ConteudoZip>(std::move(*entrada), cancelamento));
}

}  // namespace

Conteudo::Conteudo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// A moved-from Conteudo has no impl_ left: it may only be destroyed or assigned to, since tamanho
// and ler would go through a null pointer.
Conteudo::Conteudo(Conteudo&&) noexcept = default;
Conteudo& Conteudo::operator=(Conteudo&&) noexcept = default;
Conteudo::~Conteudo() = default;

std::uint64_t Conteudo::tamanho() const { return impl_->tamanho(); }

nucleo::Resultado<std::size_t, ErroLeitura> Conteudo::ler(std::uint8_t* buffer, std::size_t capacidade) {
  return impl_->ler(buffer, capacidade);
}

nucleo::Resultado<Conteudo, ErroLeitura> abrir_conteudo(const Onde& onde, CacheZip& cache,
                                                        const std::atomic<bool>* cancelamento) {
  if (const auto* disco = std::get_if<Disco>(&onde)) return abrir_arquivo(disco->caminho, cancelamento);
  // Anything that is not a Disco is taken for a Zip; std::get throws on any other alternative.
  return abrir_entrada(std::get<Zip>(onde), cache, cancelamento);
}

// With a measured size of 100 and a limit of 120, the first 100 bytes go straight into `bytes`. If
// the file now has 150, the side buffer then asks for 21, usados reaches 121 and the result is
// true. With a limit of 1,000 all 150 bytes are kept and the result is false.
template <class Bytes>
nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo& conteudo, std::uint64_t limite, Bytes& bytes) {
  // The measured size is reserved; past it the content is read through a small buffer, so that a file
  // that grew (or whose size was unknown) never takes more than limite + 1 bytes.
  const std::uint64_t teto = limite == UINT64_MAX ? limite : limite + 1;
  // Emptied first, so that a resize that has to reallocate does not copy the old bytes along.
  bytes.clear();
  // Capped by the limit, so a huge declared size cannot by itself claim more memory than the
  // caller allows.
  bytes.resize(static_cast<std::size_t>(std::min(conteudo.tamanho(), limite)));
  std::size_t usados = 0;
  BytesDaEntrada extra;  // read into before it is looked at: not zeroed
  for (;;) {
    if (usados < bytes.size()) {
      auto n = conteudo.ler(bytes.data() + usados, bytes.size() - usados);
      if (!n) return nucleo::Falha{std::move(n.erro())};
      // The content ended before its measured size; the unfilled tail is cut off after the loop.
      if (*n == 0) break;
      usados += *n;
      continue;
    }
    // At limite + 1 bytes it is already known that the content is too large, so the rest is not
    // read.
    if (usados >= teto) break;
    extra.resize(static_cast<std::size_t>(std::min<std::uint64_t>(BLOCO_EXTRA, teto - usados)));
    auto n = conteudo.ler(extra.data(), extra.size());
    if (!n) return nucleo::Falha{std::move(n.erro())};
    if (*n == 0) break;
    bytes.insert(bytes.end(), extra.begin(), extra.begin() + static_cast<std::ptrdiff_t>(*n));
    usados += *n;
  }
  // Needed when the content came out shorter than measured: in a BytesDaEntrada the tail would
  // hold bytes that were never written.
  bytes.resize(usados);
  return usados > limite;
}

// The template's body exists only in this source file, so a further buffer type needs its own line
// here or its callers will not link.
template nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo&, std::uint64_t, std::vector<std::uint8_t>&);
template nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo&, std::uint64_t, BytesDaEntrada&);

nucleo::Resultado<std::vector<std::uint8_t>, ErroLeitura> ler_inteiro(Conteudo& conteudo, std::uint64_t limite) {
  std::vector<std::uint8_t> bytes;
  auto passou = ler_ate(conteudo, limite, bytes);
  if (!passou) return nucleo::Falha{std::move(passou.erro())};
  if (*passou) return nucleo::Falha{alem_do_limite()};
  return bytes;
}

// After a failure `bytes` must not be used: it may still have its reserved size with an unfilled
// tail, or hold the first limite + 1 bytes of content that was too large.
nucleo::Resultado<nucleo::Nada, ErroLeitura> ler_inteiro(Conteudo& conteudo, std::uint64_t limite,
                                                         BytesDaEntrada& bytes) {
  auto passou = ler_ate(conteudo, limite, bytes);
  if (!passou) return nucleo::Falha{std::move(passou.erro())};
  if (*passou) return nucleo::Falha{alem_do_limite()};
  return nucleo::Nada{};
}

}  // namespace fotos
