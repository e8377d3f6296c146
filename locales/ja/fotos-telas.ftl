# Qorvel Photos — 画面のテキスト（日本語）。
# 日本語には単数・複数の区別がないため、件数の変数をそろえる目的で { $n -> *[other] … } を使う箇所があります。

## タイトルバー

tb-selo = 元の写真は読み取るだけ · 何も削除しません
tb-idioma = 言語
tb-tema = ライト/ダークテーマ
tb-minimizar = 最小化
tb-maximizar = 最大化
tb-restaurar = 元に戻す
tb-fechar = 閉じる

## 共通

passo-n = ステップ { $n }/{ $total }
voltar = 戻る
cancelar = キャンセル
tentar-de-novo = もう一度試す
x-de-y = { $x } / { $y }
a-menos = { $tamanho } 削減
na-pasta = 「{ $pasta }」フォルダー内

## ステップ一覧

trilho-titulo = あなたのライブラリ
passo-origens = 写真の場所
passo-analise = 見つかったもの
passo-organizar = 整理
passo-pronto = レポート
trilho-lugares = { $n } か所
trilho-lendo = 読み取り中
trilho-erro-ler = 読み取れませんでした
trilho-arquivos = { $n ->
   *[other] { $qtd } 個のファイル
}
trilho-andamento = 処理中
trilho-erro = うまくいきませんでした
trilho-escolha = 作成場所を選んでください
origem-dica = 元の写真は読み取り専用で開きます
origem-rotulo = 元の場所
origem-varias = { $n } 件のフォルダーとファイル
origem-so-leitura = 読み取り専用、変更しません
sobre-versao = バージョン { $versao }

## 1. 写真の場所

origens-titulo = 写真はどこにありますか？
origens-lead = パソコン、外付けドライブ、コピーしたスマートフォンのフォルダーと、Google Takeout の .zip ファイル（すべての分割ファイル）を選んでください。アプリは読み取るだけで、移動・変更・削除は一切しません。
origens-leitura-interrompida = 前回の読み込みは途中で中止されました。フォルダーとファイルはリストに残っています。もう一度探してください。
origens-organizacao-falhou = 前回の整理はエラーのため途中で止まりました。フォルダーとファイルはリストに残っています。もう一度探してください。
origens-dialogo-pastas = 写真のフォルダーを選択
origens-pastas = フォルダーを追加
origens-pastas-sub = パソコン、外付けドライブ、コピーしたスマートフォンから
origens-dialogo-zips = Google Takeout のファイルを選択
seletor-nao-encontrado = { $n ->
   *[other] フォルダーまたはファイルが見つかりませんでした。入力したパスを確認してください：
}
origens-takeout = Google Takeout を追加
origens-takeout-sub = Google フォトからダウンロードした .zip（展開せずにそのまま）
origens-dica-titulo = ヒント：まとめて一度に選びましょう
origens-dica = 重複が生まれるのは、同じ写真がパソコン、スマートフォンのバックアップ、Google フォトなど複数の場所にあるときです。すべてを一緒に選べば、アプリが全部を比較し、重複のない一つのライブラリを作ります。
origens-guia-takeout = Google フォトから写真をダウンロードする方法
origens-tirar = リストから外す
origens-tirar-nome = { $nome } を外す
origens-rodape = すべてはこのパソコンの中だけで行われます。写真がインターネットに送られることはありません。
origens-procurar = 重複と日付を調べる

## 2. 見つかったもの

