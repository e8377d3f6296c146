/*
 * Loads the embedded phrase files into one bundle per language and looks up translated phrases in
 * them. The bundles are built on the first lookup and kept for the life of the process; an
 * embedded file that cannot be loaded ends it. A lookup goes from the requested language to the
 * default one and finally to the phrase id itself, so a caller always gets some text. Arguments
 * travel as a small vector sorted by name.
 */
#include "nucleo/frases.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "catalogo.hpp"
#include "nucleo/idioma.hpp"

// Written at build time from locales/<code>/fotos.ftl (cmake/Embutir.cmake); the CMake list checks that there are
// exactly nine of them.
extern const std::array<std::pair<std::string_view, std::string_view>, 9> nucleo_arquivos_ftl;

namespace nucleo {

// Keeps pares_ sorted and free of repeated names, which the binary search in buscar() depends on.
// Giving a name again replaces its value.
void ArgumentosDaFrase::adicionar(std::string_view nome, ValorArgumento valor) {
  auto it = std::lower_bound(pares_.begin(), pares_.end(), nome,
                             [](const auto& par, std::string_view n) { return par.first < n; });
  if (it != pares_.end() && it->first == nome) {
    it->second = std::move(valor);
  } else {
    pares_.emplace(it, std::string(nome), std::move(valor));
  }
}

// Null when the name is absent. The pointer refers into the vector, so a later adicionar() can
// invalidate it.
const ValorArgumento* ArgumentosDaFrase::buscar(std::string_view nome) const {
  auto it = std::lower_bound(pares_.begin(), pares_.end(), nome,
                             [](const auto& par, std::string_view n) { return par.first < n; });
  return it != pares_.end() && it->first == nome ? &it->second : nullptr;
}

namespace catalogo {

std::span<const Idioma> idiomas_embutidos() {
  // Static because the returned span points into it. A code without a matching file keeps the
  // texto it was initialised with.
  static const auto tabela = [] {
    std::array<Idioma, CODIGOS_IDIOMA.size()> t{};
    for (std::size_t i = 0; i < CODIGOS_IDIOMA.size(); ++i) {
      t[i].codigo = CODIGOS_IDIOMA[i];
      const std::string nome = std::string(CODIGOS_IDIOMA[i]) + "/fotos.ftl";
      for (const auto& [arquivo, bytes] : nucleo_arquivos_ftl) {
        if (arquivo == nome) t[i].texto = bytes;
      }
    }
    return t;
  }();
  return tabela;
}

// Stops at the first language that fails and returns no bundles at all, so a partial set is never
// used.
Resultado<FrasesPorIdioma, std::string> carregar_frases(std::span<const Idioma> idiomas) {
  FrasesPorIdioma frases;
  frases.reserve(idiomas.size());
  for (const auto& idioma : idiomas) {
    auto pacote = fluent::Pacote::criar(idioma.codigo);
    if (!pacote) return Falha{std::string("código de idioma válido")};
    auto recurso = fluent::ler_recurso(idioma.texto);
    if (!recurso) {
      return Falha{"erro em locales/" + std::string(idioma.codigo) + ": " + fluent::depurar(recurso.erro())};
    }
    if (!pacote->adicionar(std::move(*recurso))) return Falha{std::string("frases repetidas no .ftl")};
    // A code met twice keeps its last bundle.
    auto mesmo = std::find_if(frases.begin(), frases.end(),
                              [&](const fluent::Pacote& p) { return p.codigo() == idioma.codigo; });
    if (mesmo != frases.end()) {
      *mesmo = std::move(*pacote);
    } else {
      frases.push_back(std::move(*pacote));
    }
  }
  return frases;
}

const FrasesPorIdioma& frases_por_idioma() {
  // Initialisation of a local static runs once even when several threads arrive together; the
  // others wait for it. Afterwards the list is only read.
  static const FrasesPorIdioma frases = [] {
    auto r = carregar_frases(idiomas_embutidos());
    if (!r) {
      std::fprintf(stderr, "%s\n", r.erro().c_str());
      std::fflush(stderr);
      std::abort();
    }
    return std::move(*r);
  }();
  return frases;
}

std::string traduzir_em(const FrasesPorIdioma& frases, std::string_view codigo, std::string_view id,
                        const ArgumentosDaFrase* args) {
  // When codigo is already the default, the second pass repeats the first and changes nothing. A
  // language that is not loaded, a missing id and an empty pattern all move on to the next
  // attempt.
  for (const std::string_view tentativa : {codigo, IDIOMA_PADRAO}) {
    auto pacote =
        std::find_if(frases.begin(), frases.end(), [&](const fluent::Pacote& p) { return p.codigo() == tentativa; });
    if (pacote == frases.end()) continue;
    const fluent::Mensagem* m = pacote->mensagem(id);
    if (!m || m->valor.empty()) continue;
    // Formatting errors (a variable the caller did not give) are dropped: the text keeps `{$name}` in its place.
    return pacote->formatar(m->valor, args);
  }
  return std::string(id);
}

}  // namespace catalogo

std::string traduzir_frase_em(std::string_view codigo, std::string_view id, const ArgumentosDaFrase* args) {
  return catalogo::traduzir_em(catalogo::frases_por_idioma(), codigo, id, args);
}

std::string traduzir_frase(std::string_view id, const ArgumentosDaFrase* args) {
  // Read once, so a language change during the call does not affect this phrase.
  const CodigoIdioma codigo = idioma_atual();
  return traduzir_frase_em(codigo, id, args);
}

}  // namespace nucleo
