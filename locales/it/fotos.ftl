### Frasi del motore di Qorvel Photos in italiano: errori, origine delle date, cartelle della nuova libreria, registro e rapporto.

## Errori del motore

erro-cancelado = annullato
erro-nada = Nessuna foto o video nelle cartelle scelte.
erro-origem = Impossibile leggere la cartella scelta: { $erro }
erro-destino = Impossibile scrivere nella cartella di destinazione: { $erro }
erro-mudou = la foto è cambiata dopo l’analisi (lo SHA-256 non corrisponde); ripeti l’analisi
erro-copia-nao-verificada = non è stato possibile verificare la copia nella destinazione (ciò che è stato riletto non corrisponde alla foto); controlla il disco di destinazione
erro-destino-na-origem = la destinazione si trova dentro l’origine scelta { $origem }: la libreria verrebbe scritta tra gli originali, che non vengono mai modificati, e la prossima analisi conterebbe le sue copie come foto nuove. Scegli una destinazione fuori dalle origini.
erro-sem-espaco = spazio libero insufficiente: la libreria richiede { $precisa } e il disco di destinazione ha { $livre } liberi. Non è stato copiato nulla.
erro-biblioteca-removida = la cartella della libreria { $pasta } è stata eliminata durante l’organizzazione; la copia si è fermata e non è stato scritto alcun rapporto
erro-nao-lido = non letto
zip-nao-e-zip = non è un file .zip
zip-danificado = il .zip è incompleto o danneggiato (come dopo un download interrotto): scaricalo di nuovo
zip-ilegivel = impossibile aprire il .zip ({ $erro })
pasta-ilegivel = impossibile leggere la cartella ({ $erro })
nome-ilegivel = impossibile capire che cosa sia ({ $erro })
zip-item-ilegivel = impossibile leggere l'elemento { $posicao } del .zip ({ $erro })
erro-nada-aberto = Nessuna analisi aperta.
erro-caminho-vazio = non è stata indicata nessuna cartella
erro-caminho-relativo = { $caminho } non è un percorso completo che inizia con /; scegli di nuovo la cartella
erro-tarefa = Un errore imprevisto ha interrotto l’attività { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = Un errore imprevisto ha interrotto l’attività { $tarefa }.
erro-tarefa-descartada = L’attività { $tarefa } è stata scartata prima di iniziare.
janela-pagina-parou = La schermata di Qorvel Photos si è fermata di nuovo subito dopo il riavvio. La finestra verrà chiusa; riapri il programma. Nelle cartelle di origine non è stato modificato nulla.

## Da dove viene la data

fonte-exif = registrata dalla fotocamera
fonte-google = da Google Foto (Takeout)
fonte-nome = dal nome del file
fonte-arquivo = dalla data del file
fonte-nenhuma = senza data

## Cartelle della nuova libreria

pasta-biblioteca = Foto organizzate
pasta-sem-data = Senza data
pasta-albuns = Album
pasta-parecidas = Da rivedere - foto simili
pasta-grupo = Gruppo { $n }
mes-1 = gennaio
mes-2 = febbraio
mes-3 = marzo
mes-4 = aprile
mes-5 = maggio
mes-6 = giugno
mes-7 = luglio
mes-8 = agosto
mes-9 = settembre
mes-10 = ottobre
mes-11 = novembre
mes-12 = dicembre

## Registro e problemi

diario-inicio = Nuova libreria in { $pasta }
diario-cancelado = Interrotto su richiesta. Ciò che è già stato copiato resta nella cartella.
diario-fim = { $copiadas } foto e video nella libreria, { $revisar } da rivedere, { $iguais } copie identiche escluse ({ $tamanho }).
diario-relatorio-nao-gravado = Il rapporto { $arquivo } non è stato salvato: { $motivo }
problema-album = album { $album }: { $erro }
problema-pasta-biblioteca = la cartella { $pasta } della libreria è stata rimossa o sostituita durante l’organizzazione ({ $erro }); l’origine non è cambiata
problema-assentar-biblioteca = il disco della libreria ha segnalato un errore di scrittura al salvataggio finale ({ $erro }); può riguardare uno dei problemi sopra o un altro file di quel disco. Ogni copia contata è stata riletta dal disco ed era identica; controlla il disco
problema-ler = impossibile leggere: { $erro }
falha-nao-encontrado = non trovato (potrebbe essere stato eliminato, spostato o rinominato)
falha-sem-permissao = permesso di accesso negato
falha-entrada-saida = errore di lettura o scrittura sul disco (il disco, la scheda o il cavo potrebbero essere difettosi)
falha-disco-cheio = il disco è pieno
falha-somente-leitura = il disco è di sola lettura
falha-nome-longo = il nome o il percorso è troppo lungo per il sistema
falha-muitas-ligacoes = il file ha già troppi collegamenti (hard link)
falha-atalhos-demais = troppi collegamenti simbolici di seguito, o in un ciclo
falha-grande-para-o-disco = il file è troppo grande per il disco di destinazione (i dischi FAT32 non accettano file da 4 GB in su)
falha-e-pasta = è una cartella, non un file
falha-nao-e-arquivo = non è un file normale
falha-disco-sumiu = il disco o la cartella di rete non è più disponibile (è stato scollegato?)
falha-arquivos-abertos = troppi file aperti contemporaneamente
falha-memoria = memoria insufficiente
falha-sistema = errore di sistema: { $erro }
falha-zip-danificado = questo elemento del .zip è danneggiato (il contenuto non corrisponde a quanto registrato nel .zip)
falha-zip-cortado = il .zip finisce prima della fine di questo elemento (scarica di nuovo questa parte)
falha-zip-suspeito = questo elemento del .zip non è stato estratto: il .zip ha la forma di una bomba di compressione
falha-zip-compressao = questo elemento del .zip usa una compressione che il programma non legge
falha-zip-senha = questo elemento del .zip è protetto da password
falha-grande-demais = il file è troppo grande per essere letto
falha-mudou-na-leitura = il file è cambiato durante la lettura
falha-destino-recusou = il disco di destinazione ha rifiutato questo nome o questa dimensione di file (i dischi FAT ed exFAT non accettano alcuni caratteri né file molto grandi)
falha-copia-sumiu = la copia in corso è sparita dal disco di destinazione prima di finire (cancellata o spostata durante la copia)
falha-escrita-incompleta = il disco di destinazione ha smesso di accettare dati a metà della scrittura
falha-descritor = il file aperto non è più raggiungibile (il disco potrebbe essere stato scollegato o smontato)
falha-zip-nome = il nome di questo elemento non è un testo valido, anche se il .zip dichiara che è UTF-8
falha-nome-tomado = il nome della copia nella destinazione ora appartiene a un altro file (il disco non distingue maiuscole e minuscole, o un altro programma vi ha scritto); questa copia non è stata contata e l’origine non è cambiata
problema-zip-incompleto = il .zip è incompleto (scarica di nuovo questa parte)

## Rapporto (Rapporto.html)

relatorio-arquivo = Rapporto
rel-titulo = Qorvel Photos · Rapporto
rel-intro = Nuova libreria in { $pasta }. Le foto originali non sono state modificate, spostate né cancellate.
rel-lidos =
    { $n ->
        [one] foto o video letto ({ $tamanho })
       *[other] foto e video letti ({ $tamanho })
    }
rel-na-biblioteca = nella nuova libreria
rel-iguais =
    { $n ->
        [one] copia identica esclusa ({ $tamanho } risparmiati)
       *[other] copie identiche escluse ({ $tamanho } risparmiati)
    }
rel-parecidas =
    { $n ->
        [one] foto simile messa da parte da rivedere
       *[other] foto simili messe da parte da rivedere
    }
rel-datas =
    { $n ->
        [one] data corretta
       *[other] date corrette
    }
rel-sem-data = senza data
rel-problemas-n =
    { $n ->
        [one] problema (elenco qui sotto)
       *[other] problemi (elenco qui sotto)
    }
rel-de-onde = Da dove viene la data
rel-fonte = Fonte
rel-fotos = Foto
rel-gravadas = { $n } JPEG senza data interna hanno ricevuto la data nell’EXIF (solo nella copia).
rel-ajustadas = { $n } copie hanno ora la data del file uguale a quella della foto.
rel-repetidas = Foto ripetute (identiche)
rel-ficou = Conservata
rel-copias-fora = Copie escluse
rel-parecidas-titulo = Foto simili
rel-parecidas-explica = La stessa foto in un’altra dimensione o qualità. È stata tenuta quella con più pixel; le altre sono in "{ $pasta }" perché tu possa controllarle e cancellarle se vuoi.
rel-grupo = Gruppo
rel-para-revisar = Da rivedere
rel-sem-data-explica = Né la foto, né Google Foto, né il nome del file dicono quando è stata scattata. Sono nella cartella "{ $pasta }".
rel-foto = Foto
rel-problemas = Problemi
rel-arquivo = File
rel-o-que-houve = Cosa è successo
rel-todas = Tutte le foto
rel-data = Data
rel-na-biblioteca-col = Nella libreria
rel-original = Originale
rel-nao-copiada = non copiata
rel-mais = … e altri { $n } (elenco completo in relatorio.json)
rel-interrompida = L’organizzazione è stata interrotta prima della fine.
rel-nao-copiadas =
    { $n ->
        [one] 1 foto o video non è stato copiato: resta solo nella posizione originale.
       *[other] { $n } foto e video non sono stati copiati: restano solo nella posizione originale.
    }

## Riga di comando

cli-sobre = Trova le foto ripetute, scopre la data giusta (anche da Google Takeout) e organizza tutto per anno e mese, senza toccare gli originali.
cli-ajuda-idioma = Lingua dei messaggi, delle cartelle e del rapporto: pt-BR, pt-PT, en, es, fr, de, it, ja o ar (predefinita: quella di Windows).
cli-ajuda-analisar = Legge le cartelle (e gli .zip di Google Takeout) e mostra cosa ha trovato, senza scrivere nulla.
cli-ajuda-organizar = Crea la libreria organizzata in una nuova cartella. Gli originali vengono solo letti.
cli-ajuda-origens = Cartelle, file o .zip di Google Takeout (se ne possono indicare diversi).
cli-ajuda-json = Output in JSON (per l’assistenza).
cli-ajuda-destino = Dove creare la cartella "Foto organizzate".
cli-ajuda-manter-parecidas = Lascia le foto simili più piccole nella libreria invece di metterle da parte da rivedere.
cli-ajuda-usar-data = In mancanza di altri indizi, usa la data di modifica del file (invece di "Senza data").
cli-etapa-listando = ricerca
cli-etapa-lendo = lettura
cli-etapa-comparando = confronto
cli-etapa-copiando = copia
cli-resumo = { $fotos } foto e { $videos } video ({ $tamanho })
cli-em-zips = , in { $n } file .zip
cli-diferentes = Foto diverse
cli-iguais = Copie identiche (escluse)
cli-parecidas = Foto simili più piccole (da rivedere)
cli-em-grupos = (in { $n } gruppi)
cli-datas = Date corrette
cli-albuns = Album di Google Foto
cli-data-das-fotos = Data delle foto:
cli-nao-lidos = { $n } file non sono stati letti (compaiono nel rapporto quando si organizza).
cli-para-organizar = Per organizzare: qorvel-photos organizar <cartelle> --destino <cartella>
cli-organizados = { $n } foto e video organizzati in { $pasta }
cli-detalhes = { $revisar } simili messe da parte da rivedere · { $sem_data } senza data · { $gravadas } JPEG hanno ricevuto la data all’interno
cli-iguais-fora = { $n } copie identiche sono state escluse ({ $tamanho } in meno).
cli-relatorio = Rapporto: { $caminho }
cli-amostra = Campione creato in { $pasta }
