#pragma once
// The checks of a destination before a run writes anything: not inside a source, room enough for the kept files.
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

// Why the library of `analise` must not go to `destino`, or plainly cannot fit there; nothing when it may.
std::optional<Erro> destino_recusado(const Analise& analise, const Caminho& destino);

}  // namespace fotos
