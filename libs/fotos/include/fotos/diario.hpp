#pragma once
// The journal of one organisation: its entries as they are recorded, kept in memory and written once as diario.txt.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fotos {

enum class TipoEntrada : std::uint8_t { Inicio = 0, Fim = 1, Cancelado = 2, Copia = 3 };

struct EntradaDiario {
  std::string quando;  // local time of recording, "%Y-%m-%d %H:%M:%S"
  std::string tag;
  std::string texto;
  std::optional<std::string> extra;
  TipoEntrada tipo = TipoEntrada::Inicio;
};

class Diario {
 public:
  using Ouvinte = std::function<void(const EntradaDiario&)>;

  Diario() = default;
  explicit Diario(Ouvinte ouvinte) : ouvinte(std::move(ouvinte)) {}

  // Stamps the entry with the local time now, tells the listener (if any), then appends it.
  void registrar(TipoEntrada tipo, std::string_view tag, std::string texto,
                 std::optional<std::string> extra = std::nullopt);

  std::vector<EntradaDiario> entradas;
  Ouvinte ouvinte;
};

}  // namespace fotos
