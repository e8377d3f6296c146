### عبارات محرّك Qorvel Photos باللغة العربية: الأخطاء، ومصدر التاريخ، ومجلدات المكتبة الجديدة، والسجل، والتقرير.
### تُكتب معظم الأعداد بصيغة «الاسم: العدد» لتجنّب المطابقة بين العدد والمعدود.

## أخطاء المحرّك

erro-cancelado = أُلغي
erro-nada = لا توجد صور أو مقاطع فيديو في المجلدات المختارة.
erro-origem = تعذّرت قراءة المجلد المختار: { $erro }
erro-destino = تعذّرت الكتابة في مجلد الوجهة: { $erro }
erro-mudou = تغيّرت الصورة بعد التحليل (بصمة SHA-256 غير مطابقة)؛ حلّل من جديد
erro-copia-nao-verificada = تعذّر التحقق من النسخة في الوجهة (ما أُعيدت قراءته لا يطابق الصورة)؛ افحص قرص الوجهة
erro-destino-na-origem = الوجهة تقع داخل المصدر المختار { $origem }: ستُكتب المكتبة بين الأصول التي لا تُغيَّر أبدًا، وسيَعُدّ التحليل التالي نسخها صورًا جديدة. اختر وجهة خارج المصادر.
erro-sem-espaco = لا توجد مساحة حرة كافية: تحتاج المكتبة إلى { $precisa } وفي قرص الوجهة { $livre } فقط. لم يُنسخ شيء.
erro-biblioteca-removida = حُذف مجلد المكتبة { $pasta } أثناء التنظيم؛ توقف النسخ ولم يُكتب أي تقرير
erro-nao-lido = لم يُقرأ
zip-nao-e-zip = ليس ملف .zip
zip-danificado = ملف .zip غير مكتمل أو تالف (كما يتركه تنزيل انقطع): نزّله مرة أخرى
zip-ilegivel = تعذّر فتح ملف .zip ({ $erro })
pasta-ilegivel = تعذّرت قراءة المجلد ({ $erro })
nome-ilegivel = تعذّر معرفة ما هو ({ $erro })
zip-item-ilegivel = تعذّرت قراءة العنصر رقم { $posicao } في ملف .zip ({ $erro })
erro-nada-aberto = لا يوجد تحليل مفتوح.
erro-caminho-vazio = لم يُحدَّد أي مجلد
erro-caminho-relativo = المسار { $caminho } ليس مسارًا كاملًا يبدأ بـ /؛ اختر المجلد من جديد
erro-tarefa = أوقف خطأ غير متوقع المهمة { $tarefa }: { $detalhe }
erro-tarefa-sem-detalhe = أوقف خطأ غير متوقع المهمة { $tarefa }.
erro-tarefa-descartada = أُهملت المهمة { $tarefa } قبل أن تبدأ.
janela-pagina-parou = توقفت شاشة Qorvel Photos مرة أخرى بعد إعادة تشغيلها مباشرة. ستُغلق النافذة؛ يُرجى فتح البرنامج من جديد. لم يتغير أي شيء في مجلدات المصدر.

## من أين جاء التاريخ

fonte-exif = سجّلتها الكاميرا
fonte-google = من صور Google (Takeout)
fonte-nome = من اسم الملف
fonte-arquivo = من تاريخ الملف
fonte-nenhuma = بدون تاريخ

## مجلدات المكتبة الجديدة

pasta-biblioteca = الصور المنظمة
pasta-sem-data = بدون تاريخ
pasta-albuns = الألبومات
pasta-parecidas = للمراجعة - صور متشابهة
pasta-grupo = مجموعة { $n }
mes-1 = يناير
mes-2 = فبراير
mes-3 = مارس
mes-4 = أبريل
mes-5 = مايو
mes-6 = يونيو
mes-7 = يوليو
mes-8 = أغسطس
mes-9 = سبتمبر
mes-10 = أكتوبر
mes-11 = نوفمبر
mes-12 = ديسمبر

## السجل والمشكلات

