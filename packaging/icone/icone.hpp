#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// The program's icon, made from its logo at build time: read the logo, place it centred on a transparent square and
// shrink it by area averaging to each size the icon theme asks for.
namespace icone {

// Pixels: four bytes per pixel (red, green, blue, alpha; not premultiplied), rows top to bottom.
struct Imagem {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::vector<std::uint8_t> rgba;
};

struct Erro {
  std::string texto;
};

// The image centred on a transparent square whose side is its longer side, scaled to `lado` × `lado`. Every output
// pixel is the area-weighted mean of the part of the square it covers (the part outside the image counts as fully
// transparent). Colours are averaged weighted by their alpha, so a pixel on an edge keeps the colour of the opaque
// part instead of darkening towards the transparent black around it. `lado` must be at least 1 and the image not empty.
[[nodiscard]] Imagem em_quadrado(const Imagem& origem, std::uint32_t lado);

[[nodiscard]] std::variant<Imagem, Erro> ler_png(const std::filesystem::path& caminho);
[[nodiscard]] std::variant<std::monostate, Erro> gravar_png(const std::filesystem::path& caminho, const Imagem& imagem);

}  // namespace icone
