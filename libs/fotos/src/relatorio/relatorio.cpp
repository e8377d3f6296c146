#include "relatorio/relatorio.hpp"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/arquivos.hpp"
#include "fotos/json.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/texto.hpp"
#include "nucleo/versao.hpp"
#include "relatorio/diario.hpp"

namespace fotos {
namespace {

// Every text goes in through the lossy display rule: paths and names are bytes on Linux, and the JSON writer
// refuses anything that is not UTF-8.
std::string texto(std::string_view bytes) { return nucleo::utf8_com_substituicao(bytes); }

std::string local(const std::vector<Item>& itens, Indice i) { return texto(mostrar_local(itens.at(i).onde)); }

}  // namespace

namespace {

// The document is written member by member, the long lists one element at a time, each as the JSON writer
// would write it in place: two spaces per level, keys in byte order. So no tree of the whole document (which
// grows by more than a kilobyte per photo) is ever held.
class EscritorJson {
 public:
  // Every text was made valid before; replacing is only a guard against an oversight turning into an exception.
  // Appends the value, each of its lines after the first indented by `recuo` more spaces.
  void anexar(const nlohmann::json& valor, std::size_t recuo) {
    const std::string t = valor.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // A line break inside a JSON text is always written escaped, so every raw one starts a line of the value.
    for (std::size_t p = 0;;) {
      const std::size_t q = t.find('\n', p);
      if (q == std::string::npos) {
        saida_.append(t, p, std::string::npos);
        return;
      }
      saida_.append(t, p, q + 1 - p);
      saida_.append(recuo, ' ');
      p = q + 1;
    }
  }

  void membro(std::string_view chave, const nlohmann::json& valor) {
    abrir_membro(chave);
    anexar(valor, 2);
  }

  // A member whose value is a list, its elements made one at a time by `elemento(i)`.
  template <class Elemento>
  void lista(std::string_view chave, std::size_t n, Elemento&& elemento) {
    abrir_membro(chave);
    if (n == 0) {
      saida_ += "[]";
      return;
    }
    saida_ += "[\n";
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) saida_ += ",\n";
      saida_.append(4, ' ');
      anexar(elemento(i), 4);
    }
    saida_ += "\n  ]";
  }

  std::string terminar() {
    saida_ += primeiro_ ? "{}" : "\n}";
    return std::move(saida_);
  }

 private:
  void abrir_membro(std::string_view chave) {
    saida_ += primeiro_ ? "{\n" : ",\n";
    primeiro_ = false;
    saida_ += "  ";
    saida_ += nlohmann::json(std::string(chave)).dump();
    saida_ += ": ";
  }

  std::string saida_;
  bool primeiro_ = true;
};

}  // namespace

