// The organisation run: a new library folder, one proven copy of every distinct content, album links, reports. The
// run keeps the order of things here; the copies, their names, the albums and the destination checks are each in a
// file of their own.
#include "fotos/organizar.hpp"
#include "organizar/organizar_interno.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "base/arquivos.hpp"
#include "base/biblioteca.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/albuns.hpp"
#include "organizar/copia.hpp"
#include "organizar/destino.hpp"
#include "organizar/frases_da_execucao.hpp"
#include "organizar/nomes_livres.hpp"
#include "organizar/oficina.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

// Items in hand at once per copying thread: enough that a thread finds the next item waiting, and that a batch of
// copies waiting for their flush leaves more to hand over meanwhile; few enough that a stop request wastes little.
constexpr unsigned JANELA_POR_THREAD = 128;

// Each item in hand holds its folder open, and its partial file while it waits for its flush; the rest of the
// process (sources, archives, large copies read back, the window) needs descriptors too. The items in hand are kept
// within what the process may open, whatever its limit (1,024 on many desktops).
std::size_t itens_em_maos(unsigned threads) {
  std::size_t janela = std::size_t{JANELA_POR_THREAD} * std::max(1u, threads);
  struct rlimit limite;
  if (::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
    const std::size_t reserva = 128 + std::size_t{16} * threads;
    const std::size_t cabem = limite.rlim_cur > reserva + 2 ? (limite.rlim_cur - reserva) / 2 : 1;
    janela = std::min(janela, cabem);
  }
  return std::max<std::size_t>(1, janela);
}

