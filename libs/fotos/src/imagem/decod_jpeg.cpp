// JPEG through libjpeg-turbo, read one scanline at a time. libjpeg reports errors by longjmp: every call
// into it runs inside `protegido`, whose frame and the lambda's hold nothing that needs a destructor.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

namespace {

struct ErroJpeg {
  jpeg_error_mgr pub;
  std::jmp_buf salto;
};

[[noreturn]] void sair_com_erro(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErroJpeg*>(cinfo->err)->salto, 1); }

// Warnings that say nothing about the pixels. Everything else libjpeg warns about (premature end, corrupt
// data, bad Huffman codes) means it filled in pixels it never read, so the image counts as undecodable.
bool aviso_inofensivo(int codigo) {
  return codigo == JWRN_EXTRANEOUS_DATA || codigo == JWRN_JFIF_MAJOR || codigo == JWRN_ADOBE_XFORM;
}

void mensagem(j_common_ptr cinfo, int nivel) {
  if (nivel < 0 && !aviso_inofensivo(cinfo->err->msg_code)) sair_com_erro(cinfo);
}

void calar(j_common_ptr) {}

void preparar_erros(ErroJpeg& erro) {
  jpeg_std_error(&erro.pub);
  erro.pub.error_exit = sair_com_erro;
  erro.pub.emit_message = mensagem;
  erro.pub.output_message = calar;
}

template <class F>
bool protegido(ErroJpeg& erro, F&& f) {
  if (setjmp(erro.salto) != 0) return false;
  f();
  return true;
}

struct Descompressor {
  jpeg_decompress_struct cinfo{};
  ErroJpeg erro{};
  bool criado = false;
  ~Descompressor() {
    if (criado) jpeg_destroy_decompress(&cinfo);
  }
};

struct Compressor {
  jpeg_compress_struct cinfo{};
  ErroJpeg erro{};
  bool criado = false;
  unsigned char* saida = nullptr;
  unsigned long tamanho = 0;
  ~Compressor() {
    if (criado) jpeg_destroy_compress(&cinfo);
    std::free(saida);
  }
};

std::uint8_t produto_255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

}  // namespace

bool decodificar_jpeg(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  Descompressor d;
  d.cinfo.err = &d.erro.pub;
  preparar_erros(d.erro);
  const bool cabecalho_lido = protegido(d.erro, [&] {
    jpeg_create_decompress(&d.cinfo);
    d.criado = true;
    jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.cinfo, TRUE);
  });
  if (!cabecalho_lido) return false;

  // Colour stays colour: libjpeg's own grey uses other weights than the hash does.
  Cabecalho cab;
  cab.largura = d.cinfo.image_width;
  cab.altura = d.cinfo.image_height;
  bool cmyk = false;
  switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      d.cinfo.out_color_space = JCS_GRAYSCALE;
      cab.formato = Formato::L8;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      d.cinfo.out_color_space = JCS_CMYK;
      cab.formato = Formato::RGB8;
      cmyk = true;
      break;
    default:
      d.cinfo.out_color_space = JCS_RGB;
      cab.formato = Formato::RGB8;
      break;
  }
  const unsigned bpp = canais(cab.formato);
  if (!cabe_no_limite(cab.largura, cab.altura, bpp)) return false;
  // libjpeg's own working memory (coefficient buffers of progressive files) gets what the pixels leave.
  const std::uint64_t pixels = static_cast<std::uint64_t>(cab.largura) * cab.altura * bpp;
  // (0 would mean "no limit" to libjpeg, so an image that takes the whole allowance leaves it 1 byte.)
  d.cinfo.mem->max_memory_to_use = static_cast<long>(std::max<std::uint64_t>(LIMITE_MEMORIA_IMAGEM - pixels, 1));
  if (!receptor.inicio(cab)) return false;

  const unsigned componentes_saida = cmyk ? 4 : bpp;
  std::vector<std::uint8_t> fila(static_cast<std::size_t>(cab.largura) * componentes_saida);
  std::vector<std::uint8_t> rgb(cmyk ? static_cast<std::size_t>(cab.largura) * 3 : 0);
  const bool invertido = d.cinfo.saw_Adobe_marker;  // Adobe writes CMYK inverted
  JSAMPROW linha = fila.data();
  std::uint8_t* convertida = rgb.data();
  const std::uint32_t largura = cab.largura;

  return protegido(d.erro, [&] {
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
      const JDIMENSION y = d.cinfo.output_scanline;
      if (jpeg_read_scanlines(&d.cinfo, &linha, 1) != 1) sair_com_erro(reinterpret_cast<j_common_ptr>(&d.cinfo));
      if (!cmyk) {
        receptor.linha(y, linha);
        continue;
      }
      for (std::uint32_t x = 0; x < largura; ++x) {
        const std::uint8_t* p = linha + static_cast<std::size_t>(x) * 4;
        const unsigned k = invertido ? p[3] : 255u - p[3];
        for (unsigned c = 0; c < 3; ++c) {
          const unsigned v = invertido ? p[c] : 255u - p[c];
          convertida[x * 3 + c] = produto_255(v, k);
        }
      }
      receptor.linha(y, convertida);
    }
    jpeg_finish_decompress(&d.cinfo);
  });
}

std::optional<std::vector<std::uint8_t>> codificar_jpeg(std::span<const std::uint8_t> rgb, std::uint32_t largura,
                                                        std::uint32_t altura, int qualidade) {
  if (largura == 0 || altura == 0 || largura > JPEG_MAX_DIMENSION || altura > JPEG_MAX_DIMENSION) return std::nullopt;
  if (rgb.size() != static_cast<std::size_t>(largura) * altura * 3) return std::nullopt;
  Compressor c;
  c.cinfo.err = &c.erro.pub;
  preparar_erros(c.erro);
  const bool ok = protegido(c.erro, [&] {
    jpeg_create_compress(&c.cinfo);
    c.criado = true;
    jpeg_mem_dest(&c.cinfo, &c.saida, &c.tamanho);
    c.cinfo.image_width = largura;
    c.cinfo.image_height = altura;
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    // Standard tables scaled to the quality, capped to baseline; standard Huffman tables.
    jpeg_set_quality(&c.cinfo, qualidade, TRUE);
    c.cinfo.optimize_coding = FALSE;
    for (int i = 0; i < c.cinfo.num_components; ++i) {
      c.cinfo.comp_info[i].h_samp_factor = 1;
      c.cinfo.comp_info[i].v_samp_factor = 1;
    }
    c.cinfo.write_JFIF_header = TRUE;
    c.cinfo.density_unit = 0;
    c.cinfo.X_density = 1;
    c.cinfo.Y_density = 1;
    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
      JSAMPROW linha = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(c.cinfo.next_scanline) * largura * 3);
      jpeg_write_scanlines(&c.cinfo, &linha, 1);
    }
    jpeg_finish_compress(&c.cinfo);
  });
  if (!ok || c.saida == nullptr) return std::nullopt;
  return std::vector<std::uint8_t>(c.saida, c.saida + c.tamanho);
}

}  // namespace fotos::decod
