#include "analise/varredura.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analise/cp437.hpp"
#include "analise/zip_diretorio.hpp"
#include "base/bytes.hpp"
#include "base/memoria.hpp"
#include "base/paralelo.hpp"
#include "base/tempo.hpp"
#include "fotos/analise.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::size_t BLOCO_LEITURA_SIDECAR = 65536;
constexpr std::size_t LOTE_METADADOS = 256;  // files whose metadata one thread takes at a time
constexpr std::size_t LOTE_SIDECARS = 1024;  // side files held, read but not parsed, before a batch is parsed
constexpr std::size_t LOTE_PARSE = 16;       // side files one thread parses at a time

// ---- plain files ------------------------------------------------------------------------------------------

std::optional<DataHoraLocal> hora_de_modificacao(const struct stat& st) {
  return local_de_instante(
      {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)});
}

// Reads a whole file of at most `limite` bytes; nothing when it cannot be read or turns out longer.
std::optional<std::string> ler_arquivo_limitado(const std::string& caminho, std::uint64_t limite) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string conteudo;
  std::array<char, BLOCO_LEITURA_SIDECAR> buf;  // filled by each read; not cleared first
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

// The final name of a path that leads to a file (never ending in a separator), as Caminho::filename gives it.
std::string_view nome_final(std::string_view caminho) {
  const auto barra = caminho.rfind('/');
  return barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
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
  std::array<char, BLOCO_LEITURA_SIDECAR> buf;  // filled by each read; not cleared first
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
// overlaps another's (empty when unknown), how many bytes its side files may inflate to in all, and a descriptor
// of its own with each entry's place, for side files read straight from the file (empty when unknown).
struct FecharDescritor {
  void operator()(int* fd) const {
    ::close(*fd);
    delete fd;
  }
};
struct ZipAberto {
  std::unique_ptr<zip_t, FecharZip> za;
  std::vector<bool> sobrepostas;
  std::uint64_t inflar = 0;
  std::unique_ptr<int, FecharDescritor> fd;
  std::uint64_t tamanho = 0;
  std::vector<LocalZip> locais;
};
// Why an archive could not be opened: libzip's error code, or the system's error number of the open itself.
struct FalhaZip {
  int zip = ZIP_ER_OK;
  int sistema = 0;
};

nucleo::Resultado<ZipAberto, FalhaZip> abrir_zip(const std::string& caminho) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nucleo::Falha{FalhaZip{ZIP_ER_OK, errno}};
  struct stat st {};
  int recusa = 0;
  if (::fstat(fd, &st) != 0) {
    recusa = errno;
  } else if (!S_ISREG(st.st_mode)) {
    recusa = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // only a regular file is read: a FIFO would block
  } else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    recusa = errno;
  }
  if (recusa != 0) {
    ::close(fd);
    return nucleo::Falha{FalhaZip{ZIP_ER_OK, recusa}};
  }
  ZipAberto a;
  a.tamanho = static_cast<std::uint64_t>(st.st_size);
  a.locais = locais_das_entradas(fd, a.tamanho);
  a.sobrepostas = entradas_sobrepostas(a.locais);
  a.inflar = a.tamanho > UINT64_MAX / RAZAO_MAXIMA_INFLACAO ? UINT64_MAX : a.tamanho * RAZAO_MAXIMA_INFLACAO;
  if (const int proprio = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); proprio >= 0) a.fd.reset(new int(proprio));
  int erro = 0;
  a.za.reset(zip_fdopen(fd, ZIP_RDONLY, &erro));  // owns the descriptor from here on when it succeeds
  if (!a.za) {
    ::close(fd);
    return nucleo::Falha{FalhaZip{erro, 0}};
  }
  if (static_cast<zip_int64_t>(a.sobrepostas.size()) != zip_get_num_entries(a.za.get(), 0)) {
    a.sobrepostas.clear();
    a.locais.clear();
  }
  if (!a.fd) a.locais.clear();
  return a;
}

// The reason an archive could not be opened, in the user's language: the two faults of real downloads (not an
// archive at all, an archive cut short or damaged) in words of its own, any other with the library's text.
std::string motivo_zip(const FalhaZip& falha) {
  if (falha.zip == ZIP_ER_NOZIP) return nucleo::traduzir_frase("zip-nao-e-zip");
  if (falha.zip == ZIP_ER_INCONS) return nucleo::traduzir_frase("zip-danificado");
  std::string texto;
  if (falha.zip == ZIP_ER_OK) {
    texto = std::error_code(falha.sistema, std::generic_category()).message();
  } else {
    zip_error_t erro;
    zip_error_init_with_code(&erro, falha.zip);
    texto = zip_error_strerror(&erro);
    zip_error_fini(&erro);
  }
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", texto);
  return nucleo::traduzir_frase("zip-ilegivel", &args);
}

