// The JPEG segment walk, the date insertion, and the round trip through the EXIF date reader.
#include <gtest/gtest.h>

#include "apoio/datas.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "datas/datas.hpp"
#include "exif/exif_jpeg.hpp"

namespace {

using apoio::Bytes;
using apoio::data;
using fotos::SegmentosJpeg;

// A segment: FF, marker, big-endian length (data + 2), data.
Bytes segmento(std::uint8_t marcador, const Bytes& dados) {
  // The length counts its own two bytes but not the marker: 14 data bytes give 0x0010 and a
  // segment of 18 bytes. The data must stay within 65533 bytes, or the 16-bit field wraps.
  Bytes s = {0xFF, marcador, static_cast<std::uint8_t>((dados.size() + 2) >> 8),
             static_cast<std::uint8_t>((dados.size() + 2) & 0xFF)};
  s.insert(s.end(), dados.begin(), dados.end());
  return s;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Bytes SOI = {0xFF, 0xD8};
// The scan data holds the Exif identifier on purpose, so a search through the raw bytes would
// report a false match where a walk that ends at SOS does not.
const Bytes SOS_E_DADOS = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD9};
const Bytes JFIF = segmento(0xE0, Bytes{'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});  // 18 bytes in all
// The smallest TIFF block: a little-endian header pointing to offset 8, where a directory with
// zero entries starts.
const Bytes EXIF = segmento(0xE1, Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0});
// Shares marker E1 with Exif, so the marker alone cannot tell them apart and the identifier has to
// be compared.
const Bytes XMP = segmento(0xE1, apoio::bytes_de("http://ns.adobe.com/xap/1.0/\0<x/>"));
const Bytes DQT = segmento(0xDB, Bytes(65, 1));

TEST(JpegTemExif, TabelaDeCasos) {
  const Bytes app0_16 = segmento(0xE0, Bytes(14, 0));  // length field 16
  struct Caso {
    const char* nome;
    Bytes bytes;
    std::optional<SegmentosJpeg> esperado;
  };
  // The expected number is the insert position: after SOI and the run of APP0 segments directly
  // behind it. One 18-byte APP0 gives 2 + 18 = 20, two give 38, and an APP0 behind another segment
  // does not count, leaving 2. The flag, in contrast, is set by an Exif segment anywhere before
  // the scan. The result is nullopt when the data does not begin with FF D8 FF, or when a segment
  // has a length below 2 or runs past the end.
  const std::vector<Caso> casos = {
      {"JFIF then tables, no Exif", SOI + app0_16 + DQT + SOS_E_DADOS, SegmentosJpeg{20, false}},
      {"Exif right after SOI", SOI + EXIF + DQT + SOS_E_DADOS, SegmentosJpeg{2, true}},
      {"APP0 then Exif", SOI + JFIF + EXIF + SOS_E_DADOS, SegmentosJpeg{2 + JFIF.size(), true}},
      {"XMP then APP0: APP0 not at the insert position", SOI + XMP + JFIF + SOS_E_DADOS, SegmentosJpeg{2, false}},
      {"two APP0 in a row", SOI + JFIF + app0_16 + DQT + SOS_E_DADOS,
       SegmentosJpeg{2 + JFIF.size() + app0_16.size(), false}},
      {"Exif after a table", SOI + JFIF + DQT + EXIF + SOS_E_DADOS, SegmentosJpeg{2 + JFIF.size(), true}},
      {"identifier only in the scan data", SOI + JFIF + SOS_E_DADOS, SegmentosJpeg{2 + JFIF.size(), false}},
      {"identifier after EOI", SOI + Bytes{0xFF, 0xD9} + EXIF, SegmentosJpeg{2, false}},
      {"just FF D8 FF", Bytes{0xFF, 0xD8, 0xFF}, SegmentosJpeg{2, false}},
      {"walk stops at a byte other than FF", SOI + JFIF + Bytes{0x00, 0xFF, 0xE1, 0, 0},
       SegmentosJpeg{2 + JFIF.size(), false}},
      {"XMP does not clear the flag", SOI + EXIF + XMP + SOS_E_DADOS, SegmentosJpeg{2, true}},
      {"PNG", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, std::nullopt},
      {"empty", Bytes{}, std::nullopt},
      {"FF D8 only", Bytes{0xFF, 0xD8}, std::nullopt},
      {"length 0", SOI + Bytes{0xFF, 0xE0, 0x00, 0x00, 1, 2, 3}, std::nullopt},
      {"length 1", SOI + Bytes{0xFF, 0xE0, 0x00, 0x01, 1, 2, 3}, std::nullopt},
      {"segment past the end", SOI + Bytes{0xFF, 0xE0, 0x00, 0x10, 1, 2, 3}, std::nullopt},
      {"fill byte before a marker", SOI + Bytes{0xFF, 0xFF, 0xE1, 0x00, 0x40, 1, 2}, std::nullopt},
      {"Exif APP1 cut after the identifier", SOI + Bytes{0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0},
       SegmentosJpeg{2, true}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(fotos::jpeg_tem_exif(c.bytes), c.esperado);
  }
}

TEST(GravarDataExif, SegmentoByteAByte) {
  const Bytes app0_16 = segmento(0xE0, Bytes(14, 0x55));
  const Bytes original = SOI + app0_16 + DQT + SOS_E_DADOS;
  const auto r = fotos::gravar_data_exif(original, data(2009, 3, 7, 5, 4, 3));
  ASSERT_TRUE(r);
  // Has to hold before the comparisons below, which step through the result by fixed offsets.
  ASSERT_EQ(r->size(), original.size() + fotos::TAMANHO_SEGMENTO_EXIF);
  // Head and tail untouched, the segment at offset 20.
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 20, r->begin()));
  EXPECT_TRUE(std::equal(original.begin() + 20, original.end(), r->begin() + 20 + 106));
  // Offsets inside the block count from the 'I' at byte 10 of the segment. The header takes 8
  // bytes and IFD0 2 + 12 + 4 = 18, so the Exif directory starts at 26; that one takes 2 + 24 + 4
  // = 30, so the values start at 56 and 76 and end at 96. With the 10 bytes in front the segment
  // is 106 bytes, and its length field says 104 because it leaves out the marker.
  const Bytes esperado = {
      0xFF, 0xE1, 0x00, 0x68, 'E',  'x',  'i',  'f',  0,    0,                 // marker, length 104, identifier
      'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,                          // header, IFD0 at 8
      0x01, 0x00,                                                              // one entry
      0x69, 0x87, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00,  // Exif pointer → 26
      0x00, 0x00, 0x00, 0x00,                                                  // no next IFD
      0x02, 0x00,                                                              // two entries
      0x03, 0x90, 0x02, 0x00, 0x14, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00,  // DateTimeOriginal → 56
      0x04, 0x90, 0x02, 0x00, 0x14, 0x00, 0x00, 0x00, 0x4C, 0x00, 0x00, 0x00,  // DateTimeDigitized → 76
      0x00, 0x00, 0x00, 0x00};
  // The explicit 20 keeps the closing NUL, which the field's count of 0x14 includes; built from
  // the literal alone, the view would stop after 19 characters.
  const Bytes valor = apoio::bytes_de(std::string_view("2009:03:07 05:04:03\0", 20));
  const Bytes segmento_esperado = esperado + valor + valor;
  ASSERT_EQ(segmento_esperado.size(), 106u);
  EXPECT_EQ(Bytes(r->begin() + 20, r->begin() + 126), segmento_esperado);
  // The reader finds the date it wrote, and the walk now sees an Exif segment.
  EXPECT_EQ(fotos::data_exif(*r), data(2009, 3, 7, 5, 4, 3));
  // The position is still 20, since the new segment is not an APP0 and does not extend the run.
  EXPECT_EQ(fotos::jpeg_tem_exif(*r), (SegmentosJpeg{20, true}));
}

TEST(GravarDataExif, QuandoNaoInsere) {
  const auto d = data(2019, 5, 4, 12, 30);
  // A file that already has an Exif segment is refused, whether or not an APP0 comes first, so an
  // existing date is never overwritten or doubled.
  EXPECT_FALSE(fotos::gravar_data_exif(SOI + EXIF + SOS_E_DADOS, d));
  EXPECT_FALSE(fotos::gravar_data_exif(SOI + JFIF + EXIF + SOS_E_DADOS, d));
  EXPECT_FALSE(fotos::gravar_data_exif(Bytes{0x89, 'P', 'N', 'G'}, d));
  EXPECT_FALSE(fotos::gravar_data_exif(SOI + Bytes{0xFF, 0xE0, 0x00, 0x01}, d));
  // Years 10000 and -1 do not fit the four-digit year of the fixed 20-byte value, so nothing is
  // inserted even though the JPEG itself is acceptable.
  EXPECT_FALSE(fotos::gravar_data_exif(SOI + SOS_E_DADOS, data(10000, 1, 1, 0)));
  EXPECT_FALSE(fotos::gravar_data_exif(SOI + SOS_E_DADOS, data(-1, 1, 1, 0)));
}

TEST(GravarDataExif, SoOsTresBytes) {
  const Bytes tres = {0xFF, 0xD8, 0xFF};
  const auto r = fotos::gravar_data_exif(tres, data(2019, 5, 4, 12, 30));
  ASSERT_TRUE(r);
  // 3 + 106 bytes. The insertion happens at offset 2, between D8 and the last FF, so the FF at
  // index 2 belongs to the new segment and the original one ends up at the back.
  ASSERT_EQ(r->size(), 109u);
  EXPECT_EQ((*r)[0], 0xFF);
  EXPECT_EQ((*r)[1], 0xD8);
  EXPECT_EQ((*r)[2], 0xFF);
  EXPECT_EQ((*r)[3], 0xE1);
  EXPECT_EQ(r->back(), 0xFF);
}

TEST(GravarDataExif, XmpAntesDoApp0InsereDepoisDoSoi) {
  const Bytes original = SOI + XMP + JFIF + SOS_E_DADOS;
  const auto r = fotos::gravar_data_exif(original, data(2019, 5, 4, 12, 30));
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[2], 0xFF);
  EXPECT_EQ((*r)[3], 0xE1);
  // 108 is the 2 bytes of SOI plus the 106 inserted; from there on, XMP and APP0 follow in their
  // old order.
  EXPECT_TRUE(std::equal(original.begin() + 2, original.end(), r->begin() + 108));
}

}  // namespace
