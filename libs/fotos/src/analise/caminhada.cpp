// The walk over one source folder: depth first, each folder's names in byte order, the folders ahead of the walk
// listed by helper threads. What it yields never depends on those threads.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "analise/caminhada.hpp"
#include "base/abrir.hpp"
#include "base/paralelo.hpp"
#include "base/tempo.hpp"
#include "nucleo/texto.hpp"

namespace fotos {

std::optional<DataHoraLocal> hora_de_modificacao(const struct stat& st) {
  return local_de_instante(
      {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)});
}

std::vector<std::string> componentes_da_pasta(const Caminho& caminho) {
  std::vector<std::string> pastas;
  for (const auto& c : caminho.parent_path()) pastas.push_back(nucleo::mostrar_caminho(c));
  return pastas;
}

// ---- the folder walk ----------------------------------------------------------------------------------------------

namespace {

// The path a folder path and a name make, as Caminho's "/" would: a separator only when the folder does not
// already end with one.
std::string juntar(std::string_view pasta, std::string_view nome) {
  std::string junto;
  junto.reserve(pasta.size() + 1 + nome.size());
  junto.append(pasta);
  if (!junto.empty() && junto.back() != '/') junto.push_back('/');
  junto.append(nome);
  return junto;
}

// A name of a folder as listed, with its kind: d_type where the file system gives it, otherwise found by lstat
// when the folder is listed. SEM_TIPO: the name vanished or could not be looked at (`erro` tells why); the walk
// tells it by tomar_ilegiveis.
constexpr unsigned char SEM_TIPO = 0xFF;
constexpr std::size_t ADIANTADAS_MAXIMO = 256;  // folders listed ahead of the walk and not yet entered
constexpr unsigned ADIANTADORES_MAXIMO = 4;

struct NomeListado {
  std::string nome;
  unsigned char tipo;                                   // DT_DIR, DT_LNK, DT_REG, another d_type, or SEM_TIPO
  std::optional<MetadadosArquivo> meta = std::nullopt;  // a plain file's, read with its folder; absent when unread
  int erro = 0;                                         // for SEM_TIPO: the system's error number
};

// One folder's names in byte order; `aberta` false when it could not be listed. `erro`: the system's error number
// when it could not be opened or its listing broke off (what was listed before is kept).
struct Listagem {
  bool aberta = false;
  int erro = 0;
  std::vector<NomeListado> nomes;
};

Listagem listar_pasta(const std::string& pasta) {
  Listagem l;
  // Opened through its path however long: a folder deep below the system's path limit is walked like any other.
  const int fd_pasta = abrir_caminho(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd_pasta < 0 ? nullptr : ::fdopendir(fd_pasta);
  if (!d) {
    l.erro = errno;  // an unreadable folder is skipped with all below it
    if (fd_pasta >= 0) ::close(fd_pasta);
    return l;
  }
  l.aberta = true;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      l.erro = errno;  // 0 at the end; an error keeps what was listed
      break;
    }
    const std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    l.nomes.push_back({std::string(n), e->d_type});
  }
  std::sort(l.nomes.begin(), l.nomes.end(), [](const NomeListado& a, const NomeListado& b) { return a.nome < b.nome; });
  // Plain files are looked at here, relative to their folder, so that the scan need not go through each whole
  // path again for their size and time.
  const int fd = ::dirfd(d);
  for (auto& n : l.nomes) {
    struct stat st {};
    if (n.tipo == DT_UNKNOWN) {
      if (::fstatat(fd, n.nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        n.tipo = SEM_TIPO;
        n.erro = errno;
        continue;
      }
      n.tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      if (n.tipo == DT_REG) n.meta = MetadadosArquivo{static_cast<std::uint64_t>(st.st_size), hora_de_modificacao(st)};
    } else if (n.tipo == DT_REG && ::fstatat(fd, n.nome.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) {
      n.meta = MetadadosArquivo{static_cast<std::uint64_t>(st.st_size), hora_de_modificacao(st)};
    }
  }
  ::closedir(d);
  return l;
}

// The folders the walk will enter, each named by the positions that lead to it from the root (so that their order
// is the walk's), listed ahead of it by helper threads: the nearest first, a bounded number ahead. The walk takes
// each listing when it gets there, waits for one being made, or makes one not yet begun itself.
class Adiantador {
 public:
  using Chave = std::vector<std::uint32_t>;

  explicit Adiantador(unsigned threads) : threads_(threads) {}
  ~Adiantador() {
    {
      std::lock_guard<std::mutex> trava(m_);
      parar_ = true;
    }
    trabalho_.notify_all();
    for (auto& t : trabalhadores_) t.join();
  }
  Adiantador(const Adiantador&) = delete;
  Adiantador& operator=(const Adiantador&) = delete;

  // The listing of the folder at `chave`, whose path is `pasta`.
  Listagem obter(const Chave& chave, const std::string& pasta) {
    std::unique_lock<std::mutex> trava(m_);
    auto it = tarefas_.find(chave);
    if (it == tarefas_.end() || it->second->estado == Estado::pendente) {
      if (it != tarefas_.end()) {
        pendentes_.erase(chave);
        tarefas_.erase(it);
      }
      trava.unlock();
      Listagem l = listar_pasta(pasta);
      trava.lock();
      anotar_filhas(chave, pasta, l);
      return l;
    }
    auto tarefa = it->second;
    pronta_.wait(trava, [&] { return tarefa->estado == Estado::pronta; });
    tarefas_.erase(chave);
    --adiantadas_;
    trabalho_.notify_one();
    return std::move(tarefa->listagem);
  }

 private:
  enum class Estado { pendente, listando, pronta };
  struct Tarefa {
    std::string pasta;
    Estado estado = Estado::pendente;
    Listagem listagem;
  };

  // Called with the lock held: the subfolders of a folder just listed wait to be listed.
  void anotar_filhas(const Chave& chave, const std::string& pasta, const Listagem& l) {
    if (threads_ == 0) return;
    bool alguma = false;
    for (std::size_t i = 0; i < l.nomes.size(); ++i) {
      if (l.nomes[i].tipo != DT_DIR) continue;
      std::string caminho = juntar(pasta, l.nomes[i].nome);
      Chave filha = chave;
      filha.push_back(static_cast<std::uint32_t>(i));
      auto tarefa = std::make_shared<Tarefa>();
      tarefa->pasta = std::move(caminho);
      pendentes_.emplace(filha, tarefa);
      tarefas_.emplace(std::move(filha), std::move(tarefa));
      alguma = true;
    }
    if (!alguma) return;
    if (trabalhadores_.empty()) {
      for (unsigned k = 0; k < threads_; ++k) {
        try {
          trabalhadores_.emplace_back([this] { trabalhar(); });
        } catch (const std::system_error&) {
          break;  // fewer helpers; the walk lists what none took
        }
      }
    }
    trabalho_.notify_all();
  }

  void trabalhar() {
    std::unique_lock<std::mutex> trava(m_);
    for (;;) {
      trabalho_.wait(trava, [&] { return parar_ || (!pendentes_.empty() && adiantadas_ < ADIANTADAS_MAXIMO); });
      if (parar_) return;
      auto no = pendentes_.extract(pendentes_.begin());
      auto tarefa = std::move(no.mapped());
      tarefa->estado = Estado::listando;
      ++adiantadas_;
      trava.unlock();
      Listagem l = listar_pasta(tarefa->pasta);
      trava.lock();
      anotar_filhas(no.key(), tarefa->pasta, l);
      tarefa->listagem = std::move(l);
      tarefa->estado = Estado::pronta;
      pronta_.notify_all();
    }
  }

  const unsigned threads_;
  std::mutex m_;
  std::condition_variable trabalho_, pronta_;
  std::map<Chave, std::shared_ptr<Tarefa>> tarefas_;    // every folder listed ahead or waiting to be, not yet taken
  std::map<Chave, std::shared_ptr<Tarefa>> pendentes_;  // those not yet begun, nearest first
  std::size_t adiantadas_ = 0;                          // begun by a helper and not yet taken
  bool parar_ = false;
  std::vector<std::thread> trabalhadores_;  // last member: joined before the rest goes
};

}  // namespace

struct Caminhada::Estado {
  struct Nivel {
    std::string pasta;     // as walked
    std::string canonica;  // its canonical form; empty when it could not be had
    Adiantador::Chave chave;
    std::vector<NomeListado> nomes;  // sorted by bytes
    std::size_t proximo = 0;
    Pastas pastas;  // made when its first file is given
    bool pastas_prontas = false;
  };
  explicit Estado(unsigned threads) : adiantador(threads) {}
  std::vector<Nivel> pilha;
  std::vector<PastaIlegivel> ilegiveis;  // not yet taken by the caller
  std::vector<PastaIlegivel> sem_tipo;   // names that vanished or could not be looked at; not yet taken
  // The path last given.
  bool ligacao = false;
  std::size_t nivel = 0;
  std::string chave;
  std::string caminho;
  Adiantador adiantador;  // last member: its helpers end before the rest goes

