### Phrases du moteur de Qorvel Photos en français : erreurs, origine des dates, dossiers de la nouvelle bibliothèque, journal et rapport.

## Erreurs du moteur

erro-cancelado = annulé
erro-nada = Aucune photo ni vidéo dans les dossiers choisis.
erro-origem = Impossible de lire le dossier choisi : { $erro }
erro-destino = Impossible d’écrire dans le dossier de destination : { $erro }
erro-mudou = la photo a changé après l’analyse (le SHA-256 ne correspond pas) ; relancez l’analyse
erro-copia-nao-verificada = la copie n’a pas pu être vérifiée sur la destination (ce qui a été relu ne correspond pas à la photo) ; vérifiez le disque de destination
erro-destino-na-origem = la destination se trouve dans la source choisie { $origem } : la bibliothèque serait écrite parmi les originaux, qui ne sont jamais modifiés, et la prochaine analyse compterait ses copies comme de nouvelles photos. Choisissez une destination hors des sources.
erro-sem-espaco = espace libre insuffisant : la bibliothèque a besoin de { $precisa } et le disque de destination n’a que { $livre } de libre. Rien n’a été copié.
erro-biblioteca-removida = le dossier de la bibliothèque { $pasta } a été supprimé pendant l’organisation ; la copie s’est arrêtée et aucun rapport n’a été écrit
erro-nao-lido = non lu
zip-nao-e-zip = ce n’est pas un fichier .zip
zip-danificado = le .zip est incomplet ou endommagé (comme après un téléchargement interrompu) : téléchargez-le à nouveau
zip-ilegivel = impossible d’ouvrir le .zip ({ $erro })
pasta-ilegivel = impossible de lire le dossier ({ $erro })
nome-ilegivel = impossible de savoir ce que c'est ({ $erro })
zip-item-ilegivel = impossible de lire l'élément { $posicao } du .zip ({ $erro })
erro-nada-aberto = Aucune analyse ouverte.
erro-caminho-vazio = aucun dossier n’a été indiqué
erro-caminho-relativo = { $caminho } n’est pas un chemin complet commençant par / ; choisissez à nouveau le dossier
erro-tarefa = Une erreur inattendue a interrompu la tâche { $tarefa } : { $detalhe }
erro-tarefa-sem-detalhe = Une erreur inattendue a interrompu la tâche { $tarefa }.
erro-tarefa-descartada = La tâche { $tarefa } a été abandonnée avant de commencer.
janela-pagina-parou = L’écran de Qorvel Photos s’est de nouveau arrêté juste après avoir redémarré. La fenêtre va se fermer ; rouvrez le programme. Rien n’a été modifié dans vos dossiers sources.

## D’où vient la date

fonte-exif = enregistrée par l’appareil photo
fonte-google = de Google Photos (Takeout)
fonte-nome = du nom du fichier
fonte-arquivo = de la date du fichier
fonte-nenhuma = sans date

## Dossiers de la nouvelle bibliothèque

pasta-biblioteca = Photos organisées
pasta-sem-data = Sans date
pasta-albuns = Albums
pasta-parecidas = À revoir - photos similaires
pasta-grupo = Groupe { $n }
mes-1 = janvier
mes-2 = février
mes-3 = mars
mes-4 = avril
mes-5 = mai
mes-6 = juin
mes-7 = juillet
mes-8 = août
mes-9 = septembre
mes-10 = octobre
mes-11 = novembre
mes-12 = décembre

## Journal et problèmes

