// The organisation run: a new library folder, one proven copy of every distinct content, album links, reports.
#include "fotos/organizar.hpp"
#include "organizar/organizar_interno.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/arquivos.hpp"
#include "base/biblioteca.hpp"
#include "leitura/conteudo_interno.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/copia.hpp"
#include "organizar/escrita.hpp"
#include "organizar/organizar_fontes.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

// Items in hand at once per copying thread: enough that a thread finds the next item waiting, few enough that a
// stop request wastes little.
constexpr unsigned JANELA_POR_THREAD = 16;
// Items handed over before the copying threads are woken.
constexpr std::size_t LOTE = 8;

std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

std::string frase_com(std::string_view id,
                      std::initializer_list<std::pair<std::string_view, nucleo::ValorArgumento>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

// The path as the file system resolves it (links, "." and ".."), as far as it exists; the rest as written.
Caminho resolvido(const Caminho& c) {
  std::error_code ec;
  Caminho r = std::filesystem::weakly_canonical(c, ec);
  if (ec) r = std::filesystem::absolute(c, ec).lexically_normal();
  return r;
}

// True when `caminho` is `pasta` or lies inside it (both resolved).
bool dentro_de(const Caminho& caminho, const Caminho& pasta) {
  std::vector<Caminho> partes;
  for (const auto& p : caminho) {
    if (!p.empty()) partes.push_back(p);
  }
  std::size_t i = 0;
  for (const auto& p : pasta) {
    if (p.empty()) continue;
    if (i >= partes.size() || partes[i] != p) return false;
    ++i;
  }
  return true;
}

// The bytes free for this user on the file system that holds `caminho`, or its nearest existing folder above;
// nothing when the system does not say.
std::optional<std::uint64_t> espaco_livre(Caminho caminho) {
  for (;;) {
    struct statvfs fs;
    if (::statvfs(caminho.c_str(), &fs) == 0) return std::uint64_t{fs.f_bavail} * fs.f_frsize;
    if (errno != ENOENT || caminho == caminho.parent_path()) return std::nullopt;
    caminho = caminho.parent_path();
  }
}

std::string dois_digitos(unsigned n) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "%02u", n);
  return buf.data();
}

// One kept item in hand: where it goes, the name it was given, and what its copy came to. Its paths are relative to
// the library folder that the run holds open.
struct EmMaos {
  Indice k = 0;
  const Item* item = nullptr;
  Caminho pasta;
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
  std::error_code erro_nome;  // why the rename failed (Nome::falhou)
  Escrito escrito;
  bool ajustada = false;            // the file times were set
  bool parar_depois = false;        // the stop flag as it stood right after this copy ended
  std::exception_ptr erro;          // what the copying thread threw, if anything
  std::atomic<bool> pronto{false};  // set by the copying thread when it is done with the item

  const Caminho& arquivo() const { return deu == Nome::dado ? nome : parcial; }
};

// The whole copy of one item off the run's thread: a partial file made, written, proven, file times set, closed,
// and given the name the run chose for it, never replacing a file. A stop request seen before it begins leaves it
// not begun.
void fazer(int raiz, EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (cancelar.load()) {
    t.falha = FalhaCopia::interrompida();
    t.parar_depois = true;
    return;
  }
  auto reserva = criar_parcial(raiz, t.pasta, t.partes, t.numero);
  if (!reserva) {
    t.falha = FalhaCopia(reserva.erro());
    t.parar_depois = cancelar.load();
    return;
  }
  t.parcial = reserva->parcial;
  const int fd = reserva->fd;
  auto escrito = escrever_item(*t.item, fd, b, cancelar);
  if (escrito && t.item->data) {
    // Set through the open file, after the last read, so that nothing touches the times again.
    if (auto instante = para_system_time(*t.item->data)) t.ajustada = ajustar_datas_descritor(fd, *instante).ok();
  }
  auto fechado = fechar(fd);
  if (!escrito) {
    t.falha = std::move(escrito.erro());
  } else if (!fechado) {
    t.falha = FalhaCopia(fechado.erro());
  }
  if (t.falha) {
    apagar(raiz, t.parcial);
  } else {
    t.escrito = std::move(*escrito);
    if (auto nomeado = renomear_novo(raiz, t.parcial, t.nome); !nomeado) {
      t.erro_nome = nomeado.erro();
      t.deu = t.erro_nome == std::errc::file_exists ? EmMaos::Nome::ocupado : EmMaos::Nome::falhou;
    }
  }
  t.parar_depois = cancelar.load();
}

