// The real services behind the seams: the process environment, GIO's default handlers, the engines.
#include <cstdlib>

#include <gio/gio.h>

#include "fotos/analise.hpp"
#include "fotos/organizar.hpp"
#include "internos.hpp"

namespace qorvel_photos_app {
namespace {

std::string mensagem_e_libera(GError* erro) {
  std::string texto = erro && erro->message ? erro->message : "unknown error";
  if (erro) g_error_free(erro);
  return texto;
}

}  // namespace

std::optional<std::string> variavel_do_processo(std::string_view nome) {
  const char* valor = std::getenv(std::string(nome).c_str());
  if (!valor) return std::nullopt;
  return std::string(valor);
}

nucleo::Resultado<nucleo::Nada, std::string> abrir_com_gio(const std::string& alvo) {
  // A local path becomes a file:// address; GIO then starts the desktop's default handler directly (no shell).
  std::string uri = alvo;
  if (!alvo.empty() && alvo.front() == '/') {
    GError* erro = nullptr;
    gchar* convertido = g_filename_to_uri(alvo.c_str(), nullptr, &erro);
    if (!convertido) return nucleo::Falha{mensagem_e_libera(erro)};
    uri = convertido;
    g_free(convertido);
  }
  GError* erro = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &erro)) return nucleo::Falha{mensagem_e_libera(erro)};
  return nucleo::Nada{};
}

Servicos servicos_do_sistema(Emissor emitir, ExecutorBloqueante executar) {
  Servicos s;
  s.emitir = std::move(emitir);
  s.executar = std::move(executar);
  s.relogio = &std::chrono::steady_clock::now;
  s.variavel = &variavel_do_processo;
  s.abrir = &abrir_com_gio;
  s.analisar = &fotos::analisar;
  s.organizar = &fotos::organizar;
  return s;
}

}  // namespace qorvel_photos_app
