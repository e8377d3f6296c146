#pragma once
// Small fixtures for the organiser's tests: a temporary folder, source files, hand-made items and analyses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio/datas.hpp"
#include "apoio/fuso_fixo.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"
#include "fotos/modelo.hpp"
#include "fotos/organizar.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/hash.hpp"
#include "organizar/copia.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos::teste {

namespace fs = std::filesystem;

using apoio::Bytes;
using apoio::bytes_de;
using apoio::data;
using apoio::estragar;
using apoio::gravar;
using apoio::ler;
using apoio::PastaTemporaria;

inline std::string ler_texto(const fs::path& caminho) {
  const Bytes b = ler(caminho);
  return std::string(b.begin(), b.end());
}

// SOI, a JFIF APP0 of length 16, a small made-up table segment, then some "scan" bytes and EOI: enough for the
// marker walk, which never decodes. `marca` makes the content (and so the fingerprint) unique.
inline Bytes jpeg_sem_exif(std::uint8_t marca = 0) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,  0x01, 0x01, 0x00, 0x00,
             0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x04, 0x00, marca, 0xFF, 0xDA, 0x00, 0x02};
  for (int i = 0; i < 64; ++i) b.push_back(static_cast<std::uint8_t>(i * 7 + marca));
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

// An item for a file written now at `caminho` with `bytes`; fingerprint and size are those of the bytes.
inline Item item_em_disco(const fs::path& caminho, const Bytes& bytes) {
  gravar(caminho, bytes);
  Item it;
  it.nome = caminho.filename().string();
  it.onde = Disco{caminho};
  it.tamanho = bytes.size();
  it.sha256 = nucleo::hash_bytes(bytes);
  return it;
}

inline Item com_data(Item it, const DataHoraLocal& d, FonteData fonte = FonteData::nome) {
  it.data = d;
  it.fonte_data = fonte;
  return it;
}

// An analysis whose every item is kept, in item order.
inline Analise analise_de(std::vector<Item> itens) {
  Analise a;
  a.itens = std::move(itens);
  for (Indice i = 0; i < a.itens.size(); ++i) a.unicas.push_back(i);
  for (const auto& it : a.itens) ++a.resumo.por_fonte[it.fonte_data];
  a.resumo.arquivos = a.itens.size();
  return a;
}

inline std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

inline std::string frase_n(std::string_view id, std::string n) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("n", std::move(n));
  return nucleo::traduzir_frase(id, &args);
}

// A .zip with the given entries, stored uncompressed or deflated; returns the items for them (kept in the
// order given), each pointing at its entry by position.
inline std::vector<Item> criar_zip(const fs::path& caminho, const std::vector<std::pair<std::string, Bytes>>& entradas,
                                   bool comprimir = true) {
  std::vector<apoio::EntradaZip> lista;
  for (const auto& [nome, bytes] : entradas) {
    lista.push_back({nome, bytes, comprimir ? apoio::Compressao::deflate : apoio::Compressao::guardada});
  }
  apoio::gravar_zip(caminho, lista);
  std::vector<Item> itens;
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    const auto& [nome, bytes] = entradas[i];
    Item it;
    it.nome = fs::path(nome).filename().string();
    it.onde = Zip{caminho, nome, i};
    it.tamanho = bytes.size();
    it.sha256 = nucleo::hash_bytes(bytes);
    itens.push_back(std::move(it));
  }
  return itens;
}

// A path as the HTML report writes it: a line-break opportunity after each separator.
inline std::string na_pagina(std::string_view caminho) {
  std::string r;
  for (const char c : caminho) {
    r.push_back(c);
    if (c == '/') r += "<wbr>";
  }
  return r;
}

// The month folder as the run names it in the current language.
inline fs::path pasta_do_mes(std::int32_t ano, unsigned mes) {
  char mm[8];
  std::snprintf(mm, sizeof mm, "%02u", mes);
  return fs::path(std::to_string(ano)) / (std::string(mm) + " - " + frase("mes-" + std::to_string(mes)));
}

