#include "analise/varredura.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <future>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/abrir.hpp"
#include "base/memoria.hpp"
#include "base/paralelo.hpp"
#include "base/tempo.hpp"
#include "fotos/analise.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/texto.hpp"
#include "zip/arquivo.hpp"
#include "zip/cp437.hpp"

namespace fotos {
namespace {

constexpr std::size_t BLOCO_LEITURA_SIDECAR = 65536;
constexpr std::size_t LOTE_METADADOS = 256;  // files whose metadata one thread takes at a time
constexpr std::size_t LOTE_SIDECARS = 1024;  // side files held, read but not parsed, before a batch is parsed
constexpr std::size_t LOTE_PARSE = 16;       // side files one thread parses at a time

// ---- plain files ------------------------------------------------------------------------------------------

// Reads a whole file of at most `limite` bytes; nothing when it cannot be read or turns out longer.
std::optional<std::string> ler_arquivo_limitado(const std::string& caminho, std::uint64_t limite) {
  const int fd = abrir_caminho(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

// The final name of a path that leads to a file (never ending in a separator), as Caminho::filename gives it.
std::string_view nome_final(std::string_view caminho) {
  const auto barra = caminho.rfind('/');
  return barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
}

// ---- archives -------------------------------------------------------------------------------------------------

constexpr std::size_t LOTE_JSON_ZIP = 256;                // side files of an archive read together at most
constexpr std::uint64_t BYTES_JSON_ZIP = 32 * 1'048'576;  // and at most this many declared bytes
constexpr std::size_t LOTE_LEITURA_JSON = 8;              // side files one thread reads at a time

// The decompressed bytes of one entry through the archive's entry reader; nothing on any read or CRC error.
std::optional<std::string> ler_entrada_zip(ArquivoZip& arquivo, zip_uint64_t indice) {
  auto entrada = EntradaZip::abrir(arquivo, indice);
  if (!entrada) return std::nullopt;
  std::string conteudo;
  std::array<char, BLOCO_LEITURA_SIDECAR> buf;  // filled by each read; not cleared first
  for (;;) {
    auto n = entrada->ler(reinterpret_cast<std::uint8_t*>(buf.data()), buf.size());
    if (!n) return std::nullopt;
    if (*n == 0) break;
    conteudo.append(buf.data(), *n);
  }
  return conteudo;
}

// The reason an archive could not be opened, in the user's language: the two faults of real downloads (not an
// archive at all, an archive cut short or damaged) in words of its own, any other with the library's text.
std::string motivo_zip(const ErroZip& falha) {
  if (falha.zip == ZIP_ER_NOZIP) return nucleo::traduzir_frase("zip-nao-e-zip");
  if (falha.zip == ZIP_ER_INCONS) return nucleo::traduzir_frase("zip-danificado");
  // Why, in the user's language; the system's or libzip's own text goes beside it, for whoever diagnoses.
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", motivo_da_leitura(erro_de_abertura(falha)).frase);
  return nucleo::traduzir_frase("zip-ilegivel", &args);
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
  // So is a name that vanished or could not be looked at during the walk: what it was is not known.
  void nome_ilegivel(PastaIlegivel nome);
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
  nucleo::Resultado<ArquivoZip, ErroZip> abrir(const std::string& caminho);
  void problema_do_sistema(std::string caminho, int erro, std::string_view frase);
  // An entry of an archive whose details could not be read: its photo would be missing without a word.
  void entrada_ilegivel(const std::string& caminho, const std::string& nome, zip_uint64_t indice, zip_t* za);
  void entrada_com_nome_invalido(const std::string& caminho, const std::string& nome, zip_uint64_t indice);

  const std::atomic<bool>& cancelamento_;
  Progresso& progresso_;
  Varredura v_;
  std::unordered_set<std::string> vistos_;
  std::vector<LigacaoAdiada> adiadas_;
  std::unordered_map<std::string, std::size_t> chaves_adiadas_;  // key -> position in adiadas_
  std::vector<SidecarPendente> pendentes_;
  std::string caminho_adiantado_;
  std::size_t origem_adiantada_ = 0;
  std::future<nucleo::Resultado<ArquivoZip, ErroZip>> adiantado_;  // last member: waited for before the rest goes
};

void Varredor::adiantar_zip(std::string caminho, std::size_t origem) {
  if (adiantado_.valid()) return;
  try {
    adiantado_ = std::async(std::launch::async, [c = caminho] { return abrir_zip(c, /*leitura_direta=*/true); });
  } catch (const std::system_error&) {
    return;  // opened when the scan gets there
  }
  caminho_adiantado_ = std::move(caminho);
  origem_adiantada_ = origem;
}

void Varredor::descartar_zip_antes(std::size_t origem) {
  if (adiantado_.valid() && origem_adiantada_ < origem) (void)adiantado_.get();
}

nucleo::Resultado<ArquivoZip, ErroZip> Varredor::abrir(const std::string& caminho) {
  if (adiantado_.valid() && caminho == caminho_adiantado_) return adiantado_.get();
  return abrir_zip(caminho, /*leitura_direta=*/true);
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
        if (estado_caminho(p.caminho.c_str(), &st, true) != 0 || !S_ISREG(st.st_mode)) continue;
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

void Varredor::problema_do_sistema(std::string caminho, int erro, std::string_view frase) {
  auto motivo = nucleo::motivo_do_sistema(erro);
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", std::move(motivo.frase));
  std::string nome = nucleo::utf8_com_substituicao(nome_final(caminho));
  v_.problemas.push_back(
      {std::move(caminho), std::move(nome), nucleo::traduzir_frase(frase, &args), std::move(motivo.sistema)});
}

void Varredor::pasta_ilegivel(PastaIlegivel pasta) {
  problema_do_sistema(std::move(pasta.caminho), pasta.erro, "pasta-ilegivel");
}

void Varredor::nome_ilegivel(PastaIlegivel nome) {
  if (ignorar_nome(nucleo::utf8_com_substituicao(nome_final(nome.caminho)))) return;
  problema_do_sistema(std::move(nome.caminho), nome.erro, "nome-ilegivel");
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
  // Through estado_caminho: a file deep below the system's path limit has its size and time like any other.
  for (Entrada& e : entradas) {
    if (std::holds_alternative<Disco>(e.onde) && !e.modificado) disco.push_back(&e);
  }
  em_paralelo(disco.size(), LOTE_METADADOS, [&](std::size_t inicio, std::size_t fim) {
    for (std::size_t k = inicio; k < fim; ++k) {
      Entrada& e = *disco[k];
      struct stat st {};
      if (estado_caminho(std::get<Disco>(e.onde).caminho.c_str(), &st, true) == 0) {
        e.tamanho = static_cast<std::uint64_t>(st.st_size);
        e.modificado = hora_de_modificacao(st);
      }
    }
  });
}

void Varredor::entrada_ilegivel(const std::string& caminho, const std::string& nome, zip_uint64_t indice, zip_t* za) {
  const char* texto = zip_error_strerror(zip_get_error(za));
  const std::string sistema = texto ? texto : "";
  nucleo::ArgumentosDaFrase args;
  args.adicionar("posicao", std::to_string(indice + 1));
  args.adicionar("erro", nucleo::traduzir_frase("falha-zip-danificado"));
  v_.problemas.push_back({caminho, nome, nucleo::traduzir_frase("zip-item-ilegivel", &args), sistema});
}

void Varredor::entrada_com_nome_invalido(const std::string& caminho, const std::string& nome, zip_uint64_t indice) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("posicao", std::to_string(indice + 1));
  args.adicionar("erro", nucleo::traduzir_frase("falha-zip-nome"));
  v_.problemas.push_back(
      {caminho, nome, nucleo::traduzir_frase("zip-item-ilegivel", &args), "Entry name flagged UTF-8 is not UTF-8"});
}

void Varredor::arquivo_zip(const std::string& caminho, const std::string& nome) {
  progresso_.informar({Etapa::listando, static_cast<std::uint64_t>(v_.entradas.size()), 0, nome});
  auto aberto = abrir(caminho);
  if (!aberto) {
    // Its photos would be missing from the library without a word: it is a problem of the analysis instead.
    v_.problemas.push_back({caminho, nome, motivo_zip(aberto.erro()), aberto.erro().texto});
    return;
  }
  ArquivoZip& arquivo = *aberto;
  zip_t* za = arquivo.zip();
  ++v_.zips;
  const zip_int64_t total = zip_get_num_entries(za, 0);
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
  std::atomic<std::uint64_t> orcamento_direto{arquivo.restante()};
  const auto ler_lote = [&] {
    if (!arquivo.locais().empty()) {
      em_paralelo(lote.size(), LOTE_LEITURA_JSON, [&](std::size_t inicio, std::size_t fim) {
        for (std::size_t k = inicio; k < fim; ++k)
          lote[k].direto = ler_entrada_direta(arquivo, lote[k].indice, lote[k].st, LIMITE_SIDECAR, orcamento_direto);
      });
    }
    for (auto& j : lote) {
      std::optional<std::string> conteudo;
      if (j.direto) {
        if (arquivo.gastar(j.direto->size())) conteudo = std::move(j.direto);
      } else {
        conteudo = ler_entrada_zip(arquivo, j.indice);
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
    if (zip_stat_index(za, indice, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE) || st.name == nullptr) {
      entrada_ilegivel(caminho, nome, indice, za);
      continue;
    }
    const std::string_view bruto(st.name);
    if (!bruto.empty() && (bruto.back() == '/' || bruto.back() == '\\')) continue;
    if (arquivo.nome_invalido(indice)) {
      // The rest of the archive is read; this entry, whose name cannot be trusted, is named by its position.
      entrada_com_nome_invalido(caminho, nome, indice);
      continue;
    }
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
      const bool sobreposta = arquivo.sobreposta(indice);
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

// A chosen source that cannot be read, and why, in the user's language.
std::string origem_ilegivel(const Caminho& origem, int erro) {
  return nucleo::caminho_na_frase(origem) + " (" + nucleo::motivo_do_sistema(erro).frase + ")";
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------------------------

bool ignorar_nome(std::string_view nome) {
  if (nome.empty()) return false;
  if (nome.front() == '.') return true;
  return nucleo::iguais_sem_caixa_ascii(nome, "desktop.ini") || nucleo::iguais_sem_caixa_ascii(nome, "thumbs.db");
}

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
      return nucleo::Falha{Erro::origem(origem_ilegivel(origem, errno))};
    }
    if (S_ISDIR(st.st_mode)) {
      // A chosen folder that cannot be listed is a failure of the run; below it, unreadable folders are skipped.
      if (DIR* d = ::opendir(origem.c_str())) {
        ::closedir(d);
      } else {
        return nucleo::Falha{Erro::origem(origem_ilegivel(origem, errno))};
      }
      Caminhada caminhada(origem);
      while (caminhada.avancar()) {
        if (!varredor.candidato(std::move(caminhada.caminho()), caminhada.ligacao(), std::move(caminhada.chave()),
                                caminhada.pastas(), caminhada.metadados()))
          return nucleo::Falha{Erro::cancelado()};
      }
      for (auto& pasta : caminhada.tomar_ilegiveis()) varredor.pasta_ilegivel(std::move(pasta));
      for (auto& nome : caminhada.tomar_sem_tipo()) varredor.nome_ilegivel(std::move(nome));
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
