# Qorvel Photos — textos dos ecrãs (português de Portugal). As frases do motor (pastas, datas,
# relatório) ficam em fotos.ftl e os ecrãs também usam algumas delas.
# Nas frases com contagem, $n escolhe o singular ou o plural e $qtd é o número já formatado.

## Barra de título

tb-selo = Os originais são apenas lidos · nada é apagado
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
tentar-de-novo = Tentar novamente
x-de-y = { $x } de { $y }
a-menos = { $tamanho } a menos
na-pasta = Na pasta “{ $pasta }”

## Percurso (passos)

trilho-titulo = A sua biblioteca
passo-origens = As suas fotografias
passo-analise = O que encontrei
passo-organizar = Organizar
passo-pronto = Relatório
trilho-lugares = { $n ->
    [1] 1 local
   *[other] { $n } locais
}
trilho-lendo = A ler
trilho-erro-ler = Não foi possível ler
trilho-arquivos = { $n ->
    [1] 1 ficheiro
   *[other] { $qtd } ficheiros
}
trilho-andamento = Em curso
trilho-erro = Não correu bem
trilho-escolha = Escolha onde criar
origem-dica = Os originais são abertos apenas para leitura
origem-rotulo = Origem
origem-varias = { $n } pastas e ficheiros
origem-so-leitura = só leitura, nunca alterada
sobre-versao = Versão { $versao }

## 1. Onde estão as fotografias

origens-titulo = Onde estão as suas fotografias?
origens-lead = Escolha as pastas do computador, do disco externo ou do telemóvel copiado, e os ficheiros .zip do Google Takeout (todas as partes). A aplicação só lê: nada é movido, alterado ou apagado.
origens-leitura-interrompida = A leitura anterior foi interrompida antes do fim. As pastas e os ficheiros continuam na lista: basta procurar de novo.
origens-organizacao-falhou = A organização anterior parou com um erro, antes do fim. As pastas e os ficheiros continuam na lista: basta procurar de novo.
origens-dialogo-pastas = Escolher pastas de fotografias
origens-pastas = Adicionar pastas
origens-pastas-sub = Do PC, de um disco externo ou do telemóvel copiado
origens-dialogo-zips = Escolher os ficheiros do Google Takeout
seletor-nao-encontrado = { $n ->
    [1] Não encontrei essa pasta ou ficheiro. Confirme o caminho escrito:
   *[other] Não encontrei essas pastas ou ficheiros. Confirme os caminhos escritos:
}
origens-takeout = Adicionar o Google Takeout
origens-takeout-sub = Os .zip transferidos do Google Fotos, sem extrair
origens-dica-titulo = Dica: junte tudo de uma vez
origens-dica = As repetidas aparecem precisamente quando a mesma fotografia está em vários sítios: no PC, na cópia de segurança do telemóvel e no Google Fotos. Escolhendo-os todos juntos, a aplicação compara tudo e cria uma única biblioteca, sem cópias.
origens-guia-takeout = Como transferir as fotografias do Google Fotos
origens-tirar = Retirar da lista
origens-tirar-nome = Retirar { $nome }
origens-rodape = Tudo fica no seu computador. Nenhuma fotografia vai para a Internet.
origens-procurar = Procurar repetidas e datas

## 2. O que encontrei

