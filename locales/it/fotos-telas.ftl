# Qorvel Photos — testi delle schermate (italiano).

## Barra del titolo

tb-selo = Gli originali vengono solo letti · non si cancella nulla
tb-idioma = Lingua
tb-tema = Tema chiaro/scuro
tb-minimizar = Riduci a icona
tb-maximizar = Ingrandisci
tb-restaurar = Ripristina
tb-fechar = Chiudi

## Comune

passo-n = Passo { $n } di { $total }
voltar = Indietro
cancelar = Annulla
tentar-de-novo = Riprova
x-de-y = { $x } di { $y }
a-menos = { $tamanho } in meno
na-pasta = Nella cartella “{ $pasta }”

## Percorso (passi)

trilho-titulo = La tua libreria
passo-origens = Le tue foto
passo-analise = Cosa ho trovato
passo-organizar = Organizza
passo-pronto = Resoconto
trilho-lugares = { $n ->
    [one] 1 posizione
   *[other] { $n } posizioni
}
trilho-lendo = Lettura
trilho-erro-ler = Lettura non riuscita
trilho-arquivos = { $n ->
    [one] 1 file
   *[other] { $qtd } file
}
trilho-andamento = In corso
trilho-erro = Non è andata a buon fine
trilho-escolha = Scegli dove crearla
origem-dica = Gli originali vengono aperti in sola lettura
origem-rotulo = Origine
origem-varias = { $n } cartelle e file
origem-so-leitura = sola lettura, mai modificata
sobre-versao = Versione { $versao }

## 1. Dove sono le foto

origens-titulo = Dove sono le tue foto?
origens-lead = Scegli le cartelle del computer, del disco esterno o del telefono copiato, e i file .zip di Google Takeout (tutte le parti). L’app legge soltanto: nulla viene spostato, modificato o cancellato.
origens-leitura-interrompida = La lettura precedente è stata interrotta prima della fine. Le cartelle e i file sono ancora nell’elenco: basta cercare di nuovo.
origens-organizacao-falhou = L’organizzazione precedente si è fermata con un errore prima della fine. Le cartelle e i file sono ancora nell’elenco: basta cercare di nuovo.
origens-dialogo-pastas = Scegli le cartelle delle foto
origens-pastas = Aggiungi cartelle
origens-pastas-sub = Dal PC, da un disco esterno o dal telefono copiato
origens-dialogo-zips = Scegli i file di Google Takeout
seletor-nao-encontrado = { $n ->
    [one] Non ho trovato questa cartella o questo file. Controlla il percorso digitato:
   *[other] Non ho trovato queste cartelle o questi file. Controlla i percorsi digitati:
}
origens-takeout = Aggiungi Google Takeout
origens-takeout-sub = I .zip scaricati da Google Foto, senza estrarli
origens-dica-titulo = Consiglio: aggiungi tutto in una volta
origens-dica = I doppioni compaiono proprio quando la stessa foto si trova in più posti: sul PC, nel backup del telefono e su Google Foto. Scegliendoli tutti insieme, l’app confronta tutto e crea una sola libreria, senza copie.
origens-guia-takeout = Come scaricare le foto da Google Foto
origens-tirar = Togli dall’elenco
origens-tirar-nome = Togli { $nome }
origens-rodape = Tutto resta sul tuo computer. Nessuna foto finisce su internet.
origens-procurar = Cerca doppioni e date

## 2. Cosa ho trovato

