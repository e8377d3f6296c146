// TIFF through libtiff's RGBA interface, one strip or tile row at a time, first page only. The requested
// orientation is the file's own, so libtiff hands the rows over as stored, without any flip.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

namespace {

struct Fonte {
  std::span<const std::uint8_t> bytes;
  std::uint64_t posicao = 0;
  bool erro = false;
};

tmsize_t ler(thandle_t h, void* destino, tmsize_t n) {
  auto* f = static_cast<Fonte*>(h);
  if (n <= 0 || f->posicao >= f->bytes.size()) return 0;
  const auto k = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), f->bytes.size() - f->posicao);
  std::memcpy(destino, f->bytes.data() + f->posicao, k);
  f->posicao += k;
  return static_cast<tmsize_t>(k);
}
tmsize_t escrever(thandle_t, void*, tmsize_t) { return 0; }
toff_t posicionar(thandle_t h, toff_t deslocamento, int origem) {
  auto* f = static_cast<Fonte*>(h);
  std::uint64_t base = 0;
  if (origem == SEEK_CUR)
    base = f->posicao;
  else if (origem == SEEK_END)
    base = f->bytes.size();
  if (deslocamento > UINT64_MAX - base) return static_cast<toff_t>(-1);
  f->posicao = base + deslocamento;
  return f->posicao;
}
int fechar(thandle_t) { return 0; }
toff_t tamanho(thandle_t h) { return static_cast<Fonte*>(h)->bytes.size(); }
// The bytes are handed over as a read-only mapping, as libtiff gets from a file mapped PROT_READ: it never
// writes into a mapping. (Without one, libtiff 4.5 rejects valid uncompressed tiles.)
int mapear(thandle_t h, void** base, toff_t* n) {
  auto* f = static_cast<Fonte*>(h);
  *base = const_cast<std::uint8_t*>(f->bytes.data());
  *n = f->bytes.size();
  return 1;
}
void desmapear(thandle_t, void*, toff_t) {}

int registrar_erro(TIFF*, void* dados, const char*, const char*, va_list) {
  static_cast<Fonte*>(dados)->erro = true;
  return 1;  // handled: nothing reaches stderr
}
int calar_aviso(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The process-wide handlers would print to stderr for the few messages no handle owns yet.
void silenciar_globalmente() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

struct Arquivo {
  TIFF* tif = nullptr;
  TIFFOpenOptions* opcoes = nullptr;
  TIFFRGBAImage img{};
  bool img_iniciada = false;
  ~Arquivo() {
    if (img_iniciada) TIFFRGBAImageEnd(&img);
    if (tif) TIFFClose(tif);
    if (opcoes) TIFFOpenOptionsFree(opcoes);
  }
};

}  // namespace

namespace {

void para_rgb(const std::uint32_t* p, std::uint32_t largura, std::uint8_t* rgb) {
  for (std::uint32_t x = 0; x < largura; ++x) {
    rgb[x * 3] = static_cast<std::uint8_t>(TIFFGetR(p[x]));
    rgb[x * 3 + 1] = static_cast<std::uint8_t>(TIFFGetG(p[x]));
    rgb[x * 3 + 2] = static_cast<std::uint8_t>(TIFFGetB(p[x]));
  }
}

// Row by row: libtiff decodes each strip as it goes, holding only its compressed bytes (mapped, not copied),
// and the same conversion routine that libtiff's own strip reader calls turns each row into pixels, so the
// result is the strip reader's. For strips too large to hold beside the image.
bool por_linhas(Arquivo& a, const Cabecalho& cab, Receptor& receptor, const Fonte& fonte) {
  const tmsize_t tamanho_linha = TIFFScanlineSize(a.tif);
  if (tamanho_linha <= 0) return false;
  std::vector<std::uint8_t> linha(static_cast<std::size_t>(tamanho_linha));
  std::vector<std::uint32_t> raster(cab.largura);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(cab.largura) * 3);
  for (std::uint32_t y = 0; y < cab.altura; ++y) {
    if (TIFFReadScanline(a.tif, linha.data(), y, 0) < 0 || fonte.erro) return false;
    a.img.put.contig(&a.img, raster.data(), 0, y, cab.largura, 1, 0, 0, linha.data());
    para_rgb(raster.data(), cab.largura, rgb.data());
    receptor.linha(y, rgb.data());
  }
  return true;
}

}  // namespace

bool decodificar_tiff(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  return decodificar_tiff(bytes, receptor, ModoTiff::automatico);
}

