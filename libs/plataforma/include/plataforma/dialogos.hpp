#pragma once
// The native pickers: folders or files, one or several, with the page's filters.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "nucleo/resultado.hpp"

typedef struct _GtkWindow GtkWindow;

namespace plataforma {

struct FiltroDeArquivos {
  std::string nome;
  std::vector<std::string> extensoes;  // without the dot: "zip"
};

struct PedidoDeDialogo {
  bool multiplos = false;
  bool pastas = false;
  std::string titulo;
  std::vector<FiltroDeArquivos> filtros;
};

// The picker's settings from the page's argument object; a missing flag is false, a missing title empty.
nucleo::Resultado<PedidoDeDialogo, std::string> ler_pedido_de_dialogo(const nlohmann::json& args);

// The glob that matches an extension whatever its letter case: "zip" → "*.[zZ][iI][pP]".
std::string padrao_sem_caixa(std::string_view extensao);

// The picker's reply as JSON text: null for a cancel, one path text, or (several allowed) a list of path texts.
// `caminhos` are the paths' bytes; a byte that is not part of valid UTF-8 is written "\udcXX".
std::string resposta_do_seletor(const std::vector<std::string>& caminhos, bool cancelado, bool multiplos);

// The reply to what the user chose (`escolhidos`, the paths' bytes): null for a cancel; when every chosen path exists
// as the picker promises (see so_existentes), the paths as resposta_do_seletor writes them; otherwise an object whose
// "nao_encontrados" lists the paths that name nothing (a path typed by hand that does not exist, a folder removed
// since), after "encontrados", the list of those that exist, when there are any: so that the page can say which
// folder or file was not found instead of dropping it with nothing said.
std::string resposta_da_escolha(std::vector<std::string> escolhidos, bool cancelado, bool pastas, bool multiplos);

// The longest dialog title handed to the toolkit, in characters: a title of megabytes ends the program with an X
// error.
inline constexpr std::size_t TITULO_MAXIMO = 200;
// The title as the toolkit gets it: valid UTF-8, cut to TITULO_MAXIMO characters.
std::string titulo_do_seletor(std::string_view titulo);

// Whether the picker may make a new folder: only the destination (one folder), where the new library goes. A source
// picker never writes into the sources: a folder made there (a completed name and Enter are enough) would be added as
// a source.
bool pode_criar_pastas(const PedidoDeDialogo& pedido);

// The chosen paths that exist as the picker promises: folders for a folder picker, files (not folders) otherwise; a
// typed name that names nothing is dropped. Paths are the file system's bytes.
std::vector<std::string> so_existentes(std::vector<std::string> caminhos, bool pastas);

// Where a picker opens: the last folder chosen in one while it still exists, else the user's pictures folder, else
// the home folder; never the toolkit's "Recent" list, where a typed path does nothing.
std::string pasta_inicial(const std::optional<std::string>& ultima);

// The settings of the chooser that `mostrar_seletor` would show for this request, as one JSON object (title,
// folders, several, folder creation, local files only, start folder): what the window tests check in automation
// mode, where no chooser is shown; "nativo" tells the toolkit's native dialog from its own. The chooser is made and
// dropped unseen.
std::string descrever_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido);

// The picker's reply to an answer the test scripted (automation mode): its paths go through the same check as a
// chooser's, so the reply is the one the program gives for that choice.
std::string resposta_escolhida(std::string_view escolha_json, const PedidoDeDialogo& pedido);

// Remembers the folder of the first chosen path (main thread): the next picker opens there.
void lembrar_pasta(const std::vector<std::string>& caminhos);

// Shows the toolkit's file chooser (the desktop portal's where there is one; always the toolkit's own for a folder
// picker that may not make folders, where typing a path that does not exist makes nothing) and answers, on the main
// thread, once the user has chosen or cancelled.
void mostrar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, std::function<void(std::string json)> responder);

}  // namespace plataforma
