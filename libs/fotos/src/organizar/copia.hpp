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

// How far a large copy has come, between the thread that copies it and puts it on the drive part by part and the
// thread that reads each part back as soon as it is there: the bytes on the drive and out of the cache so far, then
// whether the whole file is flushed or the copy was given up; and, the other way, how much was read back, so that
// parts are put on the drive only a little ahead of the reading. Each side sleeps until there is news.
class AvancoDaCopia {
 public:
  struct Visto {
    std::uint64_t assentados = 0;
    bool acabou = false;    // the whole file is flushed: read on to its end
    bool desistiu = false;  // the copy was given up
  };
  void assentados(std::uint64_t n);
  void terminar(bool completa);
  // Waits until more than `lidos` bytes are on the drive or the copy ended either way.
  Visto esperar_alem_de(std::uint64_t lidos);

  void lidos(std::uint64_t n);
  // The reading stopped (it failed, or ended): nobody waits for it any more.
  void largar();
  // Waits until the reading came within `janela` bytes of `ate`; false when the reading stopped.
  bool esperar_leitura(std::uint64_t ate, std::uint64_t janela);

 private:
  std::mutex m_;
  std::condition_variable mudou_;
  std::uint64_t assentados_ = 0, lidos_ = 0;
  bool acabou_ = false;
  bool desistiu_ = false;
  bool largou_ = false;
};

// Puts a large copy on the drive part by part while it is written, for a thread that reads each part back from the
// drive as soon as it is there: what was copied is sent to the drive a window ahead; each part behind that window
// is waited for until it lies on the drive and dropped from the cache (the reading thread then asks for its reading,
// through a fresh open of the file).
class AssentoEmPartes {
 public:
  AssentoEmPartes(int fd, AvancoDaCopia& avanco) : fd_(fd), avanco_(avanco) {}
  // The copy wrote `n` bytes so far.
  std::optional<std::error_code> copiados(std::uint64_t n);
  // The copy ended whole: the rest put on the drive part by part, the file flushed (which makes it durable), the
  // reading thread told. Nothing to report when the reading stopped first: it tells why.
  std::optional<std::error_code> terminar();

 private:
  // The part from `assentado_` to `ate`, once the reading came near enough; false when the reading stopped.
  nucleo::Resultado<bool, std::error_code> assentar_parte(std::uint64_t ate);
  // Sends what was copied up to `ate` to the drive, not waiting for it (the wait for each part tells a failure).
  void enviar(std::uint64_t ate);
  int fd_;
  AvancoDaCopia& avanco_;
  std::uint64_t copiados_ = 0, enviado_ = 0, assentado_ = 0;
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
// `partes` (may be null) is told how many bytes lie in `destino` after each call; the copy fails when it fails.
[[nodiscard]] nucleo::Resultado<FimNoNucleo, std::error_code> copiar_no_nucleo(int origem, int destino,
                                                                               std::uint64_t limite,
                                                                               const std::atomic<bool>* parar,
                                                                               AssentoEmPartes* partes = nullptr);

// The instant a local date-time stands for in the system's time zone; nothing for a skipped local time. A
// repeated local time gives the earlier instant.
std::optional<Instante> para_system_time(const DataHoraLocal& data);

// Sets the access and modification times of an open file (Linux has no call for the creation time).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_descritor(int fd, Instante instante);

// Sets the access and modification times of an existing file (Linux has no call for the creation time).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> ajustar_datas_arquivo(const Caminho& caminho,
                                                                                     Instante instante);

}  // namespace fotos
