// The page's calls: the channel they arrive on (the message handler and the internals script the page finds), each
// message checked (the program's own page, its shape, its argument JSON) and handed to the window's own operations
// or to the dispatcher, and exactly one reply for each, given on the main thread from whatever thread answers.
#include <atomic>
#include <optional>
#include <string>

#include "aplicacao_gtk.hpp"
#include "nucleo/texto.hpp"
#include "plataforma/dialogos.hpp"
#include "plataforma/envelope.hpp"
#include "script_interno.hpp"

namespace plataforma {

// One call of the page waiting for its reply. Whoever holds the last copy without having answered answers with an
// error, so the page's promise never hangs.
class RespostaPendente {
 public:
  RespostaPendente(WebKitScriptMessageReply* resposta, JSCContext* contexto)
      : resposta_(webkit_script_message_reply_ref(resposta)), contexto_(JSC_CONTEXT(g_object_ref(contexto))) {}
  RespostaPendente(const RespostaPendente&) = delete;
  RespostaPendente& operator=(const RespostaPendente&) = delete;
  ~RespostaPendente() { dar(envelope_erro_texto("the call ended without a reply")); }

  void dar(std::string envelope_texto) {
    if (dada_.exchange(true)) return;
    auto* resposta = resposta_;
    auto* contexto = contexto_;
    no_principal([resposta, contexto, texto = std::move(envelope_texto)] {
      JSCValue* valor = jsc_value_new_string(contexto, texto.c_str());
      webkit_script_message_reply_return_value(resposta, valor);
      g_object_unref(valor);
      webkit_script_message_reply_unref(resposta);
      g_object_unref(contexto);
    });
  }

