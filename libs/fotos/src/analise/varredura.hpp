#pragma once
// The first stage of an analysis: every photo and video of the chosen folders, files and Takeout zips, plus the
// side files met on the way. Only side files are read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analise/caminhada.hpp"
#include "base/extensoes.hpp"
#include "datas/datas.hpp"
#include "fotos/modelo.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::uint64_t PASSO_LISTAGEM = 500;        // a listing report each time the count hits a multiple
inline constexpr std::uint64_t LIMITE_SIDECAR = 1'048'576;  // larger .json files are ignored

// One photo or video found.
struct Entrada {
  std::string nome;  // final name as UTF-8 (U+FFFD for invalid bytes)
  Pastas pastas;     // folders leading to it, outermost first ("/" is the first for absolute paths)
  Onde onde;
  std::uint64_t tamanho = 0;
  std::optional<DataHoraLocal> modificado;  // last-write time in local time; absent in archives
  TipoMidia tipo = TipoMidia::foto;
};

// Names never listed: beginning with "." and, ASCII case ignored, "desktop.ini" and "thumbs.db".
[[nodiscard]] bool ignorar_nome(std::string_view nome);

// A part of a source that the scan could not read: a .zip that is not a readable archive, or a folder that could
// not be listed. It becomes an item of the analysis that carries the reason as its error.
struct ProblemaVarredura {
  std::string caminho;  // as walked
  std::string nome;     // its final name (U+FFFD for invalid bytes)
  std::string erro;     // why, in the user's language
  std::string sistema;  // the system's own text of it, for the journal; may be empty
};

// The outcome of a scan.
struct Varredura {
  std::vector<Entrada> entradas;  // entry i becomes item i of the analysis
  SidecarsPorPasta sidecars;
  std::uint64_t zips = 0;                    // archives opened and walked
  std::vector<ProblemaVarredura> problemas;  // in the order met
};

// Scans the sources in order. Fails with Origem when a chosen source cannot be read, with Cancelado when the flag is
// set before a candidate path. A file reached both through a symbolic link and under its own path is listed under its
// own path, wherever the link was met; a link whose file is reached no other way is listed where it was met. A .zip
// that cannot be opened as an archive and a folder below a source that cannot be listed are recorded in `problemas`.
[[nodiscard]] nucleo::Resultado<Varredura, Erro> varrer_origens(const std::vector<Caminho>& origens,
                                                                const std::atomic<bool>& cancelamento,
                                                                Progresso& progresso);

}  // namespace fotos
