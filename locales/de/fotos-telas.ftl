# Qorvel Photos — Texte der Bildschirme (Deutsch).

## Titelleiste

tb-selo = Originale werden nur gelesen · nichts wird gelöscht
tb-idioma = Sprache
tb-tema = Helles/dunkles Design
tb-minimizar = Minimieren
tb-maximizar = Maximieren
tb-restaurar = Wiederherstellen
tb-fechar = Schließen

## Allgemein

passo-n = Schritt { $n } von { $total }
voltar = Zurück
cancelar = Abbrechen
tentar-de-novo = Erneut versuchen
x-de-y = { $x } von { $y }
a-menos = { $tamanho } weniger
na-pasta = Im Ordner „{ $pasta }“

## Leiste (Schritte)

trilho-titulo = Ihre Bibliothek
passo-origens = Ihre Fotos
passo-analise = Was ich gefunden habe
passo-organizar = Ordnen
passo-pronto = Bericht
trilho-lugares = { $n ->
    [one] 1 Ort
   *[other] { $n } Orte
}
trilho-lendo = Wird gelesen
trilho-erro-ler = Lesen fehlgeschlagen
trilho-arquivos = { $n ->
    [one] 1 Datei
   *[other] { $qtd } Dateien
}
trilho-andamento = Läuft
trilho-erro = Fehlgeschlagen
trilho-escolha = Ziel wählen
origem-dica = Die Originale werden nur zum Lesen geöffnet
origem-rotulo = Quelle
origem-varias = { $n } Ordner und Dateien
origem-so-leitura = nur gelesen, nie verändert
sobre-versao = Version { $versao }

## 1. Wo die Fotos sind

origens-titulo = Wo sind Ihre Fotos?
origens-lead = Wählen Sie die Ordner auf dem Computer, der externen Festplatte oder dem kopierten Handy sowie die .zip-Dateien von Google Takeout (alle Teile). Die App liest nur: Nichts wird verschoben, geändert oder gelöscht.
origens-leitura-interrompida = Das letzte Einlesen wurde vor dem Ende abgebrochen. Die Ordner und Dateien stehen noch in der Liste: einfach noch einmal suchen.
origens-organizacao-falhou = Das letzte Organisieren ist vor dem Ende mit einem Fehler abgebrochen. Die Ordner und Dateien stehen noch in der Liste: einfach noch einmal suchen.
origens-dialogo-pastas = Fotoordner auswählen
origens-pastas = Ordner hinzufügen
origens-pastas-sub = Vom PC, von einer externen Festplatte oder vom kopierten Handy
origens-dialogo-zips = Google-Takeout-Dateien auswählen
seletor-nao-encontrado = { $n ->
    [one] Diesen Ordner bzw. diese Datei habe ich nicht gefunden. Prüfen Sie den eingegebenen Pfad:
   *[other] Diese Ordner bzw. Dateien habe ich nicht gefunden. Prüfen Sie die eingegebenen Pfade:
}
origens-takeout = Google Takeout hinzufügen
origens-takeout-sub = Die aus Google Fotos heruntergeladenen .zip-Dateien, nicht entpackt
origens-dica-titulo = Tipp: alles auf einmal hinzufügen
origens-dica = Doppelte Fotos entstehen genau dann, wenn dasselbe Foto an mehreren Orten liegt: auf dem PC, in der Handy-Sicherung und in Google Fotos. Wählen Sie alles zusammen aus, dann vergleicht die App alles und baut eine einzige Bibliothek ohne Kopien.
origens-guia-takeout = So laden Sie Ihre Fotos aus Google Fotos herunter
origens-tirar = Aus der Liste entfernen
origens-tirar-nome = { $nome } entfernen
origens-rodape = Alles bleibt auf Ihrem Computer. Kein Foto geht ins Internet.
origens-procurar = Doppelte und Daten suchen

## 2. Was ich gefunden habe

