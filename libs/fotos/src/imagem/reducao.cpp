// This file is compiled with -ffp-contract=off: a fused multiply-add would change the block bounds and the
// grey values on some machines, and with them the hashes.
#include "imagem/reducao.hpp"

#include <algorithm>
#include <cmath>

namespace fotos::decod {

namespace {

std::uint32_t teto_limitado(float valor, std::uint32_t limite) {
  const float teto = std::ceil(valor);
  if (!(teto > 0.0f)) return 0;
  if (teto >= static_cast<float>(limite)) return limite;
  return static_cast<std::uint32_t>(teto);
}

// Adds one row into the per-sample sums. Kept to a plain loop over packed samples so that it vectorises;
// widening an unsigned sample and adding it cannot reorder anything that changes a result. The caller folds the
// sums away before one could pass its type's maximum.
template <class Amostra, class Soma>
void acumular(const Amostra* __restrict linha, Soma* __restrict somas, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) somas[k] = static_cast<Soma>(somas[k] + linha[k]);
}

// The 8-bit rows are most of the work of a large photo: where the processor has wider vectors, the loop is also
// built for them and the better one is picked when the program starts.
// (GCC on x86-64 with glibc, whose loader makes the choice; other builds keep the one loop.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__GLIBC__)
#define QORVEL_VETORES_LARGOS __attribute__((target_clones("avx2", "default")))
#else
#define QORVEL_VETORES_LARGOS
#endif

QORVEL_VETORES_LARGOS
void acumular_8(const std::uint8_t* __restrict linha, std::uint16_t* __restrict somas, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) somas[k] = static_cast<std::uint16_t>(somas[k] + linha[k]);
}

// Folds the per-sample sums of one row into each column block, and adds those into every output row of
// [primeira, fim).
template <unsigned Canais, class Soma>
void dobrar_colunas(const Soma* somas, const std::vector<Bloco>& colunas, std::uint64_t* celulas, std::size_t primeira,
                    std::size_t fim) {
  const std::size_t largura_celulas = colunas.size() * Canais;
  for (std::size_t ox = 0; ox < colunas.size(); ++ox) {
    std::uint64_t soma[Canais] = {};
    const Soma* p = somas + static_cast<std::size_t>(colunas[ox].inicio) * Canais;
    for (std::uint32_t x = colunas[ox].inicio; x < colunas[ox].fim; ++x) {
      for (unsigned c = 0; c < Canais; ++c) soma[c] += p[c];
      p += Canais;
    }
    for (std::size_t oy = primeira; oy < fim; ++oy)
      for (unsigned c = 0; c < Canais; ++c) celulas[oy * largura_celulas + ox * Canais + c] += soma[c];
  }
}

// The block rule, the one place it is written: the mean of a block's samples, (sum + n / 2) / n over its n pixels
// (0 for an empty block).
std::uint16_t media_do_bloco(std::uint64_t soma, const Bloco& linhas, const Bloco& colunas) {
  const std::uint64_t n = static_cast<std::uint64_t>(linhas.fim - linhas.inicio) * (colunas.fim - colunas.inicio);
  return n ? static_cast<std::uint16_t>((soma + n / 2) / n) : 0;
}

// The same over channel c of a whole image.
std::uint16_t media_do_bloco(const ImagemCheia& imagem, const Bloco& linhas, const Bloco& colunas, unsigned c) {
  std::uint64_t soma = 0;
  for (std::uint32_t y = linhas.inicio; y < linhas.fim; ++y)
    for (std::uint32_t x = colunas.inicio; x < colunas.fim; ++x) soma += imagem.amostra(x, y, c);
  return media_do_bloco(soma, linhas, colunas);
}

float arredondar_limitar(float valor, float maximo) {
  const float r = std::round(valor);  // halves away from zero
  return std::clamp(r, 0.0f, maximo);
}

struct Peso {
  std::uint32_t indice;
  float peso;
};

