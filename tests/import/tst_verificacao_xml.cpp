#include "banco_teste.h"
#include "fixtures_situacao.h"
#include "import/verificacao_xml.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// "file|problem" of every row; a problem ending in "*" is compared by its start.
QStringList problemas(const ResultadoVerificacao &r)
{
    QStringList l;
    for (const LinhaVerificacao &v : r.linhas) l << v.arquivo + u'|' + v.problema;
    return l;
}

void comparaProblemas(const QStringList &obtido, const QStringList &esperado)
{
    QCOMPARE(obtido.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        if (esperado[i].endsWith(u'*')) QVERIFY2(obtido[i].startsWith(esperado[i].chopped(1)), qPrintable(obtido[i]));
        else QCOMPARE(obtido[i], esperado[i]);
    }
}

QByteArray semNcm(bool comElemento)
{
    QString p = prod("5102", "<vProd>1</vProd>", "item", "P", comElemento ? QStringLiteral("  ") : QString());
    if (!comElemento) p.replace(QStringLiteral("<NCM></NCM>"), QString());
    return nfe(prod("5102") + p);
}

QStringList arquivosEm(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

ResultadoVerificacao verifica(const QString &pasta, bool subpastas = false)
{
    ResultadoVerificacao r;
    if (!executaAcao([&] { r = verificaPasta(pasta, {}, subpastas); })) qFatal("check failed");
    return r;
}

}

