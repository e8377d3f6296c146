# Qorvel Photos — screen texts (English).

## Title bar

tb-selo = Originals are only read · nothing is deleted
tb-idioma = Language
tb-tema = Light/dark theme
tb-minimizar = Minimize
tb-maximizar = Maximize
tb-restaurar = Restore
tb-fechar = Close

## Common

passo-n = Step { $n } of { $total }
voltar = Back
cancelar = Cancel
tentar-de-novo = Try again
x-de-y = { $x } of { $y }
a-menos = { $tamanho } less
na-pasta = In the “{ $pasta }” folder

## Rail (steps)

trilho-titulo = Your library
passo-origens = Your photos
passo-analise = What I found
passo-organizar = Organize
passo-pronto = Report
trilho-lugares = { $n ->
    [one] 1 place
   *[other] { $n } places
}
trilho-lendo = Reading
trilho-erro-ler = Couldn’t read
trilho-arquivos = { $n ->
    [one] 1 file
   *[other] { $qtd } files
}
trilho-andamento = In progress
trilho-erro = Something went wrong
trilho-escolha = Choose where to build it
origem-dica = Originals are opened read-only
origem-rotulo = Source
origem-varias = { $n } folders and files
origem-so-leitura = read-only, never changed
sobre-versao = Version { $versao }

## 1. Where the photos are

origens-titulo = Where are your photos?
origens-lead = Choose the folders on your computer, on an external drive or from a copied phone, and the Google Takeout .zip files (all parts). The app only reads: nothing is moved, changed or deleted.
origens-leitura-interrompida = The last reading was stopped before the end. The folders and files are still on the list: just search again.
origens-organizacao-falhou = The last organisation stopped with an error before the end. The folders and files are still on the list: just search again.
origens-dialogo-pastas = Choose photo folders
origens-pastas = Add folders
origens-pastas-sub = From your PC, an external drive or a copied phone
origens-dialogo-zips = Choose the Google Takeout files
seletor-nao-encontrado = { $n ->
    [one] I couldn’t find this folder or file. Check the path you typed:
   *[other] I couldn’t find these folders or files. Check the paths you typed:
}
origens-takeout = Add Google Takeout
origens-takeout-sub = The .zip files downloaded from Google Photos, not extracted
origens-dica-titulo = Tip: add everything at once
origens-dica = Duplicates appear precisely when the same photo is in several places: on the PC, in the phone backup and in Google Photos. Choose them all together and the app compares everything and builds a single library, with no copies.
origens-guia-takeout = How to download your photos from Google Photos
origens-tirar = Remove from the list
origens-tirar-nome = Remove { $nome }
origens-rodape = Everything stays on your computer. No photo goes to the internet.
origens-procurar = Find duplicates and dates

## 2. What I found

etapa-comecando = Starting
etapa-listando = Looking for photos and videos
etapa-lendo = Reading and comparing each photo
etapa-comparando = Grouping the duplicates
etapa-copiando = Copying
lendo-nota = Read-only: nothing is changed. Large libraries can take a few minutes.
erro-vazio-titulo = No photos found
erro-ler-titulo = Couldn’t read
erro-vazio-lead = Check that you chose the right folder. Photos inside .zip files are read directly, without extracting; other archive formats (.rar, .7z) are not.
analise-titulo = Here’s what I found
analise-fotos-videos = { $qfotos } { $fotos ->
    [one] photo
   *[other] photos
} and { $qvideos } { $videos ->
    [one] video
   *[other] videos
}
analise-fotos = { $n ->
    [one] 1 photo
   *[other] { $qtd } photos
}
analise-videos = { $n ->
    [one] 1 video
   *[other] { $qtd } videos
}
analise-zips = { $n ->
    [one] 1 .zip file
   *[other] { $n } .zip files
}
cartao-diferentes = Distinct photos and videos
cartao-diferentes-sub = { $n ->
    [one] from 1 file ({ $tamanho })
   *[other] from { $qtd } files ({ $tamanho })
}
cartao-iguais = Identical copies
cartao-iguais-nenhuma = no photo is repeated
cartao-parecidas = Smaller look-alikes
cartao-parecidas-sub = { $n ->
    [one] in 1 group
   *[other] in { $qtd } groups
}
cartao-parecidas-nenhuma = none found
cartao-datas = Dates fixed
cartao-datas-sub = from Google Photos or from the name
cartao-datas-nenhuma = none needed fixing
cartao-sem-data = No date
cartao-sem-data-sub = go to the “{ $pasta }” folder
cartao-sem-data-nenhuma = every one has a date
cartao-albuns = Google Photos albums
cartao-albuns-nenhum = none
analise-com-problema = { $n ->
    [one] 1 file or folder couldn’t be read (a corrupted file, a folder without permission or an incomplete .zip). It is listed in the report.
   *[other] { $qtd } files or folders couldn’t be read (corrupted files, folders without permission or incomplete .zip files). They are listed in the report.
}
analise-outras = Other folders
analise-vao = { $n ->
    [one] 1 goes into the new library
   *[other] { $qtd } go into the new library
}
analise-seguir = Choose where to organize

## Preview

