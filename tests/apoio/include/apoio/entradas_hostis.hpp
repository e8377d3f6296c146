#pragma once
// Generators of hostile inputs that once cost the analysis minutes or gigabytes. Each returns the bytes (or
// writes the files) of one reproducer, small enough to be built inside a test or as a fuzzing seed; the
// comment of each says what is wrong with it and what it used to cost. Header-only, standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace apoio::hostis {

using Bytes = std::vector<std::uint8_t>;

namespace detalhe {

inline void be(Bytes& b, std::uint64_t v, int n) {
  for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}
inline void texto(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
inline Bytes caixa(std::string_view tipo, const Bytes& corpo) {
  Bytes c;
  be(c, corpo.size() + 8, 4);
  texto(c, tipo);
  c.insert(c.end(), corpo.begin(), corpo.end());
  return c;
}

}  // namespace detalhe

// A big-endian TIFF block whose Exif sub-directory holds DateTimeOriginal = `data` (19 characters).
inline Bytes tiff_com_data(std::string_view data = "2019:05:04 12:30:00") {
  using detalhe::be;
  Bytes b;
  detalhe::texto(b, "MM");
  be(b, 42, 2);
  be(b, 8, 4);
  // IFD0 at 8: one entry, the pointer to the Exif directory at 26.
  be(b, 1, 2);
  be(b, 0x8769, 2), be(b, 4, 2), be(b, 1, 4), be(b, 26, 4);
  be(b, 0, 4);
  // Exif directory at 26: DateTimeOriginal, ASCII, its value at 44.
  be(b, 1, 2);
  be(b, 0x9003, 2), be(b, 2, 2), be(b, data.size() + 1, 4), be(b, 44, 4);
  be(b, 0, 4);
  detalhe::texto(b, data);
  b.push_back(0);
  return b;
}

// The 'iloc' of a HEIF file whose field widths are 0 (offset, length, index): an extent then takes no byte of
// the box and reads as offset 0, length 0, and length 0 means "to the end of the file".
struct OpcoesIloc {
  // Items other than the Exif one listed first, each with `extensoes_enchimento` empty extents. 8,000 of them
  // with 65,535 extents each in about 100 KB used to cost over 20 s of CPU before the Exif item was reached.
  std::uint32_t itens_enchimento = 0;
  std::uint16_t extensoes_enchimento = 65'535;
  // Empty extents of the Exif item itself: each one used to copy the whole file again (65,535 of them in a
  // 16.5 KB file made 1.07 GB).
  std::uint16_t extensoes_exif = 1;
  // Bytes of padding in 'mdat' after the Exif item, to reach a given file size (they belong to the item, whose
  // extents run to the end of the file).
  std::size_t enchimento = 0;
};

// A HEIF file (brand mif1) whose Exif item, at the end of the file, holds `tiff_com_data()`; its extents are
// read as described in OpcoesIloc. With one extent and no filler items its date is readable; the item base
// offset (4 bytes) is the only non-empty field of each item. The 16.5 KB reproducer of the copies:
// {.extensoes_exif = 65'535, .enchimento = 16'400}; a 1 MB one asked for about 68 GB.
inline Bytes heif_iloc_hostil(const OpcoesIloc& o) {
  using detalhe::be;
  using detalhe::caixa;
  Bytes ftyp_corpo;
  detalhe::texto(ftyp_corpo, "heic");
  be(ftyp_corpo, 0, 4);
  detalhe::texto(ftyp_corpo, "mif1heic");
  const Bytes ftyp = caixa("ftyp", ftyp_corpo);

  Bytes infe = {2, 0, 0, 0};
  be(infe, 1, 2);  // item 1
  be(infe, 0, 2);
  detalhe::texto(infe, "Exif");
  infe.push_back(0);
  Bytes iinf_corpo = {0, 0, 0, 0};
  be(iinf_corpo, 1, 2);
  const Bytes infe_caixa = caixa("infe", infe);
  iinf_corpo.insert(iinf_corpo.end(), infe_caixa.begin(), infe_caixa.end());
  const Bytes iinf = caixa("iinf", iinf_corpo);

  const auto iloc_com = [&](std::uint32_t base_exif) {
    Bytes c = {1, 0, 0, 0, 0x00, 0x40};  // version 1; offset, length and index 0 bytes wide; base offset 4 bytes
    be(c, o.itens_enchimento + 1u, 2);
    for (std::uint32_t k = 0; k < o.itens_enchimento; ++k) {
      be(c, 2, 2);  // not the Exif item
      be(c, 0, 2);  // construction method 0
      be(c, 0, 2);
      be(c, 0, 4);
      be(c, o.extensoes_enchimento, 2);
    }
    be(c, 1, 2);
    be(c, 0, 2);
    be(c, 0, 2);
    be(c, base_exif, 4);
    be(c, o.extensoes_exif, 2);
    return caixa("iloc", c);
  };
  const auto meta_com = [&](std::uint32_t base_exif) {
    Bytes corpo = {0, 0, 0, 0};
    const Bytes iloc = iloc_com(base_exif);
    corpo.insert(corpo.end(), iinf.begin(), iinf.end());
    corpo.insert(corpo.end(), iloc.begin(), iloc.end());
    return caixa("meta", corpo);
  };

  // The item: the offset of the TIFF header after this field (6, past "Exif\0\0"), then the block.
  Bytes item;
  be(item, 6, 4);
  detalhe::texto(item, std::string_view("Exif\0\0", 6));
  const Bytes tiff = tiff_com_data();
  item.insert(item.end(), tiff.begin(), tiff.end());
  Bytes mdat_corpo = item;
  mdat_corpo.resize(item.size() + o.enchimento, 0);

  const std::size_t base = ftyp.size() + meta_com(0).size() + 8;
  Bytes r = ftyp;
  const Bytes meta = meta_com(static_cast<std::uint32_t>(base));
  const Bytes mdat = caixa("mdat", mdat_corpo);
  r.insert(r.end(), meta.begin(), meta.end());
  r.insert(r.end(), mdat.begin(), mdat.end());
  return r;
}

}  // namespace apoio::hostis
