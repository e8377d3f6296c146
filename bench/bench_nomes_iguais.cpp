// Free-name benchmark: N photos that share one file name and one month, each in a source folder of its own, are
// organised into one month folder of a new library, where they become "IMG_0001.JPG", "IMG_0001 (2).JPG", ...
// Prints the time of fotos::organizar (without a sync) and checks that every copy took the name it should.
//
//   bench_nomes_iguais PASTA [--fotos N] [--rodadas R]
//
// The sources (N small distinct files) are made once under PASTA/fontes and reused; each round organises into a
// fresh PASTA/destino. The items are made by hand (no analysis): each has a camera date, so it is streamed.
// Target: 10,000 photos under 3 s.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fotos/organizar.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/hash.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* NOME = "IMG_0001.JPG";

fotos::Analise montar_analise(const fs::path& fontes, std::size_t n) {
  fotos::Analise a;
  for (std::size_t i = 0; i < n; ++i) {
    const fs::path pasta = fontes / std::to_string(i);
    const fs::path caminho = pasta / NOME;
    const std::string bytes = "foto numero " + std::to_string(i) + std::string(200, static_cast<char>('a' + i % 26));
    if (!fs::exists(caminho)) {
      fs::create_directories(pasta);
      std::ofstream(caminho, std::ios::binary) << bytes;
    }
    fotos::Item it;
    it.nome = NOME;
    it.onde = fotos::Disco{caminho};
    it.tamanho = bytes.size();
    it.sha256 = nucleo::hash_bytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    it.data = fotos::DataHoraLocal{2020, 5, 17, static_cast<std::uint32_t>(37800 + i % 60), 0};
    it.fonte_data = fotos::FonteData::exif;
    it.tem_exif = true;
    a.itens.push_back(std::move(it));
    a.unicas.push_back(i);
  }
  a.resumo.arquivos = n;
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_nomes_iguais PASTA [--fotos N] [--rodadas R]\n");
    return 2;
  }
  const fs::path base = argv[1];
  std::size_t n = 10000;
  int rodadas = 3;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string op = argv[i];
    if (op == "--fotos") n = std::strtoull(argv[i + 1], nullptr, 10);
    if (op == "--rodadas") rodadas = std::atoi(argv[i + 1]);
  }
  const fotos::Analise analise = montar_analise(base / "fontes", n);
  for (int r = 0; r < rodadas; ++r) {
    const fs::path destino = base / "destino";
    fs::remove_all(destino);
    fotos::OpcoesOrganizar op{destino, false, false};
    fotos::Diario diario;
    std::atomic<bool> cancelar{false};
    auto progresso = fotos::Progresso::mudo();
    const auto t0 = std::chrono::steady_clock::now();
    auto res = fotos::organizar(analise, op, diario, cancelar, progresso);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!res) {
      std::fprintf(stderr, "falhou: %s\n", res.erro().mostrar().c_str());
      return 1;
    }
    // The month folder's name is a phrase; it is the only folder of the year.
    const fs::path mes = fs::directory_iterator(res->pasta / "2020")->path();
    std::size_t nomes_certos = 0;
    for (std::size_t i = 1; i <= n; ++i) {
      nomes_certos += fs::exists(mes / (i == 1 ? std::string(NOME) : "IMG_0001 (" + std::to_string(i) + ").JPG"));
    }
    std::printf("rodada %d: %zu fotos de mesmo nome em %.2f s (%zu copiadas, %zu com o nome esperado, %zu problemas)\n",
                r + 1, n, s, static_cast<std::size_t>(res->copiadas), nomes_certos, res->problemas.size());
  }
  return 0;
}
