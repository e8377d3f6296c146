# Qorvel Photos — textos das telas (português do Brasil). As frases do motor (pastas, datas,
# relatório) ficam em fotos.ftl e as telas também usam algumas delas.
# Nas frases com contagem, $n escolhe singular ou plural e $qtd é o número já formatado.

## Barra de título

tb-selo = As originais só são lidas · nada é apagado
tb-idioma = Idioma
tb-tema = Tema claro/escuro
tb-minimizar = Minimizar
tb-maximizar = Maximizar
tb-restaurar = Restaurar
tb-fechar = Fechar

## Comum

passo-n = Passo { $n } de { $total }
voltar = Voltar
cancelar = Cancelar
tentar-de-novo = Tentar de novo
x-de-y = { $x } de { $y }
a-menos = { $tamanho } a menos
na-pasta = Na pasta “{ $pasta }”

## Trilho (passos)

trilho-titulo = Sua biblioteca
passo-origens = Suas fotos
passo-analise = O que encontrei
passo-organizar = Organizar
passo-pronto = Relatório
trilho-lugares = { $n ->
    [1] 1 lugar
   *[other] { $n } lugares
}
trilho-lendo = Lendo
trilho-erro-ler = Não deu para ler
trilho-arquivos = { $n ->
    [1] 1 arquivo
   *[other] { $qtd } arquivos
}
trilho-andamento = Em andamento
trilho-erro = Não deu certo
trilho-escolha = Escolha onde montar
origem-dica = As originais são abertas só para leitura
origem-rotulo = Origem
origem-varias = { $n } pastas e arquivos
origem-so-leitura = só leitura, nunca alterada
sobre-versao = Versão { $versao }

## 1. Onde estão as fotos

origens-titulo = Onde estão suas fotos?
origens-lead = Escolha as pastas do computador, do HD externo ou do celular copiado, e os arquivos .zip do Google Takeout (todas as partes). O app só lê: nada é movido, alterado ou apagado.
origens-leitura-interrompida = A leitura anterior foi interrompida antes do fim. As pastas e os arquivos continuam na lista: é só procurar de novo.
origens-organizacao-falhou = A organização anterior parou com um erro, antes do fim. As pastas e os arquivos continuam na lista: é só procurar de novo.
origens-dialogo-pastas = Escolher pastas de fotos
origens-pastas = Adicionar pastas
origens-pastas-sub = Do PC, de um HD externo ou do celular copiado
origens-dialogo-zips = Escolher os arquivos do Google Takeout
seletor-nao-encontrado = { $n ->
    [1] Não encontrei essa pasta ou arquivo. Confira o caminho digitado:
   *[other] Não encontrei essas pastas ou arquivos. Confira os caminhos digitados:
}
origens-takeout = Adicionar o Google Takeout
origens-takeout-sub = Os .zip baixados do Google Fotos, sem extrair
origens-dica-titulo = Dica: junte tudo de uma vez
origens-dica = As repetidas aparecem justamente quando a mesma foto está em vários lugares: no PC, no backup do celular e no Google Fotos. Escolhendo todos juntos, o app compara tudo e monta uma biblioteca só, sem cópias.
origens-guia-takeout = Como baixar as fotos do Google Fotos
origens-tirar = Tirar da lista
origens-tirar-nome = Tirar { $nome }
origens-rodape = Tudo fica no seu computador. Nenhuma foto vai para a internet.
origens-procurar = Procurar repetidas e datas

## 2. O que encontrei

