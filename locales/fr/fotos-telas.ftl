# Qorvel Photos — textes des écrans (français).
# Attention : en français, la catégorie « one » couvre 0 et 1, donc la branche [one] utilise toujours la variable.

## Barre de titre

tb-selo = Les originaux sont seulement lus · rien n’est effacé
tb-idioma = Langue
tb-tema = Thème clair/sombre
tb-minimizar = Réduire
tb-maximizar = Agrandir
tb-restaurar = Restaurer
tb-fechar = Fermer

## Commun

passo-n = Étape { $n } sur { $total }
voltar = Retour
cancelar = Annuler
tentar-de-novo = Réessayer
x-de-y = { $x } sur { $y }
a-menos = { $tamanho } en moins
na-pasta = Dans le dossier « { $pasta } »

## Parcours (étapes)

trilho-titulo = Votre bibliothèque
passo-origens = Vos photos
passo-analise = Ce que j’ai trouvé
passo-organizar = Organiser
passo-pronto = Rapport
trilho-lugares = { $n ->
    [one] { $n } emplacement
   *[other] { $n } emplacements
}
trilho-lendo = Lecture
trilho-erro-ler = Lecture impossible
trilho-arquivos = { $n ->
    [one] { $qtd } fichier
   *[other] { $qtd } fichiers
}
trilho-andamento = En cours
trilho-erro = Échec
trilho-escolha = Choisissez où la créer
origem-dica = Les originaux sont ouverts en lecture seule
origem-rotulo = Source
origem-varias = { $n } dossiers et fichiers
origem-so-leitura = lecture seule, jamais modifiée
sobre-versao = Version { $versao }

## 1. Où sont les photos

origens-titulo = Où sont vos photos ?
origens-lead = Choisissez les dossiers de l’ordinateur, du disque externe ou du téléphone copié, et les fichiers .zip de Google Takeout (toutes les parties). L’application ne fait que lire : rien n’est déplacé, modifié ni effacé.
origens-leitura-interrompida = La lecture précédente a été arrêtée avant la fin. Les dossiers et les fichiers sont toujours dans la liste : il suffit de relancer la recherche.
origens-organizacao-falhou = L’organisation précédente s’est arrêtée sur une erreur avant la fin. Les dossiers et les fichiers sont toujours dans la liste : il suffit de relancer la recherche.
origens-dialogo-pastas = Choisir des dossiers de photos
origens-pastas = Ajouter des dossiers
origens-pastas-sub = Du PC, d’un disque externe ou du téléphone copié
origens-dialogo-zips = Choisir les fichiers Google Takeout
seletor-nao-encontrado = { $n ->
    [one] Je n’ai pas trouvé ce dossier ou ce fichier. Vérifiez le chemin saisi :
   *[other] Je n’ai pas trouvé ces dossiers ou fichiers. Vérifiez les chemins saisis :
}
origens-takeout = Ajouter Google Takeout
origens-takeout-sub = Les .zip téléchargés depuis Google Photos, sans les extraire
origens-dica-titulo = Astuce : ajoutez tout d’un coup
origens-dica = Les doublons apparaissent justement quand la même photo se trouve à plusieurs endroits : sur le PC, dans la sauvegarde du téléphone et dans Google Photos. En les choisissant tous ensemble, l’application compare tout et crée une seule bibliothèque, sans copies.
origens-guia-takeout = Comment télécharger vos photos de Google Photos
origens-tirar = Retirer de la liste
origens-tirar-nome = Retirer { $nome }
origens-rodape = Tout reste sur votre ordinateur. Aucune photo ne part sur Internet.
origens-procurar = Chercher les doublons et les dates

## 2. Ce que j’ai trouvé

