### Frases do motor do Qorvel Photos em português do Brasil: erros, origem das datas, pastas da biblioteca nova, diário e relatório.
### As frases das telas ficam em fotos-telas.ftl.
### Toda frase precisa existir em todos os idiomas, com as mesmas variáveis.

## Erros do motor

erro-cancelado = cancelado
erro-nada = Nenhuma foto ou vídeo nas pastas escolhidas.
erro-origem = Não foi possível ler a pasta escolhida: { $erro }
erro-destino = Não foi possível gravar na pasta de destino: { $erro }
erro-mudou = a foto mudou depois da análise (o SHA-256 não confere); analise de novo
erro-copia-nao-verificada = a cópia não pôde ser verificada no destino (o que foi lido de volta não confere com a foto); verifique o disco de destino
erro-destino-na-origem = o destino fica dentro da origem escolhida { $origem }: a biblioteca seria gravada no meio dos originais, que nunca são alterados, e a próxima análise contaria as cópias como fotos novas. Escolha um destino fora das origens.
erro-sem-espaco = espaço livre insuficiente: a biblioteca precisa de { $precisa } e o disco de destino tem { $livre } livres. Nada foi copiado.
erro-biblioteca-removida = a pasta da biblioteca { $pasta } foi apagada durante a organização; a cópia parou e nenhum relatório foi gravado
erro-nao-lido = não lido
zip-nao-e-zip = não é um arquivo .zip
zip-danificado = o .zip está incompleto ou danificado (como fica um download interrompido): baixe-o de novo
zip-ilegivel = o .zip não pôde ser aberto ({ $erro })
pasta-ilegivel = a pasta não pôde ser lida ({ $erro })
nome-ilegivel = não foi possível ver o que é ({ $erro })
zip-item-ilegivel = o item { $posicao } do .zip não pôde ser lido ({ $erro })
erro-nada-aberto = Nenhuma análise aberta.
erro-caminho-vazio = nenhuma pasta foi indicada
erro-caminho-relativo = { $caminho } não é um caminho completo, que comece em /; escolha a pasta de novo
erro-tarefa = Um erro inesperado interrompeu a tarefa { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = Um erro inesperado interrompeu a tarefa { $tarefa }.
erro-tarefa-descartada = A tarefa { $tarefa } foi descartada antes de começar.
janela-pagina-parou = A tela do Qorvel Photos parou de novo logo depois de recomeçar. A janela vai fechar; abra o programa outra vez. Nada foi mudado nas suas pastas de origem.

## De onde veio a data

fonte-exif = gravada pela câmera
fonte-google = do Google Fotos (Takeout)
fonte-nome = do nome do arquivo
fonte-arquivo = da data do arquivo
fonte-nenhuma = sem data

## Pastas da biblioteca nova

pasta-biblioteca = Fotos organizadas
pasta-sem-data = Sem data
pasta-albuns = Álbuns
pasta-parecidas = Para revisar - parecidas
pasta-grupo = Grupo { $n }
mes-1 = janeiro
mes-2 = fevereiro
mes-3 = março
mes-4 = abril
mes-5 = maio
mes-6 = junho
mes-7 = julho
mes-8 = agosto
mes-9 = setembro
mes-10 = outubro
mes-11 = novembro
mes-12 = dezembro

## Diário e problemas

diario-inicio = Biblioteca nova em { $pasta }
diario-cancelado = Parado a pedido. O que já foi copiado continua na pasta.
diario-fim = { $copiadas } fotos e vídeos na biblioteca, { $revisar } para revisar, { $iguais } cópias idênticas deixadas de fora ({ $tamanho }).
diario-relatorio-nao-gravado = O relatório { $arquivo } não foi gravado: { $motivo }
problema-album = álbum { $album }: { $erro }
problema-pasta-biblioteca = a pasta { $pasta } da biblioteca foi removida ou trocada durante a organização ({ $erro }); a origem não mudou
problema-assentar-biblioteca = o disco da biblioteca informou um erro de gravação ao gravar tudo no fim ({ $erro }); pode ser de um dos problemas acima ou de outro arquivo desse disco. Cada cópia contada foi lida de volta do disco e conferiu; verifique o disco
problema-ler = não deu para ler: { $erro }
falha-nao-encontrado = não foi encontrado (pode ter sido apagado, movido ou renomeado)
falha-sem-permissao = sem permissão de acesso
falha-entrada-saida = erro de leitura ou gravação no disco (o disco, o cartão ou o cabo pode estar com defeito)
falha-disco-cheio = o disco está cheio
falha-somente-leitura = o disco só permite leitura
falha-nome-longo = o nome ou o caminho é longo demais para o sistema
falha-muitas-ligacoes = o arquivo já tem ligações (hard links) demais
falha-atalhos-demais = atalhos (links simbólicos) demais em sequência, ou em círculo
falha-grande-para-o-disco = o arquivo é grande demais para o disco de destino (discos FAT32 não aceitam arquivos de 4 GB ou mais)
falha-e-pasta = é uma pasta, não um arquivo
falha-nao-e-arquivo = não é um arquivo comum
falha-disco-sumiu = o disco ou a pasta de rede não está mais disponível (foi desconectado?)
falha-arquivos-abertos = arquivos abertos demais ao mesmo tempo
falha-memoria = memória insuficiente
falha-sistema = erro do sistema: { $erro }
falha-zip-danificado = este item do .zip está danificado (o conteúdo não confere com o que o .zip registrou)
falha-zip-cortado = o .zip termina antes do fim deste item (baixe esta parte de novo)
falha-zip-suspeito = este item do .zip não foi extraído: o .zip tem a forma de uma bomba de compressão
falha-zip-compressao = este item do .zip usa uma compressão que o programa não lê
falha-zip-senha = este item do .zip está protegido por senha
falha-grande-demais = o arquivo é grande demais para ser lido
falha-mudou-na-leitura = o arquivo mudou enquanto era lido
falha-destino-recusou = o disco de destino recusou este nome ou este tamanho de arquivo (discos FAT e exFAT não aceitam alguns caracteres nem arquivos muito grandes)
falha-copia-sumiu = a cópia em andamento sumiu do disco de destino antes de terminar (foi apagada ou movida durante a cópia)
falha-escrita-incompleta = o disco de destino parou de aceitar dados no meio da gravação
falha-descritor = o arquivo aberto deixou de estar acessível (o disco pode ter sido desconectado ou desmontado)
falha-zip-nome = o nome deste item não é um texto válido, embora o .zip diga que é UTF-8
falha-nome-tomado = o nome da cópia no destino passou a ser de outro arquivo (o disco não diferencia maiúsculas de minúsculas, ou outro programa gravou ali); esta cópia não foi contada e a origem não mudou
problema-zip-incompleto = o .zip está incompleto (baixe esta parte de novo)

## Relatório (Relatório.html)

relatorio-arquivo = Relatório
rel-titulo = Qorvel Photos · Relatório
rel-intro = Biblioteca nova em { $pasta }. As fotos originais não foram alteradas, movidas nem apagadas.
rel-lidos =
    { $n ->
        [1] foto ou vídeo lido ({ $tamanho })
       *[other] fotos e vídeos lidos ({ $tamanho })
    }
rel-na-biblioteca = na biblioteca nova
rel-iguais =
    { $n ->
        [1] cópia idêntica deixada de fora ({ $tamanho } economizados)
       *[other] cópias idênticas deixadas de fora ({ $tamanho } economizados)
    }
rel-parecidas =
    { $n ->
        [1] parecida separada para revisar
       *[other] parecidas separadas para revisar
    }
rel-datas =
    { $n ->
        [1] data corrigida
       *[other] datas corrigidas
    }
rel-sem-data = sem data
rel-problemas-n =
    { $n ->
        [1] problema (lista abaixo)
       *[other] problemas (lista abaixo)
    }
rel-de-onde = De onde veio a data
rel-fonte = Fonte
rel-fotos = Fotos
rel-gravadas = { $n } JPEGs sem data dentro ganharam a data no EXIF (só na cópia).
rel-ajustadas = { $n } cópias ficaram com a data do arquivo igual à da foto.
rel-repetidas = Fotos repetidas (idênticas)
rel-ficou = Ficou
rel-copias-fora = Cópias deixadas de fora
rel-parecidas-titulo = Fotos parecidas
rel-parecidas-explica = A mesma foto em outro tamanho ou qualidade. Ficou a de mais pixels; as outras estão em "{ $pasta }" para você conferir e apagar se quiser.
rel-grupo = Grupo
rel-para-revisar = Para revisar
rel-sem-data-explica = Nem a foto, nem o Google Fotos, nem o nome do arquivo dizem quando foi tirada. Estão na pasta "{ $pasta }".
rel-foto = Foto
rel-problemas = Problemas
rel-arquivo = Arquivo
rel-o-que-houve = O que houve
rel-todas = Todas as fotos
rel-data = Data
rel-na-biblioteca-col = Na biblioteca
rel-original = Original
rel-nao-copiada = não copiada
rel-mais = … e mais { $n } (lista completa em relatorio.json)
rel-interrompida = A organização foi parada antes do fim.
rel-nao-copiadas =
    { $n ->
        [1] 1 foto ou vídeo não foi copiado: continua só no lugar de origem.
       *[other] { $n } fotos e vídeos não foram copiados: continuam só no lugar de origem.
    }

## Linha de comando

cli-sobre = Acha fotos repetidas, descobre a data certa (inclusive do Google Takeout) e organiza tudo por ano e mês, sem mexer nas originais.
cli-ajuda-idioma = Idioma das mensagens, das pastas e do relatório: pt-BR, pt-PT, en, es, fr, de, it, ja ou ar (padrão: o do Windows).
cli-ajuda-analisar = Lê as pastas (e os .zip do Google Takeout) e mostra o que encontrou, sem gravar nada.
cli-ajuda-organizar = Monta a biblioteca organizada numa pasta nova. As originais só são lidas.
cli-ajuda-origens = Pastas, arquivos ou .zip do Google Takeout (pode informar vários).
cli-ajuda-json = Saída em JSON (para o suporte).
cli-ajuda-destino = Onde criar a pasta "Fotos organizadas".
cli-ajuda-manter-parecidas = Deixa as parecidas menores na biblioteca, em vez de separar para revisão.
cli-ajuda-usar-data = Sem nenhuma outra pista, usa a data de modificação do arquivo (em vez de "Sem data").
cli-etapa-listando = procurando
cli-etapa-lendo = lendo
cli-etapa-comparando = comparando
cli-etapa-copiando = copiando
cli-resumo = { $fotos } fotos e { $videos } vídeos ({ $tamanho })
cli-em-zips = , em { $n } arquivos .zip
cli-diferentes = Fotos diferentes
cli-iguais = Cópias idênticas (ficam de fora)
cli-parecidas = Parecidas menores (para revisar)
cli-em-grupos = (em { $n } grupos)
cli-datas = Datas corrigidas
cli-albuns = Álbuns do Google Fotos
cli-data-das-fotos = Data das fotos:
cli-nao-lidos = { $n } arquivos não puderam ser lidos (estão no relatório ao organizar).
cli-para-organizar = Para organizar: qorvel-photos organizar <pastas> --destino <pasta>
cli-organizados = { $n } fotos e vídeos organizados em { $pasta }
cli-detalhes = { $revisar } parecidas separadas para revisar · { $sem_data } sem data · { $gravadas } JPEGs ganharam a data dentro
cli-iguais-fora = { $n } cópias idênticas ficaram de fora ({ $tamanho } a menos).
cli-relatorio = Relatório: { $caminho }
cli-amostra = Amostra criada em { $pasta }
