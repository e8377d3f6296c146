#pragma once
// The page's files, compiled into the program as brotli streams in a perfect-hash table made at build time.
// Nothing of the page is read from the disk while the program runs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// One page file: its path ("/index.html", "/assets/…") and its bytes as one brotli stream.
struct EntradaAtivo {
  std::string_view caminho;
  std::string_view comprimido;
};

// The table: every path lands, through the hash key and its bucket's displacement, on exactly one slot of
// `entradas`. `hashes_csp` are the policy's source expressions for the page's own scripts ('sha256-…').
struct ArquivosEmbutidos {
  std::span<const std::uint32_t> deslocamentos;
  std::span<const EntradaAtivo> entradas;
  std::uint64_t chave = 0;
  std::span<const std::string_view> hashes_csp;
};

// The hash of the table, shared by the build-time generator and the lookup.
std::uint64_t hash_do_caminho(std::string_view caminho, std::uint64_t chave);
std::size_t posicao_na_tabela(std::uint64_t hash, std::uint32_t deslocamento, std::size_t quantos);

// Builds the slot order and the displacements for a set of distinct paths (build time, and tests).
struct TabelaPerfeita {
  std::uint64_t chave = 0;
  std::vector<std::uint32_t> deslocamentos;
  std::vector<std::size_t> ordem;  // ordem[slot] = index of the path given
};
TabelaPerfeita construir_tabela_perfeita(const std::vector<std::string>& caminhos);

// The stored stream of a path, byte for byte (letter case included); none for a path outside the table.
std::optional<std::string_view> buscar_comprimido(const ArquivosEmbutidos& arquivos, std::string_view caminho);
// The plain bytes of a path; none when it is not in the table or its stream does not decompress whole.
std::optional<std::string> buscar_ativo(const ArquivosEmbutidos& arquivos, std::string_view caminho);

// Brotli decoding of one whole stream; none for a damaged or cut stream.
std::optional<std::string> descomprimir_brotli(std::string_view comprimido);

// The content type a path is served with, from its extension (letter case ignored).
std::string_view tipo_de_conteudo(std::string_view caminho);

// The page's content-security policy, before the script hashes are added.
inline constexpr std::string_view POLITICA_DE_CONTEUDO =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; font-src 'self' data:";

// The policy an HTML page is served with: the base policy and a script-src of 'self' plus the scripts' hashes.
std::string politica_com_hashes(std::span<const std::string_view> hashes);

}  // namespace plataforma