std::string relatorio_json(const DadosRelatorio& dados) {
  const auto& a = dados.analise;
  EscritorJson json;
  // Members in byte order of their keys.
  json.lista("fotos", a.unicas.size(), [&](std::size_t i) {
    const Indice k = a.unicas[i];
    const Item& item = dados.itens.at(k);
    // The model keeps album names in a std::set, which is byte order already.
    nlohmann::json albuns = nlohmann::json::array();
    std::vector<std::string> nomes;
    for (const auto& al : item.albuns) nomes.push_back(texto(al));
    std::sort(nomes.begin(), nomes.end());
    for (auto& n : nomes) albuns.push_back(std::move(n));
    const auto& copia = k < dados.copias.size() ? dados.copias[k] : std::nullopt;
    return nlohmann::json{
        {"albuns", std::move(albuns)},
        {"copia", copia ? nlohmann::json(nucleo::mostrar_caminho(*copia)) : nlohmann::json(nullptr)},
        {"data", item.data ? nlohmann::json(data_iso(*item.data)) : nlohmann::json(nullptr)},
        {"fonte_data", nome_fonte(item.fonte_data)},
        {"origem", local(dados.itens, k)},
        {"sha256", texto(item.sha256)},
    };
  });
  json.lista("iguais", a.iguais.size(), [&](std::size_t i) {
    const auto& g = a.iguais[i];
    nlohmann::json copias = nlohmann::json::array();
    for (Indice o : g.outras) copias.push_back(local(dados.itens, o));
    return nlohmann::json{{"copias", std::move(copias)}, {"manter", local(dados.itens, g.fica)}};
  });
  json.lista("origens", a.origens.size(),
             [&](std::size_t i) { return nlohmann::json(nucleo::mostrar_caminho(a.origens[i])); });
  json.lista("parecidas", a.parecidas.size(), [&](std::size_t i) {
    const auto& g = a.parecidas[i];
    nlohmann::json outras = nlohmann::json::array();
    for (Indice o : g.outras) outras.push_back(local(dados.itens, o));
    return nlohmann::json{{"manter", local(dados.itens, g.fica)}, {"outras", std::move(outras)}};
  });
  json.membro("programa", std::string(NOME_PROGRAMA));
  json.membro("resultado", nlohmann::json(resultado_organizacao_json(dados.resultado)));
  json.membro("resumo", nlohmann::json(resumo_json(a.resumo)));
  json.membro("versao", std::string(nucleo::VERSAO_PROGRAMA));
  return json.terminar();
}

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_relatorio(const DadosRelatorio& dados,
                                                                  std::span<const EntradaDiario> entradas) {
  auto raiz = abrir_pasta(AT_FDCWD, dados.raiz);
  if (!raiz) return nucleo::Falha{raiz.erro()};
  return gravar_relatorio(dados, entradas, raiz->fd());
}

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_relatorio(const DadosRelatorio& dados,
                                                                  std::span<const EntradaDiario> entradas, int raiz) {
  if (auto r = gravar_arquivo_novo(raiz, ARQUIVO_RELATORIO_JSON, relatorio_json(dados)); !r) return r;
  // The page goes where the result says it is (by name: it lies in the root), even when the language changed during
  // the run.
  if (auto r = gravar_arquivo_novo(raiz, dados.resultado.relatorio.filename(), relatorio_html(dados)); !r) return r;
  return escrever_diario(entradas, raiz, ARQUIVO_DIARIO);
}

std::vector<RelatorioNaoGravado> gravar_relatorios(const DadosRelatorio& dados, std::span<const EntradaDiario> entradas,
                                                   int raiz) {
  std::vector<RelatorioNaoGravado> falhas;
  // The journal is written last: it names the reports before it that could not be written, and why.
  Diario sobre_os_relatorios;
  const auto nao_gravado = [&](Caminho nome, std::error_code erro) {
    const nucleo::Motivo motivo = nucleo::motivo_do_sistema(erro);
    nucleo::ArgumentosDaFrase args;
    args.adicionar("arquivo", nucleo::mostrar_caminho(nome));
    args.adicionar("motivo", nucleo::para_diario(motivo));
    sobre_os_relatorios.registrar(TipoEntrada::Copia, "relatório",
                                  nucleo::traduzir_frase("diario-relatorio-nao-gravado", &args));
    falhas.push_back({std::move(nome), erro});
  };
  const Caminho json(ARQUIVO_RELATORIO_JSON);
  if (auto r = gravar_arquivo_novo(raiz, json, relatorio_json(dados)); !r) nao_gravado(json, r.erro());
  const Caminho pagina = dados.resultado.relatorio.filename();
  if (auto r = gravar_arquivo_novo(raiz, pagina, relatorio_html(dados)); !r) nao_gravado(pagina, r.erro());
  const Caminho diario(ARQUIVO_DIARIO);
  const std::string texto = texto_diario(entradas) + texto_diario(sobre_os_relatorios.entradas);
  if (auto r = gravar_arquivo_novo(raiz, diario, texto); !r) falhas.push_back({diario, r.erro()});
  return falhas;
}

}  // namespace fotos
