// organizar over a stand-in organiser: the options it passes, its reply, its errors and cancelling a run.
#include <future>

#include "apoio.hpp"
#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/json_caminho.hpp"

namespace {

using nlohmann::json;
using ResultadoMotor = nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro>;

fotos::ResultadoOrganizacao um_resultado() {
  fotos::ResultadoOrganizacao r;
  r.pasta = "/destino/Biblioteca (2)";
  r.relatorio = "/destino/Biblioteca (2)/relatorio.html";
  r.copiadas = 10;
  r.bytes = 2000;
  r.datas_gravadas = 3;
  r.datas_ajustadas = 4;
  r.sem_data = 1;
  r.para_revisar = 2;
  r.albuns = 5;
  r.iguais_deixadas = 6;
  r.bytes_economizados = 700;
  r.problemas = {{"/fotos/a.jpg", "sem permissão"}, {"/x/t.zip › b.jpg", "CRC \"ruim\""}};
  return r;
}

struct Organizar : ::testing::Test {
  teste::Registro registro;
  qorvel_photos_app::Servicos servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  std::optional<fotos::OpcoesOrganizar> opcoes;
  int chamadas = 0;

  void SetUp() override {
    servicos.organizar = [this](const fotos::Analise&, const fotos::OpcoesOrganizar& o, fotos::Diario&,
                                const std::atomic<bool>&, fotos::Progresso& p) -> ResultadoMotor {
      ++chamadas;
      opcoes = o;
      p.informar({fotos::Etapa::copiando, 1, 1, ""});
      return um_resultado();
    };
  }
  void abrir() { estado.analise->travar().analise().emplace().itens.push_back(teste::item("a.jpg")); }
  qorvel_photos_app::Resposta organizar(std::string destino = "/destino", bool separar = true, bool usar = false) {
    return teste::chamar(estado, servicos, "organizar",
                         {{"destino", destino}, {"separarParecidas", separar}, {"usarDataDoArquivo", usar}});
  }
};

TEST_F(Organizar, NadaAbertoRespondeAFraseENaoRodaNada) {
  const auto r = organizar();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, "\"" + nucleo::traduzir_frase("erro-nada-aberto") + "\"");
  EXPECT_EQ(chamadas, 0);
}

// A run whose reports did not fit on the disk is still a run: the reply carries its counts and problems, and names
// the reports missing and why (a reply, not an error).
TEST_F(Organizar, RelatoriosNaoGravadosVemNaResposta) {
  servicos.organizar = [](const fotos::Analise&, const fotos::OpcoesOrganizar&, fotos::Diario&,
                          const std::atomic<bool>&, fotos::Progresso&) -> ResultadoMotor {
    auto r = um_resultado();
    r.relatorios_nao_gravados = {"/destino/Biblioteca (2)/relatorio.json", "/destino/Biblioteca (2)/caf\xe9.html"};
    r.erro_relatorios = "No space left on device";
    return r;
  };
  abrir();
  const auto r = organizar();
  ASSERT_TRUE(r.ok) << r.json;
  const auto j = teste::ler(r.json);
  EXPECT_EQ(j["copiadas"], 10);
  EXPECT_EQ(j["problemas"].size(), 2u);
  EXPECT_EQ(j["relatorios_nao_gravados"],
            json::array({"/destino/Biblioteca (2)/relatorio.json", "/destino/Biblioteca (2)/caf\ufffd.html"}));
  EXPECT_EQ(j["erro_relatorios"], "No space left on device");
}

TEST_F(Organizar, ChavesDaRespostaEmOrdemEAAnaliseFicaAberta) {
  abrir();
  const auto r = organizar("/destino com espaço ", false, true);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.json,
            "{\"pasta\":\"/destino/Biblioteca (2)\",\"relatorio\":\"/destino/Biblioteca (2)/relatorio.html\","
            "\"copiadas\":10,\"bytes\":2000,\"datas_gravadas\":3,\"datas_ajustadas\":4,\"sem_data\":1,"
            "\"para_revisar\":2,\"albuns\":5,\"iguais_deixadas\":6,\"bytes_economizados\":700,\"problemas\":["
            "{\"item\":\"/fotos/a.jpg\",\"motivo\":\"sem permissão\"},"
            "{\"item\":\"/x/t.zip › b.jpg\",\"motivo\":\"CRC \\\"ruim\\\"\"}],"
            "\"interrompida\":false,\"nao_copiadas\":0,\"relatorios_nao_gravados\":[],\"erro_relatorios\":null}");
  ASSERT_TRUE(opcoes);
  EXPECT_EQ(opcoes->destino, fotos::Caminho("/destino com espaço "));
  EXPECT_FALSE(opcoes->separarParecidas);
  EXPECT_TRUE(opcoes->usarDataDoArquivo);
  ASSERT_EQ(registro.eventos().size(), 1u);
  EXPECT_EQ(registro.eventos()[0].first, "organizando");
  // A second run into another folder needs no new analysis.
  EXPECT_TRUE(organizar("/outro").ok);
  EXPECT_EQ(chamadas, 2);
  EXPECT_TRUE(estado.analise->travar().analise().has_value());
}

