/*
 * Answers questions about a name or an extension by a linear search of EXTENSOES, after
 * lower-casing what follows the last dot; an extension not listed counts as outro and not
 * decodable.
 */
#include "base/extensoes.hpp"

#include <algorithm>

#include "nucleo/texto.hpp"

namespace fotos {
namespace {

const Extensao* buscar_minuscula(std::string_view ext) {
  // A name without a dot, or one that ends in it, arrives here as empty text.
  if (ext.empty()) return nullptr;
  for (const Extensao& e : EXTENSOES) {
    if (e.texto == ext) return &e;
  }
  return nullptr;
}

const Extensao* buscar(std::string_view nome) { return buscar_minuscula(extensao_minuscula(nome)); }

}  // namespace

std::string extensao_minuscula(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos) return {};
  return nucleo::minusculas_unicode(nome.substr(ponto + 1));
}

TipoMidia tipo_da_extensao(std::string_view ext) {
  const Extensao* e = buscar_minuscula(ext);
  return e ? e->tipo : TipoMidia::outro;
}

TipoMidia tipo_por_extensao(std::string_view nome) {
  const Extensao* e = buscar(nome);
  return e ? e->tipo : TipoMidia::outro;
}

bool decodificavel(std::string_view nome) {
  const Extensao* e = buscar(nome);
  return e && e->decodificavel;
}

}  // namespace fotos