etapa-comecando = Começando
etapa-listando = Procurando fotos e vídeos
etapa-lendo = Lendo e comparando cada foto
etapa-comparando = Juntando as repetidas
etapa-copiando = Copiando
lendo-nota = Só leitura: nada é alterado. Bibliotecas grandes podem levar alguns minutos.
erro-vazio-titulo = Nenhuma foto encontrada
erro-ler-titulo = Não deu para ler
erro-vazio-lead = Confira se escolheu a pasta certa. Fotos dentro de .zip são lidas direto, sem extrair; outros formatos compactados (.rar, .7z) não.
analise-titulo = Isto é o que encontrei
analise-fotos-videos = { $qfotos } { $fotos ->
    [1] foto
   *[other] fotos
} e { $qvideos } { $videos ->
    [1] vídeo
   *[other] vídeos
}
analise-fotos = { $n ->
    [1] 1 foto
   *[other] { $qtd } fotos
}
analise-videos = { $n ->
    [1] 1 vídeo
   *[other] { $qtd } vídeos
}
analise-zips = { $n ->
    [1] 1 arquivo .zip
   *[other] { $n } arquivos .zip
}
cartao-diferentes = Fotos e vídeos diferentes
cartao-diferentes-sub = { $n ->
    [1] de 1 arquivo ({ $tamanho })
   *[other] de { $qtd } arquivos ({ $tamanho })
}
cartao-iguais = Cópias idênticas
cartao-iguais-nenhuma = nenhuma foto repetida
cartao-parecidas = Parecidas menores
cartao-parecidas-sub = { $n ->
    [1] em 1 grupo
   *[other] em { $qtd } grupos
}
cartao-parecidas-nenhuma = nenhuma encontrada
cartao-datas = Datas corrigidas
cartao-datas-sub = pelo Google Fotos ou pelo nome
cartao-datas-nenhuma = nenhuma precisou de correção
cartao-sem-data = Sem data
cartao-sem-data-sub = vão para a pasta “{ $pasta }”
cartao-sem-data-nenhuma = todas têm data
cartao-albuns = Álbuns do Google Fotos
cartao-albuns-nenhum = nenhum
analise-com-problema = { $n ->
    [1] 1 item não pôde ser lido (um arquivo corrompido, uma pasta sem permissão ou um .zip incompleto). Ele aparece no relatório.
   *[other] { $qtd } itens não puderam ser lidos (arquivos corrompidos, pastas sem permissão ou .zip incompletos). Eles aparecem no relatório.
}
analise-outras = Outras pastas
analise-vao = { $n ->
    [1] 1 vai para a biblioteca nova
   *[other] { $qtd } vão para a biblioteca nova
}
analise-seguir = Escolher onde organizar

## Prévia

aba-iguais = Cópias idênticas
aba-iguais-explica = Byte a byte iguais (mesmo SHA-256). Fica uma; as outras não entram na biblioteca nova.
aba-parecidas = Parecidas
aba-parecidas-explica = A mesma foto em outro tamanho ou qualidade (ex.: a que voltou pelo WhatsApp). Fica a de mais pixels; as outras vão para “{ $pasta }”.
aba-datas = Datas corrigidas
aba-datas-explica = Fotos sem data dentro, ou com a data do download, que ganharam a data certa pelo Google Fotos ou pelo nome do arquivo.
aba-sem-data = Sem data
aba-sem-data-explica = Nem a foto, nem o Google, nem o nome dizem quando foi tirada. Ficam juntas numa pasta para você ver.
previa-x-de-y-grupos = { $n ->
    [1] { $x } de 1 grupo
   *[other] { $x } de { $y } grupos
}
previa-vazio = Nada aqui.
previa-mais = Mostrar mais
previa-por-que = Por que isso acontece
marca-fica = Fica
marca-copia = Cópia
marca-revisar = Revisar
mini-data = Data: { $data }, { $fonte }
mini-sem-data = Sem data

## 3. Organizar

organizar-titulo = Onde montar a biblioteca?
organizar-titulo-copiando = Montando a biblioteca
organizar-lead = O app cria uma pasta nova, “{ $pasta }”, com uma pasta por ano e por mês. As fotos originais continuam onde estão: quando conferir o resultado, você decide o que fazer com elas.
organizar-criar-em = Criar a pasta “{ $pasta }” em
organizar-dialogo = Escolher onde criar a biblioteca
organizar-trocar = Trocar
organizar-espaco = Precisa de espaço para cerca de { $tamanho } (as cópias idênticas não entram). Os álbuns não ocupam espaço a mais quando o disco permite.
opcao-separar = Separar as parecidas menores
opcao-separar-resto = { $n ->
    [1] numa pasta “{ $pasta }” (1 foto). Desmarcado, elas entram na biblioteca junto.
   *[other] numa pasta “{ $pasta }” ({ $qtd } fotos). Desmarcado, elas entram na biblioteca junto.
}
opcao-data-arquivo = Usar a data do arquivo
opcao-data-arquivo-resto = { $n ->
    [1] na foto sem nenhuma outra pista. Só vale a pena se as fotos nunca foram copiadas de um lugar para outro (a cópia troca essa data).
   *[other] nas { $qtd } fotos sem nenhuma outra pista. Só vale a pena se as fotos nunca foram copiadas de um lugar para outro (a cópia troca essa data).
}
organizar-comecando = Começando…
organizar-parando = Parando…
organizar-tudo = Organizar tudo

