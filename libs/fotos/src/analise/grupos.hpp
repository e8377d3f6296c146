#pragma once
// Exact copies (same SHA-256) and visually similar photos (close difference hashes, agreeing proportions).
#include <cstdint>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// Most differing bits between two difference hashes that still count as similar.
inline constexpr int DISTANCIA_MAXIMA = 6;
// Proportions agree when |later ratio / earlier ratio - 1| is strictly below this.
inline constexpr double TOLERANCIA_PROPORCAO = 0.08;
// The hash is cut into this many bytes for the candidate index.
inline constexpr int FAIXAS = 8;

struct Copias {
  std::vector<Indice> unicas;  // one kept index per fingerprint, ascending by fingerprint text
  std::vector<GrupoIguais> iguais;
};

// Groups the readable items by fingerprint, keeps the first of each group in copy order and gives the kept item
// the albums of the whole group. Items with `erro` take no part.
Copias agrupar_copias(std::vector<Item>& itens);

// Joins the kept photos that have an `imagem` into similar groups (transitively), keeps the first of each group in
// its order and passes the kept photo's date on to members with a worse date source. `unicas` is read in the
// order agrupar_copias left it.
std::vector<GrupoParecidas> agrupar_parecidas(std::vector<Item>& itens, const std::vector<Indice>& unicas);

// Both stages, filling `unicas` (not yet in date order), `iguais` and `parecidas` of the analysis.
void agrupar(Analise& analise);

}  // namespace fotos
