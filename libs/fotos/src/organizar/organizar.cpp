// The organisation run: a new library folder, one proven copy of every distinct content, album links, reports.
#include "fotos/organizar.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "analise/leitor_interno.hpp"
#include "base/extensoes.hpp"
#include "organizar/copia.hpp"
#include "exif/exif_jpeg.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/hash.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/organizar_fontes.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

std::string frase_com(std::string_view id, std::initializer_list<std::pair<std::string_view, nucleo::ValorArgumento>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

std::string dois_digitos(unsigned n) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "%02u", n);
  return buf.data();
}

// The date-writing way: a JPEG (by extension) with a date not read from its own Exif and no Exif block, small
// enough to hold in memory (a larger one is streamed like any other file and keeps its bytes).
bool recebe_data(const Item& item) {
  if (item.fonte_data == FonteData::exif || !item.data || item.tem_exif) return false;
  if (item.tamanho > LIMITE_FLUXO) return false;
  return extensao_minuscula(item.nome).starts_with("jp");
}

void apagar(const Caminho& c) { ::unlink(c.c_str()); }

struct CopiaFeita {
  Caminho final;
  std::string sha256;  // of the bytes now in the library (differs from the item's when a date went in)
  bool datada = false;
};

// Why a copy was not made: the system's error, a text of our own, or a stop request that came in the middle of a
// large file (the item then counts as not reached, like the ones after it). The system's error becomes text only
// when the problem is recorded.
struct FalhaCopia {
  FalhaCopia(std::error_code e) : codigo(e) {}                 // NOLINT: a failure is often just the system's error
  FalhaCopia(std::string t) : texto(std::move(t)) {}           // NOLINT: or a text
  FalhaCopia(ErroLeitura e) : texto(std::move(e.texto)) {}     // NOLINT: or a read error's text
  static FalhaCopia interrompida() {
    FalhaCopia f{std::string()};
    f.parada = true;
    return f;
  }
  std::string motivo() const { return codigo ? codigo.message() : texto; }

  std::error_code codigo;
  std::string texto;
  bool parada = false;
};
using ResultadoCopia = nucleo::Resultado<CopiaFeita, FalhaCopia>;

// What a copy whose bytes on disk are not the expected ones says: that its source changed while it was copied,
// or, for bytes this process wrote itself, that the disk did not keep them.
enum class QuandoDifere { fonte_mudou, disco_falhou };

// Fingerprints the finished partial file from disk.
std::optional<FalhaCopia> conferir_no_disco(const Caminho& parcial, const std::string& esperado, QuandoDifere difere) {
  auto lido = nucleo::hash_arquivo(parcial);
  if (!lido) return FalhaCopia(lido.erro());
  if (*lido == esperado) return std::nullopt;
  if (difere == QuandoDifere::disco_falhou) return FalhaCopia(std::make_error_code(std::errc::io_error));
  return FalhaCopia(frase("erro-mudou"));
}

// How the bytes went into a copy's partial file.
struct Escrita {
  std::optional<FalhaCopia> falha;    // the writing failed, or its source changed or was stopped
  std::optional<std::string> sha256;  // fingerprint of the bytes as they were written, when it was taken
};

// The end of every copy: the partial file is closed; a copy written well and closed well must then show the
// fingerprint `esperado`, as written (when that was taken) and as read back from disk, and only then takes its
// final name. Any failure removes the partial file. A proven copy that cannot take its name stays under its
// partial name.
ResultadoCopia concluir_copia(const Caminho& pasta, const Reserva& reserva, Escrita escrita, const std::string& esperado,
                              QuandoDifere difere, bool datada) {
  auto fechado = fechar(reserva.fd);
  std::optional<FalhaCopia> falha = std::move(escrita.falha);
  if (!falha && !fechado) falha = fechado.erro();
  if (!falha && escrita.sha256 && *escrita.sha256 != esperado) falha = frase("erro-mudou");
  if (!falha) {
    if (auto diferente = conferir_no_disco(reserva.parcial, esperado, difere)) falha = std::move(*diferente);
  }
  if (falha) {
    apagar(reserva.parcial);
    return nucleo::Falha{std::move(*falha)};
  }
  auto final = dar_nome_final(pasta, reserva);
  if (!final) return nucleo::Falha{final.erro()};
  return CopiaFeita{std::move(*final), esperado, datada};
}

