// The phrase-file reader and formatter: the input is one phrase file, loaded the way the built-in files are (for
// a language picked by the input's length, so that every plural rule takes part), then every message is
// formatted without arguments, with numbers and with texts. The first line also goes through the language-tag
// normaliser.
#include <algorithm>

#include "catalogo.hpp"
#include "comum.hpp"
#include "fluent.hpp"
#include "nucleo/idioma.hpp"

namespace {

constexpr std::uint64_t NUMEROS[] = {0, 1, 2, 3, 5, 11, 21, 100, 1'000'000, UINT64_MAX};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view texto = fuzz::como_texto({dados, tamanho});

  const auto etiqueta = nucleo::normalizar_idioma(texto.substr(0, texto.find('\n')));
  FUZZ_EXIGIR(std::find(nucleo::CODIGOS_IDIOMA.begin(), nucleo::CODIGOS_IDIOMA.end(), etiqueta) !=
              nucleo::CODIGOS_IDIOMA.end());

  const std::string_view codigo = nucleo::CODIGOS_IDIOMA[tamanho % nucleo::CODIGOS_IDIOMA.size()];
  const nucleo::catalogo::Idioma linha[] = {{codigo, texto}};
  const auto frases = nucleo::catalogo::carregar_frases(linha);
  if (!frases) {
    // A refused file says why, and a syntax error says where.
    FUZZ_EXIGIR(!frases.erro().empty());
    if (const auto r = nucleo::fluent::ler_recurso(texto); !r) {
      FUZZ_EXIGIR(!r.erro().empty());
      for (const auto& e : r.erro()) FUZZ_EXIGIR(e.linha >= 1 && e.coluna >= 1);
    }
    return 0;
  }
  FUZZ_EXIGIR(frases->size() == 1);
  const auto& pacote = frases->front();

  std::size_t rodada = 0;
  for (const auto& m : pacote.mensagens()) {
    FUZZ_EXIGIR(!m.id.empty());
    FUZZ_EXIGIR(pacote.mensagem(m.id) == &m);
    const auto variaveis = nucleo::fluent::variaveis(m.valor);

    std::vector<std::string> erros;
    (void)pacote.formatar(m.valor, nullptr, &erros);
    FUZZ_EXIGIR(erros.empty() == variaveis.empty());

    nucleo::ArgumentosDaFrase numeros, textos;
    for (const auto& v : variaveis) {
      numeros.adicionar(v, NUMEROS[rodada++ % std::size(NUMEROS)]);
      textos.adicionar(v, v);
    }
    for (const auto* args : {&numeros, &textos}) {
      erros.clear();
      const std::string saida = pacote.formatar(m.valor, args, &erros);
      FUZZ_EXIGIR(erros.empty());
      if (!m.valor.empty()) FUZZ_EXIGIR(nucleo::catalogo::traduzir_em(*frases, codigo, m.id, args) == saida);
    }
  }
  return 0;
}