etapa-comecando = Wird gestartet
etapa-listando = Fotos und Videos werden gesucht
etapa-lendo = Jedes Foto wird gelesen und verglichen
etapa-comparando = Doppelte werden zusammengeführt
etapa-copiando = Wird kopiert
lendo-nota = Nur Lesen: Nichts wird verändert. Große Bibliotheken können einige Minuten dauern.
erro-vazio-titulo = Keine Fotos gefunden
erro-ler-titulo = Lesen fehlgeschlagen
erro-vazio-lead = Prüfen Sie, ob Sie den richtigen Ordner gewählt haben. Fotos in .zip-Dateien werden direkt gelesen, ohne Entpacken; andere Archivformate (.rar, .7z) nicht.
analise-titulo = Das habe ich gefunden
analise-fotos-videos = { $qfotos } { $fotos ->
    [one] Foto
   *[other] Fotos
} und { $qvideos } { $videos ->
    [one] Video
   *[other] Videos
}
analise-fotos = { $n ->
    [one] 1 Foto
   *[other] { $qtd } Fotos
}
analise-videos = { $n ->
    [one] 1 Video
   *[other] { $qtd } Videos
}
analise-zips = { $n ->
    [one] 1 .zip-Datei
   *[other] { $n } .zip-Dateien
}
cartao-diferentes = Verschiedene Fotos und Videos
cartao-diferentes-sub = { $n ->
    [one] aus 1 Datei ({ $tamanho })
   *[other] aus { $qtd } Dateien ({ $tamanho })
}
cartao-iguais = Identische Kopien
cartao-iguais-nenhuma = keine doppelten Fotos
cartao-parecidas = Kleinere ähnliche Fotos
cartao-parecidas-sub = { $n ->
    [one] in 1 Gruppe
   *[other] in { $qtd } Gruppen
}
cartao-parecidas-nenhuma = keine gefunden
cartao-datas = Korrigierte Daten
cartao-datas-sub = über Google Fotos oder den Namen
cartao-datas-nenhuma = keines musste korrigiert werden
cartao-sem-data = Ohne Datum
cartao-sem-data-sub = kommen in den Ordner „{ $pasta }“
cartao-sem-data-nenhuma = alle haben ein Datum
cartao-albuns = Google-Fotos-Alben
cartao-albuns-nenhum = keine
analise-com-problema = { $n ->
    [one] 1 Element konnte nicht gelesen werden (eine beschädigte Datei, ein Ordner ohne Berechtigung oder eine unvollständige .zip). Es steht im Bericht.
   *[other] { $qtd } Elemente konnten nicht gelesen werden (beschädigte Dateien, Ordner ohne Berechtigung oder unvollständige .zip). Sie stehen im Bericht.
}
analise-outras = Weitere Ordner
analise-vao = { $n ->
    [one] 1 kommt in die neue Bibliothek
   *[other] { $qtd } kommen in die neue Bibliothek
}
analise-seguir = Ziel zum Ordnen wählen

## Vorschau

aba-iguais = Identische Kopien
aba-iguais-explica = Byte für Byte gleich (gleicher SHA-256). Eine bleibt; die anderen kommen nicht in die neue Bibliothek.
aba-parecidas = Ähnliche
aba-parecidas-explica = Dasselbe Foto in anderer Größe oder Qualität (z. B. eines, das über WhatsApp zurückkam). Das mit den meisten Pixeln bleibt; die anderen kommen nach „{ $pasta }“.
aba-datas = Korrigierte Daten
aba-datas-explica = Fotos ohne Datum in der Datei oder mit dem Download-Datum, die über Google Fotos oder den Dateinamen das richtige Datum bekommen haben.
aba-sem-data = Ohne Datum
aba-sem-data-explica = Weder das Foto noch Google noch der Name verraten, wann es aufgenommen wurde. Sie kommen zusammen in einen Ordner, damit Sie sie ansehen können.
previa-x-de-y-grupos = { $n ->
    [one] { $x } von 1 Gruppe
   *[other] { $x } von { $y } Gruppen
}
previa-vazio = Hier ist nichts.
previa-mais = Mehr anzeigen
previa-por-que = Warum das passiert
marca-fica = Bleibt
marca-copia = Kopie
marca-revisar = Prüfen
mini-data = Datum: { $data }, { $fonte }
mini-sem-data = Ohne Datum

## 3. Ordnen

organizar-titulo = Wo soll die Bibliothek entstehen?
organizar-titulo-copiando = Die Bibliothek wird erstellt
organizar-lead = Die App legt einen neuen Ordner „{ $pasta }“ an, mit einem Ordner pro Jahr und Monat. Die Originalfotos bleiben, wo sie sind: Wenn Sie das Ergebnis geprüft haben, entscheiden Sie, was mit ihnen geschieht.
organizar-criar-em = Ordner „{ $pasta }“ erstellen in
organizar-dialogo = Ort für die Bibliothek auswählen
organizar-trocar = Ändern
organizar-espaco = Benötigt Platz für etwa { $tamanho } (identische Kopien kommen nicht mit). Alben belegen keinen zusätzlichen Platz, wenn das Laufwerk es erlaubt.
opcao-separar = Kleinere ähnliche Fotos trennen
opcao-separar-resto = { $n ->
    [one] in einen Ordner „{ $pasta }“ (1 Foto). Ohne Häkchen kommen sie mit in die Bibliothek.
   *[other] in einen Ordner „{ $pasta }“ ({ $qtd } Fotos). Ohne Häkchen kommen sie mit in die Bibliothek.
}
opcao-data-arquivo = Dateidatum verwenden
opcao-data-arquivo-resto = { $n ->
    [one] für das Foto ohne jeden anderen Hinweis. Lohnt sich nur, wenn die Fotos nie von einem Ort an einen anderen kopiert wurden (Kopieren ändert dieses Datum).
   *[other] für die { $qtd } Fotos ohne jeden anderen Hinweis. Lohnt sich nur, wenn die Fotos nie von einem Ort an einen anderen kopiert wurden (Kopieren ändert dieses Datum).
}
organizar-comecando = Wird gestartet…
organizar-parando = Wird angehalten…
organizar-tudo = Alles ordnen

