### Frases do motor do Qorvel Photos em português europeu: erros, origem das datas, pastas da biblioteca nova, diário e relatório.
### As frases dos ecrãs ficam em fotos-telas.ftl.
### Cada frase tem de existir em todos os idiomas, com as mesmas variáveis.

## Erros do motor

erro-cancelado = cancelado
erro-nada = Nenhuma fotografia ou vídeo nas pastas escolhidas.
erro-origem = Não foi possível ler a pasta escolhida: { $erro }
erro-destino = Não foi possível gravar na pasta de destino: { $erro }
erro-mudou = a fotografia mudou depois da análise (o SHA-256 não confere); analise de novo
erro-copia-nao-verificada = a cópia não pôde ser verificada no destino (o que foi lido de volta não confere com a fotografia); verifique o disco de destino
erro-destino-na-origem = o destino fica dentro da origem escolhida { $origem }: a biblioteca seria gravada no meio dos originais, que nunca são alterados, e a próxima análise contaria as cópias como fotografias novas. Escolha um destino fora das origens.
erro-sem-espaco = espaço livre insuficiente: a biblioteca precisa de { $precisa } e o disco de destino tem { $livre } livres. Nada foi copiado.
erro-biblioteca-removida = a pasta da biblioteca { $pasta } foi apagada durante a organização; a cópia parou e nenhum relatório foi gravado
erro-nao-lido = não lido
zip-nao-e-zip = não é um ficheiro .zip
zip-danificado = o .zip está incompleto ou danificado (como fica uma transferência interrompida): transfira-o de novo
zip-ilegivel = não foi possível abrir o .zip ({ $erro })
pasta-ilegivel = não foi possível ler a pasta ({ $erro })
nome-ilegivel = não foi possível ver o que é ({ $erro })
zip-item-ilegivel = não foi possível ler o item { $posicao } do .zip ({ $erro })
erro-nada-aberto = Nenhuma análise aberta.
erro-caminho-vazio = não foi indicada nenhuma pasta
erro-caminho-relativo = { $caminho } não é um caminho completo, que comece em /; escolha a pasta de novo
erro-tarefa = Um erro inesperado interrompeu a tarefa { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = Um erro inesperado interrompeu a tarefa { $tarefa }.
erro-tarefa-descartada = A tarefa { $tarefa } foi descartada antes de começar.
janela-pagina-parou = O ecrã do Qorvel Photos parou de novo logo depois de recomeçar. A janela vai fechar; abra o programa outra vez. Nada foi alterado nas suas pastas de origem.

## De onde veio a data

fonte-exif = gravada pela câmara
fonte-google = do Google Fotos (Takeout)
fonte-nome = do nome do ficheiro
fonte-arquivo = da data do ficheiro
fonte-nenhuma = sem data

## Pastas da biblioteca nova

pasta-biblioteca = Fotografias organizadas
pasta-sem-data = Sem data
pasta-albuns = Álbuns
pasta-parecidas = Para rever - parecidas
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
diario-fim = { $copiadas } fotografias e vídeos na biblioteca, { $revisar } para rever, { $iguais } cópias idênticas deixadas de fora ({ $tamanho }).
diario-relatorio-nao-gravado = O relatório { $arquivo } não foi gravado: { $motivo }
problema-album = álbum { $album }: { $erro }
problema-pasta-biblioteca = a pasta { $pasta } da biblioteca foi removida ou trocada durante a organização ({ $erro }); a origem não mudou
problema-assentar-biblioteca = o disco da biblioteca comunicou um erro de escrita ao gravar tudo no fim ({ $erro }); pode ser de um dos problemas acima ou de outro ficheiro desse disco. Cada cópia contada foi lida de volta do disco e conferiu; verifique o disco
problema-ler = não foi possível ler: { $erro }
falha-nao-encontrado = não foi encontrado (pode ter sido apagado, movido ou mudado de nome)
falha-sem-permissao = sem permissão de acesso
falha-entrada-saida = erro de leitura ou escrita no disco (o disco, o cartão ou o cabo pode estar avariado)
falha-disco-cheio = o disco está cheio
falha-somente-leitura = o disco só permite leitura
falha-nome-longo = o nome ou o caminho é demasiado longo para o sistema
falha-muitas-ligacoes = o ficheiro já tem ligações (hard links) a mais
falha-atalhos-demais = atalhos (ligações simbólicas) a mais em sequência, ou em círculo
falha-grande-para-o-disco = o ficheiro é demasiado grande para o disco de destino (discos FAT32 não aceitam ficheiros de 4 GB ou mais)
falha-e-pasta = é uma pasta, não um ficheiro
falha-nao-e-arquivo = não é um ficheiro normal
falha-disco-sumiu = o disco ou a pasta de rede já não está disponível (foi desligado?)
falha-arquivos-abertos = ficheiros abertos a mais ao mesmo tempo
falha-memoria = memória insuficiente
falha-sistema = erro do sistema: { $erro }
falha-zip-danificado = este item do .zip está danificado (o conteúdo não confere com o que o .zip registou)
falha-zip-cortado = o .zip termina antes do fim deste item (transfira esta parte de novo)
falha-zip-suspeito = este item do .zip não foi extraído: o .zip tem a forma de uma bomba de compressão
falha-zip-compressao = este item do .zip usa uma compressão que o programa não lê
falha-zip-senha = este item do .zip está protegido por palavra-passe
falha-grande-demais = o ficheiro é demasiado grande para ser lido
falha-mudou-na-leitura = o ficheiro mudou enquanto era lido
falha-destino-recusou = o disco de destino recusou este nome ou este tamanho de ficheiro (discos FAT e exFAT não aceitam alguns caracteres nem ficheiros muito grandes)
falha-copia-sumiu = a cópia em curso desapareceu do disco de destino antes de terminar (foi apagada ou movida durante a cópia)
falha-escrita-incompleta = o disco de destino deixou de aceitar dados a meio da gravação
falha-descritor = o ficheiro aberto deixou de estar acessível (o disco pode ter sido desligado ou desmontado)
falha-zip-nome = o nome deste item não é um texto válido, embora o .zip diga que é UTF-8
falha-nome-tomado = o nome da cópia no destino passou a ser de outro ficheiro (o disco não distingue maiúsculas de minúsculas, ou outro programa gravou ali); esta cópia não foi contada e a origem não mudou
problema-zip-incompleto = o .zip está incompleto (transfira esta parte novamente)

## Relatório (Relatório.html)

relatorio-arquivo = Relatório
rel-titulo = Qorvel Photos · Relatório
rel-intro = Biblioteca nova em { $pasta }. As fotografias originais não foram alteradas, movidas nem apagadas.
rel-lidos =
    { $n ->
        [1] fotografia ou vídeo lido ({ $tamanho })
       *[other] fotografias e vídeos lidos ({ $tamanho })
    }
rel-na-biblioteca = na biblioteca nova
rel-iguais =
    { $n ->
        [1] cópia idêntica deixada de fora ({ $tamanho } poupados)
       *[other] cópias idênticas deixadas de fora ({ $tamanho } poupados)
    }
rel-parecidas =
    { $n ->
        [1] parecida separada para rever
       *[other] parecidas separadas para rever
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
rel-fotos = Fotografias
rel-gravadas = { $n } JPEG sem data interna receberam a data no EXIF (só na cópia).
rel-ajustadas = { $n } cópias ficaram com a data do ficheiro igual à da fotografia.
rel-repetidas = Fotografias repetidas (idênticas)
rel-ficou = Ficou
rel-copias-fora = Cópias deixadas de fora
rel-parecidas-titulo = Fotografias parecidas
rel-parecidas-explica = A mesma fotografia noutro tamanho ou qualidade. Ficou a de mais píxeis; as outras estão em "{ $pasta }" para verificar e apagar, se quiser.
rel-grupo = Grupo
rel-para-revisar = Para rever
rel-sem-data-explica = Nem a fotografia, nem o Google Fotos, nem o nome do ficheiro dizem quando foi tirada. Estão na pasta "{ $pasta }".
rel-foto = Fotografia
rel-problemas = Problemas
rel-arquivo = Ficheiro
rel-o-que-houve = O que aconteceu
rel-todas = Todas as fotografias
rel-data = Data
rel-na-biblioteca-col = Na biblioteca
rel-original = Original
rel-nao-copiada = não copiada
rel-mais = … e mais { $n } (lista completa em relatorio.json)
rel-interrompida = A organização foi interrompida antes do fim.
rel-nao-copiadas =
    { $n ->
        [1] 1 fotografia ou vídeo não foi copiado: continua só no local de origem.
       *[other] { $n } fotografias e vídeos não foram copiados: continuam só no local de origem.
    }

## Linha de comandos

cli-sobre = Encontra fotografias repetidas, descobre a data certa (incluindo a do Google Takeout) e organiza tudo por ano e mês, sem mexer nas originais.
cli-ajuda-idioma = Idioma das mensagens, das pastas e do relatório: pt-BR, pt-PT, en, es, fr, de, it, ja ou ar (predefinição: o do Windows).
cli-ajuda-analisar = Lê as pastas (e os .zip do Google Takeout) e mostra o que encontrou, sem gravar nada.
cli-ajuda-organizar = Monta a biblioteca organizada numa pasta nova. As originais só são lidas.
cli-ajuda-origens = Pastas, ficheiros ou .zip do Google Takeout (pode indicar vários).
cli-ajuda-json = Saída em JSON (para o suporte).
cli-ajuda-destino = Onde criar a pasta "Fotografias organizadas".
cli-ajuda-manter-parecidas = Deixa as parecidas mais pequenas na biblioteca, em vez de as separar para revisão.
cli-ajuda-usar-data = Sem nenhuma outra pista, usa a data de modificação do ficheiro (em vez de "Sem data").
cli-etapa-listando = a procurar
cli-etapa-lendo = a ler
cli-etapa-comparando = a comparar
cli-etapa-copiando = a copiar
cli-resumo = { $fotos } fotografias e { $videos } vídeos ({ $tamanho })
cli-em-zips = , em { $n } ficheiros .zip
cli-diferentes = Fotografias diferentes
cli-iguais = Cópias idênticas (ficam de fora)
cli-parecidas = Parecidas mais pequenas (para rever)
cli-em-grupos = (em { $n } grupos)
cli-datas = Datas corrigidas
cli-albuns = Álbuns do Google Fotos
cli-data-das-fotos = Data das fotografias:
cli-nao-lidos = { $n } ficheiros não puderam ser lidos (aparecem no relatório ao organizar).
cli-para-organizar = Para organizar: qorvel-photos organizar <pastas> --destino <pasta>
cli-organizados = { $n } fotografias e vídeos organizados em { $pasta }
cli-detalhes = { $revisar } parecidas separadas para rever · { $sem_data } sem data · { $gravadas } JPEG receberam a data no interior
cli-iguais-fora = { $n } cópias idênticas ficaram de fora ({ $tamanho } a menos).
cli-relatorio = Relatório: { $caminho }
cli-amostra = Amostra criada em { $pasta }