// The copying threads. Items are handed over in the run's order and taken by whichever thread is free; the run
// waits for each in that order. With no threads, an item is copied as soon as it is handed over. The lock is taken
// to hand an item over and to take one; whether an item is done is a flag of its own, and a thread wakes the run
// only when the run is waiting.
class Oficina {
 public:
  Oficina(unsigned threads, int raiz, const std::atomic<bool>& cancelar) : raiz_(raiz), cancelar_(cancelar) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { trabalhar(); });
  }
  ~Oficina() {
    {
      std::lock_guard trava(m_);
      fim_ = true;
      fila_.clear();  // items never taken (the run is ending through an exception) have no file yet
    }
    tem_trabalho_.notify_all();
    for (auto& t : threads_) t.join();
  }
  Oficina(const Oficina&) = delete;
  Oficina& operator=(const Oficina&) = delete;

  void entregar(EmMaos& t) {
    if (threads_.empty()) {
      fazer(raiz_, t, bancada_, cancelar_);
      t.pronto.store(true);
      return;
    }
    bool acordar = false;
    {
      std::lock_guard trava(m_);
      fila_.push_back(&t);
      // Threads are woken for a few items at a time: waking one costs more than a small copy.
      acordar = parados_ > 0 && fila_.size() >= LOTE;
    }
    if (acordar) tem_trabalho_.notify_all();
  }

  // Wakes the threads for whatever waits in the queue, however little.
  void soltar() {
    bool acordar = false;
    {
      std::lock_guard trava(m_);
      acordar = parados_ > 0 && !fila_.empty();
    }
    if (acordar) tem_trabalho_.notify_all();
  }

  bool pronto(const EmMaos& t) const { return t.pronto.load(); }

  // Rethrows on the run's thread what a copying thread threw while copying `t`.
  void esperar(const EmMaos& t) {
    if (!t.pronto.load()) {
      soltar();
      std::unique_lock trava(m_);
      run_esperando_.store(true);
      ficou_pronto_.wait(trava, [&] { return t.pronto.load(); });
      run_esperando_.store(false);
    }
    if (t.erro) std::rethrow_exception(t.erro);
  }

  // The run's own bench, for album copies.
  Bancada& bancada() { return bancada_; }

 private:
  void trabalhar() {
    Bancada bancada;
    for (;;) {
      EmMaos* t = nullptr;
      {
        std::unique_lock trava(m_);
        ++parados_;
        tem_trabalho_.wait(trava, [&] { return fim_ || !fila_.empty(); });
        --parados_;
        if (fila_.empty()) return;
        // A large file waiting is taken first: it takes longest, and left to its turn it would be the run's tail.
        // The order copies are taken in changes nothing else, since each already has its name.
        auto escolhido = std::find_if(fila_.begin(), fila_.end(),
                                      [](const EmMaos* e) { return e->item->tamanho >= GRANDE_PARA_LER_JUNTO; });
        if (escolhido == fila_.end()) escolhido = fila_.begin();
        t = *escolhido;
        fila_.erase(escolhido);
      }
      try {
        fazer(raiz_, *t, bancada, cancelar_);
      } catch (...) {
        t->erro = std::current_exception();
      }
      // The flag first, then the look at whether the run waits: the run raises its own before it looks at the
      // flag, so one of the two sees the other's.
      t->pronto.store(true);
      if (run_esperando_.load()) {
        std::lock_guard trava(m_);
        ficou_pronto_.notify_all();
      }
    }
  }

  const int raiz_;
  const std::atomic<bool>& cancelar_;
  Bancada bancada_;
  std::mutex m_;
  std::condition_variable tem_trabalho_, ficou_pronto_;
  std::deque<EmMaos*> fila_;
  unsigned parados_ = 0;
  std::atomic<bool> run_esperando_{false};
  bool fim_ = false;
  std::vector<std::thread> threads_;
};

