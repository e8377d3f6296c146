#pragma once
// The three fixed orders of the engine: which identical file is kept, which similar photo stays, and the date
// order of the kept items. All are stable sorts over item indices; the items themselves never move.
#include <array>
#include <compare>
#include <cstddef>
#include <string_view>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// Marks that make a file name look like a copy; each is looked for anywhere in the lower-cased name.
inline constexpr std::array<std::string_view, 6> MARCAS_DE_COPIA = {"(1)",   "(2)",  "c\u00f3pia",
                                                                    "copia", "copy", "-edit"};

// What decides which member of an exact-copy group is kept; smaller is better, compared field by field.
struct ChaveCopia {
  FonteData fonte = FonteData::nenhuma;
  bool tem_albuns = false;
  bool nome_de_copia = false;
  std::size_t tamanho_nome = 0;  // bytes of the stored UTF-8 name

  friend auto operator<=>(const ChaveCopia&, const ChaveCopia&) = default;
};

// True when the lower-cased name holds one of MARCAS_DE_COPIA.
bool nome_de_copia(std::string_view nome);

// An index outside `itens` is an internal fault (std::out_of_range).
ChaveCopia chave_copia(const std::vector<Item>& itens, Indice i);

// Best date source, then outside albums, then no copy mark, then shortest name; ties keep the caller's order.
void ordenar_copias(std::vector<Indice>& membros, const std::vector<Item>& itens);

// Most pixels, then better date source, then more bytes; ties keep the caller's order.
void ordenar_grupo_parecidas(std::vector<Indice>& membros, const std::vector<Item>& itens);

// Dated items first, oldest first; equal dates and undated items by ascending index. On `threads` threads (0: as
// many as the machine offers, up to MAX_TRABALHADORES); the order is the same on any number.
void ordenar_por_data(std::vector<Indice>& unicas, const std::vector<Item>& itens, unsigned threads = 0);

}  // namespace fotos
