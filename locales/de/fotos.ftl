### Texte der Analyse und Ordnung von Qorvel Photos auf Deutsch: Fehler, Herkunft der Datumsangaben, Ordner der neuen Bibliothek, Protokoll und Bericht.

## Fehler der Analyse

erro-cancelado = abgebrochen
erro-nada = Keine Fotos oder Videos in den gewählten Ordnern.
erro-origem = Der gewählte Ordner konnte nicht gelesen werden: { $erro }
erro-destino = In den Zielordner konnte nicht geschrieben werden: { $erro }
erro-mudou = das Foto hat sich nach der Analyse geändert (SHA-256 stimmt nicht überein); bitte erneut analysieren
erro-copia-nao-verificada = die Kopie konnte am Ziel nicht überprüft werden (das Zurückgelesene stimmt nicht mit dem Foto überein); bitte den Zieldatenträger prüfen
erro-destino-na-origem = das Ziel liegt in der gewählten Quelle { $origem }: Die Bibliothek würde zwischen die Originale geschrieben, die nie verändert werden, und die nächste Analyse würde ihre Kopien als neue Fotos zählen. Bitte ein Ziel außerhalb der Quellen wählen.
erro-sem-espaco = nicht genug freier Speicherplatz: Die Bibliothek braucht { $precisa }, auf dem Zieldatenträger sind { $livre } frei. Es wurde nichts kopiert.
erro-biblioteca-removida = der Bibliotheksordner { $pasta } wurde während des Sortierens gelöscht; das Kopieren wurde beendet und kein Bericht geschrieben
erro-nao-lido = nicht gelesen
zip-nao-e-zip = keine .zip-Datei
zip-danificado = die .zip-Datei ist unvollständig oder beschädigt (wie nach einem abgebrochenen Download): bitte erneut herunterladen
zip-ilegivel = die .zip-Datei konnte nicht geöffnet werden ({ $erro })
pasta-ilegivel = der Ordner konnte nicht gelesen werden ({ $erro })
nome-ilegivel = konnte nicht feststellen, was es ist ({ $erro })
zip-item-ilegivel = Eintrag { $posicao } der .zip-Datei konnte nicht gelesen werden ({ $erro })
erro-nada-aberto = Keine Analyse geöffnet.
erro-caminho-vazio = es wurde kein Ordner angegeben
erro-caminho-relativo = { $caminho } ist kein vollständiger Pfad, der mit / beginnt; bitte den Ordner neu wählen
erro-tarefa = Ein unerwarteter Fehler hat Aufgabe { $tarefa } abgebrochen: { $detalhe }
erro-tarefa-sem-detalhe = Ein unerwarteter Fehler hat Aufgabe { $tarefa } abgebrochen.
erro-tarefa-descartada = Aufgabe { $tarefa } wurde verworfen, bevor sie begann.
janela-pagina-parou = Die Anzeige von Qorvel Photos ist kurz nach dem Neustart erneut stehen geblieben. Das Fenster wird geschlossen; öffnen Sie das Programm bitte erneut. An Ihren Quellordnern wurde nichts geändert.

## Woher das Datum stammt

fonte-exif = von der Kamera gespeichert
fonte-google = aus Google Fotos (Takeout)
fonte-nome = aus dem Dateinamen
fonte-arquivo = aus dem Dateidatum
fonte-nenhuma = ohne Datum

## Ordner der neuen Bibliothek

pasta-biblioteca = Sortierte Fotos
pasta-sem-data = Ohne Datum
pasta-albuns = Alben
pasta-parecidas = Zu prüfen - ähnliche Fotos
pasta-grupo = Gruppe { $n }
mes-1 = Januar
mes-2 = Februar
mes-3 = März
mes-4 = April
mes-5 = Mai
mes-6 = Juni
mes-7 = Juli
mes-8 = August
mes-9 = September
mes-10 = Oktober
mes-11 = November
mes-12 = Dezember

## Protokoll und Probleme

