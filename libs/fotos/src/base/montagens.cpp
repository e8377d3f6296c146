/*
 * Lists mount points by reading /proc/self/mountinfo whole and passing the text to a parser that
 * needs no file. The parser takes one line at a time, skips four fields and undoes the escapes of
 * the fifth. Fields are split before unescaping, so that a space inside a path cannot end it
 * early.
 */
#include "base/montagens.hpp"

#include <fstream>
#include <iterator>
#include <string>

namespace fotos {
namespace {

// The kernel writes a space, tab, line break and backslash of a path as "\040", "\011", "\012" and "\134".
std::string sem_escapes(std::string_view campo) {
  std::string s;
  s.reserve(campo.size());
  for (std::size_t i = 0; i < campo.size(); ++i) {
    if (campo[i] == '\\' && i + 3 < campo.size()) {
      const auto octal = [](char c) { return c >= '0' && c <= '7'; };
      if (octal(campo[i + 1]) && octal(campo[i + 2]) && octal(campo[i + 3])) {
        // "\040" gives (0 << 6) | (4 << 3) | 0 = 32, a space. A backslash without three octal
        // digits after it is kept as it stands.
        s.push_back(
            static_cast<char>(((campo[i + 1] - '0') << 6) | ((campo[i + 2] - '0') << 3) | (campo[i + 3] - '0')));
        i += 3;
        continue;
      }
    }
    s.push_back(campo[i]);
  }
  return s;
}

}  // namespace

std::vector<Caminho> pontos_de_montagem_de(std::string_view mountinfo) {
  std::vector<Caminho> pontos;
  while (!mountinfo.empty()) {
    const auto fim = mountinfo.find('\n');
    std::string_view linha = mountinfo.substr(0, fim);
    mountinfo.remove_prefix(fim == std::string_view::npos ? mountinfo.size() : fim + 1);
    // mount id, parent id, major:minor, root, mount point, ...
    for (int campo = 0; campo < 4 && !linha.empty(); ++campo) {
      const auto espaco = linha.find(' ');
      linha.remove_prefix(espaco == std::string_view::npos ? linha.size() : espaco + 1);
    }
    const std::string_view ponto = linha.substr(0, linha.find(' '));
    // A line with too few fields leaves ponto empty and is passed over, as is a mount point that
    // is not an absolute path.
    if (!ponto.empty() && ponto.front() == '/') pontos.emplace_back(sem_escapes(ponto));
  }
  return pontos;
}

std::vector<Caminho> pontos_de_montagem() {
  std::ifstream f("/proc/self/mountinfo");
  if (!f) return {};
  const std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return pontos_de_montagem_de(texto);
}

}  // namespace fotos
