#pragma once
// Names of the library that the organiser gives and its reports show.
#include <cstddef>
#include <string>

namespace fotos {

// The number of a similar group as its review folder and the HTML report show it: at least three digits,
// zero-padded (7 reads "007", 1000 stays "1000").
inline std::string numero_do_grupo(std::size_t g) {
  std::string n = std::to_string(g);
  if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
  return n;
}

}  // namespace fotos
