#pragma once
// The album folders of a run: each album of a copied item holds a hard link to the copy, or a second, proven copy
// where the file system cannot link.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "fotos/modelo.hpp"
#include "fotos/organizacao.hpp"
#include "organizar/escrita.hpp"

namespace fotos {

struct CopiaFeita {
  Caminho final;                      // relative to the library folder
  std::optional<std::string> sha256;  // of the bytes now in the library, when known (a date may have gone in)
};

class Albuns {
 public:
  // Enters the copy of `item` into each of its albums inside the library folder `raiz`; an album that could not
  // take it becomes a problem of `problemas`.
  void entrar(int raiz, const Item& item, const CopiaFeita& copia, Bancada& b, std::vector<Problema>& problemas);

  // How many albums hold at least one copy.
  std::size_t quantos() const { return feitos_.size(); }

  // The album folders made or entered, relative to the library folder (with the folder of all albums).
  const std::set<Caminho>& pastas() const { return pastas_; }

 private:
  std::set<std::string> feitos_;
  std::set<Caminho> pastas_;
  // Per album folder and file name: the first link name that may be free.
  std::unordered_map<std::string, std::uint64_t> primeiro_no_album_;
};

}  // namespace fotos
