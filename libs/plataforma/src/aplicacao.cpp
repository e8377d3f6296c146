// The window on GTK 3 and WebKitGTK: the web context with the page's scheme, the frameless window, the view, the
// page's messages and the events back to it. Every toolkit call happens on the main thread; other threads reach it
// only through `no_principal`.
#include "plataforma/aplicacao.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "nucleo/frases.hpp"
#include "nucleo/texto.hpp"
#include "plataforma/dialogos.hpp"
#include "plataforma/envelope.hpp"
#include "plataforma/escolhas.hpp"
#include "plataforma/permissoes.hpp"
#include "script_interno.hpp"

namespace plataforma {
namespace {

// A page that dies again within this time of the last loss is not started again (microseconds).
constexpr gint64 INTERVALO_DE_NOVA_PERDA = 30 * G_USEC_PER_SEC;

// Runs `f` on the main thread: at once when called there inside the loop, else at the loop's next turn.
void no_principal(std::function<void()> f) {
  auto* dados = new std::function<void()>(std::move(f));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer d) -> gboolean {
        (*static_cast<std::function<void()>*>(d))();
        return G_SOURCE_REMOVE;
      },
      dados, [](gpointer d) { delete static_cast<std::function<void()>*>(d); });
}

// What outlives the window in closures posted from other threads: the view while it lives (main thread only).
struct Vivo {
  WebKitWebView* view = nullptr;
  std::map<std::uint64_t, std::string> inscricoes;  // subscription id → event name
  std::uint64_t proxima_inscricao = 1;

  bool alguem_ouve(std::string_view evento) const {
    for (const auto& [id, nome] : inscricoes) {
      if (nome == evento) return true;
    }
    return false;
  }
};

class CanalReal final : public CanalDeEventos {
 public:
  void ligar(std::shared_ptr<Vivo> vivo) {
    std::lock_guard trava(trava_);
    vivo_ = std::move(vivo);
  }
  void emitir(std::string_view evento, const std::string& payload) override {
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

 private:
  std::mutex trava_;
  std::shared_ptr<Vivo> vivo_;
};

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

class AplicacaoGtk;

class JanelaGtk final : public Janela {
 public:
  JanelaGtk(GtkWindow* janela, Tamanho minimo) : janela_(janela), minimo_(minimo) {}

  std::optional<Area> area_do_monitor() override {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(janela_));
    if (!gdk) return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    if (!monitor) return std::nullopt;
    GdkRectangle r;
    gdk_monitor_get_workarea(monitor, &r);
    if (r.width <= 0 || r.height <= 0) gdk_monitor_get_geometry(monitor, &r);
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return Area{r.x, r.y, static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(r.height)};
  }
  std::optional<Tamanho> tamanho_externo() override {
    // Frameless: the outer size is the window's own size.
    int w = 0, h = 0;
    gtk_window_get_size(janela_, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    return Tamanho{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
  }
  bool redimensionar(Tamanho t) override {
    if (t.largura == 0 || t.altura == 0) return false;
    // A work area smaller than the configured minimum (a small screen, a large scale) lowers the minimum to it:
    // otherwise the window manager keeps the window at the minimum, past the screen's edges.
    GdkGeometry minimo{};
    minimo.min_width = static_cast<int>(std::min(minimo_.largura, t.largura));
    minimo.min_height = static_cast<int>(std::min(minimo_.altura, t.altura));
    gtk_window_set_geometry_hints(janela_, nullptr, &minimo, GDK_HINT_MIN_SIZE);
    gtk_window_resize(janela_, static_cast<int>(t.largura), static_cast<int>(t.altura));
    return true;
  }
  void mover(std::int32_t x, std::int32_t y) override { gtk_window_move(janela_, x, y); }

 private:
  GtkWindow* janela_;
  Tamanho minimo_;
};

// The frameless window's resize edges: thin strips along each side and larger squares at the corners, laid over the
// view, each starting the window manager's resize from its side with the matching cursor.
constexpr int LARGURA_DA_BORDA = 5;
constexpr int LADO_DO_CANTO = 14;

struct Borda {
  GdkWindowEdge lado;
  GtkAlign horizontal;
  GtkAlign vertical;
  const char* cursor;
};

// Corners last: they lie over the ends of the strips.
constexpr Borda BORDAS[] = {
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, "se-resize"},
};

gboolean ao_pressionar_borda(GtkWidget* caixa, GdkEventButton* evento, gpointer dados) {
  if (evento->type != GDK_BUTTON_PRESS || evento->button != 1) return FALSE;
  const auto* borda = static_cast<const Borda*>(dados);
  gtk_window_begin_resize_drag(GTK_WINDOW(gtk_widget_get_toplevel(caixa)), borda->lado,
                               static_cast<gint>(evento->button), static_cast<gint>(evento->x_root),
                               static_cast<gint>(evento->y_root), evento->time);
  return TRUE;
}

void ao_realizar_borda(GtkWidget* caixa, gpointer dados) {
  const auto* borda = static_cast<const Borda*>(dados);
  GdkWindow* janela = gtk_widget_get_window(caixa);
  GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(janela), borda->cursor);
  gdk_window_set_cursor(janela, cursor);
  if (cursor) g_object_unref(cursor);
}

