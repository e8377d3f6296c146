### Qorvel Photos のエンジン用の日本語フレーズ：エラー、日付の出どころ、新しいライブラリのフォルダー、記録、レポート。
### 日本語には複数形がないため、選択式にはデフォルトのバリアント（other）だけを残しています。

## エンジンのエラー

erro-cancelado = キャンセルしました
erro-nada = 選んだフォルダーに写真や動画がありません。
erro-origem = 選んだフォルダーを読み取れませんでした：{ $erro }
erro-destino = 保存先フォルダーに書き込めませんでした：{ $erro }
erro-mudou = 分析のあとで写真が変わりました（SHA-256 が一致しません）。もう一度分析してください
erro-copia-nao-verificada = 保存先でコピーを確認できませんでした（読み戻した内容が写真と一致しません）。保存先のディスクを確認してください
erro-destino-na-origem = 保存先が選択した元のフォルダー { $origem } の中にあります。ライブラリが変更されることのない元の写真の間に書き込まれ、次の分析でそのコピーが新しい写真として数えられてしまいます。元のフォルダーの外にある保存先を選んでください。
erro-sem-espaco = 空き容量が足りません。ライブラリには { $precisa } が必要ですが、保存先のディスクの空きは { $livre } です。何もコピーしていません。
erro-biblioteca-removida = 整理の途中でライブラリのフォルダー { $pasta } が削除されました。コピーを中止し、レポートは書き込まれていません
erro-nao-lido = 読み取れませんでした
zip-nao-e-zip = .zip ファイルではありません
zip-danificado = .zip が不完全か壊れています（ダウンロードが途中で止まった状態です）。もう一度ダウンロードしてください
zip-ilegivel = .zip を開けませんでした（{ $erro }）
pasta-ilegivel = フォルダーを読み取れませんでした（{ $erro }）
nome-ilegivel = 何であるかを確認できませんでした（{ $erro }）
zip-item-ilegivel = .zip の { $posicao } 番目の項目を読み取れませんでした（{ $erro }）
erro-nada-aberto = 開いている分析がありません。
erro-caminho-vazio = フォルダーが指定されていません
erro-caminho-relativo = { $caminho } は / から始まる完全なパスではありません。フォルダーを選び直してください
erro-tarefa = 予期しないエラーでタスク { $tarefa } が止まりました：{ $detalhe }
erro-tarefa-sem-detalhe = 予期しないエラーでタスク { $tarefa } が止まりました。
erro-tarefa-descartada = タスク { $tarefa } は始まる前に破棄されました。
janela-pagina-parou = Qorvel Photos の画面が再起動の直後にまた停止しました。ウィンドウを閉じます。もう一度プログラムを開いてください。元のフォルダーは何も変更されていません。

## 日付の出どころ

fonte-exif = カメラが記録
fonte-google = Google フォト（Takeout）から
fonte-nome = ファイル名から
fonte-arquivo = ファイルの日付から
fonte-nenhuma = 日付なし

## 新しいライブラリのフォルダー

pasta-biblioteca = 整理された写真
pasta-sem-data = 日付なし
pasta-albuns = アルバム
pasta-parecidas = 確認用 - 似た写真
pasta-grupo = グループ { $n }
mes-1 = 1月
mes-2 = 2月
mes-3 = 3月
mes-4 = 4月
mes-5 = 5月
mes-6 = 6月
mes-7 = 7月
mes-8 = 8月
mes-9 = 9月
mes-10 = 10月
mes-11 = 11月
mes-12 = 12月

## 記録と問題

