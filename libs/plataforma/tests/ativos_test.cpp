/*
 * Tests the embedded file table from two sides: small tables built in memory from compressed
 * files, and the table linked into the program. In the small ones, exact paths must give back the
 * original bytes, while near misses and damaged streams give nothing. The program's own table is
 * checked against itself, with script hashes computed again from the decompressed files and the
 * document's references looked up. Content types and the script policy are compared as exact text.
 */
#include "plataforma/ativos.hpp"

#include <openssl/evp.h>

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

namespace qorvel_photos_app {
extern const plataforma::ArquivosEmbutidos ARQUIVOS_EMBUTIDOS;
}

namespace {

using plataforma::ArquivosEmbutidos;
using plataforma::EntradaAtivo;

std::string brotli(std::string_view bytes) {
  std::size_t n = BrotliEncoderMaxCompressedSize(bytes.size()) + 16;
  std::string saida(n, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), &n,
                                    reinterpret_cast<std::uint8_t*>(saida.data())));
  // `n` went in as the room available and came back as the length written. Without the cut, the
  // zeros left at the end would be extra bytes after the stream, which the lookup must refuse.
  saida.resize(n);
  return saida;
}

// A table made the way the build makes it, from files held in memory.
class Tabela {
 public:
  explicit Tabela(const std::map<std::string, std::string>& arquivos) {
    std::vector<std::string> caminhos;
    // Both vectors are filled in the same pass, so index i means the same file in each.
    for (const auto& [c, b] : arquivos) {
      caminhos.push_back(c);
      comprimidos_.push_back(brotli(b));
    }
    caminhos_ = caminhos;
    const auto t = plataforma::construir_tabela_perfeita(caminhos);
    // `ordem` gives the place of each entry as an index into both vectors, which keeps each path
    // with its own stream.
    for (const auto i : t.ordem) entradas_.push_back({caminhos_[i], comprimidos_[i]});
    deslocamentos_ = t.deslocamentos;
    // Put together last, once the vectors have stopped growing: the damage test edits `entradas_`
    // and expects lookups through `arquivos_` to see it, so the entries are shared and a later
    // push_back could move them.
    arquivos_ = ArquivosEmbutidos{deslocamentos_, entradas_, t.chave, {}};
  }
  const ArquivosEmbutidos& arquivos() const { return arquivos_; }
  // Open to writing so that a test can swap a stream for a damaged one after the table is built.
  std::vector<EntradaAtivo>& entradas() { return entradas_; }

 private:
  std::vector<std::string> caminhos_;
  std::vector<std::string> comprimidos_;
  std::vector<EntradaAtivo> entradas_;
  std::vector<std::uint32_t> deslocamentos_;
  ArquivosEmbutidos arquivos_;
};

TEST(TabelaDeAtivos, AchaCadaCaminhoPelosBytesExatosEMaisNada) {
  std::map<std::string, std::string> arquivos;
  // Sizes run from 0 bytes for font-0 to 89 * 7 = 623 for font-89, so an empty file must be found
  // as empty and not taken for a missing one.
  for (int i = 0; i < 90; ++i) arquivos["/assets/font-" + std::to_string(i) + ".woff2"] = std::string(i * 7, char(i));
  arquivos["/index.html"] = "<!doctype html><title>x</title>";
  arquivos["/assets/Índice-ação.js"] = "export {}";
  Tabela t(arquivos);
  for (const auto& [caminho, bytes] : arquivos) {
    const auto achado = plataforma::buscar_ativo(t.arquivos(), caminho);
    ASSERT_TRUE(achado) << caminho;
    EXPECT_EQ(*achado, bytes) << caminho;
  }
  using namespace std::string_view_literals;
  // font-90 is one past the last file made. The `sv` suffix keeps the NUL and the "x" after it in
  // the last path; read as a C string it would end at the NUL and name the existing font-1.woff2.
  for (const std::string_view fora :
       {"/INDEX.HTML"sv, "/Index.html"sv, "index.html"sv, "/index.html/"sv, "/index.htm"sv, ""sv, "/"sv,
        "/assets/../index.html"sv, "/assets/font-90.woff2"sv, "/assets/font-1.woff2\0x"sv}) {
    EXPECT_FALSE(plataforma::buscar_ativo(t.arquivos(), fora)) << fora;
  }
}