constexpr std::uint32_t ASSINATURA_LOCAL = 0x04034b50;
constexpr std::uint64_t CABECALHO_LOCAL = 30;
constexpr std::size_t LOTE_JSON_ZIP = 256;                // side files of an archive read together at most
constexpr std::uint64_t BYTES_JSON_ZIP = 32 * 1'048'576;  // and at most this many declared bytes
constexpr std::size_t LOTE_LEITURA_JSON = 8;              // side files one thread reads at a time

bool pread_tudo(int fd, void* destino, std::size_t n, std::uint64_t pos) {
  auto* p = static_cast<char*>(destino);
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(pos));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
    pos += static_cast<std::uint64_t>(r);
  }
  return true;
}

// The content of a stored or deflated entry read straight from the archive, without libzip, so that side files
// can be read on several threads: given only when it is exactly the declared size, its CRC matches, the data lies
// inside the file and the deflate stream ends exactly at the end of the compressed data. Nothing otherwise, and the
// entry is then read through libzip as before, which decides. `orcamento` bounds what these reads inflate in all.
std::optional<std::string> ler_entrada_direta(const ZipAberto& a, zip_uint64_t indice, const zip_stat_t& st,
                                              std::atomic<std::uint64_t>& orcamento) {
  constexpr zip_uint64_t precisos = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
  if ((st.valid & precisos) != precisos) return std::nullopt;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return std::nullopt;
  if (indice >= a.locais.size() || a.locais[indice].comprimido != st.comp_size) return std::nullopt;
  const std::uint64_t declarado = st.size;
  const std::uint64_t comprimido = st.comp_size;
  if (declarado > LIMITE_SIDECAR) return std::nullopt;
  if (st.comp_method == ZIP_CM_STORE) {
    if (comprimido != declarado) return std::nullopt;
  } else if (st.comp_method == ZIP_CM_DEFLATE) {
    // An honest deflate stream is never much longer than its data (5 bytes per stored block of 64 KiB at worst).
    if (comprimido > declarado + declarado / 1024 + 1024) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // What this read may inflate is taken from the budget first.
  for (std::uint64_t resta = orcamento.load();;) {
    if (resta < declarado) return std::nullopt;
    if (orcamento.compare_exchange_weak(resta, resta - declarado)) break;
  }
  const std::uint64_t local = a.locais[indice].offset;
  std::uint8_t cabecalho[CABECALHO_LOCAL];
  if (local > a.tamanho || a.tamanho - local < CABECALHO_LOCAL ||
      !pread_tudo(*a.fd, cabecalho, sizeof cabecalho, local))
    return std::nullopt;
  if (le32(cabecalho, 0) != ASSINATURA_LOCAL) return std::nullopt;
  const std::uint64_t dados = local + CABECALHO_LOCAL + le16(cabecalho, 26) + le16(cabecalho, 28);
  if (dados > a.tamanho || a.tamanho - dados < comprimido) return std::nullopt;
  std::string bruto(static_cast<std::size_t>(comprimido), '\0');
  if (!pread_tudo(*a.fd, bruto.data(), bruto.size(), dados)) return std::nullopt;
  std::string conteudo;
  if (st.comp_method == ZIP_CM_STORE) {
    conteudo = std::move(bruto);
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    conteudo.resize(static_cast<std::size_t>(declarado) + 1);  // one byte more tells a longer stream
    z.next_in = reinterpret_cast<Bytef*>(bruto.data());
    z.avail_in = static_cast<uInt>(bruto.size());
    z.next_out = reinterpret_cast<Bytef*>(conteudo.data());
    z.avail_out = static_cast<uInt>(conteudo.size());
    const int r = inflate(&z, Z_FINISH);
    const bool inteiro = r == Z_STREAM_END && z.avail_in == 0 && z.total_out == declarado;
    inflateEnd(&z);
    if (!inteiro) return std::nullopt;
    conteudo.resize(static_cast<std::size_t>(declarado));
  }
  const auto crc =
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(conteudo.data()), static_cast<uInt>(conteudo.size()));
  if (crc != st.crc) return std::nullopt;
  return conteudo;
}

// ---- the scan -----------------------------------------------------------------------------------------------

