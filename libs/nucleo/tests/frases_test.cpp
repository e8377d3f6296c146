/*
 * Checks the phrase lookup that callers use, with the built-in catalogue and with small catalogues
 * made on the spot. A lookup takes an id and optional arguments, picks the language (the current
 * one or one passed in), falls back to pt-BR and then to the id itself, and fills in the
 * placeables. The current language is shared by the whole process, so tests that change it use a
 * fixture that puts pt-BR back. The final tests run lookups from several threads, one of them
 * while the language is being switched.
 */
#include "nucleo/frases.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "catalogo.hpp"
#include "nucleo/idioma.hpp"

namespace {

using nucleo::ArgumentosDaFrase;
using nucleo::traduzir_frase;
using nucleo::traduzir_frase_em;

// Carries `tamanho` beside the count because some of the plural messages write both; a message
// that uses only `n` is not affected by the extra argument.
ArgumentosDaFrase n_igual(std::uint64_t n) {
  ArgumentosDaFrase a;
  a.adicionar("n", n);
  a.adicionar("tamanho", std::string("1,5 MB"));
  return a;
}

// For tests that read or change the current language. Several of them call `traduzir_frase`
// without choosing a language first and expect Portuguese, so each test must leave pt-BR behind,
// even when one of its checks fails.
class Frases : public ::testing::Test {
 protected:
  void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }
};

