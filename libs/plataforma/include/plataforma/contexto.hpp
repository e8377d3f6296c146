#pragma once
// The application context: everything the window needs to exist, built once at start-up and then handed over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/ativos.hpp"

namespace plataforma {

struct ConfiguracaoJanela {
  std::string rotulo = "main";
  std::string titulo = "Qorvel Photos";
  std::string pagina = "index.html";
  double largura = 1280;
  double altura = 800;
  double largura_minima = 1024;
  double altura_minima = 560;
  bool centralizada = true;
  bool moldura = false;  // the page draws its own title bar
  bool redimensionavel = true;
};

// Pixels as red, green, blue, alpha bytes, rows top to bottom.
struct ImagemRGBA {
  std::vector<std::uint8_t> pixels;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
};

struct VersaoSemantica {
  std::uint64_t maior = 0;
  std::uint64_t menor = 0;
  std::uint64_t correcao = 0;
  std::string pre_lancamento;
  std::string compilacao;
};

// Major "." minor "." patch, optional "-" pre-release and "+" build parts; none for anything else.
std::optional<VersaoSemantica> ler_versao_semantica(std::string_view texto);

struct InfoDoPacote {
  std::string nome;
  VersaoSemantica versao;
  std::string autores;
  std::string descricao;
  std::string nome_do_pacote;
};

struct ContextoGerado {
  std::string nome_do_produto;
  std::string versao;
  std::string identificador;
  std::vector<ConfiguracaoJanela> janelas;
  std::string politica;  // the base policy, completed with the scripts' hashes
  ArquivosEmbutidos arquivos;
  std::vector<ImagemRGBA> icones;  // the window icon at each size; none when the logo could not be read
  InfoDoPacote pacote;
};

// Builds the context from the embedded page files. A broken constant (the version) throws: start-up then ends.
ContextoGerado gerar_contexto(const ArquivosEmbutidos& arquivos, std::string_view versao);

// The sizes of the window icon, the icon theme's sizes the program installs its icon at.
inline constexpr std::uint32_t TAMANHOS_DO_ICONE[] = {QORVEL_TAMANHOS_ICONE};

// The embedded logo ("/assets/logo-….png"), decoded; none when there is none or it does not decode.
std::optional<ImagemRGBA> logo_da_pagina(const ArquivosEmbutidos& arquivos);

// The window icon at each of TAMANHOS_DO_ICONE: the logo centred on a transparent square, as the installed icon is
// made; empty when the logo cannot be read.
std::vector<ImagemRGBA> icones_da_janela(const ArquivosEmbutidos& arquivos);

}  // namespace plataforma
