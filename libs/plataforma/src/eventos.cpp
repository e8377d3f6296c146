// The events back to the page: the channel any thread emits on, carried to the page on the main thread by script
// evaluation, only to the program's own page and only for an event someone there listens to; and the page's
// subscriptions, kept here by id and event name (the callbacks stay in the page).
#include <string>

#include "aplicacao_gtk.hpp"
#include "plataforma/envelope.hpp"

namespace plataforma {

bool Vivo::alguem_ouve(std::string_view evento) const {
  for (const auto& [id, nome] : inscricoes) {
    if (nome == evento) return true;
  }
  return false;
}

void CanalReal::ligar(std::shared_ptr<Vivo> vivo) {
  std::lock_guard trava(trava_);
  vivo_ = std::move(vivo);
}

void CanalReal::emitir(std::string_view evento, const std::string& payload) {
  std::shared_ptr<Vivo> vivo;
  {
    std::lock_guard trava(trava_);
    vivo = vivo_;
  }
  if (!vivo) return;
  no_principal([vivo, nome = std::string(evento), script = script_de_evento(evento, payload)] {
    if (!vivo->view || !vivo->alguem_ouve(nome)) return;
    // Events go only to the program's own page.
    const char* uri = webkit_web_view_get_uri(vivo->view);
    if (!uri || !pagina_do_programa(uri)) return;
    webkit_web_view_evaluate_javascript(vivo->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

std::string estado_da_janela(GtkWindow* janela) {
  return nlohmann::json{{"maximizada", janela != nullptr && gtk_window_is_maximized(janela) != FALSE}}.dump();
}

std::string ouvir_evento(Vivo& vivo, const nlohmann::json& args) {
  const auto it = args.find("evento");
  if (it == args.end() || !it->is_string()) {
    return envelope_erro_texto("invalid argument `evento` of `evento|ouvir`: expected a string");
  }
  const auto id = vivo.proxima_inscricao++;
  vivo.inscricoes.emplace(id, it->get<std::string>());
  return envelope(true, std::to_string(id));
}

void soltar_evento(Vivo& vivo, const nlohmann::json& args) {
  const auto it = args.find("id");
  if (it != args.end() && it->is_number_unsigned()) vivo.inscricoes.erase(it->get<std::uint64_t>());
}

}  // namespace plataforma
