// The EXIF date reader over its five containers, its choice of tag, and damaged blocks.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <fstream>
#include <functional>
#include <random>

#include "apoio/datas.hpp"
#include "apoio/entradas_hostis.hpp"
#include "apoio/imagens.hpp"
#include "datas/datas.hpp"
#include "exif/exif_jpeg.hpp"
#include "exif/exif_leitor.hpp"
#include "fixtures_exif.hpp"

namespace {

using namespace fixtures_exif;
using apoio::data;
using apoio::PastaTemporaria;
using fotos::DataHoraLocal;

const DataHoraLocal MAIO = data(2019, 5, 4, 12, 30, 0);

Bytes tiff_com_original(bool le, std::string_view texto = "2019:05:04 12:30:00") {
  return montar_tiff(le, {ascii(0x010F, "Camera"), ascii(TAG_DATA, "2001:01:01 01:01:01")},
                     {ascii(TAG_DATA_ORIGINAL, texto), ascii(TAG_DATA_DIGITALIZADA, "2002:02:02 02:02:02")});
}

TEST(DataExif, CadaContainerNasDuasOrdensDeBytes) {
  struct Container {
    const char* nome;
    Bytes (*montar)(const Bytes&);
  };
  const Container containers[] = {
      {"TIFF", [](const Bytes& t) { return t; }},
      {"JPEG", &jpeg_com_exif},
      {"PNG", &png_com_exif},
      {"WebP", &webp_com_exif},
      {"HEIF mdat", [](const Bytes& t) { return heif_com_exif(t); }},
      {"HEIF idat in two extents", [](const Bytes& t) { return heif_com_exif(t, true); }},
      {"HEIF msf1", [](const Bytes& t) { return heif_com_exif(t, false, "msf1"); }},
      {"PNG with identifier",
       [](const Bytes& t) {
         return png_com_exif(juntar({bytes_de(std::string_view("Exif\0\0", 6)), t}));
       }},
      {"WebP with identifier",
       [](const Bytes& t) {
         return webp_com_exif(juntar({bytes_de(std::string_view("Exif\0\0", 6)), t}));
       }},
  };
  for (const auto& c : containers) {
    for (const bool le : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (le ? " II" : " MM"));
      EXPECT_EQ(fotos::data_exif(c.montar(tiff_com_original(le))), MAIO);
    }
  }
}

// The EXIF reader walks a JPEG's segments as the Exif-segment test does: a fill byte in front of a marker is not
// skipped, so neither sees the Exif segment behind it.
TEST(DataExif, PreenchimentoAntesDoSegmentoNaoEPulado) {
  const Bytes jpeg = jpeg_com_exif(tiff_com_original(true));
  ASSERT_EQ(fotos::data_exif(jpeg), MAIO);
  Bytes com_preenchimento = jpeg;
  com_preenchimento.insert(com_preenchimento.begin() + 2, 0xFF);
  EXPECT_EQ(fotos::data_exif(com_preenchimento), std::nullopt);
  EXPECT_EQ(fotos::jpeg_tem_exif(com_preenchimento), std::nullopt);
}

TEST(DataExif, HeifSemMarcaDeImagemNaoELido) {
  EXPECT_EQ(fotos::data_exif(heif_com_exif(tiff_com_original(true), false, "isom")), std::nullopt);
}

