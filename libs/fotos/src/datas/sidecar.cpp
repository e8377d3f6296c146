// Google Takeout side files (the date of each photo) and the albums of a Takeout export.
#include <array>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/tempo.hpp"
#include "datas/datas.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::string_view EXTENSAO_JSON = ".json";
constexpr std::string_view SUPLEMENTAR = "supplemental-metadata";
constexpr std::size_t MAXIMO_DIGITOS_CONTADOR = 3;
constexpr std::string_view PASTA_TAKEOUT = "takeout";
constexpr std::string_view PREFIXO_PASTA_GOOGLE = "google ";
constexpr std::size_t DIGITOS_ANO = 4;

// Edited copies carry one of these before the extension; none ends another.
constexpr std::array<std::string_view, 11> SUFIXOS_EDITADO = {"-edited",  "-editado",    "-editada",  "-bearbeitet",
                                                              "-modifié", "-modificato", "-editato",  "-編集済み",
                                                              "-편집됨",  "-bewerkt",    "-redigeret"};
// Written in lower case, like the fixed names below, because album_google lowers the folder name
// before comparing.
constexpr std::array<std::string_view, 6> PREFIXOS_PASTA_ANO = {"photos", "fotos", "foto", "fotky", "zdjęcia", "写真"};
constexpr std::array<std::string_view, 16> PASTAS_FIXAS_NAO_ALBUM = {
    "bin",     "lixo",     "trash",    "archiv",   "archivo",   "lixeira",    "cestino",       "archive",
    "arquivo", "papelera", "archivio", "archives", "corbeille", "papierkorb", "failed videos", "vídeos com falha"};

// A decimal integer with an optional sign that fits 64 bits.
std::optional<std::int64_t> inteiro_de_texto(std::string_view s) {
  bool negativo = false;
  // One sign at most is taken off; a sign with nothing after it is refused below.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  const auto v = nucleo::valor_decimal(s);
  constexpr auto MAXIMO = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // A negative number may be one larger in size than a positive one, as the 64-bit range is not
  // symmetric.
  if (!v || *v > MAXIMO + (negativo ? 1 : 0)) return std::nullopt;
  // The most negative value is one past the largest positive one: negate in unsigned arithmetic.
  return negativo ? static_cast<std::int64_t>(0 - *v) : static_cast<std::int64_t>(*v);
}

std::optional<std::int64_t> carimbo(const nlohmann::json& raiz) {
  const auto tomada = raiz.find("photoTakenTime");
  if (tomada == raiz.end() || !tomada->is_object()) return std::nullopt;
  const auto ts = tomada->find("timestamp");
  if (ts == tomada->end()) return std::nullopt;
  // Must come before the is_number_integer test, which is true for unsigned values as well: a
  // number above the signed maximum would otherwise be converted without a range check.
  if (ts->is_number_unsigned()) {
    const auto u = ts->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (ts->is_number_integer()) return ts->get<std::int64_t>();
  if (ts->is_string()) return inteiro_de_texto(nucleo::aparar_espacos(ts->get_ref<const std::string&>()));
  return std::nullopt;
}

bool pasta_de_ano(std::string_view nome) {
  // The last four bytes must be digits, as in "photos from 2019". The name must already be in
  // lower case.
  if (nome.size() < DIGITOS_ANO || !ler_numero(nome, nome.size() - DIGITOS_ANO, DIGITOS_ANO)) return false;
  for (const auto p : PREFIXOS_PASTA_ANO)
    if (nome.starts_with(p)) return true;
  return false;
}

}  // namespace