struct CopiaFeita {
  Caminho final;                      // relative to the library folder
  std::optional<std::string> sha256;  // of the bytes now in the library, when known (a date may have gone in)
};

// A hard link to the copy in the album folder, its name searched from candidate `primeiro` on; a second, proven
// copy where the file system cannot link. Returns the candidate number the entry took (for a link).
nucleo::Resultado<std::uint64_t, std::string> entrar_no_album(int raiz, const CopiaFeita& copia, const Caminho& pasta,
                                                              std::uint64_t primeiro, Bancada& b) {
  if (auto link = ligar_com_nome_livre(raiz, copia.final, pasta, primeiro)) return link->numero;
  const int fd = ::openat(raiz, copia.final.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{erro_errno().message()};
  const Fecha origem{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return nucleo::Falha{erro_errno().message()};
  std::string esperado;
  if (copia.sha256) {
    esperado = *copia.sha256;
  } else {
    auto lido = hash_do_descritor(fd, b);
    if (!lido) return nucleo::Falha{lido.erro().message()};
    esperado = std::move(*lido);
  }
  auto reserva = reservar_copia(raiz, pasta, copia.final.filename().native());
  if (!reserva) return nucleo::Falha{reserva.erro().message()};
  LeitorArquivo leitor(origem.fd);
  auto escrito = escrever_em_fluxo(leitor, reserva->fd, b, esperado,
                                   static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0)), nullptr);
  auto fechado = fechar(reserva->fd);
  std::optional<FalhaCopia> falha;
  if (!escrito) {
    falha = std::move(escrito.erro());
  } else if (!fechado) {
    falha = FalhaCopia(fechado.erro());
  }
  if (falha) {
    apagar(raiz, reserva->parcial);
    return nucleo::Falha{falha->motivo()};
  }
  auto final = dar_nome_final(raiz, pasta, *reserva);
  if (!final) return nucleo::Falha{final.erro().message()};
  // A second copy's name is not remembered: the next entry searches from the first free link name on again.
  return primeiro;
}

class Execucao {
 public:
  Execucao(const Analise& analise, const OpcoesOrganizar& opcoes, Diario& diario, const std::atomic<bool>& cancelar,
           Progresso& progresso, unsigned trabalhadores)
      : a_(analise),
        op_(opcoes),
        diario_(diario),
        cancelar_(cancelar),
        progresso_(progresso),
        trabalhadores_(trabalhadores) {}

  nucleo::Resultado<ResultadoOrganizacao, Erro> rodar() {
    if (auto preparada = preparar(); !preparada) return nucleo::Falha{std::move(preparada.erro())};
    copiar_cada_item();
    if (removida_) return nucleo::Falha{erro_removida()};
    juntar_problemas_de_leitura();
    return concluir();
  }

 private:
  // A destination the library must not go to, or that plainly cannot hold it; nothing when it may be used.
  std::optional<Erro> destino_recusado() const {
    const Caminho destino = resolvido(op_.destino);
    for (const Caminho& origem : a_.origens) {
      // The library would be written among the originals, and the next analysis would count its copies as new.
      if (dentro_de(destino, resolvido(origem))) {
        return Erro::destino(frase_com("erro-destino-na-origem", {{"origem", nucleo::mostrar_caminho(origem)}}));
      }
    }
    std::uint64_t precisa = 0;
    for (Indice k : a_.unicas) precisa += a_.itens.at(k).tamanho;
    if (const auto livre = espaco_livre(destino); livre && precisa > *livre) {
      return Erro::destino(frase_com("erro-sem-espaco", {{"precisa", nucleo::tamanho_legivel(precisa)},
                                                         {"livre", nucleo::tamanho_legivel(*livre)}}));
    }
    return std::nullopt;
  }

