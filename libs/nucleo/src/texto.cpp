/*
 * Text helpers built round one strict UTF-8 decoder, decodificar_utf8. Validation, replacement,
 * trimming and the path conversions walk a string with it: tamanho is zero for a malformed
 * sequence, and parte says how far to move on in either case. caminho_em_texto and
 * caminho_de_texto form a pair that carries arbitrary path bytes through text and back unchanged.
 * The remaining helpers lower-case, compare, count and read numbers.
 */
#include "nucleo/texto.hpp"

#include <algorithm>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utypes.h>

#include <cstdint>

namespace nucleo {
namespace {

bool espaco_unicode(char32_t c) {
  // Zero-width characters such as U+200B are not in the list, so trimming keeps them.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// The caller must pass i below s.size(), as the first byte is read unchecked. The bytes E2 82 AC
// give 2, then 0x82, then 0x20AC, with a length of 3. If the text ends after E2 82, the result is
// {0, 0, 2}: no code point, and two bytes to step over.
PontoUtf8 decodificar_utf8(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return {c, 1, 1};
  std::size_t n;
  char32_t ponto;
  unsigned char min2 = 0x80, max2 = 0xBF;
  // C0 and C1 could only start overlong forms, and 80 to BF only continue a sequence, so they all
  // reach the last branch.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    ponto = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    ponto = c & 0x0F;
    if (c == 0xE0) min2 = 0xA0;  // no overlong forms
    if (c == 0xED) max2 = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    ponto = c & 0x07;
    if (c == 0xF0) min2 = 0x90;  // no overlong forms
    if (c == 0xF4) max2 = 0x8F;  // nothing past U+10FFFF
  } else {
    return {0, 0, 1};
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return {0, 0, k};
    const unsigned char d = b(i + k);
    // Only the second byte has a narrowed range; it alone decides whether the sequence is
    // overlong, a surrogate or too large.
    const bool ok = k == 1 ? (d >= min2 && d <= max2) : (d >= 0x80 && d <= 0xBF);
    if (!ok) return {0, 0, k};
    ponto = (ponto << 6) | (d & 0x3F);
  }
  return {ponto, n, n};
}

std::optional<std::uint64_t> valor_decimal(std::string_view digitos) {
  // Empty input gives 0, not nullopt.
  std::uint64_t v = 0;
  for (const char c : digitos) {
    if (!digito_ascii(c)) return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so v never wraps. 18446744073709551615 still passes; with a final
    // 6 the bound drops to 1844674407370955160, below v, and the number is refused.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::size_t contar_caracteres(std::string_view texto) {
  std::size_t n = 0;
  for (const char c : texto) n += !continuacao_utf8(c);
  return n;
}

std::string utf8_com_substituicao(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const PontoUtf8 p = decodificar_utf8(bytes, i);
    if (p.tamanho) {
      out.append(bytes.substr(i, p.tamanho));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    // Moves past the whole malformed piece, so E2 82 followed by "A" becomes one U+FFFD and then
    // "A".
    i += p.parte;
  }
  return out;
}

std::string citar(std::string_view bytes, std::size_t maximo) {
  std::string texto = utf8_com_substituicao(bytes);
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (continuacao_utf8(texto[i])) continue;
    // True at the start of the character after the first maximo ones, so a text of exactly maximo
    // characters stays whole. With maximo 3, "abcd" becomes "abc" and the ellipsis, which comes on
    // top of the limit.
    if (caracteres++ == maximo) {
      texto.resize(i);
      texto += "\u2026";
      break;
    }
  }
  return texto;
}

bool utf8_valido(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const PontoUtf8 p = decodificar_utf8(bytes, i);
    if (!p.tamanho) return false;
    i += p.tamanho;
  }
  return true;
}

namespace {
// U+DC80 + byte in UTF-8: ED, then B2 or B3 (the byte's top bit pair), then 10 and its low six bits.
constexpr unsigned char PRIMEIRO_DO_ESCAPE = 0xED;
}  // namespace

std::string caminho_em_texto(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const PontoUtf8 p = decodificar_utf8(bytes, i);
    if (p.tamanho) {
      out.append(bytes.substr(i, p.tamanho));
      i += p.tamanho;
      continue;
    }
    // One surrogate per byte, not one per invalid sequence: the bytes must come back exactly.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out.push_back(static_cast<char>(PRIMEIRO_DO_ESCAPE));
    // ASCII always decodes, so b is 0x80 or more here and its top bit need not be stored. Byte E9
    // has bit 6 set and low bits 29 hex, giving ED B3 A9, which is U+DCE9.
    out.push_back(static_cast<char>(0xB2 | ((b >> 6) & 1)));
    out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    ++i;
  }
  return out;
}

