#pragma once
// Every source of a photo's date: the camera's EXIF block, the file name and Google Takeout side files, plus the
// album of a Takeout folder. Date readers never fail: a problem means no date from that source.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

inline constexpr std::int32_t ANO_MINIMO = 1990;
inline constexpr std::int64_t MARGEM_FUTURO = 86400;  // seconds a date may lie after the present local time
inline constexpr std::int32_t ANO_MINIMO_MS = 2005;   // earliest local year of a millisecond file name
inline constexpr std::uint32_t HORA_PADRAO = 43200;   // 12:00:00, for a date from a name without a usable time
inline constexpr std::size_t MINIMO_CARACTERES_TRUNCADO = 30;

// Year ANO_MINIMO or later and not later than the present local time plus MARGEM_FUTURO (the clock is read on
// every call).
[[nodiscard]] bool data_plausivel(const DataHoraLocal& d);

// The camera date of a whole file held in memory (JPEG, PNG eXIf, WebP EXIF, HEIF Exif item or TIFF):
// DateTimeOriginal, then DateTimeDigitized (Exif sub-directory), then DateTime (IFD0); the first usable and
// plausible one. A damaged EXIF block gives nothing.
[[nodiscard]] std::optional<DataHoraLocal> data_exif(std::span<const std::uint8_t> bytes);

// A date written in a file name (with its extension).
[[nodiscard]] std::optional<DataHoraLocal> data_do_nome(std::string_view nome);
// The time of day that follows a date at byte position pos, in seconds after midnight.
[[nodiscard]] std::optional<std::uint32_t> hora_do_nome(std::string_view texto, std::size_t pos);
// The value of exactly `quantos` ASCII digits at byte position pos.
[[nodiscard]] std::optional<std::uint32_t> ler_numero(std::string_view texto, std::size_t pos, std::size_t quantos);

// What one Takeout side file says.
struct SidecarGoogle {
  std::string nome;                   // media name: lower case, no ".json", no counter, no "supplemental-metadata"
  std::optional<std::string> titulo;  // "title" as written
  std::uint32_t numero = 0;           // duplicate counter of the side-file name
  DataHoraLocal data;                 // "photoTakenTime"."timestamp" in local time
  friend bool operator==(const SidecarGoogle&, const SidecarGoogle&) = default;
};
// Folder key (chave_takeout) → side files read in that folder, in reading order.
using SidecarsPorPasta = std::map<std::string, std::vector<SidecarGoogle>>;

// "name(12)" → ("name", 12); no counter → (text, 0).
[[nodiscard]] std::pair<std::string, std::uint32_t> separar_contador(std::string_view texto);
// Reads one side file and files it under the key of its folder when it carries a plausible date.
void ler_sidecar_google(SidecarsPorPasta& mapa, const std::vector<std::string>& pastas, std::string_view nome,
                        std::string_view conteudo);
// The folder key: components from the last "takeout" on (ASCII case ignored), joined with "/", lower case.
[[nodiscard]] std::string chave_takeout(const std::vector<std::string>& pastas);
// The side file of a media file in its folder's list, or none. The pointer refers into `lista`.
[[nodiscard]] const SidecarGoogle* buscar_data_google(const std::vector<SidecarGoogle>& lista, std::string_view nome);
// One folder's side files indexed once for the lookup above: the same answer as buscar_data_google, at the cost
// of a few hash look-ups instead of four walks over the whole list (a folder of 20,000 side files that match
// nothing made the walks quadratic). `lista` must outlive the index and stay unchanged.
class IndiceSidecars {
 public:
  explicit IndiceSidecars(const std::vector<SidecarGoogle>& lista);
  [[nodiscard]] const SidecarGoogle* buscar(std::string_view nome) const;

 private:
  static constexpr std::size_t AMBIGUO = SIZE_MAX;
  const std::vector<SidecarGoogle>* lista_;
  std::unordered_map<std::string, std::size_t> por_nome_;    // counter and name -> first record
  std::set<std::size_t> comprimentos_longos_;                // byte lengths of names that may stand cut short
  std::unordered_map<std::string, std::size_t> por_titulo_;  // lower-cased title -> its one record, or AMBIGUO
};

// The side-file lookup of every media file of one analysis: every folder's index is built at once, so that
// afterwards the lookups only read and may run on several threads. `mapa` must outlive it and stay unchanged.
class IndicesSidecars {
 public:
  explicit IndicesSidecars(const SidecarsPorPasta& mapa);
  // The index of the side files of a folder with these names, or none when it has none.
  [[nodiscard]] const IndiceSidecars* da_pasta(const std::vector<std::string>& pastas) const;
  // The record for a media file with these folders and this name, or none.
  [[nodiscard]] const SidecarGoogle* buscar(const std::vector<std::string>& pastas, std::string_view nome) const;

 private:
  std::unordered_map<std::string, IndiceSidecars> indices_;
};

// The Google Photos album named by a file's folder, or none.
[[nodiscard]] std::optional<std::string> album_google(const std::vector<std::string>& pastas);

// Every album name of every member of one copy group, in the group's order and each item's set order.
class IterAlbunsGrupo {
 public:
  IterAlbunsGrupo(const std::vector<Indice>& grupo, const std::vector<Item>& itens);
  // The next name (an owned copy), or nothing when all members are done.
  std::optional<std::string> proximo();

 private:
  const std::vector<Indice>& grupo_;
  const std::vector<Item>& itens_;
  std::size_t membro_ = 0;
  std::set<std::string>::const_iterator atual_;
  bool dentro_ = false;
};
[[nodiscard]] IterAlbunsGrupo iter_albuns_grupo(const std::vector<Indice>& grupo, const std::vector<Item>& itens);

}  // namespace fotos
