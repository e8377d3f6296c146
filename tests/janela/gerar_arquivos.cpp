// Writes the files a window test asks for: gerar_arquivos ROTEIRO.json
//
// The script is one JSON object {"pasta": ROOT, "arquivos": [FILE...]}, each FILE
// {"caminho": path under ROOT, "conteudo": CONTENT, "mtime": seconds since the epoch (optional)}, and CONTENT one of
//   {"jpeg": {"largura", "altura", "semente", "exif": "YYYY:MM:DD HH:MM:SS" (optional), "comentario": text (optional)}}
//   {"png": {"largura", "altura", "semente"}}
//   {"bytes": {"tamanho", "semente"}}                 made-up bytes, for videos
//   {"texto": text}                                   side files, anything written as it stands
//   {"cortar": {"conteudo": CONTENT, "fracao": f}}    the first f of the bytes: a file cut off mid-way
//   {"zip": [{"nome": entry name, "conteudo": CONTENT, "estragar": bool (optional)}]}
// Equal contents give equal bytes (exact copies); one seed drawn at two sizes gives two near-duplicate photos. An
// entry with "estragar" is stored uncompressed and one byte of its data is flipped, so reading it fails its CRC.
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio/imagens.hpp"
#include "apoio/zip.hpp"
#include "fixtures_exif.hpp"

namespace {

namespace fs = std::filesystem;
using apoio::Bytes;
using nlohmann::json;

// A mosaic of 9 x 8 coloured blocks, one per cell of the difference hash, so that each seed has its own hash and
// the same seed drawn at another size has the same one.
apoio::Rgb mosaico(std::uint32_t largura, std::uint32_t altura, unsigned semente) {
  std::mt19937 gerador(semente);
  std::array<std::array<std::uint8_t, 3>, 72> cores{};
  for (auto& c : cores)
    c = {static_cast<std::uint8_t>(gerador()), static_cast<std::uint8_t>(gerador()),
         static_cast<std::uint8_t>(gerador())};
  return apoio::desenhar(
      largura, altura, [&](std::uint32_t x, std::uint32_t y) { return cores[(y * 8 / altura) * 9 + x * 9 / largura]; });
}

// A segment inserted right after the JFIF APP0 that the encoder writes first.
Bytes com_segmento(const Bytes& jpeg, std::uint8_t marcador, const Bytes& dados) {
  if (jpeg.size() < 6 || jpeg[2] != 0xFF || jpeg[3] != 0xE0) throw std::runtime_error("JPEG sem APP0");
  const std::size_t fim_app0 = 4 + (static_cast<std::size_t>(jpeg[4]) << 8 | jpeg[5]);
  const std::size_t comprimento = dados.size() + 2;
  if (comprimento > 0xFFFF) throw std::runtime_error("segmento grande demais");
  Bytes s = {0xFF, marcador, static_cast<std::uint8_t>(comprimento >> 8), static_cast<std::uint8_t>(comprimento)};
  s.insert(s.end(), dados.begin(), dados.end());
  Bytes r(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(fim_app0));
  r.insert(r.end(), s.begin(), s.end());
  r.insert(r.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(fim_app0), jpeg.end());
  return r;
}

class Gerador {
 public:
  Bytes conteudo(const json& c) {
    // Big pictures take a while to encode; a script may ask for the same one many times.
    const std::string chave = c.dump();
    if (auto it = feitos_.find(chave); it != feitos_.end()) return it->second;
    Bytes b = fazer(c);
    feitos_.emplace(chave, b);
    return b;
  }

