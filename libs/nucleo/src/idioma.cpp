/*
 * Maps free-form language tags to one of the supported codes and keeps the process-wide current
 * language behind a reader-writer lock. Any tag gives a supported code, so the stored value is
 * always one the rest of the program knows.
 */
#include "nucleo/idioma.hpp"

#include <mutex>
#include <shared_mutex>
#include <string>

#include "nucleo/texto.hpp"

namespace nucleo {
namespace {

// Region subtags that select European Portuguese after "pt".
constexpr std::string_view REGIOES_PT_PT[] = {"pt", "ao", "mz", "cv", "gw", "st", "tl"};

// codigo may be touched only while trava is held: exclusively to write, shared to read.
struct IdiomaAtual {
  std::shared_mutex trava;
  CodigoIdioma codigo = IDIOMA_PADRAO;
};

IdiomaAtual& IDIOMA_ATUAL() {
  static IdiomaAtual atual;
  return atual;
}

}  // namespace

// Only the first two subtags count, after trimming, lowercasing and turning '_' into '-'. " PT_ao
// " becomes "pt-ao" and gives CODIGOS_IDIOMA[1].
CodigoIdioma normalizar_idioma(std::string_view etiqueta) {
  std::string t(aparar_espacos(etiqueta));
  for (char& c : t) {
    if (c == '_') c = '-';
  }
  t = minusculas_ascii(t);

  const std::string_view s = t;
  const auto traco = s.find('-');
  const std::string_view primaria = s.substr(0, traco);
  std::string_view segunda;
  bool tem_segunda = false;
  if (traco != std::string_view::npos) {
    tem_segunda = true;
    const auto resto = s.substr(traco + 1);
    segunda = resto.substr(0, resto.find('-'));
  }

  if (primaria == "pt") {
    if (tem_segunda && segunda.size() == 2) {
      for (auto r : REGIOES_PT_PT) {
        if (segunda == r) return CODIGOS_IDIOMA[1];
      }
    }
    return CODIGOS_IDIOMA[0];
  }
  // Starts at 2 because the first two entries are the Portuguese ones handled above; reordering
  // the table would break this.
  for (std::size_t i = 2; i < CODIGOS_IDIOMA.size(); ++i) {
    if (primaria == CODIGOS_IDIOMA[i]) return CODIGOS_IDIOMA[i];
  }
  if (primaria.empty()) return IDIOMA_PADRAO;
  // An unknown language takes this entry, while an empty tag takes the default above.
  return CODIGOS_IDIOMA[2];
}

CodigoIdioma definir_idioma_atual(std::string_view etiqueta) {
  // Done before locking, so the exclusive lock covers just the assignment.
  const CodigoIdioma codigo = normalizar_idioma(etiqueta);
  auto& atual = IDIOMA_ATUAL();
  std::unique_lock trava(atual.trava);
  atual.codigo = codigo;
  return codigo;
}

CodigoIdioma idioma_atual() {
  auto& atual = IDIOMA_ATUAL();
  std::shared_lock trava(atual.trava);
  return atual.codigo;
}

}  // namespace nucleo