TEST(TabelaDeAtivos, FluxoDanificadoOuCortadoNaoDaNada) {
  std::map<std::string, std::string> arquivos{{"/a.js", std::string(5000, 'a') + "fim"}};
  Tabela t(arquivos);
  // With a single file, entry 0 is its stream. The copy is taken before the entry is replaced,
  // since the three damaged forms below are made from it.
  const std::string inteiro(t.entradas()[0].comprimido);
  const std::string cortado = inteiro.substr(0, inteiro.size() - 2);
  t.entradas()[0].comprimido = cortado;
  EXPECT_FALSE(plataforma::buscar_ativo(t.arquivos(), "/a.js"));
  std::string lixo = inteiro;
  lixo[0] = static_cast<char>(0xff);
  lixo[1] = static_cast<char>(0xff);
  t.entradas()[0].comprimido = lixo;
  EXPECT_FALSE(plataforma::buscar_ativo(t.arquivos(), "/a.js"));
  // Here the stream itself is whole and decodes to the right content; the one byte left over is
  // enough to refuse it.
  const std::string com_sobra = inteiro + "x";
  t.entradas()[0].comprimido = com_sobra;
  EXPECT_FALSE(plataforma::buscar_ativo(t.arquivos(), "/a.js"));
}

TEST(TabelaDeAtivos, TabelaVaziaNaoAchaNada) {
  const ArquivosEmbutidos vazia{};
  EXPECT_FALSE(plataforma::buscar_ativo(vazia, "/index.html"));
}

TEST(TiposDeConteudo, PelaExtensaoSemCaixa) {
  // Only a dot inside the last name, with something before it, starts an extension: "/assets/.js"
  // and "/assets.js/arquivo" both fall to the general type.
  const std::pair<const char*, const char*> casos[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-B4wN9LIT.js", "text/javascript; charset=utf-8"},
      {"/assets/index-D0RVbbjX.css", "text/css; charset=utf-8"},
      {"/assets/logo-X.png", "image/png"},
      {"/assets/LOGO.PNG", "image/png"},
      {"/assets/inter-latin-400-normal-x.woff2", "font/woff2"},
      {"/assets/inter-latin-400-normal-x.woff", "font/woff"},
      {"/assets/a.svg", "image/svg+xml"},
      {"/assets/sem-extensao", "application/octet-stream"},
      {"/assets/.js", "application/octet-stream"},
      {"/assets.js/arquivo", "application/octet-stream"},
  };
  for (const auto& [caminho, tipo] : casos) EXPECT_EQ(plataforma::tipo_de_conteudo(caminho), tipo) << caminho;
}

TEST(PoliticaDeConteudo, ScriptsSoDoProprioProgramaEComOsHashes) {
  const std::string_view hashes[] = {"'sha256-AAAA'", "'sha256-BBBB'"};
  EXPECT_EQ(plataforma::politica_com_hashes(hashes),
            "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
            "script-src 'self' 'sha256-AAAA' 'sha256-BBBB'");
  // 103 is the length of the text above up to `font-src 'self' data:`; the script-src part is
  // added along with the hashes.
  EXPECT_EQ(plataforma::POLITICA_DE_CONTEUDO.size(), 103u);
}

std::string hash_csp(const std::string& bytes) {
  unsigned char d[32];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
  unsigned char b64[64];
  // A 32-byte digest encodes to 44 characters (11 groups of 4) and a closing NUL, which fit in the
  // 64; `m` leaves the NUL out.
  const int m = EVP_EncodeBlock(b64, d, 32);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), m) + "'";
}

// The program's own table, made from ui/dist when it was built.
TEST(PaginaEmbutida, DocumentoScriptsEHashesDoBuildDaPagina) {
  const auto& a = qorvel_photos_app::ARQUIVOS_EMBUTIDOS;
  ASSERT_GT(a.entradas.size(), 3u);
  const auto html = plataforma::buscar_ativo(a, "/index.html");
  ASSERT_TRUE(html);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(html->rfind("<!doctype html>", 0), 0u) << html->substr(0, 40);

  std::set<std::string> hashes_dos_scripts;
  for (const auto& e : a.entradas) {
    ASSERT_EQ(e.caminho.front(), '/') << e.caminho;
    const auto bytes = plataforma::buscar_ativo(a, e.caminho);
    ASSERT_TRUE(bytes) << e.caminho;
    if (e.caminho.ends_with(".js")) hashes_dos_scripts.insert(hash_csp(*bytes));
  }
  const std::set<std::string> guardados(a.hashes_csp.begin(), a.hashes_csp.end());
  EXPECT_EQ(guardados, hashes_dos_scripts);
  // Sets hide repeats: a hash stored twice would pass the comparison above and fail here.
  EXPECT_EQ(a.hashes_csp.size(), hashes_dos_scripts.size());

  // Everything the document names is in the table, under "/assets/".
  const std::regex ref(R"re((?:src|href)="\./(assets/[^"]+)")re");
  int referencias = 0;
  for (std::sregex_iterator it(html->begin(), html->end(), ref), fim; it != fim; ++it, ++referencias) {
    // The captured part starts after "./", so `src="./assets/a.js"` is looked up as
    // "/assets/a.js".
    EXPECT_TRUE(plataforma::buscar_ativo(a, "/" + (*it)[1].str())) << (*it)[1].str();
  }
  // If the pattern stopped matching the document, the loop would check nothing and pass; this
  // minimum makes that fail.
  EXPECT_GE(referencias, 2);
}

}  // namespace
