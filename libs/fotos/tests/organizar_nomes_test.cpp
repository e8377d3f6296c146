// Every counted copy keeps a name of its own: drives that take names equal but for their case for one file and can
// neither rename without replacing nor link (exFAT through FUSE), a name that turns out to hold another file after
// the rename, and a month folder moved out of the library while copies are in hand.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "apoio/fuse.hpp"
#include "base/arquivos.hpp"
#include "fixtures_organizar.hpp"
#include "nucleo/texto.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

// Bytes of `n` that differ from those of any other `marca`.
Bytes conteudo(std::size_t n, unsigned marca) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 13 + marca * 29 + marca / 7) & 0xFF);
  b[0] = static_cast<std::uint8_t>(marca);
  b[1] = static_cast<std::uint8_t>(marca >> 8);
  return b;
}

std::string erro_com(std::string_view id, std::initializer_list<std::pair<std::string_view, std::string>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

// A command's exit status; its output, when asked for, in `saida`.
int rodar(const std::string& comando, std::string* saida = nullptr) {
  FILE* p = ::popen((comando + " 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  std::string lido;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) lido += buf;
  const int estado = ::pclose(p);
  if (saida) *saida = lido.substr(0, lido.find('\n'));
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// A real exFAT drive: an image on a loop device, mounted through exfat-fuse as Debian does. Needs root, loop
// devices, FUSE, exfatprogs and exfat-fuse; `motivo()` says which is missing.
class ExfatEmLoop {
 public:
  ExfatEmLoop(const fs::path& imagem, const fs::path& ponto) : ponto_(ponto) {
    if (::geteuid() != 0) {
      motivo_ = "not root: loop devices need it";
      return;
    }
    for (const char* p : {"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse", "/usr/sbin/losetup"}) {
      if (::access(p, X_OK) != 0) {
        motivo_ = std::string(p) + " is missing (exfatprogs, exfat-fuse, mount)";
        return;
      }
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      motivo_ = "this kernel or sandbox has no usable /dev/fuse";
      return;
    }
    const std::string img = imagem.string();
    if (rodar("truncate -s 96M '" + img + "' && /usr/sbin/mkfs.exfat '" + img + "'") != 0) {
      motivo_ = "mkfs.exfat failed";
      return;
    }
    if (rodar("/usr/sbin/losetup -f --show '" + img + "'", &loop_) != 0 || loop_.empty()) {
      loop_.clear();
      motivo_ = "no loop device could be attached here";
      return;
    }
    fs::create_directories(ponto);
    if (rodar("/usr/sbin/mount.exfat-fuse '" + loop_ + "' '" + ponto.string() + "'") != 0) {
      motivo_ = "mount.exfat-fuse failed";
      return;
    }
    montada_ = true;
  }
  ~ExfatEmLoop() {
    if (montada_) rodar("umount '" + ponto_.string() + "' || umount -l '" + ponto_.string() + "'");
    if (!loop_.empty()) rodar("/usr/sbin/losetup -d '" + loop_ + "'");
  }
  ExfatEmLoop(const ExfatEmLoop&) = delete;
  ExfatEmLoop& operator=(const ExfatEmLoop&) = delete;

  bool montada() const { return montada_; }
  const std::string& motivo() const { return motivo_; }

 private:
  fs::path ponto_;
  std::string loop_;
  bool montada_ = false;
  std::string motivo_;
};

// Twins by case ("IMG_1.JPG", "img_1.jpg", "Img_1.Jpg": different photos of one month) in several source folders,
// copied by several threads onto a drive that takes them for one name and can neither rename without replacing
// nor link; and two albums, "Praia" and "praia". Every counted copy lies at a name of its own with its own bytes,
// and the albums keep their photos apart.
void gemeos_de_caixa_num_drive(const fs::path& origem, const fs::path& destino) {
  std::vector<Item> itens;
  unsigned marca = 0;
  for (int pasta = 0; pasta < 12; ++pasta) {
    for (const char* nome : {"IMG_1.JPG", "img_1.jpg", "Img_1.Jpg"}) {
      Item it = item_em_disco(origem / std::to_string(pasta) / nome, conteudo(3'000 + marca, marca));
      ++marca;
      // A date from the photo itself: the copy keeps the source's bytes.
      itens.push_back(com_data(std::move(it), data(2019, 5, 1 + pasta % 28), FonteData::exif));
    }
  }
  Item praia = item_em_disco(origem / "album" / "mar.png", conteudo(900, 1'000));
  praia.albuns = {"Praia"};
  Item praia_minuscula = item_em_disco(origem / "album" / "onda.png", conteudo(901, 1'001));
  praia_minuscula.albuns = {"praia"};
  itens.push_back(com_data(std::move(praia), data(2019, 6, 1), FonteData::exif));
  itens.push_back(com_data(std::move(praia_minuscula), data(2019, 6, 2), FonteData::exif));

  for (const unsigned threads : {4u, 0u}) {
    SCOPED_TRACE(threads);
    const fs::path dest = destino / ("destino-" + std::to_string(threads));
    auto r = organizar_com_threads(analise_de(itens), dest, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    const auto& res = *r.resultado;
    for (const auto& p : res.problemas) ADD_FAILURE() << p.item << ": " << p.motivo;
    EXPECT_EQ(res.copiadas, itens.size());
    const fs::path lib = dest / frase("pasta-biblioteca");
    const auto json = nlohmann::json::parse(ler_texto(lib / "relatorio.json"));
    std::set<std::string> nomes_sem_caixa;
    std::size_t com_copia = 0;
    for (const auto& f : json["fotos"]) {
      if (f["copia"].is_null()) continue;
      ++com_copia;
      const fs::path copia = f["copia"].get<std::string>();
      const fs::path fonte = f["origem"].get<std::string>();
      EXPECT_EQ(ler(copia), ler(fonte)) << copia << " should hold " << fonte;
      EXPECT_TRUE(nomes_sem_caixa.insert(nucleo::minusculas_unicode(copia.string())).second) << copia;
    }
    EXPECT_EQ(com_copia, itens.size());
    // What lies on the drive: as many files in the month folder as copies, none of them partial.
    std::size_t no_mes = 0;
    for (const auto& e : fs::directory_iterator(lib / pasta_do_mes(2019, 5))) no_mes += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(no_mes, itens.size() - 2);
    EXPECT_FALSE(algum_parcial(lib));
    // The albums' folders, one per album, each with its own photo.
    const fs::path albuns = lib / frase("pasta-albuns");
    std::map<std::string, std::vector<std::string>> nos_albuns;
    for (const auto& e : fs::directory_iterator(albuns))
      nos_albuns[e.path().filename().string()] = arquivos_sob(e.path());
    const std::map<std::string, std::vector<std::string>> esperados = {{"Praia", {"mar.png"}},
                                                                       {"praia (2)", {"onda.png"}}};
    EXPECT_EQ(nos_albuns, esperados);
    EXPECT_EQ(ler(albuns / "Praia" / "mar.png"), ler(origem / "album" / "mar.png"));
    EXPECT_EQ(ler(albuns / "praia (2)" / "onda.png"), ler(origem / "album" / "onda.png"));
  }
}

TEST(NomesNoDrive, GemeosDeCaixaNumDriveDeTesteSemCaixaNemLinks) {
  PastaTemporaria tmp;
  fs::create_directories(tmp / "disco");
  fs::create_directories(tmp / "montado");
  apoio::OpcoesFuse opcoes;
  opcoes.sem_caixa = true;
  opcoes.sem_link = true;
  apoio::MontagemFuse montagem(tmp / "disco", tmp / "montado", opcoes);
  if (!montagem.montada()) GTEST_SKIP() << "no FUSE drive here: " << montagem.motivo();
  gemeos_de_caixa_num_drive(tmp / "origem", tmp / "montado");
}

TEST(NomesNoDrive, GemeosDeCaixaNumExfatDeVerdade) {
  PastaTemporaria tmp;
  ExfatEmLoop exfat(tmp / "exfat.img", tmp / "montado");
  if (!exfat.montada()) GTEST_SKIP() << "no exFAT drive here: " << exfat.motivo();
  gemeos_de_caixa_num_drive(tmp / "origem", tmp / "montado");
}

// A drive (or another program) that leaves another file under the new name of a copy of "b.png": the rename says
// it worked.
int renomear_e_trocar(int dir, const char* de, const char* para) {
  if (::renameat2(dir, de, dir, para, RENAME_NOREPLACE) != 0) return -1;
  if (std::string_view(para) == "b.png") deixar_outro_arquivo(dir, para);
  return 0;
}

// A copy whose new name holds another file once it is named is a problem with its own reason, never a count; the
// other file stays as it is, and the copies around it are made.
TEST(NomesNoDrive, NomeQueGuardaOutroArquivoDepoisDaRenomeacaoNaoConta) {
  PastaTemporaria tmp;
  std::vector<Item> itens;
  for (const char* nome : {"a.png", "b.png", "c.png"}) {
    itens.push_back(com_data(item_em_disco(tmp / "origem" / nome, conteudo(2'000, static_cast<unsigned>(nome[0]))),
                             data(2020, 3, 1), FonteData::nome));
  }
  for (const unsigned threads : {0u, 2u}) {
    SCOPED_TRACE(threads);
    TrocaChamadas troca;
    chamadas_sistema().renomear_sem_substituir = &renomear_e_trocar;
    const fs::path dest = tmp / ("destino-" + std::to_string(threads));
    auto r = organizar_com_threads(analise_de(itens), dest, threads);
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    EXPECT_EQ(r.resultado->copiadas, 2u);
    ASSERT_EQ(r.resultado->problemas.size(), 1u);
    EXPECT_EQ(r.resultado->problemas[0].item, mostrar_local(itens[1].onde));
    EXPECT_EQ(r.resultado->problemas[0].motivo, frase("falha-nome-tomado"));
    const fs::path mes = dest / frase("pasta-biblioteca") / pasta_do_mes(2020, 3);
    EXPECT_EQ(ler_texto(mes / "b.png"), "outro");
    EXPECT_EQ(ler(mes / "a.png"), ler(tmp / "origem" / "a.png"));
    EXPECT_EQ(ler(mes / "c.png"), ler(tmp / "origem" / "c.png"));
    EXPECT_FALSE(algum_parcial(dest));
    const auto json = nlohmann::json::parse(ler_texto(dest / frase("pasta-biblioteca") / "relatorio.json"));
    for (const auto& f : json["fotos"]) {
      if (f["origem"] == mostrar_local(itens[1].onde)) {
        EXPECT_TRUE(f["copia"].is_null());
      }
    }
  }
}

// The month folder moved out of the library (into a folder of the person's) and a link left in its place, at the
// n-th flush of the run; see the test below.
struct Mudanca {
  fs::path mes;
  fs::path guardada;
  int na_chamada = 0;
  std::atomic<int> chamadas{0};
  void talvez_mudar() {
    if (++chamadas != na_chamada) return;
    fs::rename(mes, guardada);
    fs::create_directory_symlink(guardada, mes);
  }
};
Mudanca* g_mudanca = nullptr;

int sincronizar_e_mudar(int fd) {
  g_mudanca->talvez_mudar();
  return ::fdatasync(fd);
}
int sincronizar_disco_e_mudar(int fd) {
  g_mudanca->talvez_mudar();
  return ::syncfs(fd);
}

// A month folder moved out of the library while copies meant for it are in hand: no copy named in it after the move
// is counted, each becomes a problem naming the library's folder, and the moved folder holds exactly the copies
// counted before the move. Without threads each copy is flushed on its own (the folder moves at the third copy's
// flush: two are made); with threads, copies are flushed together and the folder moves at the first flush, when
// every copy in hand is written and none named.
TEST(NomesNoDrive, PastaDoMesMovidaNoMeioNaoRecebeMaisNada) {
  struct Caso {
    unsigned threads;
    int na_chamada;
    bool do_disco;  // the flush of the file system (copies flushed together) rather than the file's own
    std::uint64_t antes;
  };
  for (const Caso& c : {Caso{0, 3, false, 2}, Caso{3, 1, true, 0}}) {
    SCOPED_TRACE(c.threads);
    PastaTemporaria tmp;
    std::vector<Item> itens;
    for (unsigned i = 0; i < 60; ++i) {
      itens.push_back(com_data(item_em_disco(tmp / "origem" / ("f" + std::to_string(i) + ".png"), conteudo(1'500, i)),
                               data(2019, 5, 1 + i % 28), FonteData::nome));
    }
    itens.push_back(com_data(item_em_disco(tmp / "origem" / "depois.png", conteudo(700, 999)), data(2019, 6, 1)));
    const fs::path dest = tmp / "destino";
    const fs::path raiz = dest / frase("pasta-biblioteca");
    Mudanca mudanca;
    mudanca.mes = raiz / pasta_do_mes(2019, 5);
    mudanca.guardada = tmp / "origem" / "guardada";
    mudanca.na_chamada = c.na_chamada;
    g_mudanca = &mudanca;
    TrocaChamadas troca;
    if (c.do_disco) {
      chamadas_sistema().sincronizar_disco = &sincronizar_disco_e_mudar;
    } else {
      chamadas_sistema().sincronizar = &sincronizar_e_mudar;
    }
    auto r = organizar_com_threads(analise_de(itens), dest, c.threads);
    g_mudanca = nullptr;
    ASSERT_TRUE(r.resultado.ok()) << r.resultado.erro().mostrar();
    ASSERT_GE(mudanca.chamadas.load(), c.na_chamada);
    const auto& res = *r.resultado;
    EXPECT_EQ(res.copiadas, c.antes + 1);  // and the June photo
    EXPECT_EQ(ler(raiz / pasta_do_mes(2019, 6) / "depois.png"), ler(tmp / "origem" / "depois.png"));
    // The reason names the library's folder, with what opening it now says.
    const int fd = ::open(mudanca.mes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    ASSERT_LT(fd, 0);
    const std::string motivo =
        erro_com("problema-pasta-biblioteca",
                 {{"pasta", nucleo::caminho_na_frase(mudanca.mes)}, {"erro", nucleo::motivo_do_sistema(errno).frase}});
    ASSERT_EQ(res.problemas.size(), 60 - c.antes);
    for (std::size_t i = 0; i < res.problemas.size(); ++i) {
      EXPECT_EQ(res.problemas[i].item, mostrar_local(itens[c.antes + i].onde));
      EXPECT_EQ(res.problemas[i].motivo, motivo);
    }
    // The moved folder holds the copies made before the move and nothing else, not even a partial file.
    std::vector<std::string> esperados;
    for (std::uint64_t i = 0; i < c.antes; ++i) esperados.push_back("f" + std::to_string(i) + ".png");
    EXPECT_EQ(arquivos_sob(mudanca.guardada), esperados);
    const auto json = nlohmann::json::parse(ler_texto(raiz / "relatorio.json"));
    std::size_t com_copia = 0;
    for (const auto& f : json["fotos"]) com_copia += f["copia"].is_null() ? 0 : 1;
    EXPECT_EQ(com_copia, c.antes + 1);
  }
}

}  // namespace
}  // namespace fotos