etapa-comecando = 開始しています
etapa-listando = 写真と動画を探しています
etapa-lendo = 写真を 1 枚ずつ読み取って比較しています
etapa-comparando = 重複をまとめています
etapa-copiando = コピーしています
lendo-nota = 読み取りのみで、何も変更しません。大きなライブラリでは数分かかることがあります。
erro-vazio-titulo = 写真が見つかりませんでした
erro-ler-titulo = 読み取れませんでした
erro-vazio-lead = 正しいフォルダーを選んだか確認してください。.zip の中の写真は展開せずに直接読み取りますが、ほかの圧縮形式（.rar、.7z）は読み取れません。
analise-titulo = 見つかったものはこちらです
analise-fotos-videos = { $fotos ->
   *[other] 写真 { $qfotos } 枚
}、{ $videos ->
   *[other] 動画 { $qvideos } 本
}
analise-fotos = { $n ->
   *[other] 写真 { $qtd } 枚
}
analise-videos = { $n ->
   *[other] 動画 { $qtd } 本
}
analise-zips = .zip ファイル { $n } 個
cartao-diferentes = 異なる写真と動画
cartao-diferentes-sub = { $n ->
   *[other] { $qtd } 個のファイル（{ $tamanho }）
}
cartao-iguais = まったく同じコピー
cartao-iguais-nenhuma = 重複した写真はありません
cartao-parecidas = 小さい類似写真
cartao-parecidas-sub = { $n ->
   *[other] { $qtd } グループ
}
cartao-parecidas-nenhuma = 見つかりませんでした
cartao-datas = 修正した日付
cartao-datas-sub = Google フォトまたはファイル名から
cartao-datas-nenhuma = 修正が必要な日付はありません
cartao-sem-data = 日付なし
cartao-sem-data-sub = 「{ $pasta }」フォルダーに入ります
cartao-sem-data-nenhuma = すべてに日付があります
cartao-albuns = Google フォトのアルバム
cartao-albuns-nenhum = なし
analise-com-problema = { $n ->
   *[other] { $qtd } 件の項目を読み取れませんでした（破損したファイル、権限のないフォルダー、または不完全な .zip）。レポートに記載されています。
}
analise-outras = その他のフォルダー
analise-vao = { $n ->
   *[other] { $qtd } 個が新しいライブラリに入ります
}
analise-seguir = 整理する場所を選ぶ

## プレビュー

aba-iguais = まったく同じコピー
aba-iguais-explica = バイト単位で同一（SHA-256 が同じ）です。1 つを残し、ほかは新しいライブラリに入りません。
aba-parecidas = 類似写真
aba-parecidas-explica = 同じ写真のサイズや画質違い（例：WhatsApp 経由で戻ってきたもの）です。画素数がいちばん多いものを残し、ほかは「{ $pasta }」に入ります。
aba-datas = 修正した日付
aba-datas-explica = 写真の中に日付がない、またはダウンロード日になっていた写真で、Google フォトやファイル名から正しい日付が分かったものです。
aba-sem-data = 日付なし
aba-sem-data-explica = 写真にも Google にもファイル名にも、撮影日時の手がかりがありません。確認できるよう、1 つのフォルダーにまとめます。
previa-x-de-y-grupos = { $n ->
   *[other] { $x } / { $y } グループ
}
previa-vazio = 何もありません。
previa-mais = さらに表示
previa-por-que = なぜこうなるのか
marca-fica = 残す
marca-copia = コピー
marca-revisar = 要確認
mini-data = 日付：{ $data }、{ $fonte }
mini-sem-data = 日付なし

## 3. 整理

organizar-titulo = ライブラリをどこに作りますか？
organizar-titulo-copiando = ライブラリを作成しています
organizar-lead = アプリは新しいフォルダー「{ $pasta }」を作り、その中に年ごと・月ごとのフォルダーを作ります。元の写真はそのままの場所に残ります。結果を確認してから、元の写真をどうするか決めてください。
organizar-criar-em = 「{ $pasta }」フォルダーの作成先
organizar-dialogo = ライブラリの作成先を選択
organizar-trocar = 変更
organizar-espaco = 約 { $tamanho } の空き容量が必要です（まったく同じコピーは含みません）。ディスクが対応していれば、アルバムが余分な容量を使うことはありません。
opcao-separar = 小さい類似写真を分ける
opcao-separar-resto = { $n ->
   *[other] 「{ $pasta }」フォルダーへ（{ $qtd } 枚）。オフにすると、ほかの写真と一緒にライブラリに入ります。
}
opcao-data-arquivo = ファイルの日付を使う
opcao-data-arquivo-resto = { $n ->
   *[other] ほかに手がかりのない { $qtd } 枚の写真に使います。写真を一度も別の場所へコピーしたことがない場合にだけ有効です（コピーするとこの日付が変わります）。
}
organizar-comecando = 開始しています…
organizar-parando = 停止しています…
organizar-tudo = すべて整理する

