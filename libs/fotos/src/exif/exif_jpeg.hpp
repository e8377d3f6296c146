#pragma once
// The Exif segment at the head of a JPEG: is there one, and writing a date into a copy that has none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// Size of the APP1 segment that gravar_data_exif inserts.
inline constexpr std::size_t TAMANHO_SEGMENTO_EXIF = 106;

struct SegmentosJpeg {
  std::size_t posicao_insercao = 2;  // where a new segment goes: after SOI and the APP0 run that follows it
  bool tem_exif = false;             // an APP1 segment begins with "Exif\0\0"
  friend bool operator==(const SegmentosJpeg&, const SegmentosJpeg&) = default;
};

// Walks the marker segments up to SOS or EOI. Nothing when the bytes do not begin FF D8 FF or the segment chain is
// broken (a length below 2, or a segment running past the end).
[[nodiscard]] std::optional<SegmentosJpeg> jpeg_tem_exif(std::span<const std::uint8_t> bytes);

// A copy of the JPEG with a 106-byte Exif APP1 segment holding the date as DateTimeOriginal and DateTimeDigitized.
// Nothing when the walk gives nothing, when the file already has an Exif segment, or when the year is outside
// 0..9999 (the segment has room for exactly 19 characters of date).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> gravar_data_exif(std::span<const std::uint8_t> bytes,
                                                                        const DataHoraLocal& data);

}  // namespace fotos
