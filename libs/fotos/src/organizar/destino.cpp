// The checks of a destination before a run writes anything.
#include "organizar/destino.hpp"

#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/frases_da_execucao.hpp"

namespace fotos {

Caminho resolvido(const Caminho& c) {
  std::error_code ec;
  Caminho r = std::filesystem::weakly_canonical(c, ec);
  if (ec) r = std::filesystem::absolute(c, ec).lexically_normal();
  return r;
}

bool dentro_de(const Caminho& caminho, const Caminho& pasta) {
  std::vector<Caminho> partes;
  for (const auto& p : caminho) {
    if (!p.empty()) partes.push_back(p);
  }
  std::size_t i = 0;
  for (const auto& p : pasta) {
    if (p.empty()) continue;
    if (i >= partes.size() || partes[i] != p) return false;
    ++i;
  }
  return true;
}

std::optional<std::uint64_t> espaco_livre(Caminho caminho) {
  for (;;) {
    struct statvfs fs;
    if (::statvfs(caminho.c_str(), &fs) == 0) return std::uint64_t{fs.f_bavail} * fs.f_frsize;
    if (errno != ENOENT || caminho == caminho.parent_path()) return std::nullopt;
    caminho = caminho.parent_path();
  }
}

std::optional<Erro> destino_recusado(const Analise& analise, const Caminho& destino_escolhido) {
  const Caminho destino = resolvido(destino_escolhido);
  for (const Caminho& origem : analise.origens) {
    // The library would be written among the originals, and the next analysis would count its copies as new.
    if (dentro_de(destino, resolvido(origem))) {
      return Erro::destino(frase_com("erro-destino-na-origem", {{"origem", nucleo::mostrar_caminho(origem)}}));
    }
  }
  std::uint64_t precisa = 0;
  for (Indice k : analise.unicas) precisa += analise.itens.at(k).tamanho;
  if (const auto livre = espaco_livre(destino); livre && precisa > *livre) {
    return Erro::destino(frase_com("erro-sem-espaco", {{"precisa", nucleo::tamanho_legivel(precisa)},
                                                       {"livre", nucleo::tamanho_legivel(*livre)}}));
  }
  return std::nullopt;
}

}  // namespace fotos
