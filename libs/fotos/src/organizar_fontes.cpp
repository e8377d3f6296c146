/*
 * Reads source items as byte streams, whole or for hashing. Items on disk become file readers, and
 * ler_inteiro builds on abrir, so an opening error reaches its caller unchanged. hash_copiando
 * drives the copy's own reads and hashes the bytes as they arrive.
 */
#include "organizar_fontes.hpp"

#include "nucleo/hash.hpp"

namespace fotos {
namespace {

constexpr std::size_t PEDACO_DE_LEITURA = 1024 * 1024;

}  // namespace

struct Fontes::Zips {};

Fontes::Fontes() : zips_(std::make_unique<Zips>()) {}
Fontes::~Fontes() = default;

nucleo::Resultado<std::unique_ptr<Leitor>, std::string> Fontes::abrir(const Item& item) {
  if (const auto* d = std::get_if<Disco>(&item.onde)) {
    auto leitor = LeitorArquivo::abrir(d->caminho);
    if (!leitor) return nucleo::Falha{leitor.erro().message()};
    return std::unique_ptr<Leitor>(std::make_unique<LeitorArquivo>(std::move(*leitor)));
  }
  return nucleo::Falha{std::make_error_code(std::errc::function_not_supported).message()};
}

nucleo::Resultado<std::vector<std::uint8_t>, std::string> Fontes::ler_inteiro(const Item& item) {
  auto leitor = abrir(item);
  if (!leitor) return nucleo::Falha{leitor.erro()};
  std::vector<std::uint8_t> bytes;
  bytes.reserve(item.tamanho + 1);
  // One byte past the recorded size is enough to know the source changed.
  const std::size_t limite = item.tamanho + 1;
  // An item recorded as 10 bytes has a limit of 11: an unchanged source ends with 10 bytes and a
  // read of zero, a longer one stops at 11.
  while (bytes.size() < limite) {
    const std::size_t antes = bytes.size();
    const std::size_t pedir = std::min(PEDACO_DE_LEITURA, limite - antes);
    bytes.resize(antes + pedir);
    auto n = (*leitor)->ler(bytes.data() + antes, pedir);
    if (!n) return nucleo::Falha{n.erro()};
    // Drops the part that a short read left unfilled, so the next read appends right after the
    // real bytes.
    bytes.resize(antes + std::min(*n, pedir));
    if (*n == 0) break;
  }
  return bytes;
}

nucleo::Resultado<std::string, std::string> hash_copiando(EscritaDupla& dupla) {
  std::vector<std::uint8_t> buffer(PEDACO_DE_LEITURA);
  nucleo::Sha256 sha;
  for (;;) {
    auto n = dupla.ler(buffer.data(), buffer.size());
    if (!n) return nucleo::Falha{n.erro()};
    if (*n == 0) break;
    sha.atualizar(buffer.data(), *n);
  }
  return sha.finalizar();
}

}  // namespace fotos