## 4. 完了

pronto-titulo = ライブラリが完成しました
pronto-titulo-avisos = ライブラリが完成しました（いくつか注意があります）
pronto-titulo-interrompida = 整理は途中で中止されました
pronto-interrompida = { $n ->
   *[other] ライブラリに入る予定だった写真と動画 { $qtd } 個はコピーされていません。このライブラリは完全ではありません。
}
pronto-relatorios-nao-gravados = レポートをライブラリに書き込めませんでした（{ $erro }）。作成したコピーはすべて確認済みでライブラリにあります。この画面が今回の整理の唯一の記録です。書き込めなかったファイル：
pronto-lead = 元の写真は変更・移動・削除されていません。
pronto-pasta = 新しいフォルダー
pronto-abrir = フォルダーを開く
pronto-relatorio = レポートを見る
pronto-abrir-falhou-pasta = フォルダーを開くプログラムがありませんでした。このコンピューターにはフォルダーを開くプログラムが設定されていない可能性があります。次のパスから手動で開いてください：
pronto-abrir-falhou-relatorio = レポートを開くプログラムがありませんでした。このコンピューターには HTML ページを開くプログラムが設定されていない可能性があります。次のパスをブラウザーで手動で開いてください：
guia-abrir-falhou = ガイドを開くプログラムがありませんでした。このコンピューターにはブラウザーが設定されていない可能性があります。次のアドレスをブラウザーで手動で開いてください：
pronto-copiadas = { $n ->
   *[other] ライブラリに { $qtd } 個の写真と動画
}
pronto-copiadas-sub = { $tamanho }、年と月ごと、すべて SHA-256 で確認済み
pronto-nenhuma-copiada = ライブラリにコピーされた写真や動画はありません
pronto-iguais = { $n ->
   *[other] まったく同じコピー { $qtd } 個を除外しました
}
pronto-parecidas = { $n ->
   *[other] 確認が必要な類似写真 { $qtd } 枚
}
pronto-parecidas-sub = 「{ $pasta }」フォルダー内、グループごと
pronto-gravadas = { $n ->
   *[other] { $qtd } 枚の写真に日付を書き込みました
}
pronto-gravadas-sub = { $n ->
   *[other] 日付のない JPEG（WhatsApp、Takeout）。{ $qtd } 個のコピーのファイル日付を修正
}
pronto-gravadas-motivo = 日付のない JPEG（WhatsApp、Takeout）
pronto-ajustadas = { $n ->
   *[other] { $qtd } 個のコピーのファイル日付を修正
}
pronto-sem-data = 日付なし { $qtd } 個
pronto-albuns = { $n ->
   *[other] アルバム { $qtd } 個
}
pronto-albuns-sub = 「{ $pasta }」フォルダー内、同じ写真で
pronto-atencao = 確認が必要な項目
pronto-conselho = 元の写真を削除する前に、新しいライブラリを確認してください。また、外付けドライブやクラウドにもう 1 つコピーを保管しましょう。コピーが 1 つだけでは、失われるおそれがあります。
pronto-outras = ほかの写真を整理する

## サンプルデータ（ブラウザーのみ、画面の確認用）

exemplo-album-aniversario = おばあちゃんの誕生日
exemplo-album-formatura = 卒業式
exemplo-album-natal = クリスマス 2021
exemplo-album-viagem = バイーア旅行
exemplo-pasta-celular = 古いスマートフォン