etapa-comecando = A começar
etapa-listando = A procurar fotografias e vídeos
etapa-lendo = A ler e a comparar cada fotografia
etapa-comparando = A juntar as repetidas
etapa-copiando = A copiar
lendo-nota = Só leitura: nada é alterado. Bibliotecas grandes podem demorar alguns minutos.
erro-vazio-titulo = Nenhuma fotografia encontrada
erro-ler-titulo = Não foi possível ler
erro-vazio-lead = Verifique se escolheu a pasta certa. As fotografias dentro de .zip são lidas diretamente, sem extrair; outros formatos comprimidos (.rar, .7z) não.
analise-titulo = Isto é o que encontrei
analise-fotos-videos = { $qfotos } { $fotos ->
    [1] fotografia
   *[other] fotografias
} e { $qvideos } { $videos ->
    [1] vídeo
   *[other] vídeos
}
analise-fotos = { $n ->
    [1] 1 fotografia
   *[other] { $qtd } fotografias
}
analise-videos = { $n ->
    [1] 1 vídeo
   *[other] { $qtd } vídeos
}
analise-zips = { $n ->
    [1] 1 ficheiro .zip
   *[other] { $n } ficheiros .zip
}
cartao-diferentes = Fotografias e vídeos diferentes
cartao-diferentes-sub = { $n ->
    [1] de 1 ficheiro ({ $tamanho })
   *[other] de { $qtd } ficheiros ({ $tamanho })
}
cartao-iguais = Cópias idênticas
cartao-iguais-nenhuma = nenhuma fotografia repetida
cartao-parecidas = Parecidas mais pequenas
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
    [1] 1 item não pôde ser lido (um ficheiro danificado, uma pasta sem permissão ou um .zip incompleto). Aparece no relatório.
   *[other] { $qtd } itens não puderam ser lidos (ficheiros danificados, pastas sem permissão ou .zip incompletos). Aparecem no relatório.
}
analise-outras = Outras pastas
analise-vao = { $n ->
    [1] 1 vai para a biblioteca nova
   *[other] { $qtd } vão para a biblioteca nova
}
analise-seguir = Escolher onde organizar

## Pré-visualização

aba-iguais = Cópias idênticas
aba-iguais-explica = Iguais byte a byte (mesmo SHA-256). Fica uma; as outras não entram na biblioteca nova.
aba-parecidas = Parecidas
aba-parecidas-explica = A mesma fotografia noutro tamanho ou qualidade (p. ex., a que voltou pelo WhatsApp). Fica a de mais píxeis; as outras vão para “{ $pasta }”.
aba-datas = Datas corrigidas
aba-datas-explica = Fotografias sem data no ficheiro, ou com a data da transferência, que receberam a data certa pelo Google Fotos ou pelo nome do ficheiro.
aba-sem-data = Sem data
aba-sem-data-explica = Nem a fotografia, nem o Google, nem o nome dizem quando foi tirada. Ficam juntas numa pasta para as ver.
previa-x-de-y-grupos = { $n ->
    [1] { $x } de 1 grupo
   *[other] { $x } de { $y } grupos
}
previa-vazio = Nada aqui.
previa-mais = Mostrar mais
previa-por-que = Porque é que isto acontece
marca-fica = Fica
marca-copia = Cópia
marca-revisar = Rever
mini-data = Data: { $data }, { $fonte }
mini-sem-data = Sem data

## 3. Organizar

organizar-titulo = Onde criar a biblioteca?
organizar-titulo-copiando = A criar a biblioteca
organizar-lead = A aplicação cria uma pasta nova, “{ $pasta }”, com uma pasta por ano e por mês. As fotografias originais continuam onde estão: depois de verificar o resultado, é o utilizador que decide o que fazer com elas.
organizar-criar-em = Criar a pasta “{ $pasta }” em
organizar-dialogo = Escolher onde criar a biblioteca
organizar-trocar = Alterar
organizar-espaco = Precisa de espaço para cerca de { $tamanho } (as cópias idênticas não entram). Os álbuns não ocupam espaço adicional quando o disco o permite.
opcao-separar = Separar as parecidas mais pequenas
opcao-separar-resto = { $n ->
    [1] numa pasta “{ $pasta }” (1 fotografia). Se desmarcar, entram na biblioteca com as restantes.
   *[other] numa pasta “{ $pasta }” ({ $qtd } fotografias). Se desmarcar, entram na biblioteca com as restantes.
}
opcao-data-arquivo = Usar a data do ficheiro
opcao-data-arquivo-resto = { $n ->
    [1] na fotografia sem nenhuma outra pista. Só compensa se as fotografias nunca foram copiadas de um sítio para outro (a cópia altera essa data).
   *[other] nas { $qtd } fotografias sem nenhuma outra pista. Só compensa se as fotografias nunca foram copiadas de um sítio para outro (a cópia altera essa data).
}
organizar-comecando = A começar…
organizar-parando = A parar…
organizar-tudo = Organizar tudo