// A destination that names no folder, or one that does not start at the root (it would land wherever the program
// happens to run), is refused before any run, in the organiser's words for a destination it cannot write to. The
// next organizar runs as usual.
TEST_F(Organizar, DestinoVazioOuRelativoEhRecusadoAntesDaRodada) {
  abrir();
  const struct {
    const char* destino;
    const char* frase;
    const char* mostrado;
  } casos[] = {
      {"", "erro-caminho-vazio", nullptr},
      {" ", "erro-caminho-relativo", " "},
      {" /destino", "erro-caminho-relativo", " /destino"},
      {"relativo/pasta", "erro-caminho-relativo", "relativo/pasta"},
      {"./x", "erro-caminho-relativo", "./x"},
      {"~/Imagens", "erro-caminho-relativo", "~/Imagens"},
      {"caf\xe9", "erro-caminho-relativo", "caf\uFFFD"},
  };
  for (const char* idioma : {"pt-BR", "ja"}) {
    nucleo::definir_idioma_atual(idioma);
    for (const auto& c : casos) {
      nucleo::ArgumentosDaFrase motivo;
      if (c.mostrado) motivo.adicionar("caminho", std::string(c.mostrado));
      nucleo::ArgumentosDaFrase args;
      args.adicionar("erro", nucleo::traduzir_frase_em(idioma, c.frase, &motivo));
      const auto r = organizar(c.destino);
      EXPECT_FALSE(r.ok) << c.destino;
      EXPECT_EQ(teste::ler(r.json), nucleo::traduzir_frase_em(idioma, "erro-destino", &args)) << c.destino;
    }
  }
  nucleo::definir_idioma_atual("pt-BR");
  EXPECT_EQ(chamadas, 0);
  EXPECT_TRUE(registro.eventos().empty());
  EXPECT_TRUE(organizar("/destino").ok);
  EXPECT_EQ(chamadas, 1);
}

TEST_F(Organizar, FalhaDoOrganizadorEhSeuTexto) {
  abrir();
  servicos.organizar = [](const auto&, const auto&, auto&, const auto&, auto&) -> ResultadoMotor {
    return nucleo::Falha{fotos::Erro::destino("Read-only file system")};
  };
  const auto r = organizar();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, json(fotos::Erro::destino("Read-only file system").mostrar()).dump());
}

TEST_F(Organizar, CaminhosQueNaoSaoUtf8IdaEVoltaSemPerda) {
  abrir();
  servicos.organizar = [this](const auto&, const fotos::OpcoesOrganizar& o, auto&, const auto&,
                              auto&) -> ResultadoMotor {
    opcoes = o;
    auto r = um_resultado();
    r.pasta = o.destino / "Biblioteca";
    r.relatorio = o.destino / "Biblioteca" / "relat\xf3rio.html";
    r.problemas = {{"/fotos/caf\xe9.jpg", "sem permiss\xe3o"}};
    return r;
  };
  // The destination as the page sends it back: a Latin-1 byte in the text form of paths.
  const auto r = teste::chamar(estado, servicos, "organizar",
                               nucleo::ler_json_com_caminhos(R"({"destino":"/destino/caf\udce9",)"
                                                             R"("separarParecidas":true,"usarDataDoArquivo":false})"));
  ASSERT_TRUE(r.ok) << r.json;
  ASSERT_TRUE(opcoes);
  EXPECT_EQ(opcoes->destino.native(), "/destino/caf\xe9");
  // The library and its report are opened by the page later: every byte comes back. A problem's file is only shown.
  EXPECT_EQ(
      r.json.substr(0, r.json.find(",\"copiadas\"")),
      R"({"pasta":"/destino/caf\udce9/Biblioteca","relatorio":"/destino/caf\udce9/Biblioteca/relat\udcf3rio.html")");
  const std::string problema = "{\"item\":\"/fotos/caf\uFFFD.jpg\",\"motivo\":\"sem permiss\uFFFDo\"}";
  EXPECT_NE(r.json.find(problema), std::string::npos) << r.json;
}