  void entrar(std::string pasta, std::string canonica, Adiantador::Chave chave_pasta) {
    Listagem l = adiantador.obter(chave_pasta, pasta);
    if (l.erro != 0) ilegiveis.push_back({pasta, l.erro});
    if (!l.aberta) return;  // an unreadable folder is skipped with all below it
    pilha.push_back({std::move(pasta), std::move(canonica), std::move(chave_pasta), std::move(l.nomes), 0, {}, false});
  }
};

namespace {
unsigned adiantadores(unsigned pedidos) {
  if (pedidos == 0) pedidos = std::min(ADIANTADORES_MAXIMO, contar_trabalhadores_da_plataforma());
  return pedidos <= 1 ? 0 : pedidos;
}
}  // namespace

Caminhada::Caminhada(const Caminho& raiz, unsigned threads) : estado_(std::make_unique<Estado>(adiantadores(threads))) {
  // The root is resolved once; the canonical form of everything below it follows from the names, since the walk
  // enters only real folders, never links.
  std::error_code ec;
  const Caminho canonica = std::filesystem::canonical(raiz, ec);
  estado_->entrar(raiz.native(), ec ? std::string() : canonica.native(), {});
}
Caminhada::~Caminhada() = default;
Caminhada::Caminhada(Caminhada&&) noexcept = default;
Caminhada& Caminhada::operator=(Caminhada&&) noexcept = default;

std::optional<Caminho> Caminhada::proximo() {
  if (!avancar()) return std::nullopt;
  return Caminho(estado_->caminho);
}

bool Caminhada::avancar() {
  auto& pilha = estado_->pilha;
  while (!pilha.empty()) {
    auto& topo = pilha.back();
    if (topo.proximo >= topo.nomes.size()) {
      pilha.pop_back();
      continue;
    }
    const std::size_t posicao = topo.proximo++;
    const auto& nome = topo.nomes[posicao].nome;
    const unsigned char tipo = topo.nomes[posicao].tipo;
    std::string caminho = juntar(topo.pasta, nome);
    if (tipo == SEM_TIPO) {
      // What it was is not known: it may have been a photo, or a folder of them.
      estado_->sem_tipo.push_back({std::move(caminho), topo.nomes[posicao].erro});
      continue;
    }
    struct stat st {};
    if (tipo == DT_DIR) {
      std::string canonica = topo.canonica.empty() ? std::string() : juntar(topo.canonica, nome);
      Adiantador::Chave chave = topo.chave;
      chave.push_back(static_cast<std::uint32_t>(posicao));
      // may push a level; `topo` is not used after this
      estado_->entrar(std::move(caminho), std::move(canonica), std::move(chave));
      continue;
    }
    if (tipo == DT_LNK) {
      // A link counts only when it leads to a plain file; links to folders are never followed.
      if (estado_caminho(caminho.c_str(), &st, true) != 0) {
        // A link that leads nowhere is no photo; one whose end cannot be looked at may be one.
        if (errno != ENOENT) estado_->sem_tipo.push_back({std::move(caminho), errno});
        continue;
      }
      if (!S_ISREG(st.st_mode)) continue;
      estado_->ligacao = true;
      estado_->chave.clear();
    } else if (tipo == DT_REG) {
      estado_->ligacao = false;
      estado_->chave = topo.canonica.empty() ? std::string() : juntar(topo.canonica, nome);
      // Past the system's limit a canonical form cannot be had: the path as walked stands for itself.
      if (estado_->chave.size() >= PATH_MAX) estado_->chave.clear();
    } else {
      continue;  // FIFOs, sockets and devices are no photos, and opening some of them would block
    }
    estado_->nivel = pilha.size() - 1;
    if (!topo.pastas_prontas) {
      topo.pastas = Pastas(componentes_da_pasta(caminho));
      topo.pastas_prontas = true;
    }
    estado_->caminho = std::move(caminho);
    return true;
  }
  return false;
}

bool Caminhada::ligacao() const { return estado_->ligacao; }
std::string_view Caminhada::nome() const {
  const auto& nivel = estado_->pilha.at(estado_->nivel);
  return nivel.nomes.at(nivel.proximo - 1).nome;
}
const Pastas& Caminhada::pastas() const { return estado_->pilha.at(estado_->nivel).pastas; }
std::string& Caminhada::chave() { return estado_->chave; }
const MetadadosArquivo* Caminhada::metadados() const {
  if (estado_->ligacao) return nullptr;
  const auto& nivel = estado_->pilha.at(estado_->nivel);
  const auto& meta = nivel.nomes.at(nivel.proximo - 1).meta;
  return meta ? &*meta : nullptr;
}
std::string& Caminhada::caminho() { return estado_->caminho; }
std::vector<PastaIlegivel> Caminhada::tomar_ilegiveis() { return std::exchange(estado_->ilegiveis, {}); }
std::vector<PastaIlegivel> Caminhada::tomar_sem_tipo() { return std::exchange(estado_->sem_tipo, {}); }

}  // namespace fotos
