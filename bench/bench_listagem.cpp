// The scan alone: the folder walk (on one thread and with folders listed ahead) and the whole scan of the given
// sources (walk, side files, archives, metadata), each the best of N runs, with a check that the walk gives the
// same paths either way.
//
//   bench_listagem [--repeticoes N] [--despejar ARQUIVO] ORIGEM ...
//
// --despejar writes every entry and every side-file record of the last scan to ARQUIVO, one a line, so that two
// builds can be compared with cmp.
// Target: the scan of the 101,414 files of the `miudo` corpus (PASTA/corpus.txt) under 0.5 s.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analise/varredura.hpp"

namespace {

double agora() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::vector<std::string> caminhar(const std::vector<fotos::Caminho>& origens, unsigned threads) {
  std::vector<std::string> caminhos;
  for (const auto& o : origens) {
    if (!std::filesystem::is_directory(o)) continue;
    fotos::Caminhada c(o, threads);
    while (c.avancar()) caminhos.push_back(std::move(c.caminho()));
  }
  return caminhos;
}

std::string data(const fotos::DataHoraLocal& d) {
  char t[64];
  std::snprintf(t, sizeof t, "%d-%u-%u+%u.%u", d.ano, d.mes, d.dia, d.segundos, d.nanos);
  return t;
}

void despejar(const fotos::Varredura& v, const std::string& arquivo) {
  std::ofstream f(arquivo, std::ios::binary);
  f << "zips " << v.zips << '\n';
  for (const auto& e : v.entradas) {
    f << "E " << e.nome << " |";
    for (const auto& p : e.pastas) f << ' ' << p << " /";
    f << " | " << fotos::mostrar_local(e.onde);
    if (const auto* z = std::get_if<fotos::Zip>(&e.onde)) f << " #" << z->indice;
    f << " | " << e.tamanho << " | " << (e.modificado ? data(*e.modificado) : "-") << " | " << static_cast<int>(e.tipo)
      << '\n';
  }
  for (const auto& [chave, registros] : v.sidecars) {
    for (const auto& r : registros)
      f << "S " << chave << " | " << r.nome << " | " << r.titulo.value_or("-") << " | " << r.numero << " | "
        << data(r.data) << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  int repeticoes = 5;
  std::string despejo;
  std::vector<fotos::Caminho> origens;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--repeticoes" && i + 1 < argc) {
      repeticoes = std::atoi(argv[++i]);
    } else if (a == "--despejar" && i + 1 < argc) {
      despejo = argv[++i];
    } else {
      origens.emplace_back(a);
    }
  }
  if (origens.empty() || repeticoes < 1) {
    std::fprintf(stderr, "uso: bench_listagem [--repeticoes N] [--despejar ARQUIVO] ORIGEM ...\n");
    return 2;
  }
  double um = 1e300, varios = 1e300, varredura = 1e300;
  std::size_t caminhos = 0, entradas = 0, zips = 0;
  bool iguais = true;
  for (int r = 0; r < repeticoes; ++r) {
    double t0 = agora();
    const auto a = caminhar(origens, 1);
    double t1 = agora();
    const auto b = caminhar(origens, 0);
    double t2 = agora();
    um = std::min(um, t1 - t0);
    varios = std::min(varios, t2 - t1);
    iguais = iguais && a == b;
    caminhos = a.size();
    std::atomic<bool> cancelamento{false};
    auto progresso = fotos::Progresso::mudo();
    t0 = agora();
    auto v = fotos::varrer_origens(origens, cancelamento, progresso);
    t1 = agora();
    if (!v) {
      std::fprintf(stderr, "a varredura falhou\n");
      return 1;
    }
    varredura = std::min(varredura, t1 - t0);
    entradas = v->entradas.size();
    zips = v->zips;
    if (!despejo.empty() && r + 1 == repeticoes) despejar(*v, despejo);
  }
  std::printf("caminhada: %zu caminhos, 1 thread %.3f s, adiantada %.3f s, %s\n", caminhos, um, varios,
              iguais ? "mesmos caminhos na mesma ordem" : "CAMINHOS DIFERENTES");
  std::printf("varredura: %zu entradas, %zu zips, %.3f s (melhor de %d; alvo: 100.000 arquivos em menos de 0.5 s)\n",
              entradas, zips, varredura, repeticoes);
  return iguais ? 0 : 1;
}
