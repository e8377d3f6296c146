#pragma once
// Scripted answers of the pickers, for tests that drive the window (automation mode only).
//
// The file named by QORVEL_PHOTOS_ESCOLHAS holds a JSON list; each opening of a picker takes the next entry:
// a path text, a list of path texts, or null for a cancelled picker. Once the list is used up, a picker
// answers null. Paths are written as the pickers give them to the page: a byte that is not UTF-8 as "\udcXX" (what
// Python's json.dump writes for os.fsdecode of such a name).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nucleo/resultado.hpp"

namespace plataforma {

inline constexpr std::string_view VARIAVEL_ESCOLHAS = "QORVEL_PHOTOS_ESCOLHAS";
inline constexpr std::string_view VARIAVEL_ABERTOS = "QORVEL_PHOTOS_ABERTOS";
// Where each picker's settings are written, one JSON line per opening, before the scripted answer is taken.
inline constexpr std::string_view VARIAVEL_SELETORES = "QORVEL_PHOTOS_SELETORES";

// The answers, each as the compact JSON text the picker replies with ("null", "\"/a\"", "[\"/a\",\"/b\"]").
nucleo::Resultado<std::vector<std::string>, std::string> ler_escolhas(std::string_view texto);

class FilaDeEscolhas {
 public:
  // Reads the file at the first opening; the error (unreadable file, malformed list) is then every opening's reply.
  explicit FilaDeEscolhas(std::string arquivo) : arquivo_(std::move(arquivo)) {}
  nucleo::Resultado<std::string, std::string> proxima();

 private:
  std::string arquivo_;
  std::optional<nucleo::Resultado<std::vector<std::string>, std::string>> respostas_;
  std::size_t proxima_ = 0;
};

}  // namespace plataforma

namespace plataforma {

// Instead of opening anything: appends `alvo` and a line end to `arquivo` (automation mode's opener).
nucleo::Resultado<nucleo::Nada, std::string> registrar_abertura(const std::string& arquivo, const std::string& alvo);

}  // namespace plataforma