etapa-comecando = Avvio
etapa-listando = Ricerca di foto e video
etapa-lendo = Lettura e confronto di ogni foto
etapa-comparando = Raggruppamento dei doppioni
etapa-copiando = Copia in corso
lendo-nota = Sola lettura: non si modifica nulla. Le librerie grandi possono richiedere alcuni minuti.
erro-vazio-titulo = Nessuna foto trovata
erro-ler-titulo = Lettura non riuscita
erro-vazio-lead = Controlla di aver scelto la cartella giusta. Le foto dentro un .zip vengono lette direttamente, senza estrarle; altri formati compressi (.rar, .7z) no.
analise-titulo = Ecco cosa ho trovato
analise-fotos-videos = { $qfotos } { $fotos ->
    [one] foto
   *[other] foto
} e { $qvideos } { $videos ->
    [one] video
   *[other] video
}
analise-fotos = { $n ->
    [one] 1 foto
   *[other] { $qtd } foto
}
analise-videos = { $n ->
    [one] 1 video
   *[other] { $qtd } video
}
analise-zips = { $n ->
    [one] 1 file .zip
   *[other] { $n } file .zip
}
cartao-diferentes = Foto e video diversi
cartao-diferentes-sub = { $n ->
    [one] da 1 file ({ $tamanho })
   *[other] da { $qtd } file ({ $tamanho })
}
cartao-iguais = Copie identiche
cartao-iguais-nenhuma = nessuna foto ripetuta
cartao-parecidas = Simili più piccole
cartao-parecidas-sub = { $n ->
    [one] in 1 gruppo
   *[other] in { $qtd } gruppi
}
cartao-parecidas-nenhuma = nessuna trovata
cartao-datas = Date corrette
cartao-datas-sub = grazie a Google Foto o al nome
cartao-datas-nenhuma = nessuna da correggere
cartao-sem-data = Senza data
cartao-sem-data-sub = vanno nella cartella “{ $pasta }”
cartao-sem-data-nenhuma = hanno tutte una data
cartao-albuns = Album di Google Foto
cartao-albuns-nenhum = nessuno
analise-com-problema = { $n ->
    [one] 1 elemento non è stato letto (un file danneggiato, una cartella senza permesso o un .zip incompleto). Compare nel resoconto.
   *[other] { $qtd } elementi non sono stati letti (file danneggiati, cartelle senza permesso o .zip incompleti). Compaiono nel resoconto.
}
analise-outras = Altre cartelle
analise-vao = { $n ->
    [one] 1 va nella nuova libreria
   *[other] { $qtd } vanno nella nuova libreria
}
analise-seguir = Scegli dove organizzare

## Anteprima

aba-iguais = Copie identiche
aba-iguais-explica = Uguali byte per byte (stesso SHA-256). Ne resta una; le altre non entrano nella nuova libreria.
aba-parecidas = Simili
aba-parecidas-explica = La stessa foto in un’altra dimensione o qualità (ad es. quella tornata da WhatsApp). Resta quella con più pixel; le altre vanno in “{ $pasta }”.
aba-datas = Date corrette
aba-datas-explica = Foto senza data all’interno, o con la data del download, che hanno ricevuto la data giusta grazie a Google Foto o al nome del file.
aba-sem-data = Senza data
aba-sem-data-explica = Né la foto, né Google, né il nome dicono quando è stata scattata. Restano insieme in una cartella, così puoi guardarle.
previa-x-de-y-grupos = { $n ->
    [one] { $x } di 1 gruppo
   *[other] { $x } di { $y } gruppi
}
previa-vazio = Qui non c’è niente.
previa-mais = Mostra altro
previa-por-que = Perché succede
marca-fica = Resta
marca-copia = Copia
marca-revisar = Da rivedere
mini-data = Data: { $data }, { $fonte }
mini-sem-data = Senza data

## 3. Organizza

organizar-titulo = Dove creare la libreria?
organizar-titulo-copiando = Creazione della libreria
organizar-lead = L’app crea una nuova cartella, “{ $pasta }”, con una cartella per anno e per mese. Le foto originali restano dove sono: quando avrai controllato il risultato, deciderai tu cosa farne.
organizar-criar-em = Crea la cartella “{ $pasta }” in
organizar-dialogo = Scegli dove creare la libreria
organizar-trocar = Cambia
organizar-espaco = Serve spazio per circa { $tamanho } (le copie identiche non entrano). Gli album non occupano spazio in più quando il disco lo consente.
opcao-separar = Separa le simili più piccole
opcao-separar-resto = { $n ->
    [one] in una cartella “{ $pasta }” (1 foto). Se deselezionata, entrano nella libreria insieme alle altre.
   *[other] in una cartella “{ $pasta }” ({ $qtd } foto). Se deselezionata, entrano nella libreria insieme alle altre.
}
opcao-data-arquivo = Usa la data del file
opcao-data-arquivo-resto = { $n ->
    [one] per la foto senza nessun altro indizio. Conviene solo se le foto non sono mai state copiate da un posto all’altro (la copia cambia quella data).
   *[other] per le { $qtd } foto senza nessun altro indizio. Conviene solo se le foto non sono mai state copiate da un posto all’altro (la copia cambia quella data).
}
organizar-comecando = Avvio…
organizar-parando = Arresto in corso…
organizar-tudo = Organizza tutto

