// The album folders of a run.
#include "organizar/albuns.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/arquivos.hpp"
#include "nucleo/texto.hpp"
#include "organizar/copia.hpp"
#include "organizar/frases_da_execucao.hpp"

namespace fotos {
namespace {

// A hard link to the copy in the album folder, its name searched from candidate `primeiro` on; a second, proven
// copy where the file system cannot link. Returns the candidate number the entry took (for a link).
nucleo::Resultado<std::uint64_t, std::string> entrar_no_album(int raiz, const CopiaFeita& copia, const Caminho& pasta,
                                                              std::uint64_t primeiro, Bancada& b) {
  if (auto link = ligar_com_nome_livre(raiz, copia.final, pasta, primeiro)) return link->numero;
  const int fd = ::openat(raiz, copia.final.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nucleo::Falha{erro_errno().message()};
  const Fecha origem{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return nucleo::Falha{erro_errno().message()};
  std::string esperado;
  if (copia.sha256) {
    esperado = *copia.sha256;
  } else {
    auto lido = hash_do_descritor(fd, b);
    if (!lido) return nucleo::Falha{lido.erro().message()};
    esperado = std::move(*lido);
  }
  auto reserva = reservar_copia(raiz, pasta, copia.final.filename().native());
  if (!reserva) return nucleo::Falha{reserva.erro().message()};
  LeitorArquivo leitor(origem.fd);
  auto escrito = escrever_em_fluxo(leitor, reserva->fd, b, esperado,
                                   static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0)), nullptr);
  auto fechado = fechar(reserva->fd);
  std::optional<FalhaCopia> falha;
  if (!escrito) {
    falha = std::move(escrito.erro());
  } else if (!fechado) {
    falha = FalhaCopia(fechado.erro());
  }
  if (falha) {
    apagar(raiz, reserva->parcial);
    return nucleo::Falha{falha->motivo()};
  }
  auto final = dar_nome_final(raiz, pasta, *reserva);
  if (!final) return nucleo::Falha{final.erro().message()};
  // A second copy's name is not remembered: the next entry searches from the first free link name on again.
  return primeiro;
}

}  // namespace

void Albuns::entrar(int raiz, const Item& item, const CopiaFeita& copia, Bancada& b, std::vector<Problema>& problemas) {
  for (const std::string& album : item.albuns) {
    const Caminho pasta_album = Caminho(nome_de_pasta(frase("pasta-albuns"))) / nome_de_pasta(nome_seguro(album));
    std::optional<std::string> erro;
    if (auto feita_pasta = criar_pastas(raiz, pasta_album); !feita_pasta) {
      erro = feita_pasta.erro().message();
    } else {
      pastas_.insert(pasta_album.parent_path());
      pastas_.insert(pasta_album);
      // Links of one name in one album take " (2)", " (3)", ...: the search goes on where the last one ended.
      std::string chave = pasta_album.native();
      chave.append(1, '\0').append(copia.final.filename().native());
      const auto lembrado = primeiro_no_album_.find(chave);
      const std::uint64_t primeiro = lembrado == primeiro_no_album_.end() ? 1 : lembrado->second;
      if (auto entrou = entrar_no_album(raiz, copia, pasta_album, primeiro, b); !entrou) {
        erro = entrou.erro();
      } else if (*entrou > 1 && *entrou >= primeiro) {
        // Remembered from the second link of a name on, like the copies' names.
        primeiro_no_album_.insert_or_assign(std::move(chave), *entrou + 1);
      }
    }
    if (erro) {
      problemas.push_back({mostrar_local(item.onde), frase_com("problema-album", {{"album", album}, {"erro", *erro}})});
    } else {
      feitos_.insert(album);
    }
  }
}

}  // namespace fotos