aba-iguais = Identical copies
aba-iguais-explica = Identical byte for byte (same SHA-256). One is kept; the others stay out of the new library.
aba-parecidas = Look-alikes
aba-parecidas-explica = The same photo in another size or quality (e.g. one that came back through WhatsApp). The one with the most pixels is kept; the others go to “{ $pasta }”.
aba-datas = Dates fixed
aba-datas-explica = Photos with no date inside, or with the download date, that got the right date from Google Photos or from the file name.
aba-sem-data = No date
aba-sem-data-explica = Neither the photo, nor Google, nor the name says when it was taken. They are kept together in one folder for you to look at.
previa-x-de-y-grupos = { $n ->
    [one] { $x } of 1 group
   *[other] { $x } of { $y } groups
}
previa-vazio = Nothing here.
previa-mais = Show more
previa-por-que = Why this happens
marca-fica = Kept
marca-copia = Copy
marca-revisar = Review
mini-data = Date: { $data }, { $fonte }
mini-sem-data = No date

## 3. Organize

organizar-titulo = Where should the library go?
organizar-titulo-copiando = Building the library
organizar-lead = The app creates a new folder, “{ $pasta }”, with one folder per year and per month. The original photos stay where they are: once you have checked the result, you decide what to do with them.
organizar-criar-em = Create the “{ $pasta }” folder in
organizar-dialogo = Choose where to create the library
organizar-trocar = Change
organizar-espaco = Needs space for about { $tamanho } (identical copies are left out). Albums take no extra space when the disk allows it.
opcao-separar = Set aside the smaller look-alikes
opcao-separar-resto = { $n ->
    [one] in a “{ $pasta }” folder (1 photo). When unchecked, they go into the library with the rest.
   *[other] in a “{ $pasta }” folder ({ $qtd } photos). When unchecked, they go into the library with the rest.
}
opcao-data-arquivo = Use the file date
opcao-data-arquivo-resto = { $n ->
    [one] for the photo with no other clue. Only worth it if the photos were never copied from one place to another (copying changes that date).
   *[other] for the { $qtd } photos with no other clue. Only worth it if the photos were never copied from one place to another (copying changes that date).
}
organizar-comecando = Starting…
organizar-parando = Stopping…
organizar-tudo = Organize everything

## 4. Done

pronto-titulo = Library ready
pronto-titulo-avisos = Library ready, with a few warnings
pronto-titulo-interrompida = Organizing stopped before the end
pronto-interrompida = { $n ->
    [one] 1 photo or video meant for the library was not copied. This library is incomplete.
   *[other] { $qtd } photos and videos meant for the library were not copied. This library is incomplete.
}
pronto-relatorios-nao-gravados = The reports could not be written into the library ({ $erro }). The copies made are there, each one checked; this screen is the only record of this run. Missing:
pronto-lead = The original photos were not changed, moved or deleted.
pronto-pasta = New folder
pronto-abrir = Open the folder
pronto-relatorio = View the report
pronto-abrir-falhou-pasta = No program opened the folder: this computer may have no program set to open folders. Open it by hand at this path:
pronto-abrir-falhou-relatorio = No program opened the report: this computer may have no program set to open HTML pages. Open it by hand in a web browser, at this path:
guia-abrir-falhou = No program opened the guide: this computer may have no web browser set. Open it by hand in a web browser, at this address:
pronto-copiadas = { $n ->
    [one] 1 photo or video in the library
   *[other] { $qtd } photos and videos in the library
}
pronto-copiadas-sub = { $tamanho }, by year and month, each one checked with SHA-256
pronto-nenhuma-copiada = No photo or video was copied to the library
pronto-iguais = { $n ->
    [one] 1 identical copy left out
   *[other] { $qtd } identical copies left out
}
pronto-parecidas = { $n ->
    [one] 1 look-alike to review
   *[other] { $qtd } look-alikes to review
}
pronto-parecidas-sub = In the “{ $pasta }” folder, by group
pronto-gravadas = { $n ->
    [one] 1 photo got its date written inside
   *[other] { $qtd } photos got their date written inside
}
pronto-gravadas-sub = { $n ->
    [one] JPEGs with no date (WhatsApp, Takeout). 1 copy with the right file date
   *[other] JPEGs with no date (WhatsApp, Takeout). { $qtd } copies with the right file date
}
pronto-gravadas-motivo = JPEGs with no date (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [one] 1 copy with the right file date
   *[other] { $qtd } copies with the right file date
}
pronto-sem-data = { $qtd } with no date
pronto-albuns = { $n ->
    [one] 1 album
   *[other] { $qtd } albums
}
pronto-albuns-sub = In the “{ $pasta }” folder, with the same photos
pronto-atencao = What needs attention
pronto-conselho = Check the new library before deleting any original. And keep a second copy on an external drive or in the cloud: a single copy can still be lost.
pronto-outras = Organize other photos

## Sample data (browser only, to check the screens)

exemplo-album-aniversario = Grandma’s birthday
exemplo-album-formatura = Graduation
exemplo-album-natal = Christmas 2021
exemplo-album-viagem = Trip to Bahia
exemplo-pasta-celular = Old phone
