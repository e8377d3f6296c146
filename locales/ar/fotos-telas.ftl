# Qorvel Photos — نصوص الشاشات (العربية).
# لتجنّب أخطاء المطابقة بين العدد والمعدود، تُكتب أغلب الأعداد بصيغة «الاسم: العدد».

## شريط العنوان

tb-selo = الصور الأصلية تُقرأ فقط · لا يُحذف شيء
tb-idioma = اللغة
tb-tema = المظهر الفاتح/الداكن
tb-minimizar = تصغير
tb-maximizar = تكبير
tb-restaurar = استعادة
tb-fechar = إغلاق

## عام

passo-n = الخطوة { $n } من { $total }
voltar = رجوع
cancelar = إلغاء
tentar-de-novo = حاول مجددًا
x-de-y = { $x } من { $y }
a-menos = أقل بمقدار { $tamanho }
na-pasta = في مجلد «{ $pasta }»

## المسار (الخطوات)

trilho-titulo = مكتبتك
passo-origens = صورك
passo-analise = ما وجدته
passo-organizar = التنظيم
passo-pronto = التقرير
trilho-lugares = { $n ->
    [one] مكان واحد
    [two] مكانان
    [few] { $n } أماكن
   *[other] الأماكن: { $n }
}
trilho-lendo = جارٍ القراءة
trilho-erro-ler = تعذّرت القراءة
trilho-arquivos = { $n ->
    [one] ملف واحد
    [two] ملفان
    [few] { $qtd } ملفات
   *[other] الملفات: { $qtd }
}
trilho-andamento = قيد التنفيذ
trilho-erro = لم ينجح الأمر
trilho-escolha = اختر مكان الإنشاء
origem-dica = تُفتح الصور الأصلية للقراءة فقط
origem-rotulo = المصدر
origem-varias = المجلدات والملفات: { $n }
origem-so-leitura = للقراءة فقط، لا يُعدَّل أبدًا
sobre-versao = الإصدار { $versao }

## 1. أين الصور

origens-titulo = أين صورك؟
origens-lead = اختر المجلدات من الحاسوب أو القرص الخارجي أو الهاتف المنسوخ، وملفات ‎.zip من Google Takeout (كل الأجزاء). التطبيق يقرأ فقط: لا يُنقل شيء ولا يُعدَّل ولا يُحذف.
origens-leitura-interrompida = توقّفت القراءة السابقة قبل اكتمالها. ما زالت المجلدات والملفات في القائمة: ما عليك إلا البحث من جديد.
origens-organizacao-falhou = توقّفت عملية التنظيم السابقة بخطأ قبل اكتمالها. ما زالت المجلدات والملفات في القائمة: ما عليك إلا البحث من جديد.
origens-dialogo-pastas = اختيار مجلدات الصور
origens-pastas = إضافة مجلدات
origens-pastas-sub = من الحاسوب أو قرص خارجي أو هاتف منسوخ
origens-dialogo-zips = اختيار ملفات Google Takeout
seletor-nao-encontrado = { $n ->
    [one] لم أجد هذا المجلد أو الملف. تحقّق من المسار الذي كتبته:
    [two] لم أجد هذين المجلدين أو الملفين. تحقّق من المسارين اللذين كتبتهما:
   *[other] لم أجد هذه المجلدات أو الملفات. تحقّق من المسارات التي كتبتها:
}
origens-takeout = إضافة Google Takeout
origens-takeout-sub = ملفات ‎.zip المنزّلة من صور Google، دون فك ضغطها
origens-dica-titulo = نصيحة: اجمع كل شيء مرة واحدة
origens-dica = تظهر الصور المكررة تحديدًا عندما تكون الصورة نفسها في عدة أماكن: على الحاسوب، وفي النسخة الاحتياطية للهاتف، وفي صور Google. عندما تختارها كلها معًا، يقارن التطبيق كل شيء ويُنشئ مكتبة واحدة بلا نسخ مكررة.
origens-guia-takeout = كيف تنزّل صورك من صور Google
origens-tirar = إزالة من القائمة
origens-tirar-nome = إزالة { $nome }
origens-rodape = يبقى كل شيء على حاسوبك. لا تُرسل أي صورة إلى الإنترنت.
origens-procurar = البحث عن المكررات والتواريخ

## 2. ما وجدته

