// Times the whole analysis against a baseline that only reads, fingerprints and fully decodes every file once
// on the same number of threads with the same decoders, on one corpus (see gerar_corpus).
//
//   bench_analise PASTA_DO_CORPUS [--repeticoes N] [--threads T] [--origem CAMINHO ...]
//
// Each phase runs in a child process of its own so that its peak memory (VmHWM) is its own.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "corpus/corpus.hpp"
#include "fotos/analise.hpp"
#include "fotos/imagem.hpp"
#include "nucleo/hash.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t LIMITE_INTEIRO = 64ull << 20;  // above this, and for videos, content is streamed
constexpr std::size_t BLOCO = 1 << 20;
// Both sets hold lowercase names without the dot, the form extensao returns; a new entry in any
// other form would not match.
const std::set<std::string> FOTOS = {"jpg", "jpe", "png", "gif", "tif",  "bmp",  "dng",  "cr2",  "cr3",  "nef",
                                     "arw", "raf", "orf", "rw2", "jpeg", "webp", "heic", "heif", "avif", "tiff"};
const std::set<std::string> VIDEOS = {"mp4", "mov", "m4v", "3gp", "avi", "mkv", "mts", "wmv", "m2ts", "webm"};

// Takes what follows the last dot, in lowercase: "IMG.JPG" gives "jpg", and a name without a dot
// gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 can be in a signed char.
std::string extensao(const std::string& nome) {
  const auto p = nome.rfind('.');
  if (p == std::string::npos) return {};
  std::string e = nome.substr(p + 1);
  for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

// One piece of content to read: a file on disk, or, when indice is set, an entry inside the zip at
// caminho. The index spares the readers a lookup by name.
struct Arquivo {
  fs::path caminho;
  std::optional<zip_uint64_t> indice;  // an entry of the zip at `caminho`
  std::uint64_t tamanho = 0;
  bool video = false;
};

// Collects the work list for the baseline. Folders are walked recursively, a source that is a file
// is considered directly, and a zip contributes its photo and video entries instead of itself.
std::vector<Arquivo> listar(const std::vector<fs::path>& origens) {
  std::vector<Arquivo> lista;
  auto considerar = [&](const fs::path& p) {
    const std::string nome = p.filename().string();
    // Only the file's own name is tested, so files with ordinary names inside a dot folder are
    // still listed.
    if (nome.empty() || nome[0] == '.') return;
    const std::string e = extensao(nome);
    if (e == "zip") {
      int erro = 0;
      // A zip that cannot be opened adds nothing to the list, and the run goes on.
      zip_t* z = zip_open(p.c_str(), ZIP_RDONLY, &erro);
      if (!z) return;
      const zip_int64_t n = zip_get_num_entries(z, 0);
      for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        std::string en = st.name;
        const auto barra = en.rfind('/');
        // The extension is taken from the last path component, so a dot in a folder name is not
        // mistaken for one: "a.jpg/nota" has no extension. Folder entries end in a slash, leave an
        // empty component and are skipped.
        const std::string ee = extensao(barra == std::string::npos ? en : en.substr(barra + 1));
        if (FOTOS.count(ee) || VIDEOS.count(ee))
          lista.push_back({p, static_cast<zip_uint64_t>(i), st.size, VIDEOS.count(ee) > 0});
      }
      zip_close(z);
    } else if (FOTOS.count(e) || VIDEOS.count(e)) {
      std::error_code ec;
      lista.push_back({p, std::nullopt, fs::file_size(p, ec), VIDEOS.count(e) > 0});
    }
  };
  for (const auto& o : origens) {
    if (fs::is_directory(o)) {
      for (const auto& d : fs::recursive_directory_iterator(o, fs::directory_options::skip_permission_denied))
        if (d.is_regular_file()) considerar(d.path());
    } else {
      considerar(o);
    }
  }
  return lista;
}

// ---- full decoding with libjpeg-turbo and libpng, row by row into one reusable row buffer ----

struct ErroJpeg {
  // Must stay the first member: libjpeg hands back a pointer to this part, and error_exit casts it
  // to ErroJpeg to reach salto.
  jpeg_error_mgr base;
  std::jmp_buf salto;
};

