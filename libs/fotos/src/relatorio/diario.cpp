/*
 * Collects journal entries and turns them into the text that goes to disk. Diario::registrar
 * stamps an entry and shows it to the listener, if one is set, before storing it. texto_diario
 * renders entries in the order given, passing their strings through texto_do_diario, and
 * escrever_diario hands the result to gravar_arquivo_novo.
 */
#include "relatorio/diario.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>

#include "base/arquivos.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::array<std::string_view, 4> MARCADORES = {"    ", "[OK]", "[!] ", "[X] "};
constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";

std::string agora_formatado() {
  const std::time_t agora = std::time(nullptr);
  ::tzset();  // a change of TZ during the run shows in the entries recorded after it
  std::tm local{};
  ::localtime_r(&agora, &local);
  std::array<char, 64> buf{};
  std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buf.data();
}

// Pads by characters, not bytes, so accented tags keep the columns aligned; a tag longer than
// LARGURA_TAG is kept whole.
void acrescentar_tag(std::string& linha, std::string_view tag) {
  linha.append(tag);
  for (std::size_t n = nucleo::contar_caracteres(tag); n < LARGURA_TAG; ++n) linha.push_back(' ');
}

}  // namespace

std::string_view marcador(TipoEntrada tipo) {
  // The type's value is the index into MARCADORES, so both must keep the same order; a value
  // beyond the table gets the blank marker.
  const auto i = static_cast<std::size_t>(tipo);
  return i < MARCADORES.size() ? MARCADORES[i] : MARCADORES[0];
}

void Diario::registrar(TipoEntrada tipo, std::string_view tag, std::string texto, std::optional<std::string> extra) {
  EntradaDiario entrada{agora_formatado(), std::string(tag), std::move(texto), std::move(extra), tipo};
  // The listener must run first, because storing the entry moves its strings away.
  if (ouvinte) ouvinte(entrada);
  entradas.push_back(std::move(entrada));
}

std::string texto_do_diario(std::string_view texto) {
  // Invalid bytes are replaced first, so the loop below can step by whole characters. A line feed
  // in the text becomes U+FFFD and cannot break an entry in two.
  const std::string valido = nucleo::utf8_com_substituicao(texto);
  std::string saida;
  saida.reserve(valido.size());
  for (std::size_t i = 0; i < valido.size();) {
    const nucleo::PontoUtf8 p = nucleo::decodificar_utf8(valido, i);
    if (p.ponto < 0x20 || (p.ponto >= 0x7F && p.ponto <= 0x9F)) {
      saida.append(SUBSTITUTO);  // C0 and C1 controls (NEL among them) and DEL
    } else {
      saida.append(valido, i, p.tamanho);
    }
    i += p.tamanho;
  }
  return saida;
}

std::string texto_diario(std::span<const EntradaDiario> entradas) {
  std::string saida;
  for (const auto& e : entradas) {
    const std::string quando = texto_do_diario(e.quando);
    const std::string tag = texto_do_diario(e.tag);
    if (!e.texto.empty()) {
      saida.append(quando).append(" ").append(marcador(e.tipo)).append(" ");
      acrescentar_tag(saida, tag);
      saida.append(" ").append(texto_do_diario(e.texto)).append("\n");
    }
    if (e.extra) {
      // Six spaces match the space, four-character marker and space of the main line, so both tags
      // start in the same column.
      saida.append(quando).append(6, ' ');
      acrescentar_tag(saida, tag);
      saida.append(" > ").append(texto_do_diario(*e.extra)).append("\n");
    }
  }
  return saida;
}

nucleo::Resultado<nucleo::Nada, std::error_code> escrever_diario(std::span<const EntradaDiario> entradas,
                                                                 const Caminho& caminho) {
  return escrever_diario(entradas, AT_FDCWD, caminho);
}

nucleo::Resultado<nucleo::Nada, std::error_code> escrever_diario(std::span<const EntradaDiario> entradas, int dir,
                                                                 const Caminho& caminho) {
  return gravar_arquivo_novo(dir, caminho, texto_diario(entradas));
}

}  // namespace fotos
