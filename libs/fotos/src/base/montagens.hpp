#pragma once
// The folders where a drive, or another folder (a bind mount), is mounted, as this process sees them: a folder
// reached there is also reached by its own path, which no check of names can tell.
#include <string_view>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// The mount points listed in /proc/self/mountinfo; empty when it cannot be read.
std::vector<Caminho> pontos_de_montagem();
// The mount points of a mountinfo text (the fifth field of each line, its "\ooo" escapes undone).
std::vector<Caminho> pontos_de_montagem_de(std::string_view mountinfo);

}  // namespace fotos