class TstVerificacaoXml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void problemaPorArquivo_data()
    {
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QByteArrayList>("conteudos");
        QTest::addColumn<QStringList>("esperado");

        QTest::newRow("cancelamento anexado à nota")
            << QStringList{"a.xml", "b.xml"}
            << QByteArrayList{documento(K1, "A", "100", retEvento(K1, "110111", "135")), documento(K2, "B")}
            << QStringList{"a.xml|cancelada (evento no próprio arquivo)", "b.xml|ok"};
        // The event comes after the invoice in name order; the other one
        // cancels an invoice that is not in the folder.
        QTest::newRow("arquivo de evento")
            << QStringList{"a.xml", "b.xml", "ev1.xml", "ev2.xml"}
            << QByteArrayList{documento(K1, "A"), documento(K2, "B"), evento(K1, "110111"), evento(K9, "110111", "136")}
            << QStringList{"a.xml|cancelada (evento em ev1.xml)", "b.xml|ok", "ev1.xml|evento", "ev2.xml|evento"};
        QTest::newRow("dois eventos: o primeiro é nomeado")
            << QStringList{"a.xml", "ev1.xml", "ev2.xml"}
            << QByteArrayList{documento(K1, "A"), evento(K1, "110111"), cancelamentoAntigo(K1)}
            << QStringList{"a.xml|cancelada (evento em ev1.xml)", "ev1.xml|evento", "ev2.xml|evento"};
        // Keys of an alphanumeric CNPJ: the copy and the event still find their invoice.
        QTest::newRow("chave com letras")
            << QStringList{"a.xml", "b.xml", "c.xml", "ev.xml"}
            << QByteArrayList{documento(KA1, "A"), documento(KA1, "B"), documento(KA2, "C"), evento(KA2, "110111")}
            << QStringList{"a.xml|ok", "b.xml|duplicada de a.xml", "c.xml|cancelada (evento em ev.xml)", "ev.xml|evento"};
        QTest::newRow("carta de correção não cancela")
            << QStringList{"a.xml", "cce.xml"} << QByteArrayList{documento(K1, "A"), evento(K1, "110110")}
            << QStringList{"a.xml|ok", "cce.xml|evento"};
        QTest::newRow("cancelamento do leiaute antigo")
            << QStringList{"a.xml", "canc.xml"} << QByteArrayList{documento(K1, "A"), cancelamentoAntigo(K1)}
            << QStringList{"a.xml|cancelada (evento em canc.xml)", "canc.xml|evento"};
        QTest::newRow("protocolos 101 e 110")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A", "101"), documento(K2, "B", "110")}
            << QStringList{"a.xml|cancelada (protocolo 101)", "b.xml|denegada"};
        QTest::newRow("homologação e sem protocolo")
            << QStringList{"a.xml", "b.xml"}
            << QByteArrayList{documento(K1, "A", "100", {}, "2"), documento(K2, "B", QString())}
            << QStringList{"a.xml|homologação", "b.xml|sem protocolo"};
        QTest::newRow("duplicada, a sem protocolo primeiro")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A", QString()), documento(K1, "B")}
            << QStringList{"a.xml|duplicada de b.xml", "b.xml|ok"};
        QTest::newRow("duplicada, a autorizada primeiro")
            << QStringList{"a.xml", "b.xml", "c.xml"}
            << QByteArrayList{documento(K1, "A"), documento(K1, "B", QString()), documento(K1, "C")}
            << QStringList{"a.xml|ok", "b.xml|duplicada de a.xml", "c.xml|duplicada de a.xml"};
        QTest::newRow("item sem NCM")
            << QStringList{"a.xml", "b.xml", "c.xml"} << QByteArrayList{semNcm(true), semNcm(false), nfe(prod("5102"))}
            << QStringList{"a.xml|item sem NCM", "b.xml|item sem NCM", "c.xml|ok"};
        QTest::newRow("outros modelos")
            << QStringList{"a.xml", "b.xml"}
            << QByteArrayList{nota(ide("57"), prod("5102")), nota(ide("65"), prod("5102"))}
            << QStringList{"a.xml|modelo 57", "b.xml|ok"};
        QTest::newRow("XML inválido")
            << QStringList{"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"}
            << QByteArrayList{QByteArray(), "<nfeProc><NFe></nfeProc>", "<raiz><x/></raiz>",
                              nota("<ide><mod>55</mod><nNF>1</nNF></ide>", prod("5102")),
                              "<a>1</a><a>2</a>"}
            << QStringList{"a.xml|XML inválido: arquivo vazio", "b.xml|XML inválido: *",
                           "c.xml|XML inválido: não é NF-e, NFC-e, CF-e nem evento",
                           "d.xml|XML inválido: elemento dhEmi não encontrado", "e.xml|XML inválido: *"};
    }
    void problemaPorArquivo()
    {
        QFETCH(QStringList, nomes);
        QFETCH(QByteArrayList, conteudos);
        QFETCH(QStringList, esperado);
        BancoTeste b;
        QTemporaryDir d;
        for (int i = 0; i < nomes.size(); ++i) grava(d.path(), nomes[i], conteudos[i]);
        const ResultadoVerificacao r = verifica(d.path());
        comparaProblemas(problemas(r), esperado);
        QVERIFY(b.gravador.registros.isEmpty());
        int total = 0;
        for (int n : r.contagem) total += n;
        QCOMPARE(total, nomes.size());
    }

    // The reason of an ill-formed file is the reader's, without the path the row shows.
    void motivoDoLeitor()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", "<nfeProc><NFe></nfeProc>");
        const QString p = verifica(d.path()).linhas.at(0).problema;
        QVERIFY2(p.contains(QStringLiteral("(posição ")), qPrintable(p));
        QVERIFY2(!p.contains(d.path()), qPrintable(p));
    }

    void colunas()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", documento(K1, "A"));
        grava(d.path(), "b.xml", evento(K1, "110110"));
        grava(d.path(), "c.xml", documento(K2, "B", "110"));
        grava(d.path(), "d.xml", nota(ide("65", "2021-12-31T23:59:59-03:00", "77"), prod("5102")));
        const ResultadoVerificacao r = verifica(d.path());
        auto linha = [&](int i) {
            const LinhaVerificacao &l = r.linhas.at(size_t(i));
            return QStringList{l.arquivo, l.modelo, l.chave, l.numero, l.emissao, l.situacao, l.problema};
        };
        QCOMPARE(linha(0), (QStringList{"a.xml", "55", K1, "123", "15/03/2019", "autorizada (100)", "ok"}));
        QCOMPARE(linha(1), (QStringList{"b.xml", "", K1, "", "", "carta de correção", "evento"}));
        QCOMPARE(linha(2), (QStringList{"c.xml", "55", K2, "123", "15/03/2019", "denegada (110)", "denegada"}));
        // No key in infNFe/@Id nor in the protocol.
        QCOMPARE(linha(3), (QStringList{"d.xml", "65", "", "77", "31/12/2021", "autorizada (100)", "ok"}));
    }

    void contagemEResumo()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", documento(K1, "A"));
        grava(d.path(), "b.xml", documento(K1, "B", QString()));
        grava(d.path(), "c.xml", documento(K2, "C", "101"));
        grava(d.path(), "d.xml", evento(K2, "110111"));
        grava(d.path(), "e.xml", QByteArray());
        grava(d.path(), "f.xml", documento(K9, "F"));
        grava(d.path(), "leia-me.txt", "não é xml");
        const ResultadoVerificacao r = verifica(d.path());
        ContagemProblemas esperada{};
        esperada[size_t(ProblemaXml::Ok)] = 2;
        esperada[size_t(ProblemaXml::Duplicada)] = 1;
        esperada[size_t(ProblemaXml::Cancelada)] = 1;
        esperada[size_t(ProblemaXml::Evento)] = 1;
        esperada[size_t(ProblemaXml::XmlInvalido)] = 1;
        QCOMPARE(r.contagem, esperada);
        QCOMPARE(resumoContagem(r.contagem, int(r.linhas.size())),
                 QStringLiteral("6 arquivo(s): 2 ok, 1 cancelada, 1 duplicada, 1 evento, 1 XML inválido"));
        QCOMPARE(resumoContagem(ContagemProblemas{}, 0), QStringLiteral("0 arquivo(s)"));
    }

    void pastaSemArquivos()
    {
        BancoTeste b;
        QVERIFY(verifica(QString()).linhas.empty());
        QTemporaryDir d;
        grava(d.path(), "a.txt", "texto");
        QVERIFY(verifica(d.path()).linhas.empty());
        QCOMPARE(b.gravador.textos(), (QStringList{"Informe a pasta que possui os xml",
                                                   "Nenhum arquivo XML na pasta " + QDir::toNativeSeparators(d.path()) + "."}));
    }

    void amostrasReais()
    {
        if (!QDir(::amostras()).exists()) QSKIP("the shared invoice samples are not beside this checkout");
        BancoTeste b;
        comparaProblemas(problemas(verifica(::amostras())),
                         {"110110-53181011028793000173550010000066701204276800-1-procEventoNfe.xml|evento",
                          "26180875335849000115550010000016871192213331-nfe.xml|ok",
                          "35180834128745000152550010000476491552806942-nfe.xml|ok",
                          "35180834128745000152550010000476861118934859-nfe.xml|ok",
                          "35190755773964000164550020001169151378998522-NFe.xml|sem protocolo",
                          "41170706117473000150550010000463202612756525-procNFe.xml|homologação",
                          "42211275277525000178550030000276771368212013-procNFe.xml|ok",
                          "NFCeProd1.xml|ok",
                          "cancelada_55_new.xml|cancelada (evento no próprio arquivo)",
                          "nfce111.xml|cancelada (evento no próprio arquivo)",
                          "nfce112_2.xml|duplicada de nfce111.xml",
                          "nfce_com_qrcode.xml|homologação",
                          "nfe_reforma_tributaria.xml|ok"});
    }

    void csv()
    {
        LinhaVerificacao a{"a;b.xml", "55", K1, "1", "15/03/2019", "autorizada (100)", "ok", ProblemaXml::Ok, "venda"};
        LinhaVerificacao e{"e\"v\".xml", "", K1, "", "", "cancelamento", "evento", ProblemaXml::Evento};
        LinhaVerificacao x{"x.xml", "", "", "", "", "", "XML inválido: linha 1\nlinha 2", ProblemaXml::XmlInvalido};
        const QByteArray esperado = "\xEF\xBB\xBF"
                                    "ARQUIVO;MODELO;CHAVE;NÚMERO;EMISSÃO;SITUAÇÃO;PROBLEMA;TIPO\r\n"
                                    "\"a;b.xml\";55;" + K1.toUtf8() + ";1;15/03/2019;autorizada (100);ok;venda\r\n"
                                    "\"e\"\"v\"\".xml\";;" + K1.toUtf8() + ";;;cancelamento;evento;\r\n"
                                    "x.xml;;;;;;\"XML inválido: linha 1\nlinha 2\";\r\n";
        QCOMPARE(csvVerificacao({a, e, x}), esperado);

        QTemporaryDir d;
        const QString caminho = d.filePath("lista.csv");
        exportaCsv({a}, caminho);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), csvVerificacao({a}));
        QVERIFY_THROWS_EXCEPTION(Erro, exportaCsv({a}, d.filePath("nao/existe/lista.csv")));
    }

    // Cancelled, denied and duplicate files go to descartados; the rest stays,
    // including the event that cancelled a moved invoice; nothing there is overwritten.
    void moveParaDescartadosMantemOsDemais()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", documento(K1, "A"));
        grava(d.path(), "b.xml", documento(K1, "B", QString()));
        grava(d.path(), "c.xml", documento(K2, "C"));
        grava(d.path(), "d.xml", documento(K9, "D", "110"));
        grava(d.path(), "ev.xml", evento(K2, "110111"));
        grava(d.path(), "h.xml", documento(QStringLiteral("35210258716523000119550000000888881346317811"), "H", "100", {}, "2"));
        QVERIFY(QDir(d.path()).mkdir("descartados"));
        grava(d.path() + "/descartados", "b.xml", "anterior");
        grava(d.path() + "/descartados", "b (2).xml", "anterior 2");

        const ResultadoVerificacao r = verifica(d.path());
        const ResultadoMovimento m = moveParaDescartados(d.path(), r.linhas);
        QCOMPARE(m.movidos, 3);
        QVERIFY(m.falhas.isEmpty());
        QCOMPARE(arquivosEm(d.path()), (QStringList{"a.xml", "ev.xml", "h.xml"}));
        const QString descartados = d.filePath("descartados");
        QCOMPARE(arquivosEm(descartados), (QStringList{"b (2).xml", "b (3).xml", "b.xml", "c.xml", "d.xml"}));
        QFile antigo(descartados + "/b.xml");
        QVERIFY(antigo.open(QIODevice::ReadOnly));
        QCOMPARE(antigo.readAll(), QByteArray("anterior"));
        QFile movido(descartados + "/b (3).xml");
        QVERIFY(movido.open(QIODevice::ReadOnly));
        QCOMPARE(movido.readAll(), documento(K1, "B", QString()));
        QCOMPARE(mensagemMovimento(m, d.path()),
                 QStringLiteral("3 arquivo(s) movido(s) para %1.").arg(QDir::toNativeSeparators(descartados)));

        // Checked again, the folder holds what stays; descartados is not listed.
        comparaProblemas(problemas(verifica(d.path())), {"a.xml|ok", "ev.xml|evento", "h.xml|homologação"});
        QVERIFY(b.gravador.registros.isEmpty());
    }

    // Subfolders are listed by relative path when asked; what sits in a
    // descartados folder, at any depth, is not listed again; a moved file keeps
    // its relative path below descartados.
    void subpastas()
    {
        BancoTeste b;
        QTemporaryDir d;
        const QDir raiz(d.path());
        for (const char *p : {"2020/01", "descartados/2020/01", "2021/Descartados"}) QVERIFY(raiz.mkpath(p));
        grava(d.path(), "a.xml", documento(K1, "A"));
        grava(d.filePath("2020/01"), "b.xml", documento(K1, "B", QString()));
        grava(d.filePath("2020/01"), "c.xml", documento(K2, "C", "101"));
        grava(d.filePath("descartados/2020/01"), "b.xml", "anterior");
        grava(d.filePath("2021/Descartados"), "y.xml", documento(K9, "Y"));

        comparaProblemas(problemas(verifica(d.path())), {"a.xml|ok"});
        const ResultadoVerificacao r = verifica(d.path(), true);
        comparaProblemas(problemas(r), {"2020/01/b.xml|duplicada de a.xml", "2020/01/c.xml|cancelada (protocolo 101)",
                                        "a.xml|ok"});
        const ResultadoMovimento m = moveParaDescartados(d.path(), r.linhas);
        QCOMPARE(m.movidos, 2);
        QVERIFY(m.falhas.isEmpty());
        QCOMPARE(arquivosEm(d.filePath("descartados/2020/01")), (QStringList{"b (2).xml", "b.xml", "c.xml"}));
        QCOMPARE(arquivosEm(d.filePath("2020/01")), QStringList());
        comparaProblemas(problemas(verifica(d.path(), true)), {"a.xml|ok"});
        QVERIFY(b.gravador.registros.isEmpty());
    }

    void moverFalhas()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", documento(K1, "A", "101"));
        grava(d.path(), "b.xml", documento(K2, "B", "101"));
        ResultadoVerificacao r = verifica(d.path());
        QVERIFY(QFile::remove(d.filePath("a.xml")));
        const ResultadoMovimento m = moveParaDescartados(d.path(), r.linhas);
        QCOMPARE(m.movidos, 1);
        QCOMPARE(m.falhas, QStringList{"a.xml: o arquivo não existe mais"});
        QCOMPARE(mensagemMovimento(m, d.path()),
                 QStringLiteral("1 arquivo(s) movido(s) para %1.\n1 arquivo(s) não puderam ser movidos e ficaram na "
                                "pasta:\na.xml: o arquivo não existe mais")
                     .arg(QDir::toNativeSeparators(d.filePath("descartados"))));

        // descartados is a file: nothing moves, and the user is told.
        QTemporaryDir e;
        grava(e.path(), "a.xml", documento(K1, "A", "101"));
        grava(e.path(), "descartados", "um arquivo");
        r = verifica(e.path());
        QVERIFY_THROWS_EXCEPTION(Erro, moveParaDescartados(e.path(), r.linhas));
        QCOMPARE(arquivosEm(e.path()), (QStringList{"a.xml", "descartados"}));

        // Nothing to move: the folder is not even created.
        QTemporaryDir f;
        grava(f.path(), "a.xml", documento(K1, "A"));
        QCOMPARE(moveParaDescartados(f.path(), verifica(f.path()).linhas).movidos, 0);
        QVERIFY(!QDir(f.filePath("descartados")).exists());
    }
};

QTEST_GUILESS_MAIN(TstVerificacaoXml)
#include "tst_verificacao_xml.moc"
