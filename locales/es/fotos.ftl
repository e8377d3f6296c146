### Frases del motor de Qorvel Photos en español: errores, origen de las fechas, carpetas de la biblioteca nueva, diario e informe.

## Errores del motor

erro-cancelado = cancelado
erro-nada = No hay fotos ni vídeos en las carpetas elegidas.
erro-origem = No se pudo leer la carpeta elegida: { $erro }
erro-destino = No se pudo escribir en la carpeta de destino: { $erro }
erro-mudou = la foto cambió después del análisis (el SHA-256 no coincide); vuelve a analizar
erro-copia-nao-verificada = no se pudo verificar la copia en el destino (lo que se volvió a leer no coincide con la foto); revisa el disco de destino
erro-destino-na-origem = el destino está dentro del origen elegido { $origem }: la biblioteca se escribiría entre los originales, que nunca se modifican, y el próximo análisis contaría sus copias como fotos nuevas. Elige un destino fuera de los orígenes.
erro-sem-espaco = no hay suficiente espacio libre: la biblioteca necesita { $precisa } y el disco de destino tiene { $livre } libres. No se copió nada.
erro-biblioteca-removida = la carpeta de la biblioteca { $pasta } se eliminó durante la organización; la copia se detuvo y no se escribió ningún informe
erro-nao-lido = no leído
zip-nao-e-zip = no es un archivo .zip
zip-danificado = el .zip está incompleto o dañado (como queda una descarga interrumpida): descárgalo de nuevo
zip-ilegivel = no se pudo abrir el .zip ({ $erro })
pasta-ilegivel = no se pudo leer la carpeta ({ $erro })
nome-ilegivel = no se pudo ver qué es ({ $erro })
zip-item-ilegivel = no se pudo leer el elemento { $posicao } del .zip ({ $erro })
erro-nada-aberto = No hay ningún análisis abierto.
erro-caminho-vazio = no se indicó ninguna carpeta
erro-caminho-relativo = { $caminho } no es una ruta completa que empiece en /; elija la carpeta de nuevo
erro-tarefa = Un error inesperado detuvo la tarea { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = Un error inesperado detuvo la tarea { $tarefa }.
erro-tarefa-descartada = La tarea { $tarefa } se descartó antes de empezar.
janela-pagina-parou = La pantalla de Qorvel Photos se detuvo de nuevo justo después de reiniciarse. La ventana se cerrará; abra el programa otra vez. No se cambió nada en sus carpetas de origen.

## De dónde viene la fecha

fonte-exif = grabada por la cámara
fonte-google = de Google Fotos (Takeout)
fonte-nome = del nombre del archivo
fonte-arquivo = de la fecha del archivo
fonte-nenhuma = sin fecha

## Carpetas de la biblioteca nueva

pasta-biblioteca = Fotos organizadas
pasta-sem-data = Sin fecha
pasta-albuns = Álbumes
pasta-parecidas = Para revisar - parecidas
pasta-grupo = Grupo { $n }
mes-1 = enero
mes-2 = febrero
mes-3 = marzo
mes-4 = abril
mes-5 = mayo
mes-6 = junio
mes-7 = julio
mes-8 = agosto
mes-9 = septiembre
mes-10 = octubre
mes-11 = noviembre
mes-12 = diciembre

## Diario y problemas

diario-inicio = Biblioteca nueva en { $pasta }
diario-cancelado = Detenido a petición. Lo que ya se copió sigue en la carpeta.
diario-fim = { $copiadas } fotos y vídeos en la biblioteca, { $revisar } para revisar, { $iguais } copias idénticas descartadas ({ $tamanho }).
diario-relatorio-nao-gravado = El informe { $arquivo } no se guardó: { $motivo }
problema-album = álbum { $album }: { $erro }
problema-pasta-biblioteca = la carpeta { $pasta } de la biblioteca se eliminó o se sustituyó durante la organización ({ $erro }); el origen no cambió
problema-assentar-biblioteca = el disco de la biblioteca informó un error de escritura al guardar todo al final ({ $erro }); puede ser de uno de los problemas anteriores o de otro archivo de ese disco. Cada copia contada se leyó de vuelta del disco y coincidió; revise el disco
problema-ler = no se pudo leer: { $erro }
falha-nao-encontrado = no se encontró (puede haber sido borrado, movido o renombrado)
falha-sem-permissao = sin permiso de acceso
falha-entrada-saida = error de lectura o escritura en el disco (el disco, la tarjeta o el cable pueden estar dañados)
falha-disco-cheio = el disco está lleno
falha-somente-leitura = el disco es de solo lectura
falha-nome-longo = el nombre o la ruta es demasiado largo para el sistema
falha-muitas-ligacoes = el archivo ya tiene demasiados enlaces (hard links)
falha-atalhos-demais = demasiados accesos directos (enlaces simbólicos) seguidos, o en círculo
falha-grande-para-o-disco = el archivo es demasiado grande para el disco de destino (los discos FAT32 no admiten archivos de 4 GB o más)
falha-e-pasta = es una carpeta, no un archivo
falha-nao-e-arquivo = no es un archivo normal
falha-disco-sumiu = el disco o la carpeta de red ya no está disponible (¿se desconectó?)
falha-arquivos-abertos = demasiados archivos abiertos a la vez
falha-memoria = memoria insuficiente
falha-sistema = error del sistema: { $erro }
falha-zip-danificado = este elemento del .zip está dañado (su contenido no coincide con lo que registró el .zip)
falha-zip-cortado = el .zip termina antes del final de este elemento (descargue esta parte de nuevo)
falha-zip-suspeito = este elemento del .zip no se extrajo: el .zip tiene la forma de una bomba de compresión
falha-zip-compressao = este elemento del .zip usa una compresión que el programa no lee
falha-zip-senha = este elemento del .zip está protegido con contraseña
falha-grande-demais = el archivo es demasiado grande para leerlo
falha-mudou-na-leitura = el archivo cambió mientras se leía
falha-destino-recusou = el disco de destino rechazó este nombre o este tamaño de archivo (los discos FAT y exFAT no aceptan algunos caracteres ni archivos muy grandes)
falha-copia-sumiu = la copia en curso desapareció del disco de destino antes de terminar (se borró o se movió durante la copia)
falha-escrita-incompleta = el disco de destino dejó de aceptar datos a mitad de la escritura
falha-descritor = el archivo abierto dejó de estar accesible (puede que el disco se haya desconectado o desmontado)
falha-zip-nome = el nombre de este elemento no es un texto válido, aunque el .zip dice que es UTF-8
falha-nome-tomado = el nombre de la copia en el destino pasó a ser de otro archivo (el disco no distingue mayúsculas de minúsculas, u otro programa escribió allí); esta copia no se contó y el origen no cambió
problema-zip-incompleto = el .zip está incompleto (descarga esta parte de nuevo)

## Informe (Informe.html)

relatorio-arquivo = Informe
rel-titulo = Qorvel Photos · Informe
rel-intro = Biblioteca nueva en { $pasta }. Las fotos originales no se modificaron, movieron ni borraron.
rel-lidos =
    { $n ->
        [one] foto o vídeo leído ({ $tamanho })
       *[other] fotos y vídeos leídos ({ $tamanho })
    }
rel-na-biblioteca = en la biblioteca nueva
rel-iguais =
    { $n ->
        [one] copia idéntica descartada ({ $tamanho } ahorrados)
       *[other] copias idénticas descartadas ({ $tamanho } ahorrados)
    }
rel-parecidas =
    { $n ->
        [one] parecida apartada para revisar
       *[other] parecidas apartadas para revisar
    }
rel-datas =
    { $n ->
        [one] fecha corregida
       *[other] fechas corregidas
    }
rel-sem-data = sin fecha
rel-problemas-n =
    { $n ->
        [one] problema (lista abajo)
       *[other] problemas (lista abajo)
    }
rel-de-onde = De dónde viene la fecha
rel-fonte = Fuente
rel-fotos = Fotos
rel-gravadas = { $n } JPEG sin fecha interna recibieron la fecha en el EXIF (solo en la copia).
rel-ajustadas = { $n } copias quedaron con la fecha del archivo igual a la de la foto.
rel-repetidas = Fotos repetidas (idénticas)
rel-ficou = Conservada
rel-copias-fora = Copias descartadas
rel-parecidas-titulo = Fotos parecidas
rel-parecidas-explica = La misma foto en otro tamaño o calidad. Se quedó la de más píxeles; las demás están en "{ $pasta }" para que las revises y las borres si quieres.
rel-grupo = Grupo
rel-para-revisar = Para revisar
rel-sem-data-explica = Ni la foto, ni Google Fotos, ni el nombre del archivo dicen cuándo se tomó. Están en la carpeta "{ $pasta }".
rel-foto = Foto
rel-problemas = Problemas
rel-arquivo = Archivo
rel-o-que-houve = Qué pasó
rel-todas = Todas las fotos
rel-data = Fecha
rel-na-biblioteca-col = En la biblioteca
rel-original = Original
rel-nao-copiada = no copiada
rel-mais = … y { $n } más (lista completa en relatorio.json)
rel-interrompida = La organización se detuvo antes de terminar.
rel-nao-copiadas =
    { $n ->
        [one] 1 foto o vídeo no se copió: sigue solo en su lugar de origen.
       *[other] { $n } fotos y vídeos no se copiaron: siguen solo en su lugar de origen.
    }

## Línea de comandos

cli-sobre = Encuentra fotos repetidas, descubre la fecha correcta (también de Google Takeout) y organiza todo por año y mes, sin tocar las originales.
cli-ajuda-idioma = Idioma de los mensajes, las carpetas y el informe: pt-BR, pt-PT, en, es, fr, de, it, ja o ar (por defecto: el de Windows).
cli-ajuda-analisar = Lee las carpetas (y los .zip de Google Takeout) y muestra lo que encontró, sin escribir nada.
cli-ajuda-organizar = Monta la biblioteca organizada en una carpeta nueva. Las originales solo se leen.
cli-ajuda-origens = Carpetas, archivos o .zip de Google Takeout (puedes indicar varios).
cli-ajuda-json = Salida en JSON (para soporte).
cli-ajuda-destino = Dónde crear la carpeta "Fotos organizadas".
cli-ajuda-manter-parecidas = Deja las parecidas más pequeñas en la biblioteca, en lugar de apartarlas para revisar.
cli-ajuda-usar-data = Sin ninguna otra pista, usa la fecha de modificación del archivo (en lugar de "Sin fecha").
cli-etapa-listando = buscando
cli-etapa-lendo = leyendo
cli-etapa-comparando = comparando
cli-etapa-copiando = copiando
cli-resumo = { $fotos } fotos y { $videos } vídeos ({ $tamanho })
cli-em-zips = , en { $n } archivos .zip
cli-diferentes = Fotos diferentes
cli-iguais = Copias idénticas (se descartan)
cli-parecidas = Parecidas más pequeñas (para revisar)
cli-em-grupos = (en { $n } grupos)
cli-datas = Fechas corregidas
cli-albuns = Álbumes de Google Fotos
cli-data-das-fotos = Fecha de las fotos:
cli-nao-lidos = { $n } archivos no se pudieron leer (aparecen en el informe al organizar).
cli-para-organizar = Para organizar: qorvel-photos organizar <carpetas> --destino <carpeta>
cli-organizados = { $n } fotos y vídeos organizados en { $pasta }
cli-detalhes = { $revisar } parecidas apartadas para revisar · { $sem_data } sin fecha · { $gravadas } JPEG recibieron la fecha dentro
cli-iguais-fora = { $n } copias idénticas quedaron fuera ({ $tamanho } menos).
cli-relatorio = Informe: { $caminho }
cli-amostra = Muestra creada en { $pasta }
