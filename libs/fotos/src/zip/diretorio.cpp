#include "zip/diretorio.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <optional>
#include <string_view>

#include "base/bytes.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::uint32_t ASSINATURA_FIM = 0x06054b50;
constexpr std::uint32_t ASSINATURA_LOCALIZADOR64 = 0x07064b50;
constexpr std::uint32_t ASSINATURA_FIM64 = 0x06064b50;
constexpr std::uint32_t ASSINATURA_CENTRAL = 0x02014b50;
constexpr std::size_t TAMANHO_FIM = 22;
constexpr std::size_t TAMANHO_LOCALIZADOR64 = 20;
constexpr std::size_t TAMANHO_FIM64 = 56;
constexpr std::size_t TAMANHO_CENTRAL = 46;
constexpr std::uint64_t CABECALHO_LOCAL = 30;
constexpr std::size_t MAXIMO_COMENTARIO = 65'535;
constexpr std::uint16_t EXTRA_ZIP64 = 0x0001;
constexpr std::uint32_t CHEIO32 = 0xFFFFFFFF;
constexpr std::uint16_t CHEIO16 = 0xFFFF;
constexpr unsigned BANDEIRA_UTF8 = 0x0800;

using Bytes = std::vector<std::uint8_t>;

bool ler_em(int fd, std::uint64_t pos, std::size_t n, Bytes& out) {
  out.resize(n);
  std::size_t feito = 0;
  while (feito < n) {
    const ssize_t r = ::pread(fd, out.data() + feito, n - feito, static_cast<off_t>(pos + feito));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    feito += static_cast<std::size_t>(r);
  }
  return true;
}

// The offsets and compressed sizes of the directory `cd` holding `n` entries; nothing when it is malformed.
std::optional<std::vector<LocalZip>> ler_central(const Bytes& cd, std::uint64_t offset_cd, std::uint64_t n) {
  if (n > cd.size() / TAMANHO_CENTRAL) return std::nullopt;
  std::vector<LocalZip> r;
  r.reserve(static_cast<std::size_t>(n));
  std::size_t p = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (!cabe(p, TAMANHO_CENTRAL, cd.size()) || le32(cd, p) != ASSINATURA_CENTRAL) return std::nullopt;
    std::uint64_t comprimido = le32(cd, p + 20);
    const std::uint64_t descomprimido = le32(cd, p + 24);
    const std::size_t nome = le16(cd, p + 28), extra = le16(cd, p + 30), comentario = le16(cd, p + 32);
    std::uint64_t offset = le32(cd, p + 42);
    const std::size_t inicio_extra = p + TAMANHO_CENTRAL + nome;
    if (!cabe(inicio_extra, extra + comentario, cd.size())) return std::nullopt;
    if (comprimido == CHEIO32 || descomprimido == CHEIO32 || offset == CHEIO32) {
      // The 64-bit values stand in the Zip64 extra field, in this order, only for the fields that are full.
      bool achou = false;
      for (std::size_t q = inicio_extra; q + 4 <= inicio_extra + extra;) {
        const std::uint16_t id = static_cast<std::uint16_t>(le16(cd, q));
        const std::size_t tam = le16(cd, q + 2);
        if (q + 4 + tam > inicio_extra + extra) return std::nullopt;
        if (id == EXTRA_ZIP64) {
          std::size_t v = q + 4;
          const auto proximo = [&](std::uint64_t& campo) {
            if (campo != CHEIO32) return true;
            if (v + 8 > q + 4 + tam) return false;
            campo = le64(cd, v);
            v += 8;
            return true;
          };
          std::uint64_t d = descomprimido;
          if (!proximo(d) || !proximo(comprimido) || !proximo(offset)) return std::nullopt;
          achou = true;
          break;
        }
        q += 4 + tam;
      }
      if (!achou && (comprimido == CHEIO32 || offset == CHEIO32)) return std::nullopt;
    }
    const bool utf8 = (le16(cd, p + 8) & BANDEIRA_UTF8) != 0;
    const std::string_view nome_bruto(reinterpret_cast<const char*>(cd.data()) + p + TAMANHO_CENTRAL, nome);
    r.push_back({offset, comprimido, utf8 && !nucleo::utf8_valido(nome_bruto), offset_cd + p + 8});
    p = inicio_extra + extra + comentario;
  }
  return r;
}

}  // namespace

