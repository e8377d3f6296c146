#include "analise/varredura.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "analise/cp437.hpp"
#include "analise/zip_diretorio.hpp"
#include "base/tempo.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::size_t BLOCO_LEITURA_SIDECAR = 65536;

// ---- plain files ------------------------------------------------------------------------------------------

std::optional<DataHoraLocal> hora_de_modificacao(const struct stat& st) {
  return local_de_instante({static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)});
}

// Reads a whole file of at most `limite` bytes; nothing when it cannot be read or turns out longer.
std::optional<std::string> ler_arquivo_limitado(const Caminho& caminho, std::uint64_t limite) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string conteudo;
  std::array<char, BLOCO_LEITURA_SIDECAR> buf{};
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    conteudo.append(buf.data(), static_cast<std::size_t>(n));
    if (conteudo.size() > limite) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return conteudo;
}

std::vector<std::string> componentes_da_pasta(const Caminho& caminho) {
  std::vector<std::string> pastas;
  for (const auto& c : caminho.parent_path()) pastas.push_back(nucleo::mostrar_caminho(c));
  return pastas;
}

// ---- archives -------------------------------------------------------------------------------------------------

struct FecharZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharArquivoZip {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The decompressed bytes of one entry, never more than its declared size nor than `restante` bytes inflated;
// nothing on any read or CRC error. `restante` goes down by what was inflated.
std::optional<std::string> ler_entrada_zip(zip_t* za, zip_uint64_t indice, std::uint64_t declarado,
                                           std::uint64_t& restante) {
  std::unique_ptr<zip_file_t, FecharArquivoZip> f(zip_fopen_index(za, indice, 0));
  if (!f) return std::nullopt;
  std::string conteudo;
  std::array<char, BLOCO_LEITURA_SIDECAR> buf{};
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buf.data(), buf.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    const auto k = static_cast<std::uint64_t>(n);
    if (k > restante) {
      restante = 0;
      return std::nullopt;
    }
    restante -= k;
    conteudo.append(buf.data(), static_cast<std::size_t>(n));
    if (conteudo.size() > declarado) return std::nullopt;
  }
  return conteudo;
}

// An archive opened for its directory, never blocking on what is not a regular file, with the entries whose data
// overlaps another's (empty when unknown) and how many bytes its side files may inflate to in all.
struct ZipAberto {
  std::unique_ptr<zip_t, FecharZip> za;
  std::vector<bool> sobrepostas;
  std::uint64_t inflar = 0;
};
std::optional<ZipAberto> abrir_zip(const Caminho& caminho) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  ZipAberto a;
  const auto tamanho = static_cast<std::uint64_t>(st.st_size);
  a.sobrepostas = entradas_sobrepostas(fd, tamanho);
  a.inflar = tamanho > UINT64_MAX / RAZAO_MAXIMA_INFLACAO ? UINT64_MAX : tamanho * RAZAO_MAXIMA_INFLACAO;
  int erro = 0;
  a.za.reset(zip_fdopen(fd, ZIP_RDONLY, &erro));  // owns the descriptor from here on when it succeeds
  if (!a.za) {
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<zip_int64_t>(a.sobrepostas.size()) != zip_get_num_entries(a.za.get(), 0)) a.sobrepostas.clear();
  return a;
}

// ---- the scan -----------------------------------------------------------------------------------------------

class Varredor {
 public:
  Varredor(const std::atomic<bool>& cancelamento, Progresso& progresso)
      : cancelamento_(cancelamento), progresso_(progresso) {}

  // false when the run must end as Cancelado. `ligacao`: the path itself is a symbolic link.
  bool candidato(const Caminho& caminho, bool ligacao);
  // Lists the links whose file was not reached under its own name, each where it was met; false when cancelled.
  bool fechar_ligacoes();
  Varredura resultado() && { return std::move(v_); }

 private:
  // A link to a file waits until every source is walked: when the file itself is inside the sources it is
  // listed under its own path, name and folders, whichever of the two comes first.
  struct LigacaoAdiada {
    Caminho caminho;
    std::string chave;
    std::size_t posicao;  // entries listed before it was met
    bool vencida = false;  // the file itself was met
  };

  void tratar(const Caminho& caminho);
  void arquivo_json(const Caminho& caminho, const std::vector<std::string>& pastas, const std::string& nome);
  void arquivo_midia(const Caminho& caminho, std::vector<std::string> pastas, std::string nome, TipoMidia tipo);
  void arquivo_zip(const Caminho& caminho, const std::string& nome);

  const std::atomic<bool>& cancelamento_;
  Progresso& progresso_;
  Varredura v_;
  std::unordered_set<std::string> vistos_;
  std::vector<LigacaoAdiada> adiadas_;
  std::unordered_map<std::string, std::size_t> chaves_adiadas_;  // key -> position in adiadas_
};

