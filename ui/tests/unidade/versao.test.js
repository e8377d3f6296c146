// The page and the program are released together: the page's package carries the program's version, the one
// the top-level CMakeLists.txt declares.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { expect, it } from "vitest";

// Vitest runs from ui/.
const ler = (caminho) => readFileSync(resolve(process.cwd(), caminho), "utf8");

it("ui/package.json's version is the program's version in CMakeLists.txt", () => {
  const projeto = /^project\(\s*qorvel_photos\s+VERSION\s+(\S+)/m.exec(ler("../CMakeLists.txt"));
  expect(projeto, "project(qorvel_photos VERSION ...) in CMakeLists.txt").not.toBeNull();
  expect(JSON.parse(ler("package.json")).version).toBe(projeto[1]);
});