// Weights of one output cell along one axis: the whole block, or the two nearest pixels when it is empty.
std::vector<std::vector<Peso>> pesos_do_eixo(std::uint32_t origem, std::uint32_t destino,
                                             const std::vector<Bloco>& bs) {
  std::vector<std::vector<Peso>> pesos(destino);
  const float razao = static_cast<float>(origem) / static_cast<float>(destino);
  for (std::uint32_t i = 0; i < destino; ++i) {
    const Bloco b = bs[i];
    if (b.fim > b.inicio) {
      const float w = 1.0f / static_cast<float>(b.fim - b.inicio);
      for (std::uint32_t k = b.inicio; k < b.fim; ++k) pesos[i].push_back({k, w});
      continue;
    }
    // The cell lies inside one source pixel; blend it with the next by where the cell's centre falls in it,
    // so that the blended cells join the block cells without a seam.
    const float inicio = static_cast<float>(i) * razao;
    const float centro = inicio + razao * 0.5f;
    const float base = std::floor(centro);
    const float t = centro - base;
    const auto ultimo = static_cast<std::int64_t>(origem) - 1;
    const auto i0 = std::clamp<std::int64_t>(static_cast<std::int64_t>(base), 0, ultimo);
    const auto i1 = std::clamp<std::int64_t>(static_cast<std::int64_t>(base) + 1, 0, ultimo);
    pesos[i].push_back({static_cast<std::uint32_t>(i0), 1.0f - t});
    pesos[i].push_back({static_cast<std::uint32_t>(i1), t});
  }
  return pesos;
}

}  // namespace

std::vector<Bloco> blocos(std::uint32_t origem, std::uint32_t destino) {
  std::vector<Bloco> bs(destino);
  if (destino == 0) return bs;
  const float razao = static_cast<float>(origem) / static_cast<float>(destino);
  for (std::uint32_t i = 0; i < destino; ++i) {
    const float inicio = static_cast<float>(i) * razao;
    const float fim = inicio + razao;
    bs[i].inicio = teto_limitado(inicio, origem);
    bs[i].fim = std::max(bs[i].inicio, teto_limitado(fim, origem));
  }
  return bs;
}

Redutor::Redutor(std::uint32_t largura_destino, std::uint32_t altura_destino)
    : largura_destino_(largura_destino), altura_destino_(altura_destino) {}

bool Redutor::comecar(const Cabecalho& cabecalho) {
  if (largura_destino_ == 0 || altura_destino_ == 0) return false;
  if (cabecalho.largura < largura_destino_ || cabecalho.altura < altura_destino_) return false;
  cabecalho_ = cabecalho;
  colunas_ = blocos(cabecalho.largura, largura_destino_);
  linhas_ = blocos(cabecalho.altura, altura_destino_);
  const auto bloco_vazio = [](const Bloco& b) { return b.fim <= b.inicio; };
  if (std::any_of(colunas_.begin(), colunas_.end(), bloco_vazio) ||
      std::any_of(linhas_.begin(), linhas_.end(), bloco_vazio)) {
    return false;
  }
  const unsigned nc = canais(cabecalho.formato);
  somas_.assign(static_cast<std::size_t>(altura_destino_) * largura_destino_ * nc, 0);
  const std::size_t amostras_da_linha = static_cast<std::size_t>(cabecalho.largura) * nc;
  pendentes_estreitos_.assign(profundo(cabecalho.formato) ? 0 : amostras_da_linha, 0);
  pendentes_largos_.assign(profundo(cabecalho.formato) ? amostras_da_linha : 0, 0);
  linhas_pendentes_ = 0;
  limite_pendentes_ = limite_de_linhas(cabecalho.formato);
  primeira_saida_ = fim_saida_ = 0;
  return true;
}

