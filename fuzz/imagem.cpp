// One image decoder (FUZZ_FORMATO: jpeg, png, gif, tiff, bmp or webp) through the two ways the program decodes:
// the difference hash and the preview thumbnail. Inputs of another format are turned away. Run it with
// -rss_limit_mb=600 -malloc_limit_mb=600: a small file that makes a decoder reach for more than the decoded
// pixels' allowance is a finding even when nothing crashes.
#include <algorithm>
#include <cmath>

#include "comum.hpp"
#include "fotos/imagem.hpp"
#include "imagem/decodificar.hpp"

namespace {

using fotos::decod::Tipo;

Tipo formato_do_alvo() {
  const std::string_view f = FUZZ_FORMATO;
  if (f == "jpeg") return Tipo::jpeg;
  if (f == "png") return Tipo::png;
  if (f == "gif") return Tipo::gif;
  if (f == "tiff") return Tipo::tiff;
  if (f == "bmp") return Tipo::bmp;
  if (f == "webp") return Tipo::webp;
  return Tipo::nenhum;
}

// The thumbnail's size for a w x h picture: the longer side on the 320 box, each side rounded, at least 1.
std::pair<std::uint32_t, std::uint32_t> miniatura_esperada(std::uint32_t w, std::uint32_t h) {
  const double fator = std::min(double(fotos::LADO_MINIATURA) / w, double(fotos::LADO_MINIATURA) / h);
  const auto lado = [fator](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::max(1.0, std::round(v * fator)));
  };
  return {lado(w), lado(h)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const fuzz::Entrada b(dados, tamanho);
  if (fotos::decod::reconhecer(b) != formato_do_alvo()) return -1;

  const auto hash = fotos::calcular_dhash(b);
  const auto miniatura = fotos::miniatura_jpeg(b);
  if (hash) {
    FUZZ_EXIGIR(hash->largura >= fotos::LARGURA_GRADE && hash->altura >= fotos::ALTURA_GRADE);
    // Both decode the same bytes: what gives a hash also gives a thumbnail.
    FUZZ_EXIGIR(miniatura.has_value());
  }
  if (miniatura) {
    fotos::decod::ColetorCheio coletor;
    FUZZ_EXIGIR(fotos::decod::reconhecer(*miniatura) == Tipo::jpeg);
    FUZZ_EXIGIR(fotos::decod::decodificar(*miniatura, coletor));
    const auto& c = coletor.imagem.cabecalho;
    FUZZ_EXIGIR(std::max(c.largura, c.altura) == fotos::LADO_MINIATURA);
    FUZZ_EXIGIR(c.formato == fotos::decod::Formato::RGB8);
    if (hash) {
      const auto [w, h] = miniatura_esperada(hash->largura, hash->altura);
      FUZZ_EXIGIR(c.largura == w && c.altura == h);
    }
  }
  return 0;
}