  // The library folder (a new one, never an earlier library), held open for the rest of the run, the journal's first
  // line and the run's working state.
  nucleo::Resultado<nucleo::Nada, Erro> preparar() {
    if (auto recusa = destino_recusado()) return nucleo::Falha{std::move(*recusa)};
    std::error_code ec;
    std::filesystem::create_directories(op_.destino, ec);
    if (ec) return nucleo::Falha{Erro::destino(ec.message())};
    // The destination itself may be reached through a link the person chose; nothing inside the library is.
    const Descritor destino(::open(op_.destino.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (destino.fd() < 0) return nucleo::Falha{Erro::destino(erro_errno().message())};
    auto nome = criar_pasta_livre(destino.fd(), Caminho(), frase("pasta-biblioteca"));
    if (!nome) return nucleo::Falha{Erro::destino(nome.erro().message())};
    auto aberta = abrir_pasta(destino.fd(), *nome);
    if (!aberta) return nucleo::Falha{Erro::destino(aberta.erro().message())};
    biblioteca_ = std::move(*aberta);
    raiz_ = op_.destino / *nome;

    diario_.registrar(TipoEntrada::Inicio, "início",
                      frase_com("diario-inicio", {{"pasta", nucleo::mostrar_caminho(raiz_)}}));
    montar_revisao();
    montar_itens();
    copias_.assign(a_.itens.size(), std::nullopt);

    Caminho relatorio = raiz_;
    relatorio /= frase("relatorio-arquivo") + ".html";
    res_.pasta = raiz_;
    res_.relatorio = std::move(relatorio);
    res_.iguais_deixadas = a_.resumo.copias_iguais;
    res_.bytes_economizados = a_.resumo.bytes_iguais;
    return nucleo::Nada{};
  }

  // Every kept item in date order, until a stop request: before an item, or in the middle of a large file. The
  // copies themselves run on the copying threads, several items in hand at once; everything that names, counts or
  // records an item happens here, in the run's order. An item is given its name when it is handed over, as if the
  // items in hand before it all succeed; when it is settled, after them, the name is checked against what they
  // came to and moved where one of them failed. So the library, the journal and the reports come out as if one
  // item were copied after the other, and a stop comes out as a stop before one item: the first whose copy had
  // not begun, or had begun after the flag was seen, when the one before it ended.
  void copiar_cada_item() {
    Oficina oficina(trabalhadores_, biblioteca_.fd(), cancelar_);
    const std::size_t janela = std::max<std::size_t>(1, std::size_t{JANELA_POR_THREAD} * trabalhadores_);
    const std::uint64_t total = a_.unicas.size();
    bool parada = false;
    for (std::size_t i = 0; i < a_.unicas.size() && !parada; ++i) {
      if (cancelar_.load()) {
        (void)concluir_todos(oficina);  // the items already in hand are settled first, each by its own rule
        parada = true;
        break;
      }
      const Indice k = a_.unicas[i];
      progresso_.informar({Etapa::copiando, i, total, itens_->at(k).nome});
      em_maos_.push_back(preparar_item(k));
      EmMaos& t = *em_maos_.back();
      if (!t.falha_antes) oficina.entregar(t);
      while (!em_maos_.empty() && (em_maos_.size() >= janela || pronto(oficina, *em_maos_.front()))) {
        if (!concluir_primeiro(oficina)) {
          parada = true;
          break;
        }
      }
    }
    if (!parada) parada = !concluir_todos(oficina);
    if (parada) {
      descartar(oficina);
      parou();
    }
  }

  bool pronto(Oficina& oficina, const EmMaos& t) { return t.falha_antes || oficina.pronto(t); }

  // Settles the items in hand in order; false when the run stops before one of them.
  bool concluir_todos(Oficina& oficina) {
    while (!em_maos_.empty()) {
      if (!concluir_primeiro(oficina)) return false;
    }
    return true;
  }

  // The items in hand after a stop are not copied: once their threads let them go, their files go too.
  void descartar(Oficina& oficina) {
    for (const auto& t : em_maos_) {
      if (t->falha_antes) continue;
      oficina.esperar(*t);
      if (!t->falha) apagar(biblioteca_.fd(), t->arquivo());
    }
    em_maos_.clear();
    esperados_.clear();
  }

  bool tomado(const std::string& c) const { return tomados_.contains(c); }
  bool ocupado_para_novo(const std::string& c) const { return tomados_.contains(c) || esperados_.contains(c); }

  bool candidato_tomado(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) const {
    return tomado(candidato_de_copia(pasta, partes, n).native()) || tomado(parcial_de_copia(pasta, partes, n).native());
  }

  // The first candidate whose name and partial name are both free by `ocupado` (which counts at least what
  // `tomado` counts): the rule of a free copy name, with this run's own knowledge of its library in place of asking
  // the disk. The search starts where the last one for the same folder and name found the settled copies end:
  // settled names are never given back, so every candidate before that stays taken, and a thousand photos of one
  // name cost a thousand looks, not half a million.
  template <class Ocupado>
  std::uint64_t primeiro_livre(const Caminho& pasta, const PartesDoNome& partes, Ocupado&& ocupado) {
    std::string chave = pasta.native();
    chave.append(1, '\0').append(partes.tronco).append(1, '\0').append(partes.extensao);
    const auto lembrado = primeiro_nao_tomado_.find(chave);
    std::uint64_t inicio = lembrado == primeiro_nao_tomado_.end() ? 1 : lembrado->second;
    while (candidato_tomado(pasta, partes, inicio)) ++inicio;
    // Only names met more than once are remembered: most names of a collection are met once.
    if (lembrado != primeiro_nao_tomado_.end()) {
      lembrado->second = inicio;
    } else if (inicio > 1) {
      primeiro_nao_tomado_.emplace(std::move(chave), inicio);
    }
    return nucleo::procurar_nome_livre(inicio, [&](std::uint64_t n) -> std::optional<std::uint64_t> {
      if (ocupado(candidato_de_copia(pasta, partes, n).native())) return std::nullopt;
      if (ocupado(parcial_de_copia(pasta, partes, n).native())) return std::nullopt;
      return n;
    });
  }

  // Where the item goes and the name it is given, chosen here so that they follow the run's order and its
  // language at that moment; the copy itself is left to a copying thread.
  std::unique_ptr<EmMaos> preparar_item(Indice k) {
    auto t = std::make_unique<EmMaos>();
    t->k = k;
    t->item = &itens_->at(k);
    t->pasta = pasta_do_item(k);
    if (!pastas_feitas_.contains(t->pasta.native())) {
      if (auto feita = criar_pastas(biblioteca_.fd(), t->pasta); !feita) {
        t->falha_antes = FalhaCopia(feita.erro());
        t->parar_depois = cancelar_.load();
        return t;
      }
      pastas_feitas_.insert(t->pasta.native());
    }
    t->partes = partes_do_nome(nome_seguro(t->item->nome));
    t->numero = primeiro_livre(t->pasta, t->partes, [&](const std::string& c) { return ocupado_para_novo(c); });
    t->nome = candidato_de_copia(t->pasta, t->partes, t->numero);
    t->esperado = t->nome;
    esperados_.insert(t->esperado.native());
    return t;
  }

  // After an item in hand failed or took another name than expected, the names that the items in hand after it
  // are to have, each after the ones before it, all of them succeeding. Their copies stay where they lie until
  // each is settled.
  void rever_esperados() {
    esperados_.clear();
    for (const auto& t : em_maos_) {
      if (t->falha_antes) continue;
      const auto n = primeiro_livre(t->pasta, t->partes, [&](const std::string& c) { return ocupado_para_novo(c); });
      t->esperado = candidato_de_copia(t->pasta, t->partes, n);
      esperados_.insert(t->esperado.native());
    }
  }

  // The copy of `t` under the name it would have had after the items before it: the name it was given when they
  // all succeeded, otherwise moved there. Nothing when the copy cannot take a name (it stays as it lies).
  nucleo::Resultado<Caminho, std::error_code> nome_final(EmMaos& t) {
    using Resposta = nucleo::Resultado<Caminho, std::error_code>;
    const std::uint64_t primeiro = primeiro_livre(t.pasta, t.partes, [&](const std::string& c) { return tomado(c); });
    if (t.deu == EmMaos::Nome::dado && candidato_de_copia(t.pasta, t.partes, primeiro) == t.nome) return t.nome;
    // A name taken meanwhile by something else in the folder is skipped like one this run settled.
    return nucleo::procurar_nome_livre(primeiro, [&](std::uint64_t n) -> std::optional<Resposta> {
      if (candidato_tomado(t.pasta, t.partes, n)) return std::nullopt;
      Caminho final = candidato_de_copia(t.pasta, t.partes, n);
      if (final == t.arquivo()) return Resposta(std::move(final));
      auto movido = renomear_novo(biblioteca_.fd(), t.arquivo(), final);
      if (movido) return Resposta(std::move(final));
      if (movido.erro() != std::errc::file_exists) return Resposta(nucleo::Falha{movido.erro()});
      return std::nullopt;
    });
  }

  // Settles the first item in hand: its problem, or its final name, counters and albums. False when the run stops
  // before it (the item stays in hand, to be discarded).
  bool concluir_primeiro(Oficina& oficina) {
    EmMaos& t = *em_maos_.front();
    if (pedido_de_parada_ || removida_) return false;
    if (!t.falha_antes) oficina.esperar(t);
    if (t.falha && t.falha->parada) return false;
    pedido_de_parada_ = t.parar_depois;
    const Item& item = *t.item;
    bool como_esperado = true;  // the names expected of the items after it still hold
    if (!t.falha_antes) esperados_.erase(t.esperado.native());
    if (t.falha_antes) {
      falhou(item, t.falha_antes->motivo());
    } else if (t.falha) {
      como_esperado = false;
      falhou(item, t.falha->motivo());
    } else if (t.deu == EmMaos::Nome::falhou) {
      // The proven copy stays under its partial name, which no later copy takes.
      como_esperado = false;
      tomados_.insert(t.parcial.native());
      falhou(item, t.erro_nome.message());
    } else {
      auto final = nome_final(t);
      if (!final) {
        como_esperado = false;
        tomados_.insert(t.arquivo().native());
        falhou(item, final.erro().message());
      } else {
        como_esperado = *final == t.esperado;
        tomados_.insert(final->native());
        registrar_copia(t.k, CopiaFeita{std::move(*final), t.escrito.sha256}, t.escrito.datada, t.ajustada,
                        oficina.bancada());
      }
    }
    em_maos_.pop_front();
    ++resolvidos_;
    if (!como_esperado) rever_esperados();
    return true;
  }

  // The kept items not settled when the run stopped were neither copied nor recorded as problems: the result says
  // how many, so that a stopped run is never read as a finished one.
  void parou() {
    res_.interrompida = true;
    res_.nao_copiadas = a_.unicas.size() - resolvidos_;
    if (!removida_) diario_.registrar(TipoEntrada::Cancelado, "cancelado", frase("diario-cancelado"));
  }

  // The library folder the run holds was removed: nothing more can be written into it.
  bool biblioteca_removida() const {
    struct stat st;
    return ::fstat(biblioteca_.fd(), &st) == 0 && st.st_nlink == 0;
  }

  Erro erro_removida() const {
    return Erro::destino(frase_com("erro-biblioteca-removida", {{"pasta", nucleo::mostrar_caminho(raiz_)}}));
  }

  // Where the held library folder lies now: the folder, or one above it, may have been renamed during the run. Its
  // path is looked up again only then, so that a run left alone reports the path it was given.
  void seguir_biblioteca() {
    struct stat aberta, no_caminho;
    if (::fstat(biblioteca_.fd(), &aberta) != 0) return;
    if (::stat(raiz_.c_str(), &no_caminho) == 0 && no_caminho.st_dev == aberta.st_dev &&
        no_caminho.st_ino == aberta.st_ino) {
      return;
    }
    std::error_code ec;
    const Caminho agora = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(biblioteca_.fd()), ec);
    if (ec || !agora.is_absolute()) return;
    raiz_ = agora;
    res_.pasta = agora;
    res_.relatorio = agora / res_.relatorio.filename();
  }

  // The items the analysis could not read (among them damaged archives and folders that could not be listed) come
  // after the copies' own problems, in the journal as in the result: none of them reached the library.
  void juntar_problemas_de_leitura() {
    for (const Item& item : *itens_) {
      if (item.erro) {
        std::string local = mostrar_local(item.onde);
        std::string motivo = frase_com("problema-ler", {{"erro", *item.erro}});
        diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + motivo);
        res_.problemas.push_back({std::move(local), std::move(motivo)});
      }
    }
  }

