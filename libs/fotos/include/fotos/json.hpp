#pragma once
// The JSON of an analysis summary and of an organisation's result, built once: the commands send it as it is
// (compact, keys in the order below) and relatorio.json holds the same objects with their keys sorted.
#include <nlohmann/json.hpp>

#include "fotos/modelo.hpp"
#include "fotos/organizacao.hpp"

namespace fotos {

// arquivos, fotos, videos, bytes, copias_iguais, bytes_iguais, parecidas, grupos_parecidas, por_fonte (the sources
// that occur, in FonteData order), datas_corrigidas, albuns, zips, com_problema.
nlohmann::ordered_json resumo_json(const Resumo& resumo);

// pasta, relatorio, copiadas, bytes, datas_gravadas, datas_ajustadas, sem_data, para_revisar, albuns,
// iguais_deixadas, bytes_economizados, problemas (each with item and motivo), interrompida, nao_copiadas,
// relatorios_nao_gravados (the paths of the report files that could not be written) and erro_relatorios (why, or
// null when every report was written). Paths and
// problem texts go in through the lossy display rule: what is not UTF-8 becomes U+FFFD.
nlohmann::ordered_json resultado_organizacao_json(const ResultadoOrganizacao& resultado);

}  // namespace fotos
