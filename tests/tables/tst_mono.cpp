#include "banco_teste.h"

#include "tables/mono.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray TITULO = "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n";

// Every row in table order as "ncm|grupo|inicio|termino|ex|excluso|digitado".
QStringList tabela(BancoTeste &b)
{
    QSqlQuery q(b.modulo().cn());
    q.exec(QStringLiteral("select NCM,GRUPO,INICIO,TERMINO,EX,EXCLUSO,DIGITADO from MONO order by ID"));
    QStringList l;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < 7; ++i) c << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        l << c.join(u'|');
    }
    return l;
}

QString arquivo(BancoTeste &b, const QByteArray &dados)
{
    const QString caminho = b.pasta() + QStringLiteral("/tab_monofasico.csv");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write the CSV");
    f.write(dados);
    return caminho;
}

}

class TstMono : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        banco->executa("delete from MONO");
        banco->executa("insert into MONO (NCM,GRUPO,INICIO,TERMINO,EX,EXCLUSO,DIGITADO) values "
                       "('2710','velho','01/05/2008','','','N','N'),"
                       "('3004','digitado','01/01/2010','','','N','S'),"
                       "('3303','velho 2','01/05/2008','','01','S','N')");
    }
    void cleanup() { banco.reset(); }

    void importacaoSubstituiSoImportadas()
    {
        const QString c = arquivo(*banco, TITULO + "4011;Pneus;01/05/2008;;;N\n 3004;Farma;01/05/2008;31/12/2020;01; S \n");
        QCOMPARE(mono::importaArquivo(c), 2);
        QCOMPARE(tabela(*banco), (QStringList{"3004|digitado|01/01/2010|||N|S", "4011|Pneus|01/05/2008|||N|N",
                                              " 3004|Farma|01/05/2008|31/12/2020|01|S|N"}));
        // a second import replaces the imported rows as a whole
        const QString c2 = arquivo(*banco, TITULO + "8708;Autopeças;01/05/2008;;;N\n");
        QCOMPARE(mono::importaArquivo(c2), 1);
        QCOMPARE(tabela(*banco), (QStringList{"3004|digitado|01/01/2010|||N|S", "8708|Autopeças|01/05/2008|||N|N"}));
    }

    void linhaImportadaEditadaViraDigitada()
    {
        const qint64 id = banco->escalar("select ID from MONO where NCM = '2710'").toLongLong();
        mono::Campos c{QStringLiteral("2710"), QStringLiteral("corrigido"), QStringLiteral("01/05/2008"), QString(),
                       QString(), false};
        mono::salva(id, c);
        mono::importaArquivo(arquivo(*banco, TITULO + "2710;do arquivo;01/05/2008;;;N\n"));
        QCOMPARE(tabela(*banco), (QStringList{"2710|corrigido|01/05/2008|||N|S", "3004|digitado|01/01/2010|||N|S",
                                              "2710|do arquivo|01/05/2008|||N|N"}));
    }

    void arquivoRuimNaoMexeNaTabela_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("inicioMensagem");
        const QByteArray ok = "4011;Pneus;01/05/2008;;;N\n";
        QTest::newRow("linha curta") << TITULO + ok + "4012;Pneus;01/05/2008\n" << "Arquivo tab_monofasico.csv, linha 3:";
        QTest::newRow("NCM vazio") << TITULO + ok + ok + " ;Pneus;01/05/2008;;;N\n" << "Arquivo tab_monofasico.csv, linha 4:";
        QTest::newRow("data ruim") << TITULO + ok + "4012;Pneus;2008-05-01;;;N\n" << "Arquivo tab_monofasico.csv, linha 3:";
        QTest::newRow("só título") << TITULO << "Arquivo tab_monofasico.csv, nenhuma";
        QTest::newRow("vazio") << QByteArray() << "Arquivo tab_monofasico.csv, arquivo vazio";
    }
    void arquivoRuimNaoMexeNaTabela()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QString, inicioMensagem);
        const QStringList antes = tabela(*banco);
        try {
            mono::importaArquivo(arquivo(*banco, dados));
            QFAIL("no error");
        } catch (const ErroArquivo &e) {
            QVERIFY2(e.texto().startsWith(inicioMensagem), qPrintable(e.texto()));
        }
        QCOMPARE(tabela(*banco), antes);
    }

    void arquivoAusente()
    {
        const QStringList antes = tabela(*banco);
        QVERIFY_THROWS_EXCEPTION(ErroArquivo, mono::importaArquivo(banco->pasta() + QStringLiteral("/nao_existe.csv")));
        QCOMPARE(tabela(*banco), antes);
    }

    void falhaNoMeioDesfazTudo()
    {
        // the database refuses the third row: nothing of the import may remain
        banco->executa("create trigger recusa before insert on MONO when new.NCM = 'FALHA' "
                       "begin select raise(abort, 'recusado'); end");
        const QStringList antes = tabela(*banco);
        QList<int> progresso;
        const QString c = arquivo(*banco, TITULO + "1;a;01/05/2008;;;N\n2;b;01/05/2008;;;N\nFALHA;c;01/05/2008;;;N\n");
        QVERIFY_THROWS_EXCEPTION(ErroBanco, mono::importaArquivo(c, [&](int i, int) { progresso << i; }));
        QCOMPARE(progresso, (QList<int>{1, 2}));
        QCOMPARE(tabela(*banco), antes);
    }

    void progressoDeCadaLinha()
    {
        QList<QPair<int, int>> p;
        mono::importaArquivo(arquivo(*banco, TITULO + "1;a;01/05/2008;;;N\n\n2;b;01/05/2008;;;N\n"),
                             [&](int i, int n) { p.append({i, n}); });
        QCOMPARE(p, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    }

    void salvar_data()
    {
        QTest::addColumn<bool>("atualiza");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<bool>("excluso");
        QTest::addColumn<QStringList>("tabela");
        const QString a = "2710|velho|01/05/2008|||N|N", b = "3004|digitado|01/01/2010|||N|S",
                      c = "3303|velho 2|01/05/2008||01|S|N";
        QTest::newRow("novo") << false << "8708" << false
                              << QStringList{a, b, c, "8708|g| 01/01/2020 ||x|N|S"};
        QTest::newRow("atualiza") << true << " 27 " << true << QStringList{" 27 |g| 01/01/2020 ||x|S|S", b, c};
        QTest::newRow("aspas não mudam o comando") << false << "1'); delete from MONO; --" << false
                                                   << QStringList{a, b, c, "1'); delete from MONO; --|g| 01/01/2020 ||x|N|S"};
    }
    void salvar()
    {
        QFETCH(bool, atualiza);
        QFETCH(QString, ncm);
        QFETCH(bool, excluso);
        QFETCH(QStringList, tabela);
        const qint64 id = atualiza ? banco->escalar("select ID from MONO where NCM = '2710'").toLongLong() : 0;
        mono::salva(id, {ncm, QStringLiteral("g"), QStringLiteral(" 01/01/2020 "), QString(), QStringLiteral("x"), excluso});
        QCOMPARE(::tabela(*banco), tabela);
    }

    void salvarOuExcluirIdInexistente()
    {
        const QStringList antes = tabela(*banco);
        QVERIFY(!mono::salva(9999, {QStringLiteral("1"), {}, {}, {}, {}, false}));
        QVERIFY(!mono::exclui(9999));
        QVERIFY(!mono::exclui(0));
        QCOMPARE(tabela(*banco), antes);
        QVERIFY(mono::exclui(banco->escalar("select ID from MONO where NCM = '3004'").toLongLong()));
        QCOMPARE(tabela(*banco).size(), antes.size() - 1);
    }

    void listaNaOrdemDaTabela()
    {
        const auto l = mono::lista();
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[2].ncm, QStringLiteral("3303"));
        QCOMPARE(l[2].ex, QStringLiteral("01"));
        QCOMPARE(l[2].excluso, QStringLiteral("S"));
        QCOMPARE(l[1].digitado, QStringLiteral("S"));
        QVERIFY(l[0].id < l[1].id && l[1].id < l[2].id);
    }

    void tabelaPadraoEntregue()
    {
        // the table shipped beside the program imports as it is
        const QString entregue = QStringLiteral(QUIRANTO_BIN_DIR "/tabs/tab_monofasico.csv");
        if (!QFile::exists(entregue)) QSKIP("no shipped table in this build");
        const int n = mono::importaArquivo(entregue);
        QVERIFY(n > 100);
        QCOMPARE(banco->escalar("select count(*) from MONO where DIGITADO = 'N'").toInt(), n);
        QCOMPARE(banco->escalar("select count(*) from MONO where DIGITADO = 'S'").toInt(), 1);
    }
};

QTEST_MAIN(TstMono)
#include "tst_mono.moc"
