// Writes the seed corpus of every fuzz target into <folder>/<target>/, made by the same generators the tests use
// (the image fixtures, the hand-built EXIF containers, libzip). Nothing binary is kept in the repository: the
// scripts run this before each fuzz run. Usage: fuzz_sementes <folder> <source folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apoio/datas.hpp"
#include "apoio/entradas_hostis.hpp"
#include "apoio/imagens.hpp"
#include "apoio/zip.hpp"
#include "exif/exif_jpeg.hpp"
#include "fixtures_exif.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace fixtures_exif;
using apoio::Compressao;
using apoio::data;
using apoio::EntradaZip;

// Lays the corpus out on disk as root/target/name. The seed functions below share one instance, so
// the count covers the whole run, and a name has to be unique within its target: a second seed
// with the same target and name goes to the same path.
class Sementes {
 public:
  explicit Sementes(fs::path raiz) : raiz_(std::move(raiz)) {}

  // The target's folder is made on demand; creating one that already exists does nothing, so
  // callers can write to targets in any order. The count rises only after the write has returned,
  // so an exception leaves it unchanged.
  void gravar(const std::string& alvo, const std::string& nome, const Bytes& b) {
    const auto pasta = raiz_ / alvo;
    fs::create_directories(pasta);
    apoio::gravar(pasta / nome, b);
    ++total_;
  }
  // Copies the whole view, embedded NULs included, as the sidecar seeds need. A view made from a
  // plain `const char*` ends at the first NUL instead, so such texts must arrive as std::string.
  void gravar(const std::string& alvo, const std::string& nome, std::string_view texto) {
    gravar(alvo, nome, Bytes(texto.begin(), texto.end()));
  }
  std::size_t total() const { return total_; }

 private:
  fs::path raiz_;
  // Counts writes, not distinct files: a repeated name would be counted twice.
  std::size_t total_ = 0;
};

// ---- EXIF blocks and their containers ----

struct BlocoTiff {
  std::string nome;
  Bytes bytes;
};