bool Varredor::candidato(const Caminho& caminho, bool ligacao) {
  if (cancelamento_.load()) return false;
  std::error_code ec;
  const Caminho canonico = std::filesystem::canonical(caminho, ec);
  std::string chave = ec ? caminho.native() : canonico.native();
  if (vistos_.contains(chave)) return true;
  if (ligacao) {
    // A second link to the same file changes nothing: the first one met keeps its place.
    if (chaves_adiadas_.emplace(chave, adiadas_.size()).second)
      adiadas_.push_back({caminho, std::move(chave), v_.entradas.size()});
    return true;
  }
  if (const auto it = chaves_adiadas_.find(chave); it != chaves_adiadas_.end()) adiadas_[it->second].vencida = true;
  vistos_.insert(std::move(chave));
  tratar(caminho);
  return true;
}

bool Varredor::fechar_ligacoes() {
  struct Trecho {
    std::size_t posicao, inicio, fim;
  };
  std::vector<Trecho> trechos;
  const std::size_t antes = v_.entradas.size();
  for (auto& l : adiadas_) {
    if (l.vencida) continue;
    if (cancelamento_.load()) return false;
    vistos_.insert(std::move(l.chave));
    const std::size_t inicio = v_.entradas.size();
    tratar(l.caminho);
    if (v_.entradas.size() > inicio) trechos.push_back({l.posicao, inicio, v_.entradas.size()});
  }
  adiadas_.clear();
  chaves_adiadas_.clear();
  if (trechos.empty()) return true;
  // Each link's entries go back to where the link was met, so that links to files outside the sources keep
  // the order of the walk.
  std::vector<Entrada> juntas;
  juntas.reserve(v_.entradas.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i <= antes; ++i) {
    for (; k < trechos.size() && trechos[k].posicao == i; ++k)
      for (std::size_t j = trechos[k].inicio; j < trechos[k].fim; ++j) juntas.push_back(std::move(v_.entradas[j]));
    if (i < antes) juntas.push_back(std::move(v_.entradas[i]));
  }
  v_.entradas = std::move(juntas);
  return true;
}

void Varredor::tratar(const Caminho& caminho) {
  std::string nome = nucleo::utf8_com_substituicao(caminho.filename().native());
  if (ignorar_nome(nome)) return;
  std::vector<std::string> pastas = componentes_da_pasta(caminho);
  const std::string ext = extensao_minuscula(nome);
  if (ext == "json") {
    arquivo_json(caminho, pastas, nome);
  } else if (ext == "zip") {
    arquivo_zip(caminho, nome);
  } else {
    const TipoMidia tipo = tipo_por_extensao(nome);
    if (tipo != TipoMidia::outro) arquivo_midia(caminho, std::move(pastas), std::move(nome), tipo);
  }
}

void Varredor::arquivo_json(const Caminho& caminho, const std::vector<std::string>& pastas, const std::string& nome) {
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (static_cast<std::uint64_t>(st.st_size) > LIMITE_SIDECAR) return;
  const auto conteudo = ler_arquivo_limitado(caminho, LIMITE_SIDECAR);
  if (!conteudo) return;
  ler_sidecar_google(v_.sidecars, pastas, nome, *conteudo);
}

void Varredor::arquivo_midia(const Caminho& caminho, std::vector<std::string> pastas, std::string nome,
                             TipoMidia tipo) {
  Entrada e;
  e.nome = std::move(nome);
  e.pastas = std::move(pastas);
  e.onde = Disco{caminho};
  e.tipo = tipo;
  struct stat st {};
  if (::stat(caminho.c_str(), &st) == 0) {
    e.tamanho = static_cast<std::uint64_t>(st.st_size);
    e.modificado = hora_de_modificacao(st);
  }
  v_.entradas.push_back(std::move(e));
  const auto n = static_cast<std::uint64_t>(v_.entradas.size());
  if (n % PASSO_LISTAGEM == 0)
    progresso_.informar({Etapa::listando, n, 0, nucleo::mostrar_caminho(caminho)});
}

void Varredor::arquivo_zip(const Caminho& caminho, const std::string& nome) {
  progresso_.informar({Etapa::listando, static_cast<std::uint64_t>(v_.entradas.size()), 0, nome});
  auto aberto = abrir_zip(caminho);
  if (!aberto) return;
  auto& za = aberto->za;
  ++v_.zips;
  const zip_int64_t total = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < total; ++i) {
    if (cancelamento_.load()) break;
    zip_stat_t st;
    zip_stat_init(&st);
    const auto indice = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(za.get(), indice, ZIP_FL_ENC_RAW, &st) != 0) continue;
    if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) || st.name == nullptr) continue;
    const std::string_view bruto(st.name);
    if (!bruto.empty() && (bruto.back() == '/' || bruto.back() == '\\')) continue;
    std::string entrada = decodificar_nome_zip(bruto);

    Entrada e;
    const auto barra = entrada.rfind('/');
    if (barra == std::string::npos) {
      e.nome = entrada;
    } else {
      e.nome = entrada.substr(barra + 1);
      std::string_view resto(entrada.data(), barra);
      for (;;) {
        const auto p = resto.find('/');
        e.pastas.emplace_back(resto.substr(0, p));
        if (p == std::string_view::npos) break;
        resto.remove_prefix(p + 1);
      }
    }
    if (ignorar_nome(e.nome)) continue;
    if (extensao_minuscula(e.nome) == "json") {
      // A side file whose data is another entry's is the shape of a zip bomb: it is not read.
      const bool sobreposta = indice < aberto->sobrepostas.size() && aberto->sobrepostas[indice];
      if (st.size <= LIMITE_SIDECAR && !sobreposta) {
        if (const auto conteudo = ler_entrada_zip(za.get(), indice, st.size, aberto->inflar))
          ler_sidecar_google(v_.sidecars, e.pastas, e.nome, *conteudo);
      }
      continue;
    }
    e.tipo = tipo_por_extensao(e.nome);
    if (e.tipo == TipoMidia::outro) continue;
    e.onde = Zip{caminho, std::move(entrada), static_cast<std::size_t>(indice)};
    e.tamanho = st.size;
    v_.entradas.push_back(std::move(e));
  }
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------------------------

