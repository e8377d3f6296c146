#include "zip/arquivo.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#include "base/abrir.hpp"
#include "base/bytes.hpp"

namespace fotos {
namespace {

constexpr const char* TEXTO_CRC = "Invalid checksum";
constexpr const char* TEXTO_MAIOR = "File is larger than its declared uncompressed size";
constexpr const char* TEXTO_MENOR = "File is smaller than its declared uncompressed size";
constexpr const char* TEXTO_NAO_COMUM = "Not a regular file";
constexpr const char* TEXTO_SOBREPOSTA = "Entry data overlaps another entry of the archive";
constexpr const char* TEXTO_RAZAO = "Archive inflates beyond any real compression ratio";

constexpr std::uint32_t ASSINATURA_LOCAL = 0x04034b50;
constexpr std::uint64_t CABECALHO_LOCAL = 30;

std::string texto_zip(zip_error_t* erro) {
  if (zip_error_code_zip(erro) == ZIP_ER_CRC) return TEXTO_CRC;
  return zip_error_strerror(erro);
}

// libzip's error as a read error: the system's error number where libzip has one, else the phrase of the fault.
ErroLeitura erro_zip(zip_error_t* erro) {
  const int codigo = zip_error_code_zip(erro);
  if (zip_error_system_type(erro) == ZIP_ET_SYS && zip_error_code_system(erro) != 0)
    return ErroLeitura::do_sistema(zip_error_code_system(erro));
  std::string_view frase;
  switch (codigo) {
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA: frase = "falha-zip-danificado"; break;
    case ZIP_ER_EOF: frase = "falha-zip-cortado"; break;
    case ZIP_ER_COMPNOTSUPP: frase = "falha-zip-compressao"; break;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: frase = "falha-zip-senha"; break;
    case ZIP_ER_MEMORY: frase = "falha-memoria"; break;
    default: break;
  }
  return ErroLeitura::propria(frase, texto_zip(erro));
}

ErroLeitura erro_proprio(std::string_view frase, const char* texto) { return ErroLeitura::propria(frase, texto); }

bool pread_tudo(int fd, void* destino, std::size_t n, std::uint64_t pos) {
  auto* p = static_cast<char*>(destino);
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(pos));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
    pos += static_cast<std::uint64_t>(r);
  }
  return true;
}

// The archive's bytes as read from its file, with a few bytes of its central directory replaced: libzip reads
// through this when the archive must be read other than it is written.
struct FonteRemendada {
  int fd = -1;
  std::uint64_t tamanho = 0;
  std::uint64_t pos = 0;
  std::vector<std::pair<std::uint64_t, std::uint8_t>> remendos;  // position in the file, byte read there; in order
  zip_error_t erro{};
};

