#include "plataforma/permissoes.hpp"

#include <gtest/gtest.h>

namespace {

using plataforma::Operacao;

TEST(Permissoes, SoAsOperacoesConcedidasDaJanela) {
  const std::pair<const char*, Operacao> concedidas[] = {
      {"janela|minimizar", Operacao::minimizar},  {"janela|alternar_maximizar", Operacao::alternar_maximizar},
      {"janela|fechar", Operacao::fechar_janela}, {"janela|arrastar", Operacao::arrastar},
      {"dialogo|abrir", Operacao::abrir_dialogo}, {"evento|ouvir", Operacao::ouvir_evento},
      {"evento|soltar", Operacao::soltar_evento}, {"janela|estado", Operacao::estado_da_janela},
  };
  for (const auto& [nome, op] : concedidas) {
    EXPECT_TRUE(plataforma::e_operacao_da_janela(nome)) << nome;
    EXPECT_EQ(plataforma::operacao_concedida(nome), op) << nome;
  }
  for (const char* recusada :
       {"janela|maximizar", "janela|desmaximizar", "janela|definir_titulo", "janela|definir_tamanho", "janela|mostrar",
        "janela|esconder", "janela|iniciar_redimensionar", "dialogo|salvar", "dialogo|mensagem", "dialogo|confirmar",
        "evento|emitir", "JANELA|minimizar", "janela|minimizar ", "janela||minimizar", "|"}) {
    EXPECT_TRUE(plataforma::e_operacao_da_janela(recusada)) << recusada;
    EXPECT_FALSE(plataforma::operacao_concedida(recusada)) << recusada;
  }
  EXPECT_EQ(plataforma::texto_operacao_recusada("janela|maximizar"),
            "operation `janela|maximizar` not allowed on window `main`");
  // A page can send a name of any length: the message quotes its start only.
  const std::string longo = "janela|" + std::string(1'000'000, 'x');
  const auto recusa = plataforma::texto_operacao_recusada(longo);
  EXPECT_LT(recusa.size(), 1000u);
  EXPECT_TRUE(recusa.starts_with("operation `janela|xxx")) << recusa;
  EXPECT_TRUE(recusa.ends_with("\u2026` not allowed on window `main`")) << recusa;
  // The application's commands are not the window's: they never pass through the grants.
  for (const char* comando : {"sobre", "previa", "analisar", "nao_existe"}) {
    EXPECT_FALSE(plataforma::e_operacao_da_janela(comando)) << comando;
  }
}

TEST(Permissoes, SoAPaginaDoProgramaFala) {
  const std::pair<const char*, bool> casos[] = {
      {"qorvel://app/index.html", true},
      {"qorvel://app/assets/x.js", true},
      {"qorvel://app/", true},
      {"qorvel://app", false},
      {"qorvel://app.example/index.html", false},
      {"qorvel://app:8080/index.html", false},
      {"qorvel://apps/index.html", false},
      {"qorvel://outro/index.html", false},
      {"QORVEL://app/index.html", false},
      {"http://127.0.0.1:8000/qorvel://app/", false},
      {"https://example.com/", false},
      {"file:///tmp/foto.jpg", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, esperado] : casos) EXPECT_EQ(plataforma::pagina_do_programa(uri), esperado) << uri;
}

TEST(Permissoes, NavegacaoSoParaAPaginaDoPrograma) {
  struct Caso {
    const char* uri;
    bool normal;
    bool automacao;
  };
  const Caso casos[] = {
      {"qorvel://app/index.html", true, true},
      {"file:///home/u/Pictures/foto.jpg", false, false},
      {"https://example.com/", false, false},
      {"http://127.0.0.1:8123/pagina.html", false, true},
      {"http://localhost/", false, true},
      {"http://127.0.0.1", false, true},
      {"http://127.0.0.1:8123@example.com/", false, false},
      {"http://127.0.0.1.example.com/", false, false},
      {"http://localhost:/", false, false},
      {"https://127.0.0.1:8123/", false, false},
      {"data:text/html,oi", false, false},
      {"about:blank", false, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(plataforma::navegacao_permitida(c.uri, false), c.normal) << c.uri;
    EXPECT_EQ(plataforma::navegacao_permitida(c.uri, true), c.automacao) << c.uri << " (automation)";
  }
}

}  // namespace
