// The slot's lock remembers a job that failed while holding it, and every command answers that state its own way.
#include "apoio.hpp"
#include "nucleo/frases.hpp"

namespace {

using nlohmann::json;
using qorvel_photos_app::ERRO_TRAVA;
using qorvel_photos_app::SlotAnalise;

void falhar_segurando(SlotAnalise& slot) {
  try {
    auto guarda = slot.travar();
    guarda.analise().emplace();
    throw std::runtime_error("failed inside");
  } catch (const std::runtime_error&) {
  }
}

TEST(Trava, SoQuemSaiPorExcecaoEnvenena) {
  SlotAnalise slot;
  { auto g = slot.travar(); }
  EXPECT_FALSE(slot.travar().envenenada());
  try {
    auto g = slot.travar();
    g.liberar();
    throw std::runtime_error("after the release");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(slot.travar().envenenada());
  // A guard taken while another exception is already in flight (inside a destructor) does not count that one.
  struct NoDestrutor {
    SlotAnalise& s;
    ~NoDestrutor() { auto g = s.travar(); }
  };
  try {
    NoDestrutor d{slot};
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(slot.travar().envenenada());
  falhar_segurando(slot);
  EXPECT_TRUE(slot.travar().envenenada());
  EXPECT_TRUE(slot.travar().envenenada());  // for good
}

TEST(Trava, ErroTravaLiberaEDaOTexto) {
  SlotAnalise slot;
  falhar_segurando(slot);
  auto g = slot.travar();
  EXPECT_EQ(qorvel_photos_app::erro_trava(g), "poisoned lock: another task failed inside");
  auto outra = slot.travar();  // would deadlock if the first were still held
  EXPECT_TRUE(outra.envenenada());
}

// An organisation whose organiser fails while it holds the slot; then every command in turn.
TEST(TravaEnvenenada, OQueCadaComandoRespondeDepois) {
  teste::Registro registro;
  auto servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  estado.analise->travar().analise().emplace().itens.push_back(teste::item("a.jpg"));
  servicos.organizar = [](const auto&, const auto&, auto&, const auto&,
                          auto&) -> nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro> {
    throw std::runtime_error("disk vanished");
  };
  bool analisou = false;
  servicos.analisar = [&](const auto&, const auto&, auto&) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
    analisou = true;
    return fotos::Analise{};
  };
  const json org = {{"destino", "/d"}, {"separarParecidas", false}, {"usarDataDoArquivo", false}};
  auto r = teste::chamar(estado, servicos, "organizar", org);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.json.find("disk vanished"), std::string::npos) << r.json;

  const auto texto = json(std::string(ERRO_TRAVA)).dump();
  r = teste::chamar(estado, servicos, "previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 1}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, texto);
  r = teste::chamar(estado, servicos, "organizar", org);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, texto);
  r = teste::chamar(estado, servicos, "analisar", {{"origens", {"/fotos"}}});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(analisou);  // the analysis ran; only storing it failed
  EXPECT_EQ(r.json, "{\"codigo\":\"outro\",\"mensagem\":\"poisoned lock: another task failed inside\"}");
  r = teste::chamar(estado, servicos, "miniatura", {{"indice", 0}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, texto);
  r = teste::chamar(estado, servicos, "fechar");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.json, "null");
  {
    auto g = estado.analise->travar();
    EXPECT_TRUE(g.envenenada());
    EXPECT_EQ(g.analise()->itens.size(), 1u);  // fechar left the slot as it was
  }
  EXPECT_TRUE(teste::chamar(estado, servicos, "sobre").ok);
  EXPECT_TRUE(teste::chamar(estado, servicos, "cancelar").ok);
  EXPECT_TRUE(teste::chamar(estado, servicos, "definir_idioma", {{"codigo", "pt-BR"}}).ok);
}

}  // namespace
