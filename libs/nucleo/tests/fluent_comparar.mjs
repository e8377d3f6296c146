// Compares the C++ phrase formatter with @fluent/bundle, the reference implementation of Fluent, on every message of
// the phrase files in every language and on a few extra resources. Usage: node fluent_comparar.mjs <cases program>
// <repository root>. Exits 77 (skipped) when the page's packages are not installed (scripts/setup.sh installs them).
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [programa, raiz] = process.argv.slice(2);
const pacote = path.join(raiz, "ui", "node_modules", "@fluent", "bundle");
if (!existsSync(path.join(pacote, "esm", "index.js"))) {
  console.log(`sem ${pacote}: rode scripts/setup.sh (npm ci em ui/) para comparar com @fluent/bundle`);
  process.exit(77);
}
const versao = JSON.parse(readFileSync(path.join(pacote, "package.json"), "utf8")).version;
const { FluentBundle, FluentResource, FluentNumber } = await import(pathToFileURL(path.join(pacote, "esm", "index.js")));

const saida = JSON.parse(execFileSync(programa, { encoding: "utf8", maxBuffer: 1 << 28 }));
let casos = 0;
const falhas = [];
const falhar = (s) => falhas.length < 50 && falhas.push(s);

for (const r of saida.recursos) {
  if (r.nome.endsWith("/fotos.ftl")) {
    // The program must carry exactly the committed file.
    const doDisco = readFileSync(path.join(raiz, "locales", r.nome), "utf8");
    if (doDisco !== r.fonte) falhar(`${r.nome}: o texto embutido difere de locales/${r.nome}`);
  }
  const recurso = new FluentResource(r.fonte);
  const bundle = new FluentBundle(r.codigo, { useIsolating: false });
  const erros = bundle.addResource(recurso);
  if (erros.length) falhar(`${r.nome}: @fluent/bundle recusou: ${erros.join("; ")}`);
  const ids = recurso.body.map((m) => m.id);
  if (JSON.stringify(ids) !== JSON.stringify(r.ids)) {
    falhar(`${r.nome}: ids diferentes\n  C++:  ${r.ids.join(" ")}\n  node: ${ids.join(" ")}`);
    continue;
  }
  for (const c of r.casos) {
    casos++;
    const args = {};
    for (const [nome, v] of Object.entries(c.args)) {
      // Counts are written without digit grouping: the plain number, as the native side writes it.
      args[nome] = "numero" in v ? new FluentNumber(Number(v.numero), { useGrouping: false }) : v.texto;
    }
    const errosFormatacao = [];
    const esperado = bundle.formatPattern(bundle.getMessage(c.id).value, args, errosFormatacao);
    if (esperado !== c.texto) {
      falhar(`${r.nome} ${c.id} ${JSON.stringify(c.args)}\n  C++:  ${JSON.stringify(c.texto)}\n  node: ${JSON.stringify(esperado)}`);
    }
    if ((errosFormatacao.length > 0) !== (c.erros > 0)) {
      falhar(`${r.nome} ${c.id} ${JSON.stringify(c.args)}: erros C++ ${c.erros}, node ${errosFormatacao.length}`);
    }
  }
}

if (falhas.length) {
  console.log(falhas.join("\n"));
  console.log(`${falhas.length} diferença(s) em ${casos} casos (@fluent/bundle ${versao})`);
  process.exit(1);
}
console.log(`${casos} casos iguais em ${saida.recursos.length} recursos (@fluent/bundle ${versao})`);
