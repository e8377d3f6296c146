#include <cmath>
#include <memory>
#include <semaphore>

#include "base/extensoes.hpp"
#include "fotos/imagem.hpp"
#include "imagem/decodificar.hpp"
#include "imagem/reducao.hpp"
#include "leitura/conteudo.hpp"

namespace fotos {

namespace {

// Reading and decoding is bounded, so that a fast scroll through the preview cannot fill the memory.
constexpr std::ptrdiff_t DECODIFICACOES_SIMULTANEAS = 4;
std::counting_semaphore<DECODIFICACOES_SIMULTANEAS> VAGAS_DE_DECODIFICACAO{DECODIFICACOES_SIMULTANEAS};

struct Tamanho {
  std::uint32_t largura;
  std::uint32_t altura;
};

// The longer side on the box, proportions kept, each side rounded half away from zero and at least 1.
Tamanho tamanho_da_miniatura(std::uint32_t w, std::uint32_t h) {
  const double lado = LADO_MINIATURA;
  const double fator = std::min(lado / w, lado / h);
  const auto lado_alvo = [fator](std::uint32_t v) {
    const double r = std::round(static_cast<double>(v) * fator);
    return static_cast<std::uint32_t>(std::max(1.0, r));
  };
  return {lado_alvo(w), lado_alvo(h)};
}

// Reductions run on the rows as they come; an enlargement needs its (small) source whole.
class ReceptorMiniatura final : public decod::Receptor {
 public:
  bool inicio(const decod::Cabecalho& cabecalho) override {
    alvo_ = tamanho_da_miniatura(cabecalho.largura, cabecalho.altura);
    if (alvo_.largura <= cabecalho.largura && alvo_.altura <= cabecalho.altura) {
      redutor_ = std::make_unique<decod::Redutor>(alvo_.largura, alvo_.altura);
      return redutor_->comecar(cabecalho);
    }
    return coletor_.inicio(cabecalho);
  }
  void linha(std::uint32_t y, const void* amostras) override {
    if (redutor_)
      redutor_->somar_linha(y, amostras);
    else
      coletor_.linha(y, amostras);
  }
  decod::Reduzida resultado() const {
    if (redutor_) return redutor_->resultado();
    return decod::reamostrar(coletor_.imagem, alvo_.largura, alvo_.altura);
  }

 private:
  Tamanho alvo_{};
  std::unique_ptr<decod::Redutor> redutor_;
  decod::ColetorCheio coletor_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> miniatura_jpeg(std::span<const std::uint8_t> bytes) {
  ReceptorMiniatura receptor;
  if (!decod::decodificar(bytes, receptor)) return std::nullopt;
  const decod::Reduzida reduzida = receptor.resultado();
  const auto rgb = decod::para_rgb8(reduzida);
  return decod::codificar_jpeg(rgb, reduzida.largura, reduzida.altura, QUALIDADE_MINIATURA);
}

std::optional<std::vector<std::uint8_t>> miniatura_do_item(const Item& item) {
  // Name and recorded size are tested before the file is touched.
  if (!decodificavel(item.nome) || item.tamanho > TAMANHO_MAXIMO_MINIATURA) return std::nullopt;
  VAGAS_DE_DECODIFICACAO.acquire();
  struct Devolver {
    ~Devolver() { VAGAS_DE_DECODIFICACAO.release(); }
  } devolver;
  CacheZip cache;  // this call's own: every call opens the archive again and nothing stays open
  auto conteudo = abrir_conteudo(item.onde, cache);
  if (!conteudo) return std::nullopt;
  // The file may have grown since the analysis: what is read is held to the same limit as the recorded size.
  auto bytes = ler_inteiro(*conteudo, TAMANHO_MAXIMO_MINIATURA);
  if (!bytes) return std::nullopt;
  return miniatura_jpeg(*bytes);
}

}  // namespace fotos