std::pair<std::string, std::uint32_t> separar_contador(std::string_view t) {
  if (t.size() >= 2 && t.back() == ')') {
    // The search starts just before the closing bracket. In "img(12)" the '(' is at 3, so dentro
    // is the 7 - 2 - 3 = 2 characters "12".
    const auto abre = t.rfind('(', t.size() - 2);
    if (abre != std::string_view::npos) {
      const std::string_view dentro = t.substr(abre + 1, t.size() - 2 - abre);
      // Empty brackets and more than three digits are part of the name: "trip(2019)" stays whole
      // with counter 0.
      if (!dentro.empty() && dentro.size() <= MAXIMO_DIGITOS_CONTADOR) {
        if (const auto v = ler_numero(dentro, 0, dentro.size())) return {std::string(t.substr(0, abre)), *v};
      }
    }
  }
  return {std::string(t), 0};
}

void ler_sidecar_google(SidecarsPorPasta& mapa, const std::vector<std::string>& pastas, std::string_view nome,
                        std::string_view conteudo) {
  // The name is peeled from the end: ".json", then the counter, then the supplemental word.
  // "IMG.jpg.supplemental-metadata(2).json" becomes "img.jpg" with counter 2.
  const std::string n = nucleo::minusculas_unicode(nome);
  if (!n.ends_with(EXTENSAO_JSON)) return;
  auto [b, numero] = separar_contador(std::string_view(n).substr(0, n.size() - EXTENSAO_JSON.size()));
  if (const auto ponto = b.rfind('.'); ponto != std::string::npos) {
    const std::string_view s = std::string_view(b).substr(ponto + 1);
    // Any non-empty beginning of the word counts, so a shortened ".suppl" is removed too, while
    // ".jpg" stays.
    if (!s.empty() && s.size() <= SUPLEMENTAR.size() && SUPLEMENTAR.starts_with(s)) b.resize(ponto);
  }

  const auto raiz = nlohmann::json::parse(conteudo, nullptr, /*allow_exceptions=*/false);
  if (raiz.is_discarded() || !raiz.is_object()) return;
  std::optional<std::string> titulo;
  if (const auto t = raiz.find("title"); t != raiz.end() && t->is_string()) titulo = t->get<std::string>();
  const auto segundos = carimbo(raiz);
  // Zero and negative stamps count as no date.
  if (!segundos || *segundos <= 0) return;
  const auto data = local_de_instante({*segundos, 0});
  if (!data || !data_plausivel(*data)) return;

  // The map is touched only after every check has passed, so a folder without a usable side file
  // gets no entry. Appending keeps the reading order, on which the lookups rely when several
  // records match.
  mapa[chave_takeout(pastas)].push_back(SidecarGoogle{std::move(b), std::move(titulo), numero, *data});
}

// Starting at the last "takeout" makes exports unpacked in different places share their keys:
// {"backup", "Takeout", "Google Photos", "Rome"} gives "takeout/google photos/rome". Without such
// a folder the whole path is the key, and an empty list gives an empty key.
std::string chave_takeout(const std::vector<std::string>& pastas) {
  std::size_t inicio = 0;
  for (std::size_t k = pastas.size(); k-- > 0;) {
    if (nucleo::minusculas_ascii(pastas[k]) == PASTA_TAKEOUT) {
      inicio = k;
      break;
    }
  }
  std::string juntas;
  for (std::size_t k = inicio; k < pastas.size(); ++k) {
    if (k > inicio) juntas.push_back('/');
    juntas += pastas[k];
  }
  return nucleo::minusculas_unicode(juntas);
}

