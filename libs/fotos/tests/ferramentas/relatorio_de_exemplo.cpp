// Writes an HTML report of a small, made-up run for the browser check of its layout:
// relatorio_de_exemplo CODE FILE [PROBLEMS] (PROBLEMS: how many problems the run met; 1 when not given)
//
// The run was stopped, and its names are the ones a real library meets: camera names in deep folders, a folder
// name too long for any line, an entry inside a Takeout zip, dates at midnight, an undated photo, a problem, and
// groups of identical and similar photos. The page is in the language CODE.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "apoio/datas.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/motivos.hpp"
#include "relatorio/relatorio.hpp"

namespace {

using fotos::Caminho;

fotos::Item item(std::string caminho, std::optional<fotos::DataHoraLocal> data = std::nullopt,
                 fotos::FonteData fonte = fotos::FonteData::exif) {
  fotos::Item it;
  it.nome = Caminho(caminho).filename().string();
  it.onde = fotos::Disco{Caminho(std::move(caminho))};
  it.data = data;
  it.fonte_data = data ? fonte : fotos::FonteData::nenhuma;
  it.largura = 4000;
  it.altura = 3000;
  return it;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "uso: relatorio_de_exemplo CODIGO ARQUIVO\n");
    return 2;
  }
  nucleo::definir_idioma_atual(argv[1]);
  const Caminho raiz = "/home/ana/Imagens/Fotos organizadas (2)";
  const std::string camera = "/home/ana/Imagens/Câmera antiga/viagem ao litoral/";
  fotos::Analise a;
  a.itens = {
      item(camera + "DSC_0154.JPG", apoio::data(1998, 1, 1, 0, 0)),
      item(camera + "DSC_0155.JPG", apoio::data(1998, 1, 1, 0, 5)),
      item("/home/ana/Imagens/fotos_do_celular_antigo_copiadas_do_cartao_de_memoria_em_dezembro_de_2019_sem_apagar/"
           "IMG_20191224_235959.jpg",
           apoio::data(2019, 12, 24, 23, 59), fotos::FonteData::nome),
      item("/home/ana/Imagens/digitalizadas/scan sem data.png"),
      item(camera + "copia/DSC_0154.JPG", apoio::data(1998, 1, 1, 0, 0)),
      item(camera + "pequena/DSC_0155.JPG", apoio::data(1998, 1, 1, 0, 5)),
  };
  fotos::Item do_zip = item("", apoio::data(2015, 7, 31, 18, 30), fotos::FonteData::google_fotos);
  do_zip.nome = "IMG_20150731_183000.jpg";
  do_zip.onde = fotos::Zip{Caminho("/home/ana/Downloads/takeout-20230101T000000Z-001.zip"),
                           "Takeout/Google Fotos/Fotos de 2015/IMG_20150731_183000.jpg", 3};
  a.itens.push_back(do_zip);
  a.unicas = {0, 1, 2, 3, 6, 5};
  a.iguais = {{{4}, 0}};
  a.parecidas = {{{5}, 1}};
  a.resumo.arquivos = a.itens.size();
  a.resumo.fotos = a.itens.size();
  a.resumo.bytes = 48'000'000;
  a.resumo.copias_iguais = 1;
  a.resumo.bytes_iguais = 4'200'000;
  a.resumo.por_fonte = {{fotos::FonteData::exif, 3},
                        {fotos::FonteData::google_fotos, 1},
                        {fotos::FonteData::nome, 1},
                        {fotos::FonteData::nenhuma, 1}};

  fotos::TabelaCopias copias(a.itens.size());
  // The folders as the run names them in this language.
  const Caminho janeiro = raiz / "1998" / ("01 - " + nucleo::traduzir_frase("mes-1"));
  copias[0] = janeiro / "DSC_0154.JPG";
  copias[1] = janeiro / "DSC_0155.JPG";
  copias[3] = raiz / nucleo::traduzir_frase("pasta-sem-data") / "scan sem data.png";

  fotos::ResultadoOrganizacao r;
  r.pasta = raiz;
  r.relatorio = raiz / (nucleo::traduzir_frase("relatorio-arquivo") + ".html");
  r.copiadas = 3;
  r.sem_data = 1;
  r.iguais_deixadas = 1;
  r.bytes_economizados = 4'200'000;
  nucleo::ArgumentosDaFrase sem_permissao;
  sem_permissao.adicionar("erro", nucleo::motivo_do_sistema(EACCES).frase);
  r.problemas = {{mostrar_local(a.itens[2].onde), nucleo::traduzir_frase("problema-ler", &sem_permissao)}};
  const unsigned long problemas = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
  for (unsigned long i = 1; i < problemas; ++i) {
    r.problemas.push_back({"/media/cartao/DCIM/100CANON/IMG_" + std::to_string(1000 + i) + ".JPG",
                           nucleo::traduzir_frase("falha-entrada-saida")});
  }
  r.interrompida = true;
  r.nao_copiadas = 2;

  std::ofstream saida(argv[2], std::ios::binary | std::ios::trunc);
  saida << fotos::relatorio_html({raiz, a, a.itens, copias, r});
  saida.close();
  if (!saida) {
    std::fprintf(stderr, "não deu para gravar %s\n", argv[2]);
    return 1;
  }
  return 0;
}
