#include "plataforma/dialogos.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include <gtk/gtk.h>

#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace plataforma {
namespace {

std::string invalido(std::string_view chave, std::string_view esperado) {
  return "invalid argument `" + std::string(chave) + "` of `dialogo|abrir`: expected " + std::string(esperado);
}

struct Espera {
  std::function<void(std::string)> responder;
  bool multiplos;
  bool pastas;
};

std::optional<std::string> ultima_pasta;  // main thread only

// The chooser's names as paths' bytes (the list is freed).
std::vector<std::string> nomes_do_seletor(GSList* lista) {
  std::vector<std::string> nomes;
  for (GSList* i = lista; i; i = i->next) nomes.emplace_back(static_cast<const char*>(i->data));
  g_slist_free_full(lista, g_free);
  return nomes;
}

void lembrar_pasta_do_seletor(GtkFileChooser* seletor) {
  if (gchar* pasta = gtk_file_chooser_get_current_folder(seletor)) {
    ultima_pasta = pasta;
    g_free(pasta);
  }
}

// The source folders' chooser answers its "Open" button with this, not with one of the toolkit's accept responses:
// on an accept, the toolkit's folder chooser first makes a typed folder that does not exist (a completed half name
// and Enter are enough), and would make it inside a source. Under this response nothing is made; the chosen names
// are checked as every answer is, and one that names nothing is said to be not found.
constexpr gint RESPOSTA_ESCOLHER = 1;

void responder_escolha(GtkFileChooser* seletor, bool aceito, Espera* espera) {
  std::vector<std::string> escolhidos;
  if (aceito) {
    // File names are bytes, kept as they are: the reply writes those that are not UTF-8 in the page's text form.
    escolhidos = nomes_do_seletor(gtk_file_chooser_get_filenames(seletor));
    lembrar_pasta_do_seletor(seletor);
  }
  espera->responder(resposta_da_escolha(std::move(escolhidos), !aceito, espera->pastas, espera->multiplos));
  delete espera;
}

void ao_responder(GtkNativeDialog* dialogo, gint resposta, gpointer dados) {
  responder_escolha(GTK_FILE_CHOOSER(dialogo), resposta == GTK_RESPONSE_ACCEPT, static_cast<Espera*>(dados));
  g_object_unref(dialogo);
}

void ao_responder_sem_criar(GtkDialog* dialogo, gint resposta, gpointer dados) {
  responder_escolha(GTK_FILE_CHOOSER(dialogo), resposta == RESPOSTA_ESCOLHER, static_cast<Espera*>(dados));
  gtk_widget_destroy(GTK_WIDGET(dialogo));
}

}  // namespace

nucleo::Resultado<PedidoDeDialogo, std::string> ler_pedido_de_dialogo(const nlohmann::json& args) {
  PedidoDeDialogo p;
  for (const auto& [chave, destino] : {std::pair{"multiplos", &p.multiplos}, std::pair{"pastas", &p.pastas}}) {
    const auto it = args.find(chave);
    if (it == args.end() || it->is_null()) continue;
    if (!it->is_boolean()) return nucleo::Falha{invalido(chave, "a boolean")};
    *destino = it->get<bool>();
  }
  if (const auto it = args.find("titulo"); it != args.end() && !it->is_null()) {
    if (!it->is_string()) return nucleo::Falha{invalido("titulo", "a string")};
    p.titulo = it->get<std::string>();
  }
  if (const auto it = args.find("filtros"); it != args.end() && !it->is_null()) {
    if (!it->is_array()) return nucleo::Falha{invalido("filtros", "a list of {nome, extensoes}")};
    for (const auto& f : *it) {
      const auto nome = f.is_object() ? f.find("nome") : f.end();
      const auto extensoes = f.is_object() ? f.find("extensoes") : f.end();
      if (!f.is_object() || nome == f.end() || !nome->is_string() || extensoes == f.end() || !extensoes->is_array()) {
        return nucleo::Falha{invalido("filtros", "a list of {nome, extensoes}")};
      }
      FiltroDeArquivos filtro{nome->get<std::string>(), {}};
      for (const auto& e : *extensoes) {
        if (!e.is_string()) return nucleo::Falha{invalido("filtros", "extensions as strings")};
        filtro.extensoes.push_back(e.get<std::string>());
      }
      p.filtros.push_back(std::move(filtro));
    }
  }
  return p;
}