std::uint32_t Redutor::limite_de_linhas(Formato formato) {
  return profundo(formato) ? UINT32_MAX / maximo_amostra(formato) : UINT16_MAX / maximo_amostra(formato);
}

template <class Soma>
void Redutor::dobrar(const std::vector<Soma>& pendentes, std::vector<std::uint64_t>& destino) const {
  if (canais(cabecalho_.formato) == 1)
    dobrar_colunas<1>(pendentes.data(), colunas_, destino.data(), primeira_saida_, fim_saida_);
  else
    dobrar_colunas<3>(pendentes.data(), colunas_, destino.data(), primeira_saida_, fim_saida_);
}

void Redutor::dobrar_pendentes(std::vector<std::uint64_t>& destino) const {
  if (linhas_pendentes_ == 0) return;
  if (profundo(cabecalho_.formato))
    dobrar(pendentes_largos_, destino);
  else
    dobrar(pendentes_estreitos_, destino);
}

void Redutor::somar_linha(std::uint32_t y, const void* amostras) {
  // Blocks only move forward, so the blocks that hold row y are one run starting at the first whose end
  // lies beyond y. Rounding may make neighbouring blocks share a row; each of them then counts it.
  const auto primeiro =
      std::partition_point(linhas_.begin(), linhas_.end(), [y](const Bloco& b) { return b.fim <= y; });
  if (primeiro == linhas_.end() || primeiro->inicio > y) return;
  auto fim = primeiro;
  while (fim != linhas_.end() && fim->inicio <= y) ++fim;
  const auto primeira = static_cast<std::size_t>(primeiro - linhas_.begin());
  const auto fim_saida = static_cast<std::size_t>(fim - linhas_.begin());

  if (linhas_pendentes_ != 0 &&
      (primeira != primeira_saida_ || fim_saida != fim_saida_ || linhas_pendentes_ == limite_pendentes_)) {
    dobrar_pendentes(somas_);
    std::fill(pendentes_estreitos_.begin(), pendentes_estreitos_.end(), std::uint16_t{0});
    std::fill(pendentes_largos_.begin(), pendentes_largos_.end(), 0u);
    linhas_pendentes_ = 0;
  }
  primeira_saida_ = primeira;
  fim_saida_ = fim_saida;
  if (profundo(cabecalho_.formato))
    acumular(static_cast<const std::uint16_t*>(amostras), pendentes_largos_.data(), pendentes_largos_.size());
  else
    acumular_8(static_cast<const std::uint8_t*>(amostras), pendentes_estreitos_.data(), pendentes_estreitos_.size());
  ++linhas_pendentes_;
}

Reduzida Redutor::resultado() const {
  Reduzida r;
  r.largura = largura_destino_;
  r.altura = altura_destino_;
  r.formato = cabecalho_.formato;
  const unsigned nc = canais(r.formato);
  std::vector<std::uint64_t> somas = somas_;
  dobrar_pendentes(somas);
  r.amostras.resize(somas.size());
  for (std::uint32_t oy = 0; oy < altura_destino_; ++oy) {
    for (std::uint32_t ox = 0; ox < largura_destino_; ++ox) {
      for (unsigned c = 0; c < nc; ++c) {
        const std::size_t k = (static_cast<std::size_t>(oy) * largura_destino_ + ox) * nc + c;
        r.amostras[k] = media_do_bloco(somas[k], linhas_[oy], colunas_[ox]);
      }
    }
  }
  return r;
}

Reduzida reduzir_inteira(const ImagemCheia& imagem, std::uint32_t largura_destino, std::uint32_t altura_destino) {
  const auto colunas = blocos(imagem.cabecalho.largura, largura_destino);
  const auto linhas = blocos(imagem.cabecalho.altura, altura_destino);
  Reduzida r;
  r.largura = largura_destino;
  r.altura = altura_destino;
  r.formato = imagem.cabecalho.formato;
  const unsigned nc = canais(r.formato);
  r.amostras.reserve(static_cast<std::size_t>(largura_destino) * altura_destino * nc);
  for (std::uint32_t oy = 0; oy < altura_destino; ++oy) {
    for (std::uint32_t ox = 0; ox < largura_destino; ++ox) {
      for (unsigned c = 0; c < nc; ++c) r.amostras.push_back(media_do_bloco(imagem, linhas[oy], colunas[ox], c));
    }
  }
  return r;
}

