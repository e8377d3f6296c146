#pragma once
// The checks of a destination before a run writes anything: not inside a source, room enough for what the library
// will take on that disk.
#include <cstdint>
#include <optional>

#include "fotos/modelo.hpp"

namespace fotos {

// The path as the file system resolves it (links, "." and ".."), as far as it exists; the rest as written.
Caminho resolvido(const Caminho& c);

// True when `caminho` is `pasta` or lies inside it (both resolved).
bool dentro_de(const Caminho& caminho, const Caminho& pasta);

// The bytes free for this user on the file system that holds `caminho`, or its nearest existing folder above;
// nothing when the system does not say.
std::optional<std::uint64_t> espaco_livre(Caminho caminho);

// What the file system under `caminho` (or its nearest existing folder above) says of its room: the bytes free for
// this user and the size of its blocks; nothing when it does not say (no answer, or a size of no blocks).
struct Espaco {
  std::uint64_t livre = 0;
  std::uint64_t bloco = 0;
};
std::optional<Espaco> espaco_do_disco(Caminho caminho);

// The bytes the library of `analise` takes on a disk of blocks of `bloco` bytes: every copy rounded up to whole
// blocks, the folders and their entries, the three reports, and, when `albuns_copiados` (the disk cannot link),
// one more copy for every album entry.
std::uint64_t espaco_necessario(const Analise& analise, std::uint64_t bloco, bool albuns_copiados);

// The room check alone: the error of a destination too small for the library; nothing when it fits or the system
// does not say.
std::optional<Erro> sem_espaco(const Analise& analise, const Caminho& destino, bool albuns_copiados);

// True when `analise` has an album entry to make.
bool tem_albuns(const Analise& analise);

// Whether the file system of the folder `pasta` (held open, empty of anything of ours yet) makes hard links: a
// file is made there under a partial name, linked, and both removed.
bool liga_arquivos(int pasta);

// Why the library of `analise` must not go to `destino`, or plainly cannot fit there; nothing when it may. A
// destination inside a source is told by what it is (device and inode of it and of each folder above it), not only
// by its name: a bind mount or a drive that ignores case names a source by another text.
std::optional<Erro> destino_recusado(const Analise& analise, const Caminho& destino);

}  // namespace fotos