diario-inicio = Neue Bibliothek in { $pasta }
diario-cancelado = Auf Wunsch angehalten. Was schon kopiert wurde, bleibt im Ordner.
diario-fim = { $copiadas } Fotos und Videos in der Bibliothek, { $revisar } zu prüfen, { $iguais } identische Kopien ausgelassen ({ $tamanho }).
diario-relatorio-nao-gravado = Der Bericht { $arquivo } wurde nicht geschrieben: { $motivo }
problema-album = Album { $album }: { $erro }
problema-pasta-biblioteca = der Bibliotheksordner { $pasta } wurde während des Sortierens gelöscht oder ersetzt ({ $erro }); die Quelle ist unverändert
problema-assentar-biblioteca = das Laufwerk der Bibliothek meldete beim abschließenden Schreiben einen Fehler ({ $erro }); er kann zu einem der Probleme oben oder zu einer anderen Datei auf diesem Laufwerk gehören. Jede gezählte Kopie wurde vom Laufwerk zurückgelesen und stimmte; prüfen Sie das Laufwerk
problema-ler = konnte nicht gelesen werden: { $erro }
falha-nao-encontrado = nicht gefunden (vielleicht gelöscht, verschoben oder umbenannt)
falha-sem-permissao = keine Zugriffsberechtigung
falha-entrada-saida = Lese- oder Schreibfehler auf dem Datenträger (Datenträger, Karte oder Kabel sind vielleicht defekt)
falha-disco-cheio = der Datenträger ist voll
falha-somente-leitura = der Datenträger ist schreibgeschützt
falha-nome-longo = der Name oder Pfad ist für das System zu lang
falha-muitas-ligacoes = die Datei hat bereits zu viele Verknüpfungen (Hardlinks)
falha-atalhos-demais = zu viele symbolische Verknüpfungen hintereinander oder im Kreis
falha-grande-para-o-disco = die Datei ist zu groß für den Zieldatenträger (FAT32 nimmt keine Dateien ab 4 GB auf)
falha-e-pasta = das ist ein Ordner, keine Datei
falha-nao-e-arquivo = keine gewöhnliche Datei
falha-disco-sumiu = der Datenträger oder Netzwerkordner ist nicht mehr verfügbar (wurde er getrennt?)
falha-arquivos-abertos = zu viele Dateien gleichzeitig geöffnet
falha-memoria = nicht genug Arbeitsspeicher
falha-sistema = Systemfehler: { $erro }
falha-zip-danificado = dieser Eintrag der .zip-Datei ist beschädigt (sein Inhalt passt nicht zu dem, was die .zip-Datei verzeichnet)
falha-zip-cortado = die .zip-Datei endet vor dem Ende dieses Eintrags (laden Sie diesen Teil erneut herunter)
falha-zip-suspeito = dieser Eintrag wurde nicht entpackt: die .zip-Datei hat die Form einer Zip-Bombe
falha-zip-compressao = dieser Eintrag der .zip-Datei nutzt eine Kompression, die das Programm nicht lesen kann
falha-zip-senha = dieser Eintrag der .zip-Datei ist mit einem Passwort geschützt
falha-grande-demais = die Datei ist zu groß zum Lesen
falha-mudou-na-leitura = die Datei hat sich beim Lesen verändert
falha-destino-recusou = das Ziellaufwerk hat diesen Namen oder diese Dateigröße abgelehnt (FAT- und exFAT-Laufwerke lehnen manche Zeichen und sehr große Dateien ab)
falha-copia-sumiu = die begonnene Kopie ist vor ihrem Ende vom Ziellaufwerk verschwunden (während des Kopierens gelöscht oder verschoben)
falha-escrita-incompleta = das Ziellaufwerk hat mitten im Schreiben aufgehört, Daten anzunehmen
falha-descritor = die geöffnete Datei ist nicht mehr erreichbar (das Laufwerk wurde vielleicht getrennt oder ausgehängt)
falha-zip-nome = der Name dieses Eintrags ist kein gültiger Text, obwohl die .zip-Datei ihn als UTF-8 ausweist
falha-nome-tomado = der Name der Kopie im Ziel gehört jetzt einer anderen Datei (das Laufwerk unterscheidet nicht zwischen Groß- und Kleinschreibung, oder ein anderes Programm hat dort geschrieben); diese Kopie wurde nicht gezählt, die Quelle ist unverändert
problema-zip-incompleto = die .zip-Datei ist unvollständig (diesen Teil erneut herunterladen)

## Bericht (Bericht.html)

relatorio-arquivo = Bericht
rel-titulo = Qorvel Photos · Bericht
rel-intro = Neue Bibliothek in { $pasta }. Die Originalfotos wurden weder verändert noch verschoben oder gelöscht.
rel-lidos =
    { $n ->
        [one] Foto oder Video gelesen ({ $tamanho })
       *[other] Fotos und Videos gelesen ({ $tamanho })
    }
rel-na-biblioteca = in der neuen Bibliothek
rel-iguais =
    { $n ->
        [one] identische Kopie ausgelassen ({ $tamanho } gespart)
       *[other] identische Kopien ausgelassen ({ $tamanho } gespart)
    }
rel-parecidas =
    { $n ->
        [one] ähnliches Foto zum Prüfen beiseitegelegt
       *[other] ähnliche Fotos zum Prüfen beiseitegelegt
    }
rel-datas =
    { $n ->
        [one] Datum korrigiert
       *[other] Datumsangaben korrigiert
    }
