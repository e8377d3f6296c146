#pragma once
// The native pickers: folders or files, one or several, with the page's filters.
#include <functional>
#include <string>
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

// Shows the toolkit's file chooser (the desktop portal's where there is one) and answers, on the main thread, once
// the user has chosen or cancelled.
void mostrar_seletor(GtkWindow* pai, const PedidoDeDialogo& pedido, std::function<void(std::string json)> responder);

}  // namespace plataforma