## 4. Fertig

pronto-titulo = Bibliothek fertig
pronto-titulo-avisos = Bibliothek fertig, mit einigen Hinweisen
pronto-titulo-interrompida = Organisieren vor dem Ende abgebrochen
pronto-interrompida = { $n ->
    [one] 1 Foto oder Video für die Bibliothek wurde nicht kopiert. Diese Bibliothek ist unvollständig.
   *[other] { $qtd } Fotos und Videos für die Bibliothek wurden nicht kopiert. Diese Bibliothek ist unvollständig.
}
pronto-relatorios-nao-gravados = Die Berichte konnten nicht in die Bibliothek geschrieben werden ({ $erro }). Die erstellten Kopien sind dort, jede geprüft; dieser Bildschirm ist die einzige Aufzeichnung dieses Durchgangs. Es fehlen:
pronto-lead = Die Originalfotos wurden weder verändert noch verschoben noch gelöscht.
pronto-pasta = Neuer Ordner
pronto-abrir = Ordner öffnen
pronto-relatorio = Bericht ansehen
pronto-abrir-falhou-pasta = Kein Programm hat den Ordner geöffnet: Auf diesem Computer ist vielleicht kein Programm zum Öffnen von Ordnern festgelegt. Öffnen Sie ihn selbst unter diesem Pfad:
pronto-abrir-falhou-relatorio = Kein Programm hat den Bericht geöffnet: Auf diesem Computer ist vielleicht kein Programm zum Öffnen von HTML-Seiten festgelegt. Öffnen Sie ihn selbst in einem Browser, unter diesem Pfad:
guia-abrir-falhou = Kein Programm hat die Anleitung geöffnet: Auf diesem Computer ist vielleicht kein Browser festgelegt. Öffnen Sie sie selbst in einem Browser, unter dieser Adresse:
pronto-copiadas = { $n ->
    [one] 1 Foto oder Video in der Bibliothek
   *[other] { $qtd } Fotos und Videos in der Bibliothek
}
pronto-copiadas-sub = { $tamanho }, nach Jahr und Monat, jede Datei per SHA-256 geprüft
pronto-nenhuma-copiada = Kein Foto und kein Video wurde in die Bibliothek kopiert
pronto-iguais = { $n ->
    [one] 1 identische Kopie ausgelassen
   *[other] { $qtd } identische Kopien ausgelassen
}
pronto-parecidas = { $n ->
    [one] 1 ähnliches Foto zum Prüfen
   *[other] { $qtd } ähnliche Fotos zum Prüfen
}
pronto-parecidas-sub = Im Ordner „{ $pasta }“, nach Gruppen
pronto-gravadas = { $n ->
    [one] 1 Foto hat sein Datum in der Datei erhalten
   *[other] { $qtd } Fotos haben ihr Datum in der Datei erhalten
}
pronto-gravadas-sub = { $n ->
    [one] JPEGs ohne Datum (WhatsApp, Takeout). 1 Kopie mit richtigem Dateidatum
   *[other] JPEGs ohne Datum (WhatsApp, Takeout). { $qtd } Kopien mit richtigem Dateidatum
}
pronto-gravadas-motivo = JPEGs ohne Datum (WhatsApp, Takeout)
pronto-ajustadas = { $n ->
    [one] 1 Kopie mit richtigem Dateidatum
   *[other] { $qtd } Kopien mit richtigem Dateidatum
}
pronto-sem-data = { $qtd } ohne Datum
pronto-albuns = { $n ->
    [one] 1 Album
   *[other] { $qtd } Alben
}
pronto-albuns-sub = Im Ordner „{ $pasta }“, mit denselben Fotos
pronto-atencao = Was Aufmerksamkeit braucht
pronto-conselho = Prüfen Sie die neue Bibliothek, bevor Sie ein Original löschen. Und bewahren Sie eine zweite Kopie auf einer externen Festplatte oder in der Cloud auf: Eine einzige Kopie kann immer noch verloren gehen.
pronto-outras = Weitere Fotos ordnen

## Beispieldaten (nur im Browser, zum Prüfen der Bildschirme)

exemplo-album-aniversario = Omas Geburtstag
exemplo-album-formatura = Abschlussfeier
exemplo-album-natal = Weihnachten 2021
exemplo-album-viagem = Reise nach Bahia
exemplo-pasta-celular = Altes Handy