  // The last report, the journal's last line, then relatorio.json, the HTML report and diario.txt.
  nucleo::Resultado<ResultadoOrganizacao, Erro> concluir() {
    const std::uint64_t total = a_.unicas.size();
    res_.albuns = albuns_.size();
    progresso_.informar({Etapa::copiando, total, total, {}});
    diario_.registrar(TipoEntrada::Fim, "fim",
                      frase_com("diario-fim", {{"copiadas", res_.copiadas},
                                               {"revisar", res_.para_revisar},
                                               {"iguais", res_.iguais_deixadas},
                                               {"tamanho", nucleo::tamanho_legivel(res_.bytes_economizados)}}));

    seguir_biblioteca();
    for (auto& copia : copias_) {
      if (copia) *copia = raiz_ / *copia;
    }
    const DadosRelatorio dados{raiz_, a_, *itens_, copias_, res_};
    if (auto gravado = gravar_relatorio(dados, diario_.entradas, biblioteca_.fd()); !gravado) {
      if (biblioteca_removida()) return nucleo::Falha{erro_removida()};
      return nucleo::Falha{Erro::destino(gravado.erro().message())};
    }
    return std::move(res_);
  }

  void montar_revisao() {
    if (!op_.separarParecidas) return;
    for (std::size_t g = 0; g < a_.parecidas.size(); ++g) {
      for (Indice k : a_.parecidas[g].outras) grupo_de_revisao_.try_emplace(k, g + 1);
    }
  }