 private:
  WebKitScriptMessageReply* resposta_;
  JSCContext* contexto_;
  std::atomic<bool> dada_{false};
};

namespace {

// The whole text, NUL characters included: a C string would end at the first one and hand on a shorter name.
std::optional<std::string> propriedade_texto(JSCValue* objeto, const char* nome) {
  if (!jsc_value_is_object(objeto)) return std::nullopt;
  JSCValue* v = jsc_value_object_get_property(objeto, nome);
  std::optional<std::string> texto;
  if (v && jsc_value_is_string(v)) {
    GBytes* bytes = jsc_value_to_string_as_bytes(v);
    gsize tamanho = 0;
    const auto* dados = static_cast<const char*>(bytes ? g_bytes_get_data(bytes, &tamanho) : nullptr);
    texto = std::string(dados ? dados : "", dados ? tamanho : 0);
    if (bytes) g_bytes_unref(bytes);
  }
  if (v) g_object_unref(v);
  return texto;
}

}  // namespace

void AplicacaoGtk::registrar_canal() {
  conteudo_ = webkit_user_content_manager_new();
  const std::string canal(CANAL);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo_, canal.c_str(), nullptr);
  g_signal_connect(conteudo_, ("script-message-with-reply-received::" + canal).c_str(),
                   G_CALLBACK(&AplicacaoGtk::ao_receber_mensagem), this);
  // The internals object exists on the program's own page only, before any of its scripts runs.
  const std::string origem = std::string(ORIGEM_DO_PROGRAMA) + "/*";
  const char* permitidas[] = {origem.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(SCRIPT_INTERNO, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidas, nullptr);
  webkit_user_content_manager_add_script(conteudo_, script);
  webkit_user_script_unref(script);
}

gboolean AplicacaoGtk::ao_receber_mensagem(WebKitUserContentManager*, JSCValue* valor,
                                           WebKitScriptMessageReply* resposta, gpointer dados) {
  auto* self = static_cast<AplicacaoGtk*>(dados);
  auto pendente = std::make_shared<RespostaPendente>(resposta, jsc_value_get_context(valor));
  self->tratar_mensagem(valor, pendente);
  return TRUE;
}

void AplicacaoGtk::tratar_mensagem(JSCValue* valor, const std::shared_ptr<RespostaPendente>& pendente) {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  if (!uri || !pagina_do_programa(uri)) {
    pendente->dar(envelope_erro_texto(texto_pagina_estranha(uri ? uri : "")));
    return;
  }
  const auto comando = propriedade_texto(valor, "comando");
  const auto argumentos_texto = propriedade_texto(valor, "argumentos");
  if (!comando || !argumentos_texto) {
    pendente->dar(envelope_erro_texto("malformed message: expected {comando: text, argumentos: JSON text}"));
    return;
  }
  if (comando->find('\0') != std::string::npos || argumentos_texto->find('\0') != std::string::npos) {
    pendente->dar(envelope_erro_texto(TEXTO_COM_NUL));
    return;
  }
  auto argumentos = ler_argumentos(*comando, *argumentos_texto);
  if (!argumentos) {
    pendente->dar(envelope_erro_texto(argumentos.erro()));
    return;
  }
  if (e_operacao_da_janela(*comando)) {
    const auto operacao = operacao_concedida(*comando);
    if (!operacao || (*operacao == Operacao::abrir_dialogo && !dialogos_)) {
      pendente->dar(envelope_erro_texto(texto_operacao_recusada(*comando)));
      return;
    }
    operar_janela(*operacao, *argumentos, pendente);
    return;
  }
  Responder responder = [pendente](bool ok, std::string json) { pendente->dar(envelope(ok, json)); };
  if (!despachante_ || !despachante_(*comando, std::move(*argumentos), responder)) {
    pendente->dar(envelope_erro_texto("command `" + nucleo::citar(*comando) + "` not found"));
  }
}

void AplicacaoGtk::operar_janela(Operacao operacao, const nlohmann::json& args,
                                 const std::shared_ptr<RespostaPendente>& pendente) {
  const auto nulo = [&] { pendente->dar(envelope(true, "null")); };
  switch (operacao) {
    case Operacao::minimizar:
      gtk_window_iconify(janela_);
      nulo();
      return;
    case Operacao::alternar_maximizar:
      if (gtk_window_is_maximized(janela_)) {
        gtk_window_unmaximize(janela_);
      } else {
        gtk_window_maximize(janela_);
      }
      nulo();
      return;
    case Operacao::estado_da_janela: pendente->dar(envelope(true, estado_da_janela(janela_))); return;
    case Operacao::fechar_janela:
      nulo();
      // Closed at the loop's next turn, after the reply has left.
      g_idle_add(
          [](gpointer dados) -> gboolean {
            auto* self = static_cast<AplicacaoGtk*>(dados);
            if (self->janela_) gtk_window_close(self->janela_);
            return G_SOURCE_REMOVE;
          },
          this);
      return;
    case Operacao::arrastar:
      iniciar_arraste(args);
      nulo();
      return;
    case Operacao::abrir_dialogo: abrir_dialogo(args, pendente); return;
    case Operacao::ouvir_evento: pendente->dar(ouvir_evento(*vivo_, args)); return;
    case Operacao::soltar_evento:
      soltar_evento(*vivo_, args);
      nulo();
      return;
  }
}

// A move with the primary button, from where the pointer is now; only while that button is still down (a press
// that was already released would leave the window manager moving the window with no button held).
void AplicacaoGtk::iniciar_arraste(const nlohmann::json&) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(janela_));
  if (!gdk) return;
  GdkSeat* assento = gdk_display_get_default_seat(gdk_window_get_display(gdk));
  GdkDevice* ponteiro = assento ? gdk_seat_get_pointer(assento) : nullptr;
  if (!ponteiro) return;
  gint x = 0, y = 0;
  GdkModifierType estado{};
  gdk_device_get_position(ponteiro, nullptr, &x, &y);
  gdk_window_get_device_position(gdk, ponteiro, nullptr, nullptr, &estado);
  if (!(estado & GDK_BUTTON1_MASK)) return;
  gtk_window_begin_move_drag(janela_, 1, x, y, GDK_CURRENT_TIME);
}

void AplicacaoGtk::abrir_dialogo(const nlohmann::json& args, const std::shared_ptr<RespostaPendente>& pendente) {
  const auto pedido = ler_pedido_de_dialogo(args);
  if (!pedido) {
    pendente->dar(envelope_erro_texto(pedido.erro()));
    return;
  }
  if (escolhas_) {
    if (const char* arquivo = g_getenv(std::string(VARIAVEL_SELETORES).c_str())) {
      if (auto r = registrar_abertura(arquivo, descrever_seletor(janela_, *pedido)); !r) {
        pendente->dar(envelope_erro_texto(r.erro()));
        return;
      }
    }
    auto resposta = escolhas_->proxima();
    pendente->dar(resposta ? envelope(true, resposta_escolhida(*resposta, *pedido))
                           : envelope_erro_texto(resposta.erro()));
    return;
  }
  mostrar_seletor(janela_, *pedido, [pendente](std::string json) { pendente->dar(envelope(true, json)); });
}

}  // namespace plataforma
