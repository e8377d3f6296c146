// Paths that are not UTF-8 (a Latin-1 folder name, legal on Linux) through the command layer: read from the page's
// text form, handed to the engines as the same bytes, and sent back in that form.
#include <algorithm>
#include <filesystem>

#include "apoio.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "imagens_teste.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace {

using nlohmann::json;

// Arguments as the window reads the page's JSON text.
json argumentos(const std::string& texto) {
  // Invalid JSON yields a discarded value instead of an exception, so it is checked here;
  // otherwise a typo in a test's text would show up later as an odd refusal by the command.
  auto j = nucleo::ler_json_com_caminhos(texto);
  EXPECT_FALSE(j.is_discarded()) << texto;
  return j;
}

TEST(CaminhosNaoUtf8, SoOsArgumentosDeCaminhoAceitamBytesEscapados) {
  teste::Registro registro;
  auto servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  std::vector<fotos::Caminho> origens;
  servicos.analisar = [&](const std::vector<fotos::Caminho>& o, const auto&,
                          auto&) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
    origens = o;
    // An empty analysis is enough for a successful reply; only the origins received matter here.
    return fotos::Analise{};
  };
  std::string aberto;
  servicos.abrir = [&](const std::string& alvo) -> nucleo::Resultado<nucleo::Nada, std::string> {
    aberto = alvo;
    return nucleo::Nada{};
  };
  teste::PastaTemporaria pasta;
  const std::string latin1 = (pasta.caminho() / "caf\xe9").native();
  // The folder has to exist because `abrir` refuses local paths that do not.
  std::filesystem::create_directories(latin1);

  EXPECT_TRUE(teste::chamar(estado, servicos, "analisar",
                            argumentos(R"({"origens":["/a/caf\udce9","/b",")" + pasta.caminho().native() + "\"]}"))
                  .ok);
  // The engine must see the single byte 0xE9, not the escape and not its UTF-8 encoding, or it
  // would look for a folder that is not there.
  EXPECT_EQ(origens, (std::vector<fotos::Caminho>{"/a/caf\xe9", "/b", pasta.caminho()}));
  const auto r = teste::chamar(estado, servicos, "abrir",
                               argumentos("{\"caminho\":" + nucleo::literal_json_de_caminho(latin1) + "}"));
  EXPECT_TRUE(r.ok) << r.json;
  // The opener likewise receives the bytes on disk rather than the page's form.
  EXPECT_EQ(aberto, latin1);

  // Every other argument is text, and says so.
  const struct {
    const char* comando;
    std::string args;
    std::string erro;
  } recusados[] = {
      {"definir_idioma", R"({"codigo":"pt\udce9"})",
       "invalid argument `codigo` of command `definir_idioma`: expected a string, found a path with bytes that are "
       "not UTF-8"},
      {"previa", R"({"aba":"iguais\udce9","inicio":0,"quantos":1})",
       "invalid argument `aba` of command `previa`: expected a string, found a path with bytes that are not UTF-8"},
  };
  for (const auto& c : recusados) {
    const auto recusa = teste::chamar(estado, servicos, c.comando, argumentos(c.args));
    EXPECT_FALSE(recusa.ok);
    // The whole message is compared. It describes the value instead of quoting it, since bytes
    // that are not UTF-8 cannot be put into a JSON string as they are.
    EXPECT_EQ(teste::ler(recusa.json), c.erro);
  }
}

// An escaped NUL ends a path at the system's door ("/x/dest\u0000/outro" is "/x/dest" to it): the engines would use
// another path than the one checked and shown. Such a source or destination is refused before anything runs.
TEST(CaminhosComNul, OrigensEDestinoSaoRecusados) {
  teste::Registro registro;
  auto servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  // Counters show whether an engine was reached, which the error reply alone would not prove.
  int analises = 0, organizacoes = 0;
  servicos.analisar = [&](const std::vector<fotos::Caminho>&, const auto&,
                          auto&) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
    ++analises;
    return fotos::Analise{};
  };
  servicos.organizar = [&](const fotos::Analise&, const fotos::OpcoesOrganizar&, fotos::Diario&, const auto&,
                           auto&) -> nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro> {
    ++organizacoes;
    return fotos::ResultadoOrganizacao{};
  };
  // Opens an empty analysis so that the lack of one cannot be the reason `organizar` stops; the
  // refusal has to come from the destination.
  estado.analise->travar().analise().emplace();
  teste::PastaTemporaria pasta;
  const std::string raiz = pasta.caminho().native();
  // Three places for the NUL: in a plain text path, in a path that also has an escaped byte, and
  // in the second origin after a good one. The second case shows that a path of either kind goes
  // through the same check.
  const struct {
    const char* comando;
    std::string args;
    // Only the start of the message. When the path is plain text the message goes on to quote it,
    // and it contains the temporary folder's name, which the table leaves out.
    std::string erro;
  } recusados[] = {
      {"organizar",
       R"({"destino":")" + raiz + R"(/dest\u0000/outro","separarParecidas":false,"usarDataDoArquivo":false})",
       "invalid argument `destino` of command `organizar`: expected a path without NUL bytes, found string \""},
      {"organizar", R"({"destino":"/x/caf\udce9\u0000","separarParecidas":false,"usarDataDoArquivo":false})",
       "invalid argument `destino` of command `organizar`: expected a path without NUL bytes, found a path with "
       "bytes that are not UTF-8"},
      {"analisar", R"({"origens":["/a",")" + raiz + R"(/dest\u0000/outro"]})",
       "invalid argument `origens` of command `analisar`: expected a path without NUL bytes, found string \""},
  };
  for (const auto& c : recusados) {
    const auto recusa = teste::chamar(estado, servicos, c.comando, argumentos(c.args));
    EXPECT_FALSE(recusa.ok) << c.args;
    // These refusals are a bare JSON string, unlike the engine errors, which are objects with a
    // code. `get` would throw if an object came back.
    const auto texto = teste::ler(recusa.json).get<std::string>();
    EXPECT_TRUE(texto.starts_with(c.erro)) << texto;
  }
  EXPECT_EQ(analises, 0);
  EXPECT_EQ(organizacoes, 0);
  // This is the folder a path cut at the NUL would have named, so its absence shows that nothing
  // was created under the shortened name.
  EXPECT_FALSE(std::filesystem::exists(pasta.caminho() / "dest"));
  // The same paths without the NUL are taken.
  EXPECT_TRUE(teste::chamar(estado, servicos, "analisar", argumentos(R"({"origens":["/a/dest/outro"]})")).ok);
  // The counter goes from 0 to 1, which also proves that the stub was connected during the
  // refusals above.
  EXPECT_EQ(analises, 1);
}

