#pragma once
// Text helpers shared by the engine and the organiser.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nucleo {

// One step of the UTF-8 decoder that every reader of text here shares.
struct PontoUtf8 {
  char32_t ponto = 0;       // the code point, when the bytes are a valid sequence
  std::size_t tamanho = 0;  // its length in bytes; 0 when the bytes at the position are not a valid sequence
  std::size_t parte = 1;    // bytes to step over: the sequence, or the maximal invalid subpart (one U+FFFD each)
};
// Decodes the sequence that starts at byte `i` of `texto` (i < size). Overlong forms, surrogates and values past
// U+10FFFF are invalid.
PontoUtf8 decodificar_utf8(std::string_view texto, std::size_t i);
// A byte that continues a UTF-8 sequence (10xxxxxx).
inline bool continuacao_utf8(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Characters (code points) of a valid UTF-8 text.
std::size_t contar_caracteres(std::string_view texto);

// An ASCII digit, 0 to 9 (other scripts' digits do not count).
inline bool digito_ascii(char c) { return c >= '0' && c <= '9'; }
// The value of a run of ASCII digits (an empty run is 0); nothing when anything else is in it or the value does
// not fit 64 bits. The one reader of decimal numbers in names, dates and side files.
std::optional<std::uint64_t> valor_decimal(std::string_view digitos);

// Bytes shown as UTF-8, each invalid sequence replaced by U+FFFD (paths are bytes on Linux).
std::string utf8_com_substituicao(std::string_view bytes);
inline std::string mostrar_caminho(const std::filesystem::path& p) { return utf8_com_substituicao(p.native()); }
// A path as it stands inside a sentence: isolated left to right (U+2066 ... U+2069), so that in a right-to-left
// sentence its separators stay where they are ("/media/usb/Fotos/" and not "media/usb/Fotos/" with its slash moved
// to the end). The marks travel with the text to the page and the HTML report, which both honour them.
inline std::string caminho_na_frase(const std::filesystem::path& p) { return "\u2066" + mostrar_caminho(p) + "\u2069"; }
bool utf8_valido(std::string_view bytes);

// Paths are bytes on Linux, and the page holds Unicode text. A path crosses as text in one reversible form: valid
// UTF-8 stays as it is, and each byte that is not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte
// (JSON writes it "\udcXX"). In a std::string the surrogate is held by its three bytes, ED B2 80 to ED B3 BF: never
// valid UTF-8, so the text form of one path is never the plain text of another.
std::string caminho_em_texto(std::string_view bytes);
// The bytes of a path in text form; none when the text holds anything but valid UTF-8 and U+DC80 to U+DCFF.
std::optional<std::string> caminho_de_texto(std::string_view texto);
// The byte that the surrogate at position `i` of a text form stands for; none when no such surrogate starts there.
std::optional<unsigned char> byte_escapado(std::string_view texto, std::size_t i);

// A name or path quoted in an error: shown as UTF-8 (as above) and cut after `maximo` characters with "…", so a
// megabyte-long name from a page or a file system makes a readable message, not a megabyte one.
inline constexpr std::size_t CITACAO_MAXIMA = 300;
std::string citar(std::string_view bytes, std::size_t maximo = CITACAO_MAXIMA);
// Full Unicode lower-casing (ICU, root locale).
std::string minusculas_unicode(std::string_view texto);
// ASCII-only lower-casing.
std::string minusculas_ascii(std::string_view texto);
// Whether two texts are equal once their ASCII letters are lower-cased.
bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b);
// Trims Unicode White_Space at both ends.
std::string_view aparar_espacos(std::string_view texto);

}  // namespace nucleo