etapa-comecando = جارٍ البدء
etapa-listando = جارٍ البحث عن الصور والفيديوهات
etapa-lendo = جارٍ قراءة كل صورة ومقارنتها
etapa-comparando = جارٍ جمع المكررات
etapa-copiando = جارٍ النسخ
lendo-nota = قراءة فقط: لا يُعدَّل شيء. قد تستغرق المكتبات الكبيرة بضع دقائق.
erro-vazio-titulo = لم يُعثر على أي صورة
erro-ler-titulo = تعذّرت القراءة
erro-vazio-lead = تأكد من أنك اخترت المجلد الصحيح. الصور داخل ملفات ‎.zip تُقرأ مباشرة دون فك الضغط، أما صيغ الضغط الأخرى (‎.rar و‎.7z) فلا.
analise-titulo = هذا ما وجدته
analise-fotos-videos = { $fotos ->
   *[other] الصور: { $qfotos }
}، { $videos ->
   *[other] الفيديوهات: { $qvideos }
}
analise-fotos = { $n ->
   *[other] الصور: { $qtd }
}
analise-videos = { $n ->
   *[other] الفيديوهات: { $qtd }
}
analise-zips = ملفات ‎.zip: { $n }
cartao-diferentes = صور وفيديوهات مختلفة
cartao-diferentes-sub = { $n ->
   *[other] الملفات: { $qtd } ({ $tamanho })
}
cartao-iguais = نسخ متطابقة
cartao-iguais-nenhuma = لا توجد صور مكررة
cartao-parecidas = صور متشابهة أصغر
cartao-parecidas-sub = { $n ->
    [one] في مجموعة واحدة
    [two] في مجموعتين
    [few] في { $qtd } مجموعات
   *[other] المجموعات: { $qtd }
}
cartao-parecidas-nenhuma = لم يُعثر على أي منها
cartao-datas = تواريخ مصحَّحة
cartao-datas-sub = من صور Google أو من الاسم
cartao-datas-nenhuma = لم يحتج أي تاريخ إلى تصحيح
cartao-sem-data = بلا تاريخ
cartao-sem-data-sub = تذهب إلى مجلد «{ $pasta }»
cartao-sem-data-nenhuma = لكلّها تاريخ
cartao-albuns = ألبومات صور Google
cartao-albuns-nenhum = لا يوجد
analise-com-problema = { $n ->
   *[other] عناصر تعذّرت قراءتها (ملفات تالفة أو مجلدات بلا إذن أو ‎.zip غير مكتمل): { $qtd }. تظهر في التقرير.
}
analise-outras = مجلدات أخرى
analise-vao = { $n ->
   *[other] ما يدخل المكتبة الجديدة: { $qtd }
}
analise-seguir = اختيار مكان التنظيم

## المعاينة

aba-iguais = نسخ متطابقة
aba-iguais-explica = متطابقة بايتًا ببايت (نفس SHA-256). تبقى واحدة، والأخريات لا تدخل المكتبة الجديدة.
aba-parecidas = متشابهة
aba-parecidas-explica = الصورة نفسها بحجم أو جودة أخرى (مثل تلك التي عادت عبر WhatsApp). تبقى الصورة ذات البكسلات الأكثر، والأخريات تذهب إلى «{ $pasta }».
aba-datas = تواريخ مصحَّحة
aba-datas-explica = صور بلا تاريخ بداخلها، أو بتاريخ التنزيل، حصلت على تاريخها الصحيح من صور Google أو من اسم الملف.
aba-sem-data = بلا تاريخ
aba-sem-data-explica = لا الصورة ولا Google ولا الاسم يدلّ على وقت التقاطها. تُجمع معًا في مجلد واحد لتراجعها.
previa-x-de-y-grupos = { $n ->
   *[other] المجموعات: { $x } من { $y }
}
previa-vazio = لا شيء هنا.
previa-mais = عرض المزيد
previa-por-que = لماذا يحدث هذا
marca-fica = تبقى
marca-copia = نسخة
marca-revisar = للمراجعة
mini-data = التاريخ: { $data }، { $fonte }
mini-sem-data = بدون تاريخ

## 3. التنظيم

