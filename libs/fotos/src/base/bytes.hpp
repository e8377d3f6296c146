#pragma once
// Numbers stored in outside bytes, big- or little-endian, and the one bounds test that every parser of outside
// bytes makes before it reads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace fotos {

// offset + tamanho <= total, written so that no caller can overflow.
constexpr bool cabe(std::uint64_t offset, std::uint64_t tamanho, std::uint64_t total) {
  return offset <= total && tamanho <= total - offset;
}

// The unsigned number of `N` bytes at `pos`, big-endian or little-endian. A parser tests `cabe` before it reads;
// a read past the end is a fault of the parser and throws std::out_of_range instead of reading outside the bytes.
template <std::size_t N>
std::uint64_t numero(std::span<const std::uint8_t> bytes, std::size_t pos, bool little_endian) {
  if (!cabe(pos, N, bytes.size())) throw std::out_of_range("a number read past the end of its bytes");
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < N; ++k) {
    const std::uint64_t b = bytes[pos + (little_endian ? N - 1 - k : k)];
    v = (v << 8) | b;
  }
  return v;
}

inline std::uint16_t be16(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint16_t>(numero<2>(b, pos, false));
}
inline std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint32_t>(numero<4>(b, pos, false));
}
inline std::uint64_t be64(std::span<const std::uint8_t> b, std::size_t pos) { return numero<8>(b, pos, false); }
inline std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint16_t>(numero<2>(b, pos, true));
}
inline std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint32_t>(numero<4>(b, pos, true));
}
inline std::uint64_t le64(std::span<const std::uint8_t> b, std::size_t pos) { return numero<8>(b, pos, true); }

}  // namespace fotos