// Every message of the pt-BR file, its text exactly, as the catalogue lists it. Looked up without arguments, each
// placeable shows as `{$name}`, so the texts are compared with that rendering.
TEST_F(Frases, TextosPtBrDoCatalogo) {
  // The order of the rows matters as well as their texts: the ids are compared below with the
  // order of the messages in the file. For a message with plural variants the row holds the
  // default one, since a selector without its number falls there. A message added to the file,
  // removed or moved needs the same change here.
  const std::pair<const char*, const char*> tabela[] = {
      {"erro-cancelado", "cancelado"},
      {"erro-nada", "Nenhuma foto ou vídeo nas pastas escolhidas."},
      {"erro-origem", "Não foi possível ler a pasta escolhida: { $erro }"},
      {"erro-destino", "Não foi possível gravar na pasta de destino: { $erro }"},
      {"erro-mudou", "a foto mudou depois da análise (o SHA-256 não confere); analise de novo"},
      {"erro-copia-nao-verificada",
       "a cópia não pôde ser verificada no destino (o que foi lido de volta não confere com a foto); verifique o "
       "disco de destino"},
      {"erro-destino-na-origem",
       "o destino fica dentro da origem escolhida { $origem }: a biblioteca seria gravada no meio dos originais, que "
       "nunca são alterados, e a próxima análise contaria as cópias como fotos novas. Escolha um destino fora das "
       "origens."},
      {"erro-sem-espaco",
       "espaço livre insuficiente: a biblioteca precisa de { $precisa } e o disco de destino tem { $livre } livres. "
       "Nada foi copiado."},
      {"erro-biblioteca-removida",
       "a pasta da biblioteca { $pasta } foi apagada durante a organização; a cópia parou e nenhum relatório foi "
       "gravado"},
      {"erro-nao-lido", "não lido"},
      {"zip-nao-e-zip", "não é um arquivo .zip"},
      {"zip-danificado", "o .zip está incompleto ou danificado (como fica um download interrompido): baixe-o de novo"},
      {"zip-ilegivel", "o .zip não pôde ser aberto ({ $erro })"},
      {"pasta-ilegivel", "a pasta não pôde ser lida ({ $erro })"},
      {"nome-ilegivel", "não foi possível ver o que é ({ $erro })"},
      {"zip-item-ilegivel", "o item { $posicao } do .zip não pôde ser lido ({ $erro })"},
      {"erro-nada-aberto", "Nenhuma análise aberta."},
      {"erro-caminho-vazio", "nenhuma pasta foi indicada"},
      {"erro-caminho-relativo", "{ $caminho } não é um caminho completo, que comece em /; escolha a pasta de novo"},
      {"erro-tarefa", "Um erro inesperado interrompeu a tarefa { $tarefa }: { $detalhe }"},
      {"erro-tarefa-sem-detalhe", "Um erro inesperado interrompeu a tarefa { $tarefa }."},
      {"erro-tarefa-descartada", "A tarefa { $tarefa } foi descartada antes de começar."},
      {"janela-pagina-parou",
       "A tela do Qorvel Photos parou de novo logo depois de recomeçar. A janela vai fechar; abra o programa outra "
       "vez. "
       "Nada foi mudado nas suas pastas de origem."},
      {"fonte-exif", "gravada pela câmera"},
      {"fonte-google", "do Google Fotos (Takeout)"},
      {"fonte-nome", "do nome do arquivo"},
      {"fonte-arquivo", "da data do arquivo"},
      {"fonte-nenhuma", "sem data"},
      {"pasta-biblioteca", "Fotos organizadas"},
      {"pasta-sem-data", "Sem data"},
      {"pasta-albuns", "Álbuns"},
      {"pasta-parecidas", "Para revisar - parecidas"},
      {"pasta-grupo", "Grupo { $n }"},
      {"mes-1", "janeiro"},
      {"mes-2", "fevereiro"},
      {"mes-3", "março"},
      {"mes-4", "abril"},
      {"mes-5", "maio"},
      {"mes-6", "junho"},
      {"mes-7", "julho"},
      {"mes-8", "agosto"},
      {"mes-9", "setembro"},
      {"mes-10", "outubro"},
      {"mes-11", "novembro"},
      {"mes-12", "dezembro"},
      {"diario-inicio", "Biblioteca nova em { $pasta }"},
      {"diario-cancelado", "Parado a pedido. O que já foi copiado continua na pasta."},
      {"diario-fim",
       "{ $copiadas } fotos e vídeos na biblioteca, { $revisar } para revisar, { $iguais } cópias idênticas deixadas "
       "de fora ({ $tamanho })."},
      {"diario-relatorio-nao-gravado", "O relatório { $arquivo } não foi gravado: { $motivo }"},
      {"problema-album", "álbum { $album }: { $erro }"},
      {"problema-pasta-biblioteca",
       "a pasta { $pasta } da biblioteca foi removida ou trocada durante a organização ({ $erro }); a origem não "
       "mudou"},
      {"problema-assentar-biblioteca",
       "o disco da biblioteca informou um erro de gravação ao gravar tudo no fim ({ $erro }); pode ser de um dos "
       "problemas acima ou de outro arquivo desse disco. Cada cópia contada foi lida de volta do disco e conferiu; "
       "verifique o disco"},
      {"problema-ler", "não deu para ler: { $erro }"},
      {"falha-nao-encontrado", "não foi encontrado (pode ter sido apagado, movido ou renomeado)"},
      {"falha-sem-permissao", "sem permissão de acesso"},
      {"falha-entrada-saida",
       "erro de leitura ou gravação no disco (o disco, o cartão ou o cabo pode estar com defeito)"},
      {"falha-disco-cheio", "o disco está cheio"},
      {"falha-somente-leitura", "o disco só permite leitura"},
      {"falha-nome-longo", "o nome ou o caminho é longo demais para o sistema"},
      {"falha-muitas-ligacoes", "o arquivo já tem ligações (hard links) demais"},
      {"falha-atalhos-demais", "atalhos (links simbólicos) demais em sequência, ou em círculo"},
      {"falha-grande-para-o-disco",
       "o arquivo é grande demais para o disco de destino (discos FAT32 não aceitam arquivos de 4 GB ou mais)"},
      {"falha-e-pasta", "é uma pasta, não um arquivo"},
      {"falha-nao-e-arquivo", "não é um arquivo comum"},
      {"falha-disco-sumiu", "o disco ou a pasta de rede não está mais disponível (foi desconectado?)"},
      {"falha-arquivos-abertos", "arquivos abertos demais ao mesmo tempo"},
      {"falha-memoria", "memória insuficiente"},
      {"falha-sistema", "erro do sistema: { $erro }"},
      {"falha-zip-danificado", "este item do .zip está danificado (o conteúdo não confere com o que o .zip registrou)"},
      {"falha-zip-cortado", "o .zip termina antes do fim deste item (baixe esta parte de novo)"},
      {"falha-zip-suspeito", "este item do .zip não foi extraído: o .zip tem a forma de uma bomba de compressão"},
      {"falha-zip-compressao", "este item do .zip usa uma compressão que o programa não lê"},
      {"falha-zip-senha", "este item do .zip está protegido por senha"},
      {"falha-grande-demais", "o arquivo é grande demais para ser lido"},
      {"falha-mudou-na-leitura", "o arquivo mudou enquanto era lido"},
      {"falha-destino-recusou",
       "o disco de destino recusou este nome ou este tamanho de arquivo (discos FAT e exFAT não aceitam alguns "
       "caracteres nem arquivos muito grandes)"},
      {"falha-copia-sumiu",
       "a cópia em andamento sumiu do disco de destino antes de terminar (foi apagada ou movida durante a cópia)"},
      {"falha-escrita-incompleta", "o disco de destino parou de aceitar dados no meio da gravação"},
      {"falha-descritor",
       "o arquivo aberto deixou de estar acessível (o disco pode ter sido desconectado ou desmontado)"},
      {"falha-zip-nome", "o nome deste item não é um texto válido, embora o .zip diga que é UTF-8"},
      {"falha-nome-tomado",
       "o nome da cópia no destino passou a ser de outro arquivo (o disco não diferencia maiúsculas de minúsculas, ou "
       "outro programa gravou ali); esta cópia não foi contada e a origem não mudou"},
      {"problema-zip-incompleto", "o .zip está incompleto (baixe esta parte de novo)"},
      {"relatorio-arquivo", "Relatório"},
      {"rel-titulo", "Qorvel Photos · Relatório"},
      {"rel-intro", "Biblioteca nova em { $pasta }. As fotos originais não foram alteradas, movidas nem apagadas."},
      {"rel-lidos", "fotos e vídeos lidos ({ $tamanho })"},
      {"rel-na-biblioteca", "na biblioteca nova"},
      {"rel-iguais", "cópias idênticas deixadas de fora ({ $tamanho } economizados)"},
      {"rel-parecidas", "parecidas separadas para revisar"},
      {"rel-datas", "datas corrigidas"},
      {"rel-sem-data", "sem data"},
      {"rel-problemas-n", "problemas (lista abaixo)"},
      {"rel-de-onde", "De onde veio a data"},
      {"rel-fonte", "Fonte"},
      {"rel-fotos", "Fotos"},
      {"rel-gravadas", "{ $n } JPEGs sem data dentro ganharam a data no EXIF (só na cópia)."},
      {"rel-ajustadas", "{ $n } cópias ficaram com a data do arquivo igual à da foto."},
      {"rel-repetidas", "Fotos repetidas (idênticas)"},
      {"rel-ficou", "Ficou"},
      {"rel-copias-fora", "Cópias deixadas de fora"},
      {"rel-parecidas-titulo", "Fotos parecidas"},
      {"rel-parecidas-explica",
       "A mesma foto em outro tamanho ou qualidade. Ficou a de mais pixels; as outras estão em \"{ $pasta }\" para "
       "você conferir e apagar se quiser."},
      {"rel-grupo", "Grupo"},
      {"rel-para-revisar", "Para revisar"},
      {"rel-sem-data-explica",
       "Nem a foto, nem o Google Fotos, nem o nome do arquivo dizem quando foi tirada. Estão na pasta \"{ $pasta }\"."},
      {"rel-foto", "Foto"},
      {"rel-problemas", "Problemas"},
      {"rel-arquivo", "Arquivo"},
      {"rel-o-que-houve", "O que houve"},
      {"rel-todas", "Todas as fotos"},
      {"rel-data", "Data"},
      {"rel-na-biblioteca-col", "Na biblioteca"},
      {"rel-original", "Original"},
      {"rel-nao-copiada", "não copiada"},
      {"rel-mais", "… e mais { $n } (lista completa em relatorio.json)"},
      {"rel-interrompida", "A organização foi parada antes do fim."},
      {"rel-nao-copiadas", "{ $n } fotos e vídeos não foram copiados: continuam só no lugar de origem."},
      {"cli-sobre",
       "Acha fotos repetidas, descobre a data certa (inclusive do Google Takeout) e organiza tudo por ano e mês, sem "
       "mexer nas originais."},
      {"cli-ajuda-idioma",
       "Idioma das mensagens, das pastas e do relatório: pt-BR, pt-PT, en, es, fr, de, it, ja ou ar (padrão: o do "
       "Windows)."},
      {"cli-ajuda-analisar", "Lê as pastas (e os .zip do Google Takeout) e mostra o que encontrou, sem gravar nada."},
      {"cli-ajuda-organizar", "Monta a biblioteca organizada numa pasta nova. As originais só são lidas."},
      {"cli-ajuda-origens", "Pastas, arquivos ou .zip do Google Takeout (pode informar vários)."},
      {"cli-ajuda-json", "Saída em JSON (para o suporte)."},
      {"cli-ajuda-destino", "Onde criar a pasta \"Fotos organizadas\"."},
      {"cli-ajuda-manter-parecidas", "Deixa as parecidas menores na biblioteca, em vez de separar para revisão."},
      {"cli-ajuda-usar-data",
       "Sem nenhuma outra pista, usa a data de modificação do arquivo (em vez de \"Sem data\")."},
      {"cli-etapa-listando", "procurando"},
      {"cli-etapa-lendo", "lendo"},
      {"cli-etapa-comparando", "comparando"},
      {"cli-etapa-copiando", "copiando"},
      {"cli-resumo", "{ $fotos } fotos e { $videos } vídeos ({ $tamanho })"},
      {"cli-em-zips", ", em { $n } arquivos .zip"},
      {"cli-diferentes", "Fotos diferentes"},
      {"cli-iguais", "Cópias idênticas (ficam de fora)"},
      {"cli-parecidas", "Parecidas menores (para revisar)"},
      {"cli-em-grupos", "(em { $n } grupos)"},
      {"cli-datas", "Datas corrigidas"},
      {"cli-albuns", "Álbuns do Google Fotos"},
      {"cli-data-das-fotos", "Data das fotos:"},
      {"cli-nao-lidos", "{ $n } arquivos não puderam ser lidos (estão no relatório ao organizar)."},
      {"cli-para-organizar", "Para organizar: qorvel-photos organizar <pastas> --destino <pasta>"},
      {"cli-organizados", "{ $n } fotos e vídeos organizados em { $pasta }"},
      {"cli-detalhes",
       "{ $revisar } parecidas separadas para revisar · { $sem_data } sem data · { $gravadas } JPEGs ganharam a data "
       "dentro"},
      {"cli-iguais-fora", "{ $n } cópias idênticas ficaram de fora ({ $tamanho } a menos)."},
      {"cli-relatorio", "Relatório: { $caminho }"},
      {"cli-amostra", "Amostra criada em { $pasta }"},
  };
  // Matches a placeable as the table writes it, with one space inside each brace, and captures the
  // name. The underscore is needed for names such as `sem_data`.
  const std::regex placeable(R"(\{ \$([a-z_]+) \})");
  std::vector<std::string> ids;
  for (const auto& [id, texto] : tabela) {
    ids.emplace_back(id);
    // In the replacement `$$` is a literal dollar sign and `$1` the captured name, so `{ $erro }`
    // becomes `{$erro}`, which is how a lookup without arguments shows a missing variable.
    EXPECT_EQ(traduzir_frase(id), std::regex_replace(texto, placeable, "{$$$1}")) << id;
  }
  // The file holds exactly these messages, in this order.
  std::vector<std::string> do_arquivo;
  // The first bundle is the pt-BR one. Taking the ids from the file itself catches a message that
  // the table does not list, which the loop above could not notice.
  for (const auto& m : nucleo::catalogo::frases_por_idioma().front().mensagens()) do_arquivo.push_back(m.id);
  EXPECT_EQ(do_arquivo, ids);

  // The singular variants of the five plural messages.
  const auto um = n_igual(1);
  EXPECT_EQ(traduzir_frase("rel-lidos", &um), "foto ou vídeo lido (1,5 MB)");
  EXPECT_EQ(traduzir_frase("rel-iguais", &um), "cópia idêntica deixada de fora (1,5 MB economizados)");
  EXPECT_EQ(traduzir_frase("rel-parecidas", &um), "parecida separada para revisar");
  EXPECT_EQ(traduzir_frase("rel-datas", &um), "data corrigida");
  EXPECT_EQ(traduzir_frase("rel-problemas-n", &um), "problema (lista abaixo)");
  EXPECT_EQ(traduzir_frase("rel-nao-copiadas", &um),
            "1 foto ou vídeo não foi copiado: continua só no lugar de origem.");
}

