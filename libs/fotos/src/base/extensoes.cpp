#include "base/extensoes.hpp"

#include "nucleo/texto.hpp"

namespace fotos {
namespace {

const Extensao* buscar(std::string_view nome) {
  const std::string ext = extensao_minuscula(nome);
  for (const Extensao& e : EXTENSOES) {
    if (e.texto == ext) return &e;
  }
  return nullptr;
}

}  // namespace

std::string extensao_minuscula(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos) return {};
  return nucleo::minusculas_unicode(nome.substr(ponto + 1));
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
