#pragma once
// Generators of hostile inputs that once cost the analysis minutes or gigabytes. Each returns the bytes (or
// writes the files) of one reproducer, small enough to be built inside a test or as a fuzzing seed; the
// comment of each says what is wrong with it and what it used to cost. Header-only, standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace apoio::hostis {

using Bytes = std::vector<std::uint8_t>;

namespace detalhe {

inline void be(Bytes& b, std::uint64_t v, int n) {
  for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}
inline void texto(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
inline Bytes caixa(std::string_view tipo, const Bytes& corpo) {
  Bytes c;
  be(c, corpo.size() + 8, 4);
  texto(c, tipo);
  c.insert(c.end(), corpo.begin(), corpo.end());
  return c;
}

}  // namespace detalhe

// A big-endian TIFF block whose Exif sub-directory holds DateTimeOriginal = `data` (19 characters).
inline Bytes tiff_com_data(std::string_view data = "2019:05:04 12:30:00") {
  using detalhe::be;
  Bytes b;
  detalhe::texto(b, "MM");
  be(b, 42, 2);
  be(b, 8, 4);
  // IFD0 at 8: one entry, the pointer to the Exif directory at 26.
  be(b, 1, 2);
  be(b, 0x8769, 2), be(b, 4, 2), be(b, 1, 4), be(b, 26, 4);
  be(b, 0, 4);
  // Exif directory at 26: DateTimeOriginal, ASCII, its value at 44.
  be(b, 1, 2);
  be(b, 0x9003, 2), be(b, 2, 2), be(b, data.size() + 1, 4), be(b, 44, 4);
  be(b, 0, 4);
  detalhe::texto(b, data);
  b.push_back(0);
  return b;
}

// The 'iloc' of a HEIF file whose field widths are 0 (offset, length, index): an extent then takes no byte of
// the box and reads as offset 0, length 0, and length 0 means "to the end of the file".
struct OpcoesIloc {
  // Items other than the Exif one listed first, each with `extensoes_enchimento` empty extents. 8,000 of them
  // with 65,535 extents each in about 100 KB used to cost over 20 s of CPU before the Exif item was reached.
  std::uint32_t itens_enchimento = 0;
  std::uint16_t extensoes_enchimento = 65'535;
  // Empty extents of the Exif item itself: each one used to copy the whole file again (65,535 of them in a
  // 16.5 KB file made 1.07 GB).
  std::uint16_t extensoes_exif = 1;
  // Bytes of padding in 'mdat' after the Exif item, to reach a given file size (they belong to the item, whose
  // extents run to the end of the file).
  std::size_t enchimento = 0;
};

// A HEIF file (brand mif1) whose Exif item, at the end of the file, holds `tiff_com_data()`; its extents are
// read as described in OpcoesIloc. With one extent and no filler items its date is readable; the item base
// offset (4 bytes) is the only non-empty field of each item. The 16.5 KB reproducer of the copies:
// {.extensoes_exif = 65'535, .enchimento = 16'400}; a 1 MB one asked for about 68 GB.
inline Bytes heif_iloc_hostil(const OpcoesIloc& o) {
  using detalhe::be;
  using detalhe::caixa;
  Bytes ftyp_corpo;
  detalhe::texto(ftyp_corpo, "heic");
  be(ftyp_corpo, 0, 4);
  detalhe::texto(ftyp_corpo, "mif1heic");
  const Bytes ftyp = caixa("ftyp", ftyp_corpo);

  Bytes infe = {2, 0, 0, 0};
  be(infe, 1, 2);  // item 1
  be(infe, 0, 2);
  detalhe::texto(infe, "Exif");
  infe.push_back(0);
  Bytes iinf_corpo = {0, 0, 0, 0};
  be(iinf_corpo, 1, 2);
  const Bytes infe_caixa = caixa("infe", infe);
  iinf_corpo.insert(iinf_corpo.end(), infe_caixa.begin(), infe_caixa.end());
  const Bytes iinf = caixa("iinf", iinf_corpo);

  const auto iloc_com = [&](std::uint32_t base_exif) {
    Bytes c = {1, 0, 0, 0, 0x00, 0x40};  // version 1; offset, length and index 0 bytes wide; base offset 4 bytes
    be(c, o.itens_enchimento + 1u, 2);
    for (std::uint32_t k = 0; k < o.itens_enchimento; ++k) {
      be(c, 2, 2);  // not the Exif item
      be(c, 0, 2);  // construction method 0
      be(c, 0, 2);
      be(c, 0, 4);
      be(c, o.extensoes_enchimento, 2);
    }
    be(c, 1, 2);
    be(c, 0, 2);
    be(c, 0, 2);
    be(c, base_exif, 4);
    be(c, o.extensoes_exif, 2);
    return caixa("iloc", c);
  };
  const auto meta_com = [&](std::uint32_t base_exif) {
    Bytes corpo = {0, 0, 0, 0};
    const Bytes iloc = iloc_com(base_exif);
    corpo.insert(corpo.end(), iinf.begin(), iinf.end());
    corpo.insert(corpo.end(), iloc.begin(), iloc.end());
    return caixa("meta", corpo);
  };

  // The item: the offset of the TIFF header after this field (6, past "Exif\0\0"), then the block.
  Bytes item;
  be(item, 6, 4);
  detalhe::texto(item, std::string_view("Exif\0\0", 6));
  const Bytes tiff = tiff_com_data();
  item.insert(item.end(), tiff.begin(), tiff.end());
  Bytes mdat_corpo = item;
  mdat_corpo.resize(item.size() + o.enchimento, 0);

  const std::size_t base = ftyp.size() + meta_com(0).size() + 8;
  Bytes r = ftyp;
  const Bytes meta = meta_com(static_cast<std::uint32_t>(base));
  const Bytes mdat = caixa("mdat", mdat_corpo);
  r.insert(r.end(), meta.begin(), meta.end());
  r.insert(r.end(), mdat.begin(), mdat.end());
  return r;
}

// ---- zip ------------------------------------------------------------------------------------------------------

namespace detalhe {

inline void le(Bytes& b, std::uint64_t v, int n) {
  for (int k = 0; k < n; ++k) b.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}

// CRC-32 of `n` bytes given one at a time by `byte(i)`.
template <class Byte>
std::uint32_t crc32(std::uint64_t n, Byte byte) {
  std::uint32_t tabela[256];
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tabela[i] = c;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint64_t i = 0; i < n; ++i) crc = tabela[(crc ^ byte(i)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Writes Huffman codes (most significant bit first) and header bits as deflate packs them.
struct Bits {
  Bytes saida;
  unsigned usados = 0;
  void bit(unsigned b) {
    if (usados == 0) saida.push_back(0);
    saida.back() = static_cast<std::uint8_t>(saida.back() | ((b & 1u) << usados));
    usados = (usados + 1) % 8;
  }
  void codigo(unsigned c, int n) {
    for (int k = n - 1; k >= 0; --k) bit(c >> k);
  }
};

// A zip whose entries, one per name, all point at the one local header at offset 0 and so share its data.
inline Bytes zip_um_local(const std::vector<std::string>& nomes, const Bytes& dados, std::uint16_t metodo,
                          std::uint32_t crc, std::uint64_t descomprimido) {
  const auto campos = [&](Bytes& b, std::size_t tamanho_nome) {
    le(b, 20, 2);  // version needed
    le(b, 0, 2);   // flags
    le(b, metodo, 2);
    le(b, 0, 2);     // time
    le(b, 0x21, 2);  // date 1980-01-01
    le(b, crc, 4);
    le(b, dados.size(), 4);
    le(b, descomprimido, 4);
    le(b, tamanho_nome, 2);
    le(b, 0, 2);  // extra
  };
  Bytes z;
  le(z, 0x04034b50, 4);
  campos(z, nomes.front().size());
  texto(z, nomes.front());
  z.insert(z.end(), dados.begin(), dados.end());
  const std::size_t inicio_central = z.size();
  for (const auto& nome : nomes) {
    le(z, 0x02014b50, 4);
    le(z, 20, 2);  // version made by
    campos(z, nome.size());
    le(z, 0, 2);  // comment
    le(z, 0, 2);  // disk
    le(z, 0, 2);  // internal attributes
    le(z, 0, 4);  // external attributes
    le(z, 0, 4);  // local header offset: the same for all
    texto(z, nome);
  }
  const std::size_t tamanho_central = z.size() - inicio_central;
  le(z, 0x06054b50, 4);
  le(z, 0, 2), le(z, 0, 2);
  le(z, nomes.size(), 2), le(z, nomes.size(), 2);
  le(z, tamanho_central, 4);
  le(z, inicio_central, 4);
  le(z, 0, 2);
  return z;
}

}  // namespace detalhe

// A raw deflate stream of `n` zero bytes (n >= 1) in one block of fixed codes: a literal 0, then copies of 258
// bytes at distance 1, 13 bits each (about 160 bytes out per byte in).
inline Bytes deflate_de_zeros(std::uint64_t n) {
  detalhe::Bits b;
  b.bit(1);            // last block
  b.bit(1), b.bit(0);  // fixed codes
  b.codigo(0x30, 8);   // literal 0
  std::uint64_t resto = n - 1;
  const auto copia = [&](std::uint64_t comprimento) {
    if (comprimento == 258) {
      b.codigo(0xC5, 8);  // symbol 285
    } else {
      b.codigo(static_cast<unsigned>(comprimento - 2), 7);  // symbols 257..264: lengths 3..10, no extra bits
    }
    b.codigo(0, 5);  // distance code 0: distance 1
  };
  for (; resto >= 258; resto -= 258) copia(258);
  for (; resto >= 10; resto -= 10) copia(10);
  if (resto >= 3) {
    copia(resto);
    resto = 0;
  }
  for (; resto > 0; --resto) b.codigo(0x30, 8);
  b.codigo(0, 7);  // end of block
  return b.saida;
}

// The names e00000.jpg, e00001.jpg... of `n` photo entries.
inline std::vector<std::string> nomes_de_entradas(std::uint32_t n, std::string_view extensao = ".jpg") {
  std::vector<std::string> nomes;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string numero = std::to_string(i);
    nomes.push_back("e" + std::string(numero.size() < 5 ? 5 - numero.size() : 0, '0') + numero + std::string(extensao));
  }
  return nomes;
}

// A zip whose `entradas` photo entries all point at one local header and so share one deflate stream of
// `descomprimido` zero bytes: a known zip-bomb shape. 2,000 entries of 60 MiB (125 GB declared in about half a
// megabyte) kept the analysis inflating for minutes.
inline Bytes zip_entradas_sobrepostas(std::uint32_t entradas, std::uint64_t descomprimido) {
  return detalhe::zip_um_local(nomes_de_entradas(entradas), deflate_de_zeros(descomprimido), 8,
                               detalhe::crc32(descomprimido, [](std::uint64_t) { return std::uint8_t{0}; }),
                               descomprimido);
}

// The same shape with stored data: every name reads as `conteudo`.
inline Bytes zip_conteudo_partilhado(const std::vector<std::string>& nomes, const Bytes& conteudo) {
  return detalhe::zip_um_local(nomes, conteudo, 0,
                               detalhe::crc32(conteudo.size(), [&](std::uint64_t i) { return conteudo[i]; }),
                               conteudo.size());
}

// ---- Takeout side files --------------------------------------------------------------------------------------

struct ArquivoGerado {
  std::string nome;
  Bytes conteudo;
};

// One Takeout folder of `n` photos and `n` side files whose names and titles match none of them, all with a
// plausible date: every photo went through the title pass over the whole folder, lower-casing every title
// again (20,000 of each took 107 s on one thread).
inline std::vector<ArquivoGerado> takeout_sem_pares(std::uint32_t n) {
  std::vector<ArquivoGerado> r;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    r.push_back(
        {"IMG_" + k + ".jpg", Bytes{0xFF, 0xD8, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)}});
    const std::string json =
        "{\"title\": \"Outra " + k + ".jpg\", \"photoTakenTime\": {\"timestamp\": \"1546430400\"}}";
    r.push_back({"Sem par " + k + ".json", Bytes(json.begin(), json.end())});
  }
  return r;
}