std::string padrao_sem_caixa(std::string_view extensao) {
  std::string p = "*.";
  for (const char c : extensao) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      p += '[';
      p += static_cast<char>(std::tolower(u));
      p += static_cast<char>(std::toupper(u));
      p += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Glob characters in an extension are taken literally.
      p += '[';
      p += c;
      p += ']';
    } else {
      p += c;
    }
  }
  return p;
}

std::string resposta_do_seletor(const std::vector<std::string>& caminhos, bool cancelado, bool multiplos) {
  if (cancelado || caminhos.empty()) return "null";
  if (!multiplos) return nucleo::literal_json_de_caminho(caminhos.front());
  return nucleo::lista_json_de_caminhos(caminhos);
}

std::string resposta_da_escolha(std::vector<std::string> escolhidos, bool cancelado, bool pastas, bool multiplos) {
  if (cancelado) return "null";
  auto caminhos = so_existentes(escolhidos, pastas);
  if (caminhos.size() == escolhidos.size()) return resposta_do_seletor(caminhos, false, multiplos);
  // Names that name nothing (a path typed by hand, a folder removed since it was listed): the page says which, where
  // a cancel says nothing, and still takes those that were found.
  std::vector<std::string> nao_encontrados;
  for (auto& c : escolhidos) {
    if (std::find(caminhos.begin(), caminhos.end(), c) == caminhos.end()) nao_encontrados.push_back(std::move(c));
  }
  std::string j = "{";
  if (!caminhos.empty()) j += "\"encontrados\":" + nucleo::lista_json_de_caminhos(caminhos) + ",";
  return j + "\"nao_encontrados\":" + nucleo::lista_json_de_caminhos(nao_encontrados) + "}";
}

std::string titulo_do_seletor(std::string_view titulo) { return nucleo::citar(titulo, TITULO_MAXIMO); }

bool pode_criar_pastas(const PedidoDeDialogo& pedido) { return pedido.pastas && !pedido.multiplos; }

std::vector<std::string> so_existentes(std::vector<std::string> caminhos, bool pastas) {
  std::erase_if(caminhos, [pastas](const std::string& c) {
    std::error_code erro;
    const auto estado = std::filesystem::status(c, erro);
    return erro || !(pastas ? std::filesystem::is_directory(estado) : std::filesystem::is_regular_file(estado));
  });
  return caminhos;
}

std::string pasta_inicial(const std::optional<std::string>& ultima) {
  std::error_code erro;
  if (ultima && std::filesystem::is_directory(*ultima, erro)) return *ultima;
  if (const char* fotos = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
      fotos && std::filesystem::is_directory(fotos, erro)) {
    return fotos;
  }
  return g_get_home_dir();
}

void lembrar_pasta(const std::vector<std::string>& caminhos) {
  if (caminhos.empty()) return;
  const std::filesystem::path primeiro(caminhos.front());
  // The next picker opens where this one showed the choice: the chosen folder beside its siblings, the file in its
  // folder.
  ultima_pasta = primeiro.parent_path().string();
}

