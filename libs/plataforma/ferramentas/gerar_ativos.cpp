// Build-time tool: turns the page's build folder into a C++ source holding every file as a brotli stream in a
// perfect-hash table, with the policy hashes of the page's scripts.
//
//   gerar_ativos PAGE_FOLDER OUTPUT.cpp
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <openssl/evp.h>

#include "plataforma/ativos.hpp"

namespace fs = std::filesystem;

namespace {

struct Arquivo {
  std::string caminho;  // "/index.html", "/assets/…"
  std::string bytes;
  std::string comprimido;
};

[[noreturn]] void falhar(const std::string& texto) {
  std::cerr << "gerar_ativos: " << texto << '\n';
  std::exit(1);
}

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  if (!f) falhar("cannot read " + p.string());
  return s.str();
}

bool termina(const std::string& t, std::string_view fim) { return t.size() >= fim.size() && t.ends_with(fim); }

std::string comprimir(const Arquivo& a) {
  BrotliEncoderMode modo = BROTLI_MODE_GENERIC;
  if (termina(a.caminho, ".html") || termina(a.caminho, ".js") || termina(a.caminho, ".css")) modo = BROTLI_MODE_TEXT;
  if (termina(a.caminho, ".woff") || termina(a.caminho, ".woff2")) modo = BROTLI_MODE_FONT;
  std::size_t tamanho = BrotliEncoderMaxCompressedSize(a.bytes.size());
  if (tamanho == 0) tamanho = a.bytes.size() + 1024;
  std::string saida(tamanho, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, modo, a.bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(a.bytes.data()), &tamanho,
                             reinterpret_cast<std::uint8_t*>(saida.data()))) {
    falhar("brotli failed on " + a.caminho);
  }
  saida.resize(tamanho);
  return saida;
}

// 'sha256-' and the standard Base64 of the digest, in single quotes.
std::string hash_csp(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr)) falhar("SHA-256 failed");
  unsigned char b64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int m = EVP_EncodeBlock(b64, digest, static_cast<int>(n));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(b64), static_cast<std::size_t>(m)) + "'";
}

// A C++ string literal of any bytes: printable ASCII as it is, everything else as three-digit octal escapes.
void escrever_literal(std::ostream& o, std::string_view bytes) {
  o << '"';
  std::size_t coluna = 0;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\' && c != '?') {
      o << c;
      coluna += 1;
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", u);
      o << esc;
      coluna += 4;
    }
    if (coluna >= 120) {
      o << "\"\n\"";
      coluna = 0;
    }
  }
  o << '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) falhar("usage: gerar_ativos PAGE_FOLDER OUTPUT.cpp");
  const fs::path pasta = argv[1];
  if (!fs::is_regular_file(pasta / "index.html")) {
    falhar((pasta / "index.html").string() + " is missing: build the page first (npm run build in ui/)");
  }
  std::vector<Arquivo> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    if (!e.is_regular_file()) continue;
    Arquivo a;
    a.caminho = "/" + fs::relative(e.path(), pasta).generic_string();
    a.bytes = ler(e.path());
    arquivos.push_back(std::move(a));
  }
  std::sort(arquivos.begin(), arquivos.end(), [](const Arquivo& a, const Arquivo& b) { return a.caminho < b.caminho; });
  std::vector<std::string> caminhos;
  std::vector<std::string> hashes;
  for (auto& a : arquivos) {
    a.comprimido = comprimir(a);
    caminhos.push_back(a.caminho);
    if (termina(a.caminho, ".js")) hashes.push_back(hash_csp(a.bytes));
  }
  const auto tabela = plataforma::construir_tabela_perfeita(caminhos);

  std::ostringstream o;
  o << "// Generated at build time from the page's build folder. Do not edit.\n"
    << "#include <cstdint>\n#include <string_view>\n\n#include \"plataforma/ativos.hpp\"\n\n"
    << "using namespace std::string_view_literals;\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < arquivos.size(); ++i) {
    o << "// " << arquivos[i].caminho << ": " << arquivos[i].bytes.size() << " bytes, stored "
      << arquivos[i].comprimido.size() << "\nconstexpr std::string_view DADOS_" << i << " = ";
    escrever_literal(o, arquivos[i].comprimido);
    o << "sv;\n\n";
  }
  o << "constexpr plataforma::EntradaAtivo ENTRADAS[] = {\n";
  for (const auto indice : tabela.ordem) {
    o << "    {";
    escrever_literal(o, arquivos[indice].caminho);
    o << "sv, DADOS_" << indice << "},\n";
  }
  if (arquivos.empty()) o << "    {}\n";
  o << "};\n\nconstexpr std::uint32_t DESLOCAMENTOS[] = {";
  for (const auto d : tabela.deslocamentos) o << d << "u, ";
  o << "};\n\nconstexpr std::string_view HASHES[] = {";
  for (const auto& h : hashes) {
    escrever_literal(o, h);
    o << "sv, ";
  }
  if (hashes.empty()) o << "\"\"sv";
  o << "};\n\n}  // namespace\n\nnamespace qorvel_photos_app {\n\n"
    << "extern const plataforma::ArquivosEmbutidos ARQUIVOS_EMBUTIDOS;\n"
    << "const plataforma::ArquivosEmbutidos ARQUIVOS_EMBUTIDOS{\n"
    << "    DESLOCAMENTOS, std::span<const plataforma::EntradaAtivo>(ENTRADAS, " << arquivos.size() << "), "
    << tabela.chave << "ULL,\n    std::span<const std::string_view>(HASHES, " << hashes.size() << ")};\n\n"
    << "}  // namespace qorvel_photos_app\n";

  const std::string destino = argv[2];
  // A page rebuilt with the same bytes leaves the source untouched, so nothing that includes it is rebuilt.
  if (fs::is_regular_file(destino) && ler(destino) == o.str()) return 0;
  {
    std::ofstream f(destino + ".tmp", std::ios::binary);
    f << o.str();
    if (!f) falhar("cannot write " + destino);
  }
  fs::rename(destino + ".tmp", destino);
  return 0;
}
