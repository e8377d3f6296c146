#include "plataforma/ajuste.hpp"

#include <algorithm>

namespace plataforma {

std::optional<Ajuste> ajuste_da_janela(const Area& area, const Tamanho& externo) {
  if (externo.largura <= area.largura && externo.altura <= area.altura) return std::nullopt;
  Ajuste a;
  a.tamanho.largura = std::min(area.largura, externo.largura);
  a.tamanho.altura = std::min(area.altura, externo.altura);
  // The new size never exceeds the area, so the halves are whole, non-negative numbers of pixels.
  a.x = static_cast<std::int32_t>(static_cast<std::int64_t>(area.x) + (area.largura - a.tamanho.largura) / 2);
  a.y = static_cast<std::int32_t>(static_cast<std::int64_t>(area.y) + (area.altura - a.tamanho.altura) / 2);
  return a;
}

}  // namespace plataforma