// Builds the bare TIFF blocks that sementes_exif then wraps in every container. Each name becomes
// a file name there, so names must be distinct.
std::vector<BlocoTiff> blocos_tiff() {
  // The same three dates in either byte order. Their values all differ (08:00:00, 12:30:00,
  // 12:30:01), so a date that is read back shows which tag it came from.
  const auto datas = [](bool le) {
    return montar_tiff(
        le, {ascii(TAG_DATA, "2015:06:01 08:00:00")},
        {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00"), ascii(TAG_DATA_DIGITALIZADA, "2019:05:04 12:30:01")});
  };
  CampoTiff gps{0x8825, 4, 1, Bytes(4, 0)};  // pointer patched below
  Bytes com_gps =
      montar_tiff(true, {ascii(0x010F, "Qorvel"), gps}, {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00.123")});
  // The variants move or spoil the date: only in the first directory with a trailing space, only
  // in the thumbnail directory, all zeros, or with leading spaces and a zone offset. "tipos" has a
  // field of type 99, for which `unidade` in exif.cpp gives 0, so the target demands an empty
  // value if the reader returns that field.
  return {
      {"le", datas(true)},
      {"be", datas(false)},
      {"so_ifd0", montar_tiff(true, {ascii(TAG_DATA, "2015:06:01 08:00:00 ")})},
      {"ifd1", montar_tiff(true, {ascii(0x010F, "Qorvel")}, {}, {ascii(TAG_DATA, "2016:01:01 00:00:00")})},
      {"zeros", montar_tiff(false, {},
                            {ascii(TAG_DATA_ORIGINAL, "0000:00:00 00:00:00"),
                             ascii(TAG_DATA_DIGITALIZADA, "  2019:05:04 12:30:00+02:00")})},
      {"tipos",
       montar_tiff(true, {{0x0100, 3, 1, {0x40, 0}}, {0x011A, 5, 1, Bytes(8, 1)}, {0x9999, 99, 3, Bytes(4, 0)}},
                   {{TAG_DATA_ORIGINAL, 7, 20, bytes_de("2019:05:04 12:30:00")}})},
      {"gps", com_gps},
  };
}

// Each block gives six files: one each for TIFF, JPEG, PNG and WebP, and two for HEIF, whose
// suffixes keep them apart. Seven blocks make 42 seeds. The wrapped form must go to the folder of
// its own container, because a target returns -1 for the others and the seed would be lost.
void sementes_exif(Sementes& s) {
  for (const auto& [nome, tiff] : blocos_tiff()) {
    s.gravar("exif_tiff", nome, tiff);
    s.gravar("exif_jpeg", nome, jpeg_com_exif(tiff));
    s.gravar("exif_png", nome, png_com_exif(tiff));
    s.gravar("exif_webp", nome, webp_com_exif(tiff));
    s.gravar("exif_heif", nome + "_mdat", heif_com_exif(tiff));
    s.gravar("exif_heif", nome + "_idat", heif_com_exif(tiff, true, "msf1"));
  }
  // Whole pictures of each container, so that the walkers meet real chunk and segment chains too.
  const auto img = apoio::gradiente(16, 12, true);
  s.gravar("exif_jpeg", "jfif", apoio::jpeg(img, {.qualidade = 50}));
  s.gravar("exif_png", "imagem", apoio::png(img));
  s.gravar("exif_webp", "imagem", apoio::webp(img));
  s.gravar("exif_tiff", "imagem", apoio::tiff(img));
  // The result is optional: segmento_exif.cpp requires it to be empty when the JPEG cannot be
  // walked, already has an Exif segment, or the year is outside 0..9999.
  const auto com_data = fotos::gravar_data_exif(apoio::jpeg(img, {.qualidade = 50}), data(2009, 3, 7, 5, 4, 3));
  if (com_data) s.gravar("exif_jpeg", "data_gravada", *com_data);

  // The hostile inputs that once cost minutes or gigabytes, in sizes a fuzzer can still mutate quickly.
  namespace h = apoio::hostis;
  s.gravar("exif_tiff", "hostil_tiff_com_data", h::tiff_com_data());
  s.gravar("exif_heif", "hostil_iloc_legivel", h::heif_iloc_hostil({}));
  // 65'535 is the most extents one HEIF item can declare, since the count is a 16-bit field.
  s.gravar("exif_heif", "hostil_iloc_copias", h::heif_iloc_hostil({.extensoes_exif = 65'535, .enchimento = 16'400}));
  s.gravar("exif_heif", "hostil_iloc_enchimento",
           h::heif_iloc_hostil({.itens_enchimento = 40, .extensoes_enchimento = 65'535, .extensoes_exif = 2}));
}

// ---- the Exif segment and date insertion: a JPEG followed by eight bytes that pick the date ----

void sementes_segmento(Sementes& s) {
  // 2009-03-07 05:04:03 as data_de in segmento_exif.cpp reads it: (2009 + 25), month - 1, day - 1, seconds.
  const Bytes data_2009 = {0xF2, 0x07, 2, 6, 0x43, 0x47, 0, 0};
  // The target cuts the date off the end, so these eight bytes must come last. Low byte first, F2
  // 07 is 2034, and 2034 - 25 = 2009; 43 47 00 is 18243 seconds, which is 5 h 4 min 3 s. The JPEG
  // is taken by value, so the append leaves the caller's pieces reusable.
  const auto com_data = [&](Bytes jpeg) {
    jpeg.insert(jpeg.end(), data_2009.begin(), data_2009.end());
    return jpeg;
  };
  const Bytes soi = {0xFF, 0xD8};
  // A JPEG segment length counts its own two bytes but not the marker: 0x10 = 16 = 2 + 14 bytes of
  // payload. Changing a payload means changing its length too, or the walk lands in the wrong
  // place.
  const Bytes app0 = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  // XMP uses the same APP1 marker as Exif, so only the identifier tells them apart. The length
  // 0x1F = 31 is 2 + 28 characters + the closing NUL.
  const Bytes xmp = juntar({{0xFF, 0xE1, 0x00, 0x1F}, bytes_de("http://ns.adobe.com/xap/1.0/"), {0}});
  // Two payload bytes are too few for a quantisation table, but enough for a walk that goes by
  // markers and lengths.
  const Bytes dqt = {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x01};
  // The scan header has no parameters; two bytes of scan data and the end marker follow.
  const Bytes sos = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
  const auto tiff = montar_tiff(true, {}, {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00")});
  s.gravar("segmento_exif", "jfif", com_data(juntar({soi, app0, dqt, sos})));
  s.gravar("segmento_exif", "dois_app0", com_data(juntar({soi, app0, app0, dqt, sos})));
  s.gravar("segmento_exif", "xmp_antes", com_data(juntar({soi, xmp, app0, sos})));
  // This one already has an Exif segment, so the target expects the insertion to return nothing.
  s.gravar("segmento_exif", "com_exif", com_data(jpeg_com_exif(tiff)));
  // Ends right after the 0xFF that would begin the next marker.
  s.gravar("segmento_exif", "tres_bytes", com_data({0xFF, 0xD8, 0xFF}));
  // JPEG allows extra 0xFF bytes before a marker, so the walk meets FF FF E0 here.
  s.gravar("segmento_exif", "preenchimento", com_data(juntar({soi, {0xFF}, app0, sos})));
  s.gravar("segmento_exif", "imagem", com_data(apoio::jpeg(apoio::gradiente(16, 8, false), {.qualidade = 40})));
}

// ---- dates from file names ----

void sementes_nomes(Sementes& s) {
  // Next to the usual camera and messenger patterns stand near misses: 29 February of a common
  // year, hour 24, two dates in one name, and twenty digits that overflow 64 bits. 1546430400123
  // is a time in milliseconds, 2019-01-02 12:00:00 UTC.
  const char* nomes[] = {"IMG_20190102_123045.jpg",
                         "PXL_20190102_123045123.jpg",
                         "IMG-20190102-WA0001.jpg",
                         "2019-01-02 at 12.30.45.jpeg",
                         "Screenshot_2019-01-02-12-30-45.png",
                         "2019-01-02 a las 07.05.09.jpg",
                         "2019-01-02 um 07.05.09.jpg",
                         "2019-01-02T12-30-45.jpg",
                         "2019.01.02.jpg",
                         "20190102123045.jpg",
                         "1546430400123.jpg",
                         "VID_20190102_1230.mp4",
                         "1985-05-06 and 2019-01-02.jpg",
                         "20190229.jpg",
                         "2019-01-02_24.00.00.jpg",
                         "99999999999999999999.jpg",
                         "foto.sem.data",
                         "2019-01-02 12h30.jpg"};
  // The number is the position in the list, so an insertion in the middle renames every seed after
  // it.
  int k = 0;
  for (const char* n : nomes) s.gravar("data_do_nome", "nome" + std::to_string(k++), std::string_view(n));
}

// ---- side files: folders, media name, then name + JSON blocks separated by NUL ----

void sementes_sidecar(Sementes& s) {
  // The stamp is pasted in as it comes, so the caller picks the JSON type: `1556983800` becomes a
  // number, `"\"1556983800\""` a string. The title is not escaped and must hold no quote or
  // backslash.
  const auto json = [](const std::string& titulo, const std::string& carimbo) {
    return "{\"title\": \"" + titulo + "\", \"photoTakenTime\": {\"timestamp\": " + carimbo +
           ", \"formatted\": \"4 May 2019\"}, \"geoData\": {\"latitude\": 0.0}}";
  };
  // Appending the literal "\0" would add nothing, because it is read as an empty C string; a
  // std::string of length one carries the NUL.
  const std::string nul(1, '\0');
  s.gravar("sidecar", "simples",
           "Takeout/Google Fotos/Photos from 2019\nIMG_1234.jpg\nIMG_1234.jpg.json\n" +
               json("IMG_1234.jpg", "\"1556983800\""));
  // The stamps run from ...800 to ...803, one per block, so a date shows which side file was
  // matched. The names cover a counter moved behind the extension, a shortened suffix and a name
  // cut short while the title stays whole.
  s.gravar("sidecar", "varios",
           "x/Takeout/Google Photos/Viagem\nfoto(1).jpg\nfoto.jpg(1).json\n" + json("foto.jpg", "1556983800") + nul +
               "foto.jpg.supplemental-metadata.json\n" + json("foto.jpg", "\"1556983801\"") + nul +
               "outra-editada.jpg.suppl.json\n" + json("outra.jpg", "1556983802") + nul +
               "um nome muito comprido de arquivo cortado p.json\n" +
               json("um nome muito comprido de arquivo cortado pelo google.jpg", "1556983803"));
  // The media name and the title differ only in case, with accented letters, which an ASCII-only
  // comparison would not match. The second block has a negative stamp.
  s.gravar("sidecar", "titulo",
           "Takeout/Google Fotos/Álbum\nÉTÉ.JPG\nmetadata.json\n" + json("été.jpg", "1500000000") + nul +
               "print.json\n{\"title\": \"x\", \"photoTakenTime\": {\"timestamp\": \"-5\"}}");
}

// ---- phrase files: the nine built-in files and a few small ones ----

void sementes_frases(Sementes& s, const fs::path& fonte) {
  // The iterator throws if the source folder has no `locales`, which ends the program after the
  // earlier seeds are written. A language folder without fotos.ftl is passed over; the others name
  // their seed.
  for (const auto& e : fs::directory_iterator(fonte / "locales")) {
    const auto ftl = e.path() / "fotos.ftl";
    if (fs::exists(ftl)) s.gravar("frases", e.path().filename().string(), apoio::ler(ftl));
  }
  // Mixes exact numbers with plural categories. The target picks the language from the input's
  // length modulo the number of languages, so editing this text can also change the plural rule it
  // is tried with.
  s.gravar("frases", "selecao",
           "# comentário\nitens = { $n ->\n    [0] nenhum item\n    [1] um item\n"
           "   *[other] { $n } itens em { $pasta }\n}\n"
           "plural = { $n ->\n    [one] um\n    [few] poucos\n   *[other] muitos\n}\n");
  s.gravar("frases", "multilinha",
           "texto =\n    primeira linha\n    segunda { $a } linha\n\n    depois da linha vazia\n");
  s.gravar("frases", "aninhada", "a = { $x ->\n   *[um] { $y ->\n       [1] x\n      *[other] y\n    }\n}\n");
}

// ---- zips ----

void sementes_zip(Sementes& s, const fs::path& temporaria) {
  const auto img = apoio::gradiente(16, 12, true);
  const auto jpeg = apoio::jpeg(img, {.qualidade = 50});
  const auto tiff = montar_tiff(true, {}, {ascii(TAG_DATA_ORIGINAL, "2019:05:04 12:30:00")});
  const Bytes com_exif = jpeg_com_exif(tiff);
  const std::string sidecar = R"({"title":"praia.jpg","photoTakenTime":{"timestamp":"1500000000"}})";
  // Stored and default-compressed entries are mixed, with a bare folder entry. In "cp437" the byte
  // 0x82 is é in that code page but not valid UTF-8.
  const std::vector<std::pair<std::string, std::vector<EntradaZip>>> zips = {
      {"takeout",
       {{"Takeout/", ""},
        {"Takeout/Google Fotos/Férias/praia.jpg", jpeg},
        {"Takeout/Google Fotos/Férias/praia.jpg.json", sidecar},
        {"Takeout/Google Fotos/Férias/exif.jpg", com_exif, Compressao::guardada},
        {"Takeout/Google Fotos/Férias/video.mp4", "nada"}}},
      {"cp437", {{"fotos/\x82t\x82.jpg", jpeg, Compressao::guardada}, {"fotos/\x82t\x82.jpg.json", sidecar}}},
      {"guardado",
       {{"a.png", apoio::png(img), Compressao::guardada}, {"b.gif", apoio::gif(apoio::uniforme(9, 8, {1, 2, 3}))}}},
  };
  for (const auto& [nome, entradas] : zips) {
    // The archive is written to a path, so each one goes through the temporary folder and is read
    // back as bytes.
    const auto caminho = temporaria / (nome + ".zip");
    apoio::gravar_zip(caminho, entradas);
    s.gravar("zip", nome, apoio::ler(caminho));
  }

  // Found by fuzzing: an entry of one deflated byte whose headers declare a large size, which the reader reserves
  // (and fills) before it reads anything. 8 MiB keeps the shape at a bearable cost; up to 64 MiB are read whole.
  const auto caminho = temporaria / "mentira.zip";
  apoio::gravar_zip(caminho, {{"Takeout/Google Fotos/a/foto.jpg", "x"}});
  Bytes mentira = apoio::ler(caminho);
  // Offsets of the uncompressed size from the start of the local header (22) and of the central
  // directory record (24). Both get the same 8 MiB, so the two headers agree with each other.
  const std::pair<std::string_view, std::size_t> campos_de_tamanho[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
  for (const auto& [assinatura, campo] : campos_de_tamanho) {
    // The first match is enough because the archive has one entry. If a signature is not found,
    // its field stays as it was and the seed is still written.
    const auto it = std::search(mentira.begin(), mentira.end(), assinatura.begin(), assinatura.end());
    if (it != mentira.end()) apoio::por_u32(mentira, static_cast<std::size_t>(it - mentira.begin()) + campo, 8u << 20);
  }
  s.gravar("zip", "tamanho_declarado_8MiB", mentira);
}

// ---- images, one folder per decoder ----

void sementes_imagens(Sementes& s) {
  // 19 x 13 is no multiple of 8, so the JPEG blocks at the right and bottom edges are only partly
  // filled.
  const auto cores = apoio::aleatoria(19, 13, 7);
  const auto cinza = apoio::aleatoria(19, 13, 8, false);
  const auto pequena = apoio::gradiente(10, 8, true);
  const auto larga = apoio::gradiente(40, 9, false);
  // Red flips every 4 columns and green every 3 rows, which gives exactly four colours: pixel (5,
  // 4) has 5/4 = 1 and 4/3 = 1, hence (200, 200, 50). So few colours fit a GIF table and a 4-bit
  // palette.
  const auto quatro_cores = apoio::desenhar(17, 11, [](std::uint32_t x, std::uint32_t y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>((x / 4 % 2) * 200),
                                       static_cast<std::uint8_t>((y / 3 % 2) * 200), 50};
  });

  s.gravar("imagem_jpeg", "cores", apoio::jpeg(cores, {.qualidade = 60}));
  s.gravar("imagem_jpeg", "cinza", apoio::jpeg(cinza, {.qualidade = 60, .cinza = true}));
  s.gravar("imagem_jpeg", "progressivo", apoio::jpeg(cores, {.qualidade = 60, .progressivo = true}));
  s.gravar("imagem_jpeg", "cmyk", apoio::jpeg(pequena, {.qualidade = 60, .cmyk = true}));
  s.gravar("imagem_jpeg", "fatores", apoio::jpeg(larga, {.qualidade = 60, .fator_h = 2, .fator_v = 1}));
  s.gravar("imagem_jpeg", "sem_subamostra", apoio::jpeg(pequena, {.qualidade = 60, .subamostrar = false}));

  s.gravar("imagem_png", "rgb", apoio::png(cores));
  s.gravar("imagem_png", "cinza16", apoio::png(cinza, {.cinza = true, .dezesseis = true}));
  s.gravar("imagem_png", "entrelacado", apoio::png(pequena, {.entrelacado = true}));
  s.gravar("imagem_png", "alfa",
           apoio::png(larga, {.alfa = true, .transparente = [](std::uint32_t x, std::uint32_t) { return x < 3; }}));
  s.gravar("imagem_png", "rgb16", apoio::png(pequena, {.dezesseis = true}));

  s.gravar("imagem_gif", "simples", apoio::gif(quatro_cores));
  s.gravar("imagem_gif", "entrelacado", apoio::gif(quatro_cores, {.entrelacado = true}));
  // The 17 x 11 frame sits at (2, 1) on a 20 x 14 screen, leaving one column free at the right and
  // two rows at the bottom.
  s.gravar(
      "imagem_gif", "tela_maior",
      apoio::gif(quatro_cores, {.tela_largura = 20, .tela_altura = 14, .esquerda = 2, .topo = 1, .transparente = 0}));
  s.gravar("imagem_gif", "quadros", apoio::gif(quatro_cores, {.quadros = 2}));

  s.gravar("imagem_tiff", "faixa", apoio::tiff(cores));
  // 13 rows at 4 per strip make four strips, the last with a single row.
  s.gravar("imagem_tiff", "faixas_lzw", apoio::tiff(cores, {.linhas_por_faixa = 4, .lzw = true}));
  // At 40 x 9, three tiles of 16 lie side by side; the last has 8 real columns, and all of them
  // have only 9 real rows.
  s.gravar("imagem_tiff", "ladrilhos", apoio::tiff(larga, {.ladrilho = 16}));
  s.gravar("imagem_tiff", "orientacao", apoio::tiff(pequena, {.orientacao = ORIENTATION_BOTRIGHT}));

  // A 1-bit palette has two entries, too few for the four-colour picture, so that depth gets a
  // plain one.
  for (unsigned bits : {1u, 4u, 8u})
    s.gravar("imagem_bmp", "paleta" + std::to_string(bits),
             apoio::bmp(bits == 1 ? apoio::uniforme(9, 8, {9, 9, 9}) : quatro_cores, {.bits = bits}));
  s.gravar("imagem_bmp", "16", apoio::bmp(pequena, {.bits = 16}));
  s.gravar("imagem_bmp", "24_de_cima", apoio::bmp(cores, {.bits = 24, .de_cima = true}));
  // 124 is the size of the V5 header, the longest of the BMP headers.
  s.gravar("imagem_bmp", "32_v5", apoio::bmp(pequena, {.bits = 32, .cabecalho = 124}));

  // Found by fuzzing: a lossy frame of 10 x 8 whose header announces 8352 x 8352 (its output image was once
  // zero-filled in full before the decoding failed).
  Bytes anuncia_grande = apoio::webp(pequena, false);
  // In a simple lossy WebP, the width is at 26 and the height at 28: 12 bytes of RIFF header, 8 of
  // chunk header, 3 of frame tag and 3 of start code. Each is a 14-bit number with scale bits
  // above it; 8352 is below 16384, so those stay zero.
  apoio::por_u16(anuncia_grande, 26, 8352);
  apoio::por_u16(anuncia_grande, 28, 8352);
  s.gravar("imagem_webp", "anuncia_8352", anuncia_grande);
  s.gravar("imagem_webp", "sem_perda", apoio::webp(cores));
  s.gravar("imagem_webp", "com_perda", apoio::webp(larga, false));
  // The EXIF chunk fixture also makes an extended (VP8X) file that does not decode.
  s.gravar("imagem_webp", "vp8x", webp_com_exif(montar_tiff(true, {ascii(TAG_DATA, "2015:06:01 08:00:00")})));
}

// ---- the dispatcher: JSON arrays of calls ----

void sementes_despachar(Sementes& s) {
  const char* sequencias[] = {
      R"([["sobre", {}], ["definir_idioma", {"codigo": "en-US"}], ["abrir", {"caminho": "/tmp"}]])",
      R"([["analisar", {"origens": ["/fotos"]}], ["previa", {"aba": "iguais", "inicio": 0, "quantos": 24}],
          ["previa", {"aba": "datas", "inicio": 1, "quantos": 200}], ["miniatura", {"indice": 0}],
          ["miniatura", {"indice": 3}], ["fechar", {}]])",
      R"([["analisar", {"origens": ["/fotos"]}], ["cancelar", {}],
          ["organizar", {"destino": "/destino", "separarParecidas": true, "usarDataDoArquivo": false}],
          ["organizar", {"destino": "lancar", "separarParecidas": false, "usarDataDoArquivo": true}],
          ["previa", {"aba": "sem_data", "inicio": 0, "quantos": 10}], ["fechar", {}]])",
      R"([["analisar", {"origens": []}], ["analisar", {"origens": ["erro"]}], ["analisar", {"origens": ["lancar"]}],
          ["analisar", {"origens": ["/fotos"]}, "largar"], ["miniatura", {"indice": 18446744073709551615}]])",
      R"([["previa", {"aba": "parecidas", "inicio": "0", "quantos": -1}], ["Sobre", {}],
          ["definir_idioma", {"codigo": null}], ["miniatura", {"indice": 1.5}], ["abrir", {"caminho": ""}],
          ["organizar", {"destino": "/x"}]])",
      R"([["sobre", {}], ["analisar", {"origens": ["/fotos/caf\udce9", "/b\uDCFF"]}], ["abrir", {"caminho": "/d\udce9"}],
          ["organizar", {"destino": "/d/\udce9", "separarParecidas": true, "usarDataDoArquivo": false}],
          ["previa", {"aba": "iguais\udce9", "inicio": 0, "quantos": 1}], ["caf\udce9", {}]])",
  };
  int k = 0;
  for (const char* t : sequencias) s.gravar("despachar", "chamadas" + std::to_string(k++), std::string_view(t));
}

