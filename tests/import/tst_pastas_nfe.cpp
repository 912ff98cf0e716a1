#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "import/importacao_nfe.h"
#include "shell/dialogos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

// Loading a folder with its subfolders.
class TstPastasNfe : public QObject {
    Q_OBJECT

    static void monta(const QString &raiz)
    {
        for (const char *sub : {"2020/01", "2020/.oculta", ".oculta", "vazia"}) QVERIFY(QDir(raiz).mkpath(sub));
        grava(raiz, "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "a", "A")));
        grava(raiz + "/2020", "b.xml", nfe(prod("5102", "<vProd>2</vProd>", "b", "B")));
        grava(raiz + "/2020/01", "c.XML", nfe(prod("5102", "<vProd>3</vProd>", "c", "C")));
        grava(raiz + "/2020/01", "d.txt", nfe(prod("5102")));
        grava(raiz + "/2020/01", ".e.xml", nfe(prod("5102")));
        grava(raiz + "/2020/.oculta", "f.xml", nfe(prod("5102")));
        grava(raiz + "/.oculta", "g.xml", nfe(prod("5102")));
        grava(raiz, "z.xml", nfe(prod("5102", "<vProd>4</vProd>", "z", "Z")));
    }

private Q_SLOTS:
    void subpastas_data()
    {
        QTest::addColumn<bool>("subpastas");
        QTest::addColumn<QStringList>("arquivos");
        QTest::newRow("só a pasta") << false << QStringList{"a.xml", "z.xml"};
        QTest::newRow("com subpastas") << true << QStringList{"2020/01/c.XML", "2020/b.xml", "a.xml", "z.xml"};
    }
    void subpastas()
    {
        QFETCH(bool, subpastas);
        QFETCH(QStringList, arquivos);
        BancoTeste b;
        QTemporaryDir d;
        monta(d.path());
        OpcoesPasta op;
        op.subpastas = subpastas;
        QCOMPARE(listaArquivosXml(d.path(), op), arquivos);
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        QVERIFY(executaAcao([&] { importaItens(d.path(), regraNfe(), aceitos.linhas(), itens); }));
        QCOMPARE(b.gravador.textos(), QStringList());
        QStringList chaves;
        for (const auto &l : itens.linhas()) chaves << l[CHAVE];
        QCOMPARE(chaves, arquivos);
    }

    void erroEmSubpastaDizOCaminho()
    {
        BancoTeste b;
        QTemporaryDir d;
        monta(d.path());
        grava(d.path() + "/2020/01", "c.XML", "<nfeProc>");
        OpcoesPasta op;
        op.subpastas = true;
        ModeloArquivos aceitos;
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        QCOMPARE(aceitos.quantidade(), 0);
        QCOMPARE(b.gravador.textos(), (QStringList{"erro neste arquivo " + d.path() + "/2020/01/c.XML",
                                                   "Não existe arquivos modelo 55"}));
    }
};

QTEST_GUILESS_MAIN(TstPastasNfe)
#include "tst_pastas_nfe.moc"
