// The checks of a destination before a run writes anything.
#include "organizar/destino.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "base/arquivos.hpp"
#include "base/montagens.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/frases_da_execucao.hpp"

namespace fotos {
namespace {

// What a folder entry costs at most, name included, beside its file's blocks.
constexpr std::uint64_t BYTES_POR_ENTRADA = 320;
// What the reports take per item of the analysis beyond its paths (relatorio.json, the HTML page, the journal),
// and once for the whole run.
constexpr std::uint64_t RELATORIO_POR_ITEM = 1024;
constexpr std::uint64_t RELATORIO_FIXO = 48 * 1024;
constexpr int NUMERO_DE_RELATORIOS = 3;

std::uint64_t em_blocos(std::uint64_t bytes, std::uint64_t bloco) {
  if (bloco == 0) return bytes;
  return (bytes + bloco - 1) / bloco * bloco;
}

// Device and inode of what `c` names (through links, as the person reaches it).
std::optional<std::pair<dev_t, ino_t>> identidade(const Caminho& c) {
  struct stat st;
  if (::stat(c.c_str(), &st) != 0) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

// True when `destino`, or a folder above it that exists, is the source folder `origem` itself.
bool dentro_pela_identidade(const Caminho& destino, const Caminho& origem) {
  const auto da_origem = identidade(origem);
  if (!da_origem) return false;
  Caminho c = std::filesystem::absolute(destino).lexically_normal();
  for (;;) {
    if (const auto id = identidade(c); id && *id == *da_origem) return true;
    const Caminho acima = c.parent_path();
    if (acima == c || acima.empty()) return false;
    c = acima;
  }
}

// True when a folder mounted inside the source `origem` (a bind mount of the destination, or of a folder above it)
// is the destination or a folder above it: the walk of that source would reach the library there.
bool montado_na_origem(const Caminho& destino, const Caminho& origem, const std::vector<Caminho>& montagens) {
  for (const Caminho& ponto : montagens) {
    if (dentro_de(ponto, origem) && dentro_pela_identidade(destino, ponto)) return true;
  }
  return false;
}

}  // namespace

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

std::optional<Espaco> espaco_do_disco(Caminho caminho) {
  for (;;) {
    struct statvfs fs;
    if (::statvfs(caminho.c_str(), &fs) == 0) {
      // A drive that reports no blocks at all does not say its size (fusefat gives 0 total and 0 free on a disk with
      // room): its room is unknown, not nil, and a copy that does not fit is still a recorded problem.
      if (fs.f_blocks == 0) return std::nullopt;
      const std::uint64_t bloco = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
      return Espaco{std::uint64_t{fs.f_bavail} * bloco, bloco};
    }
    if (errno != ENOENT || caminho == caminho.parent_path()) return std::nullopt;
    caminho = caminho.parent_path();
  }
}

std::optional<std::uint64_t> espaco_livre(Caminho caminho) {
  if (const auto e = espaco_do_disco(std::move(caminho))) return e->livre;
  return std::nullopt;
}

bool tem_albuns(const Analise& analise) {
  for (Indice k : analise.unicas) {
    if (!analise.itens.at(k).albuns.empty()) return true;
  }
  return false;
}

std::uint64_t espaco_necessario(const Analise& analise, std::uint64_t bloco, bool albuns_copiados) {
  std::uint64_t precisa = 0;
  std::uint64_t entradas = 0;
  std::set<std::pair<int, unsigned>> meses;
  std::set<std::string> albuns;
  for (Indice k : analise.unicas) {
    const Item& item = analise.itens.at(k);
    const std::uint64_t copia = em_blocos(item.tamanho, bloco);
    precisa += copia;
    ++entradas;
    if (item.data) meses.emplace(item.data->ano, item.data->mes);
    for (const auto& album : item.albuns) {
      albuns.insert(album);
      ++entradas;
      if (albuns_copiados) precisa += copia;
    }
  }
  // Folders, a block each: the years and months, the albums, the review groups, and the library's own few; and room
  // for the entries they list.
  const std::uint64_t pastas = meses.size() * 2 + albuns.size() + 2 + analise.parecidas.size();
  precisa += pastas * em_blocos(1, bloco) + em_blocos(entradas * BYTES_POR_ENTRADA, bloco);
  // The reports list every item by its place, the copies by theirs as well.
  std::uint64_t relatorios = RELATORIO_FIXO;
  for (const Item& item : analise.itens) relatorios += RELATORIO_POR_ITEM + 2 * mostrar_local(item.onde).size();
  precisa += NUMERO_DE_RELATORIOS * em_blocos(relatorios / NUMERO_DE_RELATORIOS + 1, bloco);
  return precisa;
}

std::optional<Erro> sem_espaco(const Analise& analise, const Caminho& destino, bool albuns_copiados) {
  const auto espaco = espaco_do_disco(destino);
  if (!espaco) return std::nullopt;
  const std::uint64_t precisa = espaco_necessario(analise, espaco->bloco, albuns_copiados);
  if (precisa <= espaco->livre) return std::nullopt;
  return Erro::destino(frase_com("erro-sem-espaco", {{"precisa", nucleo::tamanho_legivel(precisa)},
                                                     {"livre", nucleo::tamanho_legivel(espaco->livre)}}));
}

bool liga_arquivos(int pasta) {
  const std::string nome = "ligacao" + std::string(SUFIXO_PARCIAL);
  const std::string outro = "ligacao (2)" + std::string(SUFIXO_PARCIAL);
  const int fd = ::openat(pasta, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // nothing to learn: assume it can, as the check did before
  ::close(fd);
  const bool liga = chamadas_sistema().ligar(pasta, nome.c_str(), pasta, outro.c_str()) == 0;
  if (liga) ::unlinkat(pasta, outro.c_str(), 0);
  ::unlinkat(pasta, nome.c_str(), 0);
  return liga;
}

std::optional<Erro> destino_recusado(const Analise& analise, const Caminho& destino_escolhido) {
  // An empty path names no folder at all (and the path library throws on it): nothing to organise into.
  if (destino_escolhido.empty()) return Erro::destino(frase("erro-caminho-vazio"));
  const Caminho destino = resolvido(destino_escolhido);
  const std::vector<Caminho> montagens = pontos_de_montagem();
  for (const Caminho& origem : analise.origens) {
    // The library would be written among the originals, and the next analysis would count its copies as new.
    if (dentro_de(destino, resolvido(origem)) || dentro_pela_identidade(destino_escolhido, origem) ||
        dentro_pela_identidade(destino, origem) || montado_na_origem(destino, resolvido(origem), montagens)) {
      return Erro::destino(frase_com("erro-destino-na-origem", {{"origem", nucleo::caminho_na_frase(origem)}}));
    }
  }
  return sem_espaco(analise, destino, false);
}

}  // namespace fotos