diario-inicio = Nouvelle bibliothèque dans { $pasta }
diario-cancelado = Arrêté à la demande. Ce qui a déjà été copié reste dans le dossier.
diario-fim = { $copiadas } photos et vidéos dans la bibliothèque, { $revisar } à revoir, { $iguais } copies identiques écartées ({ $tamanho }).
diario-relatorio-nao-gravado = Le rapport { $arquivo } n’a pas été enregistré : { $motivo }
problema-album = album { $album } : { $erro }
problema-pasta-biblioteca = le dossier { $pasta } de la bibliothèque a été supprimé ou remplacé pendant le rangement ({ $erro }) ; la source n’a pas changé
problema-assentar-biblioteca = le disque de la bibliothèque a signalé une erreur d’écriture à l’enregistrement final ({ $erro }) ; elle peut venir d’un des problèmes ci-dessus ou d’un autre fichier de ce disque. Chaque copie comptée a été relue depuis le disque et était identique ; vérifiez le disque
problema-ler = lecture impossible : { $erro }
falha-nao-encontrado = introuvable (il a peut-être été supprimé, déplacé ou renommé)
falha-sem-permissao = accès refusé
falha-entrada-saida = erreur de lecture ou d'écriture sur le disque (le disque, la carte ou le câble est peut-être défectueux)
falha-disco-cheio = le disque est plein
falha-somente-leitura = le disque est en lecture seule
falha-nome-longo = le nom ou le chemin est trop long pour le système
falha-muitas-ligacoes = le fichier a déjà trop de liens (hard links)
falha-atalhos-demais = trop de liens symboliques à la suite, ou en boucle
falha-grande-para-o-disco = le fichier est trop grand pour le disque de destination (les disques FAT32 n'acceptent pas les fichiers de 4 Go ou plus)
falha-e-pasta = c'est un dossier, pas un fichier
falha-nao-e-arquivo = ce n'est pas un fichier ordinaire
falha-disco-sumiu = le disque ou le dossier réseau n'est plus disponible (a-t-il été déconnecté ?)
falha-arquivos-abertos = trop de fichiers ouverts en même temps
falha-memoria = mémoire insuffisante
falha-sistema = erreur du système : { $erro }
falha-zip-danificado = cet élément du .zip est endommagé (son contenu ne correspond pas à ce que le .zip a enregistré)
falha-zip-cortado = le .zip s'arrête avant la fin de cet élément (téléchargez de nouveau cette partie)
falha-zip-suspeito = cet élément du .zip n'a pas été extrait : le .zip a la forme d'une bombe de décompression
falha-zip-compressao = cet élément du .zip utilise une compression que le programme ne sait pas lire
falha-zip-senha = cet élément du .zip est protégé par un mot de passe
falha-grande-demais = le fichier est trop grand pour être lu
falha-mudou-na-leitura = le fichier a changé pendant sa lecture
falha-destino-recusou = le disque de destination a refusé ce nom ou cette taille de fichier (les disques FAT et exFAT refusent certains caractères et les très gros fichiers)
falha-copia-sumiu = la copie en cours a disparu du disque de destination avant d’être terminée (supprimée ou déplacée pendant la copie)
falha-escrita-incompleta = le disque de destination a cessé d’accepter des données en cours d’écriture
falha-descritor = le fichier ouvert n’est plus accessible (le disque a peut-être été débranché ou démonté)
falha-zip-nome = le nom de cet élément n’est pas un texte valide, bien que le .zip le déclare en UTF-8
falha-nome-tomado = le nom de la copie dans la destination appartient désormais à un autre fichier (le disque ne distingue pas majuscules et minuscules, ou un autre programme y a écrit) ; cette copie n’a pas été comptée et la source n’a pas changé
problema-zip-incompleto = le .zip est incomplet (téléchargez de nouveau cette partie)

## Rapport (Rapport.html)

relatorio-arquivo = Rapport
rel-titulo = Qorvel Photos · Rapport
rel-intro = Nouvelle bibliothèque dans { $pasta }. Les photos d’origine n’ont été ni modifiées, ni déplacées, ni supprimées.
rel-lidos =
    { $n ->
        [one] photo ou vidéo lue ({ $tamanho })
       *[other] photos et vidéos lues ({ $tamanho })
    }
rel-na-biblioteca = dans la nouvelle bibliothèque
rel-iguais =
    { $n ->
        [one] copie identique écartée ({ $tamanho } économisés)
       *[other] copies identiques écartées ({ $tamanho } économisés)
    }
rel-parecidas =
    { $n ->
        [one] photo similaire mise à part à revoir
       *[other] photos similaires mises à part à revoir
    }
rel-datas =
    { $n ->
        [one] date corrigée
       *[other] dates corrigées
    }
rel-sem-data = sans date
rel-problemas-n =
    { $n ->
        [one] problème (liste ci-dessous)
       *[other] problèmes (liste ci-dessous)
    }
rel-de-onde = D’où vient la date
rel-fonte = Source
rel-fotos = Photos
rel-gravadas = { $n } JPEG sans date interne ont reçu la date dans l’EXIF (seulement dans la copie).
rel-ajustadas = { $n } copies ont reçu comme date de fichier celle de la photo.
rel-repetidas = Photos en double (identiques)
rel-ficou = Conservée
rel-copias-fora = Copies écartées
rel-parecidas-titulo = Photos similaires
rel-parecidas-explica = La même photo dans une autre taille ou qualité. Celle qui a le plus de pixels a été conservée ; les autres sont dans « { $pasta } » pour que vous les vérifiiez et les supprimiez si vous le souhaitez.
rel-grupo = Groupe
rel-para-revisar = À revoir
rel-sem-data-explica = Ni la photo, ni Google Photos, ni le nom du fichier n’indiquent quand elle a été prise. Elles sont dans le dossier « { $pasta } ».
rel-foto = Photo
rel-problemas = Problèmes
rel-arquivo = Fichier
rel-o-que-houve = Ce qui s’est passé
rel-todas = Toutes les photos
rel-data = Date
rel-na-biblioteca-col = Dans la bibliothèque
rel-original = Original
rel-nao-copiada = non copiée
rel-mais = … et { $n } de plus (liste complète dans relatorio.json)
rel-interrompida = L’organisation a été arrêtée avant la fin.
rel-nao-copiadas =
    { $n ->
        [one] { $n } photo ou vidéo n’a pas été copiée : elle n’est encore qu’à son emplacement d’origine.
       *[other] { $n } photos et vidéos n’ont pas été copiées : elles ne sont encore qu’à leur emplacement d’origine.
    }

## Ligne de commande

cli-sobre = Trouve les photos en double, retrouve la bonne date (y compris depuis Google Takeout) et range tout par année et par mois, sans toucher aux originaux.
cli-ajuda-idioma = Langue des messages, des dossiers et du rapport : pt-BR, pt-PT, en, es, fr, de, it, ja ou ar (par défaut : celle de Windows).
cli-ajuda-analisar = Lit les dossiers (et les .zip de Google Takeout) et montre ce qu’il a trouvé, sans rien écrire.
cli-ajuda-organizar = Crée la bibliothèque rangée dans un nouveau dossier. Les originaux sont seulement lus.
cli-ajuda-origens = Dossiers, fichiers ou .zip de Google Takeout (vous pouvez en indiquer plusieurs).
cli-ajuda-json = Sortie en JSON (pour l’assistance).
cli-ajuda-destino = Où créer le dossier « Photos organisées ».
cli-ajuda-manter-parecidas = Garde les photos similaires plus petites dans la bibliothèque au lieu de les mettre à part pour les revoir.
cli-ajuda-usar-data = Faute d’autre indice, utilise la date de modification du fichier (au lieu de « Sans date »).
cli-etapa-listando = recherche
cli-etapa-lendo = lecture
cli-etapa-comparando = comparaison
cli-etapa-copiando = copie
cli-resumo = { $fotos } photos et { $videos } vidéos ({ $tamanho })
cli-em-zips = , dans { $n } fichiers .zip
cli-diferentes = Photos différentes
cli-iguais = Copies identiques (écartées)
cli-parecidas = Photos similaires plus petites (à revoir)
cli-em-grupos = (dans { $n } groupes)
cli-datas = Dates corrigées
cli-albuns = Albums Google Photos
cli-data-das-fotos = Date des photos :
cli-nao-lidos = { $n } fichiers n’ont pas pu être lus (ils figurent dans le rapport lors du rangement).
cli-para-organizar = Pour ranger : qorvel-photos organizar <dossiers> --destino <dossier>
cli-organizados = { $n } photos et vidéos rangées dans { $pasta }
cli-detalhes = { $revisar } similaires mises à part à revoir · { $sem_data } sans date · { $gravadas } JPEG ont reçu la date à l’intérieur
cli-iguais-fora = { $n } copies identiques ont été écartées ({ $tamanho } en moins).
cli-relatorio = Rapport : { $caminho }
cli-amostra = Échantillon créé dans { $pasta }