## 4. Fatto

pronto-titulo = Libreria pronta
pronto-titulo-avisos = Libreria pronta, con alcuni avvisi
pronto-titulo-interrompida = Organizzazione interrotta prima della fine
pronto-interrompida = { $n ->
    [one] 1 foto o video destinato alla libreria non è stato copiato. Questa libreria è incompleta.
   *[other] { $qtd } foto e video destinati alla libreria non sono stati copiati. Questa libreria è incompleta.
}
pronto-relatorios-nao-gravados = Non è stato possibile scrivere i resoconti nella libreria ({ $erro }). Le copie fatte sono lì, tutte verificate; questa schermata è l’unica traccia di questa organizzazione. Mancano:
pronto-lead = Le foto originali non sono state modificate, spostate né cancellate.
pronto-pasta = Nuova cartella
pronto-abrir = Apri la cartella
pronto-relatorio = Vedi il resoconto
pronto-abrir-falhou-pasta = Nessun programma ha aperto la cartella: forse su questo computer non c’è un programma impostato per aprire le cartelle. Aprila a mano da questo percorso:
pronto-abrir-falhou-relatorio = Nessun programma ha aperto il resoconto: forse su questo computer non c’è un programma impostato per aprire le pagine HTML. Aprilo a mano in un browser, da questo percorso:
guia-abrir-falhou = Nessun programma ha aperto la guida: su questo computer potrebbe non essere impostato un browser. Aprila a mano in un browser, a questo indirizzo:
pronto-copiadas = { $n ->
    [one] 1 foto o video nella libreria
   *[other] { $qtd } foto e video nella libreria
}
pronto-copiadas-sub = { $tamanho }, per anno e mese, ognuna verificata con SHA-256
pronto-nenhuma-copiada = Nessuna foto o video è stato copiato nella libreria
pronto-iguais = { $n ->
    [one] 1 copia identica lasciata fuori
   *[other] { $qtd } copie identiche lasciate fuori
}
pronto-parecidas = { $n ->
    [one] 1 simile da rivedere
   *[other] { $qtd } simili da rivedere
}
pronto-parecidas-sub = Nella cartella “{ $pasta }”, per gruppo
pronto-gravadas = { $n ->
    [one] 1 foto ha ricevuto la data all’interno
   *[other] { $qtd } foto hanno ricevuto la data all’interno
}
pronto-gravadas-sub = { $n ->
    [one] JPEG senza data (WhatsApp, Takeout). 1 copia con la data del file corretta
   *[other] JPEG senza data (WhatsApp, Takeout). { $qtd } copie con la data del file corretta
}
pronto-gravadas-motivo = JPEG senza data (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [one] 1 copia con la data del file corretta
   *[other] { $qtd } copie con la data del file corretta
}
pronto-sem-data = { $qtd } senza data
pronto-albuns = { $n ->
    [one] 1 album
   *[other] { $qtd } album
}
pronto-albuns-sub = Nella cartella “{ $pasta }”, con le stesse foto
pronto-atencao = Cosa richiede attenzione
pronto-conselho = Controlla la nuova libreria prima di cancellare qualsiasi originale. E conserva una seconda copia su un disco esterno o nel cloud: una copia sola può ancora andare persa.
pronto-outras = Organizza altre foto

## Dati di esempio (solo nel browser, per controllare le schermate)

exemplo-album-aniversario = Compleanno della nonna
exemplo-album-formatura = Laurea
exemplo-album-natal = Natale 2021
exemplo-album-viagem = Viaggio a Bahia
exemplo-pasta-celular = Vecchio telefono