bool decodificar_tiff(std::span<const std::uint8_t> bytes, Receptor& receptor, ModoTiff modo) {
  silenciar_globalmente();
  Fonte fonte{bytes, 0, false};
  Arquivo a;
  a.opcoes = TIFFOpenOptionsAlloc();
  if (!a.opcoes) return false;
  TIFFOpenOptionsSetErrorHandlerExtR(a.opcoes, registrar_erro, &fonte);
  TIFFOpenOptionsSetWarningHandlerExtR(a.opcoes, calar_aviso, &fonte);
  TIFFOpenOptionsSetMaxSingleMemAlloc(a.opcoes, static_cast<tmsize_t>(LIMITE_MEMORIA_IMAGEM));
  a.tif = TIFFClientOpenExt("memoria", "r", &fonte, ler, escrever, posicionar, fechar, tamanho, mapear, desmapear,
                            a.opcoes);
  if (!a.tif || fonte.erro) return false;

  char mensagem[1024];
  if (!TIFFRGBAImageOK(a.tif, mensagem)) return false;
  if (!TIFFRGBAImageBegin(&a.img, a.tif, 1, mensagem)) return false;
  a.img_iniciada = true;
  a.img.req_orientation = a.img.orientation;

  Cabecalho cab;
  cab.largura = a.img.width;
  cab.altura = a.img.height;
  cab.formato = Formato::RGB8;
  if (!cabe_no_limite(cab.largura, cab.altura, 4)) return false;  // decoded as RGBA

  // Everything else must fit in what the pixels leave of the allowance: the raster of one strip or tile row
  // and the buffer in which libtiff decodes one strip or tile (for separate planes, one per plane).
  const std::uint64_t sobra = LIMITE_MEMORIA_IMAGEM - std::uint64_t{cab.largura} * cab.altura * 4;
  const bool ladrilhado = TIFFIsTiled(a.tif);
  std::uint32_t bloco = 0;
  if (ladrilhado)
    TIFFGetField(a.tif, TIFFTAG_TILELENGTH, &bloco);
  else
    TIFFGetFieldDefaulted(a.tif, TIFFTAG_ROWSPERSTRIP, &bloco);
  bloco = std::clamp<std::uint32_t>(bloco, 1, cab.altura);
  const std::uint64_t pedaco = ladrilhado ? TIFFTileSize64(a.tif) : TIFFStripSize64(a.tif);
  const std::uint64_t planos = a.img.isContig ? 1 : 4;
  const std::uint64_t por_faixas = std::uint64_t{cab.largura} * bloco * 4 + pedaco * planos;
  std::uint16_t fotometria = 0;
  TIFFGetFieldDefaulted(a.tif, TIFFTAG_PHOTOMETRIC, &fotometria);
  // Row by row needs whole rows of contiguous samples: no tiles, no separate planes, no subsampled YCbCr.
  const bool linhas_possiveis = !ladrilhado && a.img.isContig && fotometria != PHOTOMETRIC_YCBCR;
  const bool linhas = linhas_possiveis && (modo == ModoTiff::por_linhas || por_faixas > sobra);
  if (linhas) {
    const std::uint64_t por_linha =
        std::uint64_t{cab.largura} * 4 + static_cast<std::uint64_t>(TIFFScanlineSize64(a.tif));
    if (por_linha > sobra) return false;
  } else if (pedaco == 0 || por_faixas > sobra) {
    return false;  // refused before libtiff allocates anything
  }
  if (!receptor.inicio(cab)) return false;
  if (linhas) return por_linhas(a, cab, receptor, fonte);

  std::vector<std::uint32_t> raster(static_cast<std::size_t>(cab.largura) * bloco);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(cab.largura) * 3);
  for (std::uint32_t y0 = 0; y0 < cab.altura; y0 += bloco) {
    const std::uint32_t n = std::min(bloco, cab.altura - y0);
    a.img.row_offset = static_cast<int>(y0);
    a.img.col_offset = 0;
    if (!TIFFRGBAImageGet(&a.img, raster.data(), cab.largura, n) || fonte.erro) return false;
    for (std::uint32_t r = 0; r < n; ++r) {
      para_rgb(raster.data() + static_cast<std::size_t>(r) * cab.largura, cab.largura, rgb.data());
      receptor.linha(y0 + r, rgb.data());
    }
  }
  return true;
}

}  // namespace fotos::decod
