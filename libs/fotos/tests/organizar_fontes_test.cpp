// Sources that change between the analysis and the organisation in ways that could hang a run or fill the disk:
// a FIFO or a device put in a photo's place, a file that keeps growing, and a stop request in the middle of a
// large file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "fixtures_organizar.hpp"
#include "fotos/organizar.hpp"
#include "nucleo/frases.hpp"

namespace fotos {
namespace {

using namespace teste;
using namespace std::chrono_literals;

constexpr std::size_t MIB = std::size_t{1} << 20;

struct FonteTrocada : ::testing::Test {
  PastaTemporaria tmp;
  fs::path origem = tmp / "origem";
  fs::path destino = tmp / "destino";
  fs::path biblioteca() const { return destino / frase("pasta-biblioteca"); }
};

// A copy being written (every photo of these tests is dated May 2019); the reports have partial names too.
bool parcial(int fd) {
  const std::string caminho = caminho_do_fd(fd);
  return caminho.ends_with(".parcial") && caminho.find("/2019/") != std::string::npos;
}

// A disk that takes at most 8 MiB into any partial file: a copy that would never end ends there instead of
// filling the machine's disk.
constexpr off_t TETO = 8 * MIB;
ssize_t escrever_com_teto(int fd, const void* d, std::size_t n) {
  if (parcial(fd) && ::lseek(fd, 0, SEEK_CUR) >= TETO) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, d, n);
}
ssize_t copiar_com_teto(int de, int para, std::size_t n) {
  if (parcial(para) && ::lseek(para, 0, SEEK_CUR) >= TETO) {
    errno = ENOSPC;
    return -1;
  }
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

TEST_F(FonteTrocada, FifoOuDispositivoNoLugarDaFonteViraProblemaSemEsperar) {
  TrocaChamadas troca;
  chamadas_sistema().escrever = &escrever_com_teto;
  chamadas_sistema().copiar_intervalo = &copiar_com_teto;
  const Item zero = com_data(item_em_disco(origem / "zero.mov", bytes_de("video")), data(2019, 5, 5));
  const Item fifo = com_data(item_em_disco(origem / "fifo.png", bytes_de("png")), data(2019, 5, 5));
  // A JPEG that would get its date written is read whole, through the content reader.
  const Item jpeg = com_data(item_em_disco(origem / "IMG_1.jpg", jpeg_sem_exif(1)), data(2019, 5, 5), FonteData::nome);
  const Item boa = com_data(item_em_disco(origem / "boa.png", bytes_de("boa")), data(2019, 5, 5));
  fs::remove(origem / "zero.mov");
  fs::create_symlink("/dev/zero", origem / "zero.mov");
  for (const char* nome : {"fifo.png", "IMG_1.jpg"}) {
    fs::remove(origem / nome);
    ASSERT_EQ(::mkfifo((origem / nome).c_str(), 0600), 0);
  }
  const Analise a = analise_de({zero, fifo, jpeg, boa});

  auto rodada = std::async(std::launch::async, [&] { return organizar_em(a, destino); });
  if (rodada.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "the run waits on the FIFO";
    // Writers that come and go let each blocked open return, so that the test itself ends.
    while (rodada.wait_for(100ms) != std::future_status::ready) {
      for (const char* nome : {"fifo.png", "IMG_1.jpg"}) {
        const int fd = ::open((origem / nome).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  }
  auto r = rodada.get();
  ASSERT_TRUE(r.resultado.ok());
  const std::string nao_regular = nucleo::traduzir_frase("falha-nao-e-arquivo");
  ASSERT_EQ(r.resultado->problemas.size(), 3u);
  const char* trocadas[] = {"zero.mov", "fifo.png", "IMG_1.jpg"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.resultado->problemas[i].item, (origem / trocadas[i]).string());
    EXPECT_EQ(r.resultado->problemas[i].motivo, nao_regular) << trocadas[i];
  }
  EXPECT_EQ(r.resultado->copiadas, 1u);
  EXPECT_EQ(arquivos_sob(biblioteca() / pasta_do_mes(2019, 5)), std::vector<std::string>{"boa.png"});
  EXPECT_FALSE(algum_parcial(biblioteca()));
}

// A source that grows by 64 KiB whenever the copy moves on, up to 32 MiB: a copy without a bound takes all of it.
fs::path g_crescente;
std::uint64_t g_levados = 0;
void crescer() {
  if (fs::file_size(g_crescente) >= 32 * MIB) return;
  std::ofstream(g_crescente, std::ios::binary | std::ios::app) << std::string(64 * 1024, 'g');
}
ssize_t copiar_crescendo(int de, int para, std::size_t n) {
  crescer();
  const ssize_t r = ::copy_file_range(de, nullptr, para, nullptr, n, 0);
  if (r > 0) g_levados += static_cast<std::uint64_t>(r);
  return r;
}
ssize_t escrever_crescendo(int fd, const void* d, std::size_t n) {
  if (!parcial(fd)) return ::write(fd, d, n);
  crescer();
  const ssize_t r = ::write(fd, d, n);
  if (r > 0) g_levados += static_cast<std::uint64_t>(r);
  return r;
}
ssize_t sem_copia_no_nucleo(int, int, std::size_t) {
  errno = EXDEV;
  return -1;
}

TEST_F(FonteTrocada, FonteQueCresceDuranteACopiaParaUmByteDepois) {
  for (const bool no_nucleo : {true, false}) {
    TrocaChamadas troca;
    chamadas_sistema().copiar_intervalo = no_nucleo ? &copiar_crescendo : &sem_copia_no_nucleo;
    chamadas_sistema().escrever = &escrever_crescendo;
    const fs::path destino = this->destino / std::to_string(no_nucleo);
    const Bytes inicio(100'000, 'v');
    const Item it = com_data(item_em_disco(origem / std::to_string(no_nucleo) / "v.mov", inicio), data(2019, 5, 5));
    g_crescente = std::get<Disco>(it.onde).caminho;
    g_levados = 0;
    auto r = organizar_em(analise_de({it}), destino);
    ASSERT_TRUE(r.resultado.ok());
    ASSERT_EQ(r.resultado->problemas.size(), 1u) << no_nucleo;
    EXPECT_EQ(r.resultado->problemas[0].motivo, frase("erro-mudou"));
    EXPECT_LE(g_levados, inicio.size() + 1) << no_nucleo;
    EXPECT_EQ(r.resultado->copiadas, 0u);
    EXPECT_FALSE(algum_parcial(destino / frase("pasta-biblioteca")));
  }
}

// A stop request that comes while the copy is under way; the kernel copy then moves 1 MiB per call.
std::atomic<bool>* g_parar = nullptr;
ssize_t copiar_e_parar(int de, int para, std::size_t n) {
  if (parcial(para)) {
    g_parar->store(true);
    n = std::min(n, MIB);
  }
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}
ssize_t escrever_e_parar(int fd, const void* d, std::size_t n) {
  if (parcial(fd)) g_parar->store(true);
  return ::write(fd, d, n);
}

TEST_F(FonteTrocada, ParadaNoMeioDeUmArquivoGrandeNaoTerminaOArquivo) {
  for (const bool no_nucleo : {true, false}) {
    for (const std::size_t tamanho : {3 * MIB, std::size_t{1000}}) {
      TrocaChamadas troca;
      chamadas_sistema().copiar_intervalo = no_nucleo ? &copiar_e_parar : &sem_copia_no_nucleo;
      chamadas_sistema().escrever = &escrever_e_parar;
      const std::string caso = std::to_string(no_nucleo) + "-" + std::to_string(tamanho);
      const fs::path destino = this->destino / caso;
      const Analise a = analise_de({
          com_data(item_em_disco(origem / caso / "grande.mov", Bytes(tamanho, 'x')), data(2019, 5, 5)),
          com_data(item_em_disco(origem / caso / "depois.mov", bytes_de("depois")), data(2019, 5, 5)),
      });
      std::atomic<bool> parar{false};
      g_parar = &parar;
      Diario diario;
      auto progresso = Progresso::mudo();
      auto r = organizar(a, {destino, false, false}, diario, parar, progresso);
      ASSERT_TRUE(r.ok()) << caso;
      EXPECT_TRUE(r->problemas.empty()) << caso;
      std::vector<std::string> tags;
      for (const auto& e : diario.entradas) tags.push_back(e.tag);
      EXPECT_EQ(tags, (std::vector<std::string>{"início", "cancelado", "fim"})) << caso;
      const fs::path raiz = destino / frase("pasta-biblioteca");
      EXPECT_FALSE(algum_parcial(raiz)) << caso;
      // A large file is left as a whole; one that fits the first block is finished, as before any stop.
      const bool grande = tamanho > MIB;
      EXPECT_EQ(r->copiadas, grande ? 0u : 1u) << caso;
      // The abandoned file counts as not copied, like the one after it.
      EXPECT_TRUE(r->interrompida) << caso;
      EXPECT_EQ(r->nao_copiadas, grande ? 2u : 1u) << caso;
      EXPECT_EQ(fs::exists(raiz / pasta_do_mes(2019, 5) / "grande.mov"), !grande) << caso;
      EXPECT_FALSE(fs::exists(raiz / pasta_do_mes(2019, 5) / "depois.mov")) << caso;
    }
  }
}

}  // namespace
}  // namespace fotos
