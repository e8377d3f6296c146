#pragma once
// The copying workshop of a run: the kept items in hand, each copied whole (partial file, written, proven, file
// times, final name) on a copying thread, handed over and settled in the run's order.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/arquivos.hpp"
#include "fotos/modelo.hpp"
#include "organizar/assento.hpp"
#include "organizar/escrita.hpp"

namespace fotos {

// Items handed over before the copying threads are woken.
inline constexpr std::size_t LOTE = 8;

// A copying thread puts the copies it wrote on the medium together, with one flush of the library's file system,
// once it holds this many of them or this many bytes, or when the run waits or nothing is left to take.
inline constexpr std::size_t COPIAS_POR_ASSENTO = 64;
inline constexpr std::uint64_t BYTES_POR_ASSENTO = std::uint64_t{64} << 20;

// One kept item in hand: where it goes, the name it was given, and what its copy came to. Its paths are relative to
// the library folder that the run holds open; its files are made, named and removed through `dir`, its folder opened
// inside that one without following links.
struct EmMaos {
  Indice k = 0;
  const Item* item = nullptr;
  int raiz = -1;  // the library folder, held by the run
  Caminho pasta;
  Descritor dir;
  PartesDoNome partes;
  std::uint64_t numero = 0;  // which candidate of its name it was given
  Caminho nome;              // that candidate: the final path the copying thread gives the copy
  Caminho esperado;  // the name it is to have after the items before it, as far as the run knows (run's thread only)
  std::optional<FalhaCopia> falha_antes;  // its folder could not be made: nothing to copy
  // Filled by the copying thread, which reads only the fields above.
  enum class Nome { dado, ocupado, falhou };
  std::optional<FalhaCopia> falha;  // the copy failed and its partial file is gone
  Nome deu = Nome::dado;            // dado: the copy lies under `nome`; otherwise under `parcial`
  Caminho parcial;
  int fd = -1;                // the partial file, open while it waits to be flushed and proven
  std::error_code erro_nome;  // why the rename failed (Nome::falhou)
  Identidade copia;           // the file written (once it was flushed and proven)
  bool pasta_fora = false;    // `falha`: its folder was no longer where the library has it (moved, or swapped)
  Escrito escrito;
  bool ajustada = false;            // the file times were set
  bool parar_depois = false;        // the stop flag as it stood right after this copy ended
  std::exception_ptr erro;          // what the copying thread threw, if anything
  std::atomic<bool> pronto{false};  // set by the copying thread when it is done with the item

  const Caminho& arquivo() const { return deu == Nome::dado ? nome : parcial; }
};

// Whether the folder `t.dir` still lies at `t.pasta` in the library: each folder on the way opened inside the one
// before it, never through a link, and the last one the very folder held. A folder moved out of the library during
// the run (a link may stand in its place) receives nothing more. ENOENT (or why the way could not be opened) when it
// is not there.
std::error_code pasta_fora_do_lugar(const EmMaos& t);

// Renames the copy of `t` (closed, `t.copia` set) from `de` to `para` inside its folder, never replacing a file; its
// folder is checked to be in place before and after. An error leaves the copy under `de`, except where
// `copia_perdida` says the copy is gone: removed from a folder no longer in place, or its new name holding another
// file.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> nomear_copia(EmMaos& t, const Caminho& de,
                                                                            const Caminho& para);
inline bool copia_perdida(const EmMaos& t, const std::error_code& erro_nome) {
  return t.pasta_fora || erro_nome == erro_nome_tomado();
}

// The whole copy of one item off the run's thread: a partial file made, written, flushed, proven from the medium,
// file times set, closed, and given the name the run chose for it, never replacing a file. A stop request seen
// before it begins leaves it not begun.
void fazer(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar);

// The first half of `fazer`: the partial file made and written. True when it is left open in `t.fd`, to be put on
// the medium (alone or with others) and then given to `provar_e_nomear`; false when the item is done (it failed).
bool escrever_parcial(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar);

// The second half: the partial file, whose data is on the medium unless `assento` says why not, proven read back
// from the drive, its file times set, closed and named.
// `cache_esquecido`: its cached pages were dropped after the flush already.
void provar_e_nomear(EmMaos& t, Bancada& b, std::error_code assento, const std::atomic<bool>& cancelar,
                     bool cache_esquecido = false);

// The copying threads. Items are handed over in the run's order and taken by whichever thread is free; the run
// waits for each in that order. With no threads, an item is copied as soon as it is handed over. The lock is taken
// to hand an item over and to take one; whether an item is done is a flag of its own, and a thread wakes the run
// only when the run is waiting. A thread writes several copies before it flushes them all at once (one syncfs of
// the library's file system costs about what one fdatasync does), then proves and names each; on a FUSE drive,
// whose daemon a syncfs does not reach, and for large files, each copy is flushed on its own.
class Oficina {
 public:
  Oficina(unsigned threads, int raiz, const std::atomic<bool>& cancelar);
  ~Oficina();
  Oficina(const Oficina&) = delete;
  Oficina& operator=(const Oficina&) = delete;

  void entregar(EmMaos& t);

  // Wakes the threads for whatever waits in the queue, however little.
  void soltar();

  bool pronto(const EmMaos& t) const { return t.pronto.load(); }

  // Waits for `t`, calling `ao_andar` (on the run's thread, without the lock) each time another copy ends
  // meanwhile; then rethrows what a copying thread threw while copying `t`.
  void esperar(const EmMaos& t, const std::function<void()>& ao_andar = {});

  // The copies that have ended so far, in whatever order the threads took them: made, or failed. A copy left not
  // begun by a stop does not count.
  std::uint64_t feitas() const { return feitas_.load(); }

  // The run's own bench, for album copies.
  Bancada& bancada() { return bancada_; }

 private:
  void trabalhar();
  void contar(const EmMaos& t);
  // Puts the copies of `lote` (numbered `numeros`, the last `ate`) on the medium with one flush made through `fd`
  // (the thread's own descriptor of the library folder), then proves, names and hands back each.
  void assentar_lote(std::vector<EmMaos*>& lote, std::vector<std::uint64_t>& numeros, std::uint64_t ate, int fd,
                     Bancada& b);
  void terminado(EmMaos& t);
  // Wakes the threads that wait with written copies: a flush just ended may have answered for theirs.
  void acordar_assentados();

  const int raiz_;
  bool em_lotes_ = true;  // copies are flushed together (not on a FUSE drive)

  const std::atomic<bool>& cancelar_;
  Bancada bancada_;
  std::mutex m_;
  std::condition_variable tem_trabalho_, ficou_pronto_;
  std::deque<EmMaos*> fila_;
  unsigned parados_ = 0;
  std::atomic<bool> run_esperando_{false};
  std::atomic<std::uint64_t> feitas_{0};
  bool fim_ = false;
  Assento assento_{[this] { acordar_assentados(); }};
  std::vector<std::thread> threads_;
};

}  // namespace fotos
