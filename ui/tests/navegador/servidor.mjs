// A tiny static server for the built page (ui/dist), on localhost only. It sends the window's
// content-security policy, completed with the hashes of the page's own scripts as the program
// does, so a test sees any inline script, eval or foreign font the program would block.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readFile, readdir } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

export const POLITICA_DE_CONTEUDO =
  "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; font-src 'self' data:";

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".svg": "image/svg+xml",
};

async function hashesDosScripts(pasta) {
  const nomes = (await readdir(join(pasta, "assets"))).filter((n) => n.endsWith(".js")).sort();
  const hashes = [];
  for (const nome of nomes) {
    const bytes = await readFile(join(pasta, "assets", nome));
    hashes.push(`'sha256-${createHash("sha256").update(bytes).digest("base64")}'`);
  }
  return hashes;
}

// Serves `pasta` on a free port of 127.0.0.1; resolves with {endereco, fechar}.
export async function servir(pasta) {
  const politica = `${POLITICA_DE_CONTEUDO}; script-src 'self' ${(await hashesDosScripts(pasta)).join(" ")}`;
  const servidor = createServer(async (pedido, resposta) => {
    let caminho = decodeURIComponent(new URL(pedido.url, "http://x").pathname);
    if (caminho === "/") caminho = "/index.html";
    // Chromium asks for a favicon on its own; the page has none and the program serves none.
    if (caminho === "/favicon.ico") {
      resposta.writeHead(204).end();
      return;
    }
    const arquivo = normalize(join(pasta, caminho));
    if (!arquivo.startsWith(normalize(pasta) + sep)) {
      resposta.writeHead(403).end();
      return;
    }
    try {
      const corpo = await readFile(arquivo);
      const cabecalhos = { "Content-Type": TIPOS[extname(arquivo)] ?? "application/octet-stream" };
      if (extname(arquivo) === ".html") cabecalhos["Content-Security-Policy"] = politica;
      resposta.writeHead(200, cabecalhos).end(corpo);
    } catch {
      resposta.writeHead(404).end();
    }
  });
  await new Promise((ok) => servidor.listen(0, "127.0.0.1", ok));
  const { port } = servidor.address();
  return {
    endereco: `http://127.0.0.1:${port}/`,
    fechar: () => new Promise((ok) => servidor.close(ok)),
  };
}
