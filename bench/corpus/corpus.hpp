#pragma once
// A seeded corpus of photos and videos for the benchmarks: the same seed and sizes give the same files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct OpcoesCorpus {
  std::filesystem::path destino;  // created; must not hold an earlier corpus
  std::uint64_t semente = 1;
  std::size_t fotos = 200;            // distinct scenes; copies, near-duplicates, PNGs and zip entries come on top
  double megapixels = 3.0;            // size of the camera JPEGs
  bool gigante = false;               // add one 100-megapixel JPEG
  std::optional<std::size_t> videos;  // fake videos of 2 to 12 MiB; by default one per 100 scenes, at least 2
  unsigned threads = 4;
};

struct Corpus {
  std::vector<std::filesystem::path> origens;  // what to hand to an analysis
  std::size_t arquivos = 0;                    // media files written (zip entries included)
  std::uint64_t bytes = 0;
  std::size_t jpegs = 0, pngs = 0, videos = 0, copias = 0, parecidas = 0, no_zip = 0, sidecars = 0;
};

// Writes the corpus under `destino` and a manifest "corpus.txt" (one source path per line).
// Throws std::runtime_error when a file cannot be written.
Corpus gerar_corpus(const OpcoesCorpus& opcoes);

// The sources listed in the manifest of a corpus folder.
std::vector<std::filesystem::path> origens_do_corpus(const std::filesystem::path& pasta);

// Peak resident memory of this process so far, in bytes (VmHWM).
std::uint64_t pico_memoria();

}  // namespace bench
