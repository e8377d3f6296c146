#pragma once
// Free file names in a folder and readable sizes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nucleo {

// The longest file or folder name Linux file systems take, in bytes. A name within it also fits the 255 UTF-16
// units of the Windows ones.
inline constexpr std::size_t LIMITE_NOME = 255;

// "nome" + sufixo + "." + extensao (no dot without an extension) in at most `limite` bytes. A longer name is
// shortened in `nome` alone, at a character boundary, never below its first character, and a cut `nome` loses the
// spaces and dots left at its end; the extension is cut only when even that is not enough.
std::string montar_nome(std::string_view nome, std::string_view sufixo, std::string_view extensao,
                        std::size_t limite = LIMITE_NOME);

// The folder joined with montar_nome(nome, sufixo, extensao).
std::filesystem::path montar_caminho(const std::filesystem::path& pasta, std::string_view nome, std::string_view sufixo,
                                     std::string_view extensao);
// The suffix of the n-th candidate of a free name: none for n <= 1, " (n)" from 2 on.
std::string sufixo_livre(std::uint64_t n);

// The one free-name loop: offers the candidates from the `primeiro`-th on to `tentar(n)`, which tries the n-th name
// and answers with a value when the search is over (it took that name, failed, or gives up) or with nothing when
// the name is taken and the next one is to be tried. Returns that answer.
template <class Tentar>
auto procurar_nome_livre(std::uint64_t primeiro, Tentar&& tentar) {
  for (std::uint64_t n = primeiro;; ++n) {
    if (auto resposta = tentar(n)) return std::move(*resposta);
  }
}

// First of "nome.ext", "nome (2).ext", ... that did not exist when tested. Creates nothing.
std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view nome,
                                    std::string_view extensao);
// "1023 B", "1,5 MB" (pt-BR), "1.5 MB" (en); independent of the C locale.
std::string tamanho_legivel(std::uint64_t bytes);

}  // namespace nucleo
