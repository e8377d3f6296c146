#include "nucleo/motivos.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <string>
#include <system_error>

#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"

namespace {

using nucleo::Motivo;
using nucleo::motivo_do_sistema;

class Motivos : public ::testing::Test {
 protected:
  void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }
};

std::string do_sistema(int numero) { return std::error_code(numero, std::generic_category()).message(); }

// The common failures read in the user's language, and the system's own text stays beside the phrase.
TEST_F(Motivos, ErrosComunsNaLinguaDoUsuario) {
  struct Caso {
    int numero;
    const char* pt_br;
    const char* ja;
    const char* ar;
  };
  const Caso casos[] = {
      {ENOENT, "não foi encontrado (pode ter sido apagado, movido ou renomeado)",
       "見つかりません（削除、移動、または名前の変更をされた可能性があります）",
       "غير موجود (ربما حُذف أو نُقل أو أُعيدت تسميته)"},
      {EACCES, "sem permissão de acesso", "アクセスする権限がありません", "لا توجد صلاحية للوصول"},
      {EPERM, "sem permissão de acesso", "アクセスする権限がありません", "لا توجد صلاحية للوصول"},
      {EIO, "erro de leitura ou gravação no disco (o disco, o cartão ou o cabo pode estar com defeito)",
       "ディスクの読み書きエラー（ディスク、カード、またはケーブルの故障の可能性があります）",
       "خطأ في القراءة من القرص أو الكتابة عليه (ربما القرص أو البطاقة أو الكابل معطوب)"},
      {ENOSPC, "o disco está cheio", "ディスクがいっぱいです", "القرص ممتلئ"},
      {EDQUOT, "o disco está cheio", "ディスクがいっぱいです", "القرص ممتلئ"},
      {EROFS, "o disco só permite leitura", "ディスクは読み取り専用です", "القرص للقراءة فقط"},
      {ENAMETOOLONG, "o nome ou o caminho é longo demais para o sistema", "名前またはパスがシステムにとって長すぎます",
       "الاسم أو المسار أطول مما يقبله النظام"},
      {EMLINK, "o arquivo já tem ligações (hard links) demais", "ファイルのリンク（ハードリンク）が多すぎます",
       "للملف عدد كبير جدًا من الروابط الصلبة"},
      {ELOOP, "atalhos (links simbólicos) demais em sequência, ou em círculo",
       "シンボリックリンクが多すぎるか、循環しています", "روابط رمزية كثيرة جدًا متتالية أو في حلقة"},
      {EISDIR, "é uma pasta, não um arquivo", "ファイルではなくフォルダーです", "هذا مجلد وليس ملفًا"},
      {ENOTCONN, "o disco ou a pasta de rede não está mais disponível (foi desconectado?)",
       "ディスクまたはネットワークフォルダーが使用できなくなりました（接続が切れましたか？）",
       "القرص أو مجلد الشبكة لم يعد متاحًا (هل فُصل؟)"},
      {EBADF, "o arquivo aberto deixou de estar acessível (o disco pode ter sido desconectado ou desmontado)",
       "開いていたファイルにアクセスできなくなりました（ドライブが取り外されたか、マウント解除された可能性があります）",
       "لم يعد الوصول إلى الملف المفتوح ممكنًا (ربما فُصل القرص أو أُلغي تركيبه)"},
  };
  for (const auto& c : casos) {
    nucleo::definir_idioma_atual("pt-BR");
    const Motivo pt = motivo_do_sistema(c.numero);
    EXPECT_EQ(pt.frase, c.pt_br) << c.numero;
    EXPECT_EQ(pt.sistema, do_sistema(c.numero)) << c.numero;
    nucleo::definir_idioma_atual("ja");
    EXPECT_EQ(motivo_do_sistema(c.numero).frase, c.ja) << c.numero;
    nucleo::definir_idioma_atual("ar");
    EXPECT_EQ(motivo_do_sistema(std::error_code(c.numero, std::system_category())).frase, c.ar) << c.numero;
  }
}

// Every number the mapping names has a phrase of its own in every language: none falls back to pt-BR or the id.
TEST_F(Motivos, CadaFraseExisteEmTodosOsIdiomas) {
  for (int numero = 1; numero < 134; ++numero) {
    const auto id = nucleo::id_frase_do_sistema(numero);
    if (id.empty()) continue;
    for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
      const std::string texto = nucleo::traduzir_frase_em(codigo, id);
      EXPECT_NE(texto, id) << codigo << " " << id;
      if (codigo != "pt-BR" && codigo != "pt-PT") {
        EXPECT_NE(texto, nucleo::traduzir_frase_em("pt-BR", id)) << codigo << " " << id;
      }
    }
  }
}

