// The frameless window's resize edges: thin strips along each side and larger squares at the corners, laid over the
// view, each starting the window manager's resize from its side with the matching cursor; hidden while the window is
// maximised, tiled or full screen.
#include "aplicacao_gtk.hpp"

namespace plataforma {
namespace {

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

}  // namespace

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

}  // namespace plataforma