namespace {

// One chooser, as the toolkit's own dialog or as its native one: `objeto` is what is shown and dropped.
struct Seletor {
  GObject* objeto;
  GtkFileChooser* seletor;
  bool nativo;
};

// The folder pickers that may not make a folder (the sources') are the toolkit's dialog, answered under
// RESPOSTA_ESCOLHER; the others are its native dialog (the desktop portal's where there is one).
Seletor criar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, const std::string& pasta) {
  const auto acao = pedido.pastas ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string titulo = titulo_do_seletor(pedido.titulo);
  Seletor s{};
  if (pedido.pastas && !pode_criar_pastas(pedido)) {
    // The toolkit's own words for the buttons, as its native dialog shows them.
    GtkWidget* dialogo =
        gtk_file_chooser_dialog_new(titulo.c_str(), pai, acao, g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                    g_dgettext("gtk30", "_Open"), RESPOSTA_ESCOLHER, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialogo), RESPOSTA_ESCOLHER);
    gtk_window_set_modal(GTK_WINDOW(dialogo), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialogo), TRUE);
    s = {G_OBJECT(g_object_ref_sink(dialogo)), GTK_FILE_CHOOSER(dialogo), false};
  } else {
    GtkFileChooserNative* dialogo = gtk_file_chooser_native_new(titulo.c_str(), pai, acao, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogo), TRUE);
    s = {G_OBJECT(dialogo), GTK_FILE_CHOOSER(dialogo), true};
  }
  GtkFileChooser* seletor = s.seletor;
  gtk_file_chooser_set_select_multiple(seletor, pedido.multiplos);
  gtk_file_chooser_set_local_only(seletor, TRUE);
  gtk_file_chooser_set_create_folders(seletor, pode_criar_pastas(pedido));
  gtk_file_chooser_set_current_folder(seletor, pasta.c_str());
  if (!pedido.pastas) {
    for (const auto& f : pedido.filtros) {
      GtkFileFilter* filtro = gtk_file_filter_new();
      gtk_file_filter_set_name(filtro, f.nome.c_str());
      for (const auto& e : f.extensoes) gtk_file_filter_add_pattern(filtro, padrao_sem_caixa(e).c_str());
      gtk_file_chooser_add_filter(seletor, filtro);
    }
  }
  return s;
}

// Drops a chooser that was made and never shown.
void descartar(const Seletor& s) {
  if (!s.nativo) gtk_widget_destroy(GTK_WIDGET(s.objeto));
  g_object_unref(s.objeto);
}

}  // namespace

std::string descrever_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido) {
  // The chooser gives its folder back only once shown: the folder it was given is the one it opens at.
  const std::string pasta = pasta_inicial(ultima_pasta);
  const Seletor s = criar_seletor(pai, pedido, pasta);
  GtkFileChooser* seletor = s.seletor;
  const char* titulo =
      s.nativo ? gtk_native_dialog_get_title(GTK_NATIVE_DIALOG(s.objeto)) : gtk_window_get_title(GTK_WINDOW(s.objeto));
  nlohmann::json j = {
      {"titulo", titulo ? titulo : ""},
      {"pastas", gtk_file_chooser_get_action(seletor) == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER},
      {"multiplos", static_cast<bool>(gtk_file_chooser_get_select_multiple(seletor))},
      {"criar_pastas", static_cast<bool>(gtk_file_chooser_get_create_folders(seletor))},
      {"so_locais", static_cast<bool>(gtk_file_chooser_get_local_only(seletor))},
      {"pasta", pasta},
      {"nativo", s.nativo},
  };
  descartar(s);
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string resposta_escolhida(std::string_view escolha_json, const PedidoDeDialogo& pedido) {
  // The answers hold paths in the page's text form: a name that is not UTF-8 comes back as its bytes.
  const auto j = nucleo::ler_json_com_caminhos(escolha_json);
  std::vector<std::string> caminhos;
  if (auto caminho = nucleo::bytes_do_caminho(j)) caminhos.push_back(std::move(*caminho));
  if (j.is_array()) {
    for (const auto& c : j) {
      if (auto caminho = nucleo::bytes_do_caminho(c)) caminhos.push_back(std::move(*caminho));
    }
  }
  const bool cancelado = j.is_null();
  lembrar_pasta(so_existentes(caminhos, pedido.pastas));
  return resposta_da_escolha(std::move(caminhos), cancelado, pedido.pastas, pedido.multiplos);
}

void mostrar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, std::function<void(std::string json)> responder) {
  const Seletor s = criar_seletor(pai, pedido, pasta_inicial(ultima_pasta));
  auto* espera = new Espera{std::move(responder), pedido.multiplos, pedido.pastas};
  if (s.nativo) {
    g_signal_connect(s.objeto, "response", G_CALLBACK(ao_responder), espera);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(s.objeto));
    return;
  }
  g_signal_connect(s.objeto, "response", G_CALLBACK(ao_responder_sem_criar), espera);
  gtk_widget_show(GTK_WIDGET(s.objeto));
  // The window holds itself while shown; the reference taken at its making goes.
  g_object_unref(s.objeto);
}

}  // namespace plataforma