namespace {

// What a media name is looked up by: the lower-cased name without counter and edit suffix, with and without
// its extension, and its counter.
struct ChaveMidia {
  // Without the extension, for side files whose name leaves it out.
  std::string base;
  // The base plus the extension with its dot; also what titles are compared with.
  std::string chave;
  std::uint32_t contador = 0;
};

ChaveMidia chave_midia(std::string_view nome) {
  const std::string n = nucleo::minusculas_unicode(nome);
  std::string ext;
  std::string_view haste = n;
  if (const auto ponto = n.rfind('.'); ponto != std::string::npos) {
    ext = n.substr(ponto);
    haste = std::string_view(n).substr(0, ponto);
  }
  // The counter goes first, then the edit suffix: "IMG_1-edited(2).jpg" gives base "img_1", key
  // "img_1.jpg" and counter 2. In "IMG_1(2)-edited.jpg" the bracket is not at the end, so the
  // counter stays 0 and the base is "img_1(2)".
  auto [base, contador] = separar_contador(haste);
  for (const auto sufixo : SUFIXOS_EDITADO) {
    if (base.ends_with(sufixo)) {
      base.resize(base.size() - sufixo.size());
      break;
    }
  }
  std::string chave = base + ext;
  return {std::move(base), std::move(chave), contador};
}

// A record's counter and media name as one map key.
std::string chave_registro(std::uint32_t numero, std::string_view nome) {
  // The counter takes a fixed number of bytes in front, so it cannot run into a name that starts
  // with digits. The bytes are in the machine's own order, which is enough for keys that live only
  // in memory.
  std::string k(sizeof numero, '\0');
  std::memcpy(k.data(), &numero, sizeof numero);
  k += nome;
  return k;
}

}  // namespace

// Keeps a pointer to the list and positions within it, not copies, so the list may not change or
// move while the index is in use.
IndiceSidecars::IndiceSidecars(const std::vector<SidecarGoogle>& lista) : lista_(&lista) {
  for (std::size_t i = 0; i < lista.size(); ++i) {
    const SidecarGoogle& r = lista[i];
    por_nome_.emplace(chave_registro(r.numero, r.nome), i);  // the first record of a key stays
    if (nucleo::contar_caracteres(r.nome) >= MINIMO_CARACTERES_TRUNCADO) comprimentos_longos_.insert(r.nome.size());
    if (r.titulo) {
      auto [it, novo] = por_titulo_.emplace(nucleo::minusculas_unicode(*r.titulo), i);
      // A second record with the same title spoils it for good; later ones only set the same mark
      // again.
      if (!novo) it->second = AMBIGUO;
    }
  }
}

// The steps and their order must stay those of buscar_data_google: full name, name without
// extension, shortened name, title. The counter has to match in all but the last.
const SidecarGoogle* IndiceSidecars::buscar(std::string_view nome) const {
  const ChaveMidia m = chave_midia(nome);
  const auto exato = [&](std::string_view n) -> const SidecarGoogle* {
    const auto it = por_nome_.find(chave_registro(m.contador, n));
    return it == por_nome_.end() ? nullptr : &(*lista_)[it->second];
  };
  if (const auto* r = exato(m.chave)) return r;
  if (const auto* r = exato(m.base)) return r;
  // A name cut short: the earliest record, in list order, whose long name begins the media name.
  std::size_t primeiro = SIZE_MAX;
  for (const std::size_t l : comprimentos_longos_) {
    // The set is in ascending order, so every length after this one is too long as well.
    if (l > m.chave.size()) break;
    const std::string_view prefixo = std::string_view(m.chave).substr(0, l);
    // Lengths are in bytes but the minimum is in characters. A record of fifteen two-byte
    // characters has the same 30 bytes as one of thirty ASCII letters, yet is too short to count
    // as cut off.
    if (nucleo::contar_caracteres(prefixo) < MINIMO_CARACTERES_TRUNCADO) continue;
    // The map holds the first position of each name, and the smallest over all lengths is the
    // record that a walk through the list would meet first.
    if (const auto it = por_nome_.find(chave_registro(m.contador, prefixo)); it != por_nome_.end())
      primeiro = std::min(primeiro, it->second);
  }
  if (primeiro != SIZE_MAX) return &(*lista_)[primeiro];
  if (const auto it = por_titulo_.find(m.chave); it != por_titulo_.end() && it->second != AMBIGUO)
    return &(*lista_)[it->second];
  return nullptr;
}

