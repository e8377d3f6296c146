// Writes a seeded benchmark corpus: gerar_corpus PASTA [pequeno|grande|miudo] [--fotos N] [--megapixels M]
// [--videos V] [--semente S] [--gigante] [--threads T]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "corpus/corpus.hpp"

namespace {
// About 100,000 small files (a phone's worth of messenger pictures): scenes plus their copies and near-duplicates.
constexpr std::size_t MIUDO_CENAS = 91'000;
// A 4:3 picture of this size comes out at 160 x 112 after rounding to multiples of 16.
constexpr double MIUDO_MEGAPIXELS = 0.02;
// Set explicitly because the default of one per 100 scenes would add 910 videos of several MiB
// each.
constexpr std::size_t MIUDO_VIDEOS = 10;
}  // namespace

// Exits with 2 for missing arguments, a missing value or an unknown option, and with 1 when the
// generation throws.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "uso: gerar_corpus PASTA [pequeno|grande|miudo] [--fotos N] [--megapixels M] [--videos V] [--semente S] "
        "[--gigante] [--threads T]\n  pequeno: 200 fotos de 3 MP; grande: 2000 fotos de 12 MP; miudo: cerca de "
        "100.000 arquivos pequenos\n");
    return 2;
  }
  bench::OpcoesCorpus o;
  o.destino = argv[1];
  // Arguments apply from left to right, so a preset placed after --fotos or --megapixels overrides
  // them; put presets first.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&] {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "falta o valor de %s\n", a.c_str());
        std::exit(2);
      }
      // Advances the loop's own index through the reference capture, so the value is not parsed
      // again as an option.
      return std::string(argv[++i]);
    };
    if (a == "pequeno") {
      o.fotos = 200, o.megapixels = 3;
    } else if (a == "grande") {
      o.fotos = 2000, o.megapixels = 12;
    } else if (a == "miudo") {
      o.fotos = MIUDO_CENAS, o.megapixels = MIUDO_MEGAPIXELS, o.videos = MIUDO_VIDEOS;
    } else if (a == "--videos") {
      o.videos = std::stoul(valor());
    } else if (a == "--fotos") {
      o.fotos = std::stoul(valor());
    } else if (a == "--megapixels") {
      o.megapixels = std::stod(valor());
    } else if (a == "--semente") {
      o.semente = std::stoull(valor());
    } else if (a == "--threads") {
      o.threads = static_cast<unsigned>(std::stoul(valor()));
    } else if (a == "--gigante") {
      o.gigante = true;
    } else {
      std::fprintf(stderr, "opcao desconhecida: %s\n", a.c_str());
      return 2;
    }
  }
  try {
    const bench::Corpus c = bench::gerar_corpus(o);
    // Side files are included in the MiB figure but not in the number of files.
    std::printf(
        "%zu arquivos, %.1f MiB: %zu JPEG, %zu PNG, %zu videos, %zu copias, %zu parecidas, %zu no zip, "
        "%zu sidecars\n",
        c.arquivos, c.bytes / 1048576.0, c.jpegs, c.pngs, c.videos, c.copias, c.parecidas, c.no_zip, c.sidecars);
    // Prints the photo folder and, if any scene went into it, the zip: the same sources the
    // manifest lists.
    for (const auto& origem : c.origens) std::printf("origem: %s\n", origem.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gerar_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