bool decodificar_jpeg(std::span<const std::uint8_t> b) {
  jpeg_decompress_struct cinfo{};
  ErroJpeg erro{};
  cinfo.err = jpeg_std_error(&erro.base);
  // libjpeg requires that error_exit not return, and its default handler ends the process. The
  // jump goes back to the setjmp below, which turns a damaged file into a false result.
  erro.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErroJpeg*>(c->err)->salto, 1); };
  erro.base.output_message = [](j_common_ptr) {};
  // Declared before setjmp so that the jump does not leave its scope; its destructor then runs on
  // either return.
  std::vector<std::uint8_t> linha;
  // setjmp returns 0 when first called and 1 after a jump, so this branch is the failure path for
  // every libjpeg call below.
  if (setjmp(erro.salto)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, b.data(), b.size());
  jpeg_read_header(&cinfo, TRUE);
  // The output format must be chosen after the header is read and before decompression starts.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // One row only: an image 4000 pixels wide with 3 components needs 12000 bytes, whatever its
  // height. The output sizes are known only after jpeg_start_decompress.
  linha.resize(std::size_t{cinfo.output_width} * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW p = linha.data();
    jpeg_read_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Read position over a PNG held in memory; libpng passes it back to the read callback through its
// io pointer.
struct LeitorPng {
  std::span<const std::uint8_t> b;
  std::size_t pos = 0;
};

bool decodificar_png(std::span<const std::uint8_t> b) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  LeitorPng leitor{b};
  std::vector<std::uint8_t> linha;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &leitor, [](png_structp p, png_bytep d, png_size_t n) {
    auto* l = static_cast<LeitorPng*>(png_get_io_ptr(p));
    // png_error does not return: it jumps to the setjmp above, so a truncated file ends as false
    // and the copy below stays within the data.
    if (l->pos + n > l->b.size()) png_error(p, "curto");
    std::memcpy(d, l->b.data() + l->pos, n);
    l->pos += n;
  });
  png_read_info(png, info);
  // These conversions bring the rows to 8-bit RGB, with alpha if present. They must be requested
  // before png_read_update_info, which recomputes the row size used for the buffer.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Gives 7 for an interlaced image and 1 otherwise. Each pass goes over the full height, so an
  // interlaced image has its rows read seven times.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  linha.resize(png_get_rowbytes(png, info));
  const png_uint_32 h = png_get_image_height(png, info);
  for (int p = 0; p < passes; ++p)
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, linha.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Result of one phase. The phase functions leave pico at zero; the child prints its peak beside
// the other fields, and em_filho fills it in from that line.
struct Medida {
  double segundos = 0;
  double listar = 0;  // of which listing the sources
  std::uint64_t pico = 0;
  std::uint64_t arquivos = 0;
  std::uint64_t bytes = 0;
  std::string extra;
};