diario-inicio = 新しいライブラリ：{ $pasta }
diario-cancelado = 要求により中止しました。コピー済みのものはフォルダーに残っています。
diario-fim = ライブラリに写真と動画 { $copiadas } 件、確認用 { $revisar } 件、除外した同一のコピー { $iguais } 件（{ $tamanho }）。
diario-relatorio-nao-gravado = レポート { $arquivo } は保存されませんでした: { $motivo }
problema-album = アルバム { $album }：{ $erro }
problema-pasta-biblioteca = ライブラリのフォルダー { $pasta } が整理中に削除または置き換えられました（{ $erro }）。元のファイルは変わっていません
problema-assentar-biblioteca = 最後の書き込み確定でライブラリのドライブが書き込みエラーを報告しました（{ $erro }）。上の問題のいずれか、またはこのドライブ上の別のファイルのものかもしれません。数えたコピーはすべてドライブから読み戻して一致を確認済みです。ドライブを確認してください
problema-ler = 読み取れませんでした：{ $erro }
falha-nao-encontrado = 見つかりません（削除、移動、または名前の変更をされた可能性があります）
falha-sem-permissao = アクセスする権限がありません
falha-entrada-saida = ディスクの読み書きエラー（ディスク、カード、またはケーブルの故障の可能性があります）
falha-disco-cheio = ディスクがいっぱいです
falha-somente-leitura = ディスクは読み取り専用です
falha-nome-longo = 名前またはパスがシステムにとって長すぎます
falha-muitas-ligacoes = ファイルのリンク（ハードリンク）が多すぎます
falha-atalhos-demais = シンボリックリンクが多すぎるか、循環しています
falha-grande-para-o-disco = ファイルが保存先のディスクには大きすぎます（FAT32 のディスクは 4 GB 以上のファイルを保存できません）
falha-e-pasta = ファイルではなくフォルダーです
falha-nao-e-arquivo = 通常のファイルではありません
falha-disco-sumiu = ディスクまたはネットワークフォルダーが使用できなくなりました（接続が切れましたか？）
falha-arquivos-abertos = 同時に開いているファイルが多すぎます
falha-memoria = メモリが足りません
falha-sistema = システムエラー：{ $erro }
falha-zip-danificado = .zip のこの項目は壊れています（内容が .zip の記録と一致しません）
falha-zip-cortado = .zip がこの項目の途中で終わっています（この部分をもう一度ダウンロードしてください）
falha-zip-suspeito = .zip のこの項目は展開しませんでした：.zip が圧縮爆弾の形をしています
falha-zip-compressao = .zip のこの項目は、このプログラムが読めない圧縮方式を使っています
falha-zip-senha = .zip のこの項目はパスワードで保護されています
falha-grande-demais = ファイルが大きすぎて読み取れません
falha-mudou-na-leitura = 読み取り中にファイルが変更されました
falha-destino-recusou = 保存先のドライブがこの名前またはファイルサイズを受け付けませんでした（FAT や exFAT のドライブは一部の文字やとても大きなファイルを受け付けません）
falha-copia-sumiu = 作成中のコピーが完成前に保存先のドライブから消えました（コピー中に削除または移動されました）
falha-escrita-incompleta = 保存先のドライブが書き込みの途中でデータを受け付けなくなりました
falha-descritor = 開いていたファイルにアクセスできなくなりました（ドライブが取り外されたか、マウント解除された可能性があります）
falha-zip-nome = この項目の名前は、.zip では UTF-8 とされていますが、正しい文字列ではありません
falha-nome-tomado = コピー先の名前が別のファイルのものになりました（ドライブが大文字と小文字を区別しないか、別のプログラムが書き込みました）。このコピーは数えられていません。元のファイルは変わっていません
problema-zip-incompleto = .zip が不完全です（この部分をもう一度ダウンロードしてください）

## レポート（レポート.html）

relatorio-arquivo = レポート
rel-titulo = Qorvel Photos · レポート
rel-intro = 新しいライブラリ：{ $pasta }。元の写真は変更、移動、削除されていません。
rel-lidos =
    { $n ->
       *[other] 件の写真と動画を読み取り（{ $tamanho }）
    }
rel-na-biblioteca = 件を新しいライブラリに
rel-iguais =
    { $n ->
       *[other] 件の同一のコピーを除外（{ $tamanho } 節約）
    }
rel-parecidas =
    { $n ->
       *[other] 件の似た写真を確認用に分けました
    }
rel-datas =
    { $n ->
       *[other] 件の日付を補正
    }