  // The working copy of the items differs from the analysis's only where file dates are used; otherwise the
  // analysis's own items serve, read-only, without a copy of them all.
  void montar_itens() {
    itens_ = &a_.itens;
    if (!op_.usarDataDoArquivo) return;
    copia_dos_itens_ = a_.itens;
    for (Indice k : a_.unicas) {
      Item& item = copia_dos_itens_.at(k);
      if (!item.data && item.data_arquivo) {
        item.data = item.data_arquivo;
        item.fonte_data = FonteData::arquivo;
      }
    }
    itens_ = &copia_dos_itens_;
  }

  // The item's folder inside the library. Every folder name is cut to what the file system takes, whatever a
  // language's phrases say.
  Caminho pasta_do_item(Indice k) const {
    if (auto g = grupo_de_revisao_.find(k); g != grupo_de_revisao_.end()) {
      return Caminho(nome_de_pasta(frase("pasta-parecidas"))) /
             nome_de_pasta(frase_com("pasta-grupo", {{"n", numero_do_grupo(g->second)}}));
    }
    const Item& item = itens_->at(k);
    if (item.data) {
      const unsigned mes = item.data->mes;
      return Caminho(std::to_string(item.data->ano)) /
             nome_de_pasta(dois_digitos(mes) + " - " + frase("mes-" + std::to_string(mes)));
    }
    return Caminho(nome_de_pasta(frase("pasta-sem-data")));
  }

