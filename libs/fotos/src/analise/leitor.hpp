#pragma once
// Reading the found photos and videos: each entry is read once, and the fingerprint, the difference hash,
// the camera date and the Exif-segment test all come from those same bytes, taken through the content reader
// (leitura/conteudo.hpp).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fotos/modelo.hpp"
#include "leitura/conteudo.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

struct Entrada;  // one photo or video found by the scan

// Entries recorded as larger than this are streamed, never held in memory; exactly 64 MiB is read whole.
inline constexpr std::uint64_t LIMITE_FLUXO = 67'108'864;

// What one entry gave.
struct Leitura {
  std::optional<Imagem> imagem;            // only when the difference hash was computed
  std::string sha256;                      // of the whole content (decompressed, for an archive entry)
  std::optional<DataHoraLocal> data_exif;  // never for a streamed entry
  bool tem_exif = false;                   // never for a streamed entry
};

// One slot of the reading stage: not read yet, a reading, or the error that prevented it.
using Desfecho = std::variant<std::monostate, Leitura, ErroLeitura>;

// Reads one item whole or streamed (by its recorded size and kind) and derives everything from that pass; a
// set cancel flag stops the reading of the item with an error.
[[nodiscard]] nucleo::Resultado<Leitura, ErroLeitura> ler_entrada(std::string_view nome, const Onde& onde,
                                                                  std::uint64_t tamanho, TipoMidia tipo,
                                                                  CacheZip& cache,
                                                                  const std::atomic<bool>* cancelamento = nullptr);

// As above, with the entry's bytes read into `buffer` (what it held before is replaced).
[[nodiscard]] nucleo::Resultado<Leitura, ErroLeitura> ler_entrada(std::string_view nome, const Onde& onde,
                                                                  std::uint64_t tamanho, TipoMidia tipo,
                                                                  CacheZip& cache,
                                                                  const std::atomic<bool>* cancelamento,
                                                                  BytesDaEntrada& buffer);

// The slots of the reading stage behind one lock. `envenenada` marks a lock whose holder failed inside.
struct TabelaSlots {
  std::mutex trava;
  bool envenenada = false;
  std::vector<Desfecho> slots;
};

// Shared by every reader of one analysis; made and owned by the analysis run.
struct ContextoLeitura {
  ContextoLeitura(const std::atomic<bool>& cancelamento, const std::vector<Entrada>& entradas);

  const std::atomic<bool>& cancelamento;  // read before each entry, never written
  std::atomic<std::size_t> proxima{0};    // fetch-and-add takes the next entry
  std::size_t n = 0;
  const std::vector<Entrada>& entradas;
  TabelaSlots tabela;
  std::atomic<std::size_t> feitos{0};  // entries taken and finished
};

// The worker loop: takes entries until none is left or the cancel flag is set.
void ler_itens(ContextoLeitura& contexto);

// The body of one reading thread: a normal end, or the text of the fault that ended it.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::string> trabalhador(ContextoLeitura& contexto) noexcept;

}  // namespace fotos
