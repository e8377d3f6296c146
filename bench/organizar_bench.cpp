// Organisation benchmark: organises the plain files of a seeded corpus and, in the same run, times a plain
// `cp -r` of the same kept files followed by `sync`; reports both times, their ratio and the organiser's peak
// memory above its starting point.
//
//   organizar_bench PASTA [--fotos N] [--megapixels M] [--miudo] [--grande-mib G] [--rodadas R]
//                   [--trabalhadores T1,T2,...]
//
// PASTA/corpus is generated on the first run (and reused afterwards); --miudo makes it the generator's corpus of
// about 100,000 small files; --grande-mib adds one video of G MiB so that memory can be seen not to follow file
// size. --trabalhadores times the organisation once per round with each number of copying threads (0: all on
// the run's thread); by default, the program's own number. The analysis (fotos::analisar) is not timed. For the
// baseline the kept files are hard-linked (plain files) or extracted (zip entries) into one folder first, untimed.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "corpus/corpus.hpp"
#include "fotos/analise.hpp"
#include "fotos/organizar.hpp"
#include "organizar/organizar_interno.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t MIB = 1024 * 1024;

double segundos_desde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::uint64_t rss_atual() {
  std::ifstream f("/proc/self/status");
  std::string linha;
  while (std::getline(f, linha)) {
    if (linha.rfind("VmRSS:", 0) == 0) return std::stoull(linha.substr(6)) * 1024;
  }
  return 0;
}

void gravar_video_grande(const fs::path& p, std::uint64_t mib) {
  if (fs::exists(p) && fs::file_size(p) == mib * MIB) return;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  std::vector<std::uint64_t> bloco(MIB / 8);
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (std::uint64_t m = 0; m < mib; ++m) {
    for (auto& v : bloco) v = (x = x * 6364136223846793005ull + 1442695040888963407ull);
    f.write(reinterpret_cast<const char*>(bloco.data()), static_cast<std::streamsize>(MIB));
  }
}

// Extracts zip entries (by position) for the cp baseline, each archive opened once.
class Extrator {
 public:
  ~Extrator() {
    for (auto& [caminho, z] : abertos_) zip_discard(z);
  }
  void extrair(const fs::path& zip, std::size_t indice, const fs::path& alvo) {
    zip_t*& z = abertos_[zip];
    if (!z) {
      int erro = 0;
      z = zip_open(zip.c_str(), ZIP_RDONLY, &erro);
      if (!z) throw std::runtime_error("zip_open " + zip.string());
    }
    zip_file_t* f = zip_fopen_index(z, indice, 0);
    if (!f) throw std::runtime_error("zip_fopen_index");
    std::ofstream saida(alvo, std::ios::binary);
    for (zip_int64_t n; (n = zip_fread(f, buffer_.data(), buffer_.size())) > 0;) saida.write(buffer_.data(), n);
    zip_fclose(f);
  }

 private:
  std::map<fs::path, zip_t*> abertos_;
  std::vector<char> buffer_ = std::vector<char>(MIB);
};

// `cp -r` of a folder holding hard links to the kept files, then `sync`.
double tempo_cp(const fs::path& estagio, const fs::path& alvo) {
  const std::string comando = "cp -r '" + estagio.string() + "' '" + alvo.string() + "' && sync";
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(comando.c_str()) != 0) {
    std::fprintf(stderr, "cp falhou\n");
    std::exit(1);
  }
  return segundos_desde(t0);
}

struct MedidaOrganizar {
  double segundos = 0;
  double sem_sync = 0;  // the organisation alone, before its sync
  std::uint64_t memoria_extra = 0;
  std::uint64_t copiadas = 0, datas_gravadas = 0, problemas = 0;
};

