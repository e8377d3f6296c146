// Organisation benchmark: organises the plain files of a seeded corpus and, in the same run, times a plain
// `cp -r` of the same kept files followed by `sync`; reports both times, their ratio and the organiser's peak
// memory above its starting point.
//
//   organizar_bench PASTA [--fotos N] [--megapixels M] [--grande-mib G] [--rodadas R]
//
// PASTA/corpus is generated on the first run (and reused afterwards); --grande-mib adds one video of G MiB so
// that memory can be seen not to follow file size. The analysis is made here by hand from the files (fingerprint,
// size, Exif test, date from Exif or the name), so the benchmark measures the organiser alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "fotos/datas.hpp"
#include "fotos/exif_jpeg.hpp"
#include "fotos/leitor.hpp"
#include "fotos/organizar.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/texto.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t MIB = 1024 * 1024;
const std::set<std::string> EXTENSOES = {"jpg", "jpeg", "jpe", "png", "gif", "tif", "tiff", "bmp", "webp",
                                         "heic", "mp4", "mov", "avi", "mkv", "3gp", "m4v"};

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

// One item per media file, the first of every content kept: what an analysis of plain folders gives.
fotos::Analise analisar_a_mao(const fs::path& raiz) {
  fotos::Analise a;
  a.origens = {raiz};
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    if (EXTENSOES.contains(nucleo::minusculas_ascii(ext))) arquivos.push_back(e.path());
  }
  std::sort(arquivos.begin(), arquivos.end());
  std::map<std::string, fotos::Indice> vistos;
  for (const auto& p : arquivos) {
    fotos::Item it;
    it.nome = p.filename().string();
    it.onde = fotos::Disco{p};
    it.tamanho = fs::file_size(p);
    if (it.tamanho > fotos::LIMITE_FLUXO) {
      it.tipo = fotos::TipoMidia::video;
      it.sha256 = *nucleo::hash_arquivo(p);
    } else {
      std::vector<std::uint8_t> b(it.tamanho);
      std::ifstream f(p, std::ios::binary);
      f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
      b.resize(static_cast<std::size_t>(f.gcount()));
      it.sha256 = nucleo::hash_bytes(b);
      if (auto s = fotos::jpeg_tem_exif(b)) it.tem_exif = s->tem_exif;
      if (auto d = fotos::data_exif(b)) {
        it.data = d;
        it.fonte_data = fotos::FonteData::exif;
      }
    }
    if (!it.data) {
      if (auto d = fotos::data_do_nome(it.nome)) {
        it.data = d;
        it.fonte_data = fotos::FonteData::nome;
      }
    }
    const fotos::Indice i = a.itens.size();
    ++a.resumo.arquivos;
    a.resumo.bytes += it.tamanho;
    ++a.resumo.por_fonte[it.fonte_data];
    if (auto [pos, novo] = vistos.emplace(it.sha256, i); novo) {
      a.unicas.push_back(i);
    } else {
      ++a.resumo.copias_iguais;
      a.resumo.bytes_iguais += it.tamanho;
    }
    a.itens.push_back(std::move(it));
  }
  return a;
}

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
  std::uint64_t memoria_extra = 0;
  std::uint64_t copiadas = 0, datas_gravadas = 0, problemas = 0;
};

