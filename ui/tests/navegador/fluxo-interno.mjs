export const testes = [];
