#pragma once
// New files in the library, never replacing one: the candidate names of a free name, files created exclusively
// under a partial name and renamed once complete, whole-file writes, and the system calls behind them as a seam.
// The organiser's copies and the reports are all written through here.
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::string_view SUFIXO_PARCIAL = ".parcial";

// A file name cut into stem and extension at its last dot; a dot in first place does not count.
struct PartesDoNome {
  std::string tronco;
  std::string extensao;
};
PartesDoNome partes_do_nome(std::string_view nome_ja_seguro);

// The n-th candidate for a copy: n = 1 is "tronco.ext", n >= 2 is "tronco (n).ext", the stem shortened where the
// name would not fit the file system.
Caminho candidato_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n);

// The partial name of the n-th candidate: its name followed by ".parcial", the stem shortened further where that
// would not fit.
Caminho parcial_de_copia(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n);

// The system calls that write into the library, as a seam: tests put failing ones in their place to play a full
// disk or a file system without hard links. The run and its copying threads call them; they are set before a run.
struct ChamadasSistema {
  ssize_t (*escrever)(int fd, const void* dados, std::size_t n);
  int (*fechar)(int fd);
  int (*ligar)(const char* de, const char* para);
  ssize_t (*copiar_intervalo)(int de, int para, std::size_t n);  // copy_file_range from the current offsets
};
ChamadasSistema& chamadas_sistema();
ChamadasSistema chamadas_padrao();

inline std::error_code erro_do_sistema(int e) { return {e, std::generic_category()}; }
inline std::error_code erro_errno() { return erro_do_sistema(errno); }

// The error of a write that accepted no byte at all.
std::error_code erro_escrita_incompleta();

// Writes all of `dados` to `fd`, repeating short and interrupted writes; a write that takes 0 bytes is an error.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> escrever_tudo(int fd, const std::uint8_t* dados,
                                                                             std::size_t n);

// Closes through the seam; a failed close is an error (the last write-back may have failed).
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> fechar(int fd);

// A file created exclusively under the partial name of a free copy name in `pasta`, open for writing and reading
// back.
struct Reserva {
  PartesDoNome partes;
  std::uint64_t numero = 1;  // which candidate the partial belongs to
  Caminho parcial;
  int fd = -1;
};
// Skips candidates that exist and candidates whose partial name is taken; never truncates anything.
[[nodiscard]] nucleo::Resultado<Reserva, std::error_code> reservar_copia(const Caminho& pasta, std::string_view nome);

// Gives the partial file its final name without ever replacing a file: when the candidate is taken meanwhile,
// the next free one is used. Returns the final path.
[[nodiscard]] nucleo::Resultado<Caminho, std::error_code> dar_nome_final(const Caminho& pasta, const Reserva& reserva);

// Writes `conteudo` in one go to a file created exclusively under the partial name of `caminho`, then gives it that
// name without replacing anything. On failure the partial file is removed and `caminho` does not exist.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> gravar_arquivo_novo(const Caminho& caminho,
                                                                                   std::string_view conteudo);

// A file created exclusively under the partial name of the n-th candidate of `partes` in `pasta`, open for writing
// and reading back; when that name is taken, under the partial name of the next candidate, and so on. The
// candidates themselves are not looked at: the caller chose the n-th.
[[nodiscard]] nucleo::Resultado<Reserva, std::error_code> criar_parcial(const Caminho& pasta,
                                                                        const PartesDoNome& partes, std::uint64_t n);

// Renames `de` to `para` without ever replacing a file: EEXIST when `para` exists.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> renomear_novo(const Caminho& de, const Caminho& para);

// Creates the folder "nome", or "nome (2)", ... inside `pasta`, the first whose name is free, never entering an
// existing one.
[[nodiscard]] nucleo::Resultado<Caminho, std::error_code> criar_pasta_livre(const Caminho& pasta,
                                                                            std::string_view nome);

// A hard link to `arquivo` in `pasta` under the first free candidate of its own name (made safe); nothing when the
// file system cannot link (the caller then copies).
[[nodiscard]] std::optional<Caminho> ligar_com_nome_livre(const Caminho& arquivo, const Caminho& pasta);

}  // namespace fotos
