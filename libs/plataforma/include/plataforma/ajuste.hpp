#pragma once
// Fitting the main window to its monitor: plain arithmetic, kept apart from the toolkit so it can be tested alone.
#include <cstdint>
#include <optional>

namespace plataforma {

// A monitor's work area (the monitor minus task bars and docks).
struct Area {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
};

struct Tamanho {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;

  bool operator==(const Tamanho&) const = default;
};

// What the window must become: its new size and the top-left corner that centres it on the work area.
struct Ajuste {
  Tamanho tamanho;
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Ajuste&) const = default;
};

// None when the window already fits (a window exactly as wide or as tall as the area fits): it is then left alone,
// neither resized nor moved. Otherwise each side is cut to the area's and the window is centred on the area.
std::optional<Ajuste> ajuste_da_janela(const Area& area, const Tamanho& externo);

}  // namespace plataforma