TEST_F(Organizar, LimpaUmCancelamentoAnteriorAntesDeComecar) {
  abrir();
  bool visto = true;
  servicos.organizar = [&](const auto&, const auto&, auto&, const std::atomic<bool>& c, auto&) -> ResultadoMotor {
    visto = c.load();
    return um_resultado();
  };
  (void)teste::chamar(estado, servicos, "cancelar");
  EXPECT_TRUE(organizar().ok);
  EXPECT_FALSE(visto);
}

TEST(OrganizarNoPool, CancelarTerminaARodadaComRespostaDeSucesso) {
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  estado.analise->travar().analise().emplace();
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = teste::servicos_em_linha(registro);
  servicos.executar = pool.executor();
  std::promise<void> comecou;
  servicos.organizar = [&](const auto&, const auto&, auto&, const std::atomic<bool>& cancelar,
                           auto&) -> ResultadoMotor {
    comecou.set_value();
    while (!cancelar.load()) std::this_thread::yield();
    fotos::ResultadoOrganizacao r;
    r.pasta = "/d/Biblioteca";
    r.relatorio = "/d/Biblioteca/relatorio.html";
    r.copiadas = 1;
    return r;
  };
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(
      estado, servicos,
      {"organizar",
       {{"destino", "/d"}, {"separarParecidas", false}, {"usarDataDoArquivo", false}},
       registro.responder()}));
  comecou.get_future().wait();
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(estado, servicos, {"cancelar", {}, registro.responder()}));
  const auto respostas = registro.esperar(2);
  EXPECT_EQ(respostas[0].json, "null");
  EXPECT_TRUE(respostas[1].ok);
  EXPECT_EQ(teste::ler(respostas[1].json)["copiadas"], 1);
}

}  // namespace

#include "imagens_teste.hpp"
#include "nucleo/hash.hpp"

namespace {

// An analysis made by hand of one dated photo in PASTA/origem, left open in `estado`.
void abrir_uma_foto(qorvel_photos_app::Estado& estado, const std::filesystem::path& pasta) {
  const auto foto = pasta / "origem" / "IMG_20210305_140709.jpg";
  const auto bytes = teste::jpeg_gradiente(64, 48);
  teste::gravar(foto, bytes);
  auto g = estado.analise->travar();
  auto& a = g.analise().emplace();
  a.origens = {pasta / "origem"};
  auto item = teste::item(foto.filename().string(), fotos::FonteData::nome, teste::data(2021, 3, 5, 14, 7, 9));
  item.onde = fotos::Disco{foto};
  item.tamanho = bytes.size();
  item.sha256 = nucleo::hash_bytes(bytes);
  a.itens.push_back(item);
  a.unicas = {0};
  a.resumo.arquivos = a.resumo.fotos = 1;
  a.resumo.bytes = bytes.size();
  a.resumo.por_fonte[fotos::FonteData::nome] = 1;
}

qorvel_photos_app::Resposta organizar_em(qorvel_photos_app::Estado& estado, const qorvel_photos_app::Servicos& servicos,
                                         const std::filesystem::path& destino) {
  return teste::chamar(estado, servicos, "organizar",
                       {{"destino", destino.string()}, {"separarParecidas", false}, {"usarDataDoArquivo", false}});
}

TEST(OrganizarDeVerdade, AnaliseFeitaAMaoNumaBibliotecaNova) {
  teste::PastaTemporaria pasta;
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  auto servicos = qorvel_photos_app::servicos_do_sistema(registro.emissor(), [](std::function<void()> f) { f(); });
  abrir_uma_foto(estado, pasta.caminho());
  std::filesystem::create_directories(pasta.caminho() / "destino");
  const auto r = organizar_em(estado, servicos, pasta.caminho() / "destino");
  ASSERT_TRUE(r.ok) << r.json;
  const auto j = teste::ler(r.json);
  EXPECT_EQ(j["copiadas"], 1);
  EXPECT_TRUE(std::filesystem::is_directory(j["pasta"].get<std::string>()));
  EXPECT_TRUE(std::filesystem::is_regular_file(j["relatorio"].get<std::string>()));
  const auto eventos = registro.eventos();
  ASSERT_FALSE(eventos.empty());
  EXPECT_EQ(eventos.back().first, "organizando");
  EXPECT_EQ(teste::ler(eventos.back().second)["feitos"], teste::ler(eventos.back().second)["total"]);
  EXPECT_TRUE(estado.analise->travar().analise().has_value());
}

// `n` videos of one minute, of `tamanho` bytes and more, each of other bytes.
void gravar_videos(const std::filesystem::path& origem, int n, std::size_t tamanho) {
  for (int i = 0; i < n; ++i) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "VID_20210305_1407%02d.mp4", i);
    teste::gravar(origem / nome,
                  std::vector<std::uint8_t>(tamanho + static_cast<std::size_t>(i), static_cast<std::uint8_t>(i)));
  }
}

