# Qorvel Photos — textos de las pantallas (español).

## Barra de título

tb-selo = Los originales solo se leen · no se borra nada
tb-idioma = Idioma
tb-tema = Tema claro/oscuro
tb-minimizar = Minimizar
tb-maximizar = Maximizar
tb-restaurar = Restaurar
tb-fechar = Cerrar

## Común

passo-n = Paso { $n } de { $total }
voltar = Volver
cancelar = Cancelar
tentar-de-novo = Reintentar
x-de-y = { $x } de { $y }
a-menos = { $tamanho } menos
na-pasta = En la carpeta “{ $pasta }”

## Guía (pasos)

trilho-titulo = Tu biblioteca
passo-origens = Tus fotos
passo-analise = Lo que encontré
passo-organizar = Organizar
passo-pronto = Informe
trilho-lugares = { $n ->
    [one] 1 lugar
   *[other] { $n } lugares
}
trilho-lendo = Leyendo
trilho-erro-ler = No se pudo leer
trilho-arquivos = { $n ->
    [one] 1 archivo
   *[other] { $qtd } archivos
}
trilho-andamento = En curso
trilho-erro = Algo salió mal
trilho-escolha = Elige dónde crearla
origem-dica = Los originales se abren solo para lectura
origem-rotulo = Origen
origem-varias = { $n } carpetas y archivos
origem-so-leitura = solo lectura, nunca se modifica
sobre-versao = Versión { $versao }

## 1. Dónde están las fotos

origens-titulo = ¿Dónde están tus fotos?
origens-lead = Elige las carpetas del ordenador, del disco externo o del móvil copiado, y los archivos .zip de Google Takeout (todas las partes). La app solo lee: no se mueve, cambia ni borra nada.
origens-leitura-interrompida = La lectura anterior se detuvo antes del final. Las carpetas y los archivos siguen en la lista: basta con buscar de nuevo.
origens-organizacao-falhou = La organización anterior se detuvo con un error antes del final. Las carpetas y los archivos siguen en la lista: basta con buscar de nuevo.
origens-dialogo-pastas = Elegir carpetas de fotos
origens-pastas = Añadir carpetas
origens-pastas-sub = Del PC, de un disco externo o del móvil copiado
origens-dialogo-zips = Elegir los archivos de Google Takeout
seletor-nao-encontrado = { $n ->
    [one] No encontré esta carpeta o archivo. Revisa la ruta que escribiste:
   *[other] No encontré estas carpetas o archivos. Revisa las rutas que escribiste:
}
origens-takeout = Añadir Google Takeout
origens-takeout-sub = Los .zip descargados de Google Fotos, sin descomprimir
origens-dica-titulo = Consejo: júntalo todo de una vez
origens-dica = Las repetidas aparecen justamente cuando la misma foto está en varios sitios: en el PC, en la copia del móvil y en Google Fotos. Si los eliges todos juntos, la app lo compara todo y crea una sola biblioteca, sin copias.
origens-guia-takeout = Cómo descargar las fotos de Google Fotos
origens-tirar = Quitar de la lista
origens-tirar-nome = Quitar { $nome }
origens-rodape = Todo se queda en tu ordenador. Ninguna foto va a internet.
origens-procurar = Buscar repetidas y fechas

## 2. Lo que encontré