etapa-comecando = Démarrage
etapa-listando = Recherche des photos et des vidéos
etapa-lendo = Lecture et comparaison de chaque photo
etapa-comparando = Regroupement des doublons
etapa-copiando = Copie
lendo-nota = Lecture seule : rien n’est modifié. Les grandes bibliothèques peuvent prendre quelques minutes.
erro-vazio-titulo = Aucune photo trouvée
erro-ler-titulo = Lecture impossible
erro-vazio-lead = Vérifiez que vous avez choisi le bon dossier. Les photos dans un .zip sont lues directement, sans extraction ; les autres formats compressés (.rar, .7z) ne le sont pas.
analise-titulo = Voici ce que j’ai trouvé
analise-fotos-videos = { $qfotos } { $fotos ->
    [one] photo
   *[other] photos
} et { $qvideos } { $videos ->
    [one] vidéo
   *[other] vidéos
}
analise-fotos = { $n ->
    [one] { $qtd } photo
   *[other] { $qtd } photos
}
analise-videos = { $n ->
    [one] { $qtd } vidéo
   *[other] { $qtd } vidéos
}
analise-zips = { $n ->
    [one] { $n } fichier .zip
   *[other] { $n } fichiers .zip
}
cartao-diferentes = Photos et vidéos différentes
cartao-diferentes-sub = { $n ->
    [one] sur { $qtd } fichier ({ $tamanho })
   *[other] sur { $qtd } fichiers ({ $tamanho })
}
cartao-iguais = Copies identiques
cartao-iguais-nenhuma = aucune photo en double
cartao-parecidas = Photos semblables plus petites
cartao-parecidas-sub = { $n ->
    [one] en { $qtd } groupe
   *[other] en { $qtd } groupes
}
cartao-parecidas-nenhuma = aucune trouvée
cartao-datas = Dates corrigées
cartao-datas-sub = grâce à Google Photos ou au nom
cartao-datas-nenhuma = aucune à corriger
cartao-sem-data = Sans date
cartao-sem-data-sub = vont dans le dossier « { $pasta } »
cartao-sem-data-nenhuma = toutes ont une date
cartao-albuns = Albums Google Photos
cartao-albuns-nenhum = aucun
analise-com-problema = { $n ->
    [one] { $qtd } élément n’a pas pu être lu (fichier endommagé, dossier sans autorisation ou .zip incomplet). Il figure dans le rapport.
   *[other] { $qtd } éléments n’ont pas pu être lus (fichiers endommagés, dossiers sans autorisation ou .zip incomplets). Ils figurent dans le rapport.
}
analise-outras = Autres dossiers
analise-vao = { $n ->
    [one] { $qtd } va dans la nouvelle bibliothèque
   *[other] { $qtd } vont dans la nouvelle bibliothèque
}
analise-seguir = Choisir où organiser

## Aperçu

aba-iguais = Copies identiques
aba-iguais-explica = Identiques octet par octet (même SHA-256). Une seule est gardée ; les autres n’entrent pas dans la nouvelle bibliothèque.
aba-parecidas = Semblables
aba-parecidas-explica = La même photo dans une autre taille ou qualité (par ex. celle revenue par WhatsApp). Celle qui a le plus de pixels est gardée ; les autres vont dans « { $pasta } ».
aba-datas = Dates corrigées
aba-datas-explica = Des photos sans date à l’intérieur, ou avec la date du téléchargement, qui ont reçu la bonne date grâce à Google Photos ou au nom du fichier.
aba-sem-data = Sans date
aba-sem-data-explica = Ni la photo, ni Google, ni le nom ne disent quand elle a été prise. Elles sont réunies dans un dossier pour que vous les regardiez.
previa-x-de-y-grupos = { $n ->
    [one] { $x } sur { $y } groupe
   *[other] { $x } sur { $y } groupes
}
previa-vazio = Rien ici.
previa-mais = Afficher plus
previa-por-que = Pourquoi cela arrive
marca-fica = Gardée
marca-copia = Copie
marca-revisar = À revoir
mini-data = Date : { $data }, { $fonte }
mini-sem-data = Sans date

## 3. Organiser

organizar-titulo = Où créer la bibliothèque ?
organizar-titulo-copiando = Création de la bibliothèque
organizar-lead = L’application crée un nouveau dossier, « { $pasta } », avec un dossier par année et par mois. Les photos originales restent où elles sont : une fois le résultat vérifié, c’est vous qui décidez quoi en faire.
organizar-criar-em = Créer le dossier « { $pasta } » dans
organizar-dialogo = Choisir où créer la bibliothèque
organizar-trocar = Changer
organizar-espaco = Il faut de la place pour environ { $tamanho } (les copies identiques n’y entrent pas). Les albums ne prennent pas de place en plus quand le disque le permet.
opcao-separar = Mettre à part les semblables plus petites
opcao-separar-resto = { $n ->
    [one] dans un dossier « { $pasta } » ({ $qtd } photo). Si la case est décochée, elles entrent dans la bibliothèque avec les autres.
   *[other] dans un dossier « { $pasta } » ({ $qtd } photos). Si la case est décochée, elles entrent dans la bibliothèque avec les autres.
}
opcao-data-arquivo = Utiliser la date du fichier
opcao-data-arquivo-resto = { $n ->
    [one] pour { $qtd } photo sans aucun autre indice. Utile seulement si les photos n’ont jamais été copiées d’un endroit à un autre (la copie change cette date).
   *[other] pour les { $qtd } photos sans aucun autre indice. Utile seulement si les photos n’ont jamais été copiées d’un endroit à un autre (la copie change cette date).
}
organizar-comecando = Démarrage…
organizar-parando = Arrêt en cours…
organizar-tudo = Tout organiser