// The organisation and its sync, in this process, as the program runs it (after its analysis, in the same
// process). A forked child would share the parent's memory until written, and every first write to it would stop
// all of the child's threads (copy-on-write), which the program never pays. The peak is measured from here: the
// high-water mark is reset to the resident size first. `trabalhadores` is the number of copying threads; a negative
// number leaves the program's own choice.
MedidaOrganizar tempo_organizar(const fotos::Analise& a, const fs::path& destino, int trabalhadores) {
  const std::uint64_t inicio = rss_atual();
  std::ofstream("/proc/self/clear_refs") << "5";
  fotos::Diario diario;
  std::atomic<bool> cancelar{false};
  auto progresso = fotos::Progresso::mudo();
  const unsigned n = trabalhadores < 0 ? fotos::trabalhadores_padrao() : static_cast<unsigned>(trabalhadores);
  const auto t0 = std::chrono::steady_clock::now();
  auto r = fotos::organizar_com(a, {destino, false, false}, diario, cancelar, progresso, n);
  MedidaOrganizar m;
  m.sem_sync = segundos_desde(t0);
  ::sync();
  m.segundos = segundos_desde(t0);
  const std::uint64_t pico = bench::pico_memoria();
  m.memoria_extra = pico > inicio ? pico - inicio : 0;
  if (r) {
    m.copiadas = r->copiadas + r->para_revisar;
    m.datas_gravadas = r->datas_gravadas;
    m.problemas = r->problemas.size();
  } else {
    m.problemas = ~0ull;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: organizar_bench PASTA [--fotos N] [--megapixels M] [--grande-mib G] [--rodadas R]\n");
    return 2;
  }
  const fs::path pasta = argv[1];
  bench::OpcoesCorpus o;
  o.destino = pasta / "corpus";
  std::uint64_t grande_mib = 0;
  int rodadas = 3;
  std::vector<int> trabalhadores = {-1};
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--miudo") {
      o.fotos = 91'000, o.megapixels = 0.02, o.videos = 10;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "falta o valor de %s\n", a.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    if (a == "--fotos")
      o.fotos = std::stoul(v);
    else if (a == "--megapixels")
      o.megapixels = std::stod(v);
    else if (a == "--grande-mib")
      grande_mib = std::stoull(v);
    else if (a == "--rodadas")
      rodadas = std::stoi(v);
    else if (a == "--trabalhadores") {
      trabalhadores.clear();
      for (std::size_t p = 0; p < v.size();) {
        const std::size_t q = std::min(v.find(',', p), v.size());
        trabalhadores.push_back(std::stoi(v.substr(p, q - p)));
        p = q + 1;
      }
    } else {
      std::fprintf(stderr, "opcao desconhecida: %s\n", a.c_str());
      return 2;
    }
  }
  if (!fs::exists(o.destino / "corpus.txt")) bench::gerar_corpus(o);
  const auto origens = bench::origens_do_corpus(o.destino);
  if (grande_mib) {
    for (const auto& origem : origens) {
      if (fs::is_directory(origem)) {
        gravar_video_grande(origem / "Videos" / "VID_grande.mp4", grande_mib);
        break;
      }
    }
  }

  const auto t_analise = std::chrono::steady_clock::now();
  std::atomic<bool> cancelar{false};
  auto progresso = fotos::Progresso::mudo();
  auto analisada = fotos::analisar(origens, cancelar, progresso);
  if (!analisada) {
    std::fprintf(stderr, "analise falhou: %s\n", analisada.erro().mostrar().c_str());
    return 1;
  }
  const fotos::Analise a = std::move(*analisada);
  std::uint64_t bytes_unicos = 0, maior = 0;
  for (auto k : a.unicas) {
    bytes_unicos += a.itens[k].tamanho;
    maior = std::max(maior, a.itens[k].tamanho);
  }
  std::printf("corpus: %zu arquivos, %zu unicos, %.1f MiB a copiar (maior %.1f MiB); analise %.2f s\n", a.itens.size(),
              a.unicas.size(), bytes_unicos / double(MIB), maior / double(MIB), segundos_desde(t_analise));

  // The same kept files in one tree for cp.
  const fs::path estagio = pasta / "estagio";
  fs::remove_all(estagio);
  Extrator extrator;
  for (std::size_t i = 0; i < a.unicas.size(); ++i) {
    const fotos::Item& item = a.itens[a.unicas[i]];
    const fs::path alvo = estagio / std::to_string(i / 500) / (std::to_string(i) + "-" + item.nome);
    fs::create_directories(alvo.parent_path());
    if (const auto* d = std::get_if<fotos::Disco>(&item.onde)) {
      fs::create_hard_link(d->caminho, alvo);
    } else {
      const auto& z = std::get<fotos::Zip>(item.onde);
      extrator.extrair(z.zip, z.indice, alvo);
    }
  }

  auto nome_de = [&](int t) {
    return t < 0 ? std::string("organizar (") + std::to_string(fotos::trabalhadores_padrao()) + " threads)"
                 : std::string("organizar (") + std::to_string(t) + " threads)";
  };
  std::vector<double> cp;
  std::vector<std::vector<double>> org(trabalhadores.size());
  std::vector<std::uint64_t> memoria(trabalhadores.size());
  for (int r = 0; r < rodadas; ++r) {
    const fs::path saida_cp = pasta / "saida-cp", saida_org = pasta / "saida-org";
    fs::remove_all(saida_cp);
    fs::remove_all(saida_org);
    ::sync();
    cp.push_back(tempo_cp(estagio, saida_cp));
    fs::remove_all(saida_cp);
    std::printf("rodada %d: cp -r + sync %.2f s\n", r + 1, cp.back());
    for (std::size_t t = 0; t < trabalhadores.size(); ++t) {
      ::sync();
      const MedidaOrganizar m = tempo_organizar(a, saida_org, trabalhadores[t]);
      org[t].push_back(m.segundos);
      memoria[t] = std::max(memoria[t], m.memoria_extra);
      std::printf(
          "rodada %d: %s + sync %.2f s (%.2fx; sem o sync %.2f s); %llu copias, %llu datas gravadas, %llu problemas; "
          "memoria do "
          "organizador acima do inicio %.1f MiB\n",
          r + 1, nome_de(trabalhadores[t]).c_str(), org[t].back(), org[t].back() / cp.back(), m.sem_sync,
          static_cast<unsigned long long>(m.copiadas), static_cast<unsigned long long>(m.datas_gravadas),
          static_cast<unsigned long long>(m.problemas), m.memoria_extra / double(MIB));
      std::fflush(stdout);
      fs::remove_all(saida_org);
    }
  }
  auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double mcp = mediana(cp);
  std::printf("mediana: cp -r + sync %.2f s (%.0f MiB/s)\n", mcp, bytes_unicos / double(MIB) / mcp);
  for (std::size_t t = 0; t < trabalhadores.size(); ++t) {
    const double morg = mediana(org[t]);
    std::printf("mediana: %s + sync %.2f s (%.0f MiB/s); razao %.2fx; pico de memoria acima do inicio %.1f MiB\n",
                nome_de(trabalhadores[t]).c_str(), morg, bytes_unicos / double(MIB) / morg, morg / mcp,
                memoria[t] / double(MIB));
  }
  fs::remove_all(estagio);
  return 0;
}