// With `do_programa`, decoding goes through the program's own decoder and 9 x 8 reduction (calcular_dhash)
// instead of plain libjpeg/libpng: the difference to the plain baseline is the cost of that path.
Medida fase_base(const std::vector<fs::path>& origens, unsigned threads, bool do_programa) {
  // The clock starts before listing, so segundos includes it and listar is a part of that total,
  // not an addition to it.
  const auto inicio = std::chrono::steady_clock::now();
  const std::vector<Arquivo> lista = listar(origens);
  const double listado = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // Threads take files by incrementing this shared index, so each file is handled once and a
  // thread stuck on a large one does not hold up the others.
  std::atomic<std::size_t> proxima{0};
  std::atomic<std::uint64_t> decodificadas{0};
  std::vector<std::thread> ts;
  for (unsigned t = 0; t < threads; ++t) {
    ts.emplace_back([&] {
      // A libzip handle must not be used by several threads at once, so each thread opens its own
      // and keeps it for later entries of the same zip.
      std::map<fs::path, zip_t*> zips;
      std::vector<std::uint8_t> buffer(BLOCO);
      // The bytes of each file go into one buffer kept by the thread and never zeroed: the cheapest way to hold them.
      std::unique_ptr<std::uint8_t[]> memoria;
      std::size_t capacidade = 0;
      for (;;) {
        const std::size_t i = proxima.fetch_add(1);
        if (i >= lista.size()) break;
        const Arquivo& a = lista[i];
        const bool fluxo = a.video || a.tamanho > LIMITE_INTEIRO;
        // The buffer only grows. After a 5 MB file, a 3 MB one reuses the same memory, and
        // capacidade stays at 5 MB.
        if (!fluxo && a.tamanho > capacidade) {
          capacidade = static_cast<std::size_t>(a.tamanho);
          memoria.reset(new std::uint8_t[capacidade]);
        }
        std::size_t lidos = 0;
        nucleo::Sha256 sha;
        if (a.indice) {
          // A reference into the map, so the handle opened below is stored for the next entry. A
          // failed open leaves it null and is tried again by later entries of that zip.
          zip_t*& z = zips[a.caminho];
          if (!z) {
            int erro = 0;
            z = zip_open(a.caminho.c_str(), ZIP_RDONLY, &erro);
            if (!z) continue;
          }
          zip_file_t* f = zip_fopen_index(z, *a.indice, 0);
          if (!f) continue;
          for (;;) {
            // Streaming overwrites the same block on each turn, since the hash has already
            // consumed it; a whole file is appended after the bytes read so far. The loop ends at
            // the end of the entry, on an error, or when the buffer is full.
            std::uint8_t* destino = fluxo ? buffer.data() : memoria.get() + lidos;
            const std::size_t pedido = fluxo ? buffer.size() : capacidade - lidos;
            if (pedido == 0) break;
            const zip_int64_t n = zip_fread(f, destino, pedido);
            if (n <= 0) break;
            if (fluxo)
              sha.atualizar(buffer.data(), static_cast<std::size_t>(n));
            else
              lidos += static_cast<std::size_t>(n);
          }
          zip_fclose(f);
        } else {
          std::FILE* f = std::fopen(a.caminho.c_str(), "rb");
          if (!f) continue;
          if (fluxo) {
            for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;)
              sha.atualizar(buffer.data(), n);
          } else {
            lidos = std::fread(memoria.get(), 1, static_cast<std::size_t>(a.tamanho), f);
          }
          std::fclose(f);
        }
        // Streamed content is hashed and never decoded, so it does not count towards
        // decodificadas.
        if (fluxo) {
          (void)sha.finalizar();
          continue;
        }
        // Covers the bytes actually read, which may be fewer than the listed size or the buffer's
        // capacity.
        const std::span<const std::uint8_t> bytes(memoria.get(), lidos);
        (void)nucleo::hash_bytes(bytes);
        // The decoder is chosen by the first bytes and not by the extension. In the plain
        // baseline, formats other than JPEG and PNG are only read and hashed.
        bool ok = false;
        if (do_programa)
          ok = fotos::calcular_dhash(bytes).has_value();
        else if (bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8)
          ok = decodificar_jpeg(bytes);
        else if (bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P')
          ok = decodificar_png(bytes);
        if (ok) decodificadas.fetch_add(1);
      }
      // Closes the handles without trying to write anything back to the archives.
      for (auto& [p, z] : zips)
        if (z) zip_discard(z);
    });
  }
  for (auto& t : ts) t.join();
  Medida m;
  m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  m.arquivos = lista.size();
  for (const auto& a : lista) m.bytes += a.tamanho;
  m.listar = listado;
  m.extra = "decodificadas=" + std::to_string(decodificadas.load());
  return m;
}