IndicesSidecars::IndicesSidecars(const SidecarsPorPasta& mapa) {
  indices_.reserve(mapa.size());
  // Each index points at the list inside the map itself, hence the reference in the loop: a copy
  // would be gone after each round.
  for (const auto& [chave, lista] : mapa) indices_.emplace(chave, IndiceSidecars(lista));
}

const IndiceSidecars* IndicesSidecars::da_pasta(const std::vector<std::string>& pastas) const {
  // Spares building the folder key for every file when there are no side files at all.
  if (indices_.empty()) return nullptr;
  const auto it = indices_.find(chave_takeout(pastas));
  return it == indices_.end() ? nullptr : &it->second;
}

const SidecarGoogle* IndicesSidecars::buscar(const std::vector<std::string>& pastas, std::string_view nome) const {
  const IndiceSidecars* indice = da_pasta(pastas);
  return indice ? indice->buscar(nome) : nullptr;
}

// Each pass covers the whole list before the next begins, so an exact name late in the list wins
// over a shortened one early in it. Within a pass the first match wins.
const SidecarGoogle* buscar_data_google(const std::vector<SidecarGoogle>& lista, std::string_view nome) {
  const auto [base, chave, contador] = chave_midia(nome);

  for (const auto& r : lista)
    if (r.numero == contador && r.nome == chave) return &r;
  for (const auto& r : lista)
    if (r.numero == contador && r.nome == base) return &r;
  for (const auto& r : lista)
    if (r.numero == contador && nucleo::contar_caracteres(r.nome) >= MINIMO_CARACTERES_TRUNCADO &&
        chave.starts_with(r.nome))
      return &r;
  // By title: only when exactly one side file of the folder names this media file.
  const SidecarGoogle* achado = nullptr;
  for (const auto& r : lista) {
    if (r.titulo && nucleo::minusculas_unicode(*r.titulo) == chave) {
      // A second match ends the search with none, as nothing tells which of the two is right.
      if (achado) return nullptr;
      achado = &r;
    }
  }
  return achado;
}

// Only the last two folders matter: the parent must begin with "google " and the last one is the
// album. It is compared in lower case but returned as written. Year folders and the fixed names
// such as the bin are not albums.
std::optional<std::string> album_google(const std::vector<std::string>& pastas) {
  if (pastas.size() < 2) return std::nullopt;
  if (!nucleo::minusculas_unicode(pastas[pastas.size() - 2]).starts_with(PREFIXO_PASTA_GOOGLE)) return std::nullopt;
  const std::string pasta = nucleo::minusculas_unicode(pastas.back());
  if (pasta_de_ano(pasta)) return std::nullopt;
  for (const auto f : PASTAS_FIXAS_NAO_ALBUM)
    if (pasta == f) return std::nullopt;
  return pastas.back();
}

// Holds references to both vectors, so they must outlive the iterator; the iterator into an album
// set also requires that set to stay unchanged.
IterAlbunsGrupo::IterAlbunsGrupo(const std::vector<Indice>& grupo, const std::vector<Item>& itens)
    : grupo_(grupo), itens_(itens) {}

// Resumes where the last call stopped: membro_ is the current member, and atual_ has meaning only
// while dentro_ is true. Members without albums are passed over, and an album shared by two
// members comes out twice.
std::optional<std::string> IterAlbunsGrupo::proximo() {
  while (membro_ < grupo_.size()) {
    // A group index outside itens throws std::out_of_range.
    const auto& albuns = itens_.at(grupo_[membro_]).albuns;
    if (!dentro_) {
      atual_ = albuns.begin();
      dentro_ = true;
    }
    // The name is copied out and the position moved on in one step, so the next call starts at the
    // following name.
    if (atual_ != albuns.end()) return *atual_++;
    dentro_ = false;
    ++membro_;
  }
  return std::nullopt;
}

IterAlbunsGrupo iter_albuns_grupo(const std::vector<Indice>& grupo, const std::vector<Item>& itens) {
  return IterAlbunsGrupo(grupo, itens);
}

}  // namespace fotos
