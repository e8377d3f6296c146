### Engine phrases of Qorvel Photos in English: errors, date sources, folders of the new library, journal and report.

## Engine errors

erro-cancelado = canceled
erro-nada = No photos or videos in the chosen folders.
erro-origem = Could not read the chosen folder: { $erro }
erro-destino = Could not write to the destination folder: { $erro }
erro-mudou = the photo changed after the analysis (the SHA-256 does not match); analyze again
erro-copia-nao-verificada = the copy could not be verified on the destination (what was read back does not match the photo); check the destination disk
erro-destino-na-origem = the destination is inside the chosen source { $origem }: the library would be written among the originals, which are never changed, and the next analysis would count its copies as new photos. Choose a destination outside the sources.
erro-sem-espaco = not enough free space: the library needs { $precisa } and the destination’s disk has { $livre } free. Nothing was copied.
erro-biblioteca-removida = the library folder { $pasta } was removed during the run; copying stopped and no report was written
erro-nao-lido = not read
zip-nao-e-zip = not a .zip file
zip-danificado = the .zip is incomplete or damaged (as an interrupted download leaves it): download it again
zip-ilegivel = the .zip could not be opened ({ $erro })
pasta-ilegivel = the folder could not be read ({ $erro })
nome-ilegivel = could not tell what it is ({ $erro })
zip-item-ilegivel = item { $posicao } of the .zip could not be read ({ $erro })
erro-nada-aberto = No analysis is open.
erro-caminho-vazio = no folder was given
erro-caminho-relativo = { $caminho } is not a full path starting at /; choose the folder again
erro-tarefa = An unexpected error stopped task { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = An unexpected error stopped task { $tarefa }.
erro-tarefa-descartada = Task { $tarefa } was dropped before it started.
janela-pagina-parou = The Qorvel Photos screen stopped again right after starting over. The window will close; please open the program again. Nothing in your source folders was changed.

## Where the date came from

fonte-exif = recorded by the camera
fonte-google = from Google Photos (Takeout)
fonte-nome = from the file name
fonte-arquivo = from the file date
fonte-nenhuma = no date

## Folders of the new library

pasta-biblioteca = Organized photos
pasta-sem-data = No date
pasta-albuns = Albums
pasta-parecidas = To review - similar photos
pasta-grupo = Group { $n }
mes-1 = January
mes-2 = February
mes-3 = March
mes-4 = April
mes-5 = May
mes-6 = June
mes-7 = July
mes-8 = August
mes-9 = September
mes-10 = October
mes-11 = November
mes-12 = December

## Journal and problems

diario-inicio = New library in { $pasta }
diario-cancelado = Stopped on request. What was already copied stays in the folder.
diario-fim = { $copiadas } photos and videos in the library, { $revisar } to review, { $iguais } identical copies left out ({ $tamanho }).
diario-relatorio-nao-gravado = The report { $arquivo } was not written: { $motivo }
problema-album = album { $album }: { $erro }
problema-pasta-biblioteca = the library folder { $pasta } was removed or replaced during the organisation ({ $erro }); the source is unchanged
problema-assentar-biblioteca = the library’s drive reported a write error at the final flush ({ $erro }); it may belong to one of the problems above or to another file on that drive. Every copy counted was read back from the drive and matched; check the drive
problema-ler = could not read: { $erro }
falha-nao-encontrado = not found (it may have been deleted, moved or renamed)
falha-sem-permissao = permission denied
falha-entrada-saida = disk read or write error (the disk, card or cable may be faulty)
falha-disco-cheio = the disk is full
falha-somente-leitura = the disk is read-only
falha-nome-longo = the name or path is too long for the system
falha-muitas-ligacoes = the file already has too many links
falha-atalhos-demais = too many symbolic links in a row, or a loop of them
falha-grande-para-o-disco = the file is too large for the destination disk (FAT32 disks take no files of 4 GB or more)
falha-e-pasta = it is a folder, not a file
falha-nao-e-arquivo = not a regular file
falha-disco-sumiu = the disk or network folder is no longer available (was it disconnected?)
falha-arquivos-abertos = too many files open at once
falha-memoria = not enough memory
falha-sistema = system error: { $erro }
falha-zip-danificado = this item of the .zip is damaged (its content does not match what the .zip recorded)
falha-zip-cortado = the .zip ends before this item does (download this part again)
falha-zip-suspeito = this item of the .zip was not extracted: the .zip has the shape of a compression bomb
falha-zip-compressao = this item of the .zip uses a compression the program cannot read
falha-zip-senha = this item of the .zip is protected by a password
falha-grande-demais = the file is too large to be read
falha-mudou-na-leitura = the file changed while it was being read
falha-destino-recusou = the destination drive refused this name or this file size (FAT and exFAT drives refuse some characters and very large files)
falha-copia-sumiu = the copy in progress vanished from the destination drive before it was finished (deleted or moved during the copy)
falha-escrita-incompleta = the destination drive stopped accepting data in the middle of writing
falha-descritor = the open file is no longer reachable (the drive may have been unplugged or unmounted)
falha-zip-nome = the name of this item is not valid text, although the .zip says it is UTF-8
falha-nome-tomado = the copy's name at the destination now belongs to another file (the drive does not tell upper from lower case, or another program wrote there); this copy was not counted and the source is unchanged
problema-zip-incompleto = the .zip is incomplete (download this part again)

## Report (Report.html)

relatorio-arquivo = Report
rel-titulo = Qorvel Photos · Report
rel-intro = New library in { $pasta }. The original photos were not changed, moved or deleted.
rel-lidos =
    { $n ->
        [one] photo or video read ({ $tamanho })
       *[other] photos and videos read ({ $tamanho })
    }
rel-na-biblioteca = in the new library
rel-iguais =
    { $n ->
        [one] identical copy left out ({ $tamanho } saved)
       *[other] identical copies left out ({ $tamanho } saved)
    }
rel-parecidas =
    { $n ->
        [one] similar photo set aside to review
       *[other] similar photos set aside to review
    }
rel-datas =
    { $n ->
        [one] date fixed
       *[other] dates fixed
    }
rel-sem-data = without a date
rel-problemas-n =
    { $n ->
        [one] problem (listed below)
       *[other] problems (listed below)
    }
rel-de-onde = Where the date came from
rel-fonte = Source
rel-fotos = Photos
rel-gravadas = { $n } JPEGs without an internal date got the date in their EXIF (in the copy only).
rel-ajustadas = { $n } copies had their file date set to the photo’s date.
rel-repetidas = Repeated photos (identical)
rel-ficou = Kept
rel-copias-fora = Copies left out
rel-parecidas-titulo = Similar photos
rel-parecidas-explica = The same photo in another size or quality. The one with the most pixels was kept; the others are in "{ $pasta }" for you to check and delete if you wish.
rel-grupo = Group
rel-para-revisar = To review
rel-sem-data-explica = Neither the photo, nor Google Photos, nor the file name says when it was taken. They are in the folder "{ $pasta }".
rel-foto = Photo
rel-problemas = Problems
rel-arquivo = File
rel-o-que-houve = What happened
rel-todas = All photos
rel-data = Date
rel-na-biblioteca-col = In the library
rel-original = Original
rel-nao-copiada = not copied
rel-mais = … and { $n } more (full list in relatorio.json)
rel-interrompida = Organizing was stopped before the end.
rel-nao-copiadas =
    { $n ->
        [one] 1 photo or video was not copied: it is still only where it was.
       *[other] { $n } photos and videos were not copied: they are still only where they were.
    }

## Command line

cli-sobre = Finds repeated photos, works out the right date (Google Takeout included) and arranges everything by year and month, without touching the originals.
cli-ajuda-idioma = Language of the messages, folders and report: pt-BR, pt-PT, en, es, fr, de, it, ja or ar (default: the Windows language).
cli-ajuda-analisar = Reads the folders (and Google Takeout .zip files) and shows what it found, without writing anything.
cli-ajuda-organizar = Builds the organized library in a new folder. The originals are only read.
cli-ajuda-origens = Folders, files or Google Takeout .zip files (you can give several).
cli-ajuda-json = Output in JSON (for support).
cli-ajuda-destino = Where to create the "Organized photos" folder.
cli-ajuda-manter-parecidas = Keeps the smaller similar photos in the library instead of setting them aside for review.
cli-ajuda-usar-data = With no other clue, uses the file’s modification date (instead of "No date").
cli-etapa-listando = searching
cli-etapa-lendo = reading
cli-etapa-comparando = comparing
cli-etapa-copiando = copying
cli-resumo = { $fotos } photos and { $videos } videos ({ $tamanho })
cli-em-zips = , in { $n } .zip files
cli-diferentes = Different photos
cli-iguais = Identical copies (left out)
cli-parecidas = Smaller similar photos (to review)
cli-em-grupos = (in { $n } groups)
cli-datas = Dates fixed
cli-albuns = Google Photos albums
cli-data-das-fotos = Photo dates:
cli-nao-lidos = { $n } files could not be read (they are listed in the report when organizing).
cli-para-organizar = To organize: qorvel-photos organizar <folders> --destino <folder>
cli-organizados = { $n } photos and videos organized in { $pasta }
cli-detalhes = { $revisar } similar set aside to review · { $sem_data } without a date · { $gravadas } JPEGs got the date inside
cli-iguais-fora = { $n } identical copies were left out ({ $tamanho } less).
cli-relatorio = Report: { $caminho }
cli-amostra = Sample created in { $pasta }