Medida fase_analise(const std::vector<fs::path>& origens) {
  std::atomic<bool> cancelar{false};
  // The stage reports mark when listing ended (first reading report) and reading ended (the comparing report).
  using Relogio = std::chrono::steady_clock;
  // Both stay empty until their stage reports; the breakdown below is produced only if both were
  // seen.
  std::optional<Relogio::time_point> lendo, comparando;
  fotos::Progresso progresso(
      [&](std::string_view, const std::string& p) {
        // Reading reports many times, so only the first is kept, as the end of listing. The
        // comparing mark takes the latest report instead.
        if (!lendo && p.find("\"lendo\"") != std::string::npos) lendo = Relogio::now();
        if (p.find("\"comparando\"") != std::string::npos) comparando = Relogio::now();
      },
      "lendo",
      // A clock that moves a second per reading keeps the throttle from dropping the stage reports.
      [falso = Relogio::time_point{}]() mutable { return falso += std::chrono::seconds(1); });
  const auto inicio = Relogio::now();
  auto r = fotos::analisar(origens, cancelar, progresso);
  const auto fim = Relogio::now();
  Medida m;
  m.segundos = std::chrono::duration<double>(fim - inicio).count();
  auto seg = [](Relogio::time_point a, Relogio::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  std::string etapas;
  if (lendo && comparando) {
    char t[160];
    std::snprintf(t, sizeof t, " listar=%.2fs ler=%.2fs agrupar=%.2fs", seg(inicio, *lendo), seg(*lendo, *comparando),
                  seg(*comparando, fim));
    etapas = t;
    m.listar = seg(inicio, *lendo);
  }
  // A failed analysis still returns its time, with zero files and bytes and the error text in
  // extra, so the parent receives a well-formed line.
  if (!r) {
    m.extra = "erro: " + r.erro().mostrar();
    return m;
  }
  const auto& s = r->resumo;
  m.arquivos = s.arquivos;
  m.bytes = s.bytes;
  std::size_t com_imagem = 0;
  for (const auto& i : r->itens) com_imagem += i.imagem.has_value();
  m.extra = "com_imagem=" + std::to_string(com_imagem) + " unicas=" + std::to_string(r->unicas.size()) +
            " copias=" + std::to_string(s.copias_iguais) + " parecidas=" + std::to_string(s.parecidas) + "/" +
            std::to_string(s.grupos_parecidas) + " problemas=" + std::to_string(s.com_problema) +
            " albuns=" + std::to_string(s.albuns) + " zips=" + std::to_string(s.zips) + etapas;
  return m;
}

// Runs one phase in a fresh process (exec, so the peak memory starts from nothing) and reads its one result line.
std::optional<Medida> em_filho(const std::string& fase, const std::vector<fs::path>& origens, unsigned threads) {
  int tubo[2];
  if (pipe(tubo) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    // From here the child's standard output is the pipe. Both original descriptors are then
    // closed, leaving standard output as its only write end.
    dup2(tubo[1], STDOUT_FILENO);
    close(tubo[0]);
    close(tubo[1]);
    std::vector<std::string> args = {"/proc/self/exe", "--fase", fase, "--threads", std::to_string(threads)};
    for (const auto& o : origens) args.push_back("--origem"), args.push_back(o.string());
    // These pointers refer to the strings inside args, so args must be complete by now: adding to
    // it later could move them.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    // Reached only if execv fails. _exit skips the parent's exit handlers and the copied stdio
    // buffers, which exit would flush a second time.
    _exit(127);
  }
  // The parent must drop its write end first; otherwise read would never see the end of the data
  // and the loop below would hang.
  close(tubo[1]);
  std::string saida;
  char buf[4096];
  // Output is drained before waitpid, so a child cannot block on a full pipe while the parent
  // waits for it to exit.
  for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) saida.append(buf, static_cast<std::size_t>(n));
  close(tubo[0]);
  int estado = 0;
  waitpid(pid, &estado, 0);
  Medida m;
  char extra[1024] = {0};
  unsigned long long pico = 0, arquivos = 0, bytes = 0;
  // Five fields are enough because the text after them may be empty. The limit of 1023 characters
  // leaves room for the terminator in extra.
  if (std::sscanf(saida.c_str(), "RESULTADO %lf %lf %llu %llu %llu %1023[^\n]", &m.segundos, &m.listar, &pico,
                  &arquivos, &bytes, extra) < 5) {
    std::fprintf(stderr, "fase %s falhou: %s\n", fase.c_str(), saida.c_str());
    return std::nullopt;
  }
  m.pico = pico, m.arquivos = arquivos, m.bytes = bytes, m.extra = extra;
  return m;
}