// Maximised or full screen, the window has no edges to drag: the strips give their pixels back to the page.
gboolean ao_mudar_estado(GtkWidget*, GdkEventWindowState* evento, gpointer dados) {
  const bool sem_bordas =
      evento->new_window_state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED);
  for (GList* i = static_cast<GList*>(dados); i; i = i->next) gtk_widget_set_visible(GTK_WIDGET(i->data), !sem_bordas);
  return FALSE;
}

GtkWidget* com_bordas(GtkWindow* janela, GtkWidget* conteudo) {
  GtkWidget* sobreposicao = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(sobreposicao), conteudo);
  GList* caixas = nullptr;
  for (const Borda& borda : BORDAS) {
    GtkWidget* caixa = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(caixa), FALSE);
    gtk_widget_set_halign(caixa, borda.horizontal);
    gtk_widget_set_valign(caixa, borda.vertical);
    const bool canto = borda.horizontal != GTK_ALIGN_FILL && borda.vertical != GTK_ALIGN_FILL;
    gtk_widget_set_size_request(caixa,
                                borda.horizontal == GTK_ALIGN_FILL ? -1
                                : canto                            ? LADO_DO_CANTO
                                                                   : LARGURA_DA_BORDA,
                                borda.vertical == GTK_ALIGN_FILL ? -1
                                : canto                          ? LADO_DO_CANTO
                                                                 : LARGURA_DA_BORDA);
    gtk_widget_add_events(caixa, GDK_BUTTON_PRESS_MASK);
    auto* dados = const_cast<Borda*>(&borda);
    g_signal_connect(caixa, "button-press-event", G_CALLBACK(ao_pressionar_borda), dados);
    g_signal_connect_after(caixa, "realize", G_CALLBACK(ao_realizar_borda), dados);
    gtk_overlay_add_overlay(GTK_OVERLAY(sobreposicao), caixa);
    caixas = g_list_prepend(caixas, caixa);
  }
  g_signal_connect_data(
      janela, "window-state-event", G_CALLBACK(ao_mudar_estado), caixas,
      [](gpointer lista, GClosure*) { g_list_free(static_cast<GList*>(lista)); }, GConnectFlags{});
  return sobreposicao;
}

class AplicacaoGtk final : public Aplicacao {
 public:
  AplicacaoGtk(ContextoGerado contexto, OpcoesDaAplicacao opcoes, bool dialogos, GanchoDePreparo gancho,
               Despachante despachante, std::function<void()> ao_perder_pagina, std::shared_ptr<CanalReal> eventos)
      : contexto_(std::move(contexto)),
        opcoes_(std::move(opcoes)),
        dialogos_(dialogos),
        gancho_(std::move(gancho)),
        despachante_(std::move(despachante)),
        ao_perder_pagina_(std::move(ao_perder_pagina)),
        eventos_(std::move(eventos)),
        vivo_(std::make_shared<Vivo>()) {
    if (const char* arquivo = g_getenv(std::string(VARIAVEL_ESCOLHAS).c_str()); arquivo && opcoes_.automacao) {
      escolhas_.emplace(arquivo);
    }
    criar_contexto_web();
  }

  ~AplicacaoGtk() override {
    vivo_->view = nullptr;
    if (janela_) gtk_widget_destroy(GTK_WIDGET(janela_));
    if (conteudo_) g_object_unref(conteudo_);
    if (contexto_web_) g_object_unref(contexto_web_);
  }

  Janela* janela(std::string_view rotulo) override {
    if (!janela_ || rotulo != ROTULO_DA_JANELA) return nullptr;
    return janela_gtk_.get();
  }