## 4. Pronto

pronto-titulo = Biblioteca pronta
pronto-titulo-avisos = Biblioteca pronta, com alguns avisos
pronto-titulo-interrompida = Organização interrompida antes do fim
pronto-interrompida = { $n ->
    [1] 1 foto ou vídeo que iria para a biblioteca não foi copiado. Esta biblioteca está incompleta.
   *[other] { $qtd } fotos e vídeos que iriam para a biblioteca não foram copiados. Esta biblioteca está incompleta.
}
pronto-relatorios-nao-gravados = Os relatórios não puderam ser gravados na biblioteca ({ $erro }). As cópias feitas estão lá, todas conferidas; esta tela é o único registro desta organização. Faltam:
pronto-lead = As fotos originais não foram alteradas, movidas nem apagadas.
pronto-pasta = Pasta nova
pronto-abrir = Abrir a pasta
pronto-relatorio = Ver o relatório
pronto-abrir-falhou-pasta = Nenhum programa abriu a pasta: este computador pode não ter um programa definido para abrir pastas. Abra-a à mão por este caminho:
pronto-abrir-falhou-relatorio = Nenhum programa abriu o relatório: este computador pode não ter um programa definido para abrir páginas HTML. Abra-o à mão num navegador, por este caminho:
guia-abrir-falhou = Nenhum programa abriu o guia: este computador pode não ter um navegador definido. Abra-o à mão num navegador, por este endereço:
pronto-copiadas = { $n ->
    [1] 1 foto ou vídeo na biblioteca
   *[other] { $qtd } fotos e vídeos na biblioteca
}
pronto-copiadas-sub = { $tamanho }, por ano e mês, cada uma conferida pelo SHA-256
pronto-nenhuma-copiada = Nenhuma foto ou vídeo foi copiado para a biblioteca
pronto-iguais = { $n ->
    [1] 1 cópia idêntica ficou de fora
   *[other] { $qtd } cópias idênticas ficaram de fora
}
pronto-parecidas = { $n ->
    [1] 1 parecida para revisar
   *[other] { $qtd } parecidas para revisar
}
pronto-parecidas-sub = Na pasta “{ $pasta }”, por grupo
pronto-gravadas = { $n ->
    [1] 1 foto ganhou a data dentro
   *[other] { $qtd } fotos ganharam a data dentro
}
pronto-gravadas-sub = { $n ->
    [1] JPEGs sem data (WhatsApp, Takeout). 1 cópia com a data do arquivo certa
   *[other] JPEGs sem data (WhatsApp, Takeout). { $qtd } cópias com a data do arquivo certa
}
pronto-gravadas-motivo = JPEGs sem data (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [1] 1 cópia com a data do arquivo certa
   *[other] { $qtd } cópias com a data do arquivo certa
}
pronto-sem-data = { $qtd } sem data
pronto-albuns = { $n ->
    [1] 1 álbum
   *[other] { $qtd } álbuns
}
pronto-albuns-sub = Na pasta “{ $pasta }”, com as mesmas fotos
pronto-atencao = O que precisa de atenção
pronto-conselho = Confira a biblioteca nova antes de apagar qualquer original. E guarde uma segunda cópia num HD externo ou na nuvem: uma cópia só ainda pode se perder.
pronto-outras = Organizar outras fotos

## Dados de exemplo (só no navegador, para conferir as telas)

exemplo-album-aniversario = Aniversário da vó
exemplo-album-formatura = Formatura
exemplo-album-natal = Natal 2021
exemplo-album-viagem = Viagem Bahia
exemplo-pasta-celular = Celular antigo
