#pragma once
// The album folders of a run: each album of a copied item holds a hard link to the copy, or a second, proven copy
// where the file system cannot link.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "fotos/modelo.hpp"
#include "fotos/organizacao.hpp"
#include "nucleo/motivos.hpp"
#include "organizar/escrita.hpp"

namespace fotos {

struct CopiaFeita {
  Caminho final;                      // relative to the library folder
  int pasta = -1;                     // its folder, held open by the run (borrowed)
  std::optional<std::string> sha256;  // of the bytes now in the library, when known (a date may have gone in)
};

class Albuns {
 public:
  // On a drive that takes names differing only by case for one name, albums whose folder names differ only so
  // ("Praia", "praia") are kept apart: the later one takes the next free name ("praia (2)").
  void sem_caixa(bool sim) { sem_caixa_ = sim; }

  // Enters the copy of `item` into each of its albums inside the library folder `raiz`; an album that could not
  // take it is told to `falhou`, with the reason.
  void entrar(int raiz, const Item& item, const CopiaFeita& copia, Bancada& b,
              const std::function<void(nucleo::Motivo)>& falhou);

  // How many albums hold at least one copy.
  std::size_t quantos() const { return feitos_.size(); }

  // The album folders made or entered, relative to the library folder (with the folder of all albums).
  const std::set<Caminho>& pastas() const { return pastas_; }

 private:
  // The folder name of an album, inside the folder of all albums.
  std::string pasta_do_album(const std::string& album);

  bool sem_caixa_ = false;
  // Without case: the folder name given to each album's own folder name, and the folder names given (by their
  // lower case).
  std::unordered_map<std::string, std::string> pasta_dada_;
  std::set<std::string> pastas_dadas_;
  std::set<std::string> feitos_;
  std::set<Caminho> pastas_;
  // Per album folder and file name: the first link name that may be free.
  std::unordered_map<std::string, std::uint64_t> primeiro_no_album_;
};

}  // namespace fotos