TEST_F(Frases, IdQueNenhumArquivoTemVoltaComoEsta) {
  // In each language the id is sought there and then in pt-BR before it comes back unchanged. An
  // empty id gives an empty text, and `mes-13`, just past the last month, shows that an id built
  // from a number out of range does not turn into some other month.
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    nucleo::definir_idioma_atual(codigo);
    EXPECT_EQ(traduzir_frase("nao-existe-em-lugar-nenhum"), "nao-existe-em-lugar-nenhum");
    EXPECT_EQ(traduzir_frase(""), "");
    EXPECT_EQ(traduzir_frase("mes-13"), "mes-13");
  }
}

TEST_F(Frases, CasosDeSelecaoDoCatalogo) {
  // Zero is the count that tells the languages apart: French treats it as singular, English as
  // plural, and pt-BR also as plural, because its file keys the exact number 1 and not the
  // category. Japanese has a single wording, so 1 brings the default text.
  const auto zero = n_igual(0), um = n_igual(1);
  nucleo::definir_idioma_atual("ja");
  EXPECT_EQ(traduzir_frase("rel-lidos", &um), "件の写真と動画を読み取り（1,5 MB）");
  nucleo::definir_idioma_atual("pt-BR");
  EXPECT_EQ(traduzir_frase("rel-datas", &zero), "datas corrigidas");
  EXPECT_EQ(traduzir_frase("rel-datas", &um), "data corrigida");
  nucleo::definir_idioma_atual("fr");
  EXPECT_EQ(traduzir_frase("rel-datas", &zero), "date corrigée");
  nucleo::definir_idioma_atual("en");
  EXPECT_EQ(traduzir_frase("rel-datas", &zero), "dates fixed");
}