// Lists files and folders at any depth, relative to `raiz`, as raw bytes. The directory iterator
// promises no order, so callers have to search the result and not index it.
std::vector<std::string> nomes_sob(const std::filesystem::path& raiz) {
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::recursive_directory_iterator(raiz))
    nomes.push_back(std::filesystem::relative(e.path(), raiz).native());
  return nomes;
}

TEST(CaminhosNaoUtf8, AnalisaUmaPastaLatin1EOrganizaNumDestinoLatin1) {
  teste::PastaTemporaria pasta;
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  // Uses the real services, so files are actually read and copied; only the executor is replaced,
  // to run the jobs inline.
  auto servicos = qorvel_photos_app::servicos_do_sistema(registro.emissor(), [](std::function<void()> f) { f(); });
  const auto origem = pasta.caminho() / "caf\xe9";
  // The last argument differs in each of the three images, so that they are not taken for copies
  // of one another and `unicas` can be 3.
  teste::gravar(origem / "IMG_20210305_140709.jpg", teste::jpeg_gradiente(64, 48, 1));
  teste::gravar(origem / "f\xe9rias" / "IMG_20190102_101010.jpg", teste::jpeg_gradiente(64, 48, 2));
  // The bad byte is in the file name itself here, so it has to be handled in the copy's name and
  // not only in the folders on the way to it.
  teste::gravar(origem / "f\xe9rias" / "f\xf3to.jpg", teste::jpeg_gradiente(64, 48, 3));
  const auto destino = pasta.caminho() / "destino \xe0";
  std::filesystem::create_directories(destino);

  // Both paths as the picker gave them to the page, and as the page sends them back.
  const auto analise =
      teste::chamar(estado, servicos, "analisar",
                    argumentos("{\"origens\":[" + nucleo::literal_json_de_caminho(origem.native(), true) + "]}"));
  ASSERT_TRUE(analise.ok) << analise.json;
  // Three kept photos means the walk also entered the nested folder whose name is not UTF-8.
  EXPECT_EQ(teste::ler(analise.json)["unicas"], 3);

  const auto r = teste::chamar(estado, servicos, "organizar",
                               argumentos("{\"destino\":" + nucleo::literal_json_de_caminho(destino.native(), true) +
                                          R"(,"separarParecidas":false,"usarDataDoArquivo":false})"));
  ASSERT_TRUE(r.ok) << r.json;
  EXPECT_NE(r.json.find(R"("pasta":"/)"), std::string::npos);
  EXPECT_NE(r.json.find(R"(/destino \udce0/)"), std::string::npos) << r.json;
  // A plain JSON parse would reject the lone surrogate, so the reply is read with the same reader
  // the arguments use and the paths are then turned back into bytes.
  const auto resposta = nucleo::ler_json_com_caminhos(r.json);
  const auto biblioteca = nucleo::bytes_do_caminho(resposta["pasta"]);
  const auto relatorio = nucleo::bytes_do_caminho(resposta["relatorio"]);
  ASSERT_TRUE(biblioteca && relatorio) << r.json;
  // The library is a new folder directly inside the chosen destination, not the destination
  // itself.
  EXPECT_EQ(fotos::Caminho(*biblioteca).parent_path(), destino);
  EXPECT_TRUE(std::filesystem::is_regular_file(*relatorio));
  EXPECT_EQ(resposta["copiadas"], 3);

  // Inside the library every name is UTF-8: a byte that is not becomes U+FFFD in the copy's name.
  const auto nomes = nomes_sob(*biblioteca);
  for (const auto& n : nomes) EXPECT_TRUE(nucleo::utf8_valido(n)) << n;
  // The source name has byte 0xF3 between "f" and "to.jpg", so the copy ends in f, U+FFFD, to.jpg.
  // Only the ending is compared, which leaves the folder and anything put before the name open.
  EXPECT_NE(std::find_if(nomes.begin(), nomes.end(), [](const std::string& n) { return n.ends_with("f\uFFFDto.jpg"); }),
            nomes.end());
}

}  // namespace