// The organisation and its sync run in a child process, so that its memory peak is its own.
MedidaOrganizar tempo_organizar(const fotos::Analise& a, const fs::path& destino) {
  int canal[2];
  if (::pipe(canal) != 0) std::exit(1);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::close(canal[0]);
    const std::uint64_t inicio = rss_atual();
    // Start the high-water mark from here: everything before belongs to the parent.
    std::ofstream("/proc/self/clear_refs") << "5";
    fotos::Diario diario;
    std::atomic<bool> cancelar{false};
    auto progresso = fotos::Progresso::mudo();
    auto r = fotos::organizar(a, {destino, false, false}, diario, cancelar, progresso);
    ::sync();
    MedidaOrganizar m;
    const std::uint64_t pico = bench::pico_memoria();
    m.memoria_extra = pico > inicio ? pico - inicio : 0;
    if (r) {
      m.copiadas = r->copiadas + r->para_revisar;
      m.datas_gravadas = r->datas_gravadas;
      m.problemas = r->problemas.size();
    } else {
      m.problemas = ~0ull;
    }
    (void)!::write(canal[1], &m, sizeof m);
    ::_exit(0);
  }
  ::close(canal[1]);
  MedidaOrganizar m;
  (void)!::read(canal[0], &m, sizeof m);
  ::close(canal[0]);
  int estado = 0;
  ::waitpid(filho, &estado, 0);
  m.segundos = segundos_desde(t0);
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
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--fotos") o.fotos = std::stoul(v);
    else if (a == "--megapixels") o.megapixels = std::stod(v);
    else if (a == "--grande-mib") grande_mib = std::stoull(v);
    else if (a == "--rodadas") rodadas = std::stoi(v);
    else {
      std::fprintf(stderr, "opcao desconhecida: %s\n", a.c_str());
      return 2;
    }
  }
  if (!fs::exists(o.destino / "corpus.txt")) bench::gerar_corpus(o);
  if (grande_mib) gravar_video_grande(o.destino / "extra" / "VID_grande.mp4", grande_mib);

  const auto t_analise = std::chrono::steady_clock::now();
  const fotos::Analise a = analisar_a_mao(o.destino);
  std::uint64_t bytes_unicos = 0, maior = 0;
  for (auto k : a.unicas) {
    bytes_unicos += a.itens[k].tamanho;
    maior = std::max(maior, a.itens[k].tamanho);
  }
  std::printf("corpus: %zu arquivos, %zu unicos, %.1f MiB a copiar (maior %.1f MiB); analise a mao %.2f s\n",
              a.itens.size(), a.unicas.size(), bytes_unicos / double(MIB), maior / double(MIB),
              segundos_desde(t_analise));

  // The same kept files, hard-linked into one tree for cp.
  const fs::path estagio = pasta / "estagio";
  fs::remove_all(estagio);
  for (std::size_t i = 0; i < a.unicas.size(); ++i) {
    const auto& origem = std::get<fotos::Disco>(a.itens[a.unicas[i]].onde).caminho;
    const fs::path alvo = estagio / std::to_string(i / 500) / (std::to_string(i) + "-" + origem.filename().string());
    fs::create_directories(alvo.parent_path());
    fs::create_hard_link(origem, alvo);
  }

  std::vector<double> cp, org;
  for (int r = 0; r < rodadas; ++r) {
    const fs::path saida_cp = pasta / "saida-cp", saida_org = pasta / "saida-org";
    fs::remove_all(saida_cp);
    fs::remove_all(saida_org);
    ::sync();
    cp.push_back(tempo_cp(estagio, saida_cp));
    fs::remove_all(saida_cp);
    ::sync();
    const MedidaOrganizar m = tempo_organizar(a, saida_org);
    org.push_back(m.segundos);
    std::printf("rodada %d: cp -r + sync %.2f s; organizar + sync %.2f s (%.2fx); %llu copias, %llu datas gravadas, "
                "%llu problemas; memoria do organizador acima do inicio %.1f MiB\n",
                r + 1, cp.back(), org.back(), org.back() / cp.back(), static_cast<unsigned long long>(m.copiadas),
                static_cast<unsigned long long>(m.datas_gravadas), static_cast<unsigned long long>(m.problemas),
                m.memoria_extra / double(MIB));
    fs::remove_all(saida_org);
  }
  std::sort(cp.begin(), cp.end());
  std::sort(org.begin(), org.end());
  const double mcp = cp[cp.size() / 2], morg = org[org.size() / 2];
  std::printf("mediana: cp -r + sync %.2f s (%.0f MiB/s); organizar + sync %.2f s (%.0f MiB/s); razao %.2fx\n", mcp,
              bytes_unicos / double(MIB) / mcp, morg, bytes_unicos / double(MIB) / morg, morg / mcp);
  fs::remove_all(estagio);
  return 0;
}
