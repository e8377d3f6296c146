// Build-time settings of the page. Each one can be overridden when the page is built
// (for example `VITE_ENDERECO_DO_SITE=https://staging.example npm run build`).

const ENDERECO_PADRAO = "https://qorvel.com.br";

function semBarraNoFim(endereco) {
  return endereco.replace(/\/+$/, "");
}

// Base address of the product's web site (scheme and host, no trailing slash); the guide
// pages hang below it.
export const ENDERECO_DO_SITE = semBarraNoFim(
  (import.meta.env && import.meta.env.VITE_ENDERECO_DO_SITE) || ENDERECO_PADRAO,
);
