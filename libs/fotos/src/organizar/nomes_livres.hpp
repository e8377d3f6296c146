#pragma once
// The free names of a run's copies: each item is given the first name free after the items before it, known from the
// run's own record of its library instead of asking the disk, and moved at the end where an item before it failed.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "base/arquivos.hpp"
#include "nucleo/resultado.hpp"
#include "organizar/oficina.hpp"

namespace fotos {

class NomesLivres {
 public:
  // Names of the library compared without their case, as its drive compares them (exFAT, FAT, ...): "IMG_1.JPG" and
  // "img_1.jpg" take one name there.
  void sem_caixa(bool sim) { sem_caixa_ = sim; }

  // Gives `t` (its folder and name parts set) the first name free as if the items in hand before it all succeed.
  void dar_nome(EmMaos& t);

  // After an item in hand failed or took another name than expected, the names that the items in hand after it
  // are to have, each after the ones before it, all of them succeeding. Their copies stay where they lie until
  // each is settled.
  void rever(const std::deque<std::unique_ptr<EmMaos>>& em_maos);

  // `t` is being settled: the name it was expected to have is no longer held for it.
  void esquecer_esperado(const EmMaos& t) { esperados_.erase(chave(t.esperado)); }
  // Nothing in hand any more: no name is held for an item.
  void esquecer_esperados() { esperados_.clear(); }
  // A file this run settled in its library (a copy, or a proven copy left under its partial name).
  void tomar(const Caminho& arquivo) { tomados_.insert(chave(arquivo)); }

  // The copy of `t` under the name it would have had after the items before it: the name it was given when they
  // all succeeded, otherwise moved there inside its folder. An error when the copy cannot take a name (it
  // stays as it lies, unless `copia_perdida` says it is gone).
  nucleo::Resultado<Caminho, std::error_code> nome_final(EmMaos& t);

 private:
  // A name as the library's drive tells names apart.
  std::string chave(const Caminho& c) const;
  bool tomado(const Caminho& c) const { return tomados_.contains(chave(c)); }
  bool ocupado_para_novo(const Caminho& c) const {
    const std::string k = chave(c);
    return tomados_.contains(k) || esperados_.contains(k);
  }
  bool candidato_tomado(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) const;

  // The first candidate whose name and partial name are both free by `ocupado` (which counts at least what
  // `tomado` counts): the rule of a free copy name, with this run's own knowledge of its library in place of asking
  // the disk.
  template <class Ocupado>
  std::uint64_t primeiro_livre(const Caminho& pasta, const PartesDoNome& partes, Ocupado&& ocupado);

  bool sem_caixa_ = false;
  // What this run knows of the names in its library (by `chave`): the files it settled there (copies, and proven copies
  // left under a partial name), and the names the items in hand are to have if they all succeed.
  std::unordered_set<std::string> tomados_;
  std::unordered_set<std::string> esperados_;
  // Per folder and name (made safe): the first candidate that the settled names in `tomados_` do not take.
  std::unordered_map<std::string, std::uint64_t> primeiro_nao_tomado_;
};

}  // namespace fotos