rel-sem-data = 件が日付なし
rel-problemas-n =
    { $n ->
       *[other] 件の問題（下の一覧）
    }
rel-de-onde = 日付の出どころ
rel-fonte = 出どころ
rel-fotos = 写真
rel-gravadas = 日付のない JPEG { $n } 件の EXIF に日付を書き込みました（コピーのみ）。
rel-ajustadas = { $n } 件のコピーのファイルの日付を写真の日付に合わせました。
rel-repetidas = 重複した写真（同一）
rel-ficou = 残した写真
rel-copias-fora = 除外したコピー
rel-parecidas-titulo = 似た写真
rel-parecidas-explica = 同じ写真のサイズ違いや画質違いです。画素数の最も多いものを残し、ほかは「{ $pasta }」に入れてあります。確認して、必要なら削除してください。
rel-grupo = グループ
rel-para-revisar = 確認用
rel-sem-data-explica = 写真にも Google フォトにもファイル名にも撮影日がありません。「{ $pasta }」フォルダーに入っています。
rel-foto = 写真
rel-problemas = 問題
rel-arquivo = ファイル
rel-o-que-houve = 内容
rel-todas = すべての写真
rel-data = 日付
rel-na-biblioteca-col = ライブラリ内
rel-original = 元の場所
rel-nao-copiada = コピーされていません
rel-mais = … ほか { $n } 件（全件の一覧は relatorio.json）
rel-interrompida = 整理は完了する前に中止されました。
rel-nao-copiadas =
    { $n ->
       *[other] { $n } 件の写真と動画はコピーされていません。元の場所にだけあります。
    }

## コマンドライン

cli-sobre = 重複した写真を見つけ、正しい日付を割り出し（Google Takeout にも対応）、元のファイルには手を触れずに年と月ごとに整理します。
cli-ajuda-idioma = メッセージ、フォルダー、レポートの言語：pt-BR、pt-PT、en、es、fr、de、it、ja、ar（既定：Windows の言語）。
cli-ajuda-analisar = フォルダー（と Google Takeout の .zip）を読み取り、見つかったものを表示します。何も書き込みません。
cli-ajuda-organizar = 整理したライブラリを新しいフォルダーに作ります。元のファイルは読み取るだけです。
cli-ajuda-origens = フォルダー、ファイル、または Google Takeout の .zip（複数指定できます）。
cli-ajuda-json = JSON で出力します（サポート用）。
cli-ajuda-destino = 「整理された写真」フォルダーを作る場所。
cli-ajuda-manter-parecidas = 似た写真のうち小さいほうを確認用に分けず、ライブラリに残します。
cli-ajuda-usar-data = ほかに手がかりがないときは、ファイルの更新日時を使います（「日付なし」の代わりに）。
cli-etapa-listando = 検索中
cli-etapa-lendo = 読み取り中
cli-etapa-comparando = 比較中
cli-etapa-copiando = コピー中
cli-resumo = 写真 { $fotos } 枚、動画 { $videos } 本（{ $tamanho }）
cli-em-zips = 、.zip ファイル { $n } 個
cli-diferentes = 異なる写真
cli-iguais = 同一のコピー（除外）
cli-parecidas = 小さいほうの似た写真（確認用）
cli-em-grupos = （{ $n } グループ）
cli-datas = 補正した日付
cli-albuns = Google フォトのアルバム
cli-data-das-fotos = 写真の日付：
cli-nao-lidos = { $n } 件のファイルを読み取れませんでした（整理するとレポートに記載されます）。
cli-para-organizar = 整理するには：qorvel-photos organizar <フォルダー> --destino <フォルダー>
cli-organizados = 写真と動画 { $n } 件を { $pasta } に整理しました
cli-detalhes = 確認用の似た写真 { $revisar } 件 · 日付なし { $sem_data } 件 · 日付を書き込んだ JPEG { $gravadas } 件
cli-iguais-fora = 同一のコピー { $n } 件を除外しました（{ $tamanho } 削減）。
cli-relatorio = レポート：{ $caminho }
cli-amostra = サンプルを { $pasta } に作成しました