rel-sem-data = ohne Datum
rel-problemas-n =
    { $n ->
        [one] Problem (Liste unten)
       *[other] Probleme (Liste unten)
    }
rel-de-onde = Woher das Datum stammt
rel-fonte = Quelle
rel-fotos = Fotos
rel-gravadas = { $n } JPEGs ohne eigenes Datum haben das Datum im EXIF erhalten (nur in der Kopie).
rel-ajustadas = { $n } Kopien haben als Dateidatum das Datum des Fotos erhalten.
rel-repetidas = Doppelte Fotos (identisch)
rel-ficou = Behalten
rel-copias-fora = Ausgelassene Kopien
rel-parecidas-titulo = Ähnliche Fotos
rel-parecidas-explica = Dasselbe Foto in anderer Größe oder Qualität. Behalten wurde das mit den meisten Pixeln; die anderen liegen in „{ $pasta }“, damit Sie sie prüfen und bei Bedarf löschen können.
rel-grupo = Gruppe
rel-para-revisar = Zu prüfen
rel-sem-data-explica = Weder das Foto noch Google Fotos noch der Dateiname verraten, wann es aufgenommen wurde. Sie liegen im Ordner „{ $pasta }“.
rel-foto = Foto
rel-problemas = Probleme
rel-arquivo = Datei
rel-o-que-houve = Was passiert ist
rel-todas = Alle Fotos
rel-data = Datum
rel-na-biblioteca-col = In der Bibliothek
rel-original = Original
rel-nao-copiada = nicht kopiert
rel-mais = … und { $n } weitere (vollständige Liste in relatorio.json)
rel-interrompida = Das Organisieren wurde vor dem Ende angehalten.
rel-nao-copiadas =
    { $n ->
        [one] 1 Foto oder Video wurde nicht kopiert: Es liegt weiterhin nur am ursprünglichen Ort.
       *[other] { $n } Fotos und Videos wurden nicht kopiert: Sie liegen weiterhin nur am ursprünglichen Ort.
    }

## Befehlszeile

cli-sobre = Findet doppelte Fotos, ermittelt das richtige Datum (auch aus Google Takeout) und ordnet alles nach Jahr und Monat, ohne die Originale anzufassen.
cli-ajuda-idioma = Sprache der Meldungen, der Ordner und des Berichts: pt-BR, pt-PT, en, es, fr, de, it, ja oder ar (Standard: die von Windows).
cli-ajuda-analisar = Liest die Ordner (und die .zip-Dateien von Google Takeout) und zeigt, was gefunden wurde, ohne etwas zu schreiben.
cli-ajuda-organizar = Legt die geordnete Bibliothek in einem neuen Ordner an. Die Originale werden nur gelesen.
cli-ajuda-origens = Ordner, Dateien oder .zip-Dateien von Google Takeout (mehrere möglich).
cli-ajuda-json = Ausgabe als JSON (für den Support).
cli-ajuda-destino = Wo der Ordner „Sortierte Fotos“ angelegt wird.
cli-ajuda-manter-parecidas = Lässt die kleineren ähnlichen Fotos in der Bibliothek, statt sie zum Prüfen beiseitezulegen.
cli-ajuda-usar-data = Ohne jeden anderen Hinweis wird das Änderungsdatum der Datei verwendet (statt „Ohne Datum“).
cli-etapa-listando = Suche
cli-etapa-lendo = Lesen
cli-etapa-comparando = Vergleichen
cli-etapa-copiando = Kopieren
cli-resumo = { $fotos } Fotos und { $videos } Videos ({ $tamanho })
cli-em-zips = , in { $n } .zip-Dateien
cli-diferentes = Verschiedene Fotos
cli-iguais = Identische Kopien (werden ausgelassen)
cli-parecidas = Kleinere ähnliche Fotos (zu prüfen)
cli-em-grupos = (in { $n } Gruppen)
cli-datas = Korrigierte Datumsangaben
cli-albuns = Alben aus Google Fotos
cli-data-das-fotos = Datum der Fotos:
cli-nao-lidos = { $n } Dateien konnten nicht gelesen werden (sie stehen beim Ordnen im Bericht).
cli-para-organizar = Zum Ordnen: qorvel-photos organizar <Ordner> --destino <Ordner>
cli-organizados = { $n } Fotos und Videos geordnet in { $pasta }
cli-detalhes = { $revisar } ähnliche zum Prüfen beiseitegelegt · { $sem_data } ohne Datum · { $gravadas } JPEGs haben das Datum eingetragen bekommen
cli-iguais-fora = { $n } identische Kopien wurden ausgelassen ({ $tamanho } weniger).
cli-relatorio = Bericht: { $caminho }
cli-amostra = Beispiel angelegt in { $pasta }
