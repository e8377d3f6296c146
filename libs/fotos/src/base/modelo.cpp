#include "fotos/modelo.hpp"

#include "nucleo/frases.hpp"
#include "nucleo/texto.hpp"

namespace fotos {

const char* nome_fonte(FonteData f) {
  switch (f) {
    case FonteData::exif: return "exif";
    case FonteData::google_fotos: return "google_fotos";
    case FonteData::nome: return "nome";
    case FonteData::arquivo: return "arquivo";
    case FonteData::nenhuma: break;
  }
  return "nenhuma";
}

const char* id_frase_fonte(FonteData f) {
  switch (f) {
    case FonteData::exif: return "fonte-exif";
    case FonteData::google_fotos: return "fonte-google";
    case FonteData::nome: return "fonte-nome";
    case FonteData::arquivo: return "fonte-arquivo";
    case FonteData::nenhuma: break;
  }
  return "fonte-nenhuma";
}

std::string mostrar_local(const Onde& onde) {
  if (const auto* d = std::get_if<Disco>(&onde)) return nucleo::mostrar_caminho(d->caminho);
  const auto& z = std::get<Zip>(onde);
  return nucleo::mostrar_caminho(z.zip) + " \u203A " + z.entrada;
}

std::string Erro::mostrar() const {
  switch (tipo) {
    case Tipo::Cancelado: return nucleo::traduzir_frase("erro-cancelado");
    case Tipo::Nada: return nucleo::traduzir_frase("erro-nada");
    case Tipo::Origem:
    case Tipo::Destino: {
      nucleo::ArgumentosDaFrase args;
      args.adicionar("erro", erro);
      return nucleo::traduzir_frase(tipo == Tipo::Origem ? "erro-origem" : "erro-destino", &args);
    }
  }
  return {};
}

}  // namespace fotos
