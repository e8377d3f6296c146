// Lint of the page (`npm run lint`, run by scripts/test.sh): the recommended JavaScript rules and React's hooks
// rules on every source and test; JSX names count as used.
import js from "@eslint/js";
import globals from "globals";
import react from "eslint-plugin-react";
import reactHooks from "eslint-plugin-react-hooks";

export default [
  { ignores: ["dist/", "node_modules/"] },
  js.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    files: ["**/*.{js,jsx,mjs}"],
    plugins: { react },
    languageOptions: {
      ecmaVersion: "latest",
      sourceType: "module",
      parserOptions: { ecmaFeatures: { jsx: true } },
      globals: globals.browser,
    },
    rules: {
      "react/jsx-uses-vars": "error",
    },
  },
  // What runs on Node: the build's configuration, the logo's generator, the unit tests (in a simulated
  // document) and the browser tests' runner, whose functions passed to the page run in the browser.
  {
    files: ["*.config.js", "src/assets/*.mjs", "tests/**"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
];
