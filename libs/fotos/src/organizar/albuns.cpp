// The album folders of a run.
#include "organizar/albuns.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/arquivos.hpp"
#include "nucleo/motivos.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "organizar/copia.hpp"
#include "organizar/frases_da_execucao.hpp"

namespace fotos {
namespace {

// A hard link to the copy in the album folder, its name searched from candidate `primeiro` on; a second, proven
// copy where the file system cannot link. Returns the candidate number the entry took (for a link).
nucleo::Resultado<std::uint64_t, nucleo::Motivo> entrar_no_album(const CopiaFeita& copia, int pasta,
                                                                 std::uint64_t primeiro, Bancada& b) {
  const Caminho nome = copia.final.filename();
  if (auto link = ligar_com_nome_livre(copia.pasta, nome, pasta, Caminho(), primeiro)) return link->numero;
  const int fd = ::openat(copia.pasta, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{nucleo::motivo_do_sistema(errno)};
  const Fecha origem{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return nucleo::Falha{nucleo::motivo_do_sistema(errno)};
  std::string esperado;
  if (copia.sha256) {
    esperado = *copia.sha256;
  } else {
    auto lido = hash_do_descritor(fd, b);
    if (!lido) return nucleo::Falha{nucleo::motivo_do_sistema(lido.erro())};
    esperado = std::move(*lido);
  }
  auto reserva = reservar_copia(pasta, Caminho(), nome.native());
  if (!reserva) return nucleo::Falha{nucleo::motivo_no_destino(reserva.erro())};
  LeitorArquivo leitor(origem.fd);
  auto escrito = escrever_em_fluxo(leitor, Parcial{reserva->fd, pasta, reserva->parcial}, b, esperado,
                                   static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0)), nullptr);
  // Which file the second copy is, taken while it is open; its partial name is held while it is named, so that its
  // inode cannot go to a file that replaced it. After the rename, the name must hold this very file.
  auto propria = identidade_de(reserva->fd);
  const Descritor segura(::openat(pasta, reserva->parcial.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  const std::error_code erro_segura = segura.fd() < 0 ? erro_errno() : std::error_code();
  auto fechado = fechar(reserva->fd);
  std::optional<FalhaCopia> falha;
  if (!escrito) {
    falha = std::move(escrito.erro());
  } else if (!propria) {
    falha = FalhaCopia(propria.erro());
  } else if (!fechado) {
    falha = FalhaCopia(fechado.erro());
  }
  if (falha) {
    apagar(pasta, reserva->parcial);
    return nucleo::Falha{falha->explicar()};
  }
  // The partial name holding another file by now, that file is not the run's to remove.
  if (erro_segura) return nucleo::Falha{nucleo::motivo_no_destino(erro_segura)};
  if (auto ali = identidade_de(segura.fd(), propria->fuse); !ali || !(*ali == *propria)) {
    return nucleo::Falha{nucleo::motivo_no_destino(ali ? erro_nome_tomado() : ali.erro())};
  }
  auto final = dar_nome_final(pasta, Caminho(), *reserva, &*propria);
  if (!final) {
    // The new name holds another file: the copy is no entry, and is removed where it still lies under its old name.
    if (final.erro() == erro_nome_tomado()) {
      if (auto ali = identidade_em(pasta, reserva->parcial, propria->fuse); ali && *ali == *propria)
        apagar(pasta, reserva->parcial);
    }
    return nucleo::Falha{nucleo::motivo_no_destino(final.erro())};
  }
  // A second copy's name is not remembered: the next entry searches from the first free link name on again.
  return primeiro;
}

}  // namespace

std::string Albuns::pasta_do_album(const std::string& album) {
  std::string nome = nome_de_pasta(nome_seguro(album));
  if (!sem_caixa_) return nome;
  if (auto dada = pasta_dada_.find(nome); dada != pasta_dada_.end()) return dada->second;
  std::string livre = nucleo::procurar_nome_livre(1, [&](std::uint64_t n) -> std::optional<std::string> {
    std::string candidato = nucleo::montar_nome(nome, nucleo::sufixo_livre(n), "");
    if (pastas_dadas_.contains(nucleo::minusculas_unicode(candidato))) return std::nullopt;
    return candidato;
  });
  pastas_dadas_.insert(nucleo::minusculas_unicode(livre));
  pasta_dada_.emplace(std::move(nome), livre);
  return livre;
}

void Albuns::entrar(int raiz, const Item& item, const CopiaFeita& copia, Bancada& b,
                    const std::function<void(nucleo::Motivo)>& falhou) {
  for (const std::string& album : item.albuns) {
    const Caminho pasta_album = Caminho(nome_de_pasta(frase("pasta-albuns"))) / pasta_do_album(album);
    std::optional<nucleo::Motivo> erro;
    auto feita_pasta = criar_pastas(raiz, pasta_album);
    if (!feita_pasta) {
      erro = nucleo::motivo_do_sistema(feita_pasta.erro());
    } else {
      pastas_.insert(pasta_album.parent_path());
      pastas_.insert(pasta_album);
      // Links of one name in one album take " (2)", " (3)", ...: the search goes on where the last one ended.
      std::string chave = pasta_album.native();
      chave.append(1, '\0').append(copia.final.filename().native());
      const auto lembrado = primeiro_no_album_.find(chave);
      const std::uint64_t primeiro = lembrado == primeiro_no_album_.end() ? 1 : lembrado->second;
      if (auto entrou = entrar_no_album(copia, feita_pasta->fd(), primeiro, b); !entrou) {
        erro = entrou.erro();
      } else if (*entrou > 1 && *entrou >= primeiro) {
        // Remembered from the second link of a name on, like the copies' names.
        primeiro_no_album_.insert_or_assign(std::move(chave), *entrou + 1);
      }
    }
    if (erro) {
      falhou(nucleo::Motivo{frase_com("problema-album", {{"album", album}, {"erro", erro->frase}}),
                            std::move(erro->sistema)});
    } else {
      feitos_.insert(album);
    }
  }
}

}  // namespace fotos
