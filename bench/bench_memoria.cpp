// The memory and the time of each stage of a whole analysis at collection sizes no disk here holds as real
// photos: N empty files in dated folders (made once and kept in PASTA), each read as a synthetic photo, so the
// scan, the items, the groups and the order are the program's own and only the decoding is left out.
//
//   bench_memoria PASTA [--itens N] [--semente S] [--threads T] [--origem CAMINHO ...]
//
// --origem analyses the given sources instead of the tree of empty files (their listing is real, the reading
// synthetic): the scan of a real corpus timed and profiled apart from the reading.
// --threads T runs the stages after the reading on T threads (default: as many as the machine offers, up to 8),
// so that one run on 1 and one on 8 show what the threads bring.
//
// The synthetic readings mimic a large collection: 5% exact copies of an earlier file, 5% near shots a few bits
// off the previous one, two thirds with a camera date. Prints the peak resident memory (VmHWM), the resident
// memory at the end of each stage and the time of each stage (listing, reading, and after the reading: items,
// groups, date order, summary).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analise/pipeline.hpp"
#include "corpus/corpus.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t ARQUIVOS_POR_PASTA = 1000;
constexpr double FRACAO_COPIA = 0.05;
constexpr double FRACAO_RAJADA = 0.05;
constexpr int BITS_RAJADA = 8;

