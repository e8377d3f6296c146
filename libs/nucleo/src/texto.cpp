#include "nucleo/texto.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utypes.h>

#include <cstdint>

namespace nucleo {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one. For an invalid start, *parte is
// set to the length of the maximal subpart to replace by one U+FFFD (at least 1), as the Unicode standard recommends.
std::size_t sequencia_utf8(std::string_view s, std::size_t i, std::size_t* parte) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  *parte = 1;
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char min2 = 0x80, max2 = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) min2 = 0xA0;
    if (c == 0xED) max2 = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) min2 = 0x90;
    if (c == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) {
      *parte = k;
      return 0;
    }
    const unsigned char d = b(i + k);
    const bool ok = k == 1 ? (d >= min2 && d <= max2) : (d >= 0x80 && d <= 0xBF);
    if (!ok) {
      *parte = k;
      return 0;
    }
  }
  return n;
}

bool espaco_unicode(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes one valid code point at s[i] (assumes sequencia_utf8 said it is valid).
char32_t ponto(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  switch (n) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

}  // namespace

std::string utf8_com_substituicao(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t parte;
    const std::size_t n = sequencia_utf8(bytes, i, &parte);
    if (n) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      i += parte;
    }
  }
  return out;
}

bool utf8_valido(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t parte;
    const std::size_t n = sequencia_utf8(bytes, i, &parte);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::string minusculas_unicode(std::string_view texto) {
  const std::string valido = utf8_com_substituicao(texto);
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(valido.size()));
  UErrorCode st = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(valido.data(), static_cast<int32_t>(valido.size())), sink,
                            nullptr, st);
  if (U_FAILURE(st)) return valido;
  return out;
}

std::string minusculas_ascii(std::string_view texto) {
  std::string out(texto);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view aparar_espacos(std::string_view texto) {
  // Leading: walk forward over valid white-space code points.
  std::size_t ini = 0;
  while (ini < texto.size()) {
    std::size_t parte;
    const std::size_t n = sequencia_utf8(texto, ini, &parte);
    if (!n || !espaco_unicode(ponto(texto, ini, n))) break;
    ini += n;
  }
  // Trailing: find the end of the last code point that is not white space.
  std::size_t fim = ini;
  std::size_t i = ini;
  while (i < texto.size()) {
    std::size_t parte;
    const std::size_t n = sequencia_utf8(texto, i, &parte);
    if (!n) {
      i += parte;
      fim = i;
      continue;
    }
    if (!espaco_unicode(ponto(texto, i, n))) fim = i + n;
    i += n;
  }
  return texto.substr(ini, fim - ini);
}

}  // namespace nucleo
