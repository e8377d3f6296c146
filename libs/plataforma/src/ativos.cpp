/*
 * Finds the page's embedded files by path, unpacks them, and gives the content type and content
 * policy they are served with. A builder arranges the paths so that each has a slot of its own,
 * and the lookup repeats the same hash steps to reach that slot without searching. Both sides must
 * therefore use the same key, displacements, slot order and hash functions: a change to the
 * hashing makes tables built earlier useless. The entry found there is still compressed, and is
 * decompressed anew at each request.
 */
#include "plataforma/ativos.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include <brotli/decode.h>

namespace plataforma {
namespace {

constexpr std::uint64_t FNV_BASE = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIMO = 0x100000001b3ULL;
// About five paths per bucket keeps the displacement search short and the table small.
constexpr std::size_t POR_BALDE = 5;

// Each step can be reversed, so two different inputs never give the same output; the mixing
// spreads a small change over all the bits before a remainder is taken.
std::uint64_t misturar(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Rounds up: 11 paths give 3 buckets. No paths still give one, so that the remainder by the bucket
// count never divides by zero.
std::size_t baldes_para(std::size_t quantos) { return quantos == 0 ? 1 : (quantos + POR_BALDE - 1) / POR_BALDE; }

char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `texto` is lowered, so `fim` must already be in lower case.
bool termina_com(std::string_view texto, std::string_view fim) {
  if (texto.size() < fim.size()) return false;
  const auto resto = texto.substr(texto.size() - fim.size());
  return std::equal(resto.begin(), resto.end(), fim.begin(), [](char a, char b) { return minuscula(a) == b; });
}

}  // namespace

// The key goes into the starting value, so another key regroups all the paths.
std::uint64_t hash_do_caminho(std::string_view caminho, std::uint64_t chave) {
  std::uint64_t h = FNV_BASE ^ misturar(chave);
  // Read as unsigned: a signed char would extend its sign for bytes above 0x7F and change the hash
  // between platforms.
  for (const unsigned char c : caminho) {
    h ^= c;
    h *= FNV_PRIMO;
  }
  return misturar(h);
}

// `quantos` must not be zero. Another displacement moves a path elsewhere without hashing its text
// again.
std::size_t posicao_na_tabela(std::uint64_t hash, std::uint32_t deslocamento, std::size_t quantos) {
  return static_cast<std::size_t>(misturar(hash ^ (std::uint64_t{deslocamento} * 0xd6e8feb86659fd93ULL)) % quantos);
}

// The result's `ordem[p]` is the index in `caminhos` of the path for slot p, and the entries must
// be laid out in that order. The paths must be distinct: equal ones share a slot under every key
// and displacement, so no key can succeed.
TabelaPerfeita construir_tabela_perfeita(const std::vector<std::string>& caminhos) {
  const std::size_t n = caminhos.size();
  const std::size_t r = baldes_para(n);
  for (std::uint64_t chave = 1;; ++chave) {
    std::vector<std::vector<std::size_t>> baldes(r);
    std::vector<std::uint64_t> hashes(n);
    for (std::size_t i = 0; i < n; ++i) {
      hashes[i] = hash_do_caminho(caminhos[i], chave);
      baldes[hashes[i] % r].push_back(i);
    }
    std::vector<std::size_t> ordem_baldes(r);
    std::iota(ordem_baldes.begin(), ordem_baldes.end(), 0);
    // Stable, so the same list always gives the same table.
    std::stable_sort(ordem_baldes.begin(), ordem_baldes.end(),
                     [&](std::size_t a, std::size_t b) { return baldes[a].size() > baldes[b].size(); });

    TabelaPerfeita t;
    t.chave = chave;
    t.deslocamentos.assign(r, 0);
    t.ordem.assign(n, 0);
    std::vector<bool> ocupado(n, false);
    bool falhou = false;
    for (const auto b : ordem_baldes) {
      if (baldes[b].empty()) continue;
      bool achou = false;
      // Fullest buckets go first, while most slots are free; a bucket that finds no place in a million tries
      // means this key is unlucky, and the next key is tried.
      for (std::uint32_t d = 0; d < 1'000'000 && !achou; ++d) {
        std::vector<std::size_t> posicoes;
        bool livre = true;
        for (const auto i : baldes[b]) {
          const auto p = posicao_na_tabela(hashes[i], d, n);
          // The second test catches two paths of this same bucket landing on one slot.
          if (ocupado[p] || std::find(posicoes.begin(), posicoes.end(), p) != posicoes.end()) {
            livre = false;
            break;
          }
          posicoes.push_back(p);
        }
        if (!livre) continue;
        // Slots are marked only once the whole bucket fits, so a rejected displacement leaves
        // nothing to undo.
        for (std::size_t k = 0; k < posicoes.size(); ++k) {
          ocupado[posicoes[k]] = true;
          t.ordem[posicoes[k]] = baldes[b][k];
        }
        t.deslocamentos[b] = d;
        achou = true;
      }
      if (!achou) {
        falhou = true;
        break;
      }
    }
    if (!falhou) return t;
    if (chave > 1000) throw std::runtime_error("no perfect hash found for the page files");
  }
}

std::optional<std::string_view> buscar_comprimido(const ArquivosEmbutidos& arquivos, std::string_view caminho) {
  const std::size_t n = arquivos.entradas.size();
  if (n == 0 || arquivos.deslocamentos.empty()) return std::nullopt;
  const auto h = hash_do_caminho(caminho, arquivos.chave);
  const auto d = arquivos.deslocamentos[h % arquivos.deslocamentos.size()];
  const auto& e = arquivos.entradas[posicao_na_tabela(h, d, n)];
  // A path that is not in the table also lands on some slot, so only this comparison tells a hit
  // from a miss.
  if (e.caminho != caminho) return std::nullopt;
  return e.comprimido;
}

// Nothing partial is returned: an empty input, a cut stream or bytes left after its end all give
// none.
std::optional<std::string> descomprimir_brotli(std::string_view comprimido) {
  BrotliDecoderState* estado = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!estado) return std::nullopt;
  std::string saida;
  const auto* entrada = reinterpret_cast<const std::uint8_t*>(comprimido.data());
  std::size_t resta_entrada = comprimido.size();
  std::uint8_t bloco[64 * 1024];
  BrotliDecoderResult r;
  do {
    std::uint8_t* proximo = bloco;
    std::size_t resta_saida = sizeof bloco;
    r = BrotliDecoderDecompressStream(estado, &resta_entrada, &entrada, &resta_saida, &proximo, nullptr);
    // `resta_saida` is what stayed free in the block, so the difference is what this turn wrote.
    saida.append(reinterpret_cast<const char*>(bloco), sizeof bloco - resta_saida);
  } while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(estado);
  // A stream must end exactly where its bytes end: a cut stream asks for more input, a damaged one errors.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || resta_entrada != 0) return std::nullopt;
  return saida;
}

// None stands for both an unknown path and a stream that does not decompress.
std::optional<std::string> buscar_ativo(const ArquivosEmbutidos& arquivos, std::string_view caminho) {
  const auto comprimido = buscar_comprimido(arquivos, caminho);
  if (!comprimido) return std::nullopt;
  return descomprimir_brotli(*comprimido);
}

std::string_view tipo_de_conteudo(std::string_view caminho) {
  struct Tipo {
    std::string_view extensao;
    std::string_view tipo;
  };
  static constexpr Tipo TIPOS[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".txt", "text/plain; charset=utf-8"},
      {".ftl", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  };
  const auto barra = caminho.rfind('/');
  const auto nome = barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
  for (const auto& t : TIPOS) {
    // The name must be longer than the extension: "a/B.JS" is JavaScript, while a file called just
    // ".js" gets the general type.
    if (termina_com(nome, t.extensao) && nome.size() > t.extensao.size()) return t.tipo;
  }
  return "application/octet-stream";
}

// The hashes are appended as given, so each must already carry the single quotes that the policy
// syntax requires.
std::string politica_com_hashes(std::span<const std::string_view> hashes) {
  std::string p(POLITICA_DE_CONTEUDO);
  p += "; script-src 'self'";
  for (const auto h : hashes) {
    p += ' ';
    p += h;
  }
  return p;
}

}  // namespace plataforma