// An error without a phrase of its own says so with the system's text; a code of another category too.
TEST_F(Motivos, ErroSemFraseLevaOTextoDoSistema) {
  const Motivo m = motivo_do_sistema(EXDEV);
  EXPECT_EQ(m.frase, "erro do sistema: " + do_sistema(EXDEV));
  EXPECT_EQ(m.sistema, do_sistema(EXDEV));
  nucleo::definir_idioma_atual("en");
  const auto futuro = std::make_error_code(std::future_errc::broken_promise);
  EXPECT_EQ(motivo_do_sistema(futuro).frase, "system error: " + futuro.message());
}

// On the destination, what a drive refuses (a character FAT or exFAT does not take, a size past its limit: EPERM
// or EINVAL) is no missing permission, and a partial copy gone was removed there, not at the source. Every language
// has its phrase; the system's text stays beside it for the journal only.
TEST_F(Motivos, NoDestinoORecusadoEOSumidoTemFrasePropria) {
  struct Caso {
    int numero;
    const char* id;
  };
  const Caso casos[] = {
      {EPERM, "falha-destino-recusou"}, {EINVAL, "falha-destino-recusou"}, {ENOENT, "falha-copia-sumiu"},
      {ENOSPC, "falha-disco-cheio"},    {EACCES, "falha-sem-permissao"},
  };
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    nucleo::definir_idioma_atual(codigo);
    for (const auto& c : casos) {
      const Motivo m = nucleo::motivo_no_destino(std::error_code(c.numero, std::generic_category()));
      EXPECT_EQ(m.frase, nucleo::traduzir_frase_em(codigo, c.id)) << codigo << " " << c.numero;
      EXPECT_NE(m.frase, c.id) << codigo;
      EXPECT_EQ(m.frase.find(do_sistema(c.numero)), std::string::npos) << codigo << " " << c.numero;
      EXPECT_EQ(m.sistema, do_sistema(c.numero)) << codigo;
      if (codigo != "pt-BR" && codigo != "pt-PT") {
        EXPECT_NE(m.frase, nucleo::traduzir_frase_em("pt-BR", c.id)) << codigo << " " << c.id;
      }
    }
  }
  // Away from the destination the same numbers keep their usual reasons.
  nucleo::definir_idioma_atual("pt-BR");
  EXPECT_EQ(motivo_do_sistema(EPERM).frase, "sem permissão de acesso");
}

// An error of the program's own category is told by its phrase, in the user's language, never by its English text.
TEST_F(Motivos, CategoriaPropriaComFrase) {
  class Categoria final : public nucleo::CategoriaComFrase {
   public:
    const char* name() const noexcept override { return "teste"; }
    std::string message(int v) const override { return v == 1 ? "failed to write whole buffer" : "other"; }
    std::string_view id_frase(int v) const override { return v == 1 ? "falha-escrita-incompleta" : ""; }
  };
  static const Categoria categoria;
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    nucleo::definir_idioma_atual(codigo);
    const Motivo m = motivo_do_sistema(std::error_code(1, categoria));
    EXPECT_EQ(m.frase, nucleo::traduzir_frase_em(codigo, "falha-escrita-incompleta")) << codigo;
    EXPECT_NE(m.frase, "falha-escrita-incompleta") << codigo;
    EXPECT_EQ(m.sistema, "failed to write whole buffer");
  }
  // A value without a phrase falls back to the system-error phrase with its text.
  nucleo::definir_idioma_atual("en");
  EXPECT_EQ(motivo_do_sistema(std::error_code(2, categoria)).frase, "system error: other");
}

TEST_F(Motivos, DiarioGuardaAFraseEOTextoDoSistema) {
  nucleo::definir_idioma_atual("ja");
  EXPECT_EQ(
      nucleo::para_diario(motivo_do_sistema(EIO)),
      "ディスクの読み書きエラー（ディスク、カード、またはケーブルの故障の可能性があります） [" + do_sistema(EIO) + "]");
  EXPECT_EQ(nucleo::para_diario(nucleo::motivo_da_frase("falha-zip-danificado", "Invalid checksum")),
            nucleo::traduzir_frase("falha-zip-danificado") + " [Invalid checksum]");
  // Nothing to add: the phrase alone; a phrase that already holds the system's text does not repeat it.
  EXPECT_EQ(nucleo::para_diario(nucleo::motivo_da_frase("falha-zip-senha", "")),
            nucleo::traduzir_frase("falha-zip-senha"));
  EXPECT_EQ(nucleo::para_diario(motivo_do_sistema(EXDEV)), motivo_do_sistema(EXDEV).frase);
}

}  // namespace
