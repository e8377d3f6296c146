#pragma once
// Area-averaging reduction and grey conversion, written out by hand so that every build gives the same
// bits: single-precision block bounds, integer means, fixed luminance weights. Compiled without fused
// multiply-add.
#include <array>
#include <cstdint>
#include <vector>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

// The source span [inicio, fim) of one output column or row.
struct Bloco {
  std::uint32_t inicio = 0;
  std::uint32_t fim = 0;
};

// Blocks of `destino` cells over `origem` source pixels: with r = origem / destino in single precision, cell i
// covers ceil(i * r) up to ceil(i * r + r), capped at origem. Empty blocks stay empty (enlarging).
std::vector<Bloco> blocos(std::uint32_t origem, std::uint32_t destino);

// An image reduced to a fixed size, in the source's own format (samples widened to 16 bits).
struct Reduzida {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  Formato formato = Formato::RGB8;
  std::vector<std::uint16_t> amostras;

  std::uint16_t amostra(std::uint32_t x, std::uint32_t y, unsigned c) const {
    return amostras[(static_cast<std::size_t>(y) * largura + x) * canais(formato) + c];
  }
};

// Reduces rows as they come, so the image itself is never kept. Consecutive rows that fall in the same
// output rows are added sample by sample into one row of sums (a loop the compiler vectorises: 16-bit sums for
// 8-bit samples, 32-bit sums for 16-bit ones); that row is folded into the 64-bit cell sums when the next row
// belongs elsewhere, before a sample could overflow, and at the end. Integer sums in any order give the same totals, so
// the result is the plain block mean. The target must not be larger than the source in either side.
class Redutor {
 public:
  Redutor(std::uint32_t largura_destino, std::uint32_t altura_destino);
  // False when the target is larger than the source (the blocks would be empty).
  bool comecar(const Cabecalho& cabecalho);
  void somar_linha(std::uint32_t y, const void* amostras);
  // Each sample is (sum + n / 2) / n over the n pixels of its block.
  Reduzida resultado() const;

  // How many rows of full-scale samples one per-sample sum holds (public so that tests can reach the fold).
  static std::uint32_t limite_de_linhas(Formato formato);

 private:
  std::uint32_t largura_destino_;
  std::uint32_t altura_destino_;
  Cabecalho cabecalho_{};
  std::vector<Bloco> colunas_;
  std::vector<Bloco> linhas_;
  // Adds the pending rows, column block by column block, into the cell sums `destino`.
  void dobrar_pendentes(std::vector<std::uint64_t>& destino) const;
  template <class Soma>
  void dobrar(const std::vector<Soma>& pendentes, std::vector<std::uint64_t>& destino) const;

  std::vector<std::uint64_t> somas_;  // altura_destino x largura_destino x canais
  // Per-sample sums of the rows not yet folded: the narrow ones for 8-bit samples, the wide ones for 16-bit.
  std::vector<std::uint16_t> pendentes_estreitos_;
  std::vector<std::uint32_t> pendentes_largos_;
  std::uint32_t linhas_pendentes_ = 0;
  std::uint32_t limite_pendentes_ = 0;  // rows one sum holds at full-scale samples
  std::size_t primeira_saida_ = 0;      // the output rows [primeira, fim) the pending rows fall in
  std::size_t fim_saida_ = 0;
};

// The same reduction computed directly over a whole image (the reference the streaming one must match).
Reduzida reduzir_inteira(const ImagemCheia& imagem, std::uint32_t largura_destino, std::uint32_t altura_destino);

// Resampling to any size: block means where the blocks hold pixels, and where a block is empty (enlarging)
// a blend of the two nearest source pixels by the cell's position.
Reduzida reamostrar(const ImagemCheia& imagem, std::uint32_t largura_destino, std::uint32_t altura_destino);

inline constexpr float PESO_VERMELHO = 0.2126f;
inline constexpr float PESO_VERDE = 0.7152f;
inline constexpr float PESO_AZUL = 0.0722f;

// 8-bit grey of every pixel of a reduced image: samples scaled to 0..1, luminance in single precision,
// times 255, rounded half away from zero, clamped.
std::vector<std::uint8_t> para_cinza(const Reduzida& imagem);

// 8-bit RGB of every pixel: grey spread to three channels, 16-bit samples scaled down.
std::vector<std::uint8_t> para_rgb8(const Reduzida& imagem);

}  // namespace fotos::decod