class Varredor {
 public:
  Varredor(const std::atomic<bool>& cancelamento, Progresso& progresso)
      : cancelamento_(cancelamento), progresso_(progresso) {}

  // false when the run must end as Cancelado. `ligacao`: the path itself is a symbolic link. `chave`: its
  // canonical form when the walk already knows it (empty: resolved here). `pastas`: the folders leading to it when
  // the walk already knows them (a list without identity: made here).
  // `meta`: its size and last-write time when the walk already read them.
  bool candidato(std::string caminho, bool ligacao, std::string chave = {}, const Pastas& pastas = {},
                 const MetadadosArquivo* meta = nullptr);
  // Lists the links whose file was not reached under its own name, each where it was met; false when cancelled.
  bool fechar_ligacoes();
  // Parses the side files still waiting and files them; call once the walk is over.
  void ler_sidecars_pendentes();
  Varredura resultado() && { return std::move(v_); }
  // A folder below a source that could not be listed (whole or in part) is recorded, never passed over in silence.
  void pasta_ilegivel(PastaIlegivel pasta);
  // Opens the archive at `caminho` on a helper thread, for when the scan gets to it; one at a time. `origem`: the
  // position of the source it is; descartar_zip_antes drops it once the scan has gone past that source.
  bool adiantando_zip() const { return adiantado_.valid(); }
  void adiantar_zip(std::string caminho, std::size_t origem);
  void descartar_zip_antes(std::size_t origem);

 private:
  // A link to a file waits until every source is walked: when the file itself is inside the sources it is
  // listed under its own path, name and folders, whichever of the two comes first.
  struct LigacaoAdiada {
    std::string caminho;
    Pastas pastas;
    std::string chave;
    std::size_t posicao;   // entries listed before it was met
    bool vencida = false;  // the file itself was met
  };

  // A side file met during the walk: an archive's is read at once, a plain file's waits for its batch; each
  // batch is read and parsed on several threads, then filed in the order the files were met.
  struct SidecarPendente {
    Pastas pastas;
    std::string nome;
    std::string conteudo;
    std::string caminho;  // a plain file still to be read; empty for an archive's, already read
  };
  void guardar_sidecar(const Pastas& pastas, const std::string& nome, std::string conteudo, std::string caminho = {});

  // Paths are kept as their bytes: the scan makes no Caminho per file.
  void tratar(std::string caminho, const Pastas& pastas, const MetadadosArquivo* meta = nullptr);
  void arquivo_json(const std::string& caminho, const Pastas& pastas, const std::string& nome);
  void arquivo_midia(std::string caminho, const Pastas& pastas, std::string nome, TipoMidia tipo,
                     const MetadadosArquivo* meta);
  void arquivo_zip(const std::string& caminho, const std::string& nome);
  nucleo::Resultado<ZipAberto, FalhaZip> abrir(const std::string& caminho);

  const std::atomic<bool>& cancelamento_;
  Progresso& progresso_;
  Varredura v_;
  std::unordered_set<std::string> vistos_;
  std::vector<LigacaoAdiada> adiadas_;
  std::unordered_map<std::string, std::size_t> chaves_adiadas_;  // key -> position in adiadas_
  std::vector<SidecarPendente> pendentes_;
  std::string caminho_adiantado_;
  std::size_t origem_adiantada_ = 0;
  std::future<nucleo::Resultado<ZipAberto, FalhaZip>> adiantado_;  // last member: waited for before the rest goes
};

void Varredor::adiantar_zip(std::string caminho, std::size_t origem) {
  if (adiantado_.valid()) return;
  try {
    adiantado_ = std::async(std::launch::async, [c = caminho] { return abrir_zip(c); });
  } catch (const std::system_error&) {
    return;  // opened when the scan gets there
  }
  caminho_adiantado_ = std::move(caminho);
  origem_adiantada_ = origem;
}

void Varredor::descartar_zip_antes(std::size_t origem) {
  if (adiantado_.valid() && origem_adiantada_ < origem) (void)adiantado_.get();
}

nucleo::Resultado<ZipAberto, FalhaZip> Varredor::abrir(const std::string& caminho) {
  if (adiantado_.valid() && caminho == caminho_adiantado_) return adiantado_.get();
  return abrir_zip(caminho);
}

void Varredor::guardar_sidecar(const Pastas& pastas, const std::string& nome, std::string conteudo,
                               std::string caminho) {
  pendentes_.push_back({pastas, nome, std::move(conteudo), std::move(caminho)});
  if (pendentes_.size() >= LOTE_SIDECARS) ler_sidecars_pendentes();
}