// The whole road on real files: analisar a folder, then organizar it, stopped after some files by the page's
// cancelar or by the window closing (which sets the same flag), or not at all. The reply and relatorio.json say
// whether the run was stopped and how many kept files it left uncopied.
TEST(OrganizarDeVerdade, ParadaNoMeioChegaARespostaEAoRelatorio) {
  constexpr int ARQUIVOS = 12;
  enum class Parada { nenhuma, cancelar, janela_fechada };
  const struct {
    Parada como;
    int quando;  // the file whose report (before it is handed over) brings the stop
  } casos[] = {{Parada::nenhuma, 0}, {Parada::cancelar, 5}, {Parada::janela_fechada, 5}, {Parada::cancelar, 0}};
  teste::PastaTemporaria pasta;
  const auto origem = pasta.caminho() / "origem";
  gravar_videos(origem, ARQUIVOS, 1000);
  int n = 0;
  for (const auto& c : casos) {
    const std::string caso = std::to_string(static_cast<int>(c.como)) + "@" + std::to_string(c.quando);
    teste::Registro registro;
    qorvel_photos_app::Estado estado;
    qorvel_photos_app::PoolBloqueante pool;
    auto servicos = qorvel_photos_app::servicos_do_sistema(registro.emissor(), pool.executor());
    // Every progress report goes out (a clock that moves a second per reading), and the one of the chosen file
    // stops the run the way the page or the window would.
    auto agora = std::make_shared<std::atomic<std::int64_t>>(0);
    servicos.relogio = [agora] {
      return std::chrono::steady_clock::time_point(std::chrono::seconds(agora->fetch_add(1) + 1000));
    };
    const auto emitir = registro.emissor();
    auto entregues = std::make_shared<int>(0);
    servicos.emitir = [&, emitir, entregues](std::string_view evento, const std::string& dados) {
      emitir(evento, dados);
      // The reports that name a file come before each file is handed over.
      if (evento != "organizando" || teste::ler(dados)["atual"] == "") return;
      if (c.como == Parada::nenhuma || (*entregues)++ != c.quando) return;
      if (c.como == Parada::cancelar) {
        qorvel_photos_app::despachar_comando(estado, servicos, {"cancelar", {}, [](qorvel_photos_app::Resposta) {}});
      } else {
        estado.execucoes->parar_todas();
      }
    };
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(
        estado, servicos, {"analisar", {{"origens", {origem.string()}}}, registro.responder()}));
    auto respostas = registro.esperar(1);
    ASSERT_TRUE(respostas[0].ok) << respostas[0].json;
    ASSERT_EQ(teste::ler(respostas[0].json)["unicas"], ARQUIVOS);
    const auto destino = pasta.caminho() / ("destino" + std::to_string(n++));
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(
        estado, servicos,
        {"organizar",
         {{"destino", destino.string()}, {"separarParecidas", false}, {"usarDataDoArquivo", false}},
         registro.responder()}));
    respostas = registro.esperar(2);
    ASSERT_TRUE(respostas[1].ok) << caso << ": " << respostas[1].json;
    const auto j = teste::ler(respostas[1].json);
    const auto bytes = apoio::ler(std::filesystem::path(j["pasta"].get<std::string>()) / "relatorio.json");
    const auto relatorio = teste::ler(std::string(bytes.begin(), bytes.end()));
    const auto copiadas = j["copiadas"].get<std::uint64_t>();
    const auto nao_copiadas = j["nao_copiadas"].get<std::uint64_t>();
    EXPECT_EQ(j["interrompida"], c.como != Parada::nenhuma) << caso;
    EXPECT_TRUE(j["problemas"].empty()) << caso;
    EXPECT_EQ(copiadas + nao_copiadas, static_cast<std::uint64_t>(ARQUIVOS)) << caso;
    if (c.como == Parada::nenhuma) {
      EXPECT_EQ(nao_copiadas, 0u);
    } else {
      // Nothing from the reported file on was begun.
      EXPECT_GE(nao_copiadas, static_cast<std::uint64_t>(ARQUIVOS - c.quando)) << caso;
    }
    // The same in relatorio.json, where the files not copied have no copy.
    EXPECT_EQ(relatorio["resultado"]["interrompida"], j["interrompida"]) << caso;
    EXPECT_EQ(relatorio["resultado"]["nao_copiadas"], nao_copiadas) << caso;
    std::uint64_t sem_copia = 0;
    for (const auto& foto : relatorio["fotos"]) sem_copia += foto["copia"].is_null() ? 1 : 0;
    EXPECT_EQ(sem_copia, nao_copiadas) << caso;
  }
}