Reduzida reamostrar(const ImagemCheia& imagem, std::uint32_t largura_destino, std::uint32_t altura_destino) {
  const std::uint32_t w = imagem.cabecalho.largura;
  const std::uint32_t h = imagem.cabecalho.altura;
  const auto colunas = blocos(w, largura_destino);
  const auto linhas = blocos(h, altura_destino);
  const auto pesos_x = pesos_do_eixo(w, largura_destino, colunas);
  const auto pesos_y = pesos_do_eixo(h, altura_destino, linhas);
  Reduzida r;
  r.largura = largura_destino;
  r.altura = altura_destino;
  r.formato = imagem.cabecalho.formato;
  const unsigned nc = canais(r.formato);
  const float maximo = static_cast<float>(maximo_amostra(r.formato));
  r.amostras.reserve(static_cast<std::size_t>(largura_destino) * altura_destino * nc);
  for (std::uint32_t oy = 0; oy < altura_destino; ++oy) {
    for (std::uint32_t ox = 0; ox < largura_destino; ++ox) {
      const Bloco by = linhas[oy];
      const Bloco bx = colunas[ox];
      const bool cheio = by.fim > by.inicio && bx.fim > bx.inicio;
      for (unsigned c = 0; c < nc; ++c) {
        if (cheio) {
          r.amostras.push_back(media_do_bloco(imagem, by, bx, c));  // exactly as in a reduction
          continue;
        }
        float valor = 0.0f;
        for (const Peso& py : pesos_y[oy]) {
          float linha = 0.0f;
          for (const Peso& px : pesos_x[ox])
            linha += px.peso * static_cast<float>(imagem.amostra(px.indice, py.indice, c));
          valor += py.peso * linha;
        }
        r.amostras.push_back(static_cast<std::uint16_t>(arredondar_limitar(valor, maximo)));
      }
    }
  }
  return r;
}

std::vector<std::uint8_t> para_cinza(const Reduzida& imagem) {
  const std::size_t pixels = static_cast<std::size_t>(imagem.largura) * imagem.altura;
  const unsigned nc = canais(imagem.formato);
  const float escala = static_cast<float>(maximo_amostra(imagem.formato));
  std::vector<std::uint8_t> cinza(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint16_t* p = imagem.amostras.data() + i * nc;
    float luz;
    if (nc == 1) {
      luz = static_cast<float>(p[0]) / escala;
    } else {
      const float r = static_cast<float>(p[0]) / escala;
      const float g = static_cast<float>(p[1]) / escala;
      const float b = static_cast<float>(p[2]) / escala;
      luz = PESO_VERMELHO * r + PESO_VERDE * g + PESO_AZUL * b;
    }
    cinza[i] = static_cast<std::uint8_t>(arredondar_limitar(luz * 255.0f, 255.0f));
  }
  return cinza;
}

std::vector<std::uint8_t> para_rgb8(const Reduzida& imagem) {
  const std::size_t pixels = static_cast<std::size_t>(imagem.largura) * imagem.altura;
  const unsigned nc = canais(imagem.formato);
  const bool fundo = profundo(imagem.formato);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    for (unsigned c = 0; c < 3; ++c) {
      const std::uint32_t v = imagem.amostras[i * nc + (nc == 1 ? 0 : c)];
      rgb[i * 3 + c] = static_cast<std::uint8_t>(fundo ? (v * 255u + 32767u) / 65535u : v);
    }
  }
  return rgb;
}

}  // namespace fotos::decod
