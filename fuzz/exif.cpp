// The EXIF reader over one container (chosen at build time: FUZZ_CONTEINER is jpeg, png, webp, heif or tiff), and
// the camera date taken from it. Inputs of another container are turned away, so each target spends its time on
// its own box or chunk walker; the TIFF structure behind every container is fuzzed by all five.
#include <cstring>

#include "base/tempo.hpp"
#include "comum.hpp"
#include "datas/datas.hpp"
#include "exif/exif_leitor.hpp"

namespace {

using fuzz::Entrada;

bool comeca(Entrada b, std::size_t desde, std::string_view s) {
  return b.size() >= desde + s.size() && std::memcmp(b.data() + desde, s.data(), s.size()) == 0;
}

bool do_conteiner(Entrada b) {
  const std::string_view c = FUZZ_CONTEINER;
  if (c == "jpeg") return comeca(b, 0, "\xFF\xD8");
  if (c == "png") return comeca(b, 0, "\x89PNG\r\n\x1A\n");
  if (c == "webp") return comeca(b, 0, "RIFF") && comeca(b, 8, "WEBP");
  if (c == "heif") return comeca(b, 4, "ftyp");
  if (c == "tiff") return comeca(b, 0, std::string_view("II*\0", 4)) || comeca(b, 0, std::string_view("MM\0*", 4));
  return false;
}

std::size_t unidade(std::uint16_t tipo) {
  switch (tipo) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;
    case 3:
    case 8: return 2;
    case 4:
    case 9:
    case 11:
    case 13: return 4;
    case 5:
    case 10:
    case 12: return 8;
    default: return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const Entrada b(dados, tamanho);
  if (!do_conteiner(b)) return -1;

  std::vector<std::uint8_t> reserva;
  const auto bloco = fotos::exif::bloco_exif(b, reserva);
  if (bloco) {
    // The block is a view into the file or into the joined extents, never anywhere else.
    FUZZ_EXIGIR(fuzz::dentro(*bloco, b) || fuzz::dentro(*bloco, reserva));
    if (const auto campos = fotos::exif::ler_tiff(*bloco)) {
      for (const auto& c : campos->campos) {
        FUZZ_EXIGIR(fuzz::dentro(c.valor, *bloco));
        if (unidade(c.tipo) != 0)
          FUZZ_EXIGIR(c.valor.size() == unidade(c.tipo) * c.contagem);
        else
          FUZZ_EXIGIR(c.valor.empty());
      }
    }
  }

  if (const auto d = fotos::data_exif(b)) {
    FUZZ_EXIGIR(fotos::data_plausivel(*d));
    FUZZ_EXIGIR(fotos::data_existe(d->ano, d->mes, d->dia));
    FUZZ_EXIGIR(d->segundos < fotos::SEGUNDOS_POR_DIA && d->nanos == 0);
    // A date needs a block the reader accepted.
    FUZZ_EXIGIR(bloco.has_value());
  }
  return 0;
}