std::vector<LocalZip> locais_das_entradas(int fd, std::uint64_t tamanho) {
  if (tamanho < TAMANHO_FIM) return {};
  const std::uint64_t cauda = std::min<std::uint64_t>(tamanho, TAMANHO_FIM + MAXIMO_COMENTARIO);
  Bytes fim;
  if (!ler_em(fd, tamanho - cauda, static_cast<std::size_t>(cauda), fim)) return {};
  // The last end-of-directory record whose comment ends inside the file.
  std::size_t pos = fim.size() - TAMANHO_FIM + 1;
  bool achou = false;
  while (pos-- > 0) {
    if (le32(fim, pos) == ASSINATURA_FIM && pos + TAMANHO_FIM + le16(fim, pos + 20) <= fim.size()) {
      achou = true;
      break;
    }
  }
  if (!achou) return {};
  std::uint64_t n = le16(fim, pos + 10);
  std::uint64_t tamanho_cd = le32(fim, pos + 12);
  std::uint64_t offset_cd = le32(fim, pos + 16);
  if (n == CHEIO16 || tamanho_cd == CHEIO32 || offset_cd == CHEIO32) {
    const std::uint64_t pos_fim = tamanho - cauda + pos;
    if (pos_fim < TAMANHO_LOCALIZADOR64) return {};
    Bytes localizador;
    if (!ler_em(fd, pos_fim - TAMANHO_LOCALIZADOR64, TAMANHO_LOCALIZADOR64, localizador) ||
        le32(localizador, 0) != ASSINATURA_LOCALIZADOR64)
      return {};
    const std::uint64_t pos_fim64 = le64(localizador, 8);
    Bytes fim64;
    if (!cabe(pos_fim64, TAMANHO_FIM64, tamanho) || !ler_em(fd, pos_fim64, TAMANHO_FIM64, fim64) ||
        le32(fim64, 0) != ASSINATURA_FIM64)
      return {};
    n = le64(fim64, 32);
    tamanho_cd = le64(fim64, 40);
    offset_cd = le64(fim64, 48);
  }
  if (!cabe(offset_cd, tamanho_cd, tamanho)) return {};
  Bytes cd;
  if (!ler_em(fd, offset_cd, static_cast<std::size_t>(tamanho_cd), cd)) return {};
  auto entradas = ler_central(cd, offset_cd, n);
  if (!entradas) return {};
  return std::move(*entradas);
}

std::vector<bool> entradas_sobrepostas(const std::vector<LocalZip>& e) {
  // In offset order, an entry overlaps when it starts before the end of an earlier one, and so does the entry
  // whose least extent reaches past the next offset.
  std::vector<std::size_t> ordem(e.size());
  std::iota(ordem.begin(), ordem.end(), std::size_t{0});
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return e[a].offset < e[b].offset; });
  const auto fim_de = [&](std::size_t i) {
    const std::uint64_t minimo =
        CABECALHO_LOCAL + std::min<std::uint64_t>(e[i].comprimido, UINT64_MAX - CABECALHO_LOCAL);
    return e[i].offset > UINT64_MAX - minimo ? UINT64_MAX : e[i].offset + minimo;
  };
  std::vector<bool> sobreposta(e.size(), false);
  std::uint64_t maior_fim = 0;
  for (std::size_t k = 0; k < ordem.size(); ++k) {
    const std::size_t i = ordem[k];
    if (k > 0 && e[i].offset < maior_fim) sobreposta[i] = true;
    if (k + 1 < ordem.size() && fim_de(i) > e[ordem[k + 1]].offset) sobreposta[i] = true;
    maior_fim = std::max(maior_fim, fim_de(i));
  }
  return sobreposta;
}

std::vector<bool> entradas_sobrepostas(int fd, std::uint64_t tamanho) {
  return entradas_sobrepostas(locais_das_entradas(fd, tamanho));
}

}  // namespace fotos