std::optional<unsigned char> byte_escapado(std::string_view texto, std::size_t i) {
  if (i + 3 > texto.size()) return std::nullopt;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(texto[i + k]); };
  if (b(0) != PRIMEIRO_DO_ESCAPE || (b(1) != 0xB2 && b(1) != 0xB3) || !continuacao_utf8(texto[i + 2]))
    return std::nullopt;
  // Undoes the packing in caminho_em_texto: B3 A9 gives 0x80 | 0x40 | 0x29, which is E9.
  return static_cast<unsigned char>(0x80 | ((b(1) & 1) << 6) | (b(2) & 0x3F));
}

std::optional<std::string> caminho_de_texto(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    // Must come before the decoder, which refuses surrogates. Any other malformed sequence makes
    // the whole text fail.
    if (const auto byte = byte_escapado(texto, i)) {
      out.push_back(static_cast<char>(*byte));
      i += 3;
      continue;
    }
    const PontoUtf8 p = decodificar_utf8(texto, i);
    if (!p.tamanho) return std::nullopt;
    out.append(texto.substr(i, p.tamanho));
    i += p.tamanho;
  }
  return out;
}

std::string minusculas_unicode(std::string_view texto) {
  // Plain ASCII (most names and extensions) lower-cases the same without the Unicode tables.
  if (std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return minusculas_ascii(texto);
  const std::string valido = utf8_com_substituicao(texto);
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(valido.size()));
  UErrorCode st = U_ZERO_ERROR;
  // The empty locale is ICU's root, so the result does not change with the user's language, as
  // Turkish rules for "I" would make it.
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(valido.data(), static_cast<int32_t>(valido.size())), sink, nullptr,
                            st);
  // On failure the text comes back in its original case, with malformed bytes already replaced.
  if (U_FAILURE(st)) return valido;
  return out;
}

namespace {
// Independent of the C locale; bytes outside A to Z, including those of multi-byte characters,
// pass unchanged.
char minuscula_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string minusculas_ascii(std::string_view texto) {
  std::string out(texto);
  for (char& c : out) c = minuscula_ascii(c);
  return out;
}

bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscula_ascii(a[i]) != minuscula_ascii(b[i])) return false;
  return true;
}

// The result is a view into texto and lives no longer than its bytes. Malformed bytes count as
// content and are kept.
std::string_view aparar_espacos(std::string_view texto) {
  // Leading: walk forward over valid white-space code points.
  std::size_t ini = 0;
  while (ini < texto.size()) {
    const PontoUtf8 p = decodificar_utf8(texto, ini);
    if (!p.tamanho || !espaco_unicode(p.ponto)) break;
    ini += p.tamanho;
  }
  // Trailing: find the end of the last code point that is not white space.
  std::size_t fim = ini;
  std::size_t i = ini;
  while (i < texto.size()) {
    const PontoUtf8 p = decodificar_utf8(texto, i);
    i += p.parte;
    // fim jumps past every character that is not white space, so inner spaces survive: " a b "
    // ends with ini 1 and fim 4. For text that is all white space fim stays at ini, and the view
    // is empty.
    if (!p.tamanho || !espaco_unicode(p.ponto)) fim = i;
  }
  return texto.substr(ini, fim - ini);
}

}  // namespace nucleo
