// PNG through libpng, row by row when the file is not interlaced. libpng reports errors by longjmp: every
// call into it runs inside `protegido`, whose frame and the lambda's hold nothing that needs a destructor.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

namespace {

struct Contexto {
  std::span<const std::uint8_t> bytes;
  std::size_t posicao = 0;
  std::jmp_buf salto;
};

[[noreturn]] void erro_png(png_structp png, png_const_charp) {
  std::longjmp(static_cast<Contexto*>(png_get_error_ptr(png))->salto, 1);
}

void aviso_png(png_structp, png_const_charp) {}

void ler_png(png_structp png, png_bytep destino, png_size_t n) {
  auto* ctx = static_cast<Contexto*>(png_get_io_ptr(png));
  if (n > ctx->bytes.size() - ctx->posicao) png_error(png, "end of data");
  std::memcpy(destino, ctx->bytes.data() + ctx->posicao, n);
  ctx->posicao += n;
}

template <class F>
bool protegido(Contexto& ctx, F&& f) {
  if (setjmp(ctx.salto) != 0) return false;
  f();
  return true;
}

struct Leitor {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Leitor() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

}  // namespace

bool decodificar_png(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  Contexto ctx;
  ctx.bytes = bytes;
  Leitor l;
  l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, erro_png, aviso_png);
  if (!l.png) return false;
  l.info = png_create_info_struct(l.png);
  if (!l.info) return false;

  png_uint_32 largura = 0, altura = 0;
  int profundidade = 0, tipo_cor = 0, entrelacado = 0;
  bool tem_trns = false;
  const bool cabecalho_lido = protegido(ctx, [&] {
    png_set_read_fn(l.png, &ctx, ler_png);
    png_read_info(l.png, l.info);
    png_get_IHDR(l.png, l.info, &largura, &altura, &profundidade, &tipo_cor, &entrelacado, nullptr, nullptr);
    tem_trns = png_get_valid(l.png, l.info, PNG_INFO_tRNS) != 0;
  });
  if (!cabecalho_lido) return false;

  // The decoded format keeps the file's depth (8 or 16 bits); alpha, whether stored or from tRNS, counts for
  // the allowance but is dropped here since nothing downstream uses it.
  const bool cinza = (tipo_cor & PNG_COLOR_MASK_COLOR) == 0;
  const bool fundo = profundidade == 16;
  const bool alfa = (tipo_cor & PNG_COLOR_MASK_ALPHA) != 0 || tem_trns;
  Cabecalho cab;
  cab.largura = largura;
  cab.altura = altura;
  cab.formato = cinza ? (fundo ? Formato::L16 : Formato::L8) : (fundo ? Formato::RGB16 : Formato::RGB8);
  const unsigned canais_decodificados = canais(cab.formato) + (alfa ? 1 : 0);
  if (!cabe_no_limite(largura, altura, canais_decodificados * (fundo ? 2u : 1u))) return false;

  int passes = 1;
  std::size_t bytes_linha = 0;
  const bool configurado = protegido(ctx, [&] {
    if (tipo_cor == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(l.png);
    if (cinza && profundidade < 8) png_set_expand_gray_1_2_4_to_8(l.png);
    // A palette with tRNS expands to RGBA: strip that alpha too, not only a stored one.
    if (alfa) png_set_strip_alpha(l.png);
    if (fundo && std::endian::native == std::endian::little) png_set_swap(l.png);  // PNG stores big-endian
    passes = png_set_interlace_handling(l.png);
    png_read_update_info(l.png, l.info);
    bytes_linha = png_get_rowbytes(l.png, l.info);
  });
  if (!configurado) return false;
  const std::size_t esperado = static_cast<std::size_t>(largura) * canais(cab.formato) * (fundo ? 2 : 1);
  if (bytes_linha != esperado) return false;
  if (!receptor.inicio(cab)) return false;

  if (passes == 1) {
    std::vector<std::uint8_t> fila(bytes_linha);
    png_bytep p = fila.data();
    return protegido(ctx, [&] {
      for (png_uint_32 y = 0; y < altura; ++y) {
        png_read_row(l.png, p, nullptr);
        receptor.linha(y, p);
      }
    });
  }
  // Interlaced rows are only complete after the last pass: keep the image (it fits the allowance).
  std::vector<std::uint8_t> imagem(bytes_linha * altura);
  std::vector<png_bytep> linhas(altura);
  for (png_uint_32 y = 0; y < altura; ++y) linhas[y] = imagem.data() + bytes_linha * y;
  png_bytepp ponteiros = linhas.data();
  if (!protegido(ctx, [&] { png_read_image(l.png, ponteiros); })) return false;
  for (png_uint_32 y = 0; y < altura; ++y) receptor.linha(y, linhas[y]);
  return true;
}

}  // namespace fotos::decod
