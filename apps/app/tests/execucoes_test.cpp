// The runs of analisar and organizar: each with its own stop, one after the other, and the last run of a page that
// was lost kept for the page that comes back.
#include <future>

#include "apoio.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/json_caminho.hpp"

namespace {

using nlohmann::json;
using qorvel_photos_app::Execucoes;

TEST(Execucoes, CadaRodadaTemSuaParada) {
  auto execucoes = std::make_shared<Execucoes>();
  execucoes->cancelar();  // nothing going: the next run is not stopped by it
  const auto a = execucoes->comecar("organizar", {});
  EXPECT_FALSE(a->parada().load());
  execucoes->cancelar();
  const auto b = execucoes->comecar("organizar", {});  // registered at once after the stop, before a has seen it
  EXPECT_TRUE(a->parada().load());
  EXPECT_FALSE(b->parada().load());
  a->terminar(true, "{}");
  execucoes->cancelar();
  EXPECT_TRUE(b->parada().load());

  const auto c = execucoes->comecar("analisar", "[]");
  const auto d = execucoes->comecar("organizar", {});
  execucoes->parar_todas();  // the window closes
  EXPECT_TRUE(c->parada().load());
  EXPECT_TRUE(d->parada().load());
}

TEST(Execucoes, UmaRodadaSoComecaDepoisQueAsAnterioresTerminam) {
  auto execucoes = std::make_shared<Execucoes>();
  auto a = execucoes->comecar("organizar", {});
  auto b = execucoes->comecar("analisar", "[]");
  const auto c = execucoes->comecar("organizar", {});
  a->esperar_vez();  // the first one goes at once
  auto vez_de_c = std::async(std::launch::async, [&] { c->esperar_vez(); });
  // Only a wait that ends too early could be seen here; a slow machine can only hide it, never fail the test.
  EXPECT_EQ(vez_de_c.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  a->terminar(true, "{}");
  EXPECT_EQ(vez_de_c.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  b.reset();  // a run whose job was dropped, never replied: it has ended all the same
  vez_de_c.get();
}

TEST(Execucoes, OQueAProximaPaginaSabeDaUltimaRodada) {
  const std::string resposta = R"({"pasta":"/d/Biblioteca","interrompida":true})";
  const struct {
    const char* caso;
    std::function<void(Execucoes&, std::vector<std::shared_ptr<qorvel_photos_app::Execucao>>&)> passos;
    const char* esperado;
  } casos[] = {
      {"nothing ever ran", [](auto&, auto&) {}, "null"},
      {"the page was lost with nothing going",
       [](Execucoes& e, auto&) {
         e.comecar("organizar", {})->terminar(true, "{}");
         e.pagina_perdida();
       },
       "null"},
      {"still stopping",
       [](Execucoes& e, auto& vivas) {
         vivas.push_back(e.comecar("organizar", {}));
         e.pagina_perdida();
       },
       R"({"comando":"organizar","terminada":false})"},
      {"a stopped organisation",
       [&](Execucoes& e, auto&) {
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         EXPECT_TRUE(r->parada().load());
         r->terminar(true, resposta);
       },
       R"({"comando":"organizar","terminada":true,"ok":true,"resposta":{"pasta":"/d/Biblioteca","interrompida":true}})"},
      {"a stopped analysis",
       [](Execucoes& e, auto&) {
         auto r = e.comecar("analisar", R"(["/fotos","/x/caf\udce9"])");
         e.pagina_perdida();
         r->terminar(false, R"({"codigo":"cancelado"})");
       },
       R"({"comando":"analisar","terminada":true,"origens":["/fotos","/x/caf\udce9"],"ok":false,"resposta":{"codigo":"cancelado"}})"},
      // An organisation lists the sources of the analysis it organised: the last reading that succeeded.
      {"a stopped organisation after a reading",
       [&](Execucoes& e, auto&) {
         e.comecar("analisar", R"(["/fotos","/x/caf\udce9"])")->terminar(true, "{}");
         e.comecar("analisar", R"(["/vazia"])")->terminar(false, R"({"codigo":"vazio"})");
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         r->terminar(true, resposta);
       },
       R"({"comando":"organizar","terminada":true,"origens":["/fotos","/x/caf\udce9"],"ok":true,)"
       R"("resposta":{"pasta":"/d/Biblioteca","interrompida":true}})"},
      {"a failed organisation registered while its reading still ran",
       [&](Execucoes& e, auto&) {
         auto a = e.comecar("analisar", R"(["/fotos"])");
         auto r = e.comecar("organizar", {});
         a->terminar(true, "{}");
         e.pagina_perdida();
         r->terminar(false, R"("sem espaço")");
       },
       R"({"comando":"organizar","terminada":true,"origens":["/fotos"],"ok":false,"resposta":"sem espaço"})"},
      {"an organisation after fechar closed the analysis",
       [&](Execucoes& e, auto&) {
         e.comecar("analisar", R"(["/fotos"])")->terminar(true, "{}");
         e.esquecer();
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         r->terminar(false, R"("nada aberto")");
       },
       R"({"comando":"organizar","terminada":true,"ok":false,"resposta":"nada aberto"})"},
      {"a run whose job was dropped",
       [](Execucoes& e, auto&) {
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         r.reset();
       },
       R"({"comando":"organizar","terminada":true,"ok":false,"resposta":null})"},
      {"the new page started over (fechar)",
       [&](Execucoes& e, auto&) {
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         r->terminar(true, resposta);
         e.esquecer();
       },
       "null"},
      {"the new page started a run of its own while the lost one was stopping",
       [&](Execucoes& e, auto& vivas) {
         auto r = e.comecar("organizar", {});
         e.pagina_perdida();
         vivas.push_back(e.comecar("analisar", "[]"));
         r->terminar(true, resposta);
       },
       "null"},
  };
  for (const auto& c : casos) {
    auto execucoes = std::make_shared<Execucoes>();
    std::vector<std::shared_ptr<qorvel_photos_app::Execucao>> vivas;
    c.passos(*execucoes, vivas);
    EXPECT_EQ(execucoes->anterior_json(), c.esperado) << c.caso;
  }
}

using ResultadoOrganizar = nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro>;

// The page stops a run and starts the next one at once: the stop reaches the first run, which says it was stopped,
// and the second starts only after it, unstopped.
TEST(ExecucoesNoPool, CancelarSeguidoDeOrganizarParaAPrimeiraRodada) {
  for (int vez = 0; vez < 20; ++vez) {
    teste::Registro registro;
    qorvel_photos_app::Estado estado;
    estado.analise->travar().analise().emplace();
    qorvel_photos_app::PoolBloqueante pool;
    auto servicos = teste::servicos_em_linha(registro);
    servicos.executar = pool.executor();
    std::atomic<int> rodando{0};
    std::atomic<int> juntas{0};
    std::atomic<int> comecadas{0};
    std::promise<void> primeira_comecou;
    servicos.organizar = [&](const auto&, const auto&, auto&, const std::atomic<bool>& parar,
                             auto&) -> ResultadoOrganizar {
      if (++rodando > 1) ++juntas;
      if (comecadas++ == 0) {
        primeira_comecou.set_value();
        while (!parar.load()) std::this_thread::yield();
      }
      fotos::ResultadoOrganizacao r;
      r.pasta = "/d/Biblioteca";
      r.relatorio = "/d/Biblioteca/relatorio.html";
      r.interrompida = parar.load();
      --rodando;
      return r;
    };
    const json args = {{"destino", "/d"}, {"separarParecidas", false}, {"usarDataDoArquivo", false}};
    std::promise<qorvel_photos_app::Resposta> primeira, segunda;
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(
        estado, servicos, {"organizar", args, [&](qorvel_photos_app::Resposta r) { primeira.set_value(r); }}));
    primeira_comecou.get_future().wait();
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(estado, servicos, {"cancelar", {}, registro.responder()}));
    ASSERT_TRUE(qorvel_photos_app::despachar_comando(
        estado, servicos, {"organizar", args, [&](qorvel_photos_app::Resposta r) { segunda.set_value(r); }}));
    const auto r1 = primeira.get_future().get();
    const auto r2 = segunda.get_future().get();
    ASSERT_TRUE(r1.ok && r2.ok) << r1.json << r2.json;
    EXPECT_EQ(teste::ler(r1.json)["interrompida"], true) << vez;
    EXPECT_EQ(teste::ler(r2.json)["interrompida"], false) << vez;
    EXPECT_EQ(juntas.load(), 0) << vez;
  }
}

// The page's process dies during an analysis: the run stops; its end, which no page receives, waits in `sobre` for
// the page that comes back, with the sources it read, byte for byte.
TEST(ExecucoesNoPool, AnaliseDeUmaPaginaPerdidaChegaAoSobreDaSeguinte) {
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = teste::servicos_em_linha(registro);
  servicos.executar = pool.executor();
  std::promise<void> comecou, pode_terminar;
  auto liberada = pode_terminar.get_future().share();
  servicos.analisar = [&](const auto&, const std::atomic<bool>& parar,
                          fotos::Progresso&) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
    comecou.set_value();
    while (!parar.load()) std::this_thread::yield();
    liberada.wait();
    return nucleo::Falha{fotos::Erro::cancelado()};
  };
  const std::string latin1 = "/x/caf\xe9";
  ASSERT_TRUE(qorvel_photos_app::despachar_comando(
      estado, servicos, {"analisar", {{"origens", {"/fotos", latin1}}}, [](qorvel_photos_app::Resposta) {
                           // the dead page's reply goes nowhere
                         }}));
  comecou.get_future().wait();
  const auto sobre = [&] {
    const auto r = teste::chamar(estado, servicos, "sobre");
    EXPECT_TRUE(r.ok);
    return nucleo::ler_json_com_caminhos(r.json)["execucao_anterior"];
  };
  EXPECT_TRUE(sobre().is_null());  // the page that started it is still there
  estado.execucoes->pagina_perdida();
  const auto enquanto = sobre();
  EXPECT_EQ(enquanto["comando"], "analisar");
  EXPECT_EQ(enquanto["terminada"], false);
  EXPECT_FALSE(enquanto.contains("resposta"));
  pode_terminar.set_value();
  json depois;
  while ((depois = sobre())["terminada"] != true) std::this_thread::yield();
  EXPECT_EQ(depois["comando"], "analisar");
  ASSERT_EQ(depois["origens"].size(), 2u);
  EXPECT_EQ(depois["origens"][0], "/fotos");
  EXPECT_EQ(nucleo::bytes_do_caminho(depois["origens"][1]), latin1);
  EXPECT_EQ(depois["ok"], false);
  EXPECT_EQ(depois["resposta"]["codigo"], "cancelado");
  EXPECT_EQ(depois["resposta"]["mensagem"], nucleo::traduzir_frase("erro-cancelado"));
  // The page takes it up and starts over: nothing more to take up.
  EXPECT_EQ(teste::chamar(estado, servicos, "fechar").json, "null");
  EXPECT_TRUE(sobre().is_null());
}

}  // namespace