TEST(DataExif, EscolhaDaTag) {
  struct Caso {
    const char* nome;
    std::vector<CampoTiff> ifd0;
    std::vector<CampoTiff> exif;
    std::vector<CampoTiff> ifd1;
    std::optional<DataHoraLocal> esperado;
  };
  const auto dto = [](std::string_view t) { return ascii(TAG_DATA_ORIGINAL, t); };
  const auto dtd = [](std::string_view t) { return ascii(TAG_DATA_DIGITALIZADA, t); };
  const auto dt = [](std::string_view t) { return ascii(TAG_DATA, t); };
  const auto undefined = [](std::uint16_t tag, std::string_view t) {
    return CampoTiff{tag, 7, static_cast<std::uint32_t>(t.size()), Bytes(t.begin(), t.end())};
  };
  const std::string tres_strings(
      "2019:05:04 12:30:00\0"
      "2020:01:01 00:00:00",
      39);
  const std::vector<Caso> casos = {
      {"original wins",
       {dt("2015:06:01 08:00:00")},
       {dto("2019:05:04 12:30:00"), dtd("2018:01:01 00:00:00")},
       {},
       MAIO},
      {"zeros fall to digitized", {}, {dto("0000:00:00 00:00:00"), dtd("2019:05:04 12:30:00")}, {}, MAIO},
      {"blanks fall to digitized", {}, {dto("    :  :     :  :  "), dtd("2019:05:04 12:30:00")}, {}, MAIO},
      {"before 1990 falls to DateTime",
       {dt("2015:06:01 08:00:00")},
       {dto("1985:01:01 00:00:00")},
       {},
       data(2015, 6, 1, 8)},
      {"future in all three",
       {dt("2999:01:01 00:00:00")},
       {dto("2999:01:01 00:00:00"), dtd("2999:01:01 00:00:00")},
       {},
       std::nullopt},
      {"sub-seconds ignored", {}, {dto("2019:05:04 12:30:00.123")}, {}, MAIO},
      {"zone offset ignored", {}, {dto("2019:05:04 12:30:00+02:00")}, {}, MAIO},
      {"surrounding spaces", {}, {dto("  2019:05:04 12:30:00 \t")}, {}, MAIO},
      {"no-break spaces are white space",
       {},
       {dto("\xC2\xA0"
            "2019:05:04 12:30:00")},
       {},
       MAIO},
      {"16 characters", {dt("2015:06:01 08:00:00")}, {dto("2019:05:04 12:30")}, {}, data(2015, 6, 1, 8)},
      {"dashes in the date", {}, {dto("2019-05-04 12:30:00")}, {}, std::nullopt},
      {"day that does not exist", {}, {dto("2019:02:30 10:00:00"), dtd("2019:05:04 12:30:00")}, {}, MAIO},
      {"hour 24", {}, {dto("2019:05:04 24:00:00")}, {}, std::nullopt},
      {"original stored in IFD0", {dto("2019:05:04 12:30:00")}, {}, {}, std::nullopt},
      {"DateTime stored in the Exif directory", {}, {dt("2019:05:04 12:30:00")}, {}, std::nullopt},
      {"date only in IFD1",
       {ascii(0x010F, "Camera")},
       {},
       {dto("2019:05:04 12:30:00"), dt("2019:05:04 12:30:00")},
       std::nullopt},
      {"UNDEFINED type",
       {},
       {undefined(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00"), dtd("2018:01:01 00:00:00")},
       {},
       data(2018, 1, 1, 0)},
      {"invalid UTF-8", {}, {dto("2019:05:04 12:30:00\xFF"), dtd("2018:01:01 00:00:00")}, {}, data(2018, 1, 1, 0)},
      {"19 bytes end inside a character",
       {},
       {dto("2019:05:04 12:30:0\xC3\xA9"), dtd("2018:01:01 00:00:00")},
       {},
       data(2018, 1, 1, 0)},
      {"first of several strings", {}, {CampoTiff{TAG_DATA_ORIGINAL, 2, 40, bytes_de(tres_strings + '\0')}}, {}, MAIO},
      {"count 0", {}, {CampoTiff{TAG_DATA_ORIGINAL, 2, 0, {}}, dtd("2018:01:01 00:00:00")}, {}, data(2018, 1, 1, 0)},
      {"no NUL at the end", {}, {CampoTiff{TAG_DATA_ORIGINAL, 2, 19, bytes_de("2019:05:04 12:30:00")}}, {}, MAIO},
      {"only DateTime", {dt("2015:06:01 08:00:00")}, {}, {}, data(2015, 6, 1, 8)},
      {"no date tags", {ascii(0x010F, "Camera")}, {}, {}, std::nullopt},
  };
  for (const auto& c : casos) {
    for (const bool le : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (le ? " II" : " MM"));
      EXPECT_EQ(fotos::data_exif(jpeg_com_exif(montar_tiff(le, c.ifd0, c.exif, c.ifd1))), c.esperado);
    }
  }
}

// Offsets inside the TIFF block built by montar_tiff for IFD0 = {Make, DateTime} and Exif = {original, digitized}.
TEST(DataExif, BlocoDanificadoNaoDaData) {
  for (const bool le : {true, false}) {
    SCOPED_TRACE(le ? "II" : "MM");
    const Bytes bom = tiff_com_original(le);
    ASSERT_EQ(fotos::data_exif(bom), MAIO);
    const std::size_t ifd0 = 8;
    const std::size_t entradas_ifd0 = 3;  // Make, DateTime, Exif pointer
    const std::size_t proximo_ifd0 = ifd0 + 2 + 12 * entradas_ifd0;
    const std::size_t exif = proximo_ifd0 + 4;

    struct Dano {
      const char* nome;
      std::function<void(Bytes&)> aplicar;
    };
    const std::vector<Dano> danos = {
        {"cut inside the Exif directory", [&](Bytes& b) { b.resize(exif + 10); }},
        {"cut inside the values", [&](Bytes& b) { b.resize(b.size() - 3); }},
        {"IFD0 offset outside", [&](Bytes& b) { escrever_em(b, 4, 100000, 4, le); }},
        {"IFD0 points at itself as next", [&](Bytes& b) { escrever_em(b, proximo_ifd0, ifd0, 4, le); }},
        {"next IFD outside", [&](Bytes& b) { escrever_em(b, proximo_ifd0, 0xFFFFFFF0u, 4, le); }},
        {"value offset outside", [&](Bytes& b) { escrever_em(b, exif + 2 + 8, 0xFFFFFFFFu, 4, le); }},
        {"huge count", [&](Bytes& b) { escrever_em(b, exif + 2 + 4, 0xFFFFFFFFu, 4, le); }},
        {"entry count past the end", [&](Bytes& b) { escrever_em(b, exif, 0xFFFF, 2, le); }},
        {"bad magic", [&](Bytes& b) { escrever_em(b, 2, 43, 2, le); }},
    };
    for (const auto& d : danos) {
      SCOPED_TRACE(d.nome);
      Bytes b = bom;
      d.aplicar(b);
      EXPECT_EQ(fotos::data_exif(b), std::nullopt);
      EXPECT_EQ(fotos::data_exif(jpeg_com_exif(b)), std::nullopt);
    }
  }
}

// A pointer to a directory that holds no date tag (GPS, Interoperability) that is malformed, or leads to a broken
// directory, leaves only that directory out; a malformed Exif pointer leaves the Exif directory out and IFD0's
// DateTime decides. Blocks built by montar_tiff with IFD0 = {Make, DateTime, extra...} and Exif = {original,
// digitized, extra...}; IFD0's DateTime is 2001-01-01 01:01:01.
TEST(DataExif, PonteiroRuimSoTiraOSubdiretorio) {
  const DataHoraLocal DATA_IFD0 = data(2001, 1, 1, 1, 1, 1);
  constexpr std::uint16_t TAG_GPS = 0x8825, TAG_INTEROP = 0xA005, TIPO_LONG = 4;
  const auto numero = [](std::uint64_t v, bool le) {
    Bytes b;
    anexar(b, v, 4, le);
    return b;
  };
  const auto bloco = [](bool le, std::vector<CampoTiff> ifd0_extra, std::vector<CampoTiff> exif_extra) {
    std::vector<CampoTiff> ifd0 = {ascii(0x010F, "Camera"), ascii(TAG_DATA, "2001:01:01 01:01:01")};
    std::vector<CampoTiff> exif = {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00"),
                                   ascii(TAG_DATA_DIGITALIZADA, "2002:02:02 02:02:02")};
    ifd0.insert(ifd0.end(), ifd0_extra.begin(), ifd0_extra.end());
    exif.insert(exif.end(), exif_extra.begin(), exif_extra.end());
    return montar_tiff(le, ifd0, exif);
  };
  // The Exif pointer is the last entry of IFD0: after Make, DateTime and the extra fields.
  const auto ponteiro_exif = [](std::size_t extras) { return std::size_t{8} + 2 + 12 * (2 + extras); };
  // The block with `n` bytes of the Exif pointer's entry, from `desde` on, set to `valor`; with `gps`, IFD0 also
  // holds a GPS pointer with count 0.
  const auto exif_alterado = [&](std::size_t desde, std::uint64_t valor, int n, bool gps = false) {
    return [=, &bloco, &numero](bool le) {
      Bytes b = gps ? bloco(le, {{TAG_GPS, TIPO_LONG, 0, numero(0, le)}}, {}) : bloco(le, {}, {});
      escrever_em(b, ponteiro_exif(gps ? 1 : 0) + desde, valor, n, le);
      return b;
    };
  };
  // An offset whose two bytes are the block's last: a directory there has no room for its next-offset field.
  const auto no_fim = [&](bool le, std::uint16_t tag, bool no_exif) {
    const CampoTiff provisorio{tag, TIPO_LONG, 1, numero(0, le)};
    const std::size_t tamanho = (no_exif ? bloco(le, {}, {provisorio}) : bloco(le, {provisorio}, {})).size();
    const CampoTiff campo{tag, TIPO_LONG, 1, numero(tamanho - 2, le)};
    return no_exif ? bloco(le, {}, {campo}) : bloco(le, {campo}, {});
  };
  struct Caso {
    const char* nome;
    std::function<Bytes(bool)> montar;
    std::optional<DataHoraLocal> esperado;
  };
  const std::vector<Caso> casos = {
      {"GPS pointer with count 0",
       [&](bool le) {
         return bloco(le, {{TAG_GPS, TIPO_LONG, 0, numero(0, le)}}, {});
       },
       MAIO},
      {"GPS pointer of type ASCII",
       [&](bool le) {
         return bloco(le, {{TAG_GPS, 2, 4, numero(40, le)}}, {});
       },
       MAIO},
      {"GPS pointer outside the block",
       [&](bool le) {
         return bloco(le, {{TAG_GPS, TIPO_LONG, 1, numero(0x7FFFFFF0, le)}}, {});
       },
       MAIO},
      {"GPS pointer to IFD0 (a loop)",
       [&](bool le) {
         return bloco(le, {{TAG_GPS, TIPO_LONG, 1, numero(8, le)}}, {});
       },
       MAIO},
      {"GPS directory cut short", [&](bool le) { return no_fim(le, TAG_GPS, false); }, MAIO},
      {"Interoperability pointer with count 0",
       [&](bool le) {
         return bloco(le, {}, {{TAG_INTEROP, TIPO_LONG, 0, numero(0, le)}});
       },
       MAIO},
      {"Interoperability pointer outside the block",
       [&](bool le) {
         return bloco(le, {}, {{TAG_INTEROP, TIPO_LONG, 1, numero(0xFFFFFFF0u, le)}});
       },
       MAIO},
      {"Interoperability directory cut short", [&](bool le) { return no_fim(le, TAG_INTEROP, true); }, MAIO},
      {"Exif pointer stored as ASCII text", exif_alterado(2, 2, 2), DATA_IFD0},
      {"Exif pointer with count 0", exif_alterado(4, 0, 4), DATA_IFD0},
      {"Exif pointer outside the block", exif_alterado(8, 0x7FFFFFFF, 4), DATA_IFD0},
      {"Exif pointer to IFD0 (a loop)", exif_alterado(8, 8, 4), DATA_IFD0},
      {"Exif pointer as ASCII text and a GPS pointer with count 0", exif_alterado(2, 2, 2, true), DATA_IFD0},
      // Faults of the Exif directory's own entries still reject the whole block, a broken GPS pointer or not.
      {"a value of the Exif directory outside the block, beside a GPS pointer with count 0",
       [&](bool le) {
         Bytes b = bloco(le, {{TAG_GPS, TIPO_LONG, 0, numero(0, le)}}, {});
         const std::size_t exif = ponteiro_exif(1) + 12 + 4;
         escrever_em(b, exif + 2 + 8, 0xFFFFFFF0u, 4, le);
         return b;
       },
       std::nullopt},
  };
  for (const auto& c : casos) {
    for (const bool le : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (le ? " II" : " MM"));
      const Bytes tiff = c.montar(le);
      EXPECT_EQ(fotos::data_exif(tiff), c.esperado);
      EXPECT_EQ(fotos::data_exif(jpeg_com_exif(tiff)), c.esperado);
    }
  }
}

