// Draws the product logo (367 x 294, 8-bit RGBA PNG): two tilted photo cards in the brand colours,
// the front one showing a sun over two hills. Run with `node src/assets/gerar-logo.mjs` from ui/;
// it rewrites logo.png beside this file. Only node's own zlib is used.
import { deflateSync } from "node:zlib";
import { writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const LARGURA = 367;
const ALTURA = 294;
const AMOSTRAS = 4; // sub-samples per axis for smooth edges

const ROXO = [115, 89, 173];
const ROSA = [208, 47, 163];
const AMARELO = [242, 183, 5];
const BRANCO = [255, 255, 255];

const misturar = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// Signed distance of a point to a rounded rectangle centred at (cx, cy), turned by `graus`.
function retanguloArredondado(cx, cy, l, a, r, graus) {
  const ang = (graus * Math.PI) / 180;
  const c = Math.cos(ang);
  const s = Math.sin(ang);
  return (x, y) => {
    const dx = x - cx;
    const dy = y - cy;
    const u = Math.abs(dx * c + dy * s) - (l / 2 - r);
    const v = Math.abs(-dx * s + dy * c) - (a / 2 - r);
    const fora = Math.hypot(Math.max(u, 0), Math.max(v, 0));
    return fora + Math.min(Math.max(u, v), 0) - r;
  };
}

// Local coordinates of the front card, so the picture inside turns with it.
function local(cx, cy, graus) {
  const ang = (graus * Math.PI) / 180;
  const c = Math.cos(ang);
  const s = Math.sin(ang);
  return (x, y) => [(x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c];
}

const tras = retanguloArredondado(140, 146, 196, 166, 28, -11);
const frente = retanguloArredondado(214, 148, 214, 184, 30, 7);
const moldura = retanguloArredondado(214, 148, 178, 148, 16, 7);
const emFrente = local(214, 148, 7);

// Colour of one sample, painted back to front; null where nothing is drawn.
function amostra(x, y) {
  let cor = null;
  let alfa = 0;
  if (tras(x, y) <= 0) {
    cor = misturar(ROSA, ROXO, 0.35);
    alfa = 0.55;
  }
  if (frente(x, y) <= 0) {
    const t = Math.min(1, Math.max(0, (x + y - 120) / 420));
    cor = misturar(ROXO, ROSA, t);
    alfa = 1;
    if (moldura(x, y) <= 0) {
      const [u, v] = emFrente(x, y);
      // the picture: a pale sky, a sun, two hills
      cor = misturar(BRANCO, misturar(ROXO, BRANCO, 0.75), Math.min(1, Math.max(0, (v + 74) / 148)));
      if (Math.hypot(u - 44, v + 30) <= 20) cor = AMARELO;
      const colina1 = v >= 74 - 95 * Math.exp(-(((u + 40) / 48) ** 2));
      const colina2 = v >= 74 - 70 * Math.exp(-(((u - 50) / 46) ** 2));
      if (colina2) cor = misturar(ROSA, ROXO, 0.45);
      if (colina1) cor = ROXO;
    }
  }
  return cor === null ? null : [...cor, alfa];
}

const linhas = Buffer.alloc((LARGURA * 4 + 1) * ALTURA);
for (let y = 0; y < ALTURA; y++) {
  const base = y * (LARGURA * 4 + 1);
  linhas[base] = 0; // no filter
  for (let x = 0; x < LARGURA; x++) {
    let r = 0;
    let g = 0;
    let b = 0;
    let a = 0;
    for (let sy = 0; sy < AMOSTRAS; sy++) {
      for (let sx = 0; sx < AMOSTRAS; sx++) {
        const c = amostra(x + (sx + 0.5) / AMOSTRAS, y + (sy + 0.5) / AMOSTRAS);
        if (c) {
          r += c[0] * c[3];
          g += c[1] * c[3];
          b += c[2] * c[3];
          a += c[3];
        }
      }
    }
    const o = base + 1 + x * 4;
    const n = AMOSTRAS * AMOSTRAS;
    if (a > 0) {
      linhas[o] = Math.round(r / a);
      linhas[o + 1] = Math.round(g / a);
      linhas[o + 2] = Math.round(b / a);
    }
    linhas[o + 3] = Math.round((a / n) * 255);
  }
}

const TABELA_CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = TABELA_CRC[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function pedaco(tipo, dados) {
  const tam = Buffer.alloc(4);
  tam.writeUInt32BE(dados.length);
  const corpo = Buffer.concat([Buffer.from(tipo, "ascii"), dados]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(corpo));
  return Buffer.concat([tam, corpo, crc]);
}

const cabecalho = Buffer.alloc(13);
cabecalho.writeUInt32BE(LARGURA, 0);
cabecalho.writeUInt32BE(ALTURA, 4);
cabecalho[8] = 8; // bits per channel
cabecalho[9] = 6; // RGBA
const png = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  pedaco("IHDR", cabecalho),
  pedaco("IDAT", deflateSync(linhas, { level: 9 })),
  pedaco("IEND", Buffer.alloc(0)),
]);
writeFileSync(fileURLToPath(new URL("./logo.png", import.meta.url)), png);