// Which variant each language takes for 0, 1, 2 and 1,000,000: the Portuguese files key the exact number 1 (CLDR
// would call 0 "one" in Brazil), the others key the category "one", Japanese and Arabic only have the default.
TEST_F(Frases, PluralEmTodosOsIdiomas) {
  // `singular` runs parallel to `ns` below: position i tells whether the count `ns[i]` takes the
  // singular wording. Changing one list means changing the other.
  struct Caso {
    std::string_view codigo;
    std::array<bool, 4> singular;  // for n = 0, 1, 2, 1000000
  };
  const Caso casos[] = {
      {"pt-BR", {false, true, false, false}}, {"pt-PT", {false, true, false, false}},
      {"en", {false, true, false, false}},    {"es", {false, true, false, false}},
      {"fr", {true, true, false, false}},     {"de", {false, true, false, false}},
      {"it", {false, true, false, false}},    {"ja", {false, false, false, false}},
      {"ar", {false, false, false, false}},
  };
  // 1,000,000 is here because French and Italian put it in the category "many", for which the
  // expected result is the ordinary plural wording, reached through the default variant.
  const std::uint64_t ns[] = {0, 1, 2, 1000000};
  // The variant taken for n; a message that writes the count has it masked, so that only the wording compares.
  const auto variante = [](std::string_view codigo, std::string_view id, std::uint64_t n) {
    const auto a = n_igual(n);
    // The language is passed in, so the current one stays untouched while the cases go through all
    // of them.
    std::string t = traduzir_frase_em(codigo, id, &a);
    // Only this message of the five writes its count. With the mask, "1 foto" and "2 fotos" become
    // "# foto" and "# fotos"; without it the texts for 2 and 1,000,000 would differ by their
    // digits alone. `to_string` finds the number because the formatter writes it without grouping.
    if (id == "rel-nao-copiadas") {
      const std::string numero = std::to_string(n);
      if (const auto p = t.find(numero); p != std::string::npos) t.replace(p, numero.size(), "#");
    }
    return t;
  };
  for (const auto& c : casos) {
    for (const char* id : {"rel-lidos", "rel-iguais", "rel-parecidas", "rel-datas", "rel-nao-copiadas"}) {
      // The wordings for 2 and 1 serve as the references, so no translation is written out here
      // and a translator can reword a message without breaking the test.
      const std::string plural = variante(c.codigo, id, 2);
      const std::string singular = variante(c.codigo, id, 1);
      if (c.codigo == "ja" || c.codigo == "ar") {
        // One wording for every count is expected in these two languages. In the others the
        // references must differ; otherwise the comparisons below would pass whichever variant was
        // taken.
        EXPECT_EQ(singular, plural) << c.codigo << " " << id;
      } else {
        EXPECT_NE(singular, plural) << c.codigo << " " << id;
      }
      // For 1 and 2 this repeats the references; the new information comes from 0 and 1,000,000.
      // French at 0 must equal its text for 1, while Spanish at 0 must equal its text for 2.
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(variante(c.codigo, id, ns[i]), c.singular[i] ? singular : plural)
            << c.codigo << " " << id << " n=" << ns[i];
      }
    }
  }
}