  void falhou(const Item& item, const std::string& motivo) {
    const std::string local = mostrar_local(item.onde);
    diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + motivo);
    res_.problemas.push_back({local, motivo});
    // A copy fails for every item once the library folder is gone; the run ends at the first.
    removida_ = removida_ || biblioteca_removida();
  }

  // A proven copy under its final name: its file times, counters, albums and place in the copy table.
  void registrar_copia(Indice k, CopiaFeita feita, bool datada, bool ajustada, Bancada& bancada) {
    const Item& item = itens_->at(k);
    res_.bytes += item.tamanho;
    if (grupo_de_revisao_.contains(k)) {
      ++res_.para_revisar;
    } else {
      ++res_.copiadas;
      if (!item.data) ++res_.sem_data;
    }
    if (datada) ++res_.datas_gravadas;
    if (ajustada) ++res_.datas_ajustadas;

    for (const std::string& album : item.albuns) {
      const Caminho pasta_album = Caminho(nome_de_pasta(frase("pasta-albuns"))) / nome_de_pasta(nome_seguro(album));
      std::optional<std::string> erro;
      if (auto feita_pasta = criar_pastas(biblioteca_.fd(), pasta_album); !feita_pasta) {
        erro = feita_pasta.erro().message();
      } else {
        // Links of one name in one album take " (2)", " (3)", ...: the search goes on where the last one ended.
        std::string chave = pasta_album.native();
        chave.append(1, '\0').append(feita.final.filename().native());
        const auto lembrado = primeiro_no_album_.find(chave);
        const std::uint64_t primeiro = lembrado == primeiro_no_album_.end() ? 1 : lembrado->second;
        if (auto entrou = entrar_no_album(biblioteca_.fd(), feita, pasta_album, primeiro, bancada); !entrou) {
          erro = entrou.erro();
        } else if (*entrou > 1 && *entrou >= primeiro) {
          // Remembered from the second link of a name on, like the copies' names.
          primeiro_no_album_.insert_or_assign(std::move(chave), *entrou + 1);
        }
      }
      if (erro) {
        res_.problemas.push_back(
            {mostrar_local(item.onde), frase_com("problema-album", {{"album", album}, {"erro", *erro}})});
      } else {
        albuns_.insert(album);
      }
    }
    copias_[k] = std::move(feita.final);
  }

  const Analise& a_;
  const OpcoesOrganizar& op_;
  Diario& diario_;
  const std::atomic<bool>& cancelar_;
  Progresso& progresso_;

  Caminho raiz_;           // where the library folder was made (and, at the end, where it lies then)
  Descritor biblioteca_;   // the library folder, held open: every file of the run is made through it
  bool removida_ = false;  // the library folder was removed during the run
  std::map<Indice, std::size_t> grupo_de_revisao_;  // kept item → its similar group, counted from 1
  std::vector<Item> copia_dos_itens_;
  const std::vector<Item>* itens_ = nullptr;  // the working copy of the items
  TabelaCopias copias_;
  ResultadoOrganizacao res_;
  std::set<std::string> albuns_;
  unsigned trabalhadores_;
  std::deque<std::unique_ptr<EmMaos>> em_maos_;    // in the run's order
  std::unordered_set<std::string> pastas_feitas_;  // folders this run has made (or found) already
  // What this run knows of the names in its library: the files it settled there (copies, and proven copies left
  // under a partial name), and the names the items in hand are to have if they all succeed.
  std::unordered_set<std::string> tomados_;
  std::unordered_set<std::string> esperados_;
  // Per folder and name (made safe): the first candidate that the settled names in `tomados_` do not take.
  std::unordered_map<std::string, std::uint64_t> primeiro_nao_tomado_;
  // Per album folder and file name: the first link name that may be free.
  std::unordered_map<std::string, std::uint64_t> primeiro_no_album_;
  bool pedido_de_parada_ = false;  // the stop flag stood when the last settled copy ended
  std::uint64_t resolvidos_ = 0;   // kept items settled: copied, or recorded as a problem
};

}  // namespace

unsigned trabalhadores_padrao(const Analise& analise) {
  std::uint64_t bytes = 0;
  for (Indice k : analise.unicas) bytes += analise.itens[k].tamanho;
  const bool grandes = !analise.unicas.empty() && bytes / analise.unicas.size() >= MEDIA_DE_ARQUIVOS_GRANDES;
  const unsigned nucleos = std::thread::hardware_concurrency();
  return std::clamp(nucleos, 1u, grandes ? THREADS_DE_COPIA_GRANDES : THREADS_DE_COPIA);
}

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                            Diario& diario, const std::atomic<bool>& cancelar,
                                                            Progresso& progresso, unsigned trabalhadores) {
  return Execucao(analise, opcoes, diario, cancelar, progresso, trabalhadores).rodar();
}

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                        Diario& diario, const std::atomic<bool>& cancelar,
                                                        Progresso& progresso) {
  return organizar_com(analise, opcoes, diario, cancelar, progresso, trabalhadores_padrao(analise));
}

}  // namespace fotos
