/*
 * Draws small RGB pictures in memory and encodes them as PNG, JPEG, GIF, TIFF, BMP or WebP bytes,
 * with nothing written to disk. A test builds an `Rgb`, through `desenhar` or `aleatoria` for
 * instance, then hands it to one encoder together with an options struct whose defaults give a
 * plain file. PNG, GIF and TIFF collect their output through callbacks that write into a byte
 * vector, JPEG and WebP copy a buffer their library allocated, and BMP is laid out by hand at
 * fixed offsets. The encoders share no state, so calls are independent.
 */
#pragma once
// Test images made in code with the same libraries the program decodes with, so every fixture says what it
// is and how it was made. Each encoder takes an 8-bit RGB picture and returns the file's bytes.
// jpeglib.h needs FILE declared first.
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "apoio/pasta_temporaria.hpp"

namespace apoio {

// The encoders trust that `px` holds exactly `largura * altura * 3` bytes; whoever fills one by
// hand must keep the three fields in step.
struct Rgb {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::vector<std::uint8_t> px;  // R, G, B row-major

  std::uint8_t* em(std::uint32_t x, std::uint32_t y) {
    // Widened before multiplying, so large pictures do not wrap at 32 bits. In a picture 4 wide,
    // pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. Neither coordinate is checked against the
    // size.
    return px.data() + (static_cast<std::size_t>(y) * largura + x) * 3;
  }
  const std::uint8_t* em(std::uint32_t x, std::uint32_t y) const {
    return px.data() + (static_cast<std::size_t>(y) * largura + x) * 3;
  }
};

// Asks `cor` for each pixel exactly once, row by row from the top left, so a callback that keeps
// state sees a fixed order.
inline Rgb desenhar(std::uint32_t w, std::uint32_t h,
                    const std::function<std::array<std::uint8_t, 3>(std::uint32_t, std::uint32_t)>& cor) {
  Rgb img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const auto c = cor(x, y);
      std::memcpy(img.em(x, y), c.data(), 3);
    }
  return img;
}

inline Rgb uniforme(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 3> cor) {
  return desenhar(w, h, [cor](std::uint32_t, std::uint32_t) { return cor; });
}

// Grey brightness rising (or falling) strictly from left to right across the 9 hash columns.
inline Rgb gradiente(std::uint32_t w, std::uint32_t h, bool crescente) {
  // Needs a width of at least 2, since the step divides by w - 1. With w = 9 the rising greys are
  // 20, 45, 70 and so on up to 220; the falling ones mirror them through 240 - v, from 220 down to
  // 20.
  return desenhar(w, h, [w, crescente](std::uint32_t x, std::uint32_t) {
    const auto v = static_cast<std::uint8_t>(20 + (200u * x) / (w - 1));
    const auto g = crescente ? v : static_cast<std::uint8_t>(240 - v);
    return std::array<std::uint8_t, 3>{g, g, g};
  });
}

// Blocks of random grey: a pattern whose hash has both kinds of bits, repeatable by seed.
inline Rgb aleatoria(std::uint32_t w, std::uint32_t h, unsigned semente, bool colorida = true) {
  // The C++ standard fixes the output of mt19937, so a seed gives the same picture on every
  // platform. A standard distribution would not promise that, which is why the low byte of each
  // draw is used directly.
  std::mt19937 gerador(semente);
  Rgb img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (auto& b : img.px) b = static_cast<std::uint8_t>(gerador());
  // Three numbers are drawn per pixel even for grey, so the grey picture equals the red channel of
  // the coloured one with the same seed.
  if (!colorida)
    for (std::size_t i = 0; i < img.px.size(); i += 3) img.px[i + 1] = img.px[i + 2] = img.px[i];
  return img;
}

// ---- PNG ----

