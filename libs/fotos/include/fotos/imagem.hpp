#pragma once
// Pixels of a photo: the difference hash that finds similar photos, and the preview thumbnail.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// A decoder refuses an image whose decoded pixels would need more than this.
inline constexpr std::uint64_t LIMITE_MEMORIA_IMAGEM = 536'870'912;

// The grey image the difference hash compares: 9 columns by 8 rows. Also the smallest image hashed.
inline constexpr std::uint32_t LARGURA_GRADE = 9;
inline constexpr std::uint32_t ALTURA_GRADE = 8;

// Decodes the bytes (JPEG, PNG, GIF, TIFF, BMP or WebP, told by content, never by name), reduces them
// to the 9 x 8 grey grid and hashes it. Nothing for content that does not decode or is below 9 x 8.
// Bit 63 - (8y + x) is set when grey(x, y) < grey(x + 1, y).
[[nodiscard]] std::optional<Imagem> calcular_dhash(std::span<const std::uint8_t> bytes);

// The hash of an already reduced grey grid, row 0 first (exposed for the grouping tests).
[[nodiscard]] std::uint64_t dhash_da_grade(std::span<const std::uint8_t, LARGURA_GRADE * ALTURA_GRADE> cinza);

inline constexpr std::uint32_t LADO_MINIATURA = 320;
inline constexpr int QUALIDADE_MINIATURA = 75;

// A baseline JPEG (quality 75, no chroma subsampling, no metadata) that fits the 320 x 320 box with
// its longer side on the box. Nothing when the content does not decode.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> miniatura_jpeg(std::span<const std::uint8_t> bytes);

// Items recorded as larger than this get no thumbnail; exactly this many bytes still do.
inline constexpr std::uint64_t TAMANHO_MAXIMO_MINIATURA = 41'943'040;

// The thumbnail of one item of an analysis: its content read again (also when the analysis could not read it) and
// made into miniatura_jpeg. Nothing, before the file is touched, when the name's extension is not one the image
// decoders read or the recorded size is above TAMANHO_MAXIMO_MINIATURA; nothing when the content cannot be read
// or decoded. A preview asks for every visible tile at once, so at most four items of the whole process are read
// and decoded at a time and the others wait. Nothing stays open after the call.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> miniatura_do_item(const Item& item);

}  // namespace fotos
