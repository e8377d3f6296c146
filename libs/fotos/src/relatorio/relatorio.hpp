#pragma once
// The three report files of a run: relatorio.json, the HTML report and diario.txt.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fotos/diario.hpp"
#include "fotos/modelo.hpp"
#include "fotos/organizacao.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::string_view ARQUIVO_RELATORIO_JSON = "relatorio.json";
inline constexpr std::string_view ARQUIVO_DIARIO = "diario.txt";
inline constexpr std::string_view NOME_PROGRAMA = "Qorvel Photos";
inline constexpr std::size_t LINHAS_POR_TABELA = 2000;

// One optional copy path per item of the analysis, same indices as `itens`.
using TabelaCopias = std::vector<std::optional<Caminho>>;

// What the report step reads; every per-item value comes from `itens`, the run's working copy.
struct DadosRelatorio {
  const Caminho& raiz;
  const Analise& analise;
  const std::vector<Item>& itens;
  const TabelaCopias& copias;
  const ResultadoOrganizacao& resultado;
};

// The text of relatorio.json: two-space indent, keys of every object in byte order, raw UTF-8.
std::string relatorio_json(const DadosRelatorio& dados);

// "&", "<", ">" and '"' as entities; nothing else changes.
std::string escapar_html(std::string_view texto);
// Where the item's copy lies, relative to the library root, for display (not yet escaped).
std::string texto_copia(const TabelaCopias& copias, const Caminho& raiz, Indice indice);
// The whole HTML page, in the current language.
std::string relatorio_html(const DadosRelatorio& dados);

// Writes relatorio.json, the HTML report (at `resultado.relatorio`) and diario.txt into the root, in that order;
// the first failure stops the rest. Each is written whole under a partial name and then renamed, so a full disk
// leaves no cut report behind; no existing file is replaced.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> gravar_relatorio(
    const DadosRelatorio& dados, std::span<const EntradaDiario> entradas);
// A report file that could not be written, by its name in the root, and why.
struct RelatorioNaoGravado {
  Caminho nome;
  std::error_code erro;
};
// The three files into the open root folder `raiz` (the run's held library folder), wherever it now lies, each on
// its own: one that cannot be written (a disk that filled up) does not keep the smaller ones after it from being
// tried. Each is whole or absent, as above. Returns the ones not written, in the order above.
[[nodiscard]] std::vector<RelatorioNaoGravado> gravar_relatorios(const DadosRelatorio& dados,
                                                                 std::span<const EntradaDiario> entradas, int raiz);
// The same into the open root folder `raiz` (the run's held library folder), wherever it now lies.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> gravar_relatorio(const DadosRelatorio& dados,
                                                                                std::span<const EntradaDiario> entradas,
                                                                                int raiz);

}  // namespace fotos