TEST_F(Frases, TextoEntraSemMudancaENumeroSemSeparadorDeMilhar) {
  ArgumentosDaFrase grupo;
  // Passed as text, so the leading zeros survive; as a number it would be written `7`.
  grupo.adicionar("n", std::string("007"));
  EXPECT_EQ(traduzir_frase("pasta-grupo", &grupo), "Grupo 007");

  ArgumentosDaFrase fim;
  fim.adicionar("copiadas", std::uint64_t{1234});
  fim.adicionar("revisar", std::uint64_t{0});
  fim.adicionar("iguais", std::uint64_t{1000000});
  fim.adicionar("tamanho", std::string("2,0 GB"));
  const std::string pt = traduzir_frase("diario-fim", &fim);
  // `rfind` with position 0 can match only at the very start, so this means "begins with".
  EXPECT_EQ(pt.rfind("1234 fotos e vídeos", 0), 0u) << pt;
  EXPECT_NE(pt.find("1000000 cópias"), std::string::npos) << pt;
  // The wording and the order of the parts vary by language, so only the digits and the size are
  // sought. A translation that leaves out one of these variables, or a thousands separator in any
  // language, fails here.
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    const std::string t = traduzir_frase_em(codigo, "diario-fim", &fim);
    EXPECT_NE(t.find("1234"), std::string::npos) << codigo << ": " << t;
    EXPECT_NE(t.find("1000000"), std::string::npos) << codigo << ": " << t;
    EXPECT_NE(t.find("2,0 GB"), std::string::npos) << codigo << ": " << t;
  }
  // The C locale does not leak into numbers.
  ArgumentosDaFrase grande;
  // The largest count a caller can pass. It is written by way of a double, which rounds it to
  // 2^64, and then with the shortest digits that identify that value; counts up to 2^53 keep their
  // exact digits.
  grande.adicionar("n", std::uint64_t{18446744073709551615ull});
  EXPECT_EQ(traduzir_frase("pasta-grupo", &grande), "Grupo 18446744073709552000");
}

