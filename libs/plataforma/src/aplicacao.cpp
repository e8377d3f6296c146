// The application's life on GTK 3 and WebKitGTK: the toolkit, the web context (storage that survives runs, the
// page's start-up language, automation when asked for), the frameless window and its view (what the view may
// navigate to, its menu), and the builder that makes it all. The other parts are in the files aplicacao_gtk.hpp
// names.
#include <algorithm>
#include <cstdint>

#include "aplicacao_gtk.hpp"

namespace plataforma {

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

// The window as the set-up hook sees it.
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

AplicacaoGtk::AplicacaoGtk(ContextoGerado contexto, OpcoesDaAplicacao opcoes, bool dialogos, GanchoDePreparo gancho,
                           Despachante despachante, std::function<void()> ao_perder_pagina,
                           std::shared_ptr<CanalReal> eventos)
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

AplicacaoGtk::~AplicacaoGtk() {
  vivo_->view = nullptr;
  if (janela_) gtk_widget_destroy(GTK_WIDGET(janela_));
  if (conteudo_) g_object_unref(conteudo_);
  if (contexto_web_) g_object_unref(contexto_web_);
}

Janela* AplicacaoGtk::janela(std::string_view rotulo) {
  if (!janela_ || rotulo != ROTULO_DA_JANELA) return nullptr;
  return janela_gtk_.get();
}

void AplicacaoGtk::rodar() {
  criar_janela();
  if (gancho_) gancho_(*this);
  gtk_main();
}

// The web context: storage that survives runs, the page's scheme, the page's start-up language, automation when asked
// for, and the channel of the page's calls.
void AplicacaoGtk::criar_contexto_web() {
  const std::string dados = std::string(g_get_user_data_dir()) + "/qorvel-photos";
  const std::string cache = std::string(g_get_user_cache_dir()) + "/qorvel-photos";
  WebKitWebsiteDataManager* gerente = webkit_website_data_manager_new("base-data-directory", dados.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  contexto_web_ = webkit_web_context_new_with_website_data_manager(gerente);
  g_object_unref(gerente);

  registrar_esquema();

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

  registrar_canal();
}

// The window and its view.
void AplicacaoGtk::criar_janela() {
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
  g_signal_connect(janela_, "window-state-event", G_CALLBACK(&AplicacaoGtk::ao_mudar_estado), this);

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
void AplicacaoGtk::definir_icones(const std::vector<ImagemRGBA>& icones) {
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

void AplicacaoGtk::ao_destruir_janela(GtkWidget*, gpointer dados) {
  auto* self = static_cast<AplicacaoGtk*>(dados);
  self->vivo_->view = nullptr;
  self->janela_ = nullptr;
  self->view_ = nullptr;
  gtk_main_quit();
}

// The page draws its own maximise button: it hears each change of the window's maximised state, whoever made it (the
// button, a double press on the title bar, the window manager). Read from the event: the window's own flag changes
// only after the handlers connected here have run.
gboolean AplicacaoGtk::ao_mudar_estado(GtkWidget*, GdkEventWindowState* evento, gpointer dados) {
  if (!(evento->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)) return FALSE;
  auto* self = static_cast<AplicacaoGtk*>(dados);
  const bool maximizada = (evento->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  self->eventos_->emitir(EVENTO_DA_JANELA, nlohmann::json{{"maximizada", maximizada}}.dump());
  return FALSE;
}

// The view stays on the program's page: nothing navigates away from it (a file dropped onto the window included),
// and no new window is ever made.
gboolean AplicacaoGtk::ao_decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo,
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

GtkWidget* AplicacaoGtk::ao_criar_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The web view's own menu would offer to reload the page (losing the sources, the results and the progress of a
// run that goes on unseen) and to save pictures anywhere. Only an editable field keeps its editing entries.
gboolean AplicacaoGtk::ao_pedir_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* alvo,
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

void AplicacaoGtk::ao_iniciar_automacao(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dados) {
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

WebKitWebView* AplicacaoGtk::ao_pedir_view_da_sessao(WebKitAutomationSession*, gpointer dados) {
  return static_cast<AplicacaoGtk*>(dados)->view_;
}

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
