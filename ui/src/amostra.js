// The sample backend the bridge answers from when the page runs in a plain browser: fixed
// sample data and a timed, made-up progress, so that every screen and state can be opened
// and checked without the native side. Reads and writes nothing; never used in the program.

import { traduzir } from "./idiomas.js";

const PAUSA_LEITURA_MS = 200;
const PASSOS_LEITURA = 12;
const TOTAL_LEITURA = 18432;
// The first third of the run is the listing stage, the rest the reading stage.
const FIM_DA_LISTAGEM = TOTAL_LEITURA / 3;

const PAUSA_COPIA_MS = 120;
const PASSOS_COPIA = 20;
const TOTAL_COPIA = 14520;

const GRUPOS_POR_PAGINA = 20;
const NUMERO_DO_PRIMEIRO_ARQUIVO = 4100;

const ZIP_DE_EXEMPLO = "C:\\Users\\veluno\\Downloads\\takeout-001.zip";
const PASTA_DO_ZIP = "Takeout/Google Photos/Photos from 2019/";
const PASTA_DE_IMAGENS = "C:\\Users\\veluno\\Pictures";

export function esperar(ms) {
  return new Promise((resolver) => setTimeout(resolver, ms));
}

function nomeDeExemplo(n) {
  return `IMG_${NUMERO_DO_PRIMEIRO_ARQUIVO + n}.JPG`;
}

// Sample preview item of position `i`; month, day and minute move together over nine items.
export function itemDeExemplo(i, trocas) {
  const r = i % 9;
  const nome = nomeDeExemplo(i);
  const item = {
    indice: i,
    nome,
    onde: `${ZIP_DE_EXEMPLO} \u203A ${PASTA_DO_ZIP}${nome}`,
    tamanho: 2400000 + 31000 * i,
    largura: 4032,
    altura: 3024,
    data: `2019-0${r + 1}-1${r}T10:2${r}:00`,
    fonte_data: i % 3 === 0 ? "exif" : "google_fotos",
    albuns: i % 4 === 0 ? [traduzir("exemplo-album-viagem")] : [],
  };
  return trocas ? { ...item, ...trocas } : item;
}

function resultadoDaAnalise(origens) {
  return {
    resumo: {
      arquivos: 18432,
      fotos: 17210,
      videos: 1222,
      bytes: 61400000000,
      copias_iguais: 3912,
      bytes_iguais: 11800000000,
      parecidas: 640,
      grupos_parecidas: 512,
      por_fonte: { exif: 9800, google_fotos: 3610, nome: 588, nenhuma: 522 },
      datas_corrigidas: 4120,
      albuns: 23,
      zips: origens.filter((origem) => String(origem).endsWith(".zip")).length,
      com_problema: 2,
    },
    unicas: 14520,
    sem_data: 522,
    albuns: [
      traduzir("exemplo-album-aniversario"),
      traduzir("exemplo-album-formatura"),
      traduzir("exemplo-album-natal"),
      traduzir("exemplo-album-viagem"),
    ],
  };
}

const ABAS = {
  iguais: {
    total: 3100,
    grupo: (i) => ({
      fica: itemDeExemplo(i),
      outras: [
        itemDeExemplo(i, {
          onde: `${PASTA_DE_IMAGENS}\\${traduzir("exemplo-pasta-celular")}\\${nomeDeExemplo(i)}`,
        }),
      ],
    }),
  },
  parecidas: {
    total: 512,
    grupo: (i) => ({
      fica: itemDeExemplo(i),
      outras: [
        itemDeExemplo(i, {
          nome: `IMG-2019${i}-WA0001.jpg`,
          largura: 1600,
          altura: 1200,
          tamanho: 210000,
        }),
      ],
    }),
  },
  sem_data: {
    total: 522,
    grupo: (i) => ({
      fica: itemDeExemplo(i, { nome: `foto (${i}).jpg`, data: null, fonte_data: "nenhuma" }),
      outras: [],
    }),
  },
  datas: {
    total: 4120,
    grupo: (i) => ({
      fica: itemDeExemplo(i, { fonte_data: i % 2 === 1 ? "google_fotos" : "nome" }),
      outras: [],
    }),
  },
};

// The sample library of a whole run; `feitos` below TOTAL_COPIA makes it the library of a run stopped after that many
// items, with the numbers of the part that was built, as the program replies when its run is stopped.
function resultadoDaOrganizacao(destino, feitos = TOTAL_COPIA) {
  const pasta = `${destino}\\${traduzir("pasta-biblioteca")}`;
  const parte = (n) => Math.round((n * feitos) / TOTAL_COPIA);
  const copiadas = parte(13880);
  return {
    pasta,
    relatorio: `${pasta}\\${traduzir("relatorio-arquivo")}.html`,
    copiadas,
    bytes: feitos * 2400000,
    datas_gravadas: parte(2210),
    datas_ajustadas: parte(13998),
    sem_data: parte(522),
    para_revisar: feitos - copiadas,
    albuns: parte(23),
    iguais_deixadas: 3912,
    bytes_economizados: 11800000000,
    problemas: [],
    interrompida: feitos < TOTAL_COPIA,
    nao_copiadas: TOTAL_COPIA - feitos,
  };
}

export const BACKEND_SIMULADO = {
  cancelado: false,
  lendo: null,
  organizando: null,

  async analisar(origens) {
    this.cancelado = false;
    for (let passo = 0; passo <= PASSOS_LEITURA; passo += 1) {
      if (this.cancelado) {
        throw { codigo: "cancelado", mensagem: traduzir("erro-cancelado") };
      }
      const feitos = (TOTAL_LEITURA / PASSOS_LEITURA) * passo;
      // Read at every step: a handler stored or released mid-run counts from the next report.
      const ouvinte = this.lendo;
      ouvinte?.({
        etapa: feitos < FIM_DA_LISTAGEM ? "listando" : "lendo",
        feitos,
        total: TOTAL_LEITURA,
        atual: nomeDeExemplo(feitos),
      });
      await esperar(PAUSA_LEITURA_MS);
    }
    return resultadoDaAnalise(origens ?? []);
  },

  // A tab name the page never sends answers as an empty tab.
  async previa(aba, inicio, quantos) {
    const conteudo = ABAS[aba];
    if (!conteudo) return { total: 0, grupos: [] };
    const n = Math.max(0, Math.min(quantos, GRUPOS_POR_PAGINA, conteudo.total - inicio));
    const grupos = [];
    for (let k = 0; k < n; k += 1) grupos.push(conteudo.grupo(inicio + k));
    return { total: conteudo.total, grupos };
  },

  async organizar(destino) {
    this.cancelado = false;
    for (let passo = 0; passo <= PASSOS_COPIA; passo += 1) {
      const feitos = (TOTAL_COPIA / PASSOS_COPIA) * passo;
      // Stopped: the library of what was done so far, as the program ends a stopped run.
      if (this.cancelado) return resultadoDaOrganizacao(destino, feitos);
      const ouvinte = this.organizando;
      ouvinte?.({
        etapa: "copiando",
        feitos,
        total: TOTAL_COPIA,
        atual: nomeDeExemplo(feitos),
      });
      await esperar(PAUSA_COPIA_MS);
    }
    return resultadoDaOrganizacao(destino);
  },
};
