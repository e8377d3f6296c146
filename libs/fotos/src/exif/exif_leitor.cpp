#include "exif/exif_leitor.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/bytes.hpp"
#include "exif/exif_jpeg.hpp"
#include "nucleo/resultado.hpp"

namespace fotos::exif {
namespace {

constexpr std::array<std::uint8_t, 8> ASSINATURA_PNG = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint16_t TAG_IFD_EXIF = 0x8769;
constexpr std::uint16_t TAG_IFD_GPS = 0x8825;
constexpr std::uint16_t TAG_IFD_INTEROP = 0xA005;
constexpr std::uint16_t TIPO_LONG = 4;
constexpr std::uint16_t TIPO_IFD = 13;
constexpr std::size_t TAMANHO_ENTRADA_IFD = 12;
// Nested boxes of a HEIF file are few; this bounds the work on a hostile one.
constexpr std::size_t MAXIMO_CAIXAS = 4096;
// A HEIF file lists tens of items (the image tiles, thumbnails, metadata), nearly all in one extent each. An
// extent whose fields have width 0 takes no byte of the 'iloc' box, so without these bounds a small file could
// make the loop below run billions of times.
constexpr std::uint64_t MAXIMO_ITENS_ILOC = 65'536;
constexpr std::uint64_t MAXIMO_EXTENSOES_ILOC = 65'536;  // over all items of one 'iloc'

bool comeca_com(std::span<const std::uint8_t> b, std::size_t off, std::string_view s) {
  return cabe(off, s.size(), b.size()) && std::memcmp(b.data() + off, s.data(), s.size()) == 0;
}

// Some writers put the "Exif\0\0" identifier in front of the TIFF data of PNG and WebP chunks as well.
std::span<const std::uint8_t> sem_identificador(std::span<const std::uint8_t> b) {
  if (comeca_com_identificador_exif(b)) return b.subspan(IDENTIFICADOR_EXIF.size());
  return b;
}

// ---- JPEG ----------------------------------------------------------------------------------------------------

// The data after the identifier of the first APP1 segment that begins with it, found by the same walk as the
// Exif-segment test.
std::optional<std::span<const std::uint8_t>> bloco_jpeg(std::span<const std::uint8_t> b) {
  std::optional<std::span<const std::uint8_t>> bloco;
  percorrer_segmentos_jpeg(b, [&](const SegmentoJpeg& s) {
    const auto dados = b.subspan(s.inicio + 4, s.fim - s.inicio - 4);
    if (s.marcador != MARCADOR_APP1 || !comeca_com_identificador_exif(dados)) return true;
    bloco = dados.subspan(IDENTIFICADOR_EXIF.size());
    return false;
  });
  return bloco;
}

// ---- PNG -----------------------------------------------------------------------------------------------------

std::optional<std::span<const std::uint8_t>> bloco_png(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  std::size_t p = ASSINATURA_PNG.size();
  while (cabe(p, 8, n)) {
    const std::size_t l = be32(b, p);
    if (!cabe(p + 8, l, n)) return std::nullopt;
    if (comeca_com(b, p + 4, "eXIf")) return sem_identificador(b.subspan(p + 8, l));
    if (comeca_com(b, p + 4, "IEND")) return std::nullopt;
    if (!cabe(p + 8 + l, 4, n)) return std::nullopt;  // the CRC
    p += 8 + l + 4;
  }
  return std::nullopt;
}

// ---- WebP ----------------------------------------------------------------------------------------------------

std::optional<std::span<const std::uint8_t>> bloco_webp(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  std::size_t p = 12;
  while (cabe(p, 8, n)) {
    const std::size_t l = le32(b, p + 4);
    if (!cabe(p + 8, l, n)) return std::nullopt;
    if (comeca_com(b, p, "EXIF")) return sem_identificador(b.subspan(p + 8, l));
    p += 8 + l + (l & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

// ---- HEIF (ISO base media file) -------------------------------------------------------------------------------

struct Caixa {
  std::array<char, 4> tipo{};
  std::span<const std::uint8_t> corpo;
};

// Splits a byte range into its boxes; nothing when one runs past the range. With `ate_o_dano`, the boxes before a
// damaged one are kept instead (a file cut short inside its media data still has a readable 'meta' box).
std::optional<std::vector<Caixa>> caixas(std::span<const std::uint8_t> b, bool ate_o_dano = false) {
  std::vector<Caixa> out;
  std::size_t p = 0;
  const auto dano = [&]() -> std::optional<std::vector<Caixa>> {
    if (ate_o_dano) return out;
    return std::nullopt;
  };
  while (p < b.size()) {
    if (!cabe(p, 8, b.size()) || out.size() >= MAXIMO_CAIXAS) return dano();
    std::uint64_t tamanho = be32(b, p);
    std::size_t cabecalho = 8;
    if (tamanho == 1) {
      if (!cabe(p, 16, b.size())) return dano();
      tamanho = be64(b, p + 8);
      cabecalho = 16;
    } else if (tamanho == 0) {
      tamanho = b.size() - p;
    }
    if (tamanho < cabecalho || tamanho > b.size() - p) return dano();
    Caixa c;
    std::memcpy(c.tipo.data(), &b[p + 4], 4);
    c.corpo = b.subspan(p + cabecalho, static_cast<std::size_t>(tamanho) - cabecalho);
    out.push_back(c);
    p += static_cast<std::size_t>(tamanho);
  }
  return out;
}

bool tipo_igual(const Caixa& c, std::string_view t) { return std::memcmp(c.tipo.data(), t.data(), 4) == 0; }

const Caixa* achar(const std::vector<Caixa>& cs, std::string_view t) {
  for (const auto& c : cs)
    if (tipo_igual(c, t)) return &c;
  return nullptr;
}

bool e_heif(std::span<const std::uint8_t> b) {
  if (!comeca_com(b, 4, "ftyp") || b.size() < 16) return false;
  const std::size_t tamanho = be32(b, 0);
  if (tamanho < 16 || tamanho > b.size()) return false;
  for (std::size_t p = 16; p + 4 <= tamanho; p += 4) {
    if (comeca_com(b, p, "mif1") || comeca_com(b, p, "msf1")) return true;
  }
  return false;
}

// Reads an unsigned number of 0, 4 or 8 bytes, moving the cursor.
bool ler_tamanho(std::span<const std::uint8_t> b, std::size_t& p, unsigned bytes, std::uint64_t& v) {
  if (bytes == 0) {
    v = 0;
    return true;
  }
  if ((bytes != 4 && bytes != 8) || !cabe(p, bytes, b.size())) return false;
  v = bytes == 4 ? be32(b, p) : be64(b, p);
  p += bytes;
  return true;
}

std::optional<std::uint32_t> id_item_exif(const Caixa& iinf) {
  const auto b = iinf.corpo;
  if (b.size() < 4) return std::nullopt;
  const unsigned versao = b[0];
  std::size_t p = versao == 0 ? 6 : 8;
  if (!cabe(0, p, b.size())) return std::nullopt;
  const auto filhos = caixas(b.subspan(p));
  if (!filhos) return std::nullopt;
  for (const auto& c : *filhos) {
    if (!tipo_igual(c, "infe") || c.corpo.size() < 4) continue;
    const unsigned v = c.corpo[0];
    if (v < 2) continue;  // the old forms carry no item type
    const std::size_t largura_id = v == 2 ? 2 : 4;
    if (!cabe(4, largura_id + 2 + 4, c.corpo.size())) return std::nullopt;
    const std::uint32_t id = v == 2 ? be16(c.corpo, 4) : be32(c.corpo, 4);
    if (comeca_com(c.corpo, 4 + largura_id + 2, "Exif")) return id;
  }
  return std::nullopt;
}

// Joins the extents of one item. Construction method 0 points into the file, 1 into the 'idat' box. The joined
// item is never larger than the file: extents that add up to more repeat its bytes, which no writer does.
std::optional<std::span<const std::uint8_t>> dados_item(const Caixa& iloc, std::uint32_t id,
                                                        std::span<const std::uint8_t> arquivo,
                                                        std::span<const std::uint8_t> idat,
                                                        std::vector<std::uint8_t>& reserva) {
  const auto b = iloc.corpo;
  if (b.size() < 6) return std::nullopt;
  const unsigned versao = b[0];
  if (versao > 2) return std::nullopt;
  const unsigned tam_offset = b[4] >> 4, tam_comprimento = b[4] & 0x0F, tam_base = b[5] >> 4;
  const unsigned tam_indice = versao >= 1 ? (b[5] & 0x0F) : 0;
  std::size_t p = 6;
  std::uint64_t itens = 0;
  if (versao < 2) {
    if (!cabe(p, 2, b.size())) return std::nullopt;
    itens = be16(b, p);
    p += 2;
  } else {
    if (!cabe(p, 4, b.size())) return std::nullopt;
    itens = be32(b, p);
    p += 4;
  }
  if (itens > MAXIMO_ITENS_ILOC) return std::nullopt;
  std::uint64_t extensoes_lidas = 0;
  for (std::uint64_t k = 0; k < itens; ++k) {
    std::uint32_t item = 0;
    if (versao < 2) {
      if (!cabe(p, 2, b.size())) return std::nullopt;
      item = be16(b, p);
      p += 2;
    } else {
      if (!cabe(p, 4, b.size())) return std::nullopt;
      item = be32(b, p);
      p += 4;
    }
    unsigned metodo = 0;
    if (versao >= 1) {
      if (!cabe(p, 2, b.size())) return std::nullopt;
      metodo = be16(b, p) & 0x0F;
      p += 2;
    }
    if (!cabe(p, 2, b.size())) return std::nullopt;
    p += 2;  // data reference index
    std::uint64_t base = 0;
    if (!ler_tamanho(b, p, tam_base, base)) return std::nullopt;
    if (!cabe(p, 2, b.size())) return std::nullopt;
    const unsigned extensoes = be16(b, p);
    p += 2;
    extensoes_lidas += extensoes;
    if (extensoes_lidas > MAXIMO_EXTENSOES_ILOC) return std::nullopt;
    const auto fonte = metodo == 0 ? arquivo : metodo == 1 ? idat : std::span<const std::uint8_t>{};
    std::vector<std::span<const std::uint8_t>> partes;
    std::uint64_t juntos = 0;
    for (unsigned e = 0; e < extensoes; ++e) {
      std::uint64_t indice = 0, offset = 0, comprimento = 0;
      if (versao >= 1 && tam_indice > 0 && !ler_tamanho(b, p, tam_indice, indice)) return std::nullopt;
      if (!ler_tamanho(b, p, tam_offset, offset) || !ler_tamanho(b, p, tam_comprimento, comprimento))
        return std::nullopt;
      if (item != id) continue;
      if (metodo > 1) return std::nullopt;
      if (offset > UINT64_MAX - base) return std::nullopt;
      const std::uint64_t inicio = base + offset;
      if (inicio > fonte.size()) return std::nullopt;
      if (comprimento == 0) comprimento = fonte.size() - inicio;  // 0 means "to the end"
      if (comprimento > fonte.size() - inicio) return std::nullopt;
      juntos += comprimento;
      if (juntos > arquivo.size()) return std::nullopt;
      partes.push_back(fonte.subspan(static_cast<std::size_t>(inicio), static_cast<std::size_t>(comprimento)));
    }
    if (item != id) continue;
    if (partes.empty()) return std::nullopt;
    if (partes.size() == 1) return partes[0];
    reserva.clear();
    for (const auto& parte : partes) reserva.insert(reserva.end(), parte.begin(), parte.end());
    return std::span<const std::uint8_t>(reserva);
  }
  return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> bloco_heif(std::span<const std::uint8_t> b,
                                                        std::vector<std::uint8_t>& reserva) {
  const auto topo = caixas(b, /*ate_o_dano=*/true);
  const Caixa* meta = achar(*topo, "meta");
  if (!meta || meta->corpo.size() < 4) return std::nullopt;
  const auto filhos = caixas(meta->corpo.subspan(4));
  if (!filhos) return std::nullopt;
  const Caixa* iinf = achar(*filhos, "iinf");
  const Caixa* iloc = achar(*filhos, "iloc");
  if (!iinf || !iloc) return std::nullopt;
  const auto id = id_item_exif(*iinf);
  if (!id) return std::nullopt;
  const Caixa* idat = achar(*filhos, "idat");
  const auto dados = dados_item(*iloc, *id, b, idat ? idat->corpo : std::span<const std::uint8_t>{}, reserva);
  // The item begins with the offset of the TIFF header counted from the end of this field.
  if (!dados || dados->size() < 4) return std::nullopt;
  const std::size_t inicio = be32(*dados, 0);
  if (!cabe(4, inicio, dados->size())) return std::nullopt;
  return dados->subspan(4 + inicio);
}

// ---- TIFF ----------------------------------------------------------------------------------------------------

std::size_t tamanho_do_tipo(std::uint16_t tipo) {
  switch (tipo) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
    case 3:
    case 8: return 2;  // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
    case 13: return 4;  // LONG, SLONG, FLOAT, IFD
    case 5:
    case 10:
    case 12: return 8;  // RATIONAL, SRATIONAL, DOUBLE
    default: return 0;
  }
}

class LeitorTiff {
 public:
  explicit LeitorTiff(std::span<const std::uint8_t> b, bool le) : b_(b), le_(le) {}

  std::uint16_t u16(std::size_t off) const { return le_ ? le16(b_, off) : be16(b_, off); }
  std::uint32_t u32(std::size_t off) const { return le_ ? le32(b_, off) : be32(b_, off); }

  // How reading one directory ended. `inalcancavel`: the offset does not lead to a directory (outside the block,
  // or one already read: a loop), which is the pointer's fault; `danificado`: the directory itself is broken.
  enum class Defeito : std::uint8_t { inalcancavel, danificado };

  // Reads one directory into `out`; gives the next directory's offset, or why it could not be read. Nothing is
  // added to `out` for a directory that turns out broken.
  nucleo::Resultado<std::uint32_t, Defeito> diretorio(std::uint32_t off, Diretorio tipo, std::vector<Campo>& out) {
    if (!cabe(off, 2, b_.size()) || !visitar(off)) return nucleo::Falha{Defeito::inalcancavel};
    const std::size_t n = u16(off);
    const std::size_t tabela = static_cast<std::size_t>(off) + 2;
    if (!cabe(tabela, n * TAMANHO_ENTRADA_IFD + 4, b_.size())) return nucleo::Falha{Defeito::danificado};
    const std::size_t antes = out.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t e = tabela + k * TAMANHO_ENTRADA_IFD;
      Campo c;
      c.diretorio = tipo;
      c.tag = u16(e);
      c.tipo = u16(e + 2);
      c.contagem = u32(e + 4);
      const std::size_t unidade = tamanho_do_tipo(c.tipo);
      if (unidade != 0) {
        const std::uint64_t total = static_cast<std::uint64_t>(unidade) * c.contagem;
        if (total <= 4) {
          c.valor = b_.subspan(e + 8, static_cast<std::size_t>(total));
        } else {
          const std::size_t valor = u32(e + 8);
          if (total > b_.size() || !cabe(valor, static_cast<std::size_t>(total), b_.size())) {
            out.resize(antes);
            return nucleo::Falha{Defeito::danificado};
          }
          c.valor = b_.subspan(valor, static_cast<std::size_t>(total));
        }
      }
      out.push_back(c);
    }
    return u32(tabela + n * TAMANHO_ENTRADA_IFD);
  }

  // The offset held by a sub-directory pointer; nothing for a malformed pointer.
  std::optional<std::uint32_t> ponteiro(const Campo& c) const {
    if ((c.tipo != TIPO_LONG && c.tipo != TIPO_IFD) || c.contagem != 1 || c.valor.size() != 4) return std::nullopt;
    return le_ ? le32(c.valor, 0) : be32(c.valor, 0);
  }

 private:
  bool visitar(std::uint32_t off) {
    if (std::find(vistos_.begin(), vistos_.end(), off) != vistos_.end()) return false;  // a loop
    vistos_.push_back(off);
    return true;
  }

  std::span<const std::uint8_t> b_;
  bool le_;
  std::vector<std::uint32_t> vistos_;
};

}  // namespace

const Campo* Campos::buscar(Diretorio d, std::uint16_t tag) const {
  for (const auto& c : campos)
    if (c.diretorio == d && c.tag == tag) return &c;
  return nullptr;
}

std::optional<std::span<const std::uint8_t>> bloco_exif(std::span<const std::uint8_t> a,
                                                        std::vector<std::uint8_t>& reserva) {
  if (a.size() >= 4 && ((a[0] == 'I' && a[1] == 'I' && a[2] == 0x2A && a[3] == 0) ||
                        (a[0] == 'M' && a[1] == 'M' && a[2] == 0 && a[3] == 0x2A)))
    return a;
  if (a.size() >= 2 && a[0] == 0xFF && a[1] == 0xD8) return bloco_jpeg(a);
  if (a.size() >= ASSINATURA_PNG.size() && std::equal(ASSINATURA_PNG.begin(), ASSINATURA_PNG.end(), a.begin()))
    return bloco_png(a);
  if (comeca_com(a, 0, "RIFF") && comeca_com(a, 8, "WEBP")) return bloco_webp(a);
  if (e_heif(a)) return bloco_heif(a, reserva);
  return std::nullopt;
}

std::optional<Campos> ler_tiff(std::span<const std::uint8_t> b) {
  if (b.size() < 8) return std::nullopt;
  bool le;
  if (b[0] == 'I' && b[1] == 'I') {
    le = true;
  } else if (b[0] == 'M' && b[1] == 'M') {
    le = false;
  } else {
    return std::nullopt;
  }
  LeitorTiff t(b, le);
  if (t.u16(2) != 42) return std::nullopt;
  Campos r;
  r.little_endian = le;

  // The chain of image directories: IFD0 is the primary image; the rest (the thumbnail's and later ones) are only
  // checked, never consulted.
  std::vector<Campo> outros;
  std::optional<std::uint32_t> proximo = t.u32(4);
  for (std::size_t k = 0; *proximo != 0; ++k) {
    if (k >= MAXIMO_DIRETORIOS_IMAGEM) return std::nullopt;
    auto lido = t.diretorio(*proximo, Diretorio::ifd0, k == 0 ? r.campos : outros);
    if (!lido) return std::nullopt;
    proximo = *lido;
  }
  if (r.campos.empty() && outros.empty()) {
    // No IFD0 at all is no EXIF block.
    return std::nullopt;
  }

  // Sub-directories of the primary image. No date lives in the GPS or Interoperability directory, so a fault
  // there, or a malformed pointer to one, only leaves that directory out: cameras that write a GPS pointer with
  // no position, or a stray Interoperability offset, still have their date. A malformed Exif pointer leaves the
  // Exif directory out (IFD0's DateTime still counts); a reachable Exif directory that is broken rejects the
  // block, as any fault of IFD0 does.
  enum class Sub : std::uint8_t { lido, ausente, danificado };
  const auto sub = [&](std::optional<Campo> ponteiro, Diretorio tipo) -> Sub {
    if (!ponteiro) return Sub::ausente;
    const auto off = t.ponteiro(*ponteiro);
    if (!off) return Sub::ausente;
    const auto lido = t.diretorio(*off, tipo, r.campos);
    if (lido) return Sub::lido;
    return lido.erro() == LeitorTiff::Defeito::inalcancavel ? Sub::ausente : Sub::danificado;
  };
  // Copies, since r.campos grows while the sub-directories are read.
  const auto copia = [&](Diretorio d, std::uint16_t tag) -> std::optional<Campo> {
    if (const Campo* c = r.buscar(d, tag)) return *c;
    return std::nullopt;
  };
  const auto p_exif = copia(Diretorio::ifd0, TAG_IFD_EXIF);
  const auto p_gps = copia(Diretorio::ifd0, TAG_IFD_GPS);
  if (sub(p_exif, Diretorio::exif) == Sub::danificado) return std::nullopt;
  (void)sub(p_gps, Diretorio::gps);
  (void)sub(copia(Diretorio::exif, TAG_IFD_INTEROP), Diretorio::interop);
  return r;
}

}  // namespace fotos::exif
