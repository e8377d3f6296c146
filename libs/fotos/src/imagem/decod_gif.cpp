// GIF through giflib: the first frame only, line by line, placed on the logical screen. Never the whole
// animation: a long GIF would otherwise be decoded frame after frame for nothing.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

namespace {

// Decodes the first image of a GIF in memory and sends it to a `Receptor` as RGB rows as wide as
// the logical screen. giflib pulls its input through `ler_gif`, which advances the position kept
// in `Fonte`, while `Arquivo` closes the handle on every return. `decodificar_gif` walks the
// records up to the first image descriptor, noting the transparent index on the way, then checks
// sizes, sends the blank rows and finally decodes the frame's lines. Rows therefore don't arrive
// in top-to-bottom order in general.
struct Fonte {
  std::span<const std::uint8_t> bytes;
  std::size_t posicao = 0;
};

// Copies what is left when fewer than `n` bytes remain, so the end of the data shows up as a short
// count. `posicao` never passes the size, which keeps the subtraction from wrapping.
int ler_gif(GifFileType* gif, GifByteType* destino, int n) {
  auto* f = static_cast<Fonte*>(gif->UserData);
  if (n < 0) return 0;
  const std::size_t k = std::min(static_cast<std::size_t>(n), f->bytes.size() - f->posicao);
  std::memcpy(destino, f->bytes.data() + f->posicao, k);
  f->posicao += k;
  return static_cast<int>(k);
}

struct Arquivo {
  GifFileType* gif = nullptr;
  ~Arquivo() {
    if (gif) {
      int erro = 0;
      DGifCloseFile(gif, &erro);
    }
  }
};

// Interlaced frames store rows in four passes.
constexpr int INICIO_PASSE[] = {0, 4, 2, 1};
// For a frame of 10 rows the passes visit 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
constexpr int PASSO_PASSE[] = {8, 8, 4, 2};

}  // namespace

bool decodificar_gif(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  Fonte fonte{bytes, 0};
  int erro = 0;
  Arquivo a;
  a.gif = DGifOpen(&fonte, ler_gif, &erro);
  if (!a.gif) return false;
  GifFileType* gif = a.gif;

  // Pixel indices are unsigned bytes, so -1 matches none of them and means no transparency.
  int transparente = -1;
  for (;;) {
    GifRecordType tipo = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &tipo) == GIF_ERROR) return false;
    if (tipo == TERMINATE_RECORD_TYPE) return false;  // no frame at all
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codigo = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &codigo, &ext) == GIF_ERROR) return false;
      if (codigo == GRAPHICS_EXT_FUNC_CODE && ext != nullptr) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparente = gcb.TransparentColor;
      }
      // All sub-blocks of an extension must be consumed, whatever its kind, before the next record
      // type can be read; `ext` turns null at the end.
      while (ext != nullptr) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (tipo == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;

  const GifImageDesc& quadro = gif->Image;
  const ColorMapObject* paleta = quadro.ColorMap ? quadro.ColorMap : gif->SColorMap;
  if (paleta == nullptr || paleta->Colors == nullptr) return false;
  if (quadro.Width <= 0 || quadro.Height <= 0 || quadro.Left < 0 || quadro.Top < 0) return false;

  // The logical screen, or the frame's extent when the screen claims no size.
  const std::int64_t direita = static_cast<std::int64_t>(quadro.Left) + quadro.Width;
  // Exclusive end row, computed in 64 bits so that the sum cannot overflow.
  const std::int64_t baixo = static_cast<std::int64_t>(quadro.Top) + quadro.Height;
  Cabecalho cab;
  cab.largura = static_cast<std::uint32_t>(gif->SWidth > 0 ? gif->SWidth : direita);
  cab.altura = static_cast<std::uint32_t>(gif->SHeight > 0 ? gif->SHeight : baixo);
  cab.formato = Formato::RGB8;
  if (!cabe_no_limite(cab.largura, cab.altura, 4)) return false;  // decoded as RGBA
  // The frame's own lines are decoded even where they fall off the screen: they count too.
  if (!cabe_no_limite(static_cast<std::uint64_t>(quadro.Width), static_cast<std::uint64_t>(quadro.Height), 4))
    return false;
  if (!receptor.inicio(cab)) return false;

  std::vector<GifPixelType> indices(static_cast<std::size_t>(quadro.Width));
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(cab.largura) * 3, 0);
  const std::vector<std::uint8_t> preta(rgb.size(), 0);

  // What lies outside the frame is transparent black.
  for (std::uint32_t y = 0; y < cab.altura; ++y) {
    if (static_cast<std::int64_t>(y) < quadro.Top || static_cast<std::int64_t>(y) >= baixo)
      receptor.linha(y, preta.data());
  }

  // Places one decoded frame row on the screen, clipping it at the right and bottom. The buffer is
  // cleared first because skipped pixels would otherwise keep the previous row's colours. Indices
  // past the colour table stay black instead of failing the image.
  const auto emitir = [&](int linha_quadro) {
    const std::int64_t y = static_cast<std::int64_t>(quadro.Top) + linha_quadro;
    if (y >= cab.altura) return;
    std::fill(rgb.begin(), rgb.end(), 0);
    for (int i = 0; i < quadro.Width; ++i) {
      const std::int64_t x = static_cast<std::int64_t>(quadro.Left) + i;
      if (x >= cab.largura) break;
      const int indice = indices[static_cast<std::size_t>(i)];
      if (indice == transparente || indice >= paleta->ColorCount) continue;
      const GifColorType& cor = paleta->Colors[indice];
      std::uint8_t* p = rgb.data() + x * 3;
      p[0] = cor.Red;
      p[1] = cor.Green;
      p[2] = cor.Blue;
    }
    receptor.linha(static_cast<std::uint32_t>(y), rgb.data());
  };

  if (quadro.Interlace) {
    for (int passe = 0; passe < 4; ++passe) {
      for (int r = INICIO_PASSE[passe]; r < quadro.Height; r += PASSO_PASSE[passe]) {
        // Each line is read even if `emitir` then drops it: the compressed data is sequential, and
        // in an interlaced frame a row below the screen can be followed by a visible one.
        if (DGifGetLine(gif, indices.data(), quadro.Width) == GIF_ERROR) return false;
        emitir(r);
      }
    }
  } else {
    for (int r = 0; r < quadro.Height; ++r) {
      if (DGifGetLine(gif, indices.data(), quadro.Width) == GIF_ERROR) return false;
      emitir(r);
    }
  }
  return true;
}

}  // namespace fotos::decod