## 4. Terminé

pronto-titulo = Bibliothèque prête
pronto-titulo-avisos = Bibliothèque prête, avec quelques avertissements
pronto-titulo-interrompida = Organisation arrêtée avant la fin
pronto-interrompida = { $n ->
    [one] { $qtd } photo ou vidéo destinée à la bibliothèque n’a pas été copiée. Cette bibliothèque est incomplète.
   *[other] { $qtd } photos et vidéos destinées à la bibliothèque n’ont pas été copiées. Cette bibliothèque est incomplète.
}
pronto-relatorios-nao-gravados = Les rapports n’ont pas pu être écrits dans la bibliothèque ({ $erro }). Les copies faites y sont, toutes vérifiées ; cet écran est la seule trace de ce rangement. Manquent :
pronto-lead = Les photos originales n’ont été ni modifiées, ni déplacées, ni effacées.
pronto-pasta = Nouveau dossier
pronto-abrir = Ouvrir le dossier
pronto-relatorio = Voir le rapport
pronto-abrir-falhou-pasta = Aucun programme n’a ouvert le dossier : cet ordinateur n’a peut-être aucun programme défini pour ouvrir les dossiers. Ouvrez-le vous-même à cet emplacement :
pronto-abrir-falhou-relatorio = Aucun programme n’a ouvert le rapport : cet ordinateur n’a peut-être aucun programme défini pour ouvrir les pages HTML. Ouvrez-le vous-même dans un navigateur, à cet emplacement :
guia-abrir-falhou = Aucun programme n’a ouvert le guide : cet ordinateur n’a peut-être aucun navigateur défini. Ouvrez-le vous-même dans un navigateur, à cette adresse :
pronto-copiadas = { $n ->
    [one] { $qtd } photo ou vidéo dans la bibliothèque
   *[other] { $qtd } photos et vidéos dans la bibliothèque
}
pronto-copiadas-sub = { $tamanho }, par année et par mois, chacune vérifiée par SHA-256
pronto-nenhuma-copiada = Aucune photo ni vidéo n’a été copiée dans la bibliothèque
pronto-iguais = { $n ->
    [one] { $qtd } copie identique laissée de côté
   *[other] { $qtd } copies identiques laissées de côté
}
pronto-parecidas = { $n ->
    [one] { $qtd } photo semblable à revoir
   *[other] { $qtd } photos semblables à revoir
}
pronto-parecidas-sub = Dans le dossier « { $pasta } », par groupe
pronto-gravadas = { $n ->
    [one] { $qtd } photo a reçu sa date à l’intérieur
   *[other] { $qtd } photos ont reçu leur date à l’intérieur
}
pronto-gravadas-sub = { $n ->
    [one] JPEG sans date (WhatsApp, Takeout). { $qtd } copie avec la bonne date de fichier
   *[other] JPEG sans date (WhatsApp, Takeout). { $qtd } copies avec la bonne date de fichier
}
pronto-gravadas-motivo = JPEG sans date (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [one] { $qtd } copie avec la bonne date de fichier
   *[other] { $qtd } copies avec la bonne date de fichier
}
pronto-sem-data = { $qtd } sans date
pronto-albuns = { $n ->
    [one] { $qtd } album
   *[other] { $qtd } albums
}
pronto-albuns-sub = Dans le dossier « { $pasta } », avec les mêmes photos
pronto-atencao = Ce qui demande votre attention
pronto-conselho = Vérifiez la nouvelle bibliothèque avant d’effacer le moindre original. Et gardez une deuxième copie sur un disque externe ou dans le cloud : une copie unique peut encore se perdre.
pronto-outras = Organiser d’autres photos

## Données d’exemple (navigateur uniquement, pour vérifier les écrans)

exemplo-album-aniversario = Anniversaire de mamie
exemplo-album-formatura = Remise des diplômes
exemplo-album-natal = Noël 2021
exemplo-album-viagem = Voyage à Bahia
exemplo-pasta-celular = Ancien téléphone