zip_int64_t ler_remendada(void* estado, void* dados, zip_uint64_t n, zip_source_cmd_t comando) {
  auto* f = static_cast<FonteRemendada*>(estado);
  switch (comando) {
    case ZIP_SOURCE_OPEN: f->pos = 0; return 0;
    case ZIP_SOURCE_READ: {
      auto* p = static_cast<std::uint8_t*>(dados);
      n = std::min<zip_uint64_t>(n, f->pos < f->tamanho ? f->tamanho - f->pos : 0);
      zip_uint64_t feitos = 0;
      while (feitos < n) {
        const ssize_t r = ::pread(f->fd, p + feitos, n - feitos, static_cast<off_t>(f->pos + feitos));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
          zip_error_set(&f->erro, ZIP_ER_READ, errno);
          return -1;
        }
        if (r == 0) break;
        feitos += static_cast<zip_uint64_t>(r);
      }
      // The replaced bytes are in file order: only those inside this read are visited.
      const std::pair<std::uint64_t, std::uint8_t> inicio{f->pos, 0};
      for (auto r = std::lower_bound(f->remendos.begin(), f->remendos.end(), inicio);
           r != f->remendos.end() && r->first < f->pos + feitos; ++r) {
        p[r->first - f->pos] = r->second;
      }
      f->pos += feitos;
      return static_cast<zip_int64_t>(feitos);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      if (n < sizeof(zip_stat_t)) {
        zip_error_set(&f->erro, ZIP_ER_INVAL, 0);
        return -1;
      }
      auto* st = static_cast<zip_stat_t*>(dados);
      zip_stat_init(st);
      st->size = f->tamanho;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&f->erro, dados, n);
    case ZIP_SOURCE_FREE:
      ::close(f->fd);
      zip_error_fini(&f->erro);
      delete f;
      return 0;
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t nova = zip_source_seek_compute_offset(f->pos, f->tamanho, dados, n, &f->erro);
      if (nova < 0) return -1;
      f->pos = static_cast<std::uint64_t>(nova);
      return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(f->pos);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default: zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// libzip refuses a whole archive when one entry's name is said to be UTF-8 and is not (an archiver's slip). Read
// with that flag cleared on those entries' central records, the others are read as they are; nullptr when there
// is no such entry or libzip still refuses it (`codigo` then says why). `fd` stays the caller's.
zip_t* abrir_sem_nomes_invalidos(int fd, std::uint64_t tamanho, const std::vector<LocalZip>& locais, int& codigo) {
  auto* f = new FonteRemendada;
  zip_error_init(&f->erro);
  f->tamanho = tamanho;
  for (const LocalZip& l : locais) {
    if (!l.nome_invalido) continue;
    std::uint8_t bandeiras[2];
    if (!pread_tudo(fd, bandeiras, sizeof bandeiras, l.pos_bandeiras)) break;
    f->remendos.emplace_back(l.pos_bandeiras + 1, static_cast<std::uint8_t>(bandeiras[1] & ~0x08));
  }
  f->fd = f->remendos.empty() ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (f->fd < 0) {
    zip_error_fini(&f->erro);
    delete f;
    return nullptr;
  }
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_function_create(&ler_remendada, f, &erro);
  if (!fonte) {
    ::close(f->fd);
    zip_error_fini(&f->erro);
    delete f;
    zip_error_fini(&erro);
    return nullptr;
  }
  zip_t* za = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
  if (!za) {
    zip_source_free(fonte);
    codigo = zip_error_code_zip(&erro);
  }
  zip_error_fini(&erro);
  return za;
}

}  // namespace

// ---- the archive ----------------------------------------------------------------------------------------------

ArquivoZip::~ArquivoZip() {
  if (zip_) zip_discard(zip_);
  if (descritor_ >= 0) ::close(descritor_);
}

ArquivoZip::ArquivoZip(ArquivoZip&& outro) noexcept
    : zip_(std::exchange(outro.zip_, nullptr)),
      tamanho_(outro.tamanho_),
      sobrepostas_(std::move(outro.sobrepostas_)),
      nomes_invalidos_(std::move(outro.nomes_invalidos_)),
      locais_(std::move(outro.locais_)),
      descritor_(std::exchange(outro.descritor_, -1)),
      limite_(outro.limite_),
      inflados_(outro.inflados_) {}

ArquivoZip& ArquivoZip::operator=(ArquivoZip&& outro) noexcept {
  if (this != &outro) {
    ArquivoZip velho(std::move(*this));
    zip_ = std::exchange(outro.zip_, nullptr);
    tamanho_ = outro.tamanho_;
    sobrepostas_ = std::move(outro.sobrepostas_);
    nomes_invalidos_ = std::move(outro.nomes_invalidos_);
    locais_ = std::move(outro.locais_);
    descritor_ = std::exchange(outro.descritor_, -1);
    limite_ = outro.limite_;
    inflados_ = outro.inflados_;
  }
  return *this;
}

bool ArquivoZip::gastar(std::uint64_t n) {
  if (n > limite_ - inflados_) {
    inflados_ = limite_;
    return false;
  }
  inflados_ += n;
  return true;
}

ErroLeitura erro_de_abertura(ErroZip erro) {
  if (erro.sistema != 0) return ErroLeitura::do_sistema(erro.sistema);
  if (erro.zip == ZIP_ER_OK) return erro_proprio("falha-nao-e-arquivo", TEXTO_NAO_COMUM);
  std::string_view frase;
  if (erro.zip == ZIP_ER_NOZIP || erro.zip == ZIP_ER_INCONS) frase = "falha-zip-danificado";
  if (erro.zip == ZIP_ER_EOF) frase = "falha-zip-cortado";
  return ErroLeitura::propria(frase, std::move(erro.texto));
}

