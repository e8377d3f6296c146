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
  // Gives `t` (its folder and name parts set) the first name free as if the items in hand before it all succeed.
  void dar_nome(EmMaos& t);

  // After an item in hand failed or took another name than expected, the names that the items in hand after it
  // are to have, each after the ones before it, all of them succeeding. Their copies stay where they lie until
  // each is settled.
  void rever(const std::deque<std::unique_ptr<EmMaos>>& em_maos);

  // `t` is being settled: the name it was expected to have is no longer held for it.
  void esquecer_esperado(const EmMaos& t) { esperados_.erase(t.esperado.native()); }
  // Nothing in hand any more: no name is held for an item.
  void esquecer_esperados() { esperados_.clear(); }
  // A file this run settled in its library (a copy, or a proven copy left under its partial name).
  void tomar(const Caminho& arquivo) { tomados_.insert(arquivo.native()); }

  // The copy of `t` under the name it would have had after the items before it: the name it was given when they
  // all succeeded, otherwise moved there inside its folder. An error when the copy cannot take a name (it
  // stays as it lies).
  nucleo::Resultado<Caminho, std::error_code> nome_final(EmMaos& t);

 private:
  bool tomado(const std::string& c) const { return tomados_.contains(c); }
  bool ocupado_para_novo(const std::string& c) const { return tomados_.contains(c) || esperados_.contains(c); }
  bool candidato_tomado(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) const;

  // The first candidate whose name and partial name are both free by `ocupado` (which counts at least what
  // `tomado` counts): the rule of a free copy name, with this run's own knowledge of its library in place of asking
  // the disk.
  template <class Ocupado>
  std::uint64_t primeiro_livre(const Caminho& pasta, const PartesDoNome& partes, Ocupado&& ocupado);

  // What this run knows of the names in its library: the files it settled there (copies, and proven copies left
  // under a partial name), and the names the items in hand are to have if they all succeed.
  std::unordered_set<std::string> tomados_;
  std::unordered_set<std::string> esperados_;
  // Per folder and name (made safe): the first candidate that the settled names in `tomados_` do not take.
  std::unordered_map<std::string, std::uint64_t> primeiro_nao_tomado_;
};

}  // namespace fotos
