// The command dispatcher with the JSON arguments the page sends. The input is a JSON array of calls, each
// [name, arguments] or [name, arguments, "largar"] (the blocking runner then drops that call's job unrun). The
// seams are fakes: jobs run inline, nothing is opened, and the engines hand back an analysis made once from a
// small generated collection (or fail, when an origin or the destination asks them to). Checked for every call:
// a command gets exactly one reply and a name that is not a command none, and every reply and event is JSON.
#include <nlohmann/json.hpp>

#include "apoio/pasta_temporaria.hpp"
#include "comum.hpp"
#include "fotos/analise.hpp"
#include "imagens_teste.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/json_caminho.hpp"
#include "qorvel_photos_app/comandos.hpp"

namespace {

using nlohmann::json;
using qorvel_photos_app::Resposta;

constexpr std::size_t MAXIMO_CHAMADAS = 16;

// A few photos, a copy, a zip with a side file: enough for every tab of the preview and for real thumbnails.
const fotos::Analise& analise_pronta() {
  static const fotos::Analise analise = [] {
    const auto pasta = fuzz::pasta_do_processo() / "colecao";
    apoio::gravar(pasta / "IMG_20190504_123000.jpg", teste::jpeg_gradiente(40, 30));
    apoio::gravar(pasta / "copia" / "IMG_20190504_123000.jpg", teste::jpeg_gradiente(40, 30));
    apoio::gravar(pasta / "sem data.jpg", teste::jpeg_gradiente(64, 48, 3));
    apoio::gravar(pasta / "desenho.png", apoio::png(apoio::gradiente(30, 20, false)));
    apoio::gravar(pasta / "filme.mp4", std::string_view("não é um vídeo"));
    teste::gravar_zip(pasta / "takeout.zip",
                      {{"Takeout/Google Fotos/Férias/praia.jpg", teste::jpeg_gradiente(50, 40, 7)},
                       {"Takeout/Google Fotos/Férias/praia.jpg.json",
                        apoio::bytes_de(R"({"title":"praia.jpg","photoTakenTime":{"timestamp":"1500000000"}})")}});
    std::atomic<bool> cancelar{false};
    auto progresso = fotos::Progresso::mudo();
    auto r = fotos::analisar({pasta}, cancelar, progresso);
    if (!r) std::abort();
    return std::move(*r);
  }();
  return analise;
}

bool pede(const std::vector<fotos::Caminho>& origens, std::string_view o) {
  for (const auto& c : origens)
    if (c.native() == o) return true;
  return false;
}

qorvel_photos_app::Servicos servicos(const qorvel_photos_app::Emissor& emitir, const bool& largar) {
  qorvel_photos_app::Servicos s;
  s.emitir = emitir;
  s.executar = [&largar](std::function<void()> f) {
    if (!largar) f();
  };
  s.variavel = [](std::string_view nome) -> std::optional<std::string> {
    if (nome == "HOME") return "/home/qorvel";
    return std::nullopt;
  };
  s.abrir = [](const std::string& alvo) -> nucleo::Resultado<nucleo::Nada, std::string> {
    if (alvo.empty()) return nucleo::Falha{std::string("No such file or directory")};
    return nucleo::Nada{};
  };
  s.analisar = [](const std::vector<fotos::Caminho>& origens, const std::atomic<bool>& cancelar,
                  fotos::Progresso& progresso) -> nucleo::Resultado<fotos::Analise, fotos::Erro> {
    for (const auto& o : origens) progresso.informar({fotos::Etapa::listando, 1, 0, o.string()});
    if (origens.empty()) return nucleo::Falha{fotos::Erro::nada()};
    if (cancelar.load() || pede(origens, "cancelar")) return nucleo::Falha{fotos::Erro::cancelado()};
    if (pede(origens, "erro")) return nucleo::Falha{fotos::Erro::origem("Permission denied")};
    if (pede(origens, "lancar")) throw std::runtime_error("o motor falhou");
    return analise_pronta();
  };
  s.organizar = [](const fotos::Analise& analise, const fotos::OpcoesOrganizar& opcoes, fotos::Diario&,
                   const std::atomic<bool>&,
                   fotos::Progresso& progresso) -> nucleo::Resultado<fotos::ResultadoOrganizacao, fotos::Erro> {
    progresso.informar({fotos::Etapa::copiando, 0, analise.unicas.size(), opcoes.destino.string()});
    if (opcoes.destino == "erro") return nucleo::Falha{fotos::Erro::destino("No space left on device")};
    if (opcoes.destino == "lancar") throw std::runtime_error("o organizador falhou");
    fotos::ResultadoOrganizacao r;
    r.pasta = opcoes.destino / "Qorvel Photos";
    r.relatorio = r.pasta / "relatorio.html";
    r.copiadas = analise.unicas.size();
    r.problemas.push_back({opcoes.destino.string(), "Permission denied"});
    return r;
  };
  return s;
}

// JSON as the page reads it, where a path's byte that is not UTF-8 is a lone surrogate "\udcXX".
bool e_json(const std::string& texto) { return !nucleo::ler_json_com_caminhos(texto).is_discarded(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  (void)analise_pronta();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  // Read as the window reads the page's calls: paths may carry bytes that are not UTF-8.
  const json chamadas = nucleo::ler_json_com_caminhos(fuzz::como_texto({dados, tamanho}));
  if (!chamadas.is_array()) return -1;
  nucleo::definir_idioma_atual("pt-BR");

  std::vector<std::pair<std::string, std::string>> eventos;
  const qorvel_photos_app::Emissor emitir = [&eventos](std::string_view evento, const std::string& dados_evento) {
    eventos.emplace_back(evento, dados_evento);
  };
  bool largar = false;
  const auto s = servicos(emitir, largar);
  qorvel_photos_app::Estado estado;

  std::size_t feitas = 0;
  for (const auto& chamada : chamadas) {
    if (++feitas > MAXIMO_CHAMADAS) break;
    if (!chamada.is_array() || chamada.empty() || !chamada[0].is_string()) continue;
    const std::string nome = chamada[0].get<std::string>();
    json args = chamada.size() > 1 ? chamada[1] : json::object();
    largar = chamada.size() > 2 && chamada[2] == "largar";

    std::vector<Resposta> respostas;
    const bool reconhecido = qorvel_photos_app::despachar_comando(
        estado, s, {nome, std::move(args), [&respostas](Resposta r) { respostas.push_back(std::move(r)); }});
    FUZZ_EXIGIR(respostas.size() == (reconhecido ? 1u : 0u));
    for (const auto& r : respostas) FUZZ_EXIGIR(e_json(r.json));
    if (!reconhecido) FUZZ_EXIGIR(e_json(qorvel_photos_app::rejeicao_nao_encontrado(nome).json));
  }
  for (const auto& [evento, carga] : eventos) FUZZ_EXIGIR(e_json(carga));
  return 0;
}