nucleo::Resultado<ArquivoZip, ErroZip> abrir_zip(const std::string& caminho, bool leitura_direta) {
  auto aberto = abrir_regular(caminho.c_str());
  if (!aberto) {
    const int erro = aberto.erro();
    return nucleo::Falha{ErroZip{
        ZIP_ER_OK, erro == 0 ? TEXTO_NAO_COMUM : std::error_code(erro, std::generic_category()).message(), erro}};
  }
  const int fd = aberto->fd;
  ArquivoZip a;
  a.tamanho_ = aberto->tamanho;
  a.locais_ = locais_das_entradas(fd, a.tamanho_);
  a.sobrepostas_ = entradas_sobrepostas(a.locais_);
  a.limite_ = a.tamanho_ > UINT64_MAX / RAZAO_MAXIMA_INFLACAO ? UINT64_MAX : a.tamanho_ * RAZAO_MAXIMA_INFLACAO;
  if (leitura_direta) a.descritor_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  int codigo = 0;
  // libzip reads through a stdio stream on the descriptor (glibc buffers it by 8 KiB), and owns the descriptor
  // from here on when it succeeds.
  a.zip_ = zip_fdopen(fd, ZIP_RDONLY, &codigo);
  if (!a.zip_ && codigo == ZIP_ER_INCONS) {
    a.zip_ = abrir_sem_nomes_invalidos(fd, a.tamanho_, a.locais_, codigo);
    if (a.zip_) {
      ::close(fd);
      a.nomes_invalidos_.resize(a.locais_.size());
      for (std::size_t i = 0; i < a.locais_.size(); ++i) a.nomes_invalidos_[i] = a.locais_[i].nome_invalido;
    }
  }
  if (!a.zip_) {
    // A file that begins with an entry's header but has no end of its directory is an archive cut short (an
    // interrupted download leaves one): libzip calls it no archive at all, which points at the wrong file. It is
    // an inconsistent archive, to be downloaded again.
    std::uint8_t inicio[4];
    if (codigo == ZIP_ER_NOZIP && pread_tudo(fd, inicio, sizeof inicio, 0) && le32(inicio, 0) == ASSINATURA_LOCAL) {
      codigo = ZIP_ER_INCONS;
    }
    ::close(fd);
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    std::string texto = texto_zip(&erro);
    const int sistema = zip_error_system_type(&erro) == ZIP_ET_SYS ? zip_error_code_system(&erro) : 0;
    zip_error_fini(&erro);
    return nucleo::Falha{ErroZip{codigo, std::move(texto), sistema}};
  }
  // Our reading of the directory must agree with libzip's, or it tells nothing.
  if (static_cast<zip_int64_t>(a.sobrepostas_.size()) != zip_get_num_entries(a.zip_, 0)) {
    a.sobrepostas_.clear();
    a.locais_.clear();
  }
  if (a.descritor_ < 0) a.locais_.clear();
  return a;
}

// ---- one entry through libzip -----------------------------------------------------------------------------------

EntradaZip::~EntradaZip() {
  if (arquivo_) zip_fclose(arquivo_);
}

EntradaZip::EntradaZip(EntradaZip&& outra) noexcept
    : arquivo_(std::exchange(outra.arquivo_, nullptr)),
      declarado_(outra.declarado_),
      origem_(outra.origem_),
      lidos_(outra.lidos_),
      terminado_(outra.terminado_) {}

EntradaZip& EntradaZip::operator=(EntradaZip&& outra) noexcept {
  if (this != &outra) {
    if (arquivo_) zip_fclose(arquivo_);
    arquivo_ = std::exchange(outra.arquivo_, nullptr);
    declarado_ = outra.declarado_;
    origem_ = outra.origem_;
    lidos_ = outra.lidos_;
    terminado_ = outra.terminado_;
  }
  return *this;
}

nucleo::Resultado<EntradaZip, ErroLeitura> EntradaZip::abrir(ArquivoZip& arquivo, std::uint64_t indice) {
  zip_t* za = arquivo.zip();
  if (arquivo.sobreposta(indice)) return nucleo::Falha{erro_proprio("falha-zip-suspeito", TEXTO_SOBREPOSTA)};
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, indice, 0, &st) != 0) return nucleo::Falha{erro_zip(zip_get_error(za))};
  if ((st.valid & ZIP_STAT_SIZE) == 0) return nucleo::Falha{erro_zip(zip_get_error(za))};
  zip_file_t* entrada = zip_fopen_index(za, indice, 0);
  if (!entrada) return nucleo::Falha{erro_zip(zip_get_error(za))};
  return EntradaZip(entrada, st.size, arquivo);
}

