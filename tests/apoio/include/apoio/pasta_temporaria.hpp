#pragma once
// A fresh temporary folder per test, removed with everything in it at scope end, and the small file helpers that
// fill it. Shared by the test executables of every library and of the app.
#include <stdlib.h>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace apoio {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_de(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Writes `conteudo` to `caminho`, making its folders first; a fixture that cannot be written stops the test.
inline void gravar(const std::filesystem::path& caminho, const Bytes& conteudo) {
  if (caminho.has_parent_path()) std::filesystem::create_directories(caminho.parent_path());
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(conteudo.data()), static_cast<std::streamsize>(conteudo.size()));
  if (!f) throw std::runtime_error("cannot write fixture " + caminho.string());
}

// Text as it is, byte for byte. A template so that a braced list (`{}`, `{'a', 'b'}`) always means bytes.
template <class Texto>
requires std::convertible_to<const Texto&, std::string_view>
inline void gravar(const std::filesystem::path& caminho, const Texto& conteudo) {
  const std::string_view t = conteudo;
  gravar(caminho, Bytes(t.begin(), t.end()));
}

// The whole file; empty when it does not open.
inline Bytes ler(const std::filesystem::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Flips the bits of one byte of the file where `trecho` first occurs (a stored zip entry's data, whose CRC-32
// then fails, for instance).
inline void estragar(const std::filesystem::path& caminho, std::string_view trecho) {
  Bytes b = ler(caminho);
  const auto pos = std::string_view(reinterpret_cast<const char*>(b.data()), b.size()).find(trecho);
  if (pos == std::string_view::npos) throw std::runtime_error("estragar: trecho ausente de " + caminho.string());
  b[pos] ^= 0xFF;
  gravar(caminho, b);
}

// mkdtemp, not a random name: the folder is made by the call that picks its name, so two tests never share one.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "qorvel-teste-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp: cannot make a temporary folder");
    caminho_ = modelo;
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(caminho_, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return caminho_ / p; }

  // Writes a file at `nome` inside the folder (subfolders made as needed) and returns its path.
  std::filesystem::path escrever(const std::filesystem::path& nome, const Bytes& conteudo) const {
    const auto p = caminho_ / nome;
    gravar(p, conteudo);
    return p;
  }
  template <class Texto>
  requires std::convertible_to<const Texto&, std::string_view> std::filesystem::path escrever(
      const std::filesystem::path& nome, const Texto& conteudo)
  const {
    const auto p = caminho_ / nome;
    gravar(p, conteudo);
    return p;
  }

 private:
  std::filesystem::path caminho_;
};

}  // namespace apoio
