// The page's process dying (killed, out of memory, a fault in the engine): everything the window does about it is
// here, from the signal to the page loaded again or the window closed.
#include <string>

#include "aplicacao_gtk.hpp"
#include "nucleo/frases.hpp"

namespace plataforma {
namespace {

// A page that dies again within this time of the last loss is not started again (microseconds).
constexpr gint64 INTERVALO_DE_NOVA_PERDA = 30 * G_USEC_PER_SEC;

}  // namespace

// The page's process died (killed, out of memory, a fault in the engine): the window would stay frozen, and
// frameless it could not even be closed. The page starts again as at start-up; a run in progress stops as when
// the window closes, since the new page knows nothing of it; the dead page's subscriptions go with it. A page
// that dies again soon would only die again: the user is told, and the window closes.
void AplicacaoGtk::ao_perder_pagina(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer dados) {
  auto* self = static_cast<AplicacaoGtk*>(dados);
  if (!self->janela_ || !self->view_) return;
  self->vivo_->inscricoes.clear();
  if (self->ao_perder_pagina_) self->ao_perder_pagina_();
  const gint64 agora = g_get_monotonic_time();
  const bool de_novo = self->ultima_perda_ && agora - *self->ultima_perda_ < INTERVALO_DE_NOVA_PERDA;
  self->ultima_perda_ = agora;
  if (!de_novo) {
    webkit_web_view_load_uri(self->view_, std::string(ENDERECO_DA_PAGINA).c_str());
    return;
  }
  GtkWidget* aviso = gtk_message_dialog_new(self->janela_, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s",
                                            nucleo::traduzir_frase("janela-pagina-parou").c_str());
  gtk_window_set_title(GTK_WINDOW(aviso), self->contexto_.nome_do_produto.c_str());
  g_signal_connect(aviso, "response", G_CALLBACK(&AplicacaoGtk::ao_fechar_aviso), self);
  gtk_widget_show(aviso);
}

void AplicacaoGtk::ao_fechar_aviso(GtkDialog* aviso, gint, gpointer dados) {
  auto* self = static_cast<AplicacaoGtk*>(dados);
  gtk_widget_destroy(GTK_WIDGET(aviso));
  if (self->janela_) gtk_window_close(self->janela_);
}

}  // namespace plataforma
