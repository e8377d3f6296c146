#pragma once
// The window layer on GTK 3 and WebKitGTK: one frameless window showing the embedded page, the page's messages
// handed to a dispatcher, events carried back by script evaluation. The rest of the program never sees GTK.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "nucleo/resultado.hpp"
#include "plataforma/ajuste.hpp"
#include "plataforma/contexto.hpp"

namespace plataforma {

// Answers one call: `ok` and the reply's JSON text. May be called from any thread, exactly once.
using Responder = std::function<void(bool ok, std::string json)>;
// Takes one of the application's commands; false when the name is not a command (nothing has been answered then).
using Despachante = std::function<bool(const std::string& comando, nlohmann::json argumentos, Responder responder)>;

// Events from any thread to the page. Until the window exists, and for events nobody listens to, they are dropped.
class CanalDeEventos {
 public:
  virtual ~CanalDeEventos() = default;
  virtual void emitir(std::string_view evento, const std::string& payload) = 0;
};

// The window as the set-up hook sees it.
class Janela {
 public:
  virtual ~Janela() = default;
  // The work area of the window's monitor; none when there is no monitor.
  virtual std::optional<Area> area_do_monitor() = 0;
  virtual std::optional<Tamanho> tamanho_externo() = 0;
  virtual bool redimensionar(Tamanho t) = 0;
  virtual void mover(std::int32_t x, std::int32_t y) = 0;
};

class Aplicacao {
 public:
  virtual ~Aplicacao() = default;
  virtual Janela* janela(std::string_view rotulo) = 0;
  // Opens the configured window, calls the set-up hook, loads the page and runs the event loop until the window
  // closes.
  virtual void rodar() = 0;
};

using GanchoDePreparo = std::function<void(Aplicacao&)>;

struct OpcoesDaAplicacao {
  // Driven by WebKitWebDriver: automation allowed, pickers and the opener scripted by the test's files.
  bool automacao = false;
  // The language the program started in (a code such as "pt-BR"): the web view's preferred language.
  std::string idioma;
};

class Construtor {
 public:
  Construtor();
  // The native pickers for the page. Without them, the page's picker calls are refused.
  Construtor& registrar_dialogos();
  // Keeps one value of each type for the life of the application; a second value of one type is refused.
  template <class T>
  bool gerenciar(std::shared_ptr<T> valor) {
    return estado_.emplace(std::type_index(typeid(T)), std::move(valor)).second;
  }
  template <class T>
  std::shared_ptr<T> estado() const {
    const auto it = estado_.find(std::type_index(typeid(T)));
    return it == estado_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second);
  }
  Construtor& ao_preparar(GanchoDePreparo gancho);
  Construtor& ao_invocar(Despachante despachante);
  // Called on the main thread when the page's process has died, before the page is loaded again: whatever the dead
  // page had started must stop, as when the window closes.
  Construtor& ao_perder_pagina(std::function<void()> acao);
  // The channel for events; valid before the application is built.
  std::shared_ptr<CanalDeEventos> eventos() const;

  // Initialises the toolkit and the web context (no window yet). The error is the toolkit's reason.
  nucleo::Resultado<std::unique_ptr<Aplicacao>, std::string> construir(ContextoGerado contexto,
                                                                       OpcoesDaAplicacao opcoes);

 private:
  bool dialogos_ = false;
  std::unordered_map<std::type_index, std::any> estado_;
  GanchoDePreparo gancho_;
  Despachante despachante_;
  std::function<void()> ao_perder_pagina_;
  std::shared_ptr<CanalDeEventos> eventos_;
};

}  // namespace plataforma
