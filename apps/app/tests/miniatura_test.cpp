// miniatura: which items get no thumbnail, and real thumbnails from files and archive entries.
#include "apoio.hpp"
#include "imagens_teste.hpp"
#include "internos.hpp"

namespace {

using nlohmann::json;

// Turns the base64 of a reply back into JPEG bytes so that tamanho can read the picture's size. It
// stops at the first character outside the alphabet, which is how the '=' padding ends it. For
// "Zg==", the values 25 and 32 make 12 bits, the top eight give 102 ('f'), and the four left over
// are dropped.
std::vector<std::uint8_t> de_base64(std::string_view texto) {
  auto valor = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
  };
  std::vector<std::uint8_t> bytes;
  std::uint32_t acumulado = 0;
  int bits = 0;
  for (char c : texto) {
    const int v = valor(c);
    if (v < 0) break;
    // Bits already written out are never masked off: they move up and fall off the unsigned 32-bit
    // value, and the cast to a byte below keeps only the eight wanted.
    acumulado = (acumulado << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acumulado >> bits));
    }
  }
  return bytes;
}

TEST(Base64, AlfabetoPadraoComPreenchimento) {
  // Lengths 0 to 6 cover each remainder of a division by three: one byte left over gives two '=',
  // two give one, none gives no padding.
  const std::pair<std::string, std::string> casos[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [entrada, saida] : casos) {
    const std::vector<std::uint8_t> bytes(entrada.begin(), entrada.end());
    EXPECT_EQ(qorvel_photos_app::base64(bytes), saida);
  }
  // These 24 bits split into 62, 63, 62, 63, the two symbols the words above never produce; a
  // URL-safe alphabet would fail here.
  const std::vector<std::uint8_t> altos = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(qorvel_photos_app::base64(altos), "+/+/");
  EXPECT_EQ(qorvel_photos_app::data_url_jpeg(altos), "data:image/jpeg;base64,+/+/");
}

// Tests write files into `pasta`, open items made from them with abrir, then ask by index, which
// is the position in the vector given to abrir.
struct Miniatura : ::testing::Test {
  teste::PastaTemporaria pasta;
  teste::Registro registro;
  qorvel_photos_app::Servicos servicos = teste::servicos_em_linha(registro);
  qorvel_photos_app::Estado estado;
  std::vector<std::uint8_t> jpeg = teste::jpeg_gradiente(640, 480);

  // The item is not part of the analysis until abrir gets it, so a test may still change its
  // fields, or the file behind it, in between.
  fotos::Item no_disco(const std::string& nome) {
    teste::gravar(pasta.caminho() / nome, jpeg);
    fotos::Item i = teste::item(nome);
    i.onde = fotos::Disco{pasta.caminho() / nome};
    i.tamanho = jpeg.size();
    return i;
  }
  // Replaces whatever analysis was open. The guard lasts only for this call, so it is not held
  // when a test then asks for a thumbnail.
  void abrir(std::vector<fotos::Item> itens) {
    auto g = estado.analise->travar();
    g.analise().emplace().itens = std::move(itens);
  }
  qorvel_photos_app::Resposta miniatura(std::uint64_t indice) {
    return teste::chamar(estado, servicos, "miniatura", {{"indice", indice}});
  }
  // The thumbnail's size, or {0, 0} for a null reply.
  std::pair<unsigned, unsigned> tamanho(std::uint64_t indice) {
    const auto r = miniatura(indice);
    EXPECT_TRUE(r.ok) << r.json;
    const auto j = teste::ler(r.json);
    if (j.is_null()) return {0, 0};
    const auto texto = j.get<std::string>();
    const std::string prefixo = "data:image/jpeg;base64,";
    EXPECT_EQ(texto.rfind(prefixo, 0), 0u);
    // de_base64 accepts text without padding, so its absence would go unnoticed without this
    // check.
    EXPECT_EQ((texto.size() - prefixo.size()) % 4, 0u);
    return teste::tamanho_jpeg(de_base64(std::string_view(texto).substr(prefixo.size())));
  }
};

TEST_F(Miniatura, MiniaturaDeVerdadeCabeNaCaixa) {
  abrir({no_disco("foto.jpg")});
  // 640 x 480 is halved to fit a box of 320 a side, keeping its proportions.
  EXPECT_EQ(tamanho(0), (std::pair<unsigned, unsigned>{320, 240}));
}

TEST_F(Miniatura, ExtensaoDecideAntesDeLerOArquivo) {
  // Every file holds the same readable JPEG; only the name differs.
  const struct {
    // Case is ignored and only what follows the last dot counts, so "foto.jpg.txt" is refused, as
    // is a bare "jpg". "foto.png" gets a thumbnail although it holds a JPEG.
    const char* nome;
    bool tem;
  } casos[] = {{"photo.JPEG", true}, {"foto.png", true}, {"a.b.Tif", true}, {"photo.heic", false},   {"raw.dng", false},
               {"clip.mp4", false},  {"README", false},  {"foto.", false},  {"foto.jpg.txt", false}, {"jpg", false}};
  std::vector<fotos::Item> itens;
  for (const auto& c : casos) itens.push_back(no_disco(c.nome));
  abrir(itens);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(tamanho(i).first != 0, casos[i].tem) << casos[i].nome;
  }
}

