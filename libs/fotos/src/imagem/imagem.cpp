/*
 * Hashes an encoded photo by shrinking it to a small grey grid while it is being decoded, then
 * comparing neighbouring cells. The decoder feeds its rows to the receptor, which only sums them;
 * the grid is read, turned to grey and hashed once decoding has succeeded.
 */
#include "fotos/imagem.hpp"

#include "imagem/decodificar.hpp"
#include "imagem/reducao.hpp"

namespace fotos {

namespace {

// Reduces the rows to the hash grid as the decoder produces them.
class ReceptorDhash final : public decod::Receptor {
 public:
  bool inicio(const decod::Cabecalho& cabecalho) override {
    // Below the grid there is nothing to hash: stop before any pixel is decoded.
    if (cabecalho.largura < LARGURA_GRADE || cabecalho.altura < ALTURA_GRADE) return false;
    cabecalho_ = cabecalho;
    return redutor_.comecar(cabecalho);
  }
  void linha(std::uint32_t y, const void* amostras) override { redutor_.somar_linha(y, amostras); }

  Imagem resultado() const {
    const auto cinza = decod::para_cinza(redutor_.resultado());
    // The fixed-extent span needs exactly one grey byte per grid cell, which holds because
    // redutor_ is built with these same dimensions.
    return {dhash_da_grade(std::span<const std::uint8_t, LARGURA_GRADE * ALTURA_GRADE>(cinza.data(), cinza.size())),
            cabecalho_.largura, cabecalho_.altura};
  }

 private:
  decod::Cabecalho cabecalho_{};
  decod::Redutor redutor_{LARGURA_GRADE, ALTURA_GRADE};
};

}  // namespace

std::uint64_t dhash_da_grade(std::span<const std::uint8_t, LARGURA_GRADE * ALTURA_GRADE> cinza) {
  std::uint64_t hash = 0;
  for (std::uint32_t y = 0; y < ALTURA_GRADE; ++y) {
    for (std::uint32_t x = 0; x + 1 < LARGURA_GRADE; ++x) {
      const std::uint8_t esquerda = cinza[y * LARGURA_GRADE + x];
      const std::uint8_t direita = cinza[y * LARGURA_GRADE + x + 1];
      // Bits enter from the right, so the top-left pair ends highest. Equal neighbours give 0:
      // cells 10, 20, 20, 5 append 1, 0, 0.
      hash = (hash << 1) | (esquerda < direita ? 1u : 0u);
    }
  }
  return hash;
}

std::optional<Imagem> calcular_dhash(std::span<const std::uint8_t> bytes) {
  ReceptorDhash receptor;
  if (!decod::decodificar(bytes, receptor)) return std::nullopt;
  return receptor.resultado();
}

}  // namespace fotos
