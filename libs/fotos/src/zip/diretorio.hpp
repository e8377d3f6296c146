#pragma once
// What libzip does not tell about an archive: where each entry's compressed data lies. Read from the central
// directory on our own, to refuse entries that share their data with another (a known zip-bomb shape: thousands
// of entries over one small deflate stream that each inflate to the full size).
#include <cstdint>
#include <vector>

namespace fotos {

// Deflate gives at most about 1,032 bytes out per byte in; no honest archive inflates to more than this many
// times its own size.
inline constexpr std::uint64_t RAZAO_MAXIMA_INFLACAO = 1'100;

// For each entry in central-directory order (libzip's indices): true when its data overlaps another entry's.
// An entry takes at least its 30-byte local header and its compressed size from its offset on, and in an honest
// archive no two entries share those bytes. Empty when the directory cannot be read this way (libzip may still
// read it): nothing is known then, and nothing is refused.
std::vector<bool> entradas_sobrepostas(int fd, std::uint64_t tamanho_arquivo);

// Where an entry's local header lies and how many bytes of compressed data follow that header and its name and
// extra field, as the central directory says.
struct LocalZip {
  std::uint64_t offset;
  std::uint64_t comprimido;
  // Its name is said to be UTF-8 (general-purpose flag bit 11) and is not: libzip then refuses the whole archive.
  bool nome_invalido = false;
  std::uint64_t pos_bandeiras = 0;  // where its central record's general-purpose flags lie in the file
};
// Every entry's place in central-directory order; empty when the directory cannot be read this way.
std::vector<LocalZip> locais_das_entradas(int fd, std::uint64_t tamanho_arquivo);
// entradas_sobrepostas for places already read.
std::vector<bool> entradas_sobrepostas(const std::vector<LocalZip>& locais);

}  // namespace fotos
