#pragma once
// The window layer's application on GTK 3 and WebKitGTK, as its files share it. Each file holds one part:
//   aplicacao.cpp       the application's life: the toolkit, the web context, the window and its view, the builder
//   bordas.cpp          the frameless window's resize edges
//   esquema.cpp         the page's files, served on the program's scheme
//   mensagens.cpp       the page's calls and their replies, the window's own operations
//   eventos.cpp         the events back to the page and who listens to them
//   pagina_perdida.cpp  the page's process dying
// Every toolkit call happens on the main thread; other threads reach it only through `no_principal`.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <nlohmann/json.hpp>

#include "plataforma/aplicacao.hpp"
#include "plataforma/contexto.hpp"
#include "plataforma/escolhas.hpp"
#include "plataforma/permissoes.hpp"

namespace plataforma {

// Runs `f` on the main thread: at once when called there inside the loop, else at the loop's next turn.
void no_principal(std::function<void()> f);

// What outlives the window in closures posted from other threads: the view while it lives (main thread only).
struct Vivo {
  WebKitWebView* view = nullptr;
  std::map<std::uint64_t, std::string> inscricoes;  // subscription id → event name
  std::uint64_t proxima_inscricao = 1;

  bool alguem_ouve(std::string_view evento) const;
};

// The events channel: dropped until the window exists, then carried to the page on the main thread (eventos.cpp).
class CanalReal final : public CanalDeEventos {
 public:
  void ligar(std::shared_ptr<Vivo> vivo);
  void emitir(std::string_view evento, const std::string& payload) override;

 private:
  std::mutex trava_;
  std::shared_ptr<Vivo> vivo_;
};

// The page's `evento|ouvir`: a new subscription to the event its argument names; the reply's envelope text.
std::string ouvir_evento(Vivo& vivo, const nlohmann::json& args);
// The page's `evento|soltar`: the subscription its argument names ends, if it is there.
void soltar_evento(Vivo& vivo, const nlohmann::json& args);

// The reply of `janela|estado` and the payload of the event `janela`: {"maximizada": bool} (eventos.cpp).
std::string estado_da_janela(GtkWindow* janela);
inline constexpr std::string_view EVENTO_DA_JANELA = "janela";

// `conteudo` laid under the frameless window's resize edges (bordas.cpp).
GtkWidget* com_bordas(GtkWindow* janela, GtkWidget* conteudo);

class RespostaPendente;
class JanelaGtk;

class AplicacaoGtk final : public Aplicacao {
 public:
  AplicacaoGtk(ContextoGerado contexto, OpcoesDaAplicacao opcoes, bool dialogos, GanchoDePreparo gancho,
               Despachante despachante, std::function<void()> ao_perder_pagina, std::shared_ptr<CanalReal> eventos);
  ~AplicacaoGtk() override;

  Janela* janela(std::string_view rotulo) override;
  void rodar() override;

 private:
  // ---- the application's life (aplicacao.cpp)
  void criar_contexto_web();
  void criar_janela();
  void definir_icones(const std::vector<ImagemRGBA>& icones);
  static void ao_destruir_janela(GtkWidget*, gpointer dados);
  static gboolean ao_mudar_estado(GtkWidget*, GdkEventWindowState* evento, gpointer dados);
  static gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo,
                             gpointer dados);
  static GtkWidget* ao_criar_view(WebKitWebView*, WebKitNavigationAction*, gpointer);
  static gboolean ao_pedir_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* alvo,
                                gpointer);
  static void ao_iniciar_automacao(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dados);
  static WebKitWebView* ao_pedir_view_da_sessao(WebKitAutomationSession*, gpointer dados);

  // ---- the page's files (esquema.cpp)
  void registrar_esquema();
  static void ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer dados);

  // ---- the page's calls (mensagens.cpp)
  void registrar_canal();
  static gboolean ao_receber_mensagem(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* resposta,
                                      gpointer dados);
  void tratar_mensagem(JSCValue* valor, const std::shared_ptr<RespostaPendente>& pendente);
  void operar_janela(Operacao operacao, const nlohmann::json& args, const std::shared_ptr<RespostaPendente>& pendente);
  void iniciar_arraste(const nlohmann::json& args);
  void abrir_dialogo(const nlohmann::json& args, const std::shared_ptr<RespostaPendente>& pendente);

  // ---- the page's process dying (pagina_perdida.cpp)
  static void ao_perder_pagina(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer dados);
  static void ao_fechar_aviso(GtkDialog* aviso, gint, gpointer dados);

  ContextoGerado contexto_;
  OpcoesDaAplicacao opcoes_;
  bool dialogos_;
  GanchoDePreparo gancho_;
  Despachante despachante_;
  std::function<void()> ao_perder_pagina_;
  std::optional<gint64> ultima_perda_;  // monotonic microseconds
  std::shared_ptr<CanalReal> eventos_;
  std::shared_ptr<Vivo> vivo_;
  std::optional<FilaDeEscolhas> escolhas_;
  WebKitWebContext* contexto_web_ = nullptr;
  WebKitUserContentManager* conteudo_ = nullptr;
  GtkWindow* janela_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<JanelaGtk> janela_gtk_;
};

}  // namespace plataforma