diario-inicio = مكتبة جديدة في { $pasta }
diario-cancelado = توقّف بناءً على الطلب. ما نُسخ حتى الآن يبقى في المجلد.
diario-fim = في المكتبة: { $copiadas }، للمراجعة: { $revisar }، نسخ متطابقة مستبعدة: { $iguais } ({ $tamanho }).
diario-relatorio-nao-gravado = لم يُحفظ التقرير { $arquivo }: { $motivo }
problema-album = الألبوم { $album }: { $erro }
problema-pasta-biblioteca = حُذف مجلد المكتبة { $pasta } أو استُبدل أثناء التنظيم ({ $erro })؛ لم يتغير المصدر
problema-assentar-biblioteca = أبلغ قرص المكتبة عن خطأ في الكتابة عند الحفظ النهائي ({ $erro })؛ قد يخص إحدى المشكلات أعلاه أو ملفًا آخر على هذا القرص. كل نسخة محسوبة قُرئت من القرص وطابقت الأصل؛ افحص القرص
problema-ler = تعذّرت القراءة: { $erro }
falha-nao-encontrado = غير موجود (ربما حُذف أو نُقل أو أُعيدت تسميته)
falha-sem-permissao = لا توجد صلاحية للوصول
falha-entrada-saida = خطأ في القراءة من القرص أو الكتابة عليه (ربما القرص أو البطاقة أو الكابل معطوب)
falha-disco-cheio = القرص ممتلئ
falha-somente-leitura = القرص للقراءة فقط
falha-nome-longo = الاسم أو المسار أطول مما يقبله النظام
falha-muitas-ligacoes = للملف عدد كبير جدًا من الروابط الصلبة
falha-atalhos-demais = روابط رمزية كثيرة جدًا متتالية أو في حلقة
falha-grande-para-o-disco = الملف أكبر مما يقبله قرص الوجهة (أقراص FAT32 لا تقبل ملفات بحجم 4 GB أو أكثر)
falha-e-pasta = هذا مجلد وليس ملفًا
falha-nao-e-arquivo = ليس ملفًا عاديًا
falha-disco-sumiu = القرص أو مجلد الشبكة لم يعد متاحًا (هل فُصل؟)
falha-arquivos-abertos = ملفات مفتوحة كثيرة جدًا في الوقت نفسه
falha-memoria = الذاكرة غير كافية
falha-sistema = خطأ في النظام: { $erro }
falha-zip-danificado = هذا العنصر في ملف .zip تالف (محتواه لا يطابق ما سجّله ملف .zip)
falha-zip-cortado = ينتهي ملف .zip قبل نهاية هذا العنصر (نزّل هذا الجزء مرة أخرى)
falha-zip-suspeito = لم يُستخرج هذا العنصر من ملف .zip: الملف على هيئة قنبلة ضغط
falha-zip-compressao = هذا العنصر في ملف .zip يستخدم ضغطًا لا يقرؤه البرنامج
falha-zip-senha = هذا العنصر في ملف .zip محمي بكلمة مرور
falha-grande-demais = الملف أكبر من أن يُقرأ
falha-mudou-na-leitura = تغيّر الملف أثناء قراءته
falha-destino-recusou = رفض قرص الوجهة هذا الاسم أو حجم الملف هذا (أقراص FAT وexFAT لا تقبل بعض الأحرف ولا الملفات الكبيرة جدًا)
falha-copia-sumiu = اختفت النسخة الجارية من قرص الوجهة قبل اكتمالها (حُذفت أو نُقلت أثناء النسخ)
falha-escrita-incompleta = توقّف قرص الوجهة عن قبول البيانات في منتصف الكتابة
falha-descritor = لم يعد الوصول إلى الملف المفتوح ممكنًا (ربما فُصل القرص أو أُلغي تركيبه)
falha-zip-nome = اسم هذا العنصر ليس نصًا صالحًا، مع أن ملف .zip يقول إنه UTF-8
falha-nome-tomado = أصبح اسم النسخة في الوجهة لملف آخر (القرص لا يميز بين الأحرف الكبيرة والصغيرة، أو كتب برنامج آخر هناك)؛ لم تُحتسب هذه النسخة ولم يتغير المصدر
problema-zip-incompleto = ملف .zip غير مكتمل (نزّل هذا الجزء من جديد)

## التقرير (التقرير.html)

relatorio-arquivo = التقرير
rel-titulo = Qorvel Photos · التقرير
rel-intro = مكتبة جديدة في { $pasta }. لم تُعدَّل الصور الأصلية ولم تُنقل ولم تُحذف.
rel-lidos =
    { $n ->
       *[other] صور ومقاطع فيديو مقروءة ({ $tamanho })
    }
rel-na-biblioteca = في المكتبة الجديدة
rel-iguais =
    { $n ->
       *[other] نسخ متطابقة مستبعدة (تم توفير { $tamanho })
    }
rel-parecidas =
    { $n ->
       *[other] صور متشابهة مفصولة للمراجعة
    }
rel-datas =
    { $n ->
       *[other] تواريخ مصحّحة
    }
rel-sem-data = بدون تاريخ
rel-problemas-n =
    { $n ->
       *[other] مشكلات (القائمة أدناه)
    }