etapa-comecando = Empezando
etapa-listando = Buscando fotos y vídeos
etapa-lendo = Leyendo y comparando cada foto
etapa-comparando = Agrupando las repetidas
etapa-copiando = Copiando
lendo-nota = Solo lectura: no se cambia nada. Las bibliotecas grandes pueden tardar unos minutos.
erro-vazio-titulo = No se encontró ninguna foto
erro-ler-titulo = No se pudo leer
erro-vazio-lead = Comprueba que elegiste la carpeta correcta. Las fotos dentro de un .zip se leen directamente, sin descomprimir; otros formatos comprimidos (.rar, .7z) no.
analise-titulo = Esto es lo que encontré
analise-fotos-videos = { $qfotos } { $fotos ->
    [one] foto
   *[other] fotos
} y { $qvideos } { $videos ->
    [one] vídeo
   *[other] vídeos
}
analise-fotos = { $n ->
    [one] 1 foto
   *[other] { $qtd } fotos
}
analise-videos = { $n ->
    [one] 1 vídeo
   *[other] { $qtd } vídeos
}
analise-zips = { $n ->
    [one] 1 archivo .zip
   *[other] { $n } archivos .zip
}
cartao-diferentes = Fotos y vídeos distintos
cartao-diferentes-sub = { $n ->
    [one] de 1 archivo ({ $tamanho })
   *[other] de { $qtd } archivos ({ $tamanho })
}
cartao-iguais = Copias idénticas
cartao-iguais-nenhuma = ninguna foto repetida
cartao-parecidas = Parecidas más pequeñas
cartao-parecidas-sub = { $n ->
    [one] en 1 grupo
   *[other] en { $qtd } grupos
}
cartao-parecidas-nenhuma = no se encontró ninguna
cartao-datas = Fechas corregidas
cartao-datas-sub = por Google Fotos o por el nombre
cartao-datas-nenhuma = ninguna necesitó corrección
cartao-sem-data = Sin fecha
cartao-sem-data-sub = van a la carpeta “{ $pasta }”
cartao-sem-data-nenhuma = todas tienen fecha
cartao-albuns = Álbumes de Google Fotos
cartao-albuns-nenhum = ninguno
analise-com-problema = { $n ->
    [one] 1 archivo o carpeta no se pudo leer (un archivo dañado, una carpeta sin permiso o un .zip incompleto). Aparece en el informe.
   *[other] { $qtd } archivos o carpetas no se pudieron leer (archivos dañados, carpetas sin permiso o .zip incompletos). Aparecen en el informe.
}
analise-outras = Otras carpetas
analise-vao = { $n ->
    [one] 1 va a la biblioteca nueva
   *[other] { $qtd } van a la biblioteca nueva
}
analise-seguir = Elegir dónde organizar

## Vista previa

aba-iguais = Copias idénticas
aba-iguais-explica = Iguales byte a byte (mismo SHA-256). Se queda una; las demás no entran en la biblioteca nueva.
aba-parecidas = Parecidas
aba-parecidas-explica = La misma foto en otro tamaño o calidad (p. ej., la que volvió por WhatsApp). Se queda la de más píxeles; las demás van a “{ $pasta }”.
aba-datas = Fechas corregidas
aba-datas-explica = Fotos sin fecha dentro, o con la fecha de la descarga, que obtuvieron la fecha correcta por Google Fotos o por el nombre del archivo.
aba-sem-data = Sin fecha
aba-sem-data-explica = Ni la foto, ni Google, ni el nombre dicen cuándo se tomó. Quedan juntas en una carpeta para que las revises.
previa-x-de-y-grupos = { $n ->
    [one] { $x } de 1 grupo
   *[other] { $x } de { $y } grupos
}
previa-vazio = Aquí no hay nada.
previa-mais = Mostrar más
previa-por-que = Por qué pasa esto
marca-fica = Se queda
marca-copia = Copia
marca-revisar = Revisar
mini-data = Fecha: { $data }, { $fonte }
mini-sem-data = Sin fecha

## 3. Organizar

organizar-titulo = ¿Dónde crear la biblioteca?
organizar-titulo-copiando = Creando la biblioteca
organizar-lead = La app crea una carpeta nueva, “{ $pasta }”, con una carpeta por año y por mes. Las fotos originales siguen donde están: cuando compruebes el resultado, tú decides qué hacer con ellas.
organizar-criar-em = Crear la carpeta “{ $pasta }” en
organizar-dialogo = Elegir dónde crear la biblioteca
organizar-trocar = Cambiar
organizar-espaco = Necesita espacio para unos { $tamanho } (las copias idénticas no entran). Los álbumes no ocupan espacio extra cuando el disco lo permite.
opcao-separar = Separar las parecidas más pequeñas
opcao-separar-resto = { $n ->
    [one] en una carpeta “{ $pasta }” (1 foto). Si lo desmarcas, entran en la biblioteca con las demás.
   *[other] en una carpeta “{ $pasta }” ({ $qtd } fotos). Si lo desmarcas, entran en la biblioteca con las demás.
}
opcao-data-arquivo = Usar la fecha del archivo
opcao-data-arquivo-resto = { $n ->
    [one] en la foto sin ninguna otra pista. Solo vale la pena si las fotos nunca se copiaron de un sitio a otro (al copiarlas cambia esa fecha).
   *[other] en las { $qtd } fotos sin ninguna otra pista. Solo vale la pena si las fotos nunca se copiaron de un sitio a otro (al copiarlas cambia esa fecha).
}
organizar-comecando = Empezando…
organizar-parando = Deteniendo…
organizar-tudo = Organizar todo