struct Rodada {
  nucleo::Resultado<ResultadoOrganizacao, Erro> resultado;
  Diario diario;
};

inline Rodada organizar_em(const Analise& a, const fs::path& destino, bool separar = false,
                           bool usar_data_arquivo = false, bool cancelado = false) {
  OpcoesOrganizar op{destino, separar, usar_data_arquivo};
  Diario diario;
  std::atomic<bool> cancelar{cancelado};
  auto progresso = Progresso::mudo();
  auto r = organizar(a, op, diario, cancelar, progresso);
  return Rodada{std::move(r), std::move(diario)};
}

// The same with `threads` copying threads (0: every copy on the run's own thread).
inline Rodada organizar_com_threads(const Analise& a, const fs::path& destino, unsigned threads) {
  Diario diario;
  std::atomic<bool> cancelar{false};
  auto progresso = Progresso::mudo();
  auto r = organizar_com(a, {destino, false, false}, diario, cancelar, progresso, threads);
  return Rodada{std::move(r), std::move(diario)};
}

// `copia` is `fonte` with some bytes put in at one place (the date segment), nothing else changed.
inline bool fonte_com_insercao(const Bytes& copia, const Bytes& fonte) {
  if (copia.size() <= fonte.size()) return false;
  const std::size_t a_mais = copia.size() - fonte.size();
  for (std::size_t p = 0; p <= fonte.size(); ++p) {
    if (p > 0 && copia[p - 1] != fonte[p - 1]) return false;
    if (std::equal(fonte.begin() + static_cast<std::ptrdiff_t>(p), fonte.end(),
                   copia.begin() + static_cast<std::ptrdiff_t>(p + a_mais))) {
      return true;
    }
  }
  return false;
}

// Every regular file under `raiz`, relative to it, sorted.
inline std::vector<std::string> arquivos_sob(const fs::path& raiz) {
  std::vector<std::string> lista;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (e.is_regular_file()) lista.push_back(fs::relative(e.path(), raiz).string());
  }
  std::sort(lista.begin(), lista.end());
  return lista;
}

inline bool algum_parcial(const fs::path& raiz) {
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (e.path().string().ends_with(".parcial")) return true;
  }
  return false;
}

// Puts system calls of the library writer back as they were when the test ends.
class TrocaChamadas {
 public:
  TrocaChamadas() : antes_(chamadas_sistema()) {}
  ~TrocaChamadas() { chamadas_sistema() = antes_; }

 private:
  ChamadasSistema antes_;
};

// The path an open descriptor refers to (for seams that fail writes to one file only).
inline std::string caminho_do_fd(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

// What another program (or a drive that lies) does right after a rename: another file, holding "outro", under the
// new name `nome` in `dir`.
inline void deixar_outro_arquivo(int dir, const char* nome) {
  ::unlinkat(dir, nome, 0);
  const int fd = ::openat(dir, nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    (void)!::write(fd, "outro", 5);
    ::close(fd);
  }
}

using FusoHorario = apoio::FusoFixo;

// A reporter that calls `antes_do_item(n)` before the run hands over its kept item n (0, 1, ...), on the run's
// thread, so a test can change the disk between two items. Those reports are the ones that name a file; the others
// (copies ending while the run waits, the last one) name none. Its clock moves a second per look, so that no report
// is held back.
inline Progresso progresso_a_cada_item(std::function<void(std::uint64_t n)> antes_do_item) {
  auto agora = std::make_shared<std::chrono::steady_clock::time_point>();
  auto entregues = std::make_shared<std::uint64_t>(0);
  return Progresso(
      [antes_do_item = std::move(antes_do_item), entregues](std::string_view, const std::string& json) {
        if (nlohmann::json::parse(json)["atual"] != "") antes_do_item((*entregues)++);
      },
      "organizando",
      [agora] {
        *agora += std::chrono::seconds(1);
        return *agora;
      });
}

}  // namespace fotos::teste