 private:
  Bytes fazer(const json& c) {
    if (c.contains("jpeg")) {
      const auto& j = c.at("jpeg");
      // The picture alone is encoded once; a comment or an Exif block only adds a segment to it.
      Bytes b = conteudo(
          {{"jpeg_base", {{"largura", j.at("largura")}, {"altura", j.at("altura")}, {"semente", j.at("semente")}}}});
      if (j.contains("comentario")) {
        const std::string t = j.at("comentario");
        b = com_segmento(b, 0xFE, Bytes(t.begin(), t.end()));
      }
      if (j.contains("exif")) {
        const Bytes tiff = fixtures_exif::montar_tiff(
            true, {}, {fixtures_exif::ascii(fixtures_exif::TAG_DATA_ORIGINAL, j.at("exif").get<std::string>())});
        Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
        app1.insert(app1.end(), tiff.begin(), tiff.end());
        b = com_segmento(b, 0xE1, app1);
      }
      return b;
    }
    if (c.contains("jpeg_base")) {
      const auto& j = c.at("jpeg_base");
      return apoio::jpeg(mosaico(j.at("largura"), j.at("altura"), j.at("semente")), {.qualidade = 90});
    }
    if (c.contains("png")) {
      const auto& j = c.at("png");
      return apoio::png(mosaico(j.at("largura"), j.at("altura"), j.at("semente")));
    }
    if (c.contains("bytes")) {
      const auto& j = c.at("bytes");
      std::mt19937 gerador(j.at("semente").get<unsigned>());
      Bytes b(j.at("tamanho").get<std::size_t>());
      for (auto& x : b) x = static_cast<std::uint8_t>(gerador());
      return b;
    }
    if (c.contains("texto")) {
      const std::string t = c.at("texto");
      return Bytes(t.begin(), t.end());
    }
    if (c.contains("cortar")) {
      const auto& j = c.at("cortar");
      Bytes b = conteudo(j.at("conteudo"));
      b.resize(static_cast<std::size_t>(static_cast<double>(b.size()) * j.at("fracao").get<double>()));
      return b;
    }
    throw std::runtime_error("conteúdo desconhecido: " + c.dump());
  }

  std::map<std::string, Bytes> feitos_;
};

void gravar_zip(Gerador& g, const fs::path& p, const json& entradas) {
  std::vector<apoio::EntradaZip> lista;
  std::vector<Bytes> a_estragar;
  for (const auto& e : entradas) {
    const Bytes b = g.conteudo(e.at("conteudo"));
    const bool estragar = e.value("estragar", false);
    lista.emplace_back(e.at("nome").get<std::string>(), b,
                       estragar ? apoio::Compressao::guardada : apoio::Compressao::padrao);
    if (estragar) a_estragar.push_back(b);
  }
  apoio::gravar_zip(p, lista);
  // The stored data of an entry to spoil is found by a stretch from its middle, which no other entry holds.
  for (const Bytes& b : a_estragar) {
    if (b.size() < 64) throw std::runtime_error("entrada pequena demais para estragar");
    apoio::estragar(p, std::string_view(reinterpret_cast<const char*>(b.data()) + b.size() / 2, 32));
  }
}

void definir_mtime(const fs::path& p, std::int64_t segundos) {
  const timespec tempos[2] = {{static_cast<time_t>(segundos), 0}, {static_cast<time_t>(segundos), 0}};
  if (::utimensat(AT_FDCWD, p.c_str(), tempos, 0) != 0) throw std::runtime_error("utimensat " + p.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: gerar_arquivos ROTEIRO.json\n");
    return 2;
  }
  try {
    std::ifstream f(argv[1]);
    const json roteiro = json::parse(f);
    const fs::path raiz = roteiro.at("pasta").get<std::string>();
    Gerador g;
    for (const auto& a : roteiro.at("arquivos")) {
      const fs::path p = raiz / a.at("caminho").get<std::string>();
      const auto& c = a.at("conteudo");
      if (c.contains("zip")) {
        gravar_zip(g, p, c.at("zip"));
      } else {
        apoio::gravar(p, g.conteudo(c));
      }
      if (a.contains("mtime")) definir_mtime(p, a.at("mtime").get<std::int64_t>());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gerar_arquivos: %s\n", e.what());
    return 1;
  }
  return 0;
}
