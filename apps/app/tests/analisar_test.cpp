// analisar over a stand-in engine: the reply, the coded errors, the slot, the cancel flag and failed jobs.
#include <future>

#include "apoio.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"

namespace {

using fotos::Erro;
using fotos::FonteData;
using nlohmann::json;
using Motor = qorvel_photos_app::MotorAnalise;
using ResultadoMotor = nucleo::Resultado<fotos::Analise, Erro>;

// Builds the smallest analysis the reply can describe: one item, kept through index 0 of `unicas`.
// The item takes the default source `nenhuma`, yet `por_fonte` stays empty, a difference the
// `sem_data` test relies on.
fotos::Analise uma_analise(std::string nome) {
  fotos::Analise a;
  a.itens.push_back(teste::item(std::move(nome)));
  a.unicas = {0};
  a.resumo.arquivos = 1;
  return a;
}

// Fixture whose jobs run inline, so a reply is there as soon as `analisar` returns. `servicos` is
// built from `registro` and keeps a pointer to it through the emitter, so `registro` has to be
// declared first.
struct Analisar : ::testing::Test {
  teste::Registro registro;
  qorvel_photos_app::Servicos servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  std::vector<std::vector<fotos::Caminho>> pedidos;

  // Swaps the engine for one that returns whatever `f` returns. It can be called again within a
  // test, and the next `analisar` then uses the new result while `estado` and `pedidos` carry
  // over.
  void motor(std::function<ResultadoMotor()> f) {
    servicos.analisar = [this, f](const std::vector<fotos::Caminho>& origens, const std::atomic<bool>&,
                                  fotos::Progresso&) -> ResultadoMotor {
      // The origins are recorded before `f` runs, so a call whose engine throws is counted too. A
      // refused call leaves `pedidos` as it was.
      pedidos.push_back(origens);
      return f();
    };
  }
  qorvel_photos_app::Resposta analisar(json origens = json::array({"/fotos"})) {
    return teste::chamar(estado, servicos, "analisar", {{"origens", origens}});
  }
  // Name of the first item in the open analysis, or an empty string when the slot is empty. The
  // guard lives until the name has been copied out, so the item cannot change during the read.
  std::string nome_aberto() {
    auto g = estado.analise->travar();
    return g.analise() ? g.analise()->itens.at(0).nome : "";
  }
};

TEST_F(Analisar, RespostaTrazResumoContagensEAlbuns) {
  motor([] {
    fotos::Analise a;
    // Three kept items carry Viagem twice, plus Natal, Ávila and natal. The reply should list four
    // distinct names in byte order: N (0x4E), V (0x56), n (0x6E), then Á, whose first UTF-8 byte
    // is 0xC3. Case is not folded, so Natal and natal remain separate.
    const char* albuns[][2] = {{"Viagem", "Natal"}, {"Viagem", "Ávila"}, {"natal", ""}};
    for (auto& par : albuns) {
      auto i = teste::item("x.jpg");
      for (const char* n : par)
        if (*n) i.albuns.insert(n);
      a.itens.push_back(i);
    }
    auto fora = teste::item("copia.jpg");
    fora.albuns = {"Só da cópia"};
    a.itens.push_back(fora);  // not kept: its albums are not listed
    a.unicas = {0, 1, 2};
    // Positional values, so they depend on the order of the fields in the summary. The summary's
    // own album count is 3 while the list has 4 names, which shows that the reply copies the count
    // and builds the list separately from the items.
    a.resumo = {10, 8, 2, 5000, 1, 100, 2, 1, {{FonteData::nome, 4}, {FonteData::exif, 3}}, 4, 3, 1, 0};
    return a;
  });
  const auto r = analisar();
  EXPECT_TRUE(r.ok);
  // The raw text is compared rather than parsed JSON, so the order of the keys is part of what is
  // checked. `por_fonte` comes out sorted by name, exif before nome, although the engine gave them
  // the other way round.
  EXPECT_EQ(r.json,
            "{\"resumo\":{\"arquivos\":10,\"fotos\":8,\"videos\":2,\"bytes\":5000,\"copias_iguais\":1,"
            "\"bytes_iguais\":100,\"parecidas\":2,\"grupos_parecidas\":1,\"por_fonte\":{\"exif\":3,\"nome\":4},"
            "\"datas_corrigidas\":4,\"albuns\":3,\"zips\":1,\"com_problema\":0},\"unicas\":3,\"sem_data\":0,"
            "\"albuns\":[\"Natal\",\"Viagem\",\"natal\",\"Ávila\"]}");
  // The slot keeps the whole analysis, including the item that is not in `unicas`; only the reply
  // is reduced.
  EXPECT_EQ(estado.analise->travar().analise()->itens.size(), 4u);
}

TEST_F(Analisar, SemDataEMapaDeFontesVazio) {
  motor([] {
    auto a = uma_analise("a.jpg");
    // `sem_data` is read from the `nenhuma` entry of this map, not counted from the items: the
    // analysis holds one item, yet the reply must say 7.
    a.resumo.por_fonte = {{FonteData::nenhuma, 7}, {FonteData::arquivo, 1}};
    return a;
  });
  auto j = teste::ler(analisar().json);
  EXPECT_EQ(j["sem_data"], 7);
  EXPECT_EQ(j["resumo"]["por_fonte"].dump(), "{\"arquivo\":1,\"nenhuma\":7}");
  motor([] { return uma_analise("b.jpg"); });
  j = teste::ler(analisar().json);
  // The single item here also has no date source, but the map has no `nenhuma` entry, so the count
  // is 0.
  EXPECT_EQ(j["sem_data"], 0);
  EXPECT_EQ(j["resumo"]["por_fonte"].dump(), "{}");
}

TEST_F(Analisar, OrigensChegamAoMotorSemMudanca) {
  motor([] { return uma_analise("a.jpg"); });
  (void)analisar(json::array({" /fotos ", "/fotos", "/fotos", "/x/takeout.zip"}));
  (void)analisar(json::array());
  ASSERT_EQ(pedidos.size(), 2u);
  // Order, duplicates and surrounding spaces must survive: four entries go in and the same four
  // come out. Trimming or merging them would change which folders the engine reads.
  EXPECT_EQ(pedidos[0], (std::vector<fotos::Caminho>{" /fotos ", "/fotos", "/fotos", "/x/takeout.zip"}));
  EXPECT_TRUE(pedidos[1].empty());
}

TEST_F(Analisar, ErrosDoMotorTemCodigoEMantemAAnaliseAberta) {
  // Something has to be open first, otherwise the check that a failure leaves the slot alone would
  // have nothing to compare.
  motor([] { return uma_analise("antiga.jpg"); });
  ASSERT_TRUE(analisar().ok);
  // Cancelling and finding nothing have codes of their own; unreadable sources and write failures
  // share `outro`, so only the message tells them apart.
  const struct {
    Erro erro;
    const char* codigo;
  } casos[] = {{Erro::cancelado(), "cancelado"},
               {Erro::nada(), "vazio"},
               {Erro::origem("/fotos: Permission denied"), "outro"},
               {Erro::destino("No space left on device"), "outro"}};
  for (const auto& c : casos) {
    // The lambda refers to `c` by reference. That holds because the inline job finishes within the
    // same pass of the loop.
    motor([&] { return nucleo::Falha{c.erro}; });
    const auto r = analisar();
    EXPECT_FALSE(r.ok);
    const auto j = teste::ler(r.json);
    // `rfind` with position 0 can only match at the start, so this is a prefix test: `codigo` must
    // be the first key in the text.
    EXPECT_EQ(r.json.rfind("{\"codigo\":", 0), 0u) << r.json;
    EXPECT_EQ(j["codigo"], c.codigo);
    EXPECT_EQ(j["mensagem"], c.erro.mostrar());
    EXPECT_EQ(nome_aberto(), "antiga.jpg");
  }
}

TEST_F(Analisar, SucessoSubstituiAAnaliseAberta) {
  motor([] { return uma_analise("primeira.jpg"); });
  ASSERT_TRUE(analisar().ok);
  motor([] { return uma_analise("segunda.jpg"); });
  ASSERT_TRUE(analisar().ok);
  EXPECT_EQ(nome_aberto(), "segunda.jpg");
}

TEST_F(Analisar, LimpaUmCancelamentoAnteriorAntesDeComecar) {
  // Starts as true so that the test also fails if the engine is never called.
  bool visto = true;
  servicos.analisar = [&](const auto&, const std::atomic<bool>& cancelar, fotos::Progresso&) -> ResultadoMotor {
    visto = cancelar.load();
    return uma_analise("a.jpg");
  };
  // With no run in progress `cancelar` still answers null, and the request must not carry over to
  // the analysis that starts next.
  EXPECT_EQ(teste::chamar(estado, servicos, "cancelar").json, "null");
  EXPECT_TRUE(analisar().ok);
  EXPECT_FALSE(visto);
}

TEST_F(Analisar, ProgressoSaiComoLendo) {
  servicos.analisar = [](const auto&, const std::atomic<bool>&, fotos::Progresso& p) -> ResultadoMotor {
    p.informar({fotos::Etapa::listando, 500, 0, "/fotos/a.jpg"});
    p.informar({fotos::Etapa::comparando, 0, 0, ""});
    return uma_analise("a.jpg");
  };
  ASSERT_TRUE(analisar().ok);
  const auto eventos = registro.eventos();
  // Two reports made back to back both become events. The listing and comparing stages share the
  // event name `lendo`; the stage itself travels inside the data.
  ASSERT_EQ(eventos.size(), 2u);
  EXPECT_EQ(eventos[0].first, "lendo");
  EXPECT_EQ(eventos[0].second, "{\"etapa\":\"listando\",\"feitos\":500,\"total\":0,\"atual\":\"/fotos/a.jpg\"}");
  EXPECT_EQ(eventos[1].first, "lendo");
}

// An entry that names no folder is refused before the engine runs, in the words of a source that cannot be read;
// the analysis open before stays open. Any other text still goes to the engine as it came.
TEST_F(Analisar, OrigemVaziaEhRecusadaSemRodarOMotor) {
  motor([] { return uma_analise("antiga.jpg"); });
  ASSERT_TRUE(analisar().ok);
  // An empty entry alone, after a good one, and twice. One is enough to refuse the whole list, and
  // two still give a single message.
  const json listas[] = {json::array({""}), json::array({"/fotos", ""}), json::array({"", ""})};
  for (const char* idioma : {"pt-BR", "ja"}) {
    nucleo::definir_idioma_atual(idioma);
    nucleo::ArgumentosDaFrase args;
    // The expected message is nested: the phrase for an empty path becomes the `erro` variable of
    // the phrase for an unreadable source. Both must be in the language under test, or the result
    // would mix two.
    args.adicionar("erro", nucleo::traduzir_frase_em(idioma, "erro-caminho-vazio"));
    const auto esperada = nucleo::traduzir_frase_em(idioma, "erro-origem", &args);
    for (const auto& origens : listas) {
      const auto r = analisar(origens);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(teste::ler(r.json), (json{{"codigo", "outro"}, {"mensagem", esperada}})) << origens;
    }
  }
  // The current language is shared by the whole process and this fixture does not reset it, so the
  // test puts it back itself.
  nucleo::definir_idioma_atual("pt-BR");
  // Two languages times three lists make six refused calls, and the only recorded request is still
  // the one that opened `antiga.jpg`.
  EXPECT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(nome_aberto(), "antiga.jpg");
  ASSERT_TRUE(analisar(json::array({" ", "relativa"})).ok);
  EXPECT_EQ(pedidos.back(), (std::vector<fotos::Caminho>{" ", "relativa"}));
}

// The job's fault is told in the user's language, its own text kept as the detail; a fault without a text gets
// the phrase without one.
TEST_F(Analisar, TarefaQueFalhaRespondeOutroComSuaDescricao) {
  motor([] { return uma_analise("antiga.jpg"); });
  ASSERT_TRUE(analisar().ok);
  for (const char* idioma : {"pt-BR", "ja"}) {
    nucleo::definir_idioma_atual(idioma);
    // The return type has to be written out: a body that only throws would be deduced as void and
    // would not fit the `std::function` that `motor` takes.
    motor([]() -> ResultadoMotor { throw std::runtime_error("leitor quebrou"); });
    auto j = teste::ler(analisar().json);
    EXPECT_EQ(j["codigo"], "outro");
    auto mensagem = j["mensagem"].get<std::string>();
    // Takes the first six bytes, not characters, of the phrase without detail. The phrase with
    // detail is expected to open the same way, so one prefix serves both kinds of fault.
    const auto inicio = nucleo::traduzir_frase_em(idioma, "erro-tarefa-sem-detalhe").substr(0, 6);
    EXPECT_EQ(mensagem.rfind(inicio, 0), 0u) << mensagem;
    EXPECT_TRUE(mensagem.ends_with("leitor quebrou")) << mensagem;
    EXPECT_EQ(mensagem.find("background job"), std::string::npos) << mensagem;
    // An int is not a `std::exception`, so there is no `what()` to quote and the reply has to use
    // the phrase without detail.
    motor([]() -> ResultadoMotor { throw 7; });
    j = teste::ler(analisar().json);
    EXPECT_EQ(j["codigo"], "outro");
    mensagem = j["mensagem"].get<std::string>();
    EXPECT_EQ(mensagem.rfind(inicio, 0), 0u) << mensagem;
    EXPECT_EQ(mensagem.find("{"), std::string::npos) << mensagem;  // no variable left unfilled
    EXPECT_EQ(nome_aberto(), "antiga.jpg");
  }
  nucleo::definir_idioma_atual("pt-BR");
  // After four failed jobs the slot can still be locked and read, so a throwing engine leaves no
  // lock behind.
  EXPECT_TRUE(teste::chamar(estado, servicos, "previa", {{"aba", "x"}, {"inicio", 0}, {"quantos", 1}}).ok);
}

TEST_F(Analisar, TarefaDescartadaPeloExecutorAindaTemResposta) {
  motor([] { return uma_analise("a.jpg"); });
  // The job is destroyed without being called. `teste::chamar` expects a reply before the
  // dispatcher returns, so dropping the job must itself produce one.
  servicos.executar = [](std::function<void()>) {};  // a runtime shutting down
  const auto j = teste::ler(analisar().json);
  EXPECT_EQ(j["codigo"], "outro");
  nucleo::ArgumentosDaFrase args;
  // X stands in for the job's name, which the test does not fix. Only the text after it is
  // compared: a phrase "a X b" would leave " b" as the ending to look for.
  args.adicionar("tarefa", std::string("X"));
  const auto frase = nucleo::traduzir_frase("erro-tarefa-descartada", &args);
  const auto depois = frase.substr(frase.find('X') + 1);
  EXPECT_TRUE(j["mensagem"].get<std::string>().ends_with(depois)) << j["mensagem"];
  // Here the executor itself throws instead of the job. The exception must not leave the
  // dispatcher, and the caller still gets a coded error.
  servicos.executar = [](std::function<void()>) { throw std::runtime_error("no threads"); };
  EXPECT_EQ(teste::ler(analisar().json)["codigo"], "outro");
}

// On a real pool: cancelar reaches a running analysis through the shared flag.
TEST(AnalisarNoPool, CancelarParaUmaAnaliseEmCurso) {
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = teste::servicos_em_linha(registro);
  servicos.executar = pool.executor();
  std::promise<void> comecou;
  servicos.analisar = [&](const auto&, const std::atomic<bool>& cancelar, fotos::Progresso&) -> ResultadoMotor {
    // A promise can be set only once, so this engine serves a single analysis; a second call would
    // throw here.
    comecou.set_value();
    while (!cancelar.load()) std::this_thread::yield();
    return nucleo::Falha{Erro::cancelado()};
  };
  // Goes straight to the dispatcher because `teste::chamar` expects the reply by the time it
  // returns, and this analysis answers only once it is cancelled.
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(estado, servicos,
                                                   {"analisar", {{"origens", {"/fotos"}}}, registro.responder()}));
  // The cancel has to come after the engine has started. Sent earlier, it could be cleared when
  // the run begins and the loop would never end.
  comecou.get_future().wait();
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(estado, servicos, {"cancelar", {}, registro.responder()}));
  const auto respostas = registro.esperar(2);
  EXPECT_EQ(respostas[0].json, "null");  // cancelar answers at once, before the analysis ends
  EXPECT_FALSE(respostas[1].ok);
  EXPECT_EQ(teste::ler(respostas[1].json)["codigo"], "cancelado");
  EXPECT_FALSE(estado.analise->travar().analise().has_value());
}

}  // namespace