## 4. Listo

pronto-titulo = Biblioteca lista
pronto-titulo-avisos = Biblioteca lista, con algunos avisos
pronto-titulo-interrompida = Organización detenida antes del final
pronto-interrompida = { $n ->
    [one] 1 foto o vídeo que iba a la biblioteca no se copió. Esta biblioteca está incompleta.
   *[other] { $qtd } fotos y vídeos que iban a la biblioteca no se copiaron. Esta biblioteca está incompleta.
}
pronto-relatorios-nao-gravados = No se pudieron guardar los informes en la biblioteca ({ $erro }). Las copias hechas están allí, todas verificadas; esta pantalla es el único registro de esta organización. Faltan:
pronto-lead = Las fotos originales no se cambiaron, movieron ni borraron.
pronto-pasta = Carpeta nueva
pronto-abrir = Abrir la carpeta
pronto-relatorio = Ver el informe
pronto-abrir-falhou-pasta = Ningún programa abrió la carpeta: puede que este equipo no tenga un programa definido para abrir carpetas. Ábrela a mano en esta ruta:
pronto-abrir-falhou-relatorio = Ningún programa abrió el informe: puede que este equipo no tenga un programa definido para abrir páginas HTML. Ábrelo a mano en un navegador, en esta ruta:
guia-abrir-falhou = Ningún programa abrió la guía: puede que este equipo no tenga un navegador definido. Ábrela a mano en un navegador, en esta dirección:
pronto-copiadas = { $n ->
    [one] 1 foto o vídeo en la biblioteca
   *[other] { $qtd } fotos y vídeos en la biblioteca
}
pronto-copiadas-sub = { $tamanho }, por año y mes, cada una comprobada con SHA-256
pronto-nenhuma-copiada = No se copió ninguna foto ni vídeo a la biblioteca
pronto-iguais = { $n ->
    [one] 1 copia idéntica quedó fuera
   *[other] { $qtd } copias idénticas quedaron fuera
}
pronto-parecidas = { $n ->
    [one] 1 parecida para revisar
   *[other] { $qtd } parecidas para revisar
}
pronto-parecidas-sub = En la carpeta “{ $pasta }”, por grupo
pronto-gravadas = { $n ->
    [one] 1 foto recibió la fecha dentro
   *[other] { $qtd } fotos recibieron la fecha dentro
}
pronto-gravadas-sub = { $n ->
    [one] JPEG sin fecha (WhatsApp, Takeout). 1 copia con la fecha de archivo correcta
   *[other] JPEG sin fecha (WhatsApp, Takeout). { $qtd } copias con la fecha de archivo correcta
}
pronto-gravadas-motivo = JPEG sin fecha (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [one] 1 copia con la fecha de archivo correcta
   *[other] { $qtd } copias con la fecha de archivo correcta
}
pronto-sem-data = { $qtd } sin fecha
pronto-albuns = { $n ->
    [one] 1 álbum
   *[other] { $qtd } álbumes
}
pronto-albuns-sub = En la carpeta “{ $pasta }”, con las mismas fotos
pronto-atencao = Lo que necesita atención
pronto-conselho = Revisa la biblioteca nueva antes de borrar cualquier original. Y guarda una segunda copia en un disco externo o en la nube: una sola copia todavía se puede perder.
pronto-outras = Organizar otras fotos

## Datos de ejemplo (solo en el navegador, para comprobar las pantallas)

exemplo-album-aniversario = Cumpleaños de la abuela
exemplo-album-formatura = Graduación
exemplo-album-natal = Navidad 2021
exemplo-album-viagem = Viaje a Bahía
exemplo-pasta-celular = Móvil antiguo