rel-de-onde = من أين جاء التاريخ
rel-fonte = المصدر
rel-fotos = الصور
rel-gravadas = ملفات JPEG بلا تاريخ داخلي أُضيف التاريخ إلى EXIF الخاص بها (في النسخة فقط): { $n }.
rel-ajustadas = نسخ أصبح تاريخ ملفها مطابقًا لتاريخ الصورة: { $n }.
rel-repetidas = صور مكرّرة (متطابقة)
rel-ficou = المُبقاة
rel-copias-fora = النسخ المستبعدة
rel-parecidas-titulo = صور متشابهة
rel-parecidas-explica = الصورة نفسها بحجم أو جودة أخرى. أُبقيت الصورة ذات العدد الأكبر من البكسلات، والبقية في «{ $pasta }» لتراجعها وتحذفها إن شئت.
rel-grupo = المجموعة
rel-para-revisar = للمراجعة
rel-sem-data-explica = لا الصورة ولا صور Google ولا اسم الملف يذكر متى التُقطت. إنها في المجلد «{ $pasta }».
rel-foto = الصورة
rel-problemas = المشكلات
rel-arquivo = الملف
rel-o-que-houve = ما الذي حدث
rel-todas = كل الصور
rel-data = التاريخ
rel-na-biblioteca-col = في المكتبة
rel-original = الأصل
rel-nao-copiada = لم تُنسخ
rel-mais = … والمزيد: { $n } (القائمة الكاملة في relatorio.json)
rel-interrompida = توقّف التنظيم قبل أن يكتمل.
rel-nao-copiadas =
    { $n ->
       *[other] صور ومقاطع فيديو لم تُنسخ وما زالت في مكانها الأصلي فقط: { $n }.
    }

## سطر الأوامر

cli-sobre = يعثر على الصور المكرّرة، ويحدّد التاريخ الصحيح (بما في ذلك من Google Takeout)، وينظّم كل شيء حسب السنة والشهر، دون المساس بالأصول.
cli-ajuda-idioma = لغة الرسائل والمجلدات والتقرير: pt-BR أو pt-PT أو en أو es أو fr أو de أو it أو ja أو ar (الافتراضي: لغة Windows).
cli-ajuda-analisar = يقرأ المجلدات (وملفات .zip من Google Takeout) ويعرض ما وجده، دون كتابة أي شيء.
cli-ajuda-organizar = ينشئ المكتبة المنظّمة في مجلد جديد. الأصول تُقرأ فقط.
cli-ajuda-origens = مجلدات أو ملفات أو ملفات .zip من Google Takeout (يمكن تحديد أكثر من عنصر).
cli-ajuda-json = الإخراج بصيغة JSON (للدعم الفني).
cli-ajuda-destino = أين يُنشأ مجلد «الصور المنظمة».
cli-ajuda-manter-parecidas = يُبقي الصور المتشابهة الأصغر في المكتبة بدل فصلها للمراجعة.
cli-ajuda-usar-data = عند غياب أي دليل آخر، يستخدم تاريخ تعديل الملف (بدل «بدون تاريخ»).
cli-etapa-listando = جارٍ البحث
cli-etapa-lendo = جارٍ القراءة
cli-etapa-comparando = جارٍ المقارنة
cli-etapa-copiando = جارٍ النسخ
cli-resumo = الصور: { $fotos }، مقاطع الفيديو: { $videos } ({ $tamanho })
cli-em-zips = ، ملفات .zip: { $n }
cli-diferentes = صور مختلفة
cli-iguais = نسخ متطابقة (تُستبعد)
cli-parecidas = صور متشابهة أصغر (للمراجعة)
cli-em-grupos = (المجموعات: { $n })
cli-datas = تواريخ مصحّحة
cli-albuns = ألبومات صور Google
cli-data-das-fotos = تاريخ الصور:
cli-nao-lidos = ملفات تعذّرت قراءتها: { $n } (تظهر في التقرير عند التنظيم).
cli-para-organizar = للتنظيم: qorvel-photos organizar <مجلدات> --destino <مجلد>
cli-organizados = صور ومقاطع فيديو منظّمة في { $pasta }: { $n }
cli-detalhes = متشابهة للمراجعة: { $revisar } · بدون تاريخ: { $sem_data } · ملفات JPEG أُضيف إليها التاريخ: { $gravadas }
cli-iguais-fora = نسخ متطابقة مستبعدة: { $n } (أقل بمقدار { $tamanho }).
cli-relatorio = التقرير: { $caminho }
cli-amostra = أُنشئت العيّنة في { $pasta }
