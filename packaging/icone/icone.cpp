#include "icone.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace icone {
namespace {

// One output pixel's share of the source along one axis: the source pixel and the length of their overlap, measured
// in output pixels (so the weights of a fully covered output pixel add up to 1).
struct Peso {
  std::uint32_t fonte;
  double peso;
};

// For each of the `lado` output pixels of an axis on which the square has `quadrado` source units and the image
// starts at `inicio` (in source units) and is `comprimento` pixels long.
std::vector<std::vector<Peso>> pesos_do_eixo(std::uint32_t lado, double quadrado, double inicio,
                                             std::uint32_t comprimento) {
  const double passo = quadrado / lado;  // source units covered by one output pixel
  std::vector<std::vector<Peso>> pesos(lado);
  for (std::uint32_t j = 0; j < lado; ++j) {
    const double de = j * passo - inicio;
    const double ate = (j + 1) * passo - inicio;
    const double primeiro = std::max(0.0, std::floor(de));
    const double ultimo = std::min<double>(comprimento, std::ceil(ate));
    for (double i = primeiro; i < ultimo; ++i) {
      const double sobreposto = std::min(ate, i + 1) - std::max(de, i);
      if (sobreposto > 0) pesos[j].push_back({static_cast<std::uint32_t>(i), sobreposto / passo});
    }
  }
  return pesos;
}

std::uint8_t byte_arredondado(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Imagem em_quadrado(const Imagem& origem, std::uint32_t lado) {
  const std::uint32_t w = origem.largura;
  const std::uint32_t h = origem.altura;
  const double quadrado = std::max(w, h);
  const auto colunas = pesos_do_eixo(lado, quadrado, (quadrado - w) / 2, w);
  const auto linhas = pesos_do_eixo(lado, quadrado, (quadrado - h) / 2, h);

  // Horizontal pass into premultiplied values (red·alpha, green·alpha, blue·alpha, alpha), one row per source row.
  std::vector<double> meio(std::size_t{h} * lado * 4, 0.0);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* linha = origem.rgba.data() + std::size_t{y} * w * 4;
    double* saida = meio.data() + std::size_t{y} * lado * 4;
    for (std::uint32_t x = 0; x < lado; ++x) {
      for (const Peso& p : colunas[x]) {
        const std::uint8_t* px = linha + std::size_t{p.fonte} * 4;
        const double a = px[3] * p.peso;
        saida[x * 4 + 0] += px[0] * a;
        saida[x * 4 + 1] += px[1] * a;
        saida[x * 4 + 2] += px[2] * a;
        saida[x * 4 + 3] += a;
      }
    }
  }

  Imagem destino{lado, lado, std::vector<std::uint8_t>(std::size_t{lado} * lado * 4, 0)};
  for (std::uint32_t y = 0; y < lado; ++y) {
    for (std::uint32_t x = 0; x < lado; ++x) {
      double soma[4] = {0, 0, 0, 0};
      for (const Peso& p : linhas[y]) {
        const double* px = meio.data() + (std::size_t{p.fonte} * lado + x) * 4;
        for (int c = 0; c < 4; ++c) soma[c] += px[c] * p.peso;
      }
      std::uint8_t* px = destino.rgba.data() + (std::size_t{y} * lado + x) * 4;
      px[3] = byte_arredondado(soma[3]);
      if (px[3] == 0) continue;  // nothing visible: leave it transparent black
      for (int c = 0; c < 3; ++c) px[c] = byte_arredondado(soma[c] / soma[3]);
    }
  }
  return destino;
}

std::variant<Imagem, Erro> ler_png(const std::filesystem::path& caminho) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, caminho.c_str())) {
    return Erro{caminho.string() + ": " + png.message};
  }
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    return Erro{caminho.string() + ": tamanho de imagem fora do esperado"};
  }
  Imagem imagem{png.width, png.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, imagem.rgba.data(), 0, nullptr)) {
    std::string erro = caminho.string() + ": " + png.message;
    png_image_free(&png);
    return Erro{erro};
  }
  return imagem;
}

std::variant<std::monostate, Erro> gravar_png(const std::filesystem::path& caminho, const Imagem& imagem) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = imagem.largura;
  png.height = imagem.altura;
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t tamanho = 0;
  if (!png_image_write_get_memory_size(png, tamanho, 0, imagem.rgba.data(), 0, nullptr)) {
    return Erro{caminho.string() + ": " + png.message};
  }
  std::vector<char> bytes(tamanho);
  if (!png_image_write_to_memory(&png, bytes.data(), &tamanho, 0, imagem.rgba.data(), 0, nullptr)) {
    return Erro{caminho.string() + ": " + png.message};
  }
  // Written whole to a side name, then renamed: an interrupted build never leaves a cut-off icon behind.
  std::filesystem::path parcial = caminho;
  parcial += ".parcial";
  {
    std::ofstream saida(parcial, std::ios::binary | std::ios::trunc);
    saida.write(bytes.data(), static_cast<std::streamsize>(tamanho));
    saida.close();
    if (!saida) return Erro{parcial.string() + ": não foi possível gravar"};
  }
  std::error_code erro;
  std::filesystem::rename(parcial, caminho, erro);
  if (erro) return Erro{caminho.string() + ": " + erro.message()};
  return std::monostate{};
}

}  // namespace icone
