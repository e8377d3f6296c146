// Takeout zips: the listing of an archive (names, side files inside it) and the reading of its entries. The input
// is the archive's bytes, written to a file of this process because the reader opens archives by path. Every
// entry found is read the way the analysis reads it, and once more whole: a read that succeeds gives exactly the
// declared size, and both reads give the same fingerprint.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "analise/leitor.hpp"
#include "analise/varredura.hpp"
#include "comum.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/texto.hpp"

namespace {

constexpr std::size_t MAXIMO_LIDAS = 32;

void gravar(const std::filesystem::path& caminho, fuzz::Entrada b) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (std::size_t feito = 0; feito < b.size();) {
    const ssize_t n = ::write(fd, b.data() + feito, b.size() - feito);
    if (n <= 0) std::abort();
    feito += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const auto caminho = fuzz::pasta_do_processo() / "entrada.zip";
  gravar(caminho, {dados, tamanho});

  std::atomic<bool> cancelar{false};
  auto progresso = fotos::Progresso::mudo();
  const auto varredura = fotos::varrer_origens({caminho}, cancelar, progresso);
  if (!varredura) return 0;
  FUZZ_EXIGIR(varredura->zips <= 1);

  fotos::CacheZip cache;
  std::size_t lidas = 0;
  for (const auto& e : varredura->entradas) {
    FUZZ_EXIGIR(nucleo::utf8_valido(e.nome));
    const auto* local = std::get_if<fotos::Zip>(&e.onde);
    FUZZ_EXIGIR(local && local->zip == caminho && nucleo::utf8_valido(local->entrada));
    if (++lidas > MAXIMO_LIDAS) continue;

    const auto leitura = fotos::ler_entrada(e.nome, e.onde, e.tamanho, e.tipo, cache);
    if (leitura) FUZZ_EXIGIR(leitura->sha256.size() == 64);

    // Read whole again only what the analysis reads whole; larger entries it streams, and so did the line above.
    auto aberto = fotos::abrir_conteudo(e.onde, cache);
    if (!aberto || aberto->tamanho() > fotos::LIMITE_FLUXO) continue;
    const std::uint64_t declarado = aberto->tamanho();
    const auto inteiro = fotos::ler_inteiro(*aberto, fotos::LIMITE_FLUXO);
    if (!inteiro) continue;
    FUZZ_EXIGIR(inteiro->size() == declarado);
    if (leitura) FUZZ_EXIGIR(leitura->sha256 == nucleo::hash_bytes(*inteiro));
  }
  for (const auto& [pasta, lista] : varredura->sidecars) {
    for (const auto& s : lista) FUZZ_EXIGIR(fotos::data_plausivel(s.data));
  }
  return 0;
}
