#include "plataforma/dialogos.hpp"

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

void ao_responder(GtkNativeDialog* dialogo, gint resposta, gpointer dados) {
  auto* espera = static_cast<Espera*>(dados);
  std::vector<std::string> escolhidos;
  const bool aceito = resposta == GTK_RESPONSE_ACCEPT;
  if (aceito) {
    // File names are bytes, kept as they are: the reply writes those that are not UTF-8 in the page's text form.
    escolhidos = nomes_do_seletor(gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialogo)));
    lembrar_pasta_do_seletor(GTK_FILE_CHOOSER(dialogo));
  }
  espera->responder(resposta_da_escolha(std::move(escolhidos), !aceito, espera->pastas, espera->multiplos));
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

std::string resposta_da_escolha(std::vector<std::string> escolhidos, bool cancelado, bool pastas, bool multiplos) {
  if (cancelado) return "null";
  auto caminhos = so_existentes(escolhidos, pastas);
  if (caminhos.empty() && !escolhidos.empty()) {
    // Only names that name nothing (a path typed by hand): the page says so, where a cancel says nothing.
    return "{\"nao_encontrados\":" + nucleo::lista_json_de_caminhos(escolhidos) + "}";
  }
  return resposta_do_seletor(caminhos, false, multiplos);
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

GtkFileChooserNative* criar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, const std::string& pasta) {
  const auto acao = pedido.pastas ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialogo =
      gtk_file_chooser_native_new(titulo_do_seletor(pedido.titulo).c_str(), pai, acao, nullptr, nullptr);
  GtkFileChooser* seletor = GTK_FILE_CHOOSER(dialogo);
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
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogo), TRUE);
  return dialogo;
}

}  // namespace

std::string descrever_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido) {
  // The chooser gives its folder back only once shown: the folder it was given is the one it opens at.
  const std::string pasta = pasta_inicial(ultima_pasta);
  GtkFileChooserNative* dialogo = criar_seletor(pai, pedido, pasta);
  GtkFileChooser* seletor = GTK_FILE_CHOOSER(dialogo);
  const char* titulo = gtk_native_dialog_get_title(GTK_NATIVE_DIALOG(dialogo));
  nlohmann::json j = {
      {"titulo", titulo ? titulo : ""},
      {"pastas", gtk_file_chooser_get_action(seletor) == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER},
      {"multiplos", static_cast<bool>(gtk_file_chooser_get_select_multiple(seletor))},
      {"criar_pastas", static_cast<bool>(gtk_file_chooser_get_create_folders(seletor))},
      {"so_locais", static_cast<bool>(gtk_file_chooser_get_local_only(seletor))},
      {"pasta", pasta},
  };
  g_object_unref(dialogo);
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
  GtkFileChooserNative* dialogo = criar_seletor(pai, pedido, pasta_inicial(ultima_pasta));
  auto* espera = new Espera{std::move(responder), pedido.multiplos, pedido.pastas};
  g_signal_connect(dialogo, "response", G_CALLBACK(ao_responder), espera);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogo));
}

}  // namespace plataforma