// ---- the reading of paths in JSON: the page's argument texts, escapes of bytes and near misses ----

void sementes_json_caminho(Sementes& s) {
  const char* textos[] = {
      R"({"origens":["/fotos/caf\udce9","/b"],"destino":"/d/\uDCFF"})",
      R"({"a":"\ud800\udce9","b":"\\udce9","c":"\udc41","d":"\ud83d\ude00"})",
      R"(["\udce9\n\u00e9", {"k":"\udc80"}, 1.5e3, null, true])",
      // A member with a path's byte, replaced by a later one of the same name.
      R"({"b":"\\ud00\udce9","b":"\\udce9"})",
      "\"caf\xe9\"",
  };
  int k = 0;
  for (const char* t : textos) s.gravar("json_caminho", "texto" + std::to_string(k++), std::string_view(t));
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves before anything on disk is touched.
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s PASTA_DE_SEMENTES PASTA_DO_PROJETO\n", argv[0]);
    return 2;
  }
  const fs::path raiz = argv[1];
  const fs::path fonte = argv[2];
  std::error_code ec;
  // Deletes the whole first folder, so that seeds dropped from the code do not linger; it must be
  // a folder kept for seeds alone. A failure here is ignored, whereas the creation below throws.
  fs::remove_all(raiz, ec);
  fs::create_directories(raiz);
  // Has to outlive sementes_zip, which writes its archives there before copying their bytes into
  // the corpus.
  apoio::PastaTemporaria temporaria;

  Sementes s(raiz);
  sementes_exif(s);
  sementes_segmento(s);
  sementes_nomes(s);
  sementes_sidecar(s);
  sementes_frases(s, fonte);
  sementes_zip(s, temporaria.caminho());
  sementes_imagens(s);
  sementes_despachar(s);
  sementes_json_caminho(s);
  std::printf("%zu sementes em %s\n", s.total(), raiz.c_str());
  return 0;
}
