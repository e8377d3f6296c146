#include "nucleo/json_caminho.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using nucleo::bytes_do_caminho;
using nucleo::ler_json_com_caminhos;
using nucleo::literal_json_de_caminho;

TEST(LiteralJsonDeCaminho, BytesForaDoUtf8ComoUdcXX) {
  const struct {
    std::string bytes;
    std::string literal;
    std::string literal_ascii;
  } casos[] = {
      {"/fotos/caf\xC3\xA9", "\"/fotos/caf\xC3\xA9\"", "\"/fotos/caf\\u00e9\""},
      {"/fotos/caf\xE9", "\"/fotos/caf\\udce9\"", "\"/fotos/caf\\udce9\""},  // as Python's json.dumps writes it
      {"\xE9\xC3\xA9\xFF", "\"\\udce9\xC3\xA9\\udcff\"", "\"\\udce9\\u00e9\\udcff\""},
      {"a\"b\\c\n\x01\x80", "\"a\\\"b\\\\c\\n\\u0001\\udc80\"", "\"a\\\"b\\\\c\\n\\u0001\\udc80\""},
      {"", "\"\"", "\"\""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(literal_json_de_caminho(c.bytes), c.literal);
    EXPECT_EQ(literal_json_de_caminho(c.bytes, true), c.literal_ascii);
  }
}

TEST(LerJsonComCaminhos, BytesEscapadosVoltamComoOsBytesDoCaminho) {
  const auto j = ler_json_com_caminhos(
      R"({"a":"x","origens":["/f/caf\udce9", "/g", {"c":"\uDCFFy\n\u00e9"}],"d" : "z\udc80","e":[1,true,null]})");
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(bytes_do_caminho(j["a"]), "x");
  EXPECT_EQ(bytes_do_caminho(j["origens"][0]), "/f/caf\xE9");
  EXPECT_TRUE(j["origens"][1].is_string());
  EXPECT_EQ(bytes_do_caminho(j["origens"][2]["c"]), "\xFFy\n\xC3\xA9");
  EXPECT_EQ(bytes_do_caminho(j["d"]), "z\x80");
  EXPECT_EQ(j["e"], nlohmann::json::parse("[1,true,null]"));
  EXPECT_EQ(bytes_do_caminho(j["e"]), std::nullopt);
  EXPECT_EQ(bytes_do_caminho(ler_json_com_caminhos(R"("\udce9")")), "\xE9");
}

TEST(LerJsonComCaminhos, ComoOParserEmTodoOResto) {
  // Texts the program's reading must judge exactly as the library's strict parse: a string or an error.
  const std::string iguais[] = {
      R"({"a":"\ud83d\ude00"})",  // a pair
      R"({"a":"\ud800\udce9"})",  // a high surrogate completed by a low one: U+100E9, not a byte
      R"({"a":"\\udce9"})",       // an escaped backslash and then plain letters
      R"({"a":"\\\udce9"})"
      "x",                         // ... then a byte, then junk after the object
      R"({"a":"\udc41"})",         // U+DC41: ASCII bytes are never escaped
      R"({"a":"\ud800"})",         // a lone high surrogate
      R"({"a":"\ud800x\udce9"})",  // ... and a byte in the same text
      R"({"a":"\udce9\x"})",       // a bad escape beside a byte
      "{\"a\":\"\\udce9\x01\"}",   // a raw control character beside a byte
      "{\"a\":\"\\udce9\xFF\"}",   // a raw byte that is not UTF-8 beside an escaped one
      R"({"caf\udce9":1})",        // a key: names are text
      R"({"a" "\udce9"})",         // malformed around it
      R"({"a":"\udce9)",           // never closed
      R"({"a":"\udce9"},)",
      R"(["\udce)",
      std::string("[1]\0\"\0\\udce9\"", 13),  // the library stops at a NUL byte between tokens
      std::string("[\"\\udce9\0\"]", 11),     // and refuses one inside a string
  };
  for (const auto& t : iguais) {
    const auto estrito = nlohmann::json::parse(t, nullptr, false);
    const auto lido = ler_json_com_caminhos(t);
    if (estrito.is_discarded()) {
      EXPECT_TRUE(lido.is_discarded()) << t;
    } else {
      EXPECT_EQ(lido, estrito) << t;
    }
  }
}

TEST(LerJsonComCaminhos, IdaEVolta) {
  const std::string caminhos[] = {"/f/caf\xE9",    "\xED\xB3\xA9",    "\xC0\xAF",
                                  "/a/\xE2\x82/b", "/ok/caf\xC3\xA9", std::string("\xE9\0\"\\", 4)};
  for (const auto& c : caminhos) {
    for (const bool so_ascii : {false, true}) {
      const auto j = ler_json_com_caminhos("[" + literal_json_de_caminho(c, so_ascii) + "]");
      ASSERT_TRUE(j.is_array()) << c;
      EXPECT_EQ(bytes_do_caminho(j[0]), c);
    }
  }
}

TEST(EscreverJson, CaminhosComSubstitutosEORestoComoODump) {
  nlohmann::ordered_json j;
  j["pasta"] = nucleo::caminho_json("/d/caf\xE9");
  j["nome"] = "caf\xE9";  // not a path: shown, with U+FFFD
  j["lista"] = {1, nucleo::caminho_json("/x"), nullptr};
  EXPECT_EQ(nucleo::escrever_json(j),
            "{\"pasta\":\"/d/caf\\udce9\",\"nome\":\"caf\xEF\xBF\xBD\",\"lista\":[1,\"/x\",null]}");
  EXPECT_EQ(nucleo::escrever_json(j, true),
            "{\"pasta\":\"/d/caf\\udce9\",\"nome\":\"caf\\ufffd\",\"lista\":[1,\"/x\",null]}");
  // A tree without such paths is written as the library writes it.
  j.erase("pasta");
  EXPECT_EQ(nucleo::escrever_json(j), j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  EXPECT_TRUE(nucleo::caminho_json("/ok").is_string());
}

}  // namespace