organizar-titulo = أين تُنشأ المكتبة؟
organizar-titulo-copiando = جارٍ إنشاء المكتبة
organizar-lead = يُنشئ التطبيق مجلدًا جديدًا، «{ $pasta }»، فيه مجلد لكل سنة ولكل شهر. تبقى الصور الأصلية في مكانها: بعد أن تراجع النتيجة، تقرر أنت ما تفعله بها.
organizar-criar-em = إنشاء مجلد «{ $pasta }» في
organizar-dialogo = اختيار مكان إنشاء المكتبة
organizar-trocar = تغيير
organizar-espaco = يلزم مساحة لنحو { $tamanho } (النسخ المتطابقة لا تدخل). لا تشغل الألبومات مساحة إضافية عندما يسمح القرص بذلك.
opcao-separar = فصل الصور المتشابهة الأصغر
opcao-separar-resto = { $n ->
   *[other] في مجلد «{ $pasta }» (عدد الصور: { $qtd }). عند إلغاء التحديد تدخل المكتبة مع غيرها.
}
opcao-data-arquivo = استخدام تاريخ الملف
opcao-data-arquivo-resto = { $n ->
   *[other] للصور التي ليس لها أي دليل آخر (عددها: { $qtd }). لا يفيد إلا إذا لم تُنسخ الصور قط من مكان إلى آخر (النسخ يغيّر هذا التاريخ).
}
organizar-comecando = جارٍ البدء…
organizar-parando = جارٍ الإيقاف…
organizar-tudo = تنظيم الكل

## 4. تم

pronto-titulo = المكتبة جاهزة
pronto-titulo-avisos = المكتبة جاهزة، مع بعض التنبيهات
pronto-titulo-interrompida = توقّف التنظيم قبل اكتماله
pronto-interrompida = { $n ->
   *[other] الصور والفيديوهات التي لم تُنسخ إلى المكتبة: { $qtd }. هذه المكتبة غير مكتملة.
}
pronto-relatorios-nao-gravados = تعذّرت كتابة التقارير في المكتبة ({ $erro }). النسخ التي صُنعت موجودة فيها وقد تُحقّق من كل منها؛ هذه الشاشة هي السجل الوحيد لهذا التنظيم. الناقص:
pronto-lead = لم تُعدَّل الصور الأصلية ولم تُنقل ولم تُحذف.
pronto-pasta = المجلد الجديد
pronto-abrir = فتح المجلد
pronto-relatorio = عرض التقرير
pronto-abrir-falhou-pasta = لم يفتح أي برنامج المجلد: قد لا يكون على هذا الحاسوب برنامج محدّد لفتح المجلدات. افتحه يدويًا من هذا المسار:
pronto-abrir-falhou-relatorio = لم يفتح أي برنامج التقرير: قد لا يكون على هذا الحاسوب برنامج محدّد لفتح صفحات HTML. افتحه يدويًا في متصفح، من هذا المسار:
guia-abrir-falhou = لم يفتح أي برنامج الدليل: قد لا يكون على هذا الحاسوب متصفح محدد. افتحه يدويًا في متصفح، على هذا العنوان:
pronto-copiadas = { $n ->
   *[other] الصور والفيديوهات في المكتبة: { $qtd }
}
pronto-copiadas-sub = { $tamanho }، حسب السنة والشهر، وكل ملف مُتحقَّق منه بـ SHA-256
pronto-nenhuma-copiada = لم تُنسخ أي صورة أو فيديو إلى المكتبة
pronto-iguais = { $n ->
   *[other] نسخ متطابقة تُركت خارجًا: { $qtd }
}
pronto-parecidas = { $n ->
   *[other] صور متشابهة للمراجعة: { $qtd }
}
pronto-parecidas-sub = في مجلد «{ $pasta }»، حسب المجموعة
pronto-gravadas = { $n ->
   *[other] صور كُتب التاريخ بداخلها: { $qtd }
}
pronto-gravadas-sub = { $n ->
   *[other] ملفات JPEG بلا تاريخ (WhatsApp، Takeout). نسخ بتاريخ ملف صحيح: { $qtd }
}
pronto-gravadas-motivo = ملفات JPEG بلا تاريخ (WhatsApp، Takeout)
pronto-ajustadas = { $n ->
   *[other] نسخ بتاريخ ملف صحيح: { $qtd }
}
pronto-sem-data = بلا تاريخ: { $qtd }
pronto-albuns = { $n ->
   *[other] الألبومات: { $qtd }
}
pronto-albuns-sub = في مجلد «{ $pasta }»، بالصور نفسها
pronto-atencao = ما يحتاج إلى انتباه
pronto-conselho = راجع المكتبة الجديدة قبل حذف أي صورة أصلية. واحتفظ بنسخة ثانية على قرص خارجي أو في السحابة: النسخة الواحدة قد تضيع.
pronto-outras = تنظيم صور أخرى

## بيانات تجريبية (في المتصفح فقط، لفحص الشاشات)

exemplo-album-aniversario = عيد ميلاد الجدة
exemplo-album-formatura = حفل التخرج
exemplo-album-natal = عيد الميلاد 2021
exemplo-album-viagem = رحلة إلى باهيا
exemplo-pasta-celular = الهاتف القديم
