#pragma once
// Zip archives written with libzip for the tests: entries in the order given, names stored byte for byte.
#include <zip.h>

#include <concepts>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apoio/pasta_temporaria.hpp"

namespace apoio {

enum class Compressao {
  padrao,    // libzip's choice: deflate, or stored where deflate would not make the entry smaller
  guardada,  // stored as is, so that a test can find the entry's bytes in the file and damage them
  deflate,   // deflate whatever it gives
};

// One entry, its content given as bytes or as text; a name ending in "/" is a folder entry (content ignored).
struct EntradaZip {
  EntradaZip(std::string n, Bytes c, Compressao m = Compressao::padrao)
      : nome(std::move(n)), conteudo(std::move(c)), compressao(m) {}
  template <class Texto>
  requires std::convertible_to<const Texto&, std::string_view> EntradaZip(std::string n, const Texto& texto,
                                                                          Compressao m = Compressao::padrao)
      : EntradaZip(std::move(n), bytes_de(texto), m) {}

  std::string nome;
  Bytes conteudo;
  Compressao compressao;
};

// Writes the archive (its folders made first), replacing any file there; an entry whose name repeats an earlier
// one takes its place. A fixture that cannot be written stops the test.
inline void gravar_zip(const std::filesystem::path& caminho, const std::vector<EntradaZip>& entradas) {
  if (caminho.has_parent_path()) std::filesystem::create_directories(caminho.parent_path());
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& e : entradas) {
    if (!e.nome.empty() && e.nome.back() == '/') {
      if (zip_dir_add(z, e.nome.c_str(), ZIP_FL_ENC_RAW) < 0) throw std::runtime_error("zip_dir_add failed");
      continue;
    }
    zip_source_t* s = zip_source_buffer(z, e.conteudo.data(), e.conteudo.size(), 0);
    const zip_int64_t i = s ? zip_file_add(z, e.nome.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) : -1;
    if (i < 0) {
      zip_source_free(s);
      throw std::runtime_error("zip_file_add failed");
    }
    if (e.compressao != Compressao::padrao) {
      const auto metodo = e.compressao == Compressao::guardada ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), metodo, 0);
    }
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace apoio
