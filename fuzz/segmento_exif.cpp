// The Exif segment test and the date insertion into a JPEG copy. The input's last eight bytes choose the date (a
// real calendar date, years -25..10024, so that both ends of the writable range are crossed); the bytes before
// them are the JPEG. Checked on every input: the result is exactly 106 bytes longer, the original bytes are all
// there unchanged around the new segment, the walk then sees an Exif segment at the same place, and the EXIF
// reader reads the date back whenever it is plausible (nothing otherwise).
#include <algorithm>
#include <cstring>

#include "base/tempo.hpp"
#include "comum.hpp"
#include "datas/datas.hpp"
#include "exif/exif_jpeg.hpp"

namespace {

constexpr std::size_t BYTES_DA_DATA = 8;

fotos::DataHoraLocal data_de(const std::uint8_t* p) {
  static constexpr unsigned DIAS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  fotos::DataHoraLocal d;
  d.ano = static_cast<std::int32_t>((p[0] | (p[1] << 8)) % 10050) - 25;
  d.mes = static_cast<std::uint8_t>(1 + p[2] % 12);
  d.dia = static_cast<std::uint8_t>(1 + p[3] % DIAS[d.mes - 1]);
  if (!fotos::data_existe(d.ano, d.mes, d.dia)) d.dia = 28;  // 29 February of a common year
  d.segundos = (p[4] | (p[5] << 8) | (static_cast<std::uint32_t>(p[6]) << 16)) % 86400;
  d.nanos = p[7] * 3'906'250u;  // a fraction the segment cannot hold and must drop
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::fixar_fuso();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho < BYTES_DA_DATA) return -1;
  const fotos::DataHoraLocal data = data_de(dados + tamanho - BYTES_DA_DATA);
  const fuzz::Entrada jpeg(dados, tamanho - BYTES_DA_DATA);
  const std::size_t n = jpeg.size();

  const auto caminho = fotos::jpeg_tem_exif(jpeg);
  if (caminho) FUZZ_EXIGIR(caminho->posicao_insercao >= 2 && caminho->posicao_insercao <= n);

  const auto copia = fotos::gravar_data_exif(jpeg, data);
  const bool esperada = caminho && !caminho->tem_exif && data.ano >= 0 && data.ano <= 9999;
  FUZZ_EXIGIR(copia.has_value() == esperada);
  if (!copia) return 0;

  const std::size_t pos = caminho->posicao_insercao;
  const auto& c = *copia;
  FUZZ_EXIGIR(c.size() == n + fotos::TAMANHO_SEGMENTO_EXIF);
  FUZZ_EXIGIR(std::equal(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(pos), c.begin()));
  FUZZ_EXIGIR(std::equal(jpeg.begin() + static_cast<std::ptrdiff_t>(pos), jpeg.end(),
                         c.begin() + static_cast<std::ptrdiff_t>(pos + fotos::TAMANHO_SEGMENTO_EXIF)));
  static constexpr std::uint8_t CABECA[] = {0xFF, 0xE1, 0x00, 0x68, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0};
  FUZZ_EXIGIR(std::memcmp(c.data() + pos, CABECA, sizeof CABECA) == 0);

  const auto de_novo = fotos::jpeg_tem_exif(c);
  FUZZ_EXIGIR(de_novo && de_novo->tem_exif && de_novo->posicao_insercao == pos);
  // A second insertion never doubles the segment.
  FUZZ_EXIGIR(!fotos::gravar_data_exif(c, data));

  fotos::DataHoraLocal sem_fracao = data;
  sem_fracao.nanos = 0;
  const auto lida = fotos::data_exif(c);
  if (fotos::data_plausivel(sem_fracao))
    FUZZ_EXIGIR(lida == sem_fracao);
  else
    FUZZ_EXIGIR(!lida);
  return 0;
}
