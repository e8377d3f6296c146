#pragma once
// The ways one kept item is written into its partial file in the library and proven there: the kernel copy read
// back (while it is written, for a large file), the streamed copy, and the dated JPEG written in three pieces.
// What the run needs of a copy beyond its name. Implemented in copia.cpp.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "exif/exif_jpeg.hpp"
#include "fotos/modelo.hpp"
#include "leitura/conteudo_interno.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/resultado.hpp"
#include "organizar/copia.hpp"
#include "organizar/organizar_fontes.hpp"

namespace fotos {

// From this size on a copy is read back while it is written.
inline constexpr std::uint64_t GRANDE_PARA_LER_JUNTO = std::uint64_t{32} << 20;
// It is then put on the drive and read back in parts of this size, each read while the next is being written; at
// most a window of parts is ahead of what was fingerprinted, and what the copy wrote is sent to the drive at most
// this far ahead of the parts.
inline constexpr std::uint64_t PARTE_LER_JUNTO = std::uint64_t{8} << 20;
inline constexpr std::uint64_t JANELA_LER_JUNTO = std::uint64_t{32} << 20;
inline constexpr std::uint64_t ENVIO_LER_JUNTO = std::uint64_t{64} << 20;

// Why a copy was not made: the system's error, a text of our own, a source that is not what the analysis saw, or a
// stop request that came before the copy began or in the middle of a large file (the item then counts as not
// reached, like the ones after it). Texts become phrases only when the problem is recorded, on the run's thread.
struct FalhaCopia {
  FalhaCopia(std::error_code e) : codigo(e) {}        // NOLINT: a failure is often just the system's error
  FalhaCopia(std::string t) : texto(std::move(t)) {}  // NOLINT: or a text
  FalhaCopia(ErroLeitura e)                           // NOLINT: or a read error
      : codigo(e.sistema != 0 ? std::error_code(e.sistema, std::generic_category()) : std::error_code()),
        texto(std::move(e.texto)),
        frase(e.frase),
        no_destino(e.no_destino) {}
  // The system's error met making the copy on the destination (creating or writing its partial file).
  static FalhaCopia do_destino(std::error_code e) {
    FalhaCopia f{e};
    f.no_destino = true;
    return f;
  }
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
  // The copy read back is not what was written, while the source still is what the analysis saw.
  static FalhaCopia nao_verificada() {
    FalhaCopia f{std::string()};
    f.destino_falhou = true;
    return f;
  }
  // A reason already told in full (phrase and system text).
  static FalhaCopia dita(nucleo::Motivo m) {
    FalhaCopia f{std::string()};
    f.dito = std::move(m);
    return f;
  }
  // The text for people, in the current language.
  std::string motivo() const;
  // The same, with the system's own text beside it for the journal.
  nucleo::Motivo explicar() const;

  std::error_code codigo;
  std::string texto;
  std::string_view frase;   // the phrase of a read failure of the program's own (a damaged archive entry, ...)
  bool no_destino = false;  // `codigo` came from the destination's drive
  bool mudou = false;
  bool destino_falhou = false;
  bool parada = false;
  std::optional<nucleo::Motivo> dito;
};

// What is left to prove of a copy written into its partial file, once its data is on the medium: it is then read
// back from the drive, never from the cache.
struct Prova {
  enum class Como {
    feita,     // nothing: a large file is flushed, and read back from the drive, while it is written
    inteira,   // the whole copy must show `esperado`
    com_data,  // the bytes outside `segmento` must show `esperado`, and the segment must be the one made
  };
  Como como = Como::feita;
  std::string esperado;
  std::uint64_t tamanho_fonte = 0;         // com_data: the source's size
  std::optional<SegmentoDeData> segmento;  // com_data
  std::optional<Caminho> fonte;            // a plain file copied inside the kernel, read again to tell a source that
                                           // changed from a drive that did not keep what it was given
};

// What the bytes of a copy that is written and read back whole are: the fingerprint of the copy, when known, and
// whether a date went into it; and what is left to prove of it.
struct Escrito {
  std::optional<std::string> sha256;
  bool datada = false;
  Prova prova;
};
using ResultadoEscrita = nucleo::Resultado<Escrito, FalhaCopia>;

// What a copying thread keeps from one copy to the next: its own open archives, one buffer for streaming, and one
// for a photo that gets its date (read whole; given back after a photo larger than a thread keeps).
struct Bancada {
  Fontes fontes;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(BLOCO_FLUXO);
  BytesDaEntrada inteira;
};

// A partial file of the library: open for writing in `fd`, named `nome` in the held folder `dir`. It is read back
// through a fresh open of that name (see `reabrir_para_ler`), never through `fd`.
struct Parcial {
  int fd;
  int dir;
  const Caminho& nome;
};

// Writes the item into the open partial file; what is left to prove of it is in the result's `prova`, for
// `provar_do_meio` once the file is flushed. A copy never takes more than the source held when it was opened (or
// when it was listed, if that was more): a source that keeps growing changed, and stops the copy one byte past
// that.
ResultadoEscrita escrever_item(const Item& item, const Parcial& parcial, Bancada& b, const std::atomic<bool>& parar);

// Proves the copy in the partial file, whose data the caller has put on the medium: its cached pages are dropped,
// and it is read back through a fresh open of its name, so that what is read is what the drive gives any reader
// (`cache_esquecido`: the caller dropped them after the flush already).
std::optional<FalhaCopia> provar_do_meio(const Parcial& parcial, Bancada& b, const Prova& prova,
                                         bool cache_esquecido = false);

// Streams `origem` into the partial file, fingerprinting what is written, flushes it and proves it read back from
// the medium. More than `limite` bytes means the source changed; `parar` may be null.
ResultadoEscrita escrever_em_fluxo(Leitor& origem, const Parcial& parcial, Bancada& b, const std::string& esperado,
                                   std::uint64_t limite, const std::atomic<bool>* parar);

// The fingerprint of the whole open file `fd`, read from its first byte whatever its offset.
nucleo::Resultado<std::string, std::error_code> hash_do_descritor(int fd, Bancada& b);

struct Fecha {
  int fd;
  ~Fecha() { ::close(fd); }
};

}  // namespace fotos
