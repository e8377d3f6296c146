// A copy counts only once it lies on the medium and was read back from there: a drive that stores other bytes
// than it was given, the order of the calls that make a copy, and flushes that fail.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "apoio/fuse.hpp"
#include "base/arquivos.hpp"
#include "fixtures_organizar.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

// Bytes of `n` that differ from those of any other `marca`.
Bytes conteudo(std::size_t n, std::uint8_t marca) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 31 + marca * 7 + i / 4096) & 0xFF);
  return b;
}

struct NoMeio : ::testing::Test {
  PastaTemporaria tmp;
  fs::path origem = tmp / "origem";
  fs::path disco = tmp / "disco";
  fs::path ponto = tmp / "montado";
  void SetUp() override {
    fs::create_directories(origem);
    fs::create_directories(disco);
    fs::create_directories(ponto);
  }
};

// A drive that keeps the first byte of every write flipped, as a failing stick or cable does: each copy it damages
// is a problem with the reason for a copy that could not be verified, none is counted, none keeps a name; a copy it
// does not damage is copied and proven through it. The sources lie beside the drive, and on the drive itself (so
// that the kernel may copy inside it).
TEST_F(NoMeio, DriveQueGuardaOutrosBytesNaoFicaComNenhumaCopia) {
  for (const unsigned threads : {0u, 3u}) {
    SCOPED_TRACE(threads);
    const fs::path destino = ponto / ("destino-" + std::to_string(threads));
    apoio::MontagemFuse montagem(disco, ponto, apoio::invertendo({"*.jpg.parcial", "*.png.parcial", "*.mp4.parcial"}));
    if (!montagem.montada()) GTEST_SKIP() << "no FUSE drive here: " << montagem.motivo();
    const fs::path no_drive = ponto / ("fontes-" + std::to_string(threads));
    fs::create_directories(no_drive);
    std::vector<Item> itens = {
        // The date-writing way, the kernel copy (or its streamed stand-in), a large file read back as it is
        // written, one copy inside the drive, and one file the drive keeps as given.
        com_data(item_em_disco(origem / "a.jpg", jpeg_sem_exif(3)), data(2020, 2, 2), FonteData::nome),
        com_data(item_em_disco(origem / "b.png", conteudo(70'000, 1)), data(2020, 2, 3), FonteData::nome),
        item_em_disco(origem / "c.mp4", conteudo(std::size_t{40} << 20, 2)),
        com_data(item_em_disco(no_drive / "d.png", conteudo(5'000, 4)), data(2020, 2, 4), FonteData::nome),
        com_data(item_em_disco(origem / "e.gif", conteudo(3'000, 5)), data(2020, 2, 5), FonteData::nome),
    };
    auto r = organizar_com_threads(analise_de(itens), destino, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    const auto& res = *r.resultado;
    EXPECT_EQ(res.copiadas, 1u);
    ASSERT_EQ(res.problemas.size(), 4u);
    for (const auto& p : res.problemas) EXPECT_EQ(p.motivo, frase("erro-copia-nao-verificada")) << p.item;
    const fs::path lib = destino / frase("pasta-biblioteca");
    const fs::path mes = lib / pasta_do_mes(2020, 2);
    EXPECT_EQ(ler(mes / "e.gif"), ler(origem / "e.gif"));
    for (const char* nome : {"a.jpg", "b.png", "d.png"}) EXPECT_FALSE(fs::exists(mes / nome)) << nome;
    EXPECT_FALSE(fs::exists(lib / frase("pasta-sem-data") / "c.mp4"));
    EXPECT_FALSE(algum_parcial(lib));
    // The reports went through the same drive, read back as written.
    EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], 1);
  }
}

// The copy `copia` is `fonte` with some bytes put in at one place (a date segment), and nothing else changed.
// A drive whose program answers the handle that wrote a file with zeros, and a handle opened afterwards with what it
// stored, as fusefat does: each copy (dated, streamed, large, from a zip), the album's second copy (no hard links
// here) and the reports are read back as any later reader reads them, and all are counted and correct.
TEST_F(NoMeio, DriveQueDaZerosAQuemEscreveuLeACopiaPorUmaAberturaNova) {
  for (const unsigned threads : {0u, 3u}) {
    SCOPED_TRACE(threads);
    apoio::OpcoesFuse opcoes;
    opcoes.zeros_na_escrita = {"*.parcial"};
    opcoes.sem_link = true;
    apoio::MontagemFuse montagem(disco, ponto, opcoes);
    if (!montagem.montada()) GTEST_SKIP() << "no FUSE drive here: " << montagem.motivo();
    const fs::path fontes = origem / std::to_string(threads), destino = ponto / ("destino-" + std::to_string(threads));
    fs::create_directories(fontes);
    Item png = com_data(item_em_disco(fontes / "b.png", conteudo(70'000, 1)), data(2020, 2, 3), FonteData::nome);
    png.albuns = {"Praia"};
    Item do_zip = criar_zip(fontes / "takeout.zip", {{"Takeout/d.png", conteudo(9'000, 4)}}).front();
    std::vector<Item> itens = {
        com_data(item_em_disco(fontes / "a.jpg", jpeg_sem_exif(3)), data(2020, 2, 2), FonteData::nome),
        png,
        item_em_disco(fontes / "c.mp4", conteudo(std::size_t{40} << 20, 2)),
        com_data(std::move(do_zip), data(2020, 2, 4), FonteData::nome),
    };
    auto r = organizar_com_threads(analise_de(itens), destino, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    EXPECT_EQ(r.resultado->copiadas, 4u);
    EXPECT_TRUE(r.resultado->problemas.empty()) << r.resultado->problemas.front().motivo;
    EXPECT_TRUE(r.resultado->relatorios_nao_gravados.empty());
    const fs::path lib = destino / frase("pasta-biblioteca"), mes = lib / pasta_do_mes(2020, 2);
    EXPECT_TRUE(fonte_com_insercao(ler(mes / "a.jpg"), jpeg_sem_exif(3)));
    EXPECT_EQ(ler(mes / "b.png"), conteudo(70'000, 1));
    EXPECT_EQ(ler(lib / frase("pasta-albuns") / "Praia" / "b.png"), conteudo(70'000, 1));
    EXPECT_EQ(ler(lib / frase("pasta-sem-data") / "c.mp4"), conteudo(std::size_t{40} << 20, 2));
    EXPECT_EQ(ler(mes / "d.png"), conteudo(9'000, 4));
    EXPECT_EQ(nlohmann::json::parse(ler_texto(lib / "relatorio.json"))["resultado"]["copiadas"], 4);
    EXPECT_FALSE(algum_parcial(lib));
  }
}

// A report that the drive keeps otherwise than written keeps no name of its own: the reply says it is missing, with
// the run's counts, and the reports that read back as written stay.
TEST_F(NoMeio, RelatorioQueNaoVoltaComoEscritoFicaDeFora) {
  apoio::MontagemFuse montagem(disco, ponto, apoio::invertendo({"relatorio.json.parcial"}));
  if (!montagem.montada()) GTEST_SKIP() << "no FUSE drive here: " << montagem.motivo();
  const Item it = com_data(item_em_disco(origem / "a.png", conteudo(2'000, 9)), data(2021, 3, 1), FonteData::nome);
  auto r = organizar_em(analise_de({it}), ponto / "destino");
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
  const fs::path lib = ponto / "destino" / frase("pasta-biblioteca");
  EXPECT_EQ(r.resultado->copiadas, 1u);
  EXPECT_EQ(r.resultado->relatorios_nao_gravados, std::vector<fs::path>{lib / "relatorio.json"});
  EXPECT_EQ(r.resultado->erro_relatorios, nucleo::motivo_do_sistema(EIO).frase);
  EXPECT_FALSE(fs::exists(lib / "relatorio.json"));
  EXPECT_TRUE(fs::exists(lib / "diario.txt"));
  EXPECT_FALSE(algum_parcial(lib));
}

// Flushes that fail: a copy whose own flush fails is a problem with the system's error, and when the flush of the
// whole file system fails while copies wait for it, each is flushed on its own to tell which failed.
TEST_F(NoMeio, FlushQueFalhaEhCopiaQueFalha) {
  std::vector<Item> itens;
  for (std::uint8_t i = 0; i < 12; ++i) {
    const std::string nome = std::string(1, static_cast<char>('a' + i)) + ".png";
    itens.push_back(com_data(item_em_disco(origem / nome, conteudo(1'000 + i, i)), data(2020, 2, 1), FonteData::nome));
  }
  for (const unsigned threads : {0u, 2u}) {
    SCOPED_TRACE(threads);
    TrocaChamadas troca;
    // The file system's flush fails while a partial file waits in the library; the flush of "f.png" always does.
    chamadas_sistema().sincronizar_disco = [](int fd) {
      std::error_code ec;
      const fs::path lib = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
      if (!ec && algum_parcial(lib)) {
        errno = EIO;
        return -1;
      }
      return ::syncfs(fd);
    };
    chamadas_sistema().sincronizar = [](int fd) {
      std::error_code ec;
      const fs::path p = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
      if (!ec && p.filename() == "f.png.parcial") {
        errno = EIO;
        return -1;
      }
      return ::fdatasync(fd);
    };
    const fs::path destino = tmp / ("destino-" + std::to_string(threads));
    auto r = organizar_com_threads(analise_de(itens), destino, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    EXPECT_EQ(r.resultado->copiadas, 11u);
    ASSERT_EQ(r.resultado->problemas.size(), 1u);
    EXPECT_EQ(r.resultado->problemas[0].motivo, nucleo::motivo_do_sistema(EIO).frase);
    const fs::path mes = destino / frase("pasta-biblioteca") / pasta_do_mes(2020, 2);
    EXPECT_FALSE(fs::exists(mes / "f.png"));
    EXPECT_TRUE(fs::exists(mes / "g.png"));
    EXPECT_FALSE(algum_parcial(destino));
  }
}

// A process that may open few files (1,024 is the first limit on many desktops; less here) still copies everything:
// the items in hand, each holding its folder and partial file open, stay within the limit.
TEST_F(NoMeio, PoucosArquivosAbertosPorVezNaoFazemFaltarNenhumaCopia) {
  std::vector<Item> itens;
  for (int i = 0; i < 2'000; ++i) {
    const std::string nome = "f" + std::to_string(i) + ".png";
    itens.push_back(com_data(item_em_disco(origem / nome, conteudo(100 + static_cast<std::size_t>(i), 3)),
                             data(2020, 1 + i % 4, 1), FonteData::nome));
  }
  struct rlimit antes;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &antes), 0);
  struct Devolver {
    struct rlimit limite;
    ~Devolver() { ::setrlimit(RLIMIT_NOFILE, &limite); }
  } devolver{antes};
  struct rlimit pouco = antes;
  pouco.rlim_cur = std::min<rlim_t>(antes.rlim_cur, 400);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &pouco), 0);
  auto r = organizar_com_threads(analise_de(itens), tmp / "destino", 8);
  ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
  EXPECT_EQ(r.resultado->copiadas, 2'000u);
  EXPECT_TRUE(r.resultado->problemas.empty()) << r.resultado->problemas.front().motivo;
}

// One system call as strace shows it with -y: its name, the paths of its descriptors and its quoted texts.
struct Chamada {
  std::string nome;
  std::vector<std::string> caminhos;
  std::vector<int> descritores;  // the number of each descriptor in `caminhos`
  std::vector<std::string> textos;
};

Chamada ler_chamada(const std::string& linha) {
  Chamada c;
  const auto abre = linha.find('(');
  if (abre == std::string::npos) return c;
  c.nome = linha.substr(0, abre);
  for (std::size_t i = abre; i < linha.size(); ++i) {
    if (linha[i] == '"') {
      const auto fim = linha.find('"', i + 1);
      if (fim == std::string::npos) break;
      c.textos.push_back(linha.substr(i + 1, fim - i - 1));
      i = fim;
    } else if (linha[i] == '<' && i > 0 && std::isdigit(static_cast<unsigned char>(linha[i - 1]))) {
      const auto fim = linha.find('>', i + 1);
      if (fim == std::string::npos) break;
      c.caminhos.push_back(linha.substr(i + 1, fim - i - 1));
      std::size_t d = i;
      while (d > 0 && std::isdigit(static_cast<unsigned char>(linha[d - 1]))) --d;
      c.descritores.push_back(std::atoi(linha.c_str() + d));
      i = fim;
    }
  }
  return c;
}

bool termina_com(const std::string& s, const std::string& fim) { return s.ends_with(fim); }

// The calls whose names differ between architectures, in every spelling strace may print. In a filter each is
// marked "?", so that a name this architecture lacks is no error.
const std::vector<std::string> NOMES_FADVISE = {"fadvise64", "fadvise64_64", "arm_fadvise64_64"};
const std::vector<std::string> NOMES_SYNC_FILE_RANGE = {"sync_file_range", "sync_file_range2"};

bool um_de(const std::string& nome, const std::vector<std::string>& nomes) {
  return std::find(nomes.begin(), nomes.end(), nome) != nomes.end();
}

std::string no_filtro(const std::vector<std::string>& nomes) {
  std::string f;
  for (const auto& n : nomes) f += ",?" + n;
  return f;
}

// Why strace cannot follow a program here (not installed; tracing refused, as in a container whose seccomp or
// Yama ptrace_scope forbids it), from a trivial run of it; nothing when it can.
std::optional<std::string> strace_recusado() {
  if (::access("/usr/bin/strace", X_OK) != 0) return "strace is not installed (scripts/setup.sh installs it)";
  PastaTemporaria tmp;
  const fs::path erros = tmp / "erros";
  const std::string comando = "/usr/bin/strace -f -qq -o /dev/null /bin/true 2>'" + erros.string() + "'";
  const int s = std::system(comando.c_str());
  if (s != -1 && WIFEXITED(s) && WEXITSTATUS(s) == 0) return std::nullopt;
  std::ifstream in(erros);
  std::string primeira;
  std::getline(in, primeira);
  return "strace cannot trace a program here: " +
         (primeira.empty() ? std::string("exit status ") + std::to_string(s) : primeira);
}

// Run by the test below, in a child process under strace: organises the files of the folder it is given.
TEST(OrdemNoMeio, DISABLED_OrganizaParaOStrace) {
  const char* origem = std::getenv("QORVEL_ORDEM_ORIGEM");
  const char* destino = std::getenv("QORVEL_ORDEM_DESTINO");
  ASSERT_TRUE(origem && destino);
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(origem)) arquivos.push_back(e.path());
  std::sort(arquivos.begin(), arquivos.end());
  std::vector<Item> itens;
  for (const auto& a : arquivos) {
    Item it = item_em_disco(a, ler(a));
    itens.push_back(com_data(std::move(it), data(2020, 2, 2), FonteData::nome));
  }
  auto r = organizar_com_threads(analise_de(itens), destino, 2);
  ASSERT_TRUE(r.resultado.ok());
  ASSERT_TRUE(r.resultado->problemas.empty());
}

// Organises the files of `origem` into `destino` in a child process under strace, which writes what each thread
// calls of `chamadas` into files named `traco.<thread>` (`com_tempo`: each call with the time it began and how long
// it took).
void organizar_sob_strace(const fs::path& origem, const fs::path& destino, const fs::path& traco,
                          const std::string& chamadas, bool com_tempo = false) {
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::setenv("QORVEL_ORDEM_ORIGEM", origem.c_str(), 1);
    ::setenv("QORVEL_ORDEM_DESTINO", destino.c_str(), 1);
    // LeakSanitizer cannot work under a tracer: in a sanitizer build the traced run looks for no leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const std::string saida = traco.string(), filtro = "trace=" + chamadas;
    // strace starts the program by the path it is given, and /proc/self/exe would then be strace itself.
    std::error_code ec;
    const std::string eu = fs::read_symlink("/proc/self/exe", ec).string();
    std::vector<const char*> args = {"/usr/bin/strace", "-f", "-ff", "-y", "-qq", "-s", "0"};
    if (com_tempo) {
      args.push_back("-ttt");
      args.push_back("-T");
    }
    for (const char* a :
         {"-e", filtro.c_str(), "-o", saida.c_str(), eu.c_str(),
          "--gtest_filter=OrdemNoMeio.DISABLED_OrganizaParaOStrace", "--gtest_also_run_disabled_tests"}) {
      args.push_back(a);
    }
    args.push_back(nullptr);
    const int nulo = ::open("/dev/null", O_WRONLY);
    ::dup2(nulo, 1);
    ::execv(args[0], const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the traced organisation failed";
}

// One call of a trace written with times: when it began and ended, the call, the numbers among its arguments after
// the first and what it returned.
struct ChamadaNoTempo {
  double inicio = 0, fim = 0;
  std::string linha;
  Chamada c;
  std::vector<long long> numeros;
  long long volta = -1;
};

ChamadaNoTempo ler_no_tempo(const std::string& linha) {
  ChamadaNoTempo r;
  const auto espaco = linha.find(' ');
  r.inicio = std::stod(linha.substr(0, espaco));
  r.linha = linha.substr(espaco + 1);
  const std::string& resto = r.linha;
  r.c = ler_chamada(resto);
  if (const auto dura = resto.rfind('<'); dura != std::string::npos && resto.ends_with(">")) {
    r.fim = r.inicio + std::stod(resto.substr(dura + 1));
  } else {
    r.fim = std::numeric_limits<double>::quiet_NaN();
  }
  const auto igual = resto.rfind(" = ");
  if (igual == std::string::npos) return r;
  r.volta = std::atoll(resto.c_str() + igual + 3);
  const auto abre = resto.find('('), fecha = resto.rfind(')', igual);
  if (abre == std::string::npos || fecha == std::string::npos || fecha < abre) return r;
  const std::string args = resto.substr(abre + 1, fecha - abre - 1);
  for (std::size_t i = args.find(", "); i != std::string::npos;) {
    const std::size_t j = args.find(", ", i + 2);
    const std::string a = args.substr(i + 2, j == std::string::npos ? std::string::npos : j - i - 2);
    if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) r.numeros.push_back(std::atoll(a.c_str()));
    i = j;
  }
  return r;
}

// Every copy and every report is written, then flushed (the file alone, or the file system), then dropped from the
// cache, then read back, and only then renamed; as strace sees the calls of each thread.
TEST(OrdemNoMeio, EscritaFlushDescarteLeituraEDepoisONome) {
  if (const auto motivo = strace_recusado()) GTEST_SKIP() << *motivo;
  PastaTemporaria tmp;
  const fs::path origem = tmp / "origem", destino = tmp / "destino", traco = tmp / "traco";
  fs::create_directories(origem);
  for (std::uint8_t i = 0; i < 8; ++i) {
    gravar(origem / ("f" + std::to_string(i) + ".jpg"), jpeg_sem_exif(i));         // dated copies
    gravar(origem / ("f" + std::to_string(i) + ".png"), conteudo(20'000 + i, i));  // copies inside the kernel
  }
  organizar_sob_strace(
      origem, destino, traco,
      "write,pwrite64,copy_file_range,fdatasync,fsync,syncfs,pread64,renameat2" + no_filtro(NOMES_FADVISE), true);
  if (HasFatalFailure()) return;

  // The calls of every thread, in the order they began: a copy may be flushed by a syncfs of another thread.
  std::vector<ChamadaNoTempo> chamadas;
  for (const auto& e : fs::directory_iterator(tmp.caminho())) {
    if (!e.path().filename().string().starts_with("traco")) continue;
    std::ifstream in(e.path());
    std::string linha;
    while (std::getline(in, linha)) {
      chamadas.push_back(ler_no_tempo(linha));
      ASSERT_FALSE(std::isnan(chamadas.back().fim)) << "a call without its duration: " << linha;
    }
  }
  std::sort(chamadas.begin(), chamadas.end(), [](const auto& a, const auto& b) { return a.inicio < b.inicio; });
  // For each partial file: when its last write ended, its own flushes, the drop from the cache before its first
  // read, its reads, and when it was named.
  struct Marcas {
    double escrita = -1, descarte_inicio = -1, descarte_fim = -1, primeira_leitura = -1, ultima_leitura = -1, nome = -1;
    std::vector<std::pair<double, double>> flushes;
    std::set<int> escreveram, leram;  // the descriptors that wrote it and those it was read back through
  };
  std::map<std::string, Marcas> por_parcial;
  std::vector<std::pair<double, double>> syncfs;
  for (const auto& c : chamadas) {
    const auto intervalo = std::make_pair(c.inicio, c.fim);
    if (c.c.nome == "syncfs") syncfs.push_back(intervalo);
    if (c.c.caminhos.empty()) continue;
    if (c.c.nome == "renameat2" && c.c.textos.size() == 2 && termina_com(c.c.textos[0], ".parcial")) {
      por_parcial[c.c.caminhos.front() + "/" + c.c.textos[0]].nome = c.inicio;
      continue;
    }
    const std::string& alvo = c.c.caminhos.back();  // copy_file_range: the destination is the last descriptor
    if (!termina_com(alvo, ".parcial")) continue;
    Marcas& m = por_parcial[alvo];
    if (c.c.nome == "write" || c.c.nome == "pwrite64" || c.c.nome == "copy_file_range") {
      m.escrita = std::max(m.escrita, c.fim);
      m.escreveram.insert(c.c.descritores.back());
    } else if (c.c.nome == "fdatasync" || c.c.nome == "fsync") {
      m.flushes.push_back(intervalo);
    } else if (um_de(c.c.nome, NOMES_FADVISE) && c.linha.find("POSIX_FADV_DONTNEED") != std::string::npos) {
      if (m.primeira_leitura < 0) std::tie(m.descarte_inicio, m.descarte_fim) = intervalo;
    } else if (c.c.nome == "pread64") {
      if (m.primeira_leitura < 0) m.primeira_leitura = c.inicio;
      m.ultima_leitura = c.fim;
      m.leram.insert(c.c.descritores.back());
    }
  }
  // 16 copies and 3 reports. Each was last written; then a flush that began after that write ended (its own, or a
  // syncfs of its file system by any thread) ended before its drop from the cache began; its first read began after
  // that drop ended; its name came after its last read ended.
  ASSERT_EQ(por_parcial.size(), 19u);
  for (auto& [p, marcas] : por_parcial) {
    SCOPED_TRACE(p);
    const Marcas& m = marcas;  // a name a lambda can take
    EXPECT_GE(m.escrita, 0);
    EXPECT_GE(m.descarte_inicio, m.escrita);
    marcas.flushes.insert(marcas.flushes.end(), syncfs.begin(), syncfs.end());
    EXPECT_TRUE(std::any_of(m.flushes.begin(), m.flushes.end(), [&](const auto& f) {
      return f.first >= m.escrita && f.second <= m.descarte_inicio;
    })) << "dropped from the cache before a flush that began after its last write had ended";
    EXPECT_GE(m.primeira_leitura, m.descarte_fim);
    EXPECT_GE(m.nome, m.ultima_leitura);
    // Read back through a fresh open of its name, never through the descriptor that wrote it (which stays open
    // until the proof ends, so a fresh one has another number).
    EXPECT_FALSE(m.leram.empty());
    for (const int fd : m.leram) EXPECT_EQ(m.escreveram.count(fd), 0u) << "read back through the writing descriptor";
  }
}

// A large copy is put on the drive part by part as it is written, and read back by a thread of its own. Every byte
// read back had been copied, then written back to the drive (waited for) or flushed with the whole file, then dropped
// from the cache, before its read began; the whole file is read; its last read comes after the flush of the whole
// file; the copy takes its name only after that read ended.
TEST(OrdemNoMeio, CopiaGrandeSoLeDeVoltaOQueJaEstaNoDrive) {
  if (const auto motivo = strace_recusado()) GTEST_SKIP() << *motivo;
  PastaTemporaria tmp;
  const fs::path origem = tmp / "origem", destino = tmp / "destino", traco = tmp / "traco";
  fs::create_directories(origem);
  constexpr long long TAMANHO = 40ll << 20;
  gravar(origem / "grande.mp4", conteudo(TAMANHO, 7));
  organizar_sob_strace(
      origem, destino, traco,
      "copy_file_range,fdatasync,fsync,pread64,renameat2" + no_filtro(NOMES_SYNC_FILE_RANGE) + no_filtro(NOMES_FADVISE),
      true);
  if (HasFatalFailure()) return;

  // The calls on the partial file, of every thread: a call that puts bytes on the drive or out of the cache counts
  // from when it ended, a read from when it began.
  std::vector<ChamadaNoTempo> copias, chamadas;
  double nome = -1;
  int escritor = -1;       // the descriptor the copy was written through
  std::set<int> leitores;  // those it was read back through
  for (const auto& e : fs::directory_iterator(tmp.caminho())) {
    if (!e.path().filename().string().starts_with("traco")) continue;
    std::ifstream in(e.path());
    std::string linha;
    while (std::getline(in, linha)) {
      ChamadaNoTempo c = ler_no_tempo(linha);
      ASSERT_FALSE(std::isnan(c.fim)) << "a call without its duration: " << linha;
      if (c.c.nome == "renameat2" && !c.c.textos.empty() && c.c.textos[0] == "grande.mp4.parcial") nome = c.inicio;
      if (c.c.caminhos.empty() || !termina_com(c.c.caminhos.back(), "grande.mp4.parcial")) continue;
      if (c.c.nome == "copy_file_range") escritor = c.c.descritores.back();
      if (c.c.nome == "pread64") leitores.insert(c.c.descritores.back());
      (c.c.nome == "copy_file_range" ? copias : chamadas).push_back(std::move(c));
    }
  }
  ASSERT_FALSE(copias.empty());
  const auto copiados_ao = [&](double t) {  // the bytes copied by the calls that had ended at `t`
    long long n = 0;
    for (const auto& c : copias) n += c.fim <= t && c.volta > 0 ? c.volta : 0;
    return n;
  };
  const auto quando = [](const ChamadaNoTempo& c) { return c.c.nome == "pread64" ? c.inicio : c.fim; };
  std::sort(chamadas.begin(), chamadas.end(), [&](const auto& a, const auto& b) { return quando(a) < quando(b); });

  constexpr long long TUDO = std::numeric_limits<long long>::max();
  long long no_drive = 0, esquecido = 0, lidos = 0;
  double ultima_leitura = -1;
  bool lida_no_fim_depois_do_flush = false;
  for (const auto& c : chamadas) {
    SCOPED_TRACE(c.linha);
    if (um_de(c.c.nome, NOMES_SYNC_FILE_RANGE) && c.linha.find("SYNC_FILE_RANGE_WAIT_AFTER") != std::string::npos) {
      ASSERT_EQ(c.numeros.size(), 2u);
      const long long ini = c.numeros[0], fim = ini + c.numeros[1];
      EXPECT_LE(fim, copiados_ao(c.inicio)) << "written back before it was copied";
      if (ini <= no_drive && no_drive != TUDO) no_drive = std::max(no_drive, fim);
    } else if (c.c.nome == "fdatasync" || c.c.nome == "fsync") {
      if (copiados_ao(c.inicio) == TAMANHO) no_drive = TUDO;
    } else if (um_de(c.c.nome, NOMES_FADVISE) && c.linha.find("POSIX_FADV_DONTNEED") != std::string::npos) {
      ASSERT_EQ(c.numeros.size(), 2u);
      const long long ini = c.numeros[0], fim = c.numeros[1] == 0 ? TUDO : ini + c.numeros[1];
      if (ini <= esquecido) esquecido = std::max(esquecido, std::min(fim, no_drive));
    } else if (c.c.nome == "pread64") {
      ASSERT_EQ(c.numeros.size(), 2u);
      const long long ini = c.numeros[1];
      EXPECT_LE(ini + std::max(c.volta, 0ll), esquecido) << "read back before it was on the drive and out of the cache";
      lidos += std::max(c.volta, 0ll);
      ultima_leitura = c.fim;
      lida_no_fim_depois_do_flush = c.volta == 0 && no_drive == TUDO;
    }
  }
  EXPECT_EQ(lidos, TAMANHO);
  EXPECT_TRUE(lida_no_fim_depois_do_flush);
  EXPECT_GT(nome, ultima_leitura);
  EXPECT_FALSE(leitores.empty());
  EXPECT_EQ(leitores.count(escritor), 0u) << "read back through the descriptor that wrote it";
}

}  // namespace
}  // namespace fotos
