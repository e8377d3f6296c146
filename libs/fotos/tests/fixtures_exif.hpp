#pragma once
// Hand-built EXIF blocks (TIFF structures) and the five containers that carry them: JPEG, PNG, WebP, HEIF and
// TIFF itself.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "apoio/pasta_temporaria.hpp"

namespace fixtures_exif {

using apoio::Bytes;
using apoio::bytes_de;

// One TIFF field: the value bytes are given as they go into the file (numbers already in the file's byte order,
// see `anexar`).
struct CampoTiff {
  std::uint16_t tag = 0;
  std::uint16_t tipo = 0;
  std::uint32_t contagem = 0;
  Bytes valor;
};

inline void anexar(Bytes& b, std::uint64_t v, int n, bool le) {
  for (int k = 0; k < n; ++k) {
    const int desloc = le ? 8 * k : 8 * (n - 1 - k);
    b.push_back(static_cast<std::uint8_t>((v >> desloc) & 0xFF));
  }
}
inline void escrever_em(Bytes& b, std::size_t pos, std::uint64_t v, int n, bool le) {
  for (int k = 0; k < n; ++k) {
    const int desloc = le ? 8 * k : 8 * (n - 1 - k);
    b[pos + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((v >> desloc) & 0xFF);
  }
}

// An ASCII field holding the text and a NUL.
inline CampoTiff ascii(std::uint16_t tag, std::string_view texto) {
  CampoTiff c{tag, 2, static_cast<std::uint32_t>(texto.size() + 1), Bytes(texto.begin(), texto.end())};
  c.valor.push_back(0);
  return c;
}

inline constexpr std::uint16_t TAG_DATA_ORIGINAL = 0x9003;
inline constexpr std::uint16_t TAG_DATA_DIGITALIZADA = 0x9004;
inline constexpr std::uint16_t TAG_DATA = 0x0132;

// A TIFF block: IFD0 (with a pointer to the Exif sub-directory when `exif` is not empty), optionally IFD1, and the
// values that do not fit their entries after the directories.
inline Bytes montar_tiff(bool le, const std::vector<CampoTiff>& ifd0_campos, const std::vector<CampoTiff>& exif = {},
                         const std::vector<CampoTiff>& ifd1 = {}) {
  std::vector<CampoTiff> ifd0 = ifd0_campos;
  if (!exif.empty()) ifd0.push_back({0x8769, 4, 1, Bytes(4, 0)});  // filled in below
  const auto tamanho_ifd = [](std::size_t n) { return 2 + 12 * n + 4; };
  const std::size_t off_ifd0 = 8;
  const std::size_t off_exif = off_ifd0 + tamanho_ifd(ifd0.size());
  const std::size_t off_ifd1 = off_exif + (exif.empty() ? 0 : tamanho_ifd(exif.size()));
  std::size_t off_dados = off_ifd1 + (ifd1.empty() ? 0 : tamanho_ifd(ifd1.size()));
  if (!exif.empty()) {
    Bytes p;
    anexar(p, off_exif, 4, le);
    ifd0.back().valor = p;
  }

  Bytes b;
  b.push_back(le ? 'I' : 'M');
  b.push_back(le ? 'I' : 'M');
  anexar(b, 42, 2, le);
  anexar(b, off_ifd0, 4, le);
  Bytes dados;
  const auto diretorio = [&](const std::vector<CampoTiff>& campos, std::size_t proximo) {
    anexar(b, campos.size(), 2, le);
    for (const auto& c : campos) {
      anexar(b, c.tag, 2, le);
      anexar(b, c.tipo, 2, le);
      anexar(b, c.contagem, 4, le);
      if (c.valor.size() <= 4) {
        Bytes v = c.valor;
        v.resize(4, 0);
        b.insert(b.end(), v.begin(), v.end());
      } else {
        anexar(b, off_dados + dados.size(), 4, le);
        dados.insert(dados.end(), c.valor.begin(), c.valor.end());
        if (dados.size() % 2) dados.push_back(0);
      }
    }
    anexar(b, proximo, 4, le);
  };
  diretorio(ifd0, ifd1.empty() ? 0 : off_ifd1);
  if (!exif.empty()) diretorio(exif, 0);
  if (!ifd1.empty()) diretorio(ifd1, 0);
  b.insert(b.end(), dados.begin(), dados.end());
  return b;
}

inline Bytes juntar(std::initializer_list<Bytes> partes) {
  Bytes r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

inline Bytes jpeg_com_exif(const Bytes& tiff) {
  Bytes app1 = {0xFF, 0xE1};
  anexar(app1, tiff.size() + 8, 2, false);
  const Bytes id = {'E', 'x', 'i', 'f', 0, 0};
  return juntar({{0xFF, 0xD8},
                 {0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00},
                 app1,
                 id,
                 tiff,
                 {0xFF, 0xDA, 0x00, 0x02, 0x11, 0x22, 0xFF, 0xD9}});
}

inline Bytes chunk_png(std::string_view tipo, const Bytes& dados) {
  Bytes c;
  anexar(c, dados.size(), 4, false);
  c.insert(c.end(), tipo.begin(), tipo.end());
  c.insert(c.end(), dados.begin(), dados.end());
  anexar(c, 0, 4, false);  // the reader does not check CRCs
  return c;
}

inline Bytes png_com_exif(const Bytes& tiff) {
  return juntar({{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
                 chunk_png("IHDR", Bytes(13, 0)),
                 chunk_png("eXIf", tiff),
                 chunk_png("IDAT", Bytes(7, 1)),
                 chunk_png("IEND", {})});
}

inline Bytes chunk_riff(std::string_view tipo, const Bytes& dados) {
  Bytes c(tipo.begin(), tipo.end());
  anexar(c, dados.size(), 4, true);
  c.insert(c.end(), dados.begin(), dados.end());
  if (dados.size() % 2) c.push_back(0);
  return c;
}

inline Bytes webp_com_exif(const Bytes& tiff) {
  Bytes corpo = juntar(
      {bytes_de("WEBP"), chunk_riff("VP8X", Bytes(10, 0)), chunk_riff("VP8 ", Bytes(11, 2)), chunk_riff("EXIF", tiff)});
  Bytes r = bytes_de("RIFF");
  anexar(r, corpo.size(), 4, true);
  r.insert(r.end(), corpo.begin(), corpo.end());
  return r;
}

inline Bytes caixa(std::string_view tipo, const Bytes& corpo) {
  Bytes c;
  anexar(c, corpo.size() + 8, 4, false);
  c.insert(c.end(), tipo.begin(), tipo.end());
  c.insert(c.end(), corpo.begin(), corpo.end());
  return c;
}

// A HEIF file whose Exif item lives in 'mdat' (iloc version 0), or in 'idat' (iloc version 1, construction
// method 1). The item starts with the offset to the TIFF header, here 6 to skip "Exif\0\0".
inline Bytes heif_com_exif(const Bytes& tiff, bool em_idat = false, const char* marca = "mif1") {
  const Bytes item = juntar({{0, 0, 0, 6}, {'E', 'x', 'i', 'f', 0, 0}, tiff});
  const Bytes ftyp = caixa("ftyp", juntar({bytes_de("heic"), {0, 0, 0, 0}, bytes_de(marca), bytes_de("heic")}));
  const auto infe = [](std::uint16_t id, std::string_view tipo) {
    Bytes c = {2, 0, 0, 0};
    anexar(c, id, 2, false);
    anexar(c, 0, 2, false);
    c.insert(c.end(), tipo.begin(), tipo.end());
    c.push_back(0);  // empty item name
    return caixa("infe", c);
  };
  const Bytes iinf = caixa("iinf", juntar({{0, 0, 0, 0, 0, 2}, infe(1, "hvc1"), infe(2, "Exif")}));
  const Bytes hdlr = caixa("hdlr", juntar({{0, 0, 0, 0, 0, 0, 0, 0}, bytes_de("pict"), Bytes(13, 0)}));
  const auto iloc_com = [&](std::uint32_t offset_exif) {
    Bytes c;
    if (!em_idat) {
      c = {0, 0, 0, 0, 0x44, 0x00};  // version 0, offset and length in 4 bytes, no base offset
      anexar(c, 2, 2, false);
      // item 1: a 2-byte extent at offset 0 (never read)
      anexar(c, 1, 2, false);
      anexar(c, 0, 2, false);
      anexar(c, 1, 2, false);
      anexar(c, 0, 4, false);
      anexar(c, 2, 4, false);
      anexar(c, 2, 2, false);
      anexar(c, 0, 2, false);
      anexar(c, 1, 2, false);
      anexar(c, offset_exif, 4, false);
      anexar(c, item.size(), 4, false);
    } else {
      c = {1, 0, 0, 0, 0x44, 0x00};  // version 1
      anexar(c, 1, 2, false);
      anexar(c, 2, 2, false);
      anexar(c, 1, 2, false);  // construction method 1: inside idat
      anexar(c, 0, 2, false);
      // two extents that together make the item
      anexar(c, 2, 2, false);
      anexar(c, 0, 4, false);
      anexar(c, 5, 4, false);
      anexar(c, 5, 4, false);
      anexar(c, item.size() - 5, 4, false);
    }
    return caixa("iloc", c);
  };
  const auto meta_com = [&](std::uint32_t offset_exif) {
    Bytes corpo = juntar({{0, 0, 0, 0}, hdlr, iinf, iloc_com(offset_exif)});
    if (em_idat) corpo = juntar({corpo, caixa("idat", item)});
    return caixa("meta", corpo);
  };
  const std::size_t antes_mdat = ftyp.size() + meta_com(0).size();
  const Bytes mdat = caixa("mdat", em_idat ? Bytes(4, 0) : item);
  return juntar({ftyp, meta_com(static_cast<std::uint32_t>(antes_mdat + 8)), mdat});
}

}  // namespace fixtures_exif