  void rodar() override {
    criar_janela();
    if (gancho_) gancho_(*this);
    gtk_main();
  }

 private:
  // ---- the web context: the page's scheme, storage that survives runs, automation when asked for
  void criar_contexto_web() {
    const std::string dados = std::string(g_get_user_data_dir()) + "/qorvel-photos";
    const std::string cache = std::string(g_get_user_cache_dir()) + "/qorvel-photos";
    WebKitWebsiteDataManager* gerente = webkit_website_data_manager_new("base-data-directory", dados.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    contexto_web_ = webkit_web_context_new_with_website_data_manager(gerente);
    g_object_unref(gerente);

    const std::string esquema(ESQUEMA);
    webkit_web_context_register_uri_scheme(contexto_web_, esquema.c_str(), &AplicacaoGtk::ao_pedir_arquivo, this,
                                           nullptr);
    WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto_web_);
    webkit_security_manager_register_uri_scheme_as_secure(seguranca, esquema.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, esquema.c_str());

    // The page takes its start-up language from the view's; it is the language the program started in, so the page
    // and the native texts agree (a language the user picked in the page, and stored there, still wins).
    if (!opcoes_.idioma.empty()) {
      const char* idiomas[] = {opcoes_.idioma.c_str(), nullptr};
      webkit_web_context_set_preferred_languages(contexto_web_, idiomas);
    }

    if (opcoes_.automacao) {
      webkit_web_context_set_automation_allowed(contexto_web_, TRUE);
      g_signal_connect(contexto_web_, "automation-started", G_CALLBACK(&AplicacaoGtk::ao_iniciar_automacao), this);
    }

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

  // ---- the window and its view
  void criar_janela() {
    const ConfiguracaoJanela& c = contexto_.janelas.front();
    janela_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(janela_, c.titulo.c_str());
    gtk_window_set_default_size(janela_, static_cast<int>(c.largura), static_cast<int>(c.altura));
    GdkGeometry minimo{};
    minimo.min_width = static_cast<int>(c.largura_minima);
    minimo.min_height = static_cast<int>(c.altura_minima);
    gtk_window_set_geometry_hints(janela_, nullptr, &minimo, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(janela_, c.centralizada ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    gtk_window_set_decorated(janela_, c.moldura);
    gtk_window_set_resizable(janela_, c.redimensionavel);
    definir_icones(contexto_.icones);
    g_signal_connect(janela_, "destroy", G_CALLBACK(&AplicacaoGtk::ao_destruir_janela), this);

    WebKitSettings* ajustes = webkit_settings_new();
    g_object_set(ajustes, "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
                 "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
                 "enable-back-forward-navigation-gestures", FALSE, nullptr);
    // The page is flat boxes, text and small pictures: drawn without the GPU it looks the same, and the window shows
    // its first screen about a second sooner (no GL set-up in either process).
    webkit_settings_set_hardware_acceleration_policy(ajustes, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto_web_, "user-content-manager",
                                         conteudo_, "settings", ajustes, "is-controlled-by-automation",
                                         opcoes_.automacao ? TRUE : FALSE, nullptr));
    g_object_unref(ajustes);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&AplicacaoGtk::ao_decidir), this);
    g_signal_connect(view_, "create", G_CALLBACK(&AplicacaoGtk::ao_criar_view), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(&AplicacaoGtk::ao_pedir_menu), nullptr);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&AplicacaoGtk::ao_perder_pagina), this);
    vivo_->view = view_;
    // The page starts loading while the window is still being shown; its first message can only arrive once the
    // loop runs, after the set-up hook.
    webkit_web_view_load_uri(view_, std::string(ENDERECO_DA_PAGINA).c_str());

    gtk_container_add(GTK_CONTAINER(janela_),
                      c.redimensionavel && !c.moldura ? com_bordas(janela_, GTK_WIDGET(view_)) : GTK_WIDGET(view_));
    gtk_widget_show_all(GTK_WIDGET(janela_));
    janela_gtk_ = std::make_unique<JanelaGtk>(
        janela_, Tamanho{static_cast<std::uint32_t>(c.largura_minima), static_cast<std::uint32_t>(c.altura_minima)});
    eventos_->ligar(vivo_);
  }

  // Every size at once: the window manager and the task bar each take the one that suits them.
  void definir_icones(const std::vector<ImagemRGBA>& icones) {
    GList* lista = nullptr;
    for (const auto& icone : icones) {
      if (icone.largura == 0 || icone.pixels.size() != std::size_t{icone.largura} * icone.altura * 4) continue;
      GBytes* bytes = g_bytes_new(icone.pixels.data(), icone.pixels.size());
      lista = g_list_append(
          lista, gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icone.largura),
                                           static_cast<int>(icone.altura), static_cast<int>(icone.largura * 4)));
      g_bytes_unref(bytes);
    }
    if (lista) gtk_window_set_icon_list(janela_, lista);
    g_list_free_full(lista, g_object_unref);
  }

  static void ao_destruir_janela(GtkWidget*, gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    self->vivo_->view = nullptr;
    self->janela_ = nullptr;
    self->view_ = nullptr;
    gtk_main_quit();
  }

  // The view stays on the program's page: nothing navigates away from it (a file dropped onto the window included),
  // and no new window is ever made.
  static gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo,
                             gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decisao);
      return TRUE;
    }
    if (tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* acao =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
      if (!uri || !navegacao_permitida(uri, self->opcoes_.automacao)) {
        webkit_policy_decision_ignore(decisao);
        return TRUE;
      }
    }
    return FALSE;
  }

  static GtkWidget* ao_criar_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  // The web view's own menu would offer to reload the page (losing the sources, the results and the progress of a
  // run that goes on unseen) and to save pictures anywhere. Only an editable field keeps its editing entries.
  static gboolean ao_pedir_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* alvo,
                                gpointer) {
    if (!webkit_hit_test_result_context_is_editable(alvo)) return TRUE;
    GList* itens = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* i = itens; i; i = i->next) {
      auto* item = static_cast<WebKitContextMenuItem*>(i->data);
      switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: break;
        default: webkit_context_menu_remove(menu, item);
      }
    }
    g_list_free(itens);
    return webkit_context_menu_get_n_items(menu) == 0;
  }

  // The page's process died (killed, out of memory, a fault in the engine): the window would stay frozen, and
  // frameless it could not even be closed. The page starts again as at start-up; a run in progress stops as when
  // the window closes, since the new page knows nothing of it; the dead page's subscriptions go with it. A page
  // that dies again soon would only die again: the user is told, and the window closes.
  static void ao_perder_pagina(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer dados) {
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
    GtkWidget* aviso = gtk_message_dialog_new(self->janela_, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                              "%s", nucleo::traduzir_frase("janela-pagina-parou").c_str());
    gtk_window_set_title(GTK_WINDOW(aviso), self->contexto_.nome_do_produto.c_str());
    g_signal_connect(aviso, "response", G_CALLBACK(&AplicacaoGtk::ao_fechar_aviso), self);
    gtk_widget_show(aviso);
  }

  static void ao_fechar_aviso(GtkDialog* aviso, gint, gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    gtk_widget_destroy(GTK_WIDGET(aviso));
    if (self->janela_) gtk_window_close(self->janela_);
  }

  static void ao_iniciar_automacao(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    const auto& versao = self->contexto_.pacote.versao;
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->contexto_.nome_do_produto.c_str());
    webkit_application_info_set_version(info, static_cast<guint64>(versao.maior), static_cast<guint64>(versao.menor),
                                        static_cast<guint64>(versao.correcao));
    webkit_automation_session_set_application_info(sessao, info);
    webkit_application_info_unref(info);
    // The session drives the program's own view; it never gets another.
    g_signal_connect(sessao, "create-web-view", G_CALLBACK(&AplicacaoGtk::ao_pedir_view_da_sessao), dados);
  }

  static WebKitWebView* ao_pedir_view_da_sessao(WebKitAutomationSession*, gpointer dados) {
    return static_cast<AplicacaoGtk*>(dados)->view_;
  }

  // ---- the page's files
  static void ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    const char* uri = webkit_uri_scheme_request_get_uri(pedido);
    const char* caminho = webkit_uri_scheme_request_get_path(pedido);
    std::optional<std::string> conteudo;
    if (uri && caminho && pagina_do_programa(uri)) conteudo = buscar_ativo(self->contexto_.arquivos, caminho);

    const bool achou = conteudo.has_value();
    std::string corpo = achou ? std::move(*conteudo) : std::string("not found");
    const std::string tipo(achou ? tipo_de_conteudo(caminho) : std::string_view("text/plain; charset=utf-8"));
    const gsize tamanho = corpo.size();
    GBytes* bytes = g_bytes_new(corpo.data(), corpo.size());
    GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(tamanho));
    g_object_unref(fluxo);
    webkit_uri_scheme_response_set_status(resposta, achou ? 200 : 404, achou ? "OK" : "Not Found");
    webkit_uri_scheme_response_set_content_type(resposta, tipo.c_str());
    SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(cabecalhos, "Content-Type", tipo.c_str());
    soup_message_headers_append(cabecalhos, "Content-Security-Policy", self->contexto_.politica.c_str());
    soup_message_headers_append(cabecalhos, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);
    webkit_uri_scheme_request_finish_with_response(pedido, resposta);
    g_object_unref(resposta);
  }

  // ---- the page's calls
  static gboolean ao_receber_mensagem(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* resposta,
                                      gpointer dados) {
    auto* self = static_cast<AplicacaoGtk*>(dados);
    auto pendente = std::make_shared<RespostaPendente>(resposta, jsc_value_get_context(valor));
    self->tratar_mensagem(valor, pendente);
    return TRUE;
  }

  void tratar_mensagem(JSCValue* valor, const std::shared_ptr<RespostaPendente>& pendente) {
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

  void operar_janela(Operacao operacao, const nlohmann::json& args, const std::shared_ptr<RespostaPendente>& pendente) {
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
      case Operacao::ouvir_evento: {
        const auto it = args.find("evento");
        if (it == args.end() || !it->is_string()) {
          pendente->dar(envelope_erro_texto("invalid argument `evento` of `evento|ouvir`: expected a string"));
          return;
        }
        const auto id = vivo_->proxima_inscricao++;
        vivo_->inscricoes.emplace(id, it->get<std::string>());
        pendente->dar(envelope(true, std::to_string(id)));
        return;
      }
      case Operacao::soltar_evento: {
        const auto it = args.find("id");
        if (it != args.end() && it->is_number_unsigned()) vivo_->inscricoes.erase(it->get<std::uint64_t>());
        nulo();
        return;
      }
    }
  }

  // A move with the primary button, from where the pointer is now; only while that button is still down (a press
  // that was already released would leave the window manager moving the window with no button held).
  void iniciar_arraste(const nlohmann::json&) {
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

  void abrir_dialogo(const nlohmann::json& args, const std::shared_ptr<RespostaPendente>& pendente) {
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

}  // namespace

Construtor::Construtor() : eventos_(std::make_shared<CanalReal>()) {}

Construtor& Construtor::registrar_dialogos() {
  dialogos_ = true;
  return *this;
}

Construtor& Construtor::ao_preparar(GanchoDePreparo gancho) {
  gancho_ = std::move(gancho);
  return *this;
}

Construtor& Construtor::ao_perder_pagina(std::function<void()> acao) {
  ao_perder_pagina_ = std::move(acao);
  return *this;
}

Construtor& Construtor::ao_invocar(Despachante despachante) {
  despachante_ = std::move(despachante);
  return *this;
}

std::shared_ptr<CanalDeEventos> Construtor::eventos() const { return eventos_; }

nucleo::Resultado<std::unique_ptr<Aplicacao>, std::string> Construtor::construir(ContextoGerado contexto,
                                                                                 OpcoesDaAplicacao opcoes) {
  if (contexto.janelas.empty()) return nucleo::Falha{std::string("the configuration declares no window")};
  // The toolkit reads no switch of ours: it gets the program's name only.
  char nome[] = "qorvel_photos_app";
  char* args[] = {nome, nullptr};
  char** argv = args;
  int argc = 1;
  GError* erro = nullptr;
  if (!gtk_init_with_args(&argc, &argv, nullptr, nullptr, nullptr, &erro)) {
    std::string motivo = erro && erro->message ? erro->message : "cannot open display";
    if (erro) g_error_free(erro);
    // "Cannot open display: " names no display when none is set.
    while (!motivo.empty() && (motivo.back() == ' ' || motivo.back() == ':')) motivo.pop_back();
    return nucleo::Falha{motivo};
  }
  std::unique_ptr<Aplicacao> app = std::make_unique<AplicacaoGtk>(
      std::move(contexto), opcoes, dialogos_, std::move(gancho_), std::move(despachante_), std::move(ao_perder_pagina_),
      std::static_pointer_cast<CanalReal>(eventos_));
  return app;
}

}  // namespace plataforma