void Varredor::ler_sidecars_pendentes() {
  // Each side file gives at most one record under one folder key: read and parsed apart, then filed in order.
  std::vector<SidecarsPorPasta> lidos(pendentes_.size());
  em_paralelo(pendentes_.size(), LOTE_PARSE, [&](std::size_t inicio, std::size_t fim) {
    for (std::size_t k = inicio; k < fim; ++k) {
      SidecarPendente& p = pendentes_[k];
      if (!p.caminho.empty()) {
        // A plain file larger than the limit, or that cannot be read whole, is ignored.
        struct stat st {};
        if (::stat(p.caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (static_cast<std::uint64_t>(st.st_size) > LIMITE_SIDECAR) continue;
        auto conteudo = ler_arquivo_limitado(p.caminho, LIMITE_SIDECAR);
        if (!conteudo) continue;
        p.conteudo = std::move(*conteudo);
      }
      ler_sidecar_google(lidos[k], p.pastas, p.nome, p.conteudo);
    }
  });
  pendentes_.clear();
  for (auto& lido : lidos) {
    for (auto& [chave, registros] : lido) {
      auto& destino = v_.sidecars[chave];
      for (auto& r : registros) destino.push_back(std::move(r));
    }
  }
}

void Varredor::pasta_ilegivel(PastaIlegivel pasta) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", std::error_code(pasta.erro, std::generic_category()).message());
  std::string nome = nucleo::utf8_com_substituicao(nome_final(pasta.caminho));
  v_.problemas.push_back({std::move(pasta.caminho), std::move(nome), nucleo::traduzir_frase("pasta-ilegivel", &args)});
}

bool Varredor::candidato(std::string caminho, bool ligacao, std::string chave, const Pastas& pastas,
                         const MetadadosArquivo* meta) {
  if (cancelamento_.load()) return false;
  if (chave.empty()) {
    std::error_code ec;
    const Caminho canonico = std::filesystem::canonical(caminho, ec);
    chave = ec ? caminho : canonico.native();
  }
  if (vistos_.contains(chave)) return true;
  if (ligacao) {
    // A second link to the same file changes nothing: the first one met keeps its place.
    if (chaves_adiadas_.emplace(chave, adiadas_.size()).second)
      adiadas_.push_back({std::move(caminho), pastas, std::move(chave), v_.entradas.size()});
    return true;
  }
  if (!chaves_adiadas_.empty()) {
    if (const auto it = chaves_adiadas_.find(chave); it != chaves_adiadas_.end()) adiadas_[it->second].vencida = true;
  }
  vistos_.insert(std::move(chave));
  tratar(std::move(caminho), pastas, meta);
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
    tratar(std::move(l.caminho), l.pastas);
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

void Varredor::tratar(std::string caminho, const Pastas& conhecidas, const MetadadosArquivo* meta) {
  std::string nome = nucleo::utf8_com_substituicao(nome_final(caminho));
  if (ignorar_nome(nome)) return;
  const std::string ext = extensao_minuscula(nome);
  if (ext == "zip") {
    arquivo_zip(caminho, nome);
    return;
  }
  const bool json = ext == "json";
  const TipoMidia tipo = json ? TipoMidia::outro : tipo_da_extensao(ext);
  if (!json && tipo == TipoMidia::outro) return;  // neither a side file nor a photo or video
  const Pastas pastas = conhecidas.identidade() ? conhecidas : Pastas(componentes_da_pasta(caminho));
  if (json) {
    arquivo_json(caminho, pastas, nome);
  } else {
    arquivo_midia(std::move(caminho), pastas, std::move(nome), tipo, meta);
  }
}

// Read with its batch (ler_sidecars_pendentes), on several threads.
void Varredor::arquivo_json(const std::string& caminho, const Pastas& pastas, const std::string& nome) {
  guardar_sidecar(pastas, nome, {}, caminho);
}

// Size and last-write time come from the walk, which reads them as it lists each folder, or later, for all
// plain files at once (ler_metadados).
void Varredor::arquivo_midia(std::string caminho, const Pastas& pastas, std::string nome, TipoMidia tipo,
                             const MetadadosArquivo* meta) {
  crescer_preparado(v_.entradas);
  Entrada& e = v_.entradas.emplace_back();
  e.nome = std::move(nome);
  e.pastas = pastas;
  e.onde = Disco{CaminhoGuardado(std::move(caminho))};
  e.tipo = tipo;
  if (meta) {
    e.tamanho = meta->tamanho;
    e.modificado = meta->modificado;
  }
  const auto n = static_cast<std::uint64_t>(v_.entradas.size());
  if (n % PASSO_LISTAGEM == 0)
    progresso_.informar(
        {Etapa::listando, n, 0, nucleo::utf8_com_substituicao(std::get<Disco>(e.onde).caminho.native())});
}

// The size and last-write time of every plain file listed whose folder listing did not give them (links, single
// files chosen as sources, a file that could not be looked at then), on several threads. A file whose metadata
// cannot be read keeps size 0 and no time.
void ler_metadados(std::vector<Entrada>& entradas) {
  std::vector<Entrada*> disco;
  for (Entrada& e : entradas) {
    if (std::holds_alternative<Disco>(e.onde) && !e.modificado) disco.push_back(&e);
  }
  em_paralelo(disco.size(), LOTE_METADADOS, [&](std::size_t inicio, std::size_t fim) {
    for (std::size_t k = inicio; k < fim; ++k) {
      Entrada& e = *disco[k];
      struct stat st {};
      if (::stat(std::get<Disco>(e.onde).caminho.c_str(), &st) == 0) {
        e.tamanho = static_cast<std::uint64_t>(st.st_size);
        e.modificado = hora_de_modificacao(st);
      }
    }
  });
}

void Varredor::arquivo_zip(const std::string& caminho, const std::string& nome) {
  progresso_.informar({Etapa::listando, static_cast<std::uint64_t>(v_.entradas.size()), 0, nome});
  auto aberto = abrir(caminho);
  if (!aberto) {
    // Its photos would be missing from the library without a word: it is a problem of the analysis instead.
    v_.problemas.push_back({caminho, nome, motivo_zip(aberto.erro())});
    return;
  }
  auto& za = aberto->za;
  ++v_.zips;
  const zip_int64_t total = zip_get_num_entries(za.get(), 0);
  std::optional<std::string> ultima_pasta;
  Pastas pastas_da_ultima;

  // Side files are read a batch at a time: straight from the file on several threads where that gives the
  // checked content, the rest through libzip, then filed in the order of the entries. The inflate budget is
  // charged in that order too, as one read after another would.
  struct JsonDoZip {
    zip_uint64_t indice;
    zip_stat_t st;
    Pastas pastas;
    std::string nome;
    std::optional<std::string> direto;
  };
  std::vector<JsonDoZip> lote;
  std::uint64_t bytes_do_lote = 0;
  std::atomic<std::uint64_t> orcamento_direto{aberto->inflar};
  const auto ler_lote = [&] {
    if (!aberto->locais.empty()) {
      em_paralelo(lote.size(), LOTE_LEITURA_JSON, [&](std::size_t inicio, std::size_t fim) {
        for (std::size_t k = inicio; k < fim; ++k)
          lote[k].direto = ler_entrada_direta(*aberto, lote[k].indice, lote[k].st, orcamento_direto);
      });
    }
    for (auto& j : lote) {
      std::optional<std::string> conteudo;
      if (j.direto) {
        if (j.direto->size() > aberto->inflar) {
          aberto->inflar = 0;
        } else {
          aberto->inflar -= j.direto->size();
          conteudo = std::move(j.direto);
        }
      } else {
        conteudo = ler_entrada_zip(za.get(), j.indice, j.st.size, aberto->inflar);
      }
      if (conteudo) guardar_sidecar(j.pastas, j.nome, std::move(*conteudo));
    }
    lote.clear();
    bytes_do_lote = 0;
  };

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
      // Entries of one folder usually follow each other: they share its list.
      const std::string_view pasta(entrada.data(), barra);
      if (!ultima_pasta || pasta != *ultima_pasta) {
        std::vector<std::string> pastas;
        std::string_view resto = pasta;
        for (;;) {
          const auto p = resto.find('/');
          pastas.emplace_back(resto.substr(0, p));
          if (p == std::string_view::npos) break;
          resto.remove_prefix(p + 1);
        }
        ultima_pasta = std::string(pasta);
        pastas_da_ultima = Pastas(std::move(pastas));
      }
      e.pastas = pastas_da_ultima;
    }
    if (ignorar_nome(e.nome)) continue;
    const std::string ext = extensao_minuscula(e.nome);
    if (ext == "json") {
      // A side file whose data is another entry's is the shape of a zip bomb: it is not read.
      const bool sobreposta = indice < aberto->sobrepostas.size() && aberto->sobrepostas[indice];
      if (st.size <= LIMITE_SIDECAR && !sobreposta) {
        lote.push_back({indice, st, e.pastas, std::move(e.nome), std::nullopt});
        lote.back().st.name = nullptr;  // not needed past this entry
        bytes_do_lote += st.size;
        if (lote.size() >= LOTE_JSON_ZIP || bytes_do_lote >= BYTES_JSON_ZIP) ler_lote();
      }
      continue;
    }
    e.tipo = tipo_da_extensao(ext);
    if (e.tipo == TipoMidia::outro) continue;
    e.onde = Zip{CaminhoGuardado(caminho), std::move(entrada), static_cast<std::size_t>(indice)};
    e.tamanho = st.size;
    crescer_preparado(v_.entradas);
    v_.entradas.push_back(std::move(e));
  }
  ler_lote();
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------------------------

bool ignorar_nome(std::string_view nome) {
  if (nome.empty()) return false;
  if (nome.front() == '.') return true;
  return nucleo::iguais_sem_caixa_ascii(nome, "desktop.ini") || nucleo::iguais_sem_caixa_ascii(nome, "thumbs.db");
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
// when the folder is listed. SEM_TIPO: the name vanished or could not be looked at, and is passed over.
constexpr unsigned char SEM_TIPO = 0xFF;
constexpr std::size_t ADIANTADAS_MAXIMO = 256;  // folders listed ahead of the walk and not yet entered
constexpr unsigned ADIANTADORES_MAXIMO = 4;

struct NomeListado {
  std::string nome;
  unsigned char tipo;                                   // DT_DIR, DT_LNK, DT_REG, another d_type, or SEM_TIPO
  std::optional<MetadadosArquivo> meta = std::nullopt;  // a plain file's, read with its folder; absent when unread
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
  DIR* d = ::opendir(pasta.c_str());
  if (!d) {
    l.erro = errno;  // an unreadable folder is skipped with all below it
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
      if (caminho.size() >= PATH_MAX) continue;  // the walk passes it over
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
    if (tipo == SEM_TIPO) continue;
    std::string caminho = juntar(topo.pasta, nome);
    // A path the system cannot take whole is passed over, as its metadata could not be read.
    if (caminho.size() >= PATH_MAX) continue;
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
      if (::stat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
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

// ---- entry point ------------------------------------------------------------------------------------------------

nucleo::Resultado<Varredura, Erro> varrer_origens(const std::vector<Caminho>& origens,
                                                  const std::atomic<bool>& cancelamento, Progresso& progresso) {
  Varredor varredor(cancelamento, progresso);
  std::size_t proximo_zip = 0;  // sources before it were looked at for an archive to open ahead
  for (std::size_t i = 0; i < origens.size(); ++i) {
    const Caminho& origem = origens[i];
    // The next archive chosen as a source is opened while the sources before it are scanned.
    varredor.descartar_zip_antes(i);
    for (proximo_zip = std::max(proximo_zip, i + 1); !varredor.adiantando_zip() && proximo_zip < origens.size();
         ++proximo_zip) {
      const std::string& c = origens[proximo_zip].native();
      if (extensao_minuscula(nucleo::utf8_com_substituicao(nome_final(c))) == "zip")
        varredor.adiantar_zip(c, proximo_zip);
    }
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
      while (caminhada.avancar()) {
        if (!varredor.candidato(std::move(caminhada.caminho()), caminhada.ligacao(), std::move(caminhada.chave()),
                                caminhada.pastas(), caminhada.metadados()))
          return nucleo::Falha{Erro::cancelado()};
      }
      for (auto& pasta : caminhada.tomar_ilegiveis()) varredor.pasta_ilegivel(std::move(pasta));
    } else if (S_ISREG(st.st_mode)) {
      struct stat proprio {};
      const bool ligacao = ::lstat(origem.c_str(), &proprio) == 0 && S_ISLNK(proprio.st_mode);
      if (!varredor.candidato(origem.native(), ligacao)) return nucleo::Falha{Erro::cancelado()};
    }
    // Any other kind of source (FIFO, socket, device) holds no photos: nothing is listed from it.
  }
  if (!varredor.fechar_ligacoes()) return nucleo::Falha{Erro::cancelado()};
  varredor.ler_sidecars_pendentes();
  Varredura v = std::move(varredor).resultado();
  ler_metadados(v.entradas);
  return v;
}

}  // namespace fotos
