#include "analise/leitor.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "analise/varredura.hpp"
#include "base/extensoes.hpp"
#include "base/memoria.hpp"
#include "datas/datas.hpp"
#include "exif/exif_jpeg.hpp"
#include "fotos/imagem.hpp"
#include "leitura/conteudo_interno.hpp"

namespace fotos {

namespace {

nucleo::Resultado<std::size_t, ErroLeitura> ler_do_conteudo(Conteudo& c, std::uint8_t* buffer, std::size_t n) {
  return c.ler(buffer, n);
}

// The bytes already taken from a content that turned out too large to hold, followed by the rest of it.
struct Continuacao {
  std::span<const std::uint8_t> lidos;
  std::size_t posicao = 0;
  Conteudo* resto;
};

nucleo::Resultado<std::size_t, ErroLeitura> ler_continuacao(Continuacao& c, std::uint8_t* buffer, std::size_t n) {
  if (c.posicao < c.lidos.size()) {
    const std::size_t k = std::min(n, c.lidos.size() - c.posicao);
    std::memcpy(buffer, c.lidos.data() + c.posicao, k);
    c.posicao += k;
    return k;
  }
  return c.resto->ler(buffer, n);
}

// A streamed entry gets its fingerprint and nothing else.
nucleo::Resultado<Leitura, ErroLeitura> so_fingerprint(nucleo::Resultado<std::string, ErroLeitura> hash) {
  if (!hash) return nucleo::Falha{std::move(hash.erro())};
  Leitura l;
  l.sha256 = std::move(*hash);
  return l;
}

void guardar(TabelaSlots& tabela, std::size_t i, Desfecho desfecho) {
  const std::lock_guard trava(tabela.trava);
  if (tabela.envenenada) return;  // a holder failed inside: the outcome is dropped, the slot stays empty
  try {
    tabela.slots[i] = std::move(desfecho);
  } catch (...) {
    tabela.envenenada = true;
    throw;
  }
}

}  // namespace

nucleo::Resultado<Leitura, ErroLeitura> ler_entrada(std::string_view nome, const Onde& onde, std::uint64_t tamanho,
                                                    TipoMidia tipo, CacheZip& cache,
                                                    const std::atomic<bool>* cancelamento) {
  BytesDaEntrada buffer;
  return ler_entrada(nome, onde, tamanho, tipo, cache, cancelamento, buffer);
}

nucleo::Resultado<Leitura, ErroLeitura> ler_entrada(std::string_view nome, const Onde& onde, std::uint64_t tamanho,
                                                    TipoMidia tipo, CacheZip& cache,
                                                    const std::atomic<bool>* cancelamento, BytesDaEntrada& bytes) {
  const DevolverSeGrande devolver(bytes);  // whatever way this ends
  auto aberto = abrir_conteudo(onde, cache, cancelamento);
  if (!aberto) return nucleo::Falha{std::move(aberto.erro())};
  Conteudo& conteudo = *aberto;

  // Large entries and videos are never held in memory. The recorded size decides, and so does the size
  // measured on the open file: a size recorded as 0 (unreadable metadata) or a file that grew since the
  // scan must not make a huge file be read whole.
  if (tamanho > LIMITE_FLUXO || tipo == TipoMidia::video || conteudo.tamanho() > LIMITE_FLUXO) {
    return so_fingerprint(hash_em_fluxo(conteudo, ler_do_conteudo));
  }

  auto passou = ler_ate(conteudo, LIMITE_FLUXO, bytes);
  if (!passou) return nucleo::Falha{std::move(passou.erro())};
  if (*passou) {
    // It grew past the limit while being read: finish it as a streamed entry.
    Continuacao continuacao{bytes, 0, &conteudo};
    return so_fingerprint(hash_em_fluxo(continuacao, ler_continuacao));
  }

  // One pass over the bytes in memory feeds everything.
  Leitura l;
  l.sha256 = nucleo::hash_bytes(bytes);
  if (decodificavel(nome)) l.imagem = calcular_dhash(bytes);
  l.data_exif = data_exif(bytes);
  const auto segmentos = jpeg_tem_exif(bytes);
  l.tem_exif = segmentos.has_value() && segmentos->tem_exif;
  return l;
}

ContextoLeitura::ContextoLeitura(const std::atomic<bool>& cancelamento_, const std::vector<Entrada>& entradas_)
    : cancelamento(cancelamento_), n(entradas_.size()), entradas(entradas_) {
  reservar_preparado(tabela.slots, n);
  tabela.slots.resize(n);
}

void ler_itens(ContextoLeitura& contexto) {
  CacheZip cache;         // this reader's own archives, closed when it ends
  BytesDaEntrada buffer;  // the bytes of the entry in hand, kept for the next
  for (;;) {
    if (contexto.cancelamento.load()) return;
    const std::size_t i = contexto.proxima.fetch_add(1);
    if (i >= contexto.n) return;
    const Entrada& e = contexto.entradas[i];
    auto lido = ler_entrada(e.nome, e.onde, e.tamanho, e.tipo, cache, &contexto.cancelamento, buffer);
    Desfecho desfecho = lido ? Desfecho{std::move(*lido)} : Desfecho{std::move(lido.erro())};
    guardar(contexto.tabela, i, std::move(desfecho));
    contexto.feitos.fetch_add(1);
  }
}

nucleo::Resultado<nucleo::Nada, std::string> trabalhador(ContextoLeitura& contexto) noexcept {
  try {
    ler_itens(contexto);
    return nucleo::Nada{};
  } catch (const std::exception& e) {
    return nucleo::Falha{std::string(e.what())};
  } catch (...) {
    return nucleo::Falha{std::string("unknown fault in a reading thread")};
  }
}

}  // namespace fotos
