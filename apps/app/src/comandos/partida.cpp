#include "qorvel_photos_app/partida.hpp"

#include "nucleo/texto.hpp"

namespace qorvel_photos_app {
namespace {

std::optional<std::string> nao_vazia(const LerVariavel& variavel, std::string_view nome) {
  auto v = variavel(nome);
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// "pt_PT.UTF-8@euro" -> "pt_PT": the codeset and the modifier say nothing about the language.
std::string sem_codificacao(std::string_view locale) {
  return std::string(locale.substr(0, locale.find_first_of(".@")));
}

// The first language the desktop asks messages in, the way gettext chooses it: the locale of the messages category
// decides, and a "C" or "POSIX" locale means no translation at all, whatever LANGUAGE says.
std::string idioma_do_ambiente(const LerVariavel& variavel) {
  std::optional<std::string> locale = nao_vazia(variavel, "LC_ALL");
  if (!locale) locale = nao_vazia(variavel, "LC_MESSAGES");
  if (!locale) locale = nao_vazia(variavel, "LANG");
  if (!locale) return {};
  const std::string base = sem_codificacao(*locale);
  if (base == "C" || base == "POSIX") return {};
  if (const auto lista = nao_vazia(variavel, "LANGUAGE")) {
    std::string_view resto = *lista;
    while (!resto.empty()) {
      const auto dois_pontos = resto.find(':');
      const auto parte = resto.substr(0, dois_pontos);
      if (!parte.empty()) return sem_codificacao(parte);
      if (dois_pontos == std::string_view::npos) break;
      resto.remove_prefix(dois_pontos + 1);
    }
  }
  return base;
}

}  // namespace

std::string etiqueta_de_partida(const LerVariavel& variavel) {
  if (const auto v = variavel("QORVEL_PHOTOS_IDIOMA")) {
    if (nucleo::utf8_valido(*v) && !nucleo::aparar_espacos(*v).empty()) return *v;
  }
  std::string tag = idioma_do_ambiente(variavel);
  return nucleo::utf8_valido(tag) ? tag : std::string();
}

nucleo::CodigoIdioma definir_idioma_de_partida(const LerVariavel& variavel) {
  return nucleo::definir_idioma_atual(nucleo::normalizar_idioma(etiqueta_de_partida(variavel)));
}

}  // namespace qorvel_photos_app
