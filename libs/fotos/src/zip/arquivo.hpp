#pragma once
// One way to open a .zip archive and one reader of its entries, for the scan (the listing and the side files) and
// for the content reader (photos and videos inside archives). libzip reads the central directory and inflates;
// our own reading of the directory (zip/diretorio.hpp) tells where each entry's data lies, so that entries sharing
// their data with another are refused and small entries can be read straight from the file on several threads.
#include <zip.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/erro_leitura.hpp"
#include "nucleo/resultado.hpp"
#include "zip/diretorio.hpp"

namespace fotos {

// Why an archive could not be opened.
struct ErroZip {
  int zip = ZIP_ER_OK;  // libzip's code; ZIP_ER_OK when the file itself could not be opened
  std::string texto;    // the library's or the system's text ("Not a zip archive", "Permission denied", ...)
  int sistema = 0;      // the system's error number behind it, when there is one
};

// An archive that could not be opened, as a read error of one of its entries.
ErroLeitura erro_de_abertura(ErroZip erro);

// An archive open for reading, its directory read by libzip. Never blocks on what is not a regular file.
class ArquivoZip {
 public:
  ArquivoZip() = default;
  ~ArquivoZip();
  ArquivoZip(ArquivoZip&& outro) noexcept;
  ArquivoZip& operator=(ArquivoZip&& outro) noexcept;
  ArquivoZip(const ArquivoZip&) = delete;
  ArquivoZip& operator=(const ArquivoZip&) = delete;

  zip_t* zip() const { return zip_; }
  std::uint64_t tamanho() const { return tamanho_; }
  // Whether entry `indice`'s data overlaps another entry's (a zip-bomb shape); false when that is not known.
  bool sobreposta(std::uint64_t indice) const { return indice < sobrepostas_.size() && sobrepostas_[indice]; }
  // Whether entry `indice`'s name is said to be UTF-8 and is not. Such an archive is opened with those names taken
  // as bytes, so that its other entries can be read; these entries themselves are not to be listed or read.
  bool nome_invalido(std::uint64_t indice) const {
    return indice < nomes_invalidos_.size() && nomes_invalidos_[indice];
  }
  // Every entry's place, for reads straight from the file; empty when unknown or not asked for.
  const std::vector<LocalZip>& locais() const { return locais_; }
  // A descriptor of the archive's own for those reads (-1 without one).
  int descritor() const { return descritor_; }

  // What is inflated from the archive, by whatever reader, is charged here: no honest archive inflates to more
  // than RAZAO_MAXIMA_INFLACAO times its size. False once the charges pass that; every later charge but an empty
  // one fails too.
  bool gastar(std::uint64_t n);
  std::uint64_t restante() const { return limite_ - inflados_; }

 private:
  friend nucleo::Resultado<ArquivoZip, ErroZip> abrir_zip(const std::string& caminho, bool leitura_direta);
  zip_t* zip_ = nullptr;
  std::uint64_t tamanho_ = 0;
  std::vector<bool> sobrepostas_;
  std::vector<bool> nomes_invalidos_;
  std::vector<LocalZip> locais_;
  int descritor_ = -1;
  std::uint64_t limite_ = 0;
  std::uint64_t inflados_ = 0;
};

// Opens the archive at `caminho`. With `leitura_direta`, it also keeps a descriptor of its own and every entry's
// place, for ler_entrada_direta.
[[nodiscard]] nucleo::Resultado<ArquivoZip, ErroZip> abrir_zip(const std::string& caminho, bool leitura_direta);

// One entry of an open archive, opened by its position (never by its name: two entries may share one), read
// through libzip. Its errors carry the phrase of the archive's fault (damaged, cut short, password, ...) or the
// system's error number. It never yields more than its declared uncompressed size ("File is larger than its declared
// uncompressed size") nor ends short of it, its CRC-32 is checked at its end ("Invalid checksum"), an entry whose
// data overlaps another's is refused ("Entry data overlaps another entry of the archive"), and what it inflates
// is charged to the archive ("Archive inflates beyond any real compression ratio"). The archive must outlive it.
class EntradaZip {
 public:
  ~EntradaZip();
  EntradaZip(EntradaZip&& outra) noexcept;
  EntradaZip& operator=(EntradaZip&& outra) noexcept;
  EntradaZip(const EntradaZip&) = delete;
  EntradaZip& operator=(const EntradaZip&) = delete;

  [[nodiscard]] static nucleo::Resultado<EntradaZip, ErroLeitura> abrir(ArquivoZip& arquivo, std::uint64_t indice);
  std::uint64_t declarado() const { return declarado_; }
  // Fills at most `capacidade` bytes; 0 at the end, once the CRC-32 matched.
  [[nodiscard]] nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade);

 private:
  EntradaZip(zip_file_t* arquivo, std::uint64_t declarado, ArquivoZip& origem)
      : arquivo_(arquivo), declarado_(declarado), origem_(&origem) {}
  zip_file_t* arquivo_;
  std::uint64_t declarado_;
  ArquivoZip* origem_;
  std::uint64_t lidos_ = 0;
  bool terminado_ = false;
};

// The whole content of a stored or deflated entry of at most `maximo` bytes, read straight from the archive's own
// descriptor without libzip, so that several threads may read entries of one archive at once. Given only when it
// is exactly the declared size, its CRC matches, the data lies inside the file and the deflate stream ends exactly
// at the end of the compressed data; nothing otherwise (EntradaZip then decides). `st` is libzip's view of the
// entry; `orcamento` bounds what these reads inflate in all and is charged before each read.
[[nodiscard]] std::optional<std::string> ler_entrada_direta(const ArquivoZip& arquivo, std::uint64_t indice,
                                                            const zip_stat_t& st, std::uint64_t maximo,
                                                            std::atomic<std::uint64_t>& orcamento);

}  // namespace fotos