TEST(DataExif, DanoNoIfd1TambemRejeitaOBloco) {
  const Bytes tiff = montar_tiff(true, {ascii(0x010F, "Camera")}, {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00")},
                                 {ascii(0x010E, "a thumbnail description")});
  ASSERT_EQ(fotos::data_exif(tiff), MAIO);
  Bytes cortado = tiff;
  cortado.resize(cortado.size() - 4);  // the IFD1 value now runs past the block
  EXPECT_EQ(fotos::data_exif(cortado), std::nullopt);
}

TEST(DataExif, CadeiaDeMaisDeOitoDiretorios) {
  // Nine directories, each one entry, chained; IFD0 carries the DateTime.
  for (const std::size_t quantos : {8u, 9u}) {
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const Bytes valor = bytes_de(std::string_view("2019:05:04 12:30:00\0", 20));
    const std::size_t dados = 8 + quantos * 18;
    for (std::size_t k = 0; k < quantos; ++k) {
      anexar(b, 1, 2, true);
      anexar(b, TAG_DATA, 2, true);
      anexar(b, 2, 2, true);
      anexar(b, 20, 4, true);
      anexar(b, dados, 4, true);
      anexar(b, k + 1 < quantos ? 8 + (k + 1) * 18 : 0, 4, true);
    }
    b.insert(b.end(), valor.begin(), valor.end());
    EXPECT_EQ(fotos::data_exif(b), quantos == 8 ? std::optional(MAIO) : std::nullopt) << quantos;
  }
}

TEST(DataExif, ContainersDanificados) {
  const Bytes tiff = tiff_com_original(true);
  Bytes png = png_com_exif(tiff);
  png[8 + 25 + 3] = 0xFF;  // eXIf chunk length past the end
  Bytes webp = webp_com_exif(tiff);
  webp.resize(webp.size() - 10);
  Bytes heif = heif_com_exif(tiff);
  heif.resize(heif.size() - 10);
  Bytes jpeg = jpeg_com_exif(tiff);
  jpeg[2 + 6 + 2] = 0xFF;  // APP1 length past the end
  for (const auto& b : {png, webp, heif, jpeg}) EXPECT_EQ(fotos::data_exif(b), std::nullopt);
}

TEST(DataExif, HeifCortadoDepoisDoItemExifAindaTemData) {
  // A second media box declared far longer than what is left, as in a file cut short while copying.
  const Bytes heif =
      juntar({heif_com_exif(tiff_com_original(true)), {0x00, 0x10, 0x00, 0x00, 'm', 'd', 'a', 't', 1, 2}});
  EXPECT_EQ(fotos::data_exif(heif), MAIO);
}

// A TIFF written by libtiff, a writer other than the test's own: DateTime in IFD0 and, when asked, an Exif
// sub-directory with DateTimeOriginal written after the image and linked back into IFD0.
Bytes tiff_da_libtiff(const std::filesystem::path& p, const char* modo, bool com_exif) {
  TIFF* tif = TIFFOpen(p.c_str(), modo);
  if (!tif) throw std::runtime_error("TIFFOpen failed");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
  TIFFSetField(tif, TIFFTAG_DATETIME, "2015:06:01 08:00:00");
  if (com_exif) TIFFSetField(tif, TIFFTAG_EXIFIFD, std::uint64_t{0});
  unsigned char px[16] = {};
  TIFFWriteEncodedStrip(tif, 0, px, sizeof px);
  TIFFWriteDirectory(tif);
  if (com_exif) {
    TIFFCreateEXIFDirectory(tif);
    TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, "2019:05:04 12:30:00");
    std::uint64_t off = 0;
    TIFFWriteCustomDirectory(tif, &off);
    TIFFSetDirectory(tif, 0);
    TIFFSetField(tif, TIFFTAG_EXIFIFD, off);
    TIFFRewriteDirectory(tif);
  }
  TIFFClose(tif);
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

TEST(DataExif, TiffEscritoPelaLibtiff) {
  PastaTemporaria t;
  for (const char* modo : {"wl", "wb"}) {
    SCOPED_TRACE(modo);
    const Bytes so_ifd0 = tiff_da_libtiff(t / "a.tif", modo, false);
    EXPECT_EQ(fotos::data_exif(so_ifd0), data(2015, 6, 1, 8));
    const Bytes com_exif = tiff_da_libtiff(t / "b.tif", modo, true);
    EXPECT_EQ(fotos::data_exif(com_exif), MAIO);
    // The same block inside a JPEG's APP1.
    EXPECT_EQ(fotos::data_exif(jpeg_com_exif(com_exif)), MAIO);
  }
}

// A 1×1 grey PNG written by libpng, with the block as its eXIf chunk.
TEST(DataExif, PngEscritoPelaLibpng) {
  for (const bool le : {true, false}) {
    const Bytes png = apoio::png(apoio::uniforme(1, 1, {0x80, 0x80, 0x80}),
                                 {.cinza = true, .compressao = -1, .exif = tiff_com_original(le)});
    EXPECT_EQ(fotos::data_exif(png), MAIO);
  }
}

TEST(DataExif, OutrosFormatosNaoTemData) {
  const std::vector<Bytes> entradas = {
      {},
      bytes_de("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"),
      bytes_de("GIF89a\x01\x00\x01\x00\x00\x00\x00;"),
      bytes_de("II"),
      {0xFF, 0xD8},
      {0xFF, 0xD8, 0xFF, 0xD9},
      bytes_de("RIFF\x04\x00\x00\x00WEBP"),
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
  };
  for (const auto& b : entradas) EXPECT_EQ(fotos::data_exif(b), std::nullopt);
}

// Random damage to every container must never crash or read outside the bytes; any answer is accepted.
TEST(DataExif, IlocHostilNaoDaDataNemMultiplicaOArquivo) {
  // Extents of field width 0 take no byte of the 'iloc' box and each reads as "the whole rest of the file".
  // An item can never be larger than the file, and an 'iloc' with absurdly many extents or items is given up
  // on: no date, and never more memory than the file itself. The first row checks the generator.
  using apoio::hostis::OpcoesIloc;
  struct Caso {
    const char* descricao;
    OpcoesIloc opcoes;
    bool tem_data;
  };
  const std::vector<Caso> casos = {
      {"uma extensao", {.extensoes_exif = 1, .enchimento = 16'000}, true},
      {"duas extensoes ate o fim", {.extensoes_exif = 2, .enchimento = 16'000}, false},
      {"milhares de copias do arquivo", {.extensoes_exif = 2'000, .enchimento = 16'000}, false},
      {"itens de enchimento com extensoes vazias", {.itens_enchimento = 3, .extensoes_enchimento = 65'535}, false},
      {"poucos itens de enchimento ainda servem", {.itens_enchimento = 3, .extensoes_enchimento = 2}, true},
  };
  for (const auto& caso : casos) {
    const Bytes heif = apoio::hostis::heif_iloc_hostil(caso.opcoes);
    std::vector<std::uint8_t> reserva;
    (void)fotos::exif::bloco_exif(heif, reserva);
    EXPECT_LE(reserva.size(), heif.size()) << caso.descricao;
    EXPECT_EQ(fotos::data_exif(heif).has_value(), caso.tem_data) << caso.descricao;
  }
}

TEST(DataExif, MutacoesAleatoriasNuncaQuebram) {
  std::mt19937 gerador(20190504);
  const Bytes tiff = tiff_com_original(false);
  const std::vector<Bytes> bases = {tiff,
                                    jpeg_com_exif(tiff),
                                    png_com_exif(tiff),
                                    webp_com_exif(tiff),
                                    heif_com_exif(tiff),
                                    heif_com_exif(tiff, true)};
  for (const auto& base : bases) {
    for (int k = 0; k < 3000; ++k) {
      Bytes b = base;
      const int mudancas = 1 + static_cast<int>(gerador() % 4);
      for (int m = 0; m < mudancas; ++m) b[gerador() % b.size()] = static_cast<std::uint8_t>(gerador());
      if (gerador() % 4 == 0) b.resize(gerador() % b.size());
      const auto d = fotos::data_exif(b);
      if (d) {
        EXPECT_TRUE(fotos::data_plausivel(*d));
      }
    }
  }
}

}  // namespace
