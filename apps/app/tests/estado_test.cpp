// The slot's lock after a holder that left by an exception: the lock is free again, what was only read stays open,
// what was being changed is dropped; and every command after a job that failed is served as usual.
#include "apoio.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"

namespace {

using nlohmann::json;
using qorvel_photos_app::SlotAnalise;

TEST(Trava, QuemSaiPorExcecaoLiberaESoTiraOQueMudava) {
  enum class Como { le, muda, muda_e_libera };
  const struct {
    const char* caso;
    Como como;
    bool lanca;
    bool fica_aberta;
  } casos[] = {
      {"reads and throws", Como::le, true, true},
      {"changes and throws", Como::muda, true, false},
      {"changes, releases, then throws", Como::muda_e_libera, true, true},
      {"changes and returns", Como::muda, false, true},
  };
  for (const auto& c : casos) {
    SlotAnalise slot;
    slot.travar().analise().emplace().itens.push_back(teste::item("a.jpg"));
    try {
      auto g = slot.travar();
      if (c.como == Como::le) {
        EXPECT_EQ(g.ler()->itens.size(), 1u);
      } else {
        g.analise()->itens.push_back(teste::item("b.jpg"));
        if (c.como == Como::muda_e_libera) g.liberar();
      }
      if (c.lanca) throw std::runtime_error("failed inside");
    } catch (const std::runtime_error&) {
    }
    // Taken again on the same thread: a lock left held would hang here.
    auto g = slot.travar();
    EXPECT_EQ(g.ler().has_value(), c.fica_aberta) << c.caso;
  }
}

TEST(Trava, GuardaTomadaDuranteOutraExcecaoNaoContaAQueJaVoava) {
  SlotAnalise slot;
  slot.travar().analise().emplace();
  struct NoDestrutor {
    SlotAnalise& s;
    ~NoDestrutor() { s.travar().analise()->itens.push_back(teste::item("c.jpg")); }
  };
  try {
    NoDestrutor d{slot};
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  ASSERT_TRUE(slot.travar().ler().has_value());
  EXPECT_EQ(slot.travar().ler()->itens.size(), 1u);
}

// An organisation whose organiser throws while the run holds the slot: the reply is that command's error in the
// user's language, with the fault's text as its detail; then every command in turn is served, the analysis still
// open (the organiser only reads it), and a new analisar and organizar run.
TEST(TarefaQueFalha, CadaComandoServeDepois) {
  for (const char* idioma : {"pt-BR", "ja"}) {
    nucleo::definir_idioma_atual(idioma);
    teste::Registro registro;
    auto servicos = teste::servicos_em_linha(registro);
    qorvel_photos_app::Estado estado;
    estado.analise->travar().analise().emplace().itens.push_back(teste::item("a.jpg"));
    estado.analise->travar().analise()->unicas = {0};
    bool falhar = true;
    int organizou = 0;
    servicos.organizar = [&](const auto&, const auto&, auto&, const auto&,
                             auto&) -> nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro> {
      if (falhar) throw std::runtime_error("disk vanished");
      ++organizou;
      return fotos::ResultadoOrganizacao{};
    };
    int analisou = 0;
    servicos.analisar = [&](const auto&, const auto&, auto&) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
      ++analisou;
      fotos::Analise a;
      a.itens.push_back(teste::item("nova.jpg"));
      return a;
    };
    const json org = {{"destino", "/d"}, {"separarParecidas", false}, {"usarDataDoArquivo", false}};
    auto r = teste::chamar(estado, servicos, "organizar", org);
    ASSERT_FALSE(r.ok);
    const auto texto = json::parse(r.json).get<std::string>();
    const auto frase = nucleo::traduzir_frase_em(idioma, "erro-tarefa-sem-detalhe");
    EXPECT_EQ(texto.substr(0, 9), frase.substr(0, 9)) << idioma << ": " << texto;
    EXPECT_TRUE(texto.ends_with("disk vanished")) << texto;
    EXPECT_EQ(texto.find("background job"), std::string::npos) << texto;

    falhar = false;
    r = teste::chamar(estado, servicos, "previa", {{"aba", "sem_data"}, {"inicio", 0}, {"quantos", 1}});
    ASSERT_TRUE(r.ok) << r.json;
    EXPECT_EQ(teste::ler(r.json)["grupos"][0]["fica"]["nome"], "a.jpg");
    r = teste::chamar(estado, servicos, "miniatura", {{"indice", 0}});
    EXPECT_TRUE(r.ok) << r.json;
    r = teste::chamar(estado, servicos, "organizar", org);
    EXPECT_TRUE(r.ok) << r.json;
    r = teste::chamar(estado, servicos, "analisar", {{"origens", {"/fotos"}}});
    EXPECT_TRUE(r.ok) << r.json;
    EXPECT_EQ(estado.analise->travar().ler()->itens.at(0).nome, "nova.jpg");
    r = teste::chamar(estado, servicos, "organizar", org);
    EXPECT_TRUE(r.ok) << r.json;
    EXPECT_EQ(organizou, 2);
    EXPECT_EQ(analisou, 1);
    r = teste::chamar(estado, servicos, "fechar");
    EXPECT_EQ(r.json, "null");
    EXPECT_FALSE(estado.analise->travar().ler().has_value());
  }
  nucleo::definir_idioma_atual("pt-BR");
}

}  // namespace
