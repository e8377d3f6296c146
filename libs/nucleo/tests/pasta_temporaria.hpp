#pragma once
// A fresh temporary folder per test, removed at the end.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace nucleo_teste {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device rd;
    caminho_ = std::filesystem::temp_directory_path() / ("nucleo-teste-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(caminho_);
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(caminho_, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }

  std::filesystem::path escrever(const std::string& nome, std::string_view conteudo) const {
    const auto p = caminho_ / nome;
    std::ofstream f(p, std::ios::binary);
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    return p;
  }

 private:
  std::filesystem::path caminho_;
};

}  // namespace nucleo_teste
