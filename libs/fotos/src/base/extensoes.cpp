#include "base/extensoes.hpp"

#include <algorithm>

#include "nucleo/texto.hpp"

namespace fotos {
namespace {

const Extensao* buscar_minuscula(std::string_view ext) {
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
  const std::string_view ext = nome.substr(ponto + 1);
  // Plain ASCII, nearly every extension, lower-cases the same without the Unicode tables.
  if (std::all_of(ext.begin(), ext.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return nucleo::minusculas_ascii(ext);
  return nucleo::minusculas_unicode(ext);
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
