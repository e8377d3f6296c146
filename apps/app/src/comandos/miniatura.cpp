// miniatura: a small JPEG of one item of the open analysis, as a data URL, or null when none can be made.
#include <array>
#include <semaphore>

#include "fotos/imagem.hpp"
#include "fotos/leitor.hpp"
#include "internos.hpp"
#include "nucleo/texto.hpp"

namespace qorvel_photos_app {
namespace {

// Larger recorded sizes get no thumbnail; exactly this many bytes still do.
constexpr std::uint64_t TAMANHO_MAXIMO_MINIATURA = 41'943'040;
constexpr std::string_view EXTENSOES_MINIATURA[] = {"jpg", "jpe", "png", "gif", "bmp", "tif", "jpeg", "webp", "tiff"};
// The page asks for every visible tile at once; decoding is bounded so a fast scroll cannot fill the memory.
constexpr std::ptrdiff_t DECODIFICACOES_SIMULTANEAS = 4;
std::counting_semaphore<DECODIFICACOES_SIMULTANEAS> VAGAS_DE_DECODIFICACAO{DECODIFICACOES_SIMULTANEAS};

constexpr std::string_view PREFIXO_DATA_URL = "data:image/jpeg;base64,";

bool extensao_de_miniatura(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos) return false;
  const std::string extensao = nucleo::minusculas_unicode(nome.substr(ponto + 1));
  for (const auto e : EXTENSOES_MINIATURA) {
    if (extensao == e) return true;
  }
  return false;
}

// Reads the item again (also one that failed during the analysis) and makes its thumbnail; none on any failure.
std::optional<std::vector<std::uint8_t>> fazer_miniatura(const fotos::Item& item) {
  fotos::CacheZip cache;  // this call's own: every call opens the archive again and nothing stays open
  auto conteudo = fotos::abrir_conteudo(item.onde, cache);
  if (!conteudo) return std::nullopt;
  // The file may have grown since the analysis: what is read is held to the same limit as the recorded size.
  auto bytes = fotos::ler_inteiro(*conteudo, TAMANHO_MAXIMO_MINIATURA);
  if (!bytes) return std::nullopt;
  return fotos::miniatura_jpeg(*bytes);
}

// A data URL, none, or the error text.
nucleo::Resultado<std::optional<std::string>, std::string> tarefa_miniatura(SlotAnalise& slot,
                                                                           std::uint64_t indice) {
  fotos::Item item;
  {
    auto guarda = slot.travar();
    if (guarda.envenenada()) return nucleo::Falha{erro_trava(guarda)};
    const auto& aberta = guarda.analise();
    if (!aberta || indice >= aberta->itens.size()) return std::optional<std::string>{};
    // A copy: reading and decoding happen without the lock, and a replaced analysis does not matter to this call.
    item = aberta->itens[indice];
  }
  // Name and recorded size are tested before the file is touched.
  if (!extensao_de_miniatura(item.nome) || item.tamanho > TAMANHO_MAXIMO_MINIATURA) {
    return std::optional<std::string>{};
  }
  VAGAS_DE_DECODIFICACAO.acquire();
  struct Devolver {
    ~Devolver() { VAGAS_DE_DECODIFICACAO.release(); }
  } devolver;
  const auto jpeg = fazer_miniatura(item);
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