struct OpcoesPng {
  bool cinza = false;
  bool dezesseis = false;  // 16-bit samples: v * 257
  bool entrelacado = false;
  bool alfa = false;  // an alpha channel; `transparente` pixels get alpha 0
  // Consulted only when `alfa` is set and `paleta` is 0; left empty, every pixel is opaque.
  std::function<bool(std::uint32_t, std::uint32_t)> transparente = nullptr;
  int compressao = 1;  // zlib level; fast by default, Z_DEFAULT_COMPRESSION (-1) for libpng's own choice
  // Indexed colour with this many bits per pixel (1, 2, 4 or 8): the picture's colours become the palette in
  // order of first use. 0: not indexed.
  int paleta = 0;
  // Used only with `paleta`. May be shorter than the palette: the entries it does not reach stay
  // opaque.
  std::vector<png_byte> alfas_da_paleta = {};  // a tRNS chunk: the alphas of the first palette entries
  Bytes exif = {};                             // an eXIf chunk holding these bytes, when not empty
};

// Settings go in first, then the header chunks, then all rows at once. `paleta` overrides `cinza`,
// `alfa` and `dezesseis`; the other options combine freely.
inline Bytes png(const Rgb& img, const OpcoesPng& o = {}) {
  Bytes saida;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng reports an error by jumping back here, so this branch frees its structures and turns
  // the failure into an exception.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    throw std::runtime_error("png");
  }
  png_set_write_fn(
      p, &saida,
      [](png_structp s, png_bytep d, png_size_t n) {
        auto* v = static_cast<Bytes*>(png_get_io_ptr(s));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  int tipo = o.cinza ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
  // Alpha is a flag bit added to grey or RGB, while the palette type below replaces the whole
  // value: indexed PNG carries its transparency in tRNS instead.
  if (o.alfa) tipo |= PNG_COLOR_MASK_ALPHA;
  if (o.paleta) tipo = PNG_COLOR_TYPE_PALETTE;
  png_set_IHDR(p, info, img.largura, img.altura,
               o.paleta      ? o.paleta
               : o.dezesseis ? 16
                             : 8,
               tipo, o.entrelacado ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(p, o.compressao);
  std::vector<png_color> cores;
  std::vector<png_byte> indices;
  if (o.paleta) {
    // The index list is built alongside the palette, one entry per pixel in row order, so the row
    // loop below can look pixels up without searching again.
    for (std::size_t i = 0; i < img.px.size(); i += 3) {
      const png_color c{img.px[i], img.px[i + 1], img.px[i + 2]};
      std::size_t k = 0;
      while (k < cores.size() && (cores[k].red != c.red || cores[k].green != c.green || cores[k].blue != c.blue)) ++k;
      if (k == cores.size()) cores.push_back(c);
      // With 1 bit the limit is 2: indices 0 and 1 pass, and a third distinct colour gets k = 2
      // and throws.
      if (k >= (1u << o.paleta)) throw std::runtime_error("png: cores demais para a paleta");
      indices.push_back(static_cast<png_byte>(k));
    }
    png_set_PLTE(p, info, cores.data(), static_cast<int>(cores.size()));
    if (!o.alfas_da_paleta.empty()) {
      png_set_tRNS(p, info, o.alfas_da_paleta.data(), static_cast<int>(o.alfas_da_paleta.size()), nullptr);
    }
  }
  Bytes exif = o.exif;  // libpng takes a pointer it does not promise to leave alone
  if (!exif.empty()) png_set_eXIf_1(p, info, static_cast<png_uint_32>(exif.size()), exif.data());
  // Writes the chunks that come before the pixels, so the palette, tRNS and eXIf must be set by
  // now.
  png_write_info(p, info);
  if (o.paleta) png_set_packing(p);  // the rows below hold one index per byte
  // Samples per pixel: 1 for an index or grey, 2 for grey with alpha, 3 for RGB, 4 for RGB with
  // alpha.
  const unsigned canais = o.paleta ? 1 : (o.cinza ? 1 : 3) + (o.alfa ? 1 : 0);
  const unsigned bps = o.dezesseis && !o.paleta ? 2 : 1;
  // Every row is kept until the end because png_write_image takes the whole picture: for Adam7 it
  // goes over the rows once per pass.
  std::vector<std::vector<std::uint8_t>> linhas(img.altura, std::vector<std::uint8_t>(img.largura * canais * bps));
  for (std::uint32_t y = 0; y < img.altura; ++y) {
    auto& l = linhas[y];
    std::size_t k = 0;
    for (std::uint32_t x = 0; x < img.largura; ++x) {
      if (o.paleta) {
        l[k++] = indices[static_cast<std::size_t>(y) * img.largura + x];
        continue;
      }
      const std::uint8_t* c = img.em(x, y);
      std::uint8_t amostras[4];
      unsigned n = 0;
      // Grey is the red channel as it stands, not a weighted luminance; a coloured picture loses
      // its green and blue here.
      if (o.cinza)
        amostras[n++] = c[0];
      else {
        amostras[n++] = c[0];
        amostras[n++] = c[1];
        amostras[n++] = c[2];
      }
      if (o.alfa) amostras[n++] = (o.transparente && o.transparente(x, y)) ? 0 : 255;
      for (unsigned i = 0; i < n; ++i) {
        l[k++] = amostras[i];
        if (o.dezesseis) l[k++] = amostras[i];  // big-endian v * 257
      }
    }
  }
  std::vector<png_bytep> ponteiros;
  for (auto& l : linhas) ponteiros.push_back(l.data());
  png_write_image(p, ponteiros.data());
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return saida;
}

// ---- JPEG ----

struct OpcoesJpeg {
  int qualidade = 95;
  bool cinza = false;
  // When false, all components are sampled 1 x 1, that is 4:4:4.
  bool subamostrar = true;  // 4:2:0 chroma
  bool cmyk = false;        // written as Adobe (inverted) CMYK
  bool progressivo = false;
  // Takes effect only when both factors are above 0, and then overrides `subamostrar`. For example
  // 2 and 1 give 4:2:2.
  int fator_h = 0;  // when set, the first component's sampling factors (the others stay 1 x 1)
  int fator_v = 0;
};

inline Bytes jpeg(const Rgb& img, const OpcoesJpeg& o = {}) {
  jpeg_compress_struct c{};
  jpeg_error_mgr erro{};
  c.err = jpeg_std_error(&erro);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long tam = 0;
  // Starting from a null buffer makes libjpeg allocate one and grow it as needed. `buf` and `tam`
  // hold the final values only after jpeg_finish_compress, and the buffer is ours to free.
  jpeg_mem_dest(&c, &buf, &tam);
  c.image_width = img.largura;
  c.image_height = img.altura;
  c.input_components = o.cinza ? 1 : (o.cmyk ? 4 : 3);
  c.in_color_space = o.cinza ? JCS_GRAYSCALE : (o.cmyk ? JCS_CMYK : JCS_RGB);
  // Reads `in_color_space` to choose the file's components, so it must come after the input format
  // and before any change to quality, sampling or progression.
  jpeg_set_defaults(&c);
  // Keeps the four channels as CMYK in the file, with no conversion to YCCK.
  if (o.cmyk) jpeg_set_colorspace(&c, JCS_CMYK);
  jpeg_set_quality(&c, o.qualidade, TRUE);
  if (!o.subamostrar)
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (o.fator_h > 0 && o.fator_v > 0) {
    // Resets every component first, so that only the first one departs from 1 x 1, whatever the
    // defaults were.
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    c.comp_info[0].h_samp_factor = o.fator_h;
    c.comp_info[0].v_samp_factor = o.fator_v;
  }
  // The scan script depends on the components and colour space, so it is made once those are
  // settled.
  if (o.progressivo) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Sized for four channels, the widest case; grey and RGB rows use only its start.
  std::vector<std::uint8_t> linha(img.largura * 4);
  // jpeg_write_scanlines advances `next_scanline`, which is what ends this loop.
  while (c.next_scanline < c.image_height) {
    const std::uint32_t y = c.next_scanline;
    for (std::uint32_t x = 0; x < img.largura; ++x) {
      const std::uint8_t* p = img.em(x, y);
      if (o.cinza)
        linha[x] = p[0];
      else if (o.cmyk) {
        // In inverted CMYK 255 means no ink, so R, G and B can stand as C, M and Y with K at 255.
        // A decoder computing C * K / 255 gets the colour back: 200 * 255 / 255 = 200.
        linha[x * 4] = p[0];
        linha[x * 4 + 1] = p[1];
        linha[x * 4 + 2] = p[2];
        linha[x * 4 + 3] = 255;
      } else
        std::memcpy(&linha[x * 3], p, 3);
    }
    JSAMPROW l = linha.data();
    jpeg_write_scanlines(&c, &l, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes saida(buf, buf + tam);
  std::free(buf);
  return saida;
}

// ---- GIF ----

struct OpcoesGif {
  bool entrelacado = false;
  // The logical screen may differ from the frame, which `esquerda` and `topo` place on it.
  std::uint32_t tela_largura = 0;  // 0: the frame's size
  std::uint32_t tela_altura = 0;
  std::uint32_t esquerda = 0;
  std::uint32_t topo = 0;
  // A palette index, or -1 for none. Indices follow first use, so 0 is the colour of the top-left
  // pixel.
  int transparente = -1;
  int quadros = 1;  // extra frames are filled with palette index 0
};

// The picture must use at most 256 colours; they become the palette in order of first use.
inline Bytes gif(const Rgb& img, const OpcoesGif& o = {}) {
  std::vector<std::array<std::uint8_t, 3>> cores;
  std::vector<GifPixelType> indices(static_cast<std::size_t>(img.largura) * img.altura);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::array<std::uint8_t, 3> c{img.px[i * 3], img.px[i * 3 + 1], img.px[i * 3 + 2]};
    std::size_t k = 0;
    while (k < cores.size() && cores[k] != c) ++k;
    if (k == cores.size()) cores.push_back(c);
    // Index 255 is the last that fits a byte; the 257th distinct colour gets k = 256 and throws.
    if (k > 255) throw std::runtime_error("gif: mais de 256 cores");
    indices[i] = static_cast<GifPixelType>(k);
  }
  // Always 256 entries, because giflib wants a power of two; those beyond the picture's colours
  // stay black.
  GifColorType paleta[256]{};
  for (std::size_t k = 0; k < cores.size(); ++k) paleta[k] = {cores[k][0], cores[k][1], cores[k][2]};
  Bytes saida;
  int erro = 0;
  GifFileType* g = EGifOpen(
      &saida,
      [](GifFileType* f, const GifByteType* d, int n) {
        auto* v = static_cast<Bytes*>(f->UserData);
        v->insert(v->end(), d, d + n);
        return n;
      },
      &erro);
  ColorMapObject* mapa = GifMakeMapObject(256, paleta);
  // Graphics control extensions belong to GIF89a. Set before the screen descriptor, since the
  // version is written with it.
  EGifSetGifVersion(g, true);
  const int tw = static_cast<int>(o.tela_largura ? o.tela_largura : img.largura);
  const int th = static_cast<int>(o.tela_altura ? o.tela_altura : img.altura);
  EGifPutScreenDesc(g, tw, th, 8, 0, mapa);
  for (int q = 0; q < o.quadros; ++q) {
    // The extension governs only the image that follows it, so it is repeated before each frame.
    if (o.transparente >= 0) {
      GraphicsControlBlock gcb{};
      gcb.TransparentColor = o.transparente;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(g, static_cast<int>(o.esquerda), static_cast<int>(o.topo), static_cast<int>(img.largura),
                     static_cast<int>(img.altura), o.entrelacado, nullptr);
    std::vector<GifPixelType> zeros(img.largura, 0);
    // Frame 0 takes its row from the picture; later frames send the same row of zeros every time.
    const auto linha = [&](std::uint32_t y) {
      GifPixelType* p = q == 0 ? indices.data() + static_cast<std::size_t>(y) * img.largura : zeros.data();
      EGifPutLine(g, p, static_cast<int>(img.largura));
    };
    // The flag in the image descriptor only declares interlacing: the rows must be sent in pass
    // order by the caller. For a height of 10 that is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (o.entrelacado) {
      const int inicio[] = {0, 4, 2, 1}, passo[] = {8, 8, 4, 2};
      for (int pa = 0; pa < 4; ++pa)
        for (std::uint32_t y = static_cast<std::uint32_t>(inicio[pa]); y < img.altura;
             y += static_cast<std::uint32_t>(passo[pa]))
          linha(y);
    } else {
      for (std::uint32_t y = 0; y < img.altura; ++y) linha(y);
    }
  }
  // Writes the trailer, so `saida` is a complete file only after this call.
  EGifCloseFile(g, &erro);
  GifFreeMapObject(mapa);
  return saida;
}

// ---- TIFF ----

struct MemoriaTiff {
  Bytes dados;
  // libtiff moves this back to fill in offsets it learns later, so writes land at `pos` instead of
  // being appended.
  std::uint64_t pos = 0;
};

struct OpcoesTiff {
  std::uint32_t linhas_por_faixa = 0;  // 0: one strip for the whole image
  std::uint32_t ladrilho = 0;          // tile side (multiple of 16); 0: strips
  // Only the tag changes; the pixels are stored in the picture's own order, whatever the value.
  std::uint16_t orientacao = ORIENTATION_TOPLEFT;
  bool lzw = false;
};

inline Bytes tiff(const Rgb& img, const OpcoesTiff& o = {}) {
  MemoriaTiff m;
  TIFF* t = TIFFClientOpen(
      "mem", "w", &m,
      [](thandle_t h, void* d, tmsize_t n) -> tmsize_t {
        auto* mm = static_cast<MemoriaTiff*>(h);
        // Cuts the read at the end of the data: with 10 bytes, `pos` 8 and n 4, k is 2. A position
        // past the end gives 0 instead of an underflow.
        const auto k = std::min<std::uint64_t>(static_cast<std::uint64_t>(n),
                                               mm->dados.size() - std::min<std::uint64_t>(mm->pos, mm->dados.size()));
        std::memcpy(d, mm->dados.data() + mm->pos, k);
        mm->pos += k;
        return static_cast<tmsize_t>(k);
      },
      [](thandle_t h, void* d, tmsize_t n) -> tmsize_t {
        auto* mm = static_cast<MemoriaTiff*>(h);
        // Grows the file only when the write passes its end; a rewrite in the middle leaves the
        // size alone, and a gap left by a seek is filled with zeros.
        if (mm->pos + static_cast<std::uint64_t>(n) > mm->dados.size())
          mm->dados.resize(mm->pos + static_cast<std::uint64_t>(n));
        std::memcpy(mm->dados.data() + mm->pos, d, static_cast<std::size_t>(n));
        mm->pos += static_cast<std::uint64_t>(n);
        return n;
      },
      [](thandle_t h, toff_t off, int w) -> toff_t {
        auto* mm = static_cast<MemoriaTiff*>(h);
        mm->pos = (w == SEEK_SET ? 0 : w == SEEK_CUR ? mm->pos : mm->dados.size()) + off;
        return mm->pos;
      },
      [](thandle_t) { return 0; }, [](thandle_t h) -> toff_t { return static_cast<MemoriaTiff*>(h)->dados.size(); },
      [](thandle_t, void**, toff_t*) { return 0; }, [](thandle_t, void*, toff_t) {});
  // The layout tags must be set before the first tile or row is written, as libtiff sizes its
  // buffers from them.
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, img.largura);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, img.altura);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, o.orientacao);
  TIFFSetField(t, TIFFTAG_COMPRESSION, o.lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
  if (o.ladrilho) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, o.ladrilho);
    TIFFSetField(t, TIFFTAG_TILELENGTH, o.ladrilho);
    std::vector<std::uint8_t> ladrilho(static_cast<std::size_t>(o.ladrilho) * o.ladrilho * 3);
    for (std::uint32_t ty = 0; ty < img.altura; ty += o.ladrilho)
      for (std::uint32_t tx = 0; tx < img.largura; tx += o.ladrilho) {
        // Tiles are always full size, so those at the right and bottom edges are padded with
        // zeros. A picture 20 wide with tiles of 16 gets a second column holding 4 real pixels and
        // 12 of padding; without the clearing, the previous tile would show there.
        std::fill(ladrilho.begin(), ladrilho.end(), 0);
        for (std::uint32_t y = ty; y < std::min(img.altura, ty + o.ladrilho); ++y)
          for (std::uint32_t x = tx; x < std::min(img.largura, tx + o.ladrilho); ++x)
            std::memcpy(&ladrilho[((y - ty) * o.ladrilho + (x - tx)) * 3], img.em(x, y), 3);
        TIFFWriteTile(t, ladrilho.data(), tx, ty, 0, 0);
      }
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, o.linhas_por_faixa ? o.linhas_por_faixa : img.altura);
    for (std::uint32_t y = 0; y < img.altura; ++y) TIFFWriteScanline(t, const_cast<std::uint8_t*>(img.em(0, y)), y, 0);
  }
  // Writes what is still buffered and the directory through the callbacks, so `m` must outlive `t`
  // and is complete only now.
  TIFFClose(t);
  return m.dados;
}

