#pragma once
// The walk over one source folder, which lists the files of the scan (analise/varredura.hpp).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

// The names of the folders leading to a file, outermost first. Every file of one folder shares one list, so a
// hundred thousand entries do not carry a hundred thousand copies of the same few names.
class Pastas {
 public:
  Pastas() = default;
  Pastas(std::vector<std::string> nomes)  // NOLINT: a plain list stands for itself
      : nomes_(std::make_shared<const std::vector<std::string>>(std::move(nomes))) {}
  Pastas(std::initializer_list<std::string> nomes) : Pastas(std::vector<std::string>(nomes)) {}

  const std::vector<std::string>& lista() const { return nomes_ ? *nomes_ : vazia(); }
  operator const std::vector<std::string>&() const { return lista(); }  // NOLINT: read as the list it is
  bool empty() const { return lista().empty(); }
  std::size_t size() const { return lista().size(); }
  const std::string& back() const { return lista().back(); }
  auto begin() const { return lista().begin(); }
  auto end() const { return lista().end(); }
  // Two lists with the same identity are one folder's list; a list made on its own has one of its own.
  const void* identidade() const { return nomes_.get(); }

  friend bool operator==(const Pastas& a, const Pastas& b) { return a.lista() == b.lista(); }
  friend bool operator==(const Pastas& a, const std::vector<std::string>& b) { return a.lista() == b; }

 private:
  static const std::vector<std::string>& vazia() {
    static const std::vector<std::string> nenhuma;
    return nenhuma;
  }
  std::shared_ptr<const std::vector<std::string>> nomes_;
};

// A plain file's size and last-write time (local time; absent when it cannot be told).
struct MetadadosArquivo {
  std::uint64_t tamanho = 0;
  std::optional<DataHoraLocal> modificado;
};

// A folder below a source that could not be listed, or whose listing broke off: its path as walked and the
// system's error number.
struct PastaIlegivel {
  std::string caminho;
  int erro = 0;
};

// Depth-first walk over one folder yielding plain files (and links to plain files) in byte order of their names.
// A folder that cannot be listed is skipped with everything below it (and told by tomar_ilegiveis); links to folders
// are not followed.
// The folders ahead of the walk are listed by `threads` threads (0: a few, as the platform allows; 1: none, all on
// the caller's thread); what it yields and in what order never depends on them.
class Caminhada {
 public:
  explicit Caminhada(const Caminho& raiz, unsigned threads = 0);
  ~Caminhada();
  Caminhada(Caminhada&&) noexcept;
  Caminhada& operator=(Caminhada&&) noexcept;
  // The next file path (the root joined with the names below it), or nothing at the end.
  std::optional<Caminho> proximo();
  // The same step without making a Caminho: false at the end; the path is then in caminho(), which the caller
  // may move from.
  bool avancar();
  std::string& caminho();
  // Whether the path last given by proximo() is a symbolic link (to a plain file).
  bool ligacao() const;
  // For the path last given: its final name as listed, the folders leading to it (one list per folder) and, for
  // a plain file, its canonical form, made from its folder's (each folder is resolved once, not each file).
  // The key is empty for a link or when the folder's canonical form could not be had.
  std::string_view nome() const;
  const Pastas& pastas() const;
  std::string& chave();  // may be moved from: the next step makes it anew
  // Its size and last-write time as read when its folder was listed; nothing for a link or when they could not
  // be read then.
  const MetadadosArquivo* metadados() const;
  // The folders met so far that could not be listed (whole, or past some of their names), in the order met;
  // each is given once.
  std::vector<PastaIlegivel> tomar_ilegiveis();
  // The names met so far that vanished between their folder's listing and the look at them, or could not be
  // looked at (a folder that may be listed but not entered), in the order met; each is given once.
  std::vector<PastaIlegivel> tomar_sem_tipo();

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

// A file's last-write time in local time (absent when it cannot be told).
std::optional<DataHoraLocal> hora_de_modificacao(const struct stat& st);
// The components of a path's parent, each as text (U+FFFD for what is not valid UTF-8).
std::vector<std::string> componentes_da_pasta(const Caminho& caminho);

}  // namespace fotos
