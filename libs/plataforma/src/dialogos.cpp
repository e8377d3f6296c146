#include "plataforma/dialogos.hpp"

#include <cctype>

#include <gtk/gtk.h>

#include "nucleo/json_caminho.hpp"

namespace plataforma {
namespace {

std::string invalido(std::string_view chave, std::string_view esperado) {
  return "invalid argument `" + std::string(chave) + "` of `dialogo|abrir`: expected " + std::string(esperado);
}

struct Espera {
  std::function<void(std::string)> responder;
  bool multiplos;
};

void ao_responder(GtkNativeDialog* dialogo, gint resposta, gpointer dados) {
  auto* espera = static_cast<Espera*>(dados);
  std::vector<std::string> caminhos;
  const bool aceito = resposta == GTK_RESPONSE_ACCEPT;
  if (aceito) {
    GSList* lista = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialogo));
    for (GSList* i = lista; i; i = i->next) {
      // File names are bytes, kept as they are: the reply writes those that are not UTF-8 in the page's text form.
      caminhos.emplace_back(static_cast<const char*>(i->data));
    }
    g_slist_free_full(lista, g_free);
  }
  espera->responder(resposta_do_seletor(caminhos, !aceito || caminhos.empty(), espera->multiplos));
  delete espera;
  g_object_unref(dialogo);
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

void mostrar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, std::function<void(std::string json)> responder) {
  const auto acao = pedido.pastas ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialogo = gtk_file_chooser_native_new(pedido.titulo.c_str(), pai, acao, nullptr, nullptr);
  GtkFileChooser* seletor = GTK_FILE_CHOOSER(dialogo);
  gtk_file_chooser_set_select_multiple(seletor, pedido.multiplos);
  gtk_file_chooser_set_local_only(seletor, TRUE);
  if (!pedido.pastas) {
    for (const auto& f : pedido.filtros) {
      GtkFileFilter* filtro = gtk_file_filter_new();
      gtk_file_filter_set_name(filtro, f.nome.c_str());
      for (const auto& e : f.extensoes) gtk_file_filter_add_pattern(filtro, padrao_sem_caixa(e).c_str());
      gtk_file_chooser_add_filter(seletor, filtro);
    }
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogo), TRUE);
  auto* espera = new Espera{std::move(responder), pedido.multiplos};
  g_signal_connect(dialogo, "response", G_CALLBACK(ao_responder), espera);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogo));
}

}  // namespace plataforma