std::uint64_t misturar(std::uint64_t x) {  // splitmix64
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t memoria_residente() {
  std::ifstream f("/proc/self/status");
  for (std::string linha; std::getline(f, linha);) {
    if (linha.rfind("VmRSS:", 0) == 0) return std::stoull(linha.substr(6)) * 1024;
  }
  return 0;
}

// N empty files, a thousand per folder, under PASTA/fotos/ANO/MES-n; kept for the next run when already there.
fs::path arvore(const fs::path& pasta, std::size_t n) {
  const fs::path raiz = pasta / ("fotos-" + std::to_string(n));
  const fs::path pronto = pasta / ("fotos-" + std::to_string(n) + ".pronto");
  if (fs::exists(pronto)) return raiz;
  fs::remove_all(raiz);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = i / ARQUIVOS_POR_PASTA;
    const fs::path dir = raiz / std::to_string(2000 + p % 25) / (std::to_string(1 + p % 12) + "-" + std::to_string(p));
    if (i % ARQUIVOS_POR_PASTA == 0) fs::create_directories(dir);
    char nome[64];
    std::snprintf(nome, sizeof nome, "IMG_%07zu.jpg", i);
    const int fd = ::open((dir / nome).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("nao foi possivel criar " + (dir / nome).string());
    ::close(fd);
  }
  std::ofstream(pronto) << n << "\n";
  return raiz;
}

std::string hex(std::uint64_t semente) {
  static constexpr char DIGITOS[] = "0123456789abcdef";
  std::string s(64, '0');
  for (std::size_t k = 0; k < s.size(); k += 16) {
    std::uint64_t v = semente = misturar(semente);
    for (std::size_t j = 0; j < 16; ++j, v >>= 4) s[k + j] = DIGITOS[v & 0xF];
  }
  return s;
}

// What entry i reads as; the same for every run with the same seed, whichever thread reads it.
fotos::Leitura leitura_sintetica(std::size_t i, std::uint64_t semente) {
  std::mt19937_64 g(misturar(semente ^ i));
  std::uniform_real_distribution<double> u(0, 1);
  fotos::Leitura l;
  const double sorte = u(g);
  const std::size_t origem = sorte < FRACAO_COPIA && i > 0 ? g() % i : i;
  l.sha256 = hex(misturar(semente) ^ origem);
  std::mt19937_64 h(misturar(semente ^ origem ^ 0x1A6E));
  fotos::Imagem img{h(), 4000, 3000};
  if (origem == i && sorte < FRACAO_COPIA + FRACAO_RAJADA && i > 0) {
    std::mt19937_64 anterior(misturar(semente ^ (i - 1) ^ 0x1A6E));
    img.dhash = anterior();
    for (int k = static_cast<int>(g() % (BITS_RAJADA + 1)); k > 0; --k) img.dhash ^= std::uint64_t{1} << (g() % 64);
  }
  l.imagem = img;
  if (h() % 3 != 0) {
    l.data_exif =
        fotos::DataHoraLocal{static_cast<std::int32_t>(2000 + h() % 25), static_cast<std::uint8_t>(1 + h() % 12),
                             static_cast<std::uint8_t>(1 + h() % 28), static_cast<std::uint32_t>(h() % 86400), 0};
    l.tem_exif = true;
  }
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path pasta;
  std::size_t n = 1'000'000;
  std::uint64_t semente = 1;
  unsigned threads = 0;
  std::vector<fotos::Caminho> origens;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--itens" && i + 1 < argc)
      n = std::stoull(argv[++i]);
    else if (a == "--semente" && i + 1 < argc)
      semente = std::stoull(argv[++i]);
    else if (a == "--threads" && i + 1 < argc)
      threads = static_cast<unsigned>(std::stoul(argv[++i]));
    else if (a == "--origem" && i + 1 < argc)
      origens.emplace_back(argv[++i]);
    else if (pasta.empty() && a[0] != '-')
      pasta = a;
    else {
      std::fprintf(stderr, "uso: bench_memoria PASTA [--itens N] [--semente S] [--threads T] [--origem CAMINHO ...]\n");
      return 2;
    }
  }
  if (pasta.empty()) {
    std::fprintf(stderr, "falta a pasta\n");
    return 2;
  }
  using Relogio = std::chrono::steady_clock;
  auto t = Relogio::now();
  if (origens.empty()) {
    const fs::path raiz = arvore(pasta, n);
    std::printf("%zu arquivos vazios em %s (%.1f s)\n", n, raiz.c_str(),
                std::chrono::duration<double>(Relogio::now() - t).count());
    origens.push_back(raiz);
  }
  const std::uint64_t antes = memoria_residente();

  fotos::OpcoesAnalise opcoes;
  opcoes.trabalhadores = threads;
  std::vector<std::pair<std::string, Relogio::time_point>> marcas;
  opcoes.marcar = [&](std::string_view etapa) { marcas.emplace_back(std::string(etapa), Relogio::now()); };
  opcoes.corpo = [semente](fotos::ContextoLeitura& c) -> nucleo::Resultado<nucleo::Nada, std::string> {
    for (;;) {
      const std::size_t i = c.proxima.fetch_add(1);
      if (i >= c.n) break;
      fotos::Desfecho d = leitura_sintetica(i, semente);
      {
        std::lock_guard l(c.tabela.trava);
        c.tabela.slots[i] = std::move(d);
      }
      c.feitos.fetch_add(1);
    }
    return nucleo::Nada{};
  };
  std::optional<Relogio::time_point> lendo, comparando;
  std::uint64_t rss_listado = 0, rss_lido = 0;
  fotos::Progresso progresso(
      [&](std::string_view, const std::string& p) {
        if (!lendo && p.find("\"lendo\"") != std::string::npos)
          lendo = Relogio::now(), rss_listado = memoria_residente();
        if (p.find("\"comparando\"") != std::string::npos) comparando = Relogio::now(), rss_lido = memoria_residente();
      },
      "lendo", [falso = Relogio::time_point{}]() mutable { return falso += std::chrono::seconds(1); });
  std::atomic<bool> cancelar{false};
  const auto inicio = Relogio::now();
  auto r = fotos::analisar_com(origens, cancelar, progresso, opcoes);
  const auto fim = Relogio::now();
  if (!r) {
    std::fprintf(stderr, "falhou: %s\n", r.erro().mostrar().c_str());
    return 1;
  }
  const std::uint64_t rss_fim = memoria_residente();
  const auto seg = [](Relogio::time_point a, Relogio::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const double mib = 1048576.0;
  std::printf("itens=%zu unicas=%zu copias=%llu parecidas=%llu/%llu\n", r->itens.size(), r->unicas.size(),
              static_cast<unsigned long long>(r->resumo.copias_iguais),
              static_cast<unsigned long long>(r->resumo.parecidas),
              static_cast<unsigned long long>(r->resumo.grupos_parecidas));
  if (lendo && comparando) {
    std::printf(
        "listar %.2f s (residente %.0f MiB), ler (sintetico) %.2f s (%.0f MiB), depois da leitura %.2f s "
        "(%.0f MiB); total %.2f s\n",
        seg(inicio, *lendo), rss_listado / mib, seg(*lendo, *comparando), rss_lido / mib, seg(*comparando, fim),
        rss_fim / mib, seg(inicio, fim));
  }
  if (comparando) {
    std::printf("depois da leitura, por etapa (%u threads):",
                threads ? threads : fotos::contar_trabalhadores_da_plataforma());
    auto antes_da_etapa = *comparando;
    for (const auto& [etapa, quando] : marcas) {
      std::printf(" %s %.3f s;", etapa.c_str(), seg(antes_da_etapa, quando));
      antes_da_etapa = quando;
    }
    std::printf("\n");
  }
  std::printf(
      "pico %.1f MiB (antes da analise %.1f MiB); alvo: menos de 1 GiB com 1.000.000 itens, de 300 MiB com "
      "100.000\n",
      bench::pico_memoria() / mib, antes / mib);
  return 0;
}