## 4. Concluído

pronto-titulo = Biblioteca pronta
pronto-titulo-avisos = Biblioteca pronta, com alguns avisos
pronto-titulo-interrompida = Organização interrompida antes do fim
pronto-interrompida = { $n ->
    [1] 1 fotografia ou vídeo que iria para a biblioteca não foi copiado. Esta biblioteca está incompleta.
   *[other] { $qtd } fotografias e vídeos que iriam para a biblioteca não foram copiados. Esta biblioteca está incompleta.
}
pronto-relatorios-nao-gravados = Os relatórios não puderam ser gravados na biblioteca ({ $erro }). As cópias feitas estão lá, todas verificadas; este ecrã é o único registo desta organização. Faltam:
pronto-lead = As fotografias originais não foram alteradas, movidas nem apagadas.
pronto-pasta = Pasta nova
pronto-abrir = Abrir a pasta
pronto-relatorio = Ver o relatório
pronto-abrir-falhou-pasta = Nenhum programa abriu a pasta: este computador pode não ter um programa definido para abrir pastas. Abra-a à mão por este caminho:
pronto-abrir-falhou-relatorio = Nenhum programa abriu o relatório: este computador pode não ter um programa definido para abrir páginas HTML. Abra-o à mão num navegador, por este caminho:
guia-abrir-falhou = Nenhum programa abriu o guia: este computador pode não ter um navegador definido. Abra-o manualmente num navegador, neste endereço:
pronto-copiadas = { $n ->
    [1] 1 fotografia ou vídeo na biblioteca
   *[other] { $qtd } fotografias e vídeos na biblioteca
}
pronto-copiadas-sub = { $tamanho }, por ano e mês, cada uma verificada pelo SHA-256
pronto-nenhuma-copiada = Nenhuma fotografia ou vídeo foi copiado para a biblioteca
pronto-iguais = { $n ->
    [1] 1 cópia idêntica ficou de fora
   *[other] { $qtd } cópias idênticas ficaram de fora
}
pronto-parecidas = { $n ->
    [1] 1 parecida para rever
   *[other] { $qtd } parecidas para rever
}
pronto-parecidas-sub = Na pasta “{ $pasta }”, por grupo
pronto-gravadas = { $n ->
    [1] 1 fotografia recebeu a data no ficheiro
   *[other] { $qtd } fotografias receberam a data no ficheiro
}
pronto-gravadas-sub = { $n ->
    [1] JPEG sem data (WhatsApp, Takeout). 1 cópia com a data do ficheiro certa
   *[other] JPEG sem data (WhatsApp, Takeout). { $qtd } cópias com a data do ficheiro certa
}
pronto-gravadas-motivo = JPEG sem data (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [1] 1 cópia com a data do ficheiro certa
   *[other] { $qtd } cópias com a data do ficheiro certa
}
pronto-sem-data = { $qtd } sem data
pronto-albuns = { $n ->
    [1] 1 álbum
   *[other] { $qtd } álbuns
}
pronto-albuns-sub = Na pasta “{ $pasta }”, com as mesmas fotografias
pronto-atencao = O que precisa de atenção
pronto-conselho = Verifique a biblioteca nova antes de apagar qualquer original. E guarde uma segunda cópia num disco externo ou na nuvem: uma só cópia ainda se pode perder.
pronto-outras = Organizar outras fotografias

## Dados de exemplo (só no navegador, para verificar os ecrãs)

exemplo-album-aniversario = Aniversário da avó
exemplo-album-formatura = Graduação
exemplo-album-natal = Natal 2021
exemplo-album-viagem = Viagem à Baía
exemplo-pasta-celular = Telemóvel antigo
