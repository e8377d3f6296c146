// Times the grouping stage alone (exact copies, similar photos, date order) on synthetic items, so that it can be
// measured at sizes no disk here holds.
//
//   bench_grupos [--itens N] [--semente S]
//
// The items mimic a large collection: most photos unrelated, some exact copies, some bursts of near shots, some
// videos without a difference hash, a few unreadable files. Prints the time of each step, the groups found and
// the peak resident memory (VmHWM).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analise/grupos.hpp"
#include "analise/ordem.hpp"
#include "base/paralelo.hpp"
#include "corpus/corpus.hpp"

namespace {

constexpr double FRACAO_COPIA = 0.05;
constexpr double FRACAO_RAJADA = 0.05;  // photos taken right after the previous one: a few bits off its hash
constexpr double FRACAO_VIDEO = 0.02;
constexpr double FRACAO_ILEGIVEL = 0.001;
constexpr int BITS_RAJADA = 8;  // at most this many bits flipped: some shots fall just outside the distance

std::string hex(std::mt19937_64& g) {
  static constexpr char DIGITOS[] = "0123456789abcdef";
  std::string s(64, '0');
  for (std::size_t k = 0; k < s.size(); k += 16) {
    std::uint64_t v = g();
    for (std::size_t j = 0; j < 16; ++j, v >>= 4) s[k + j] = DIGITOS[v & 0xF];
  }
  return s;
}

std::vector<fotos::Item> itens_sinteticos(std::size_t n, std::uint64_t semente) {
  std::mt19937_64 g(semente);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<fotos::Item> itens(n);
  for (std::size_t i = 0; i < n; ++i) {
    fotos::Item& item = itens[i];
    item.nome = "IMG_" + std::to_string(i) + ".jpg";
    item.onde = fotos::Disco{"/fotos/" + std::to_string(i % 1000) + "/" + item.nome};
    item.tamanho = 2'000'000 + g() % 4'000'000;
    const double sorte = u(g);
    if (sorte < FRACAO_ILEGIVEL) {
      item.erro = "sem acesso";
      continue;
    }
    if (i > 0 && sorte < FRACAO_ILEGIVEL + FRACAO_COPIA) {
      const fotos::Item& original = itens[g() % i];
      if (!original.erro) {
        item.sha256 = original.sha256, item.imagem = original.imagem;
        item.largura = original.largura, item.altura = original.altura, item.tipo = original.tipo;
        continue;
      }
    }
    item.sha256 = hex(g);
    if (u(g) < FRACAO_VIDEO) {
      item.tipo = fotos::TipoMidia::video;
      continue;
    }
    const bool retrato = g() % 5 == 0;
    fotos::Imagem img{g(), retrato ? 3000u : 4000u, retrato ? 4000u : 3000u};
    if (i > 0 && u(g) < FRACAO_RAJADA && itens[i - 1].imagem) {
      img = *itens[i - 1].imagem;
      for (int k = static_cast<int>(g() % (BITS_RAJADA + 1)); k > 0; --k) img.dhash ^= std::uint64_t{1} << (g() % 64);
    }
    item.imagem = img;
    item.largura = img.largura, item.altura = img.altura;
    if (g() % 3 != 0) {
      item.data =
          fotos::DataHoraLocal{static_cast<std::int32_t>(2000 + g() % 25), static_cast<std::uint8_t>(1 + g() % 12),
                               static_cast<std::uint8_t>(1 + g() % 28), static_cast<std::uint32_t>(g() % 86400), 0};
      item.fonte_data = fotos::FonteData::exif;
    }
  }
  return itens;
}

double desde(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t n = 1'000'000;
  std::uint64_t semente = 1;
  unsigned threads = 0;  // 0: as many as the machine offers, up to 8
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--itens" && i + 1 < argc)
      n = std::stoull(argv[++i]);
    else if (a == "--semente" && i + 1 < argc)
      semente = std::stoull(argv[++i]);
    else if (a == "--threads" && i + 1 < argc)
      threads = static_cast<unsigned>(std::stoul(argv[++i]));
    else {
      std::fprintf(stderr, "uso: bench_grupos [--itens N] [--semente S] [--threads T]\n");
      return 2;
    }
  }
  auto t = std::chrono::steady_clock::now();
  fotos::Analise analise;
  analise.itens = itens_sinteticos(n, semente);
  std::printf("%zu itens sinteticos em %.2f s (pico %.1f MiB)\n", n, desde(t), bench::pico_memoria() / 1048576.0);

  t = std::chrono::steady_clock::now();
  const auto inicio = t;
  fotos::Copias copias = fotos::agrupar_copias(analise.itens, threads);
  const double s_copias = desde(t);
  t = std::chrono::steady_clock::now();
  analise.parecidas = fotos::agrupar_parecidas(analise.itens, copias.unicas, threads);
  const double s_parecidas = desde(t);
  analise.unicas = std::move(copias.unicas);
  analise.iguais = std::move(copias.iguais);
  t = std::chrono::steady_clock::now();
  fotos::ordenar_por_data(analise.unicas, analise.itens, threads);
  const double s_ordem = desde(t);
  const double total = desde(inicio);

  std::size_t parecidas = 0;
  for (const auto& g : analise.parecidas) parecidas += g.outras.size();
  std::size_t copias_iguais = 0;
  for (const auto& g : analise.iguais) copias_iguais += g.outras.size();
  std::printf("%u threads: ", threads ? threads : fotos::contar_trabalhadores_da_plataforma());
  std::printf("copias %.3f s  parecidas %.3f s  ordem por data %.3f s  total %.3f s (alvo < 5 s)\n", s_copias,
              s_parecidas, s_ordem, total);
  std::printf("unicas=%zu copias=%zu parecidas=%zu em %zu grupos; pico %.1f MiB\n", analise.unicas.size(),
              copias_iguais, parecidas, analise.parecidas.size(), bench::pico_memoria() / 1048576.0);
  return 0;
}
