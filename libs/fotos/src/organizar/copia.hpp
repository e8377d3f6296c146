#pragma once
// Copies into the library: safe names, the copying read step, copies inside the kernel, instants and file times.
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "analise/leitor.hpp"
#include "base/arquivos.hpp"
#include "base/tempo.hpp"
#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

// Any text made usable as one component of a Windows path (and so of a Linux one): reserved characters and
// control characters become "_", white space is trimmed, trailing dots and spaces go, nothing left gives "_",
// and a leading dot becomes "_" so that nothing in the library is hidden (a name that is only a dot and the
// extension of a photo or video gets the "_" in front: ".jpg" gives "_.jpg"). Bytes that are not valid UTF-8 stay as
// they are.
std::string nome_seguro(std::string_view texto);

// A folder name made from a text (an album, a phrase) that fits the file system, cut at a character boundary.
std::string nome_de_pasta(std::string_view texto);

// A path in `pasta` for the file name `nome`, made safe, that did not exist when tested. Creates nothing.
Caminho caminho_da_copia(const Caminho& pasta, std::string_view nome);

// A readable byte stream: a plain file or one decompressed .zip entry.
class Leitor {
 public:
  virtual ~Leitor() = default;
  // Fills at most `capacidade` bytes; 0 at the end.
  virtual nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) = 0;
};

// An open file read from its current offset.
class LeitorArquivo final : public Leitor {
 public:
  explicit LeitorArquivo(int fd) : fd_(fd) {}
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override;

 private:
  int fd_;
};

// A source as a copy reads it: never more than `limite` bytes and one (that byte means the source changed while
// it was being copied), and, between its first block and its last, a stop request ends it between two blocks.
// Both end the reading with an error and set the flag that tells them apart.
class FonteVigiada final : public Leitor {
 public:
  FonteVigiada(Leitor& origem, std::uint64_t limite, const std::atomic<bool>* parar)
      : origem_(origem), limite_(limite), parar_(parar) {}
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override;
  bool passou() const { return passou_; }
  bool parada() const { return parada_; }

 private:
  Leitor& origem_;
  std::uint64_t limite_;
  const std::atomic<bool>* parar_;
  std::uint64_t lidos_ = 0;
  bool passou_ = false;
  bool parada_ = false;
};

// The copying read step: every chunk read from `origem` is written whole to `destino` before it is returned, so
// the fingerprint of what was returned is the fingerprint of what was handed to the copy.
struct EscritaDupla {
  Leitor& origem;
  int destino;
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade);
};

// How far a copy inside the kernel has come, told to a thread that reads the copy back as it grows: the bytes
// written so far, then whether the copy ended whole or was given up. The reader sleeps until there is news.
class AvancoDaCopia {
 public:
  struct Visto {
    std::uint64_t copiados = 0;
    bool acabou = false;    // the copy ended whole: read on to the end of the file
    bool desistiu = false;  // the copy was given up
  };
  void copiados(std::uint64_t n);
  void terminar(bool completa);
  // How far it came now, without waiting.
  Visto agora();
  // Waits until more than `lidos` bytes are written or the copy ended either way.
  Visto esperar_alem_de(std::uint64_t lidos);

 private:
  std::mutex m_;
  std::condition_variable mudou_;
  std::uint64_t copiados_ = 0;
  bool acabou_ = false;
  bool desistiu_ = false;
};

// How a copy inside the kernel ended.
enum class FimNoNucleo {
  copiado,           // everything, up to the end of the source
  sem_suporte,       // the file systems cannot copy that way; nothing was written, the caller streams instead
  passou_do_limite,  // the source gave more than `limite` bytes: it changed while being copied
  parado,            // a stop request came after the first call
};

// Copies the open file `origem` to `destino` inside the kernel, without passing the bytes through this process,
// never more than `limite` bytes and one. `parar` (may be null) is read between two calls while bytes are still
// expected, so a file that fits one call is always finished.
// `avanco` (may be null) is told how many bytes lie in `destino` after each call.
[[nodiscard]] nucleo::Resultado<FimNoNucleo, std::error_code> copiar_no_nucleo(int origem, int destino,
                                                                               std::uint64_t limite,
                                                                               const std::atomic<bool>* parar,
                                                                               AvancoDaCopia* avanco = nullptr);

// The instant a local date-time stands for in the system's time zone; nothing for a skipped local time. A
// repeated local time gives the earlier instant.
std::optional<Instante> para_system_time(const DataHoraLocal& data);

// Sets the access and modification times of an open file (Linux has no call for the creation time).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_descritor(int fd, Instante instante);

// Sets the access and modification times of an existing file (Linux has no call for the creation time).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_arquivo(const Caminho& caminho,
                                                                                     Instante instante);

}  // namespace fotos
