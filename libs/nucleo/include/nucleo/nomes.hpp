#pragma once
// Free file names in a folder and readable sizes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace nucleo {

std::filesystem::path montar_caminho(const std::filesystem::path& pasta, std::string_view nome,
                                     std::string_view sufixo, std::string_view extensao);
// First of "nome.ext", "nome (2).ext", ... that did not exist when tested. Creates nothing.
std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view nome,
                                    std::string_view extensao);
// "1023 B", "1,5 MB" (pt-BR), "1.5 MB" (en); independent of the C locale.
std::string tamanho_legivel(std::uint64_t bytes);

}  // namespace nucleo