// ---- BMP ----

struct OpcoesBmp {
  unsigned bits = 24;    // 1, 4, 8 (palette of the picture's colours), 16 (5-6-5 bit fields), 24, 32
  bool de_cima = false;  // negative height: top row first
  // Size in bytes of the header after the 14-byte file header. At least 40, because fields up to
  // offset 49 are always written; what a larger one adds stays zero, apart from the masks of
  // 16-bit files.
  std::uint32_t cabecalho = 40;
};

// BMP numbers are little-endian: the low byte goes first, whatever the machine. The vector must
// already reach `pos + 1`.
inline void por_u16(Bytes& b, std::size_t pos, std::uint32_t v) {
  b[pos] = static_cast<std::uint8_t>(v);
  b[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void por_u32(Bytes& b, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Computes the whole layout first, allocates it zeroed, then fills it in: file header, info
// header, masks or palette, rows. Bytes not written below, such as row padding and the palette's
// fourth byte, rely on that zeroing.
inline Bytes bmp(const Rgb& img, const OpcoesBmp& o = {}) {
  std::vector<std::array<std::uint8_t, 3>> cores;
  std::vector<std::uint32_t> indices;
  if (o.bits <= 8) {
    for (std::size_t i = 0; i < img.px.size(); i += 3) {
      const std::array<std::uint8_t, 3> c{img.px[i], img.px[i + 1], img.px[i + 2]};
      std::size_t k = 0;
      while (k < cores.size() && cores[k] != c) ++k;
      if (k == cores.size()) cores.push_back(c);
      if (k >= (1u << o.bits)) throw std::runtime_error("bmp: cores demais para a paleta");
      indices.push_back(static_cast<std::uint32_t>(k));
    }
  }
  const bool campos = o.bits == 16;
  const std::size_t paleta = o.bits <= 8 ? cores.size() * 4 : 0;
  // With a 40-byte header the three masks follow it and need 12 bytes of their own. A longer
  // header has room for them inside, at the same offset 54, so nothing is added.
  const std::size_t mascaras = campos && o.cabecalho == 40 ? 12 : 0;
  const std::size_t inicio = 14 + o.cabecalho + mascaras + paleta;
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  const std::size_t passo = (img.largura * o.bits + 31) / 32 * 4;
  Bytes b(inicio + passo * img.altura, 0);
  b[0] = 'B';
  b[1] = 'M';
  por_u32(b, 2, static_cast<std::uint32_t>(b.size()));
  por_u32(b, 10, static_cast<std::uint32_t>(inicio));
  por_u32(b, 14, o.cabecalho);
  por_u32(b, 18, img.largura);
  // A top-down file stores the height negated, in two's complement: 2 becomes 0xFFFFFFFE.
  por_u32(b, 22, o.de_cima ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(img.altura)) : img.altura);
  por_u16(b, 26, 1);
  por_u16(b, 28, o.bits);
  // 3 announces bit fields, so that readers take the masks from the file; 0 is uncompressed.
  por_u32(b, 30, campos ? 3 : 0);
  por_u32(b, 46, static_cast<std::uint32_t>(cores.size()));
  if (campos) {
    por_u32(b, 54, 0xF800);
    por_u32(b, 58, 0x07E0);
    por_u32(b, 62, 0x001F);
  }
  for (std::size_t k = 0; k < cores.size(); ++k) {
    const std::size_t p = 14 + o.cabecalho + k * 4;
    b[p] = cores[k][2];
    b[p + 1] = cores[k][1];
    b[p + 2] = cores[k][0];
  }
  for (std::uint32_t y = 0; y < img.altura; ++y) {
    // Bottom-up is the usual order: with a height of 3, picture row 0 goes to stored row 2.
    const std::uint32_t linha = o.de_cima ? y : img.altura - 1 - y;
    std::uint8_t* d = b.data() + inicio + passo * linha;
    for (std::uint32_t x = 0; x < img.largura; ++x) {
      const std::uint8_t* c = img.em(x, y);
      switch (o.bits) {
        case 24:
          d[x * 3] = c[2];
          d[x * 3 + 1] = c[1];
          d[x * 3 + 2] = c[0];
          break;
        case 32:
          d[x * 4] = c[2];
          d[x * 4 + 1] = c[1];
          d[x * 4 + 2] = c[0];
          d[x * 4 + 3] = 255;
          break;
        case 16: {
          // Keeps the top 5, 6 and 5 bits, matching the masks above. (255, 128, 0) gives 31 << 11
          // | 32 << 5 = 0xFC00, stored as 00 FC.
          const std::uint32_t v = (c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3);
          d[x * 2] = static_cast<std::uint8_t>(v);
          d[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        default: {
          const std::uint32_t idx = indices[static_cast<std::size_t>(y) * img.largura + x];
          const std::size_t bit = static_cast<std::size_t>(x) * o.bits;
          // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0, sharing a byte; the OR keeps the neighbour already there.
          d[bit / 8] |= static_cast<std::uint8_t>(idx << (8 - o.bits - bit % 8));
        }
      }
    }
  }
  return b;
}

// ---- WebP ----

inline Bytes webp(const Rgb& img, bool sem_perda = true) {
  // Stays null if the encoder fails; the size is then 0 and the result is an empty vector, with no
  // exception.
  std::uint8_t* saida = nullptr;
  const int passo = static_cast<int>(img.largura * 3);
  // The lossless form gives back the exact pixels; the lossy one uses quality 90.
  const std::size_t n = sem_perda ? WebPEncodeLosslessRGB(img.px.data(), static_cast<int>(img.largura),
                                                          static_cast<int>(img.altura), passo, &saida)
                                  : WebPEncodeRGB(img.px.data(), static_cast<int>(img.largura),
                                                  static_cast<int>(img.altura), passo, 90, &saida);
  Bytes b(saida, saida + n);
  WebPFree(saida);
  return b;
}

// CRC-32 (as PNG and ZIP use it), for patching headers in tests.
inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  // Inverting on entry and on exit lets a result be passed back in as `crc` to continue over the
  // next block: a chunk's type and data can be summed in two calls.
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // `0u - (crc & 1u)` is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for set bits, without a branch. The bytes of "123456789" give 0xCBF43926.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace apoio