// The page stops a run after a few files, over and over, on a machine fast enough that every report after the
// first comes within the reporter's interval (a clock that stands still): the last event of each run, stopped or
// not, is always the run's final count (the files it settled, of all), never the first file's report.
TEST(OrganizarDeVerdade, UltimoEventoDeUmaRodadaParadaEhSuaContagemFinal) {
  constexpr int ARQUIVOS = 48;
  constexpr int VEZES = 50;
  teste::PastaTemporaria pasta;
  const auto origem = pasta.caminho() / "origem";
  gravar_videos(origem, ARQUIVOS, 500);
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = qorvel_photos_app::servicos_do_sistema(registro.emissor(), pool.executor());
  std::mutex trava;
  std::vector<std::string> eventos;  // of the run going on
  servicos.emitir = [&](std::string_view evento, const std::string& dados) {
    std::lock_guard t(trava);
    if (evento == "organizando") eventos.push_back(dados);
  };
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(
      estado, servicos, {"analisar", {{"origens", {origem.string()}}}, registro.responder()}));
  auto respostas = registro.esperar(1);
  ASSERT_TRUE(respostas[0].ok) << respostas[0].json;
  // The reporter reads the clock at every report: the stop comes at a reading that differs from run to run.
  auto leituras = std::make_shared<std::atomic<int>>(0);
  auto parar_na = std::make_shared<std::atomic<int>>(0);
  servicos.relogio = [&estado, leituras, parar_na] {
    if (leituras->fetch_add(1) + 1 == parar_na->load()) estado.execucoes->cancelar();
    return std::chrono::steady_clock::time_point(std::chrono::hours(1000));
  };
  int paradas_com_copias = 0;
  for (int i = 0; i < VEZES; ++i) {
    {
      std::lock_guard t(trava);
      eventos.clear();
    }
    leituras->store(0);
    parar_na->store(4 + (i * 7) % 80);
    const auto destino = pasta.caminho() / ("destino" + std::to_string(i));
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(
        estado, servicos,
        {"organizar",
         {{"destino", destino.string()}, {"separarParecidas", false}, {"usarDataDoArquivo", false}},
         registro.responder()}));
    respostas = registro.esperar(static_cast<std::size_t>(i) + 2);
    ASSERT_TRUE(respostas.back().ok) << respostas.back().json;
    const auto j = teste::ler(respostas.back().json);
    const auto feitos = ARQUIVOS - j["nao_copiadas"].get<std::uint64_t>();
    paradas_com_copias += j["interrompida"].get<bool>() && feitos > 0 ? 1 : 0;
    std::lock_guard t(trava);
    ASSERT_FALSE(eventos.empty()) << i;
    const auto ultimo = teste::ler(eventos.back());
    EXPECT_EQ(ultimo["etapa"], "copiando") << i;
    EXPECT_EQ(ultimo["total"], ARQUIVOS) << i;
    EXPECT_EQ(ultimo["feitos"].get<std::uint64_t>(), feitos)
        << i << ": " << eventos.back() << " after " << respostas.back().json;
  }
  // How many files a stop leaves settled depends on the copying threads (a late stop may even come after the end);
  // some stopped runs must have settled some, or the first file's report would pass for the final count.
  EXPECT_GT(paradas_com_copias, 0);
}

// A destination inside the source is refused as any failure of the organiser is: its text in the user's language,
// nothing written, the analysis still open.
TEST(OrganizarDeVerdade, DestinoDentroDaOrigemEhRecusadoSemGravarNada) {
  teste::PastaTemporaria pasta;
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  auto servicos = qorvel_photos_app::servicos_do_sistema(registro.emissor(), [](std::function<void()> f) { f(); });
  abrir_uma_foto(estado, pasta.caminho());
  const auto destino = pasta.caminho() / "origem" / "biblioteca";
  const auto r = organizar_em(estado, servicos, destino);
  ASSERT_FALSE(r.ok) << r.json;
  nucleo::ArgumentosDaFrase na_origem;
  na_origem.adicionar("origem", "\u2066" + (pasta.caminho() / "origem").string() + "\u2069");
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", nucleo::traduzir_frase("erro-destino-na-origem", &na_origem));
  EXPECT_EQ(teste::ler(r.json), nucleo::traduzir_frase("erro-destino", &args));
  EXPECT_FALSE(std::filesystem::exists(destino));
  EXPECT_TRUE(estado.analise->travar().analise().has_value());
}

}  // namespace