TEST_F(Frases, VariavelQueFaltaAparecePeloNome) {
  EXPECT_EQ(traduzir_frase("erro-origem"), "Não foi possível ler a pasta escolhida: {$erro}");
  // Each variable is resolved on its own: the one that was given is filled in, and the one that
  // was not shows its name in the same text.
  ArgumentosDaFrase so_erro;
  so_erro.adicionar("erro", std::string("negado"));
  EXPECT_EQ(traduzir_frase("problema-album", &so_erro), "álbum {$album}: negado");
  // A selector without its number takes the default variant.
  ArgumentosDaFrase so_tamanho;
  so_tamanho.adicionar("tamanho", std::string("3 KB"));
  EXPECT_EQ(traduzir_frase("rel-lidos", &so_tamanho), "fotos e vídeos lidos (3 KB)");
}

// U+2068 and U+2069 are the invisible marks that Fluent implementations can put around a placeable
// to isolate text direction. In folder names or in text that is compared they would be stray
// characters, so no message may contain them in any language.
TEST_F(Frases, NenhumTextoTemMarcasDeIsolamento) {
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    // The ids come from the pt-BR bundle for every language, so a message that a language lacks is
    // still formatted, through the fallback.
    for (const auto& m : nucleo::catalogo::frases_por_idioma().front().mensagens()) {
      ArgumentosDaFrase a;
      // Together with the counts below, these must name every variable the catalogue uses. A
      // message with a new variable shows it as `{$name}` and fails the last check of the loop
      // until the name is added to one of the two lists.
      for (const char* v : {"erro", "pasta", "album", "tamanho", "caminho", "origem", "precisa", "livre", "posicao",
                            "tarefa", "detalhe", "arquivo", "motivo"}) {
        a.adicionar(v, std::string("x"));
      }
      for (const char* v : {"n", "copiadas", "revisar", "iguais", "fotos", "videos", "sem_data", "gravadas"}) {
        a.adicionar(v, std::uint64_t{3});
      }
      const std::string t = traduzir_frase_em(codigo, m.id, &a);
      EXPECT_EQ(t.find("\u2068"), std::string::npos) << codigo << " " << m.id;
      EXPECT_EQ(t.find("\u2069"), std::string::npos) << codigo << " " << m.id;
      // An opening brace followed by a dollar sign is the trace of a variable that got no value,
      // for instance a name misspelt in one translation.
      EXPECT_EQ(t.find("{$"), std::string::npos) << codigo << " " << m.id << ": " << t;
    }
  }
}