// Streams `origem` into a new file of `pasta` named after `nome`, proving it against `esperado` twice: the bytes
// streamed, then the file read back. More than `limite` bytes means the source changed; `parar` may be null.
ResultadoCopia copiar_em_fluxo(Leitor& origem, const Caminho& pasta, std::string_view nome,
                               const std::string& esperado, std::uint64_t limite, const std::atomic<bool>* parar) {
  auto reserva = reservar_copia(pasta, nome);
  if (!reserva) return nucleo::Falha{reserva.erro()};
  FonteVigiada vigiada(origem, limite, parar);
  EscritaDupla dupla{vigiada, reserva->fd};
  auto sha = hash_copiando(dupla);
  Escrita escrita;
  if (vigiada.parada()) {
    escrita.falha = FalhaCopia::interrompida();
  } else if (vigiada.passou()) {
    escrita.falha = frase("erro-mudou");
  } else if (!sha) {
    escrita.falha = std::move(sha.erro());
  } else {
    escrita.sha256 = std::move(*sha);
  }
  return concluir_copia(pasta, *reserva, std::move(escrita), esperado, QuandoDifere::fonte_mudou, false);
}

// Reads the source whole, checks it against the analysis, writes it with the date inserted when that applies, and
// reads the written file back before it gets its name.
ResultadoCopia copiar_com_data(const Item& item, const Caminho& pasta, Fontes& fontes) {
  auto leitor = fontes.abrir(item.onde);
  if (!leitor) return nucleo::Falha{leitor.erro()};
  // A source whose size is not the recorded one changed; it is not read at all. One that grows while it is read
  // is cut off one byte past the recorded size.
  if ((*leitor)->tamanho() != item.tamanho) return nucleo::Falha{frase("erro-mudou")};
  auto bytes = ler_inteiro((*leitor)->conteudo(), item.tamanho);
  if (!bytes) return nucleo::Falha{std::move(bytes.erro())};
  if (nucleo::hash_bytes(*bytes) != item.sha256) return nucleo::Falha{frase("erro-mudou")};
  const auto com_data = gravar_data_exif(*bytes, *item.data);
  const std::vector<std::uint8_t>& escrever = com_data ? *com_data : *bytes;
  const std::string esperado = com_data ? nucleo::hash_bytes(escrever) : item.sha256;

  auto reserva = reservar_copia(pasta, item.nome);
  if (!reserva) return nucleo::Falha{reserva.erro()};
  Escrita escrita;
  if (auto escrito = escrever_tudo(reserva->fd, escrever.data(), escrever.size()); !escrito) {
    escrita.falha = escrito.erro();
  }
  // What the disk gives back must be what was handed to it.
  return concluir_copia(pasta, *reserva, std::move(escrita), esperado, QuandoDifere::disco_falhou,
                        com_data.has_value());
}

// A plain file copied inside the kernel, as cp does, then proven by the fingerprint of the copy read back from
// disk: the bytes never pass through this process before that one read. Nothing when the file systems cannot copy
// that way (nothing is left behind; the caller streams the file instead).
std::optional<ResultadoCopia> copiar_pelo_nucleo(int fonte, const Caminho& pasta, std::string_view nome,
                                                 const std::string& esperado, std::uint64_t limite,
                                                 const std::atomic<bool>* parar) {
  auto reserva = reservar_copia(pasta, nome);
  if (!reserva) return ResultadoCopia(nucleo::Falha{reserva.erro()});
  auto copiado = copiar_no_nucleo(fonte, reserva->fd, limite, parar);
  if (copiado && *copiado == FimNoNucleo::sem_suporte) {
    (void)fechar(reserva->fd);
    apagar(reserva->parcial);
    return std::nullopt;
  }
  Escrita escrita;
  if (!copiado) {
    escrita.falha = copiado.erro();
  } else if (*copiado == FimNoNucleo::parado) {
    escrita.falha = FalhaCopia::interrompida();
  } else if (*copiado == FimNoNucleo::passou_do_limite) {
    escrita.falha = frase("erro-mudou");
  }
  return concluir_copia(pasta, *reserva, std::move(escrita), esperado, QuandoDifere::fonte_mudou, false);
}

