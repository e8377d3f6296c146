// The reading of the page's JSON that takes "\udcXX" escapes in string values as a path's bytes. On any text it
// must judge as the library's strict parse does (the same value, or a refusal) except where such an escape stands
// in a string value; and any bytes, as a path, come back from their text form and from their JSON literal.
#include <nlohmann/json.hpp>

#include "comum.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace {

bool tem_binario(const nlohmann::json& j) {
  if (j.is_binary()) return true;
  if (!j.is_structured()) return false;
  for (const auto& v : j) {
    if (tem_binario(v)) return true;
  }
  return false;
}

// Whether the text holds "\udc" in any case: the escape of a path's byte begins so. The value it stands in may have
// been replaced by a later member of the same name, so that what was read holds no bytes at all.
bool tem_escape_de_byte(std::string_view texto) {
  for (std::size_t i = texto.find('\\'); i != std::string_view::npos; i = texto.find('\\', i + 1)) {
    if (i + 3 < texto.size() && texto[i + 1] == 'u' && (texto[i + 2] | 0x20) == 'd' && (texto[i + 3] | 0x20) == 'c') {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const auto texto = fuzz::como_texto({dados, tamanho});
  const auto estrito = nlohmann::json::parse(texto, nullptr, false);
  const auto lido = nucleo::ler_json_com_caminhos(texto);
  if (!estrito.is_discarded()) FUZZ_EXIGIR(lido == estrito);
  if (estrito.is_discarded() && !lido.is_discarded()) FUZZ_EXIGIR(tem_binario(lido) || tem_escape_de_byte(texto));

  FUZZ_EXIGIR(nucleo::caminho_de_texto(nucleo::caminho_em_texto(texto)) == texto);
  for (const bool so_ascii : {false, true}) {
    const auto literal = nucleo::literal_json_de_caminho(texto, so_ascii);
    FUZZ_EXIGIR(nucleo::utf8_valido(literal));
    FUZZ_EXIGIR(nucleo::bytes_do_caminho(nucleo::ler_json_com_caminhos(literal)) == texto);
  }
  return 0;
}