TEST(ArgumentosDaFrase, NomeRepetidoFicaComOSegundoValorEEmOrdem) {
  // Names are added out of alphabetical order on purpose: `pares()` must return them sorted, as
  // erro, n, tamanho. The second `n` replaces the first, type included, so the count 1 becomes the
  // text "dois" and three pairs remain, not four.
  ArgumentosDaFrase a;
  a.adicionar("tamanho", std::string("1 KB"));
  a.adicionar("n", std::uint64_t{1});
  a.adicionar("erro", std::string("x"));
  a.adicionar("n", std::string("dois"));
  ASSERT_EQ(a.pares().size(), 3u);
  EXPECT_EQ(a.pares()[0].first, "erro");
  EXPECT_EQ(a.pares()[1].first, "n");
  EXPECT_EQ(a.pares()[2].first, "tamanho");
  EXPECT_EQ(std::get<std::string>(*a.buscar("n")), "dois");
  // A name that was not added gives a null pointer, so a caller must test the result before
  // reading the value.
  EXPECT_EQ(a.buscar("nada"), nullptr);
}

// Fallback, over a catalogue made for the test: a message missing from a language comes from pt-BR; a language
// without a bundle falls to pt-BR; an id in neither comes back as itself.
TEST(Catalogo, CadeiaIdiomaPtBrId) {
  // `en` lacks `b`, `de` is not loaded at all and no language has `c`, which gives one case for
  // each step of the fallback. The placeable in `b` also shows that a text taken from pt-BR is
  // formatted in the usual way, here without arguments.
  const nucleo::catalogo::Idioma idiomas[] = {
      {"pt-BR", "a = A em pt\nb = B em pt { $x }\n"},
      {"en", "a = A in en\n"},
  };
  auto r = nucleo::catalogo::carregar_frases(idiomas);
  ASSERT_TRUE(r.ok()) << r.erro();
  using nucleo::catalogo::traduzir_em;
  EXPECT_EQ(traduzir_em(*r, "en", "a", nullptr), "A in en");
  EXPECT_EQ(traduzir_em(*r, "en", "b", nullptr), "B em pt {$x}");
  EXPECT_EQ(traduzir_em(*r, "de", "a", nullptr), "A em pt");
  EXPECT_EQ(traduzir_em(*r, "en", "c", nullptr), "c");
}