// A copy never takes more than the source held when it was opened (or when it was listed, if that was more): a
// source that keeps growing changed, and stops the copy one byte past that.
ResultadoCopia copiar_item(const Item& item, const Caminho& pasta, Fontes& fontes, const std::atomic<bool>& parar) {
  if (recebe_data(item)) return copiar_com_data(item, pasta, fontes);
  if (const auto* disco = std::get_if<Disco>(&item.onde)) {
    // Opened as the content reader opens it: never waiting on a FIFO or a device, only a regular file taken.
    auto aberto = abrir_comum(disco->caminho);
    if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
    const struct Fecha {
      int fd;
      ~Fecha() { ::close(fd); }
    } fonte{aberto->fd};
    const std::uint64_t limite = std::max(item.tamanho, aberto->tamanho);
    if (auto feita = copiar_pelo_nucleo(fonte.fd, pasta, item.nome, item.sha256, limite, &parar)) {
      return std::move(*feita);
    }
    // Streamed from the same open file, which nothing has read yet.
    LeitorArquivo leitor(fonte.fd);
    return copiar_em_fluxo(leitor, pasta, item.nome, item.sha256, limite, &parar);
  }
  auto leitor = fontes.abrir(item.onde);
  if (!leitor) return nucleo::Falha{leitor.erro()};
  const std::uint64_t limite = std::max(item.tamanho, (*leitor)->tamanho());
  return copiar_em_fluxo(**leitor, pasta, item.nome, item.sha256, limite, &parar);
}

// A hard link to the copy in the album folder; a second, proven copy where the file system cannot link.
nucleo::Resultado<Caminho, std::string> entrar_no_album(const CopiaFeita& copia, const Caminho& pasta,
                                                        Fontes& fontes) {
  if (auto link = ligar_com_nome_livre(copia.final, pasta)) return std::move(*link);
  const std::string nome = copia.final.filename().string();
  auto origem = fontes.abrir(Disco{copia.final});
  if (!origem) return nucleo::Falha{origem.erro()};
  auto feita = copiar_em_fluxo(**origem, pasta, nome, copia.sha256, (*origem)->tamanho(), nullptr);
  if (!feita) return nucleo::Falha{feita.erro().motivo()};
  return feita->final;
}

class Execucao {
 public:
  Execucao(const Analise& analise, const OpcoesOrganizar& opcoes, Diario& diario, const std::atomic<bool>& cancelar,
           Progresso& progresso)
      : a_(analise), op_(opcoes), diario_(diario), cancelar_(cancelar), progresso_(progresso) {}

  nucleo::Resultado<ResultadoOrganizacao, Erro> rodar() {
    if (auto preparada = preparar(); !preparada) return nucleo::Falha{std::move(preparada.erro())};
    copiar_cada_item();
    juntar_problemas_de_leitura();
    return concluir();
  }