std::string dois_digitos(unsigned n) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "%02u", n);
  return buf.data();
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
  // The library folder (a new one, never an earlier library), held open for the rest of the run, the journal's first
  // line and the run's working state.
  nucleo::Resultado<nucleo::Nada, Erro> preparar() {
    if (auto recusa = destino_recusado(a_, op_.destino)) return nucleo::Falha{std::move(*recusa)};
    std::error_code ec;
    std::filesystem::create_directories(op_.destino, ec);
    if (ec) return nucleo::Falha{Erro::destino(nucleo::motivo_do_sistema(ec).frase)};
    // The destination itself may be reached through a link the person chose; nothing inside the library is.
    // It is held for the rest of the run: the end flushes it through this descriptor, never by its path again.
    Descritor destino(::open(op_.destino.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (destino.fd() < 0) return nucleo::Falha{Erro::destino(nucleo::motivo_do_sistema(errno).frase)};
    auto nome = criar_pasta_livre(destino.fd(), Caminho(), frase("pasta-biblioteca"));
    if (!nome) return nucleo::Falha{Erro::destino(nucleo::motivo_do_sistema(nome.erro()).frase)};
    auto aberta = abrir_pasta(destino.fd(), *nome);
    if (!aberta) return nucleo::Falha{Erro::destino(nucleo::motivo_do_sistema(aberta.erro()).frase)};
    // Where the disk cannot link, every album entry is one more copy: the room is counted again with them.
    if (tem_albuns(a_) && !liga_arquivos(aberta->fd())) {
      if (auto recusa = sem_espaco(a_, op_.destino, true)) {
        ::unlinkat(destino.fd(), nome->c_str(), AT_REMOVEDIR);  // the new folder, still empty
        return nucleo::Falha{std::move(*recusa)};
      }
    }
    biblioteca_ = std::move(*aberta);
    destino_ = std::move(destino);
    nome_biblioteca_ = *nome;
    raiz_ = op_.destino / *nome;
    // Names are compared as the drive compares them, found out in the new folder before anything goes there.
    const bool sem_caixa = dobra_caixa(biblioteca_.fd());
    nomes_.sem_caixa(sem_caixa);
    albuns_.sem_caixa(sem_caixa);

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
    const std::size_t janela = itens_em_maos(trabalhadores_);
    const std::uint64_t total = a_.unicas.size();
    bool parada = false;
    for (std::size_t i = 0; i < a_.unicas.size() && !parada; ++i) {
      if (cancelar_.load()) {
        (void)concluir_todos(oficina);  // the items already in hand are settled first, each by its own rule
        parada = true;
        break;
      }
      const Indice k = a_.unicas[i];
      progresso_.informar({Etapa::copiando, feitos(oficina), total, itens_->at(k).nome});
      em_maos_.push_back(preparar_item(k));
      EmMaos& t = *em_maos_.back();
      if (t.falha_antes) {
        ++falhas_antes_;
      } else {
        oficina.entregar(t);
      }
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

  // What the counter reads: the copies that have ended, in any order, and the items that had nothing to copy. It
  // never runs ahead of the disk, and a large file early in the order holds back only itself.
  std::uint64_t feitos(const Oficina& oficina) const { return oficina.feitas() + falhas_antes_; }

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
      if (!t->falha) apagar(t->dir.fd(), t->arquivo().filename());
    }
    em_maos_.clear();
    nomes_.esquecer_esperados();
  }

  // Where the item goes and the name it is given, chosen here so that they follow the run's order and its
  // language at that moment; the copy itself is left to a copying thread.
  std::unique_ptr<EmMaos> preparar_item(Indice k) {
    auto t = std::make_unique<EmMaos>();
    t->k = k;
    t->item = &itens_->at(k);
    t->raiz = biblioteca_.fd();
    t->pasta = pasta_do_item(k);
    // Opened anew for every item, inside the held library folder and never through a link: a folder of the library
    // swapped for a link meanwhile fails the items meant for it instead of leading them elsewhere. A folder this run
    // made once and that is gone is not made again.
    const bool feita = pastas_feitas_.contains(t->pasta.native());
    auto aberta = abrir_pastas(biblioteca_.fd(), t->pasta, !feita);
    if (!aberta) {
      t->falha_antes = pasta_perdida(aberta.erro()) ? FalhaCopia::dita(motivo_pasta_perdida(t->pasta, aberta.erro()))
                                                    : FalhaCopia(aberta.erro());
      t->parar_depois = cancelar_.load();
      return t;
    }
    if (!feita) pastas_feitas_.insert(t->pasta.native());
    t->dir = std::move(*aberta);
    t->partes = partes_do_nome(nome_seguro(t->item->nome));
    nomes_.dar_nome(*t);
    return t;
  }

  // Settles the first item in hand: its problem, or its final name, counters and albums. False when the run stops
  // before it (the item stays in hand, to be discarded).
  bool concluir_primeiro(Oficina& oficina) {
    EmMaos& t = *em_maos_.front();
    if (pedido_de_parada_ || removida_) return false;
    // While the run waits for this item, the copies after it that end are counted on the page (with no file
    // name: the name shown is still the last one handed over).
    if (!t.falha_antes) {
      oficina.esperar(t, [&] { progresso_.informar({Etapa::copiando, feitos(oficina), a_.unicas.size(), {}}); });
    }
    if (t.falha && t.falha->parada) return false;
    pedido_de_parada_ = t.parar_depois;
    const Item& item = *t.item;
    bool como_esperado = true;  // the names expected of the items after it still hold
    if (!t.falha_antes) nomes_.esquecer_esperado(t);
    if (t.falha_antes) {
      falhou(item, t.falha_antes->explicar());
    } else if (t.falha) {
      como_esperado = false;
      falhou(item, t.pasta_fora || pasta_sumiu(t, t.falha->codigo) ? motivo_pasta_perdida(t.pasta, t.falha->codigo)
                   : t.falha->codigo == erro_nome_tomado()         ? motivo_nome_tomado(t.falha->codigo)
                                                                   : t.falha->explicar());
    } else if (t.deu == EmMaos::Nome::falhou) {
      // The proven copy stays under its partial name, which no later copy takes.
      como_esperado = false;
      nomes_.tomar(t.parcial);
      falhou(item, pasta_sumiu(t, t.erro_nome) ? motivo_pasta_perdida(t.pasta, t.erro_nome)
                                               : nucleo::motivo_no_destino(t.erro_nome));
    } else {
      auto final = nomes_.nome_final(t);
      if (!final) {
        como_esperado = false;
        nomes_.tomar(t.arquivo());
        falhou(item, t.pasta_fora || pasta_sumiu(t, final.erro()) ? motivo_pasta_perdida(t.pasta, final.erro())
                     : final.erro() == erro_nome_tomado()         ? motivo_nome_tomado(final.erro())
                                                                  : nucleo::motivo_no_destino(final.erro()));
      } else {
        como_esperado = *final == t.esperado;
        nomes_.tomar(*final);
        registrar_copia(t.k, CopiaFeita{std::move(*final), t.dir.fd(), t.escrito.sha256}, t.escrito.datada, t.ajustada,
                        oficina.bancada());
      }
    }
    em_maos_.pop_front();
    ++resolvidos_;
    if (!como_esperado) nomes_.rever(em_maos_);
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

  // A folder of the library that is missing, or is no folder of its own any more (a link or a file stands there).
  static bool pasta_perdida(const std::error_code& e) {
    return e == std::errc::no_such_file_or_directory || e == std::errc::too_many_symbolic_link_levels ||
           e == std::errc::not_a_directory;
  }

  // The item's folder, held open, was removed (or moved off its place) during its copy.
  bool pasta_sumiu(const EmMaos& t, const std::error_code& e) const {
    if (!e || !pasta_perdida(e) || t.dir.fd() < 0) return false;
    struct stat aberta, no_lugar;
    if (::fstat(t.dir.fd(), &aberta) != 0 || aberta.st_nlink == 0) return true;
    auto de_novo = abrir_pastas(biblioteca_.fd(), t.pasta);
    return !de_novo || ::fstat(de_novo->fd(), &no_lugar) != 0 || no_lugar.st_dev != aberta.st_dev ||
           no_lugar.st_ino != aberta.st_ino;
  }

  // What failed is the library's folder, not the source: the reason names that folder.
  nucleo::Motivo motivo_pasta_perdida(const Caminho& pasta, const std::error_code& e) const {
    nucleo::Motivo sistema = nucleo::motivo_do_sistema(e);
    return {frase_com("problema-pasta-biblioteca",
                      {{"pasta", nucleo::caminho_na_frase(raiz_ / pasta)}, {"erro", sistema.frase}}),
            std::move(sistema.sistema)};
  }

  static nucleo::Motivo motivo_nome_tomado(const std::error_code& e) {
    return nucleo::motivo_da_frase("falha-nome-tomado", e.message());
  }

  Erro erro_removida() const {
    return Erro::destino(frase_com("erro-biblioteca-removida", {{"pasta", nucleo::caminho_na_frase(raiz_)}}));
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
        // The journal keeps the system's own text beside the reason, for whoever diagnoses.
        diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + nucleo::para_diario(motivo, item.erro_sistema));
        res_.problemas.push_back({std::move(local), std::move(motivo)});
      }
    }
  }

  // The last report, the journal's last line, then relatorio.json, the HTML report and diario.txt.
  nucleo::Resultado<ResultadoOrganizacao, Erro> concluir() {
    const std::uint64_t total = a_.unicas.size();
    res_.albuns = albuns_.quantos();
    // A stopped run ends on what it settled, never on a full count.
    progresso_.informar({Etapa::copiando, res_.interrompida ? resolvidos_ : total, total, {}});
    seguir_biblioteca();
    if (auto erro = assentar_biblioteca()) {
      if (biblioteca_removida()) return nucleo::Falha{erro_removida()};
      // The copies counted were each proven from the drive already; the error may be one of the problems recorded,
      // or another file's on that drive. The run keeps its counts and reports, and says it.
      nucleo::Motivo sistema = nucleo::motivo_do_sistema(*erro);
      const std::string local = nucleo::mostrar_caminho(raiz_);
      nucleo::Motivo motivo{frase_com("problema-assentar-biblioteca", {{"erro", sistema.frase}}),
                            std::move(sistema.sistema)};
      diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + nucleo::para_diario(motivo));
      res_.problemas.push_back({local, std::move(motivo.frase)});
    }
    diario_.registrar(TipoEntrada::Fim, "fim",
                      frase_com("diario-fim", {{"copiadas", res_.copiadas},
                                               {"revisar", res_.para_revisar},
                                               {"iguais", res_.iguais_deixadas},
                                               {"tamanho", nucleo::tamanho_legivel(res_.bytes_economizados)}}));
    for (auto& copia : copias_) {
      if (copia) *copia = raiz_ / *copia;
    }
    const DadosRelatorio dados{raiz_, a_, *itens_, copias_, res_};
    const auto nao_gravados = gravar_relatorios(dados, diario_.entradas, biblioteca_.fd());
    if (!nao_gravados.empty()) {
      if (biblioteca_removida()) return nucleo::Falha{erro_removida()};
      // The copies made are proven and stay: the reply carries the run's counts and problems, and says which
      // reports are missing.
      for (const auto& f : nao_gravados) res_.relatorios_nao_gravados.push_back(raiz_ / f.nome);
      res_.erro_relatorios = nucleo::motivo_do_sistema(nao_gravados.front().erro).frase;
    }
    return std::move(res_);
  }

  // Everything the run made lies on the medium before the reports say so: the file system flushed once (file
  // times, and names given after each copy was flushed), then every folder the run made, the library folder, and
  // the folder that holds it. Every flush is made whatever an earlier one said; the first error is returned.
  std::optional<std::error_code> assentar_biblioteca() {
    std::optional<std::error_code> erro;
    for (;;) {
      if (chamadas_sistema().sincronizar_disco(biblioteca_.fd()) == 0) break;
      if (errno != EINTR) {
        erro = erro_errno();
        break;
      }
    }
    std::set<Caminho> pastas;
    const auto com_as_de_cima = [&](Caminho c) {
      for (; !c.empty(); c = c.parent_path()) pastas.insert(c);
    };
    for (const std::string& p : pastas_feitas_) com_as_de_cima(p);
    for (const Caminho& p : albuns_.pastas()) com_as_de_cima(p);
    pastas.insert(Caminho());
    for (const Caminho& p : pastas) {
      // A folder gone from the library meanwhile (removed, or swapped for a link) holds nothing of the run any more:
      // what was to go there is a problem already.
      auto assentada = assentar_pasta(biblioteca_.fd(), p);
      if (!assentada && !pasta_perdida(assentada.erro()) && !erro) erro = assentada.erro();
    }
    // The folder that holds the library: the destination held since the start (reached through a link, if the
    // person chose one), or, where the library was moved out of it, its new parent.
    Descritor pai;
    int acima = destino_.fd();
    struct stat aberta, no_destino;
    if (::fstat(biblioteca_.fd(), &aberta) != 0 ||
        ::fstatat(destino_.fd(), nome_biblioteca_.c_str(), &no_destino, AT_SYMLINK_NOFOLLOW) != 0 ||
        no_destino.st_dev != aberta.st_dev || no_destino.st_ino != aberta.st_ino) {
      pai = Descritor(::openat(biblioteca_.fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      acima = pai.fd();
    }
    if (acima < 0) {
      if (!erro) erro = erro_errno();
    } else if (auto assentada = assentar_pasta(acima, Caminho()); !assentada && !erro) {
      erro = assentada.erro();
    }
    return erro;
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

  // The result (and relatorio.json, the report) tell the reason in the user's language; the journal adds the
  // system's own text.
  void falhou(const Item& item, nucleo::Motivo motivo) {
    const std::string local = mostrar_local(item.onde);
    diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + nucleo::para_diario(motivo));
    res_.problemas.push_back({local, std::move(motivo.frase)});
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

    albuns_.entrar(biblioteca_.fd(), item, feita, bancada, [&](nucleo::Motivo motivo) {
      // Told in the journal as in the result, like a copy that failed; the copy itself stays counted.
      const std::string local = mostrar_local(item.onde);
      diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + nucleo::para_diario(motivo));
      res_.problemas.push_back({local, std::move(motivo.frase)});
    });
    copias_[k] = std::move(feita.final);
  }

  const Analise& a_;
  const OpcoesOrganizar& op_;
  Diario& diario_;
  const std::atomic<bool>& cancelar_;
  Progresso& progresso_;

  Caminho raiz_;             // where the library folder was made (and, at the end, where it lies then)
  Descritor biblioteca_;     // the library folder, held open: every file of the run is made through it
  Descritor destino_;        // the folder it was made in, held open since the start
  Caminho nome_biblioteca_;  // the library folder's name in it
  bool removida_ = false;    // the library folder was removed during the run
  std::map<Indice, std::size_t> grupo_de_revisao_;  // kept item → its similar group, counted from 1
  std::vector<Item> copia_dos_itens_;
  const std::vector<Item>* itens_ = nullptr;  // the working copy of the items
  TabelaCopias copias_;
  ResultadoOrganizacao res_;
  Albuns albuns_;
  unsigned trabalhadores_;
  std::deque<std::unique_ptr<EmMaos>> em_maos_;    // in the run's order
  std::unordered_set<std::string> pastas_feitas_;  // folders this run has made (or found) already
  NomesLivres nomes_;
  bool pedido_de_parada_ = false;   // the stop flag stood when the last settled copy ended
  std::uint64_t resolvidos_ = 0;    // kept items settled: copied, or recorded as a problem
  std::uint64_t falhas_antes_ = 0;  // kept items handed over with nothing to copy (their folder could not be made)
};

}  // namespace

unsigned trabalhadores_padrao() { return std::clamp(std::thread::hardware_concurrency(), 1u, THREADS_DE_COPIA); }

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                            Diario& diario, const std::atomic<bool>& cancelar,
                                                            Progresso& progresso, unsigned trabalhadores) {
  return Execucao(analise, opcoes, diario, cancelar, progresso, trabalhadores).rodar();
}

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                        Diario& diario, const std::atomic<bool>& cancelar,
                                                        Progresso& progresso) {
  return organizar_com(analise, opcoes, diario, cancelar, progresso, trabalhadores_padrao());
}

}  // namespace fotos
