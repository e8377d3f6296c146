/*
 * Builds a reproducible test corpus: synthetic pictures are drawn row by row from a seed, encoded
 * in memory as JPEG or PNG, and written beside random-byte videos and a zip export. gerar_corpus
 * first plans everything on one thread, drawing shapes, dates and names from seeded generators and
 * queueing one closure per output. rodar then runs the queue on worker threads, where each closure
 * rebuilds its scene from the seed and reports its counts under a lock. Exact copies, the
 * truncated JPEG and the zip need finished files, so they come after the workers have joined. The
 * manifest is written last, and origens_do_corpus reads it back.
 */
#include "corpus.hpp"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bench {
namespace fs = std::filesystem;

namespace {

// Fractions of the scenes that take each form; the rest are plain camera JPEGs in dated folders.
constexpr double FRACAO_PNG = 0.08;
constexpr double FRACAO_ZIP = 0.08;
constexpr double FRACAO_ALBUM = 0.4;  // of the zip photos, those also filed in an album folder
// This and FRACAO_PARECIDA apply only to scenes that became neither PNG nor zip entries: of 200
// scenes about 168 remain, so about 8 get a copy.
constexpr double FRACAO_COPIA = 0.05;
constexpr double FRACAO_PARECIDA = 0.05;
// Compared with the same draw as FRACAO_DATA_NO_NOME, so the two must add up to at most 1; the
// remaining 0.15 have the date in neither Exif nor file name.
constexpr double FRACAO_EXIF = 0.65;
constexpr double FRACAO_DATA_NO_NOME = 0.20;
constexpr double MEGAPIXELS_PNG_MAX = 4.0;
constexpr double MEGAPIXELS_GIGANTE = 100.0;
constexpr int QUALIDADE_CAMERA = 92;
constexpr int QUALIDADE_REENVIO = 80;
constexpr int ELIPSES = 7;
constexpr int RUIDO = 24;  // peak-to-peak noise per channel: gives camera-like file sizes (~0.3 byte per pixel)

// Spreads neighbouring inputs, such as consecutive scene indices, over the whole 64-bit range so
// that their generators start far apart.
std::uint64_t misturar(std::uint64_t x) {  // splitmix64
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

class Aleatorio {
 public:
  // The low bit is forced on because a xorshift state of zero would stay zero for ever.
  explicit Aleatorio(std::uint64_t semente) : s_(misturar(semente) | 1) {}
  std::uint64_t proximo() {  // xorshift64*
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  // Keeps the top 53 bits, as many as a double's mantissa holds, and scales them by 2^-53, which
  // gives a value from 0 up to but not including 1.
  double real() { return static_cast<double>(proximo() >> 11) * (1.0 / 9007199254740992.0); }
  // Both ends are included, and ate must not be below de.
  int inteiro(int de, int ate) { return de + static_cast<int>(proximo() % static_cast<std::uint64_t>(ate - de + 1)); }

 private:
  std::uint64_t s_;
};

struct Cor {
  float r, g, b;
};

struct Elipse {
  double cx, cy, rx, ry;
  Cor cor;
};

// A scene is a continuous picture over the unit square: the same scene drawn at two sizes gives two images whose
// difference hashes agree, which is how the near-duplicates are made.
struct Cena {
  // Order as desenhar_linha reads it: top left, top right, bottom left, bottom right.
  std::array<Cor, 4> cantos;
  std::array<Elipse, ELIPSES> elipses;
  std::uint64_t semente_ruido;
};

Cor cor_aleatoria(Aleatorio& a) {
  // The braces matter: elements of a braced list are evaluated left to right, whereas function
  // arguments have no fixed order and could swap the channels between compilers.
  return {static_cast<float>(a.real() * 255), static_cast<float>(a.real() * 255), static_cast<float>(a.real() * 255)};
}

Cena nova_cena(std::uint64_t semente) {
  Aleatorio a(semente);
  Cena c{};
  for (auto& canto : c.cantos) canto = cor_aleatoria(a);
  // Centres fall inside the unit square and radii run from 0.05 to 0.35, so an ellipse may cross
  // the border and has to be clipped when drawn.
  for (auto& e : c.elipses) e = {a.real(), a.real(), 0.05 + a.real() * 0.3, 0.05 + a.real() * 0.3, cor_aleatoria(a)};
  c.semente_ruido = a.proximo();
  return c;
}

// Clamps before the cast, since converting a float outside the range of the integer type is
// undefined.
std::uint8_t saturar(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// One RGB row of the scene at size w x h.
void desenhar_linha(const Cena& c, std::uint32_t w, std::uint32_t h, std::uint32_t y, std::vector<float>& tmp,
                    std::uint8_t* saida) {
  // Samples at pixel centres so that sizes line up: row 0 of 2 lies at 0.25, midway between rows 0
  // and 1 of 4, at 0.125 and 0.375.
  const double v = (y + 0.5) / h;
  tmp.resize(std::size_t{w} * 3);
  // The background is a bilinear blend: the left and right edge colours are found once for this
  // row, then mixed across x.
  const Cor esq{c.cantos[0].r + (c.cantos[2].r - c.cantos[0].r) * static_cast<float>(v),
                c.cantos[0].g + (c.cantos[2].g - c.cantos[0].g) * static_cast<float>(v),
                c.cantos[0].b + (c.cantos[2].b - c.cantos[0].b) * static_cast<float>(v)};
  const Cor dir{c.cantos[1].r + (c.cantos[3].r - c.cantos[1].r) * static_cast<float>(v),
                c.cantos[1].g + (c.cantos[3].g - c.cantos[1].g) * static_cast<float>(v),
                c.cantos[1].b + (c.cantos[3].b - c.cantos[1].b) * static_cast<float>(v)};
  for (std::uint32_t x = 0; x < w; ++x) {
    const float u = static_cast<float>((x + 0.5) / w);
    tmp[3 * x] = esq.r + (dir.r - esq.r) * u;
    tmp[3 * x + 1] = esq.g + (dir.g - esq.g) * u;
    tmp[3 * x + 2] = esq.b + (dir.b - esq.b) * u;
  }
  // Later ellipses paint over earlier ones, so their order in the array is part of the picture.
  for (const auto& e : c.elipses) {
    const double dy = (v - e.cy) / e.ry;
    // Skips rows the ellipse does not reach, which also keeps the square root below from getting a
    // negative argument.
    if (std::abs(dy) >= 1) continue;
    const double meia = e.rx * std::sqrt(1 - dy * dy);
    // Clips the span to the row; without this, an ellipse crossing the border would write outside
    // tmp.
    const auto x0 = static_cast<std::int64_t>(std::max(0.0, (e.cx - meia) * w));
    const auto x1 = static_cast<std::int64_t>(std::min(static_cast<double>(w), (e.cx + meia) * w));
    for (std::int64_t x = x0; x < x1; ++x) {
      tmp[3 * x] = e.cor.r;
      tmp[3 * x + 1] = e.cor.g;
      tmp[3 * x + 2] = e.cor.b;
    }
  }
  // The noise depends on row and width alone, so rows can be drawn in any order, and the same
  // scene at another width gets different noise over the same shapes.
  Aleatorio ruido(c.semente_ruido ^ (std::uint64_t{y} << 32) ^ w);
  for (std::uint32_t x = 0; x < w; ++x) {
    const std::uint64_t r = ruido.proximo();
    // One draw serves all three channels, a byte each. The offset runs from -12 to 11: a byte of
    // 255 leaves 15 after the modulo and adds 3.
    saida[3 * x] = saturar(tmp[3 * x] + static_cast<float>(static_cast<int>(r & 0xFF) % RUIDO - RUIDO / 2));
    saida[3 * x + 1] =
        saturar(tmp[3 * x + 1] + static_cast<float>(static_cast<int>((r >> 8) & 0xFF) % RUIDO - RUIDO / 2));
    saida[3 * x + 2] =
        saturar(tmp[3 * x + 2] + static_cast<float>(static_cast<int>((r >> 16) & 0xFF) % RUIDO - RUIDO / 2));
  }
}

struct Data {
  int ano, mes, dia, hora, minuto, segundo;
};

Data data_aleatoria(Aleatorio& a) {
  // Days stop at 28 so that the date exists in every month, February included.
  return {a.inteiro(2012, 2023), a.inteiro(1, 12), a.inteiro(1, 28),
          a.inteiro(0, 23),      a.inteiro(0, 59), a.inteiro(0, 59)};
}

std::string dois(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// With a four-digit year the text is 19 characters long, for example "2020:02:20 20:20:20";
// bloco_exif relies on that length.
std::string exif_texto(const Data& d) {
  return std::to_string(d.ano) + ":" + dois(d.mes) + ":" + dois(d.dia) + " " + dois(d.hora) + ":" + dois(d.minuto) +
         ":" + dois(d.segundo);
}

// A minimal little-endian Exif block: IFD0 points to an Exif IFD holding DateTimeOriginal.
std::vector<std::uint8_t> bloco_exif(const Data& d) {
  // Offsets inside the block count from the "II" byte-order mark, not from "Exif". The header
  // takes 8 bytes and a one-entry IFD 18 (2 + 12 + 4), so IFD0 starts at 8, the Exif IFD at 26 and
  // the text at 44.
  std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0};
  auto u16 = [&](std::uint16_t v) { b.push_back(v & 0xFF), b.push_back(v >> 8); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  u16(1);  // IFD0: one entry
  u16(0x8769), u16(4), u32(1), u32(26);
  u32(0);
  u16(1);  // Exif IFD at 26
  // The count of 20 is the 19 characters plus the closing zero. Text longer than 4 bytes does not
  // fit in the entry, so the entry holds its offset.
  u16(0x9003), u16(2), u32(20), u32(44);
  u32(0);
  const std::string t = exif_texto(d);
  b.insert(b.end(), t.begin(), t.end());
  b.push_back(0);
  return b;
}

std::vector<std::uint8_t> jpeg_da_cena(const Cena& c, std::uint32_t w, std::uint32_t h, int qualidade,
                                       const Data* exif) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long tam = 0;
  // Starting from a null pointer, libjpeg allocates the buffer itself and enlarges it as needed.
  // mem and tam are final only after jpeg_finish_compress, and the caller must free the buffer.
  jpeg_mem_dest(&cinfo, &mem, &tam);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes afterwards or
  // it would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, qualidade, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers are accepted only between jpeg_start_compress and the first scanline.
  if (exif) {
    const auto bloco = bloco_exif(*exif);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, bloco.data(), static_cast<unsigned>(bloco.size()));
  }
  std::vector<std::uint8_t> linha(std::size_t{w} * 3);
  std::vector<float> tmp;
  // jpeg_write_scanlines advances next_scanline, which makes it both the loop counter and the row
  // to draw.
  while (cinfo.next_scanline < h) {
    desenhar_linha(c, w, h, cinfo.next_scanline, tmp, linha.data());
    JSAMPROW p = linha.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(mem, mem + tam);
  std::free(mem);
  return bytes;
}

// Receives encoded chunks from libpng and appends them to the vector registered through
// png_set_write_fn.
void png_escrever(png_structp png, png_bytep dados, png_size_t n) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  v->insert(v->end(), dados, dados + n);
}
void png_descarregar(png_structp) {}

std::vector<std::uint8_t> png_da_cena(const Cena& c, std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png");
  }
  png_set_write_fn(png, &bytes, png_escrever, png_descarregar);
  // The fastest deflate level: noisy pixels compress poorly anyway, and the size of the file
  // matters less than the time to make it.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> linha(std::size_t{w} * 3);
  std::vector<float> tmp;
  for (std::uint32_t y = 0; y < h; ++y) {
    desenhar_linha(c, w, h, y, tmp, linha.data());
    png_write_row(png, linha.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

void gravar(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check flushes the buffer, so a disk that fills up at the last moment is
  // reported as well.
  f.close();
  if (!f) throw std::runtime_error("nao foi possivel gravar " + p.string());
}

std::pair<std::uint32_t, std::uint32_t> dimensoes(double megapixels, Aleatorio& a) {
  // Mostly 4:3 landscape, some portrait, some 16:9.
  const int forma = a.inteiro(0, 9);
  double rw = 4, rh = 3;
  if (forma >= 7 && forma < 9) std::swap(rw, rh);
  if (forma == 9) rw = 16, rh = 9;
  // Scales the aspect ratio to the wanted area, then rounds each side down to a multiple of 16.
  // For 3 megapixels at 4:3 the unit is 500, so 2000 x 1500 becomes 2000 x 1488.
  const double unidade = std::sqrt(megapixels * 1e6 / (rw * rh));
  return {static_cast<std::uint32_t>(unidade * rw) & ~15u, static_cast<std::uint32_t>(unidade * rh) & ~15u};
}

struct Tarefa {
  std::function<void()> fazer;
};

// Runs the tasks on at least one thread, even when threads is 0. A task that throws does not stop
// the others; the first exception is kept and rethrown once all threads have ended.
void rodar(std::vector<Tarefa>& tarefas, unsigned threads) {
  std::atomic<std::size_t> proxima{0};
  std::exception_ptr falha;
  std::mutex m;
  std::vector<std::thread> ts;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) {
    ts.emplace_back([&] {
      for (;;) {
        // The atomic increment hands each index to exactly one worker, so the task list itself
        // needs no lock.
        const std::size_t i = proxima.fetch_add(1);
        if (i >= tarefas.size()) return;
        try {
          tarefas[i].fazer();
        } catch (...) {
          std::lock_guard l(m);
          if (!falha) falha = std::current_exception();
        }
      }
    });
  }
  // Joining comes first because the workers use these locals by reference, and it lets falha be
  // read without the mutex.
  for (auto& t : ts) t.join();
  if (falha) std::rethrow_exception(falha);
}

// The title is inserted without escaping, so it must hold no quotes or backslashes; the caller
// passes names such as IMG_1000.jpg.
std::string json_sidecar(const std::string& titulo, const Data& d) {
  std::tm tm{};
  tm.tm_year = d.ano - 1900;
  tm.tm_mon = d.mes - 1;
  tm.tm_mday = d.dia;
  tm.tm_hour = d.hora;
  tm.tm_min = d.minuto;
  tm.tm_sec = d.segundo;
  // timegm reads the fields as UTC, so the timestamp does not change with the time zone of the
  // machine.
  const long long ts = static_cast<long long>(timegm(&tm));
  return "{\n  \"title\": \"" + titulo +
         "\",\n  \"description\": \"\",\n  \"photoTakenTime\": {\n    \"timestamp\": \"" + std::to_string(ts) +
         "\",\n    \"formatted\": \"\"\n  }\n}\n";
}

}  // namespace

Corpus gerar_corpus(const OpcoesCorpus& o) {
  // Refuses a folder with content before creating anything, so old files cannot mix with the new
  // corpus.
  if (fs::exists(o.destino) && !fs::is_empty(o.destino))
    throw std::runtime_error("a pasta de destino ja tem arquivos: " + o.destino.string());
  const fs::path fotos = o.destino / "fotos";
  const fs::path estagio = o.destino / ".estagio-zip";
  const fs::path zip = o.destino / "takeout-20240101T000000Z-001.zip";
  fs::create_directories(fotos);
  fs::create_directories(estagio);

  Corpus corpus;
  std::mutex m;
  // The member pointer selects which counter to raise. Workers call this concurrently, hence the
  // lock; arquivo is false for side files, whose bytes count but which are not media files.
  auto contar = [&](std::size_t Corpus::*campo, std::uint64_t bytes, bool arquivo = true) {
    std::lock_guard l(m);
    ++(corpus.*campo);
    corpus.bytes += bytes;
    if (arquivo) ++corpus.arquivos;
  };

  std::vector<Tarefa> tarefas;
  std::vector<std::pair<fs::path, fs::path>> copias;           // original, copy (done after the originals)
  std::vector<std::pair<std::string, fs::path>> entradas_zip;  // entry name, staged file
  Aleatorio plano(o.semente);
  for (std::size_t i = 0; i < o.fotos; ++i) {
    // Each scene's seed comes from the corpus seed and its index alone, so its picture does not
    // depend on which thread draws it or when.
    const std::uint64_t semente = misturar(o.semente * 1000003 + i);
    Aleatorio a(semente ^ 0xABCDEF);
    const Data d = data_aleatoria(a);
    // All three numbers are drawn for every scene, even if its form ignores some, so one scene's
    // form never shifts the draws of the next.
    const double forma = plano.real();
    const double extra = plano.real();
    const double tipo_data = plano.real();
    const std::string numero = std::to_string(1000 + i);
    if (forma < FRACAO_PNG) {
      const auto [w, h] = dimensoes(std::min(o.megapixels, MEGAPIXELS_PNG_MAX), a);
      const fs::path p = fotos / "Capturas" / ("Screenshot_" + numero + ".png");
      // Captures by value because the loop variables are gone when the task runs; contar may be a
      // reference since it outlives rodar. Only the seed is kept, not the pixels.
      tarefas.push_back({[=, &contar] {
        const auto b = png_da_cena(nova_cena(semente), w, h);
        gravar(p, b);
        contar(&Corpus::pngs, b.size());
      }});
      continue;
    }
    const auto [w, h] = dimensoes(o.megapixels, a);
    if (forma < FRACAO_PNG + FRACAO_ZIP) {
      // A Takeout export: the photo in its year folder with its side file, sometimes also in an album folder.
      const std::string nome = "IMG_" + numero + ".jpg";
      const std::string ano = "Takeout/Google Fotos/Photos from " + std::to_string(d.ano) + "/";
      const bool album = extra < FRACAO_ALBUM;
      const fs::path estagiado = estagio / nome;
      entradas_zip.push_back({ano + nome, estagiado});
      const fs::path json = estagio / (nome + ".json");
      entradas_zip.push_back({ano + nome + ".supplemental-metadata.json", json});
      if (album) {
        // Album entries point to the same staged files as the year folder, so the zip holds
        // identical photos under two names.
        entradas_zip.push_back({"Takeout/Google Fotos/Viagem " + std::to_string(i % 3) + "/" + nome, estagiado});
        entradas_zip.push_back({"Takeout/Google Fotos/Viagem " + std::to_string(i % 3) + "/" + nome + ".json", json});
      }
      tarefas.push_back({[=, &contar] {
        // No Exif is written here: the full date is found only in the side file.
        const auto b = jpeg_da_cena(nova_cena(semente), w, h, QUALIDADE_CAMERA, nullptr);
        gravar(estagiado, b);
        const std::string j = json_sidecar(nome, d);
        gravar(json, std::vector<std::uint8_t>(j.begin(), j.end()));
        contar(&Corpus::no_zip, b.size());
        contar(&Corpus::sidecars, j.size(), false);
        if (album) {
          contar(&Corpus::copias, b.size());
          contar(&Corpus::sidecars, j.size(), false);
        }
      }});
      continue;
    }
    // A camera or phone photo in a dated folder.
    const bool com_exif = tipo_data < FRACAO_EXIF;
    // One draw decides where the date lives: 0.5 gives Exif, 0.7 a dated file name, 0.9 neither,
    // leaving just the year and month folders.
    const std::string nome = tipo_data < FRACAO_EXIF ? "DSC_" + numero + ".JPG"
                             : tipo_data < FRACAO_EXIF + FRACAO_DATA_NO_NOME
                                 ? "IMG_" + std::to_string(d.ano) + dois(d.mes) + dois(d.dia) + "_" + dois(d.hora) +
                                       dois(d.minuto) + dois(d.segundo) + ".jpg"
                                 : "P" + numero + ".jpg";
    const fs::path p = fotos / std::to_string(d.ano) / dois(d.mes) / nome;
    tarefas.push_back({[=, &contar] {
      const auto b = jpeg_da_cena(nova_cena(semente), w, h, QUALIDADE_CAMERA, com_exif ? &d : nullptr);
      gravar(p, b);
      contar(&Corpus::jpegs, b.size());
    }});
    // Both cases test the same draw, so a photo gets an exact copy or a near-duplicate, never
    // both. The copy is only noted here because its original does not exist yet.
    if (extra < FRACAO_COPIA) {
      copias.push_back({p, fotos / "Backup" / (p.stem().string() + " (1)" + p.extension().string())});
    } else if (extra < FRACAO_COPIA + FRACAO_PARECIDA) {
      // Sent through a messenger: the same scene at half the size, encoded again.
      const fs::path q = fotos / "WhatsApp" / ("IMG-" + numero + "-WA0001.jpg");
      // Redraws the scene from its seed instead of shrinking the first JPEG, so this task need not
      // wait for the other.
      tarefas.push_back({[=, &contar] {
        const auto b = jpeg_da_cena(nova_cena(semente), w / 2, h / 2, QUALIDADE_REENVIO, nullptr);
        gravar(q, b);
        contar(&Corpus::parecidas, b.size());
      }});
    }
  }
  // A few videos: their content is never decoded, only fingerprinted.
  const std::size_t n_videos = o.videos.value_or(std::max<std::size_t>(2, o.fotos / 100));
  for (std::size_t v = 0; v < n_videos; ++v) {
    Aleatorio a(misturar(o.semente ^ (0x51DE0 + v)));
    const std::size_t tamanho = static_cast<std::size_t>(a.inteiro(2, 12)) * 1024 * 1024;
    const fs::path p = fotos / "Videos" / ("VID_" + std::to_string(2000 + v) + (v % 2 ? ".mov" : ".mp4"));
    // mutable lets the task advance its own captured generator.
    tarefas.push_back({[=, &contar]() mutable {
      std::vector<std::uint8_t> b(tamanho);
      for (std::size_t k = 0; k + 8 <= b.size(); k += 8) {
        const std::uint64_t r = a.proximo();
        std::memcpy(b.data() + k, &r, 8);
      }
      gravar(p, b);
      contar(&Corpus::videos, b.size());
    }});
  }
  if (o.gigante) {
    const std::uint64_t semente = misturar(o.semente ^ 0x61A);
    tarefas.push_back({[=, &contar] {
      // A square of 10000 x 10000 pixels.
      const auto lado = static_cast<std::uint32_t>(std::sqrt(MEGAPIXELS_GIGANTE * 1e6));
      const Data d{2020, 2, 20, 20, 20, 20};
      const auto b = jpeg_da_cena(nova_cena(semente), lado, lado, QUALIDADE_CAMERA, &d);
      gravar(fotos / "Panoramas" / "PANO_100MP.jpg", b);
      contar(&Corpus::jpegs, b.size());
    }});
  }
  // Nothing is on disk until this returns; from here on a single thread works, and the originals
  // are complete.
  rodar(tarefas, o.threads);

  for (const auto& [original, copia] : copias) {
    fs::create_directories(copia.parent_path());
    fs::copy_file(original, copia);
    contar(&Corpus::copias, fs::file_size(copia));
  }
  // A truncated JPEG, as a card that was pulled out too early leaves behind.
  if (!copias.empty()) {
    // Cuts the first original that has a copy, so without copies there is no truncated file.
    // Keeping the first half preserves the start of the JPEG while its image data breaks off.
    std::ifstream f(copias.front().first, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    b.resize(b.size() / 2);
    gravar(fotos / "Cartao" / "DSC_CORTADA.JPG", b);
    contar(&Corpus::jpegs, b.size());
  }

  if (!entradas_zip.empty()) {
    int erro = 0;
    zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_EXCL, &erro);
    if (!z) throw std::runtime_error("zip_open " + zip.string());
    for (const auto& [nome, arquivo] : entradas_zip) {
      // This only registers the path; libzip reads the staged file during zip_close, so the
      // staging folder must survive until then.
      zip_source_t* fonte = zip_source_file(z, arquivo.c_str(), 0, -1);
      if (!fonte) throw std::runtime_error("zip_source_file");
      const zip_int64_t idx = zip_file_add(z, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
      // The archive takes ownership of the source only when the add succeeds; on failure it has to
      // be freed here.
      if (idx < 0) {
        zip_source_free(fonte);
        throw std::runtime_error("zip_file_add " + nome);
      }
      zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close " + zip.string());
  }
  fs::remove_all(estagio);

  corpus.origens = {fotos};
  if (fs::exists(zip)) corpus.origens.push_back(zip);
  // Absolute paths keep the manifest usable from another working directory. Being written last, it
  // also marks a corpus that was generated to the end, which lets a benchmark decide whether to
  // reuse it.
  std::ofstream manifesto(o.destino / "corpus.txt");
  for (const auto& origem : corpus.origens) manifesto << fs::absolute(origem).string() << "\n";
  return corpus;
}

// Returns the paths in manifest order and skips blank lines; a missing manifest is an error, not
// an empty list.
std::vector<fs::path> origens_do_corpus(const fs::path& pasta) {
  std::ifstream f(pasta / "corpus.txt");
  if (!f) throw std::runtime_error("sem corpus.txt em " + pasta.string());
  std::vector<fs::path> origens;
  for (std::string linha; std::getline(f, linha);)
    if (!linha.empty()) origens.emplace_back(linha);
  return origens;
}

std::uint64_t pico_memoria() {
  std::ifstream f("/proc/self/status");
  for (std::string linha; std::getline(f, linha);) {
    // The kernel gives the value in kB and stoull stops at the unit, so "VmHWM: 2048 kB" yields
    // 2097152. Without such a line the result is 0.
    if (linha.rfind("VmHWM:", 0) == 0) return std::stoull(linha.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace bench
