// The copying threads of an organisation change nothing that anyone can read afterwards: the same library, names
// and file times, journal, result and reports as a run that copies one item after the other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <random>
#include <regex>

#include <nlohmann/json.hpp>

#include "exif/exif_jpeg.hpp"
#include "fixtures_organizar.hpp"
#include "organizar/organizar_interno.hpp"

namespace fotos {
namespace {

using namespace teste;

// A collection made to collide: few names, few months, copies of the same name in one folder, a name that is
// another's partial name, JPEGs that get a date, zip entries, albums, similar groups, sources that changed or
// vanished after the analysis, and items the analysis could not read.
Analise colecao(const fs::path& origem) {
  std::mt19937 acaso(7);
  const std::vector<std::string> nomes = {"foto.jpg", "IMG_1.JPG", "foto.jpg.parcial", "foto (2).jpg",
                                          "a.png",    "v.mov",     "sem ponto"};
  std::vector<Item> itens;
  std::vector<std::pair<std::string, Bytes>> no_zip;
  for (int i = 0; i < 240; ++i) {
    const std::string& nome = nomes[acaso() % nomes.size()];
    Bytes bytes;
    if (nome.ends_with(".jpg") || nome.ends_with(".JPG")) {
      bytes = jpeg_sem_exif(static_cast<std::uint8_t>(i));
      bytes.insert(bytes.end() - 2, static_cast<std::size_t>(i), static_cast<std::uint8_t>(i));  // unique content
    } else {
      bytes = bytes_de("conteudo " + std::to_string(i));
      if (i % 17 == 0) bytes.resize(300'000 + static_cast<std::size_t>(i), 'x');  // a few larger files
    }
    if (i % 11 == 5) {
      no_zip.emplace_back("Takeout/Google Fotos/" + std::to_string(i) + "/" + nome, bytes);
      continue;
    }
    Item it = item_em_disco(origem / std::to_string(i) / nome, bytes);
    if (i % 5 != 0) it = com_data(std::move(it), data(2019, 1 + static_cast<unsigned>(acaso() % 2), 7, 10, 0, i % 60));
    if (i % 13 == 0) it.albuns = {"Viagem", "Férias: 2020"};
    itens.push_back(std::move(it));
  }
  // Two large files, proven as they are copied and taken before the smaller copies waiting, named like the small
  // files of their month.
  for (int j = 0; j < 2; ++j) {
    const Bytes grande((std::size_t{33} << 20) + static_cast<std::size_t>(j), static_cast<std::uint8_t>('g' + j));
    itens.push_back(
        com_data(item_em_disco(origem / ("grande" + std::to_string(j)) / "v.mov", grande), data(2019, 1, 7, 10, 0, j)));
  }
  for (Item& it : criar_zip(origem / "takeout.zip", no_zip)) {
    itens.push_back(com_data(std::move(it), data(2019, 2, 1)));
  }
  Analise a = analise_de(std::move(itens));
  // Three similar groups; the kept photo is the first of each.
  for (Indice g = 0; g < 3; ++g) {
    GrupoParecidas grupo;
    grupo.fica = 30 * g + 1;
    grupo.outras = {30 * g + 2, 30 * g + 3};
    a.parecidas.push_back(grupo);
  }
  // Sources changed or gone since the analysis.
  for (Indice k : {Indice{4}, Indice{40}, Indice{77}}) {
    const fs::path caminho = std::get<Disco>(a.itens[k].onde).caminho.caminho();
    if (k == 40) {
      fs::remove(caminho);
    } else {
      std::ofstream(caminho, std::ios::binary | std::ios::app) << "mudou";
    }
  }
  // Two items the analysis could not read, not kept.
  for (int i = 0; i < 2; ++i) {
    Item ruim;
    ruim.nome = "ruim" + std::to_string(i) + ".jpg";
    ruim.onde = Disco{origem / ruim.nome};
    ruim.erro = "Permission denied";
    a.itens.push_back(ruim);
  }
  return a;
}

// Everything a run leaves: every file of the library with its bytes and modification time, and the texts of its
// journal and reports with the library's own folder and the times of the journal taken out.
struct Marca {
  std::map<std::string, std::pair<Bytes, std::int64_t>> arquivos;
  std::vector<std::string> textos;
};

Marca marca_de(const Rodada& r) {
  const fs::path raiz = r.resultado->pasta;
  const std::regex hora(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  auto limpar = [&](std::string t) {
    for (const std::string& r : {raiz.string(), na_pagina(raiz.string())}) {
      for (std::size_t p; (p = t.find(r)) != std::string::npos;) t.replace(p, r.size(), "RAIZ");
    }
    return std::regex_replace(t, hora, "HORA");
  };
  Marca m;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (!e.is_regular_file()) continue;
    const std::string nome = fs::relative(e.path(), raiz).string();
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    const bool relatorio = e.path().parent_path() == raiz;
    // Copies of dated items carry the photo's time (all before 2020 here); the others the time of the copy.
    const std::int64_t mtime = st.st_mtim.tv_sec < 1577836800 ? st.st_mtim.tv_sec : -1;
    Bytes conteudo = relatorio ? bytes_de(limpar(ler_texto(e.path()))) : ler(e.path());
    if (conteudo.size() > (std::size_t{1} << 20))
      conteudo = bytes_de(nucleo::hash_bytes(conteudo));  // large: kept short
    m.arquivos[nome] = {std::move(conteudo), relatorio ? 0 : mtime};
  }
  const ResultadoOrganizacao& res = *r.resultado;
  m.textos.push_back(limpar(res.relatorio.string()));
  for (auto n :
       {res.copiadas, res.bytes, res.datas_gravadas, res.datas_ajustadas, res.sem_data, res.para_revisar, res.albuns}) {
    m.textos.push_back(std::to_string(n));
  }
  for (const auto& p : res.problemas) m.textos.push_back(limpar(p.item + " | " + p.motivo));
  for (const auto& e : r.diario.entradas) m.textos.push_back(e.tag + " | " + limpar(e.texto));
  return m;
}

TEST(OrganizacaoParalela, MesmaBibliotecaMesmoDiarioMesmosRelatorios) {
  FusoHorario fuso("America/Argentina/Buenos_Aires");
  PastaTemporaria tmp;
  const Analise a = colecao(tmp / "origem");
  std::optional<Marca> um;
  for (const unsigned threads : {0u, 1u, 3u, 8u}) {
    Diario diario;
    std::atomic<bool> cancelar{false};
    auto progresso = Progresso::mudo();
    const fs::path destino = tmp / ("destino-" + std::to_string(threads));
    auto r = organizar_com(a, {destino, true, true}, diario, cancelar, progresso, threads);
    ASSERT_TRUE(r.ok()) << threads;
    const Rodada rodada{std::move(r), std::move(diario)};
    Marca m = marca_de(rodada);
    // Copies of foto.jpg.parcial are named like it; no other name ends so.
    for (const auto& [nome, _] : m.arquivos) {
      if (nome.ends_with(".parcial")) {
        EXPECT_TRUE(fs::path(nome).filename().string().starts_with("foto.jpg")) << nome;
      }
      EXPECT_FALSE(nome.ends_with(".parcial.parcial")) << nome;
    }
    if (!um) {
      // The collection does what it was made for.
      EXPECT_GT(rodada.resultado->datas_gravadas, 20u);
      EXPECT_GT(rodada.resultado->albuns, 1u);
      EXPECT_EQ(rodada.resultado->para_revisar, 6u);
      EXPECT_EQ(rodada.resultado->problemas.size(), 5u);  // two changed, one gone, two unreadable
      EXPECT_TRUE(m.arquivos.contains((pasta_do_mes(2019, 1) / "foto (3).jpg").string()));
      EXPECT_TRUE(m.arquivos.contains((pasta_do_mes(2019, 1) / "foto.jpg.parcial").string()));
      um = std::move(m);
      continue;
    }
    EXPECT_EQ(m.textos, um->textos) << threads;
    ASSERT_EQ(m.arquivos.size(), um->arquivos.size()) << threads;
    for (const auto& [nome, conteudo] : um->arquivos) {
      const auto it = m.arquivos.find(nome);
      ASSERT_NE(it, m.arquivos.end()) << nome << " with " << threads << " threads";
      EXPECT_EQ(it->second, conteudo) << nome << " with " << threads << " threads";
    }
  }
}

// A stop asked for while the run is under way (here when item 100 is reported): the result and relatorio.json say the
// run was stopped, and count as not copied exactly the kept items that are neither in the library nor a problem.
TEST(OrganizacaoParalela, ParadaNoMeioContaOQueFicouSemCopia) {
  FusoHorario fuso("America/Argentina/Buenos_Aires");
  PastaTemporaria tmp;
  const Analise a = colecao(tmp / "origem");
  const std::uint64_t total = a.unicas.size();
  constexpr std::uint64_t PARAR_EM = 100;
  for (const unsigned threads : {0u, 1u, 3u, 8u}) {
    Diario diario;
    std::atomic<bool> cancelar{false};
    // A clock that moves a second per reading, so the throttle lets every report through.
    auto agora = std::chrono::steady_clock::now();
    // The reports that name a file come before each item is handed over: the one of item 100 stops the run.
    std::uint64_t entregues = 0;
    Progresso progresso(
        [&](std::string_view, const std::string& p) {
          if (nlohmann::json::parse(p)["atual"] != "" && entregues++ == PARAR_EM) cancelar.store(true);
        },
        "organizando", [&] { return agora += std::chrono::seconds(1); });
    auto r = organizar_com(a, {tmp / ("destino-" + std::to_string(threads)), true, true}, diario, cancelar, progresso,
                           threads);
    ASSERT_TRUE(r.ok()) << threads;
    EXPECT_TRUE(r->interrompida) << threads;
    // The two items the analysis could not read are listed last; they are not kept items.
    ASSERT_GE(r->problemas.size(), 2u) << threads;
    const std::uint64_t falhas = r->problemas.size() - 2;
    EXPECT_EQ(r->copiadas + r->para_revisar + falhas + r->nao_copiadas, total) << threads;
    // Nothing from the item being reported on was begun; with no copying threads, everything before it was.
    EXPECT_GE(r->nao_copiadas, total - PARAR_EM) << threads;
    if (threads == 0) {
      EXPECT_EQ(r->nao_copiadas, total - PARAR_EM);
      EXPECT_GT(falhas, 0u);
    }
    const auto json = nlohmann::json::parse(ler_texto(r->pasta / "relatorio.json"));
    EXPECT_EQ(json["resultado"]["interrompida"], true) << threads;
    EXPECT_EQ(json["resultado"]["nao_copiadas"], r->nao_copiadas) << threads;
    std::uint64_t sem_copia = 0;
    for (const auto& foto : json["fotos"]) sem_copia += foto["copia"].is_null() ? 1 : 0;
    EXPECT_EQ(sem_copia, r->nao_copiadas + falhas) << threads;
  }
}

// A disk that changes the byte at one offset of a copy with a date: inside the inserted segment, before it, after
// it, whichever of the copy's writes carries it. The reports (in the library's own folder, beside the dated
// folders) are left alone.
std::size_t g_estragar_em = 0;
bool copia_parcial(int fd) {
  const fs::path p = caminho_do_fd(fd);
  return p.string().ends_with(".parcial") && !fs::exists(p.parent_path() / "2009") &&
         !fs::exists(p.parent_path() / "2019");
}
ssize_t escrever_estragando(int fd, const void* d, std::size_t n) {
  const off_t antes = ::lseek(fd, 0, SEEK_CUR);
  const auto alvo = static_cast<off_t>(g_estragar_em);
  if (!copia_parcial(fd) || antes < 0 || alvo < antes || alvo >= antes + static_cast<off_t>(n)) {
    return ::write(fd, d, n);
  }
  Bytes copia(static_cast<const std::uint8_t*>(d), static_cast<const std::uint8_t*>(d) + n);
  copia[static_cast<std::size_t>(alvo - antes)] ^= 0x01;
  return ::write(fd, copia.data(), n);
}

TEST(OrganizacaoParalela, CopiaComDataEstragadaNoDiscoNaoFica) {
  // The segment goes in at offset 20 and is 106 bytes long.
  for (const std::size_t onde :
       {std::size_t{5}, std::size_t{20}, std::size_t{90}, std::size_t{125}, std::size_t{126}, std::size_t{150}}) {
    TrocaChamadas troca;
    g_estragar_em = onde;
    chamadas_sistema().escrever = &escrever_estragando;
    PastaTemporaria tmp;
    const Analise a = analise_de(
        {com_data(item_em_disco(tmp / "origem" / "IMG_1.JPG", jpeg_sem_exif(3)), data(2009, 3, 7), FonteData::nome)});
    for (const unsigned threads : {0u, 2u}) {
      Diario diario;
      std::atomic<bool> cancelar{false};
      auto progresso = Progresso::mudo();
      auto r = organizar_com(a, {tmp / std::to_string(threads), false, false}, diario, cancelar, progresso, threads);
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r->copiadas, 0u) << onde;
      EXPECT_EQ(r->datas_gravadas, 0u) << onde;
      ASSERT_EQ(r->problemas.size(), 1u) << onde;
      EXPECT_EQ(r->problemas[0].motivo, frase("erro-copia-nao-verificada")) << onde;
      EXPECT_FALSE(algum_parcial(r->pasta)) << onde;
      EXPECT_FALSE(fs::exists(r->pasta / pasta_do_mes(2009, 3) / "IMG_1.JPG")) << onde;
    }
  }
}

// A large copy is read back while the kernel writes it: a whole copy passes, a byte changed on its way to the disk
// (after the part already read back, or before it) fails it, and without copies in the kernel it is streamed.
ssize_t copiar_estragando(int de, int para, std::size_t n) {
  const off_t antes = ::lseek(para, 0, SEEK_CUR);
  const ssize_t r = ::copy_file_range(de, nullptr, para, nullptr, n, 0);
  const off_t alvo = static_cast<off_t>(g_estragar_em);
  if (r > 0 && g_estragar_em > 0 && alvo >= antes && alvo < antes + r) {
    std::uint8_t b = 0;
    if (::pread(para, &b, 1, alvo) == 1) {
      b ^= 0x01;
      (void)!::pwrite(para, &b, 1, alvo);
    }
  }
  return r;
}

ssize_t sem_copia_no_nucleo(int, int, std::size_t) {
  errno = EXDEV;
  return -1;
}

TEST(OrganizacaoParalela, CopiaGrandeProvadaEnquantoEscrita) {
  constexpr std::size_t MIB = std::size_t{1} << 20;
  struct Caso {
    const char* nome;
    ssize_t (*copiar)(int, int, std::size_t);
    std::size_t estragar_em;  // 0: nothing changed
    bool fica;
  };
  const Caso casos[] = {
      {"inteira", &copiar_estragando, 0, true},
      {"estragada no comeco", &copiar_estragando, 5, false},
      {"estragada no fim", &copiar_estragando, 40 * MIB - 3, false},
      {"sem copia no nucleo", &sem_copia_no_nucleo, 0, true},
  };
  PastaTemporaria tmp;
  Bytes grande(40 * MIB);
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  const Item it = com_data(item_em_disco(tmp / "origem" / "v.mov", grande), data(2019, 5, 5));
  for (const Caso& c : casos) {
    TrocaChamadas troca;
    g_estragar_em = c.estragar_em;
    chamadas_sistema().copiar_intervalo = c.copiar;
    for (const unsigned threads : {0u, 2u}) {
      Diario diario;
      std::atomic<bool> cancelar{false};
      auto progresso = Progresso::mudo();
      const fs::path destino = tmp / (std::string(c.nome) + std::to_string(threads));
      auto r = organizar_com(analise_de({it}), {destino, false, false}, diario, cancelar, progresso, threads);
      ASSERT_TRUE(r.ok()) << c.nome;
      EXPECT_EQ(r->copiadas, c.fica ? 1u : 0u) << c.nome;
      EXPECT_FALSE(algum_parcial(r->pasta)) << c.nome;
      const fs::path copia = r->pasta / pasta_do_mes(2019, 5) / "v.mov";
      if (c.fica) {
        EXPECT_TRUE(ler(copia) == grande) << c.nome;
      } else {
        ASSERT_EQ(r->problemas.size(), 1u) << c.nome;
        // The source still is what the analysis saw: the destination is to blame, not the photo.
        EXPECT_EQ(r->problemas[0].motivo, frase("erro-copia-nao-verificada")) << c.nome;
        EXPECT_FALSE(fs::exists(copia)) << c.nome;
      }
    }
  }
}

// The source changes in place (same size) as the kernel copies it.
ssize_t copiar_mudando_a_fonte(int de, int para, std::size_t n) {
  const int fonte = ::open(caminho_do_fd(de).c_str(), O_WRONLY | O_CLOEXEC);
  if (fonte >= 0) {
    (void)!::pwrite(fonte, "?", 1, 3);
    ::close(fonte);
  }
  return ::copy_file_range(de, nullptr, para, nullptr, n, 0);
}

// A copy read back that is not what it should be: when the source, read again, still is what the analysis saw,
// the destination did not keep what it was given; otherwise the photo changed.
TEST(OrganizacaoParalela, LeituraDeVoltaDiferenteCulpaODestinoOuAFonte) {
  struct Caso {
    const char* nome;
    ssize_t (*copiar)(int, int, std::size_t);
    ssize_t (*escrever)(int, const void*, std::size_t);
    const char* frase;
  };
  const Caso casos[] = {
      {"no nucleo, destino estraga", &copiar_estragando, &escrever_estragando, "erro-copia-nao-verificada"},
      {"em fluxo, destino estraga", &sem_copia_no_nucleo, &escrever_estragando, "erro-copia-nao-verificada"},
      {"no nucleo, fonte muda", &copiar_mudando_a_fonte, chamadas_padrao().escrever, "erro-mudou"},
  };
  PastaTemporaria tmp;
  Bytes bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  for (const Caso& c : casos) {
    for (const unsigned threads : {0u, 2u}) {
      const fs::path aqui = tmp / (std::string(c.nome) + std::to_string(threads));
      const Item it = com_data(item_em_disco(aqui / "origem" / "v.mov", bytes), data(2019, 5, 5));
      TrocaChamadas troca;
      g_estragar_em = 3;
      chamadas_sistema().copiar_intervalo = c.copiar;
      chamadas_sistema().escrever = c.escrever;
      Diario diario;
      std::atomic<bool> cancelar{false};
      auto progresso = Progresso::mudo();
      auto r = organizar_com(analise_de({it}), {aqui / "destino", false, false}, diario, cancelar, progresso, threads);
      ASSERT_TRUE(r.ok()) << c.nome;
      EXPECT_EQ(r->copiadas, 0u) << c.nome;
      ASSERT_EQ(r->problemas.size(), 1u) << c.nome;
      EXPECT_EQ(r->problemas[0].motivo, frase(c.frase)) << c.nome << " with " << threads << " threads";
      EXPECT_FALSE(algum_parcial(r->pasta)) << c.nome;
      EXPECT_FALSE(fs::exists(r->pasta / pasta_do_mes(2019, 5) / "v.mov")) << c.nome;
    }
  }
}

}  // namespace
}  // namespace fotos