bool ignorar_nome(std::string_view nome) {
  if (nome.empty()) return false;
  if (nome.front() == '.') return true;
  const std::string baixo = nucleo::minusculas_ascii(nome);
  return baixo == "desktop.ini" || baixo == "thumbs.db";
}

// ---- the folder walk ----------------------------------------------------------------------------------------------

struct Caminhada::Estado {
  struct Nivel {
    Caminho pasta;
    std::vector<std::string> nomes;  // sorted by bytes
    std::size_t proximo = 0;
  };
  std::vector<Nivel> pilha;
  bool ligacao = false;  // the last path yielded is a symbolic link

  void entrar(const Caminho& pasta) {
    DIR* d = ::opendir(pasta.c_str());
    if (!d) return;  // an unreadable folder is skipped with all below it
    Nivel nivel{pasta, {}, 0};
    for (;;) {
      errno = 0;
      const dirent* e = ::readdir(d);
      if (!e) break;  // end, or an error: keep what was listed
      const std::string_view n(e->d_name);
      if (n == "." || n == "..") continue;
      nivel.nomes.emplace_back(n);
    }
    ::closedir(d);
    std::sort(nivel.nomes.begin(), nivel.nomes.end());
    pilha.push_back(std::move(nivel));
  }
};

Caminhada::Caminhada(const Caminho& raiz) : estado_(std::make_unique<Estado>()) { estado_->entrar(raiz); }
Caminhada::~Caminhada() = default;
Caminhada::Caminhada(Caminhada&&) noexcept = default;
Caminhada& Caminhada::operator=(Caminhada&&) noexcept = default;

std::optional<Caminho> Caminhada::proximo() {
  auto& pilha = estado_->pilha;
  while (!pilha.empty()) {
    auto& topo = pilha.back();
    if (topo.proximo >= topo.nomes.size()) {
      pilha.pop_back();
      continue;
    }
    Caminho caminho = topo.pasta / topo.nomes[topo.proximo++];
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      estado_->entrar(caminho);  // may push a level; `topo` is not used after this
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      // A link counts only when it leads to a plain file; links to folders are never followed.
      if (::stat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      estado_->ligacao = true;
      return caminho;
    }
    if (S_ISREG(st.st_mode)) {
      estado_->ligacao = false;
      return caminho;
    }
    // FIFOs, sockets and devices are no photos, and opening some of them would block.
  }
  return std::nullopt;
}

bool Caminhada::ligacao() const { return estado_->ligacao; }

// ---- entry point ------------------------------------------------------------------------------------------------

nucleo::Resultado<Varredura, Erro> varrer_origens(const std::vector<Caminho>& origens,
                                                 const std::atomic<bool>& cancelamento, Progresso& progresso) {
  Varredor varredor(cancelamento, progresso);
  for (const Caminho& origem : origens) {
    struct stat st {};
    if (::stat(origem.c_str(), &st) != 0) {
      const std::error_code ec(errno, std::generic_category());
      return nucleo::Falha{Erro::origem(nucleo::mostrar_caminho(origem) + " (" + ec.message() + ")")};
    }
    if (S_ISDIR(st.st_mode)) {
      // A chosen folder that cannot be listed is a failure of the run; below it, unreadable folders are skipped.
      if (DIR* d = ::opendir(origem.c_str())) {
        ::closedir(d);
      } else {
        const std::error_code ec(errno, std::generic_category());
        return nucleo::Falha{Erro::origem(nucleo::mostrar_caminho(origem) + " (" + ec.message() + ")")};
      }
      Caminhada caminhada(origem);
      while (auto caminho = caminhada.proximo()) {
        if (!varredor.candidato(*caminho, caminhada.ligacao())) return nucleo::Falha{Erro::cancelado()};
      }
    } else if (S_ISREG(st.st_mode)) {
      struct stat proprio {};
      const bool ligacao = ::lstat(origem.c_str(), &proprio) == 0 && S_ISLNK(proprio.st_mode);
      if (!varredor.candidato(origem, ligacao)) return nucleo::Falha{Erro::cancelado()};
    }
    // Any other kind of source (FIFO, socket, device) holds no photos: nothing is listed from it.
  }
  if (!varredor.fechar_ligacoes()) return nucleo::Falha{Erro::cancelado()};
  return std::move(varredor).resultado();
}

}  // namespace fotos
