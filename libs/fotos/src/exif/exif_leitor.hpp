#pragma once
// A small strict EXIF reader: finds the EXIF block of a JPEG, PNG, WebP, HEIF or TIFF file held in memory, checks
// the directory structure of the whole block and gives the fields of the primary image's directories. A structural
// fault (an offset outside the block, a truncated directory, a loop, more than eight image directories) in the
// chain of image directories or in the Exif directory rejects the whole block; a GPS or Interoperability directory
// that is broken or badly pointed to, and an Exif pointer that leads nowhere, only leave that directory out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fotos::exif {

enum class Diretorio : std::uint8_t { ifd0, exif, gps, interop };

struct Campo {
  Diretorio diretorio = Diretorio::ifd0;
  std::uint16_t tag = 0;
  std::uint16_t tipo = 0;
  std::uint32_t contagem = 0;
  std::span<const std::uint8_t> valor;  // the value's bytes inside the block (empty for unknown types)
};

// The fields of the primary image (IFD0 and its Exif, GPS and Interoperability sub-directories).
struct Campos {
  std::vector<Campo> campos;
  bool little_endian = true;
  // The first field of `tag` in directory `d`, or null.
  const Campo* buscar(Diretorio d, std::uint16_t tag) const;
};

inline constexpr std::uint16_t TIPO_ASCII = 2;
inline constexpr std::size_t MAXIMO_DIRETORIOS_IMAGEM = 8;

// The EXIF block (a TIFF structure) of a recognised container; nothing when there is none or the container is
// broken. The span points into `arquivo` or into `reserva` (HEIF items made of several extents are joined there).
std::optional<std::span<const std::uint8_t>> bloco_exif(std::span<const std::uint8_t> arquivo,
                                                        std::vector<std::uint8_t>& reserva);
// Parses a TIFF structure; nothing when it is damaged where the date could be (see above).
std::optional<Campos> ler_tiff(std::span<const std::uint8_t> bloco);

}  // namespace fotos::exif
