#pragma once
// The content of one item, opened for reading: a plain file, or one decompressed entry of a .zip archive. The
// analysis reads every item through it, the organiser copies through it and the thumbnails decode what it gives.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/erro_leitura.hpp"
#include "base/memoria.hpp"
#include "fotos/modelo.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

// The buffer of one streamed fingerprint.
inline constexpr std::size_t BLOCO_FLUXO = 1'048'576;
// How much a plain file may grow while it is read, past its size when it was opened; more is a read error.
inline constexpr std::uint64_t MARGEM_CRESCIMENTO = 67'108'864;

// The archives one reader keeps open (each with its directory read once), keyed by path.
// It must outlive every Conteudo opened through it.
class CacheZip {
 public:
  CacheZip();
  ~CacheZip();
  CacheZip(const CacheZip&) = delete;
  CacheZip& operator=(const CacheZip&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The open content of one item: a plain file, or one decompressed entry of an archive.
class Conteudo {
 public:
  struct Impl;
  explicit Conteudo(std::unique_ptr<Impl> impl);
  Conteudo(Conteudo&&) noexcept;
  Conteudo& operator=(Conteudo&&) noexcept;
  ~Conteudo();

  // The size measured now: the open file's size, or the entry's declared uncompressed size.
  std::uint64_t tamanho() const;
  // Fills at most `capacidade` bytes; 0 at the end. An archive entry is checked against its CRC-32 at its
  // end and never yields more than its declared size ("File is larger than its declared uncompressed size").
  [[nodiscard]] nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade);

 private:
  std::unique_ptr<Impl> impl_;
};

// Opens a plain file, or an archive entry by its position (never by its name) through the cache. The open
// never blocks, and only a regular file is read: a folder gives the system's "Is a directory", a FIFO, a device
// or a socket "Not a regular file" (a photo replaced since the scan by a link to /dev/zero would otherwise be
// read forever). A plain file never yields more than its size at the open plus MARGEM_CRESCIMENTO ("File grew
// while being read"). An archive entry whose data overlaps another entry's is refused ("Entry data overlaps
// another entry of the archive"), and one reader never inflates more than RAZAO_MAXIMA_INFLACAO times an
// archive's size from it ("Archive inflates beyond any real compression ratio"). With `cancelamento`, every read
// after the flag is set fails with "Reading was cancelled", so that a large file does not hold up a cancel.
[[nodiscard]] nucleo::Resultado<Conteudo, ErroLeitura> abrir_conteudo(const Onde& onde, CacheZip& cache,
                                                                      const std::atomic<bool>* cancelamento = nullptr);

// SHA-256 of everything `ler(fluxo, buffer, capacidade)` yields, through one 1 MiB buffer, or the first
// error the read step returned. A read step that reports more than the capacity is a broken invariant.
template <class Fluxo, class Ler>
[[nodiscard]] nucleo::Resultado<std::string, ErroLeitura> hash_em_fluxo(Fluxo& fluxo, Ler&& ler) {
  auto buffer = std::make_unique<std::uint8_t[]>(BLOCO_FLUXO);
  nucleo::Sha256 sha;
  for (;;) {
    auto lido = ler(fluxo, buffer.get(), BLOCO_FLUXO);
    if (!lido) return nucleo::Falha{std::move(lido.erro())};
    const std::size_t n = *lido;
    if (n == 0) break;
    if (n > BLOCO_FLUXO) throw std::logic_error("the read step reported more bytes than its buffer holds");
    sha.atualizar(buffer.get(), n);
  }
  return sha.finalizar();
}

// The bytes of one entry read whole. A reading thread keeps one such buffer from entry to entry: it is read into
// before it is looked at, so it grows without being zeroed first.
using BytesDaEntrada = std::vector<std::uint8_t, SemZerar<std::uint8_t>>;

// A kept buffer larger than this is given back after its entry, so that one large photo does not hold its
// memory on a thread for the rest of the run.
inline constexpr std::size_t MAXIMO_BUFFER_MANTIDO = std::size_t{16} << 20;

// Gives back, when it goes, a kept buffer that has grown past MAXIMO_BUFFER_MANTIDO.
class DevolverSeGrande {
 public:
  explicit DevolverSeGrande(BytesDaEntrada& buffer) : buffer_(buffer) {}
  ~DevolverSeGrande() {
    if (buffer_.capacity() > MAXIMO_BUFFER_MANTIDO) BytesDaEntrada().swap(buffer_);
  }
  DevolverSeGrande(const DevolverSeGrande&) = delete;
  DevolverSeGrande& operator=(const DevolverSeGrande&) = delete;

 private:
  BytesDaEntrada& buffer_;
};

// Reads the content to its end, reserving its measured size first. Content above `limite` bytes is an error
// ("File is larger than the reading limit") and is never held beyond limite + 1 bytes.
[[nodiscard]] nucleo::Resultado<std::vector<std::uint8_t>, ErroLeitura> ler_inteiro(Conteudo& conteudo,
                                                                                    std::uint64_t limite);
// The same into `bytes` (what it held before is replaced), for a buffer kept from one read to the next.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, ErroLeitura> ler_inteiro(Conteudo& conteudo, std::uint64_t limite,
                                                                       BytesDaEntrada& bytes);

}  // namespace fotos
