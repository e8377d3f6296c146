#pragma once
// What the command bodies share inside the command layer: argument decoding, the JSON writers, the job wrapper.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"
#include "qorvel_photos_app/comandos.hpp"

namespace qorvel_photos_app {

using JsonOrdenado = nlohmann::ordered_json;

// ---- arguments: each parameter is taken from the message by its key; the error is the text the page receives.
template <class T>
using Argumento = nucleo::Resultado<T, std::string>;

Argumento<std::string> argumento_texto(const nlohmann::json& args, std::string_view comando, std::string_view chave);
// A path: its bytes, also when the page sent them in the text form of paths that are not UTF-8
// (nucleo/json_caminho.hpp). Every other argument takes only text.
Argumento<std::string> argumento_caminho(const nlohmann::json& args, std::string_view comando, std::string_view chave);
// A path the engine reads or writes: as above, and a path with a NUL byte is refused (the system would take the
// text before it). A list of such paths likewise.
Argumento<std::string> argumento_caminho_do_disco(const nlohmann::json& args, std::string_view comando,
                                                  std::string_view chave);
Argumento<std::uint64_t> argumento_natural(const nlohmann::json& args, std::string_view comando,
                                           std::string_view chave);
Argumento<bool> argumento_logico(const nlohmann::json& args, std::string_view comando, std::string_view chave);
Argumento<std::vector<std::string>> argumento_lista_caminhos(const nlohmann::json& args, std::string_view comando,
                                                             std::string_view chave);

std::string texto_argumento_ausente(std::string_view comando, std::string_view chave);
std::string texto_argumento_invalido(std::string_view comando, std::string_view chave, std::string_view mensagem);
std::string texto_nao_encontrado(std::string_view comando);
// Why a folder the engine is to write into cannot be taken as given, in the user's language: none named (an
// empty text), or a path that does not start at the root (the program's own working folder is nobody's choice).
// Nothing when it is a full path.
std::optional<std::string> recusa_do_caminho(const std::string& caminho);

// ---- replies
// Compact JSON, keys in declared order; text that is not valid UTF-8 is written with U+FFFD in its place, but for
// the paths placed with nucleo::caminho_json, which keep every byte in their text form.
std::string json_compacto(const JsonOrdenado& j);
Resposta resposta_ok(const JsonOrdenado& j);
Resposta resposta_erro_texto(std::string_view texto);

// ---- command bodies
// `anterior`: the last run of a lost page, as Execucoes::anterior_json gives it.
Resposta comando_sobre(const LerVariavel& variavel, const std::string& anterior);
Resposta comando_abrir(const Abridor& abrir, const std::string& caminho);
Resposta comando_fechar(SlotAnalise& slot, Execucoes& execucoes);
Resposta comando_previa(SlotAnalise& slot, std::string_view aba, std::uint64_t inicio, std::uint64_t quantos);
// The background commands reply through `responder`, later.
void comando_analisar(Estado& estado, const Servicos& servicos, std::vector<std::string> origens, Responder responder);
void comando_miniatura(Estado& estado, const Servicos& servicos, std::uint64_t indice, Responder responder);
void comando_organizar(Estado& estado, const Servicos& servicos, std::string destino, bool separar_parecidas,
                       bool usar_data_do_arquivo, Responder responder);

inline constexpr std::uint64_t LIMITE_PAGINA = 200;

// The folder `sobre` suggests, as bytes: USERPROFILE, else HOME, joined with "Pictures"; "." when neither is set.
std::string pasta_sugerida(const LerVariavel& variavel);

// ---- background jobs
// Runs `corpo` on the blocking runner and replies with what it returns. A body that throws, or a job that the
// runner drops without running, is answered by `falha` with a readable description naming the job.
void lancar_tarefa(const Servicos& servicos, Responder responder, std::function<Resposta()> corpo,
                   std::function<Resposta(std::string descricao)> falha);
// The reply of a run: the run ends (and its outcome is kept, for a lost page) before the reply goes out.
Responder responder_ao_terminar(std::shared_ptr<Execucao> execucao, Responder responder);

// ---- thumbnails
std::string base64(std::span<const std::uint8_t> bytes);
std::string data_url_jpeg(std::span<const std::uint8_t> jpeg);

}  // namespace qorvel_photos_app
