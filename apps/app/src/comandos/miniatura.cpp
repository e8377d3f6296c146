// miniatura: a small JPEG of one item of the open analysis, as a data URL, or null when none can be made.
#include "fotos/imagem.hpp"
#include "internos.hpp"

namespace qorvel_photos_app {
namespace {

constexpr std::string_view PREFIXO_DATA_URL = "data:image/jpeg;base64,";

// A data URL, none, or the error text.
nucleo::Resultado<std::optional<std::string>, std::string> tarefa_miniatura(SlotAnalise& slot, std::uint64_t indice) {
  fotos::Item item;
  {
    auto guarda = slot.travar();
    const auto& aberta = guarda.ler();
    if (!aberta || indice >= aberta->itens.size()) return std::optional<std::string>{};
    // A copy: reading and decoding happen without the lock, and a replaced analysis does not matter to this call.
    item = aberta->itens[indice];
  }
  const auto jpeg = fotos::miniatura_do_item(item);
  if (!jpeg) return std::optional<std::string>{};
  return std::optional<std::string>{data_url_jpeg(*jpeg)};
}

}  // namespace

std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr char ALFABETO[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string texto;
  texto.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    texto += ALFABETO[v >> 18];
    texto += ALFABETO[(v >> 12) & 63];
    texto += ALFABETO[(v >> 6) & 63];
    texto += ALFABETO[v & 63];
  }
  const std::size_t resto = bytes.size() - i;
  if (resto > 0) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (resto == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    texto += ALFABETO[v >> 18];
    texto += ALFABETO[(v >> 12) & 63];
    texto += resto == 2 ? ALFABETO[(v >> 6) & 63] : '=';
    texto += '=';
  }
  return texto;
}

std::string data_url_jpeg(std::span<const std::uint8_t> jpeg) { return std::string(PREFIXO_DATA_URL) + base64(jpeg); }

void comando_miniatura(Estado& estado, const Servicos& servicos, std::uint64_t indice, Responder responder) {
  auto slot = estado.analise;  // the cancel flag is neither read nor changed
  lancar_tarefa(
      servicos, std::move(responder),
      [slot, indice]() -> Resposta {
        auto r = tarefa_miniatura(*slot, indice);
        if (!r) return resposta_erro_texto(r.erro());
        if (!r.valor()) return {true, "null"};
        return resposta_ok(JsonOrdenado(std::move(*r.valor())));
      },
      [](std::string descricao) { return resposta_erro_texto(descricao); });
}

}  // namespace qorvel_photos_app