TEST(Catalogo, ErrosFataisDoCarregamento) {
  using nucleo::catalogo::Idioma;
  {
    // The source text beside the bad code is valid, so only the code can cause the failure. One
    // bad language makes the whole load fail, even though pt-BR is good.
    const Idioma idiomas[] = {{"pt-BR", "a = A\n"}, {"!!", "a = A\n"}};
    auto r = nucleo::catalogo::carregar_frases(idiomas);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), "código de idioma válido");
  }
  {
    const Idioma idiomas[] = {{"pt-BR", "a = A\n"}, {"en", "a = A\n-termo = T\n"}};
    auto r = nucleo::catalogo::carregar_frases(idiomas);
    ASSERT_FALSE(r.ok());
    // Only the beginning is compared: the language, the line and the column are fixed, while the
    // wording of the reason may change. The fault is in the second line of the `en` text, so the
    // position counts within that language's own source.
    EXPECT_EQ(r.erro().rfind("erro em locales/en: [ErroSintaxe { linha: 2, coluna: 1, motivo: \"", 0), 0u) << r.erro();
  }
  {
    // The repetition is within one language. The same id in two languages is normal and is what
    // the fallback relies on.
    const Idioma idiomas[] = {{"pt-BR", "a = A\nb = B\na = de novo\n"}};
    auto r = nucleo::catalogo::carregar_frases(idiomas);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), "frases repetidas no .ftl");
  }
}

// A lookup that overlaps a change of language yields the whole text in one language or the other.
TEST_F(Frases, TrocaDeIdiomaDuranteBuscasNaoMisturaIdiomas) {
  ArgumentosDaFrase a;
  a.adicionar("copiadas", std::uint64_t{5});
  a.adicionar("revisar", std::uint64_t{2});
  a.adicionar("iguais", std::uint64_t{1});
  a.adicionar("tamanho", std::string("1,0 KB"));
  // Both expected texts are made with the language passed in, before the switching thread starts,
  // so they do not depend on the current language.
  const std::string pt = traduzir_frase_em("pt-BR", "diario-fim", &a);
  const std::string de = traduzir_frase_em("de", "diario-fim", &a);
  std::atomic<bool> parar{false};
  std::thread trocador([&] {
    // Switches without pause, even steps to pt-BR and odd steps to German, so that many of the
    // lookups below overlap a change.
    for (int i = 0; !parar; ++i) nucleo::definir_idioma_atual(i % 2 ? "de" : "pt-BR");
  });
  for (int i = 0; i < 5000; ++i) {
    const std::string t = traduzir_frase("diario-fim", &a);
    // A text with the sentence of one language and a part from the other equals neither reference.
    // Which of the two comes back is left open, as it depends on timing.
    ASSERT_TRUE(t == pt || t == de) << t;
  }
  // The flag has to be set before the join, because the other thread leaves its loop only when it
  // sees it. The language it leaves behind may be either one; the fixture then restores pt-BR.
  parar = true;
  trocador.join();
}

}  // namespace

namespace {

// The bundles are shared read-only: many threads selecting plural variants at once get what one thread gets.
TEST(FrasesEmParalelo, BuscasSimultaneasComPlural) {
  // Filled by one thread before the others start and only read afterwards, so it needs no lock. It
  // holds 900 texts: counts 0 to 299, three languages for each.
  std::vector<std::string> esperado;
  for (std::uint64_t n = 0; n < 300; ++n) {
    const auto a = n_igual(n);
    for (const char* codigo : {"fr", "ar", "pt-BR"}) esperado.push_back(traduzir_frase_em(codigo, "rel-iguais", &a));
  }
  std::vector<std::thread> threads;
  // The threads only count mismatches, and the single check comes after the joins, so a failure
  // gives one total and not thousands of messages.
  std::atomic<int> diferentes{0};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      // Each thread walks the expected list with its own index. Counts and languages must
      // therefore be visited in exactly the order used to fill the list, count first and then fr,
      // ar, pt-BR.
      std::size_t i = 0;
      for (std::uint64_t n = 0; n < 300; ++n) {
        const auto a = n_igual(n);
        for (const char* codigo : {"fr", "ar", "pt-BR"}) {
          if (traduzir_frase_em(codigo, "rel-iguais", &a) != esperado[i++]) ++diferentes;
        }
      }
    });
  }
  // All threads must finish before the total is read, and before the lists they hold by reference
  // go out of scope.
  for (auto& t : threads) t.join();
  EXPECT_EQ(diferentes.load(), 0);
}

}  // namespace
