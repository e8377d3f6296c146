#pragma once
// Image decoding behind one interface: each decoder checks the memory allowance from the header, then hands
// the pixels over row by row, so that a reader never needs to hold a whole decoded photo.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fotos/imagem.hpp"

namespace fotos::decod {

// The pixel formats the decoders deliver. Alpha never reaches the caller: the hash does not use it and the
// thumbnail drops it, so dropping it at the decoder changes no colour sample.
enum class Formato : std::uint8_t { L8, L16, RGB8, RGB16 };

inline constexpr unsigned canais(Formato f) { return (f == Formato::L8 || f == Formato::L16) ? 1 : 3; }
inline constexpr bool profundo(Formato f) { return f == Formato::L16 || f == Formato::RGB16; }
inline constexpr std::uint32_t maximo_amostra(Formato f) { return profundo(f) ? 65535u : 255u; }

struct Cabecalho {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  Formato formato = Formato::RGB8;
};

// Where a decoder puts what it decodes.
class Receptor {
 public:
  virtual ~Receptor() = default;
  // Once, after the allowance check and before any pixel. Returning false stops the decoding (a failure).
  virtual bool inicio(const Cabecalho& cabecalho) = 0;
  // Row y (0 = first stored row) of packed samples: std::uint8_t for 8-bit formats, std::uint16_t in host
  // order for 16-bit ones. Every row comes exactly once, not necessarily in order (interlaced images).
  virtual void linha(std::uint32_t y, const void* amostras) = 0;
};

enum class Tipo : std::uint8_t { nenhum, jpeg, png, gif, tiff, bmp, webp };

// The format told from the first bytes; never from a name.
Tipo reconhecer(std::span<const std::uint8_t> bytes);

// True when an image of w x h pixels of `bytes_por_pixel` bytes fits the allowance.
bool cabe_no_limite(std::uint64_t largura, std::uint64_t altura, std::uint64_t bytes_por_pixel);

// Decodes the bytes into the receptor. False for anything that did not decode completely: an unknown
// format, a corrupt or truncated file, an image above the allowance, or a receptor that declined.
// The rows already handed over are then to be ignored. No decoder writes to stderr.
[[nodiscard]] bool decodificar(std::span<const std::uint8_t> bytes, Receptor& receptor);

[[nodiscard]] bool decodificar_jpeg(std::span<const std::uint8_t> bytes, Receptor& receptor);
[[nodiscard]] bool decodificar_png(std::span<const std::uint8_t> bytes, Receptor& receptor);
[[nodiscard]] bool decodificar_gif(std::span<const std::uint8_t> bytes, Receptor& receptor);
[[nodiscard]] bool decodificar_tiff(std::span<const std::uint8_t> bytes, Receptor& receptor);
// How a TIFF of strips is decoded: strip by strip through libtiff's RGBA reader, or row by row when a strip would
// not fit beside the image in the allowance (`por_linhas` forces the second way where it applies, for tests).
enum class ModoTiff : std::uint8_t { automatico, por_linhas };
[[nodiscard]] bool decodificar_tiff(std::span<const std::uint8_t> bytes, Receptor& receptor, ModoTiff modo);
[[nodiscard]] bool decodificar_bmp(std::span<const std::uint8_t> bytes, Receptor& receptor);
[[nodiscard]] bool decodificar_webp(std::span<const std::uint8_t> bytes, Receptor& receptor);

// Baseline JPEG of 8-bit RGB pixels: standard tables scaled to the quality, no chroma subsampling,
// a JFIF header with density 1 x 1 and no unit, nothing else. Nothing when the encoder fails.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> codificar_jpeg(std::span<const std::uint8_t> rgb,
                                                                      std::uint32_t largura, std::uint32_t altura,
                                                                      int qualidade);

// A whole decoded image, samples widened to 16 bits whatever the format (tests and small images only).
struct ImagemCheia {
  Cabecalho cabecalho;
  std::vector<std::uint16_t> amostras;  // row-major, canais(formato) per pixel

  std::uint16_t amostra(std::uint32_t x, std::uint32_t y, unsigned c) const {
    return amostras[(static_cast<std::size_t>(y) * cabecalho.largura + x) * canais(cabecalho.formato) + c];
  }
};

// Collects every row into an ImagemCheia; declines images of more than `maximo_pixels` pixels.
class ColetorCheio final : public Receptor {
 public:
  explicit ColetorCheio(std::uint64_t maximo_pixels = UINT64_MAX) : maximo_pixels_(maximo_pixels) {}
  bool inicio(const Cabecalho& cabecalho) override;
  void linha(std::uint32_t y, const void* amostras) override;
  ImagemCheia imagem;

 private:
  std::uint64_t maximo_pixels_;
};

}  // namespace fotos::decod
