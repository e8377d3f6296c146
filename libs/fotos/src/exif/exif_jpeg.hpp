#pragma once
// The Exif segment at the head of a JPEG: is there one, and writing a date into a copy that has none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// The date pattern of EXIF, written into copies (always 19 characters for years 0..9999).
inline constexpr const char* FORMATO_EXIF = "%Y:%m:%d %H:%M:%S";

inline constexpr std::uint8_t MARCADOR_APP1 = 0xE1;
// The six bytes that open the data of an Exif APP1 segment (and, with some writers, PNG and WebP Exif chunks).
inline constexpr std::array<std::uint8_t, 6> IDENTIFICADOR_EXIF = {'E', 'x', 'i', 'f', 0, 0};
[[nodiscard]] bool comeca_com_identificador_exif(std::span<const std::uint8_t> dados);

// One marker segment at the head of a JPEG.
struct SegmentoJpeg {
  std::uint8_t marcador = 0;
  std::size_t inicio = 0;  // offset of its FF; its data begins 4 bytes later
  std::size_t fim = 0;     // offset just past its data
};

// The one walk over the marker segments at the head of a JPEG, for the Exif-segment test and the EXIF reader alike.
// From offset 2, after SOI, while four bytes remain: a byte other than FF, or the marker SOS or EOI, ends the walk;
// every other marker is taken to carry a big-endian length. Fill bytes and the markers without a length (TEM,
// RST0 to RST7) are not recognised: they are read as a segment with a length made of the next two bytes, which
// normally breaks the chain. `visitar` sees each segment and answers false to end the walk there. False when the
// chain is broken: a length below 2, or a segment running past the end.
bool percorrer_segmentos_jpeg(std::span<const std::uint8_t> bytes,
                              const std::function<bool(const SegmentoJpeg&)>& visitar);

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

// What that copy is made of, without making it: the original's first `posicao` bytes, then `segmento`, then the
// rest of the original. Nothing in the same cases.
struct SegmentoDeData {
  std::size_t posicao = 0;
  std::array<std::uint8_t, TAMANHO_SEGMENTO_EXIF> segmento{};
};
[[nodiscard]] std::optional<SegmentoDeData> segmento_de_data_exif(std::span<const std::uint8_t> bytes,
                                                                  const DataHoraLocal& data);

}  // namespace fotos
