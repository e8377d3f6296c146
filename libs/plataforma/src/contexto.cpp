/*
 * Builds the context the application starts from: fixed product names, the version, one default
 * window, the content policy, the embedded files and the window icons. gerar_contexto drives it,
 * sending the files down the icon path (find the compressed logo, decompress, decode to RGBA, fit
 * into squares) and the version text to the parser. A missing or undecodable logo just leaves the
 * icon list empty, while a version that does not parse throws.
 */
#include "plataforma/contexto.hpp"

#include <charconv>
#include <stdexcept>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "icone.hpp"

namespace plataforma {
namespace {

// A numeric identifier of the version: digits only, no leading zero unless it is "0".
std::optional<std::uint64_t> numero(std::string_view t) {
  if (t.empty() || (t.size() > 1 && t.front() == '0')) return std::nullopt;
  std::uint64_t v = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Both tests are needed: "12a" parses without error but stops before the end, and a number too
  // large for 64 bits reports its overflow only through erro.
  if (erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
  return v;
}

// Accepts dot-separated, non-empty identifiers of ASCII letters, digits and hyphens. With
// sem_zero_a_esquerda, an all-digit one may not have a leading zero: "rc.01" fails, while "rc.0"
// and "rc.01a" pass.
bool identificadores_validos(std::string_view t, bool sem_zero_a_esquerda) {
  if (t.empty()) return false;
  std::size_t inicio = 0;
  // The bound includes the size so that a trailing dot is caught: for "a." inicio becomes 2, and
  // the empty part found there is refused.
  while (inicio <= t.size()) {
    const auto ponto = t.find('.', inicio);
    const auto parte = t.substr(inicio, ponto == std::string_view::npos ? std::string_view::npos : ponto - inicio);
    if (parte.empty()) return false;
    bool so_digitos = true;
    for (const char c : parte) {
      const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
      if (!alnum) return false;
      so_digitos = so_digitos && c >= '0' && c <= '9';
    }
    if (sem_zero_a_esquerda && so_digitos && parte.size() > 1 && parte.front() == '0') return false;
    if (ponto == std::string_view::npos) break;
    inicio = ponto + 1;
  }
  return true;
}

}  // namespace

std::optional<VersaoSemantica> ler_versao_semantica(std::string_view texto) {
  VersaoSemantica v;
  // The build part is cut off before any hyphen is looked for, since it may hold hyphens itself:
  // "1.2.3+a-b" has build "a-b" and no pre-release.
  if (const auto mais = texto.find('+'); mais != std::string_view::npos) {
    v.compilacao = std::string(texto.substr(mais + 1));
    if (!identificadores_validos(v.compilacao, false)) return std::nullopt;
    texto = texto.substr(0, mais);
  }
  if (const auto menos = texto.find('-'); menos != std::string_view::npos) {
    v.pre_lancamento = std::string(texto.substr(menos + 1));
    if (!identificadores_validos(v.pre_lancamento, true)) return std::nullopt;
    texto = texto.substr(0, menos);
  }
  const auto p1 = texto.find('.');
  const auto p2 = p1 == std::string_view::npos ? p1 : texto.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return std::nullopt;
  const auto a = numero(texto.substr(0, p1));
  const auto b = numero(texto.substr(p1 + 1, p2 - p1 - 1));
  const auto c = numero(texto.substr(p2 + 1));
  if (!a || !b || !c) return std::nullopt;
  v.maior = *a;
  v.menor = *b;
  v.correcao = *c;
  return v;
}

std::optional<ImagemRGBA> logo_da_pagina(const ArquivosEmbutidos& arquivos) {
  std::optional<std::string_view> comprimido;
  for (const auto& e : arquivos.entradas) {
    // The loop does not stop at a match, so the last matching entry wins.
    if (e.caminho.starts_with("/assets/logo-") && e.caminho.ends_with(".png")) comprimido = e.comprimido;
  }
  if (!comprimido) return std::nullopt;
  const auto png = descomprimir_brotli(*comprimido);
  if (!png) return std::nullopt;

  GdkPixbufLoader* leitor = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!leitor) return std::nullopt;
  const bool lido =
      gdk_pixbuf_loader_write(leitor, reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr) &&
      gdk_pixbuf_loader_close(leitor, nullptr);
  // The loader owns this pixbuf, so the pixels are copied out before the loader is released below.
  GdkPixbuf* pixbuf = lido ? gdk_pixbuf_loader_get_pixbuf(leitor) : nullptr;
  std::optional<ImagemRGBA> imagem;
  if (pixbuf && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
      gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB) {
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    const int canais = gdk_pixbuf_get_n_channels(pixbuf);
    const int passo = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* px = gdk_pixbuf_read_pixels(pixbuf);
    if (w > 0 && h > 0 && (canais == 3 || canais == 4)) {
      ImagemRGBA img;
      img.largura = static_cast<std::uint32_t>(w);
      img.altura = static_cast<std::uint32_t>(h);
      img.pixels.reserve(static_cast<std::size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride, not by width times channels, because they may end in
        // padding.
        const guchar* linha = px + static_cast<std::size_t>(y) * passo;
        for (int x = 0; x < w; ++x) {
          const guchar* p = linha + static_cast<std::size_t>(x) * canais;
          // An image without alpha gets 255, fully opaque, so the result has four bytes per pixel
          // either way.
          img.pixels.insert(img.pixels.end(), {p[0], p[1], p[2], canais == 4 ? p[3] : guchar{255}});
        }
      }
      imagem = std::move(img);
    }
  }
  g_object_unref(leitor);
  return imagem;
}

std::vector<ImagemRGBA> icones_da_janela(const ArquivosEmbutidos& arquivos) {
  const auto logo = logo_da_pagina(arquivos);
  if (!logo) return {};
  // The same squares, made the same way, as the icons installed with the program.
  const icone::Imagem origem{logo->largura, logo->altura, logo->pixels};
  std::vector<ImagemRGBA> icones;
  for (const std::uint32_t lado : TAMANHOS_DO_ICONE) {
    auto quadrado = icone::em_quadrado(origem, lado);
    icones.push_back(ImagemRGBA{std::move(quadrado.rgba), quadrado.largura, quadrado.altura});
  }
  return icones;
}

ContextoGerado gerar_contexto(const ArquivosEmbutidos& arquivos, std::string_view versao) {
  ContextoGerado c;
  c.nome_do_produto = "Qorvel Photos";
  c.versao = std::string(versao);
  c.identificador = "com.qorvel.photos";
  c.janelas.push_back(ConfiguracaoJanela{});
  c.politica = politica_com_hashes(arquivos.hashes_csp);
  c.arquivos = arquivos;
  c.icones = icones_da_janela(arquivos);
  const auto v = ler_versao_semantica(c.versao);
  if (!v) throw std::invalid_argument("invalid semantic version `" + c.versao + "`");
  c.pacote = InfoDoPacote{c.nome_do_produto, *v, "", "Qorvel Photos: o app com telas", "qorvel-photos-app"};
  return c;
}

}  // namespace plataforma