nucleo::Resultado<std::size_t, ErroLeitura> EntradaZip::ler(std::uint8_t* buffer, std::size_t capacidade) {
  if (terminado_ || capacidade == 0) return std::size_t{0};
  const std::uint64_t restante = declarado_ - lidos_;
  if (restante == 0) {
    // The declared size is reached: one more byte means the entry lies about its size; none lets libzip finish
    // the entry and check its CRC-32.
    std::uint8_t sobra = 0;
    const zip_int64_t n = zip_fread(arquivo_, &sobra, 1);
    if (n < 0) return nucleo::Falha{erro_zip(zip_file_get_error(arquivo_))};
    if (n > 0) return nucleo::Falha{erro_proprio("falha-zip-danificado", TEXTO_MAIOR)};
    terminado_ = true;
    return std::size_t{0};
  }
  const auto pedido = static_cast<zip_uint64_t>(std::min<std::uint64_t>(capacidade, restante));
  const zip_int64_t n = zip_fread(arquivo_, buffer, pedido);
  if (n < 0) return nucleo::Falha{erro_zip(zip_file_get_error(arquivo_))};
  if (n == 0) return nucleo::Falha{erro_proprio("falha-zip-cortado", TEXTO_MENOR)};
  lidos_ += static_cast<std::uint64_t>(n);
  if (!origem_->gastar(static_cast<std::uint64_t>(n)))
    return nucleo::Falha{erro_proprio("falha-zip-suspeito", TEXTO_RAZAO)};
  return static_cast<std::size_t>(n);
}

// ---- one entry straight from the file ----------------------------------------------------------------------------

std::optional<std::string> ler_entrada_direta(const ArquivoZip& a, std::uint64_t indice, const zip_stat_t& st,
                                              std::uint64_t maximo, std::atomic<std::uint64_t>& orcamento) {
  constexpr zip_uint64_t precisos = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
  if ((st.valid & precisos) != precisos) return std::nullopt;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return std::nullopt;
  const auto& locais = a.locais();
  if (indice >= locais.size() || locais[indice].comprimido != st.comp_size) return std::nullopt;
  const std::uint64_t declarado = st.size;
  const std::uint64_t comprimido = st.comp_size;
  if (declarado > maximo) return std::nullopt;
  if (st.comp_method == ZIP_CM_STORE) {
    if (comprimido != declarado) return std::nullopt;
  } else if (st.comp_method == ZIP_CM_DEFLATE) {
    // An honest deflate stream is never much longer than its data (5 bytes per stored block of 64 KiB at worst).
    if (comprimido > declarado + declarado / 1024 + 1024) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // What this read may inflate is taken from the budget first.
  for (std::uint64_t resta = orcamento.load();;) {
    if (resta < declarado) return std::nullopt;
    if (orcamento.compare_exchange_weak(resta, resta - declarado)) break;
  }
  const std::uint64_t local = locais[indice].offset;
  const std::uint64_t tamanho = a.tamanho();
  std::uint8_t cabecalho[CABECALHO_LOCAL];
  if (local > tamanho || tamanho - local < CABECALHO_LOCAL ||
      !pread_tudo(a.descritor(), cabecalho, sizeof cabecalho, local))
    return std::nullopt;
  if (le32(cabecalho, 0) != ASSINATURA_LOCAL) return std::nullopt;
  const std::uint64_t dados = local + CABECALHO_LOCAL + le16(cabecalho, 26) + le16(cabecalho, 28);
  if (dados > tamanho || tamanho - dados < comprimido) return std::nullopt;
  std::string bruto(static_cast<std::size_t>(comprimido), '\0');
  if (!pread_tudo(a.descritor(), bruto.data(), bruto.size(), dados)) return std::nullopt;
  std::string conteudo;
  if (st.comp_method == ZIP_CM_STORE) {
    conteudo = std::move(bruto);
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    conteudo.resize(static_cast<std::size_t>(declarado) + 1);  // one byte more tells a longer stream
    z.next_in = reinterpret_cast<Bytef*>(bruto.data());
    z.avail_in = static_cast<uInt>(bruto.size());
    z.next_out = reinterpret_cast<Bytef*>(conteudo.data());
    z.avail_out = static_cast<uInt>(conteudo.size());
    const int r = inflate(&z, Z_FINISH);
    const bool inteiro = r == Z_STREAM_END && z.avail_in == 0 && z.total_out == declarado;
    inflateEnd(&z);
    if (!inteiro) return std::nullopt;
    conteudo.resize(static_cast<std::size_t>(declarado));
  }
  const auto crc =
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(conteudo.data()), static_cast<uInt>(conteudo.size()));
  if (crc != st.crc) return std::nullopt;
  return conteudo;
}

}  // namespace fotos