 private:
  // The library folder (a new one, never an earlier library), the journal's first line and the run's working state.
  nucleo::Resultado<nucleo::Nada, Erro> preparar() {
    std::error_code ec;
    std::filesystem::create_directories(op_.destino, ec);
    if (ec) return nucleo::Falha{Erro::destino(ec.message())};
    auto raiz = criar_pasta_livre(op_.destino, frase("pasta-biblioteca"));
    if (!raiz) return nucleo::Falha{Erro::destino(raiz.erro().message())};
    raiz_ = std::move(*raiz);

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

  // Every kept item in date order, until a stop request: before an item, or in the middle of a large file.
  void copiar_cada_item() {
    const std::uint64_t total = a_.unicas.size();
    for (std::size_t i = 0; i < a_.unicas.size(); ++i) {
      if (cancelar_.load()) return parou();
      const Indice k = a_.unicas[i];
      progresso_.informar({Etapa::copiando, i, total, itens_.at(k).nome});
      if (!copiar(k)) return parou();
    }
  }

  void parou() { diario_.registrar(TipoEntrada::Cancelado, "cancelado", frase("diario-cancelado")); }

  // The items the analysis could not read come after the copies' own problems.
  void juntar_problemas_de_leitura() {
    for (const Item& item : itens_) {
      if (item.erro) {
        res_.problemas.push_back({mostrar_local(item.onde), frase_com("problema-ler", {{"erro", *item.erro}})});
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

    const DadosRelatorio dados{raiz_, a_, itens_, copias_, res_};
    if (auto gravado = gravar_relatorio(dados, diario_.entradas); !gravado) {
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

  void montar_itens() {
    itens_ = a_.itens;
    if (!op_.usarDataDoArquivo) return;
    for (Indice k : a_.unicas) {
      Item& item = itens_.at(k);
      if (!item.data && item.data_arquivo) {
        item.data = item.data_arquivo;
        item.fonte_data = FonteData::arquivo;
      }
    }
  }

  // Every folder name is cut to what the file system takes, whatever a language's phrases say.
  Caminho pasta_do_item(Indice k) const {
    if (auto g = grupo_de_revisao_.find(k); g != grupo_de_revisao_.end()) {
      return raiz_ / nome_de_pasta(frase("pasta-parecidas")) /
             nome_de_pasta(frase_com("pasta-grupo", {{"n", numero_do_grupo(g->second)}}));
    }
    const Item& item = itens_.at(k);
    if (item.data) {
      const unsigned mes = item.data->mes;
      return raiz_ / std::to_string(item.data->ano) /
             nome_de_pasta(dois_digitos(mes) + " - " + frase("mes-" + std::to_string(mes)));
    }
    return raiz_ / nome_de_pasta(frase("pasta-sem-data"));
  }

  void falhou(const Item& item, const std::string& motivo) {
    const std::string local = mostrar_local(item.onde);
    diario_.registrar(TipoEntrada::Copia, "cópia", local + ": " + motivo);
    res_.problemas.push_back({local, motivo});
  }

  // False only when a stop request ended the copy of a large file midway.
  bool copiar(Indice k) {
    const Item& item = itens_.at(k);
    const Caminho pasta = pasta_do_item(k);
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) {
      falhou(item, ec.message());
      return true;
    }

    auto feita = copiar_item(item, pasta, fontes_, cancelar_);
    if (!feita) {
      if (feita.erro().parada) return false;
      falhou(item, feita.erro().motivo());
      return true;
    }

    bool ajustada = false;
    if (item.data) {
      if (auto instante = para_system_time(*item.data)) ajustada = ajustar_datas_arquivo(feita->final, *instante).ok();
    }
    res_.bytes += item.tamanho;
    if (grupo_de_revisao_.contains(k)) {
      ++res_.para_revisar;
    } else {
      ++res_.copiadas;
      if (!item.data) ++res_.sem_data;
    }
    if (feita->datada) ++res_.datas_gravadas;
    if (ajustada) ++res_.datas_ajustadas;

    for (const std::string& album : item.albuns) {
      const Caminho pasta_album = raiz_ / nome_de_pasta(frase("pasta-albuns")) / nome_de_pasta(nome_seguro(album));
      std::error_code ec_album;
      std::filesystem::create_directories(pasta_album, ec_album);
      std::optional<std::string> erro;
      if (ec_album) {
        erro = ec_album.message();
      } else if (auto entrou = entrar_no_album(*feita, pasta_album, fontes_); !entrou) {
        erro = entrou.erro();
      }
      if (erro) {
        res_.problemas.push_back(
            {mostrar_local(item.onde), frase_com("problema-album", {{"album", album}, {"erro", *erro}})});
      } else {
        albuns_.insert(album);
      }
    }
    copias_[k] = std::move(feita->final);
    return true;
  }

  const Analise& a_;
  const OpcoesOrganizar& op_;
  Diario& diario_;
  const std::atomic<bool>& cancelar_;
  Progresso& progresso_;

  Caminho raiz_;
  std::map<Indice, std::size_t> grupo_de_revisao_;  // kept item → its similar group, counted from 1
  std::vector<Item> itens_;
  TabelaCopias copias_;
  ResultadoOrganizacao res_;
  std::set<std::string> albuns_;
  Fontes fontes_;
};

}  // namespace

nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise, const OpcoesOrganizar& opcoes,
                                                        Diario& diario, const std::atomic<bool>& cancelar,
                                                        Progresso& progresso) {
  return Execucao(analise, opcoes, diario, cancelar, progresso).rodar();
}

}  // namespace fotos
