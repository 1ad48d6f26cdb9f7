// ESLint's flat config for the page's script (web/script), the script that
// puts the page together (web/assemble.js) and the script's unit tests
// (tests/script). ESLint and its rule sets are installed, at the versions
// their lock file pins, by `npm ci` in tests/page:
//
//   tests/page/node_modules/.bin/eslint
"use strict";
const { createRequire } = require("module");
const path = require("path");

const installed = createRequire(path.join(__dirname, "tests", "page", "package.json"));
const js = installed("@eslint/js");
const globals = installed("globals");

// Beyond the recommended rules: the modern forms the script is written in,
// and comparisons that never convert.
const rules = {
  "no-var": "error",
  "prefer-const": "error",
  "prefer-arrow-callback": "error",
  "object-shorthand": "error",
  eqeqeq: "error",
  "no-shadow": "error",
  "no-implicit-globals": "error",
};

module.exports = [
  { ignores: ["build*/**", "**/node_modules/**"] },
  js.configs.recommended,
  {
    files: ["web/script/**/*.js"],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: "module",
      // The page has no global of its own: the module is WebAssembly alone.
      globals: globals.browser,
    },
    rules,
  },
  {
    files: ["tests/script/**/*.js"],
    languageOptions: { ecmaVersion: "latest", sourceType: "module", globals: globals.node },
    rules,
  },
  {
    files: ["web/assemble.js", "eslint.config.js"],
    languageOptions: { ecmaVersion: "latest", sourceType: "commonjs", globals: globals.node },
    rules,
  },
];