void aquecer(const std::vector<fs::path>& origens) {
  // Both phases should find the corpus in the page cache: read every file once beforehand.
  std::vector<char> buf(BLOCO);
  for (const auto& o : origens) {
    std::vector<fs::path> arquivos;
    if (fs::is_directory(o)) {
      for (const auto& d : fs::recursive_directory_iterator(o))
        if (d.is_regular_file()) arquivos.push_back(d.path());
    } else {
      arquivos.push_back(o);
    }
    for (const auto& a : arquivos) {
      std::ifstream f(a, std::ios::binary);
      while (f.read(buf.data(), static_cast<std::streamsize>(buf.size()))) {
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string fase;
  fs::path pasta;
  std::vector<fs::path> origens;
  // Between 1 and 8 threads by default: 32 hardware threads give 8, and 0, which means unknown,
  // gives 1.
  unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  int repeticoes = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fase" && i + 1 < argc)
      fase = argv[++i];
    else if (a == "--origem" && i + 1 < argc)
      origens.emplace_back(argv[++i]);
    else if (a == "--threads" && i + 1 < argc)
      threads = static_cast<unsigned>(std::stoul(argv[++i]));
    else if (a == "--repeticoes" && i + 1 < argc)
      repeticoes = std::stoi(argv[++i]);
    else if (pasta.empty() && a[0] != '-')
      pasta = a;
    else {
      std::fprintf(stderr, "uso: bench_analise PASTA_DO_CORPUS [--repeticoes N] [--threads T] [--origem CAMINHO]\n");
      return 2;
    }
  }
  // Child mode, entered through em_filho. "analise" runs the analysis, "dhash" the baseline with
  // the program's decoder, and other names the plain baseline. The printed field order must match
  // the sscanf there.
  if (!fase.empty()) {
    const Medida m = fase == "analise" ? fase_analise(origens) : fase_base(origens, threads, fase == "dhash");
    std::printf("RESULTADO %.6f %.6f %llu %llu %llu %s\n", m.segundos, m.listar,
                static_cast<unsigned long long>(bench::pico_memoria()), static_cast<unsigned long long>(m.arquivos),
                static_cast<unsigned long long>(m.bytes), m.extra.c_str());
    return 0;
  }
  // Sources given with --origem take precedence; the corpus folder is consulted only when there
  // are none.
  if (origens.empty()) {
    if (pasta.empty()) {
      std::fprintf(stderr, "falta a pasta do corpus\n");
      return 2;
    }
    origens = bench::origens_do_corpus(pasta);
  }
  aquecer(origens);

  std::optional<Medida> base, analise, dhash;
  // Larger than any real time, so the first round replaces both.
  double melhor_listagem_base = 1e300, melhor_listagem = 1e300;
  for (int r = 0; r < repeticoes; ++r) {
    // Alternate the phases so that a slow moment of the machine does not fall on one of them only.
    auto b = em_filho("base", origens, threads);
    auto a = em_filho("analise", origens, threads);
    auto d = em_filho("dhash", origens, threads);
    // One failed phase ends the whole benchmark, since a ratio needs all three.
    if (!b || !a || !d) return 1;
    std::printf(
        "rodada %d: base %.3f s (%.1f MiB)  analise %.3f s (%.1f MiB)  base+dhash %.3f s  razao %.3f  "
        "listagem %.3f / %.3f s\n",
        r + 1, b->segundos, b->pico / 1048576.0, a->segundos, a->pico / 1048576.0, d->segundos,
        a->segundos / b->segundos, a->listar, b->listar);
    // Each phase keeps its own fastest round, so the final ratios may combine different rounds. On
    // a tie the earlier one stays.
    if (!base || b->segundos < base->segundos) base = b;
    if (!analise || a->segundos < analise->segundos) analise = a;
    if (!dhash || d->segundos < dhash->segundos) dhash = d;
    // The listings are compared by their own best, which need not fall in the best whole runs.
    melhor_listagem_base = std::min(melhor_listagem_base, b->listar);
    melhor_listagem = std::min(melhor_listagem, a->listar);
  }
  // Throughput is in decimal megabytes (1e6 bytes), while peak memory is printed in MiB (1048576
  // bytes).
  const double mb = analise->bytes / 1e6;
  std::printf("\narquivos: %llu, %.1f MB, %u threads (melhor de %d)\n",
              static_cast<unsigned long long>(analise->arquivos), mb, threads, repeticoes);
  std::printf(
      "(a) base (ler + SHA-256 + decodificar tudo): %8.3f s  %8.1f arquivos/s  %8.1f MB/s  pico %7.1f MiB  %s\n",
      base->segundos, base->arquivos / base->segundos, base->bytes / 1e6 / base->segundos, base->pico / 1048576.0,
      base->extra.c_str());
  std::printf("(b) analise completa:                       %8.3f s  %8.1f arquivos/s  %8.1f MB/s  pico %7.1f MiB  %s\n",
              analise->segundos, analise->arquivos / analise->segundos, mb / analise->segundos,
              analise->pico / 1048576.0, analise->extra.c_str());
  std::printf(
      "(c) base com o decodificador do programa:    %8.3f s  (o caminho calcular_dhash no lugar de libjpeg/libpng "
      "puros)\n",
      dhash->segundos);
  // Below 1 the full analysis beats the baseline: 9 s against 10 s prints 0.900. The second ratio
  // isolates the decoding path, as the rest of the work is the same.
  std::printf("razao (b)/(a): %.3f (alvo <= 1.0 com fotos de 12 MP, <= 1.5 com arquivos pequenos); (c)/(a): %.3f\n",
              analise->segundos / base->segundos, dhash->segundos / base->segundos);
  std::printf(
      "listagem: analise %.3f s, base %.3f s (recursive_directory_iterator, tamanho de cada foto, diretorio "
      "de cada zip): razao %.2f (alvo: 100.000 arquivos em menos de 0.5 s)\n",
      melhor_listagem, melhor_listagem_base, melhor_listagem / melhor_listagem_base);
  return 0;
}
