#pragma once
// Exact copies (same SHA-256) and visually similar photos (close difference hashes, agreeing proportions).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// Most differing bits between two difference hashes that still count as similar.
inline constexpr int DISTANCIA_MAXIMA = 6;
// Proportions agree when |later ratio / earlier ratio - 1| is strictly below this.
inline constexpr double TOLERANCIA_PROPORCAO = 0.08;
// The hash is cut into this many bytes for the candidate index.
inline constexpr int FAIXAS = 8;
// Two hashes within DISTANCIA_MAXIMA bits differ in at most that many of their bytes, so at least this many of
// their bytes agree at the same place: the candidate index is keyed by every pair of byte positions.
inline constexpr int FAIXAS_IGUAIS = FAIXAS - DISTANCIA_MAXIMA;

struct Copias {
  std::vector<Indice> unicas;  // one kept index per fingerprint, ascending by fingerprint text
  std::vector<GrupoIguais> iguais;
};

// Groups the readable items by fingerprint, keeps the first of each group in copy order and gives the kept item
// the albums of the whole group. Items with `erro` take no part.
Copias agrupar_copias(std::vector<Item>& itens, unsigned threads = 0);

// The sets of similar photos among candidates given by their difference hashes and proportions (width / height),
// in candidate order. Candidate q before p is joined to p when their hashes differ in at most DISTANCIA_MAXIMA
// bits and |proporcoes[p] / proporcoes[q] - 1| is below TOLERANCIA_PROPORCAO (the later one is the dividend); a
// set holds everything joined to it, however indirectly. Gives, for each candidate, the smallest candidate number
// of its set.
std::vector<std::size_t> conjuntos_parecidos(std::span<const std::uint64_t> hashes, std::span<const double> proporcoes,
                                             unsigned threads = 0);

// Joins the kept photos that have an `imagem` into similar groups (transitively), keeps the first of each group in
// its order and passes the kept photo's date on to members with a worse date source. `unicas` is read in the
// order agrupar_copias left it.
std::vector<GrupoParecidas> agrupar_parecidas(std::vector<Item>& itens, const std::vector<Indice>& unicas,
                                              unsigned threads = 0);

// Both stages, filling `unicas` (not yet in date order), `iguais` and `parecidas` of the analysis.
//
// Every stage here runs on `threads` threads (0: as many as the machine offers, up to MAX_TRABALHADORES) and gives
// the same result on any number of them.
void agrupar(Analise& analise, unsigned threads = 0);

}  // namespace fotos
