// The four steps of the assistant, in the order of the flow and of the rail.
export const TELAS = ["origens", "analise", "organizar", "pronto"];