namespace {

// While an analysis runs the slot is free: previa serves the analysis open before, fechar empties the slot at once,
// and the finished analysis fills it again.
TEST(AnalisarNoPool, SlotFicaLivreEnquantoOMotorRoda) {
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  estado.analise->travar().analise() = uma_analise("anterior.jpg");
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = teste::servicos_em_linha(registro);
  servicos.executar = pool.executor();
  // Two signals in opposite directions: `comecou` tells the test that the engine is running, and
  // `pode_terminar` holds the engine until the test has looked at the slot.
  std::promise<void> comecou, pode_terminar;
  auto termina = pode_terminar.get_future().share();
  servicos.analisar = [&](const auto&, const std::atomic<bool>&, fotos::Progresso&) -> ResultadoMotor {
    comecou.set_value();
    termina.wait();
    return uma_analise("nova.jpg");
  };
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(estado, servicos,
                                                   {"analisar", {{"origens", {"/fotos"}}}, registro.responder()}));
  comecou.get_future().wait();
  // The item has no date source, so it appears under the `sem_data` tab. The reply is expected
  // before the call returns, even though the executor is a pool.
  const auto previa = teste::chamar(estado, servicos, "previa", {{"aba", "sem_data"}, {"inicio", 0}, {"quantos", 5}});
  EXPECT_EQ(teste::ler(previa.json)["grupos"][0]["fica"]["nome"], "anterior.jpg");
  EXPECT_EQ(teste::chamar(estado, servicos, "fechar").json, "null");
  EXPECT_FALSE(estado.analise->travar().analise().has_value());
  // Until this point the engine cannot return, so the checks above are certain to happen in the
  // middle of the run.
  pode_terminar.set_value();
  // Waits for one reply only: `previa` and `fechar` answered through the callback inside
  // `teste::chamar`, not through `registro`.
  const auto respostas = registro.esperar(1);
  EXPECT_TRUE(respostas[0].ok);
  EXPECT_EQ(estado.analise->travar().analise()->itens.at(0).nome, "nova.jpg");
}

}  // namespace
