#include "plataforma/envelope.hpp"

#include <gtest/gtest.h>

#include "nucleo/json_caminho.hpp"

namespace {

TEST(Envelope, RespostaEntraComoEstaComAOrdemDasChaves) {
  EXPECT_EQ(plataforma::envelope(true, R"({"versao":"0.1.1","pasta_sugerida":"/home/u/Pictures"})"),
            R"({"ok":{"versao":"0.1.1","pasta_sugerida":"/home/u/Pictures"}})");
  EXPECT_EQ(plataforma::envelope(true, "null"), R"({"ok":null})");
  EXPECT_EQ(plataforma::envelope(false, R"({"codigo":"vazio","mensagem":"nada"})"),
            R"({"erro":{"codigo":"vazio","mensagem":"nada"}})");
  EXPECT_EQ(plataforma::envelope_erro_texto("command `x` not found"), R"({"erro":"command `x` not found"})");
}

TEST(Envelope, ScriptDeEventoComTextosQuaisquer) {
  EXPECT_EQ(
      plataforma::script_de_evento("lendo", R"({"etapa":"lendo","feitos":1,"total":2,"atual":"a.jpg"})"),
      R"(window.__QORVEL_INTERNO__.emitir("lendo", "{\"etapa\":\"lendo\",\"feitos\":1,\"total\":2,\"atual\":\"a.jpg\"}");)");
  // Quotes, back-slashes, line ends, the line and paragraph separators, a closing script tag and bytes that are not
  // UTF-8 all stay inside the string literal.
  const std::string estranho = "a\"b\\c\nd\u2028e\u2029f</script>g\xff";
  const auto script = plataforma::script_de_evento("lendo", estranho);
  EXPECT_EQ(script,
            "window.__QORVEL_INTERNO__.emitir(\"lendo\", "
            "\"a\\\"b\\\\c\\nd\\u2028e\\u2029f</script>g\\ufffd\");");
  EXPECT_EQ(script.find('\n'), std::string::npos);
}

TEST(Envelope, ArgumentosSaoUmObjetoJson) {
  auto ok = plataforma::ler_argumentos("previa", R"({"aba":"iguais","inicio":0,"quantos":24})");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["quantos"], 24);
  // A path picked on this machine comes back with its bytes that are not UTF-8 as "\udcXX".
  auto caminho = plataforma::ler_argumentos("organizar", R"({"destino":"/d/caf\udce9"})");
  ASSERT_TRUE(caminho);
  EXPECT_EQ(nucleo::bytes_do_caminho((*caminho)["destino"]), "/d/caf\xe9");
  for (const char* ruim : {"", "[]", "null", "\"{}\"", "{", "{\"a\":1} x", "42", R"({"a\udce9":1})",
                           R"({"a":"\udc41"})", R"({"a":"\udce9)"}) {
    const auto r = plataforma::ler_argumentos("previa", ruim);
    ASSERT_FALSE(r) << ruim;
    EXPECT_EQ(r.erro(), "invalid arguments of `previa`: expected the JSON text of an object");
  }
}

}  // namespace