// ---- TIFF -----------------------------------------------------------------------------------------------------

// A black RGB TIFF of `largura` x `altura` pixels in one strip compressed with deflate (a zlib stream of fixed
// codes), little-endian. Its pixels fit the decoder's allowance, but a decoder that holds the whole decoded
// strip beside them does not: 11,000 x 11,000 in about 2 MB peaked at 842 MB, eight at once at 6.1 GB.
inline Bytes tiff_faixa_unica_deflate(std::uint32_t largura, std::uint32_t altura) {
  using detalhe::le;
  const std::uint64_t bruto = std::uint64_t{largura} * altura * 3;
  Bytes dados = {0x78, 0x01};  // zlib header: deflate, 32 KiB window, no dictionary
  const Bytes d = deflate_de_zeros(bruto);
  dados.insert(dados.end(), d.begin(), d.end());
  // Adler-32 of zeros: a stays 1, b adds 1 per byte.
  const std::uint32_t adler = static_cast<std::uint32_t>((bruto % 65521) << 16 | 1);
  for (int k = 3; k >= 0; --k) dados.push_back(static_cast<std::uint8_t>(adler >> (8 * k)));

  struct Campo {
    std::uint16_t tag, tipo;
    std::uint32_t valor;
  };
  constexpr std::uint16_t SHORT = 3, LONG = 4;
  const std::uint32_t inicio_dados = 8;
  const std::uint32_t inicio_ifd = inicio_dados + static_cast<std::uint32_t>(dados.size());
  const std::vector<Campo> campos = {
      {256, LONG, largura}, {257, LONG, altura}, {258, SHORT, 8},  // 8 bits, one value stands for all
      {259, SHORT, 8},      {262, SHORT, 2},     {273, LONG, inicio_dados},
      {277, SHORT, 3},      {278, LONG, altura}, {279, LONG, static_cast<std::uint32_t>(dados.size())},
      {284, SHORT, 1},
  };
  Bytes t = {'I', 'I'};
  le(t, 42, 2);
  le(t, inicio_ifd, 4);
  t.insert(t.end(), dados.begin(), dados.end());
  le(t, campos.size(), 2);
  for (const auto& c : campos) {
    le(t, c.tag, 2);
    le(t, c.tipo, 2);
    le(t, 1, 4);
    le(t, c.valor, c.tipo == SHORT ? 2 : 4);
    if (c.tipo == SHORT) le(t, 0, 2);
  }
  le(t, 0, 4);
  return t;
}

}  // namespace apoio::hostis