TEST_F(Miniatura, LimiteDoTamanhoRegistrado) {
  auto no_limite = no_disco("limite.jpg");
  // 40 x 1024 x 1024 bytes, still accepted; one byte more is not. The files themselves are small,
  // so only the size recorded in the item can make the difference.
  no_limite.tamanho = 41'943'040;
  auto acima = no_disco("acima.jpg");
  acima.tamanho = 41'943'041;
  abrir({no_limite, acima});
  EXPECT_NE(tamanho(0).first, 0u);
  EXPECT_EQ(miniatura(1).json, "null");
}

TEST_F(Miniatura, NuloSemAnaliseOuAlemDosItens) {
  EXPECT_EQ(miniatura(0).json, "null");
  abrir({no_disco("a.jpg"), no_disco("b.jpg")});
  // With two items, 2 is the first index past the end. UINT64_MAX would wrap to 0 if one were
  // added to it before the comparison.
  EXPECT_EQ(miniatura(2).json, "null");
  EXPECT_EQ(miniatura(UINT64_MAX).json, "null");
  EXPECT_NE(tamanho(1).first, 0u);
}

// Each item is built as a valid one and its content spoiled afterwards, except the last, which
// points at a folder. The reply is a plain null in all four cases.
TEST_F(Miniatura, ConteudoIlegivelOuQueNaoDecodificaDaNulo) {
  auto apagado = no_disco("apagado.jpg");
  std::filesystem::remove(pasta.caminho() / "apagado.jpg");
  auto lixo = no_disco("lixo.jpg");
  teste::gravar(pasta.caminho() / "lixo.jpg", {'n', 'a', 'o', ' ', 'j', 'p', 'g'});
  auto cortado = no_disco("cortado.jpg");
  // The first half still begins as a JPEG, so a good start alone must not yield a thumbnail.
  teste::gravar(pasta.caminho() / "cortado.jpg",
                std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
  auto pasta_item = teste::item("pasta.jpg");
  std::filesystem::create_directories(pasta.caminho() / "pasta.jpg");
  pasta_item.onde = fotos::Disco{pasta.caminho() / "pasta.jpg"};
  abrir({apagado, lixo, cortado, pasta_item});
  for (std::uint64_t i = 0; i < 4; ++i) EXPECT_EQ(miniatura(i).json, "null") << i;
}

TEST_F(Miniatura, ItemQueFalhouNaAnaliseELidoDeNovo) {
  auto i = no_disco("voltou.jpg");
  // The recorded error is from the analysis; the file is readable now, and that is what decides.
  i.erro = "Permission denied";
  abrir({i});
  EXPECT_EQ(tamanho(0), (std::pair<unsigned, unsigned>{320, 240}));
}

TEST_F(Miniatura, EntradasDeZipSaoAbertasPelaPosicao) {
  const auto zip = pasta.caminho() / "takeout.zip";
  // The text entry comes first so that the photo sits at position 1, and a lookup that always took
  // the first entry would fail.
  teste::gravar_zip(zip,
                    {{"Takeout/leia.txt", {'o', 'i'}}, {"Takeout/Fotos/retrato.jpg", teste::jpeg_gradiente(200, 400)}});
  auto entrada = [&](std::string nome, std::size_t indice) {
    fotos::Item i = teste::item(nome);
    i.onde = fotos::Zip{zip, "Takeout/Fotos/" + nome, indice};
    return i;
  };
  // The stored name of the second one is wrong on purpose: only the position counts.
  abrir({entrada("retrato.jpg", 1), entrada("outro.jpg", 1), entrada("alem.jpg", 7)});
  // 200 x 400 is limited by its height: 320 / 400 = 0.8, so the width becomes 160.
  EXPECT_EQ(tamanho(0), (std::pair<unsigned, unsigned>{160, 320}));
  EXPECT_EQ(tamanho(1), (std::pair<unsigned, unsigned>{160, 320}));
  EXPECT_EQ(miniatura(2).json, "null");
  // The same item gave a thumbnail a moment ago; null now shows that the archive is read again for
  // each request.
  std::filesystem::remove(zip);
  EXPECT_EQ(miniatura(0).json, "null");
}

TEST(MiniaturaNoPool, MuitasDeUmaVezTodasRespondem) {
  teste::PastaTemporaria pasta;
  teste::Registro registro;
  qorvel_photos_app::Estado estado;
  // Declared after `registro` and `estado`, so it is destroyed before them, while what its jobs
  // refer to still exists.
  qorvel_photos_app::PoolBloqueante pool;
  auto servicos = teste::servicos_em_linha(registro);
  servicos.executar = pool.executor();
  const auto jpeg = teste::jpeg_gradiente(300, 300);
  {
    // The inner block releases the guard before the requests below send work to the pool's
    // threads, which use the same `estado`.
    auto g = estado.analise->travar();
    auto& a = g.analise().emplace();
    for (int i = 0; i < 24; ++i) {
      const auto p = pasta.caminho() / ("f" + std::to_string(i) + ".jpg");
      teste::gravar(p, jpeg);
      auto item = teste::item(p.filename().string());
      item.onde = fotos::Disco{p};
      a.itens.push_back(item);
    }
  }
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(
        qorvel_photos_app::despachar_comando(estado, servicos, {"miniatura", {{"indice", i}}, registro.responder()}));
  }
  // Replies may arrive in any order, so none is matched to its index; the files are identical and
  // each reply must pass the same checks.
  const auto respostas = registro.esperar(24);
  for (const auto& r : respostas) {
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.json.rfind("\"data:image/jpeg;base64,", 0), 0u);
  }
}

}  // namespace
