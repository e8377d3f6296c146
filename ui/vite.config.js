import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

export default defineConfig({
  base: "./",
  plugins: [react()],
  server: { fs: { allow: [".."] } },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // Fonts and images must stay files: the program serves each one from its own table.
    assetsInlineLimit: 0,
  },
  test: {
    environment: "jsdom",
    include: ["tests/unidade/**/*.test.{js,jsx}"],
    passWithNoTests: true,
    // The first test of a file loads the whole page afresh; on a machine busy with other builds that alone can
    // pass Vitest's 5 s default.
    testTimeout: 30000,
  },
});
