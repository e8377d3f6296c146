/*
 * Gives values of the model their text: fixed names and phrase ids for date sources, ISO-style
 * dates, the place of a file on disk or in a zip, and translated errors.
 */
#include "fotos/modelo.hpp"

#include <array>
#include <cstdio>

#include "nucleo/frases.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::uint32_t NANOS_POR_SEGUNDO = 1'000'000'000;

}  // namespace

// These names are keys of por_fonte in the summary's JSON, so changing one changes that output.
const char* nome_fonte(FonteData f) {
  switch (f) {
    case FonteData::exif: return "exif";
    case FonteData::google_fotos: return "google_fotos";
    case FonteData::nome: return "nome";
    case FonteData::arquivo: return "arquivo";
    // Leaves the switch to share the final return with values outside the enumeration; without a
    // default, compilers can warn about a new source left out.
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

std::string data_iso(const DataHoraLocal& d, bool com_fracao) {
  std::uint32_t segundo = d.segundo();
  std::uint32_t fracao = com_fracao ? d.nanos : 0;
  // With segundo 59 and nanos 1'250'000'000 this gives second 60 and fraction 250'000'000, written
  // ":60.250". Without com_fracao the fraction is already 0, so the same moment reads ":59".
  if (fracao >= NANOS_POR_SEGUNDO) {  // a leap second carries its extra second in the fraction
    fracao -= NANOS_POR_SEGUNDO;
    segundo += 1;
  }
  std::array<char, 64> buf{};
  if (d.ano >= 0 && d.ano <= 9999) {
    std::snprintf(buf.data(), buf.size(), "%04d", static_cast<int>(d.ano));
  } else {
    // The width of five includes the sign: year -5 reads "-0005" and 12345 reads "+12345".
    std::snprintf(buf.data(), buf.size(), "%+05d", static_cast<int>(d.ano));
  }
  std::string s = buf.data();
  std::snprintf(buf.data(), buf.size(), "-%02u-%02uT%02u:%02u:%02u", static_cast<unsigned>(d.mes),
                static_cast<unsigned>(d.dia), static_cast<unsigned>(d.hora()), static_cast<unsigned>(d.minuto()),
                static_cast<unsigned>(segundo));
  s += buf.data();
  if (fracao != 0) {
    // The shortest of three, six or nine digits that loses nothing: 120'000'000 gives ".120",
    // 5'000 gives ".000005" and 1'500 gives ".000001500".
    if (fracao % 1'000'000 == 0) {
      std::snprintf(buf.data(), buf.size(), ".%03u", static_cast<unsigned>(fracao / 1'000'000));
    } else if (fracao % 1'000 == 0) {
      std::snprintf(buf.data(), buf.size(), ".%06u", static_cast<unsigned>(fracao / 1'000));
    } else {
      std::snprintf(buf.data(), buf.size(), ".%09u", static_cast<unsigned>(fracao));
    }
    s += buf.data();
  }
  return s;
}

std::string mostrar_local(const Onde& onde) {
  if (const auto* d = std::get_if<Disco>(&onde)) return nucleo::mostrar_caminho(d->caminho);
  // What is not a Disco must be a Zip: std::get throws otherwise, so another kind of place needs
  // its own branch above.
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
