// The SELIC table and the update it gives: the sum of rates, the 60-month
// limit, the rounding, the file reader and the store, the seeded rows and the
// script that brings the table to an older database.
#include "banco_teste.h"

#include "tables/correcao_selic.h"
#include "tables/selic.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

Decimal dec(const char *t) { return *Decimal::le(std::string_view(t), ','); }

// The published rates around the example of the Receita's tables.
QMap<QString, Decimal> taxas2025()
{
    return {{"202412", dec("0,93")}, {"202501", dec("1,01")}, {"202502", dec("0,99")},
            {"202503", dec("0,96")}, {"202504", dec("1,06")}, {"202505", dec("1,14")}};
}

QString comVirgula(Decimal d) { return d.formata(2, u','); }

}

class TstSelic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percentual_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("faltam");
        // 1,01 + 0,99 + 0,96 + 1,06 + 1
        QTest::newRow("pago 12/2024, pedido 05/2025") << "202412" << "202505" << "5,02" << QStringList();
        QTest::newRow("pago 01/2025, pedido 05/2025") << "202501" << "202505" << "4,01" << QStringList();
        QTest::newRow("pago no mês anterior ao pedido") << "202504" << "202505" << "1,00" << QStringList();
        QTest::newRow("pago no mês do pedido") << "202505" << "202505" << "1,00" << QStringList();
        QTest::newRow("virada de ano") << "202411" << "202502" << "2,94" << QStringList();
        QTest::newRow("falta um mês") << "202412" << "202507" << "6,16" << QStringList{"202506"};
        QTest::newRow("faltam os anteriores") << "202409" << "202502" << "2,94" << QStringList{"202410", "202411"};
    }
    void percentual()
    {
        QFETCH(QString, pagamento);
        QFETCH(QString, pedido);
        QFETCH(QString, esperado);
        QFETCH(QStringList, faltam);
        const auto p = correcaoSelic::percentual(taxas2025(), pagamento, pedido);
        QCOMPARE(p.faltam, faltam);
        if (faltam.isEmpty()) QCOMPARE(comVirgula(p.valor), esperado);
    }

    void prazo_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<bool>("prescrito");
        QTest::newRow("60 meses: ainda no prazo") << "202106" << "202606" << false;
        QTest::newRow("61 meses: prescrito") << "202106" << "202607" << true;
        QTest::newRow("59 meses") << "202107" << "202606" << false;
        QTest::newRow("virada de ano, 61") << "202012" << "202601" << true;
        QTest::newRow("virada de ano, 60") << "202101" << "202601" << false;
        QTest::newRow("pagamento depois") << "202608" << "202606" << false;
    }
    void prazo()
    {
        QFETCH(QString, pagamento);
        QFETCH(QString, pedido);
        QFETCH(bool, prescrito);
        QCOMPARE(correcaoSelic::prescrito(pagamento, pedido), prescrito);
    }

    void meses()
    {
        QCOMPARE(correcaoSelic::pagamentoPorVencimento(QStringLiteral("202412")), QStringLiteral("202501"));
        QCOMPARE(correcaoSelic::pagamentoPorVencimento(QStringLiteral("202403")), QStringLiteral("202404"));
        QCOMPARE(correcaoSelic::somaMeses(QStringLiteral("202601"), -13), QStringLiteral("202412"));
        QCOMPARE(correcaoSelic::mesesEntre(QStringLiteral("202106"), QStringLiteral("202607")), 61);
    }

    void atualizado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("exemplo") << "1000,00" << "5,02" << "1050,20";
        // 1,515 and 0,505: the half cent goes up, once, at the end
        QTest::newRow("meio centavo") << "1,50" << "1,00" << "1,52";
        QTest::newRow("meio centavo pequeno") << "0,50" << "1,00" << "0,51";
        QTest::newRow("abaixo do meio") << "10,05" << "5,02" << "10,55";
        QTest::newRow("negativo, longe do zero") << "-1,50" << "1,00" << "-1,52";
        QTest::newRow("zero") << "0,00" << "5,02" << "0,00";
    }
    void atualizado()
    {
        QFETCH(QString, valor);
        QFETCH(QString, percentual);
        QFETCH(QString, esperado);
        const Decimal v = *Decimal::le(QStringView(valor), u',');
        const Decimal p = *Decimal::le(QStringView(percentual), u',');
        QCOMPARE(comVirgula(correcaoSelic::atualizado(v, p)), esperado);
    }

    void arquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QStringList>("meses");
        QTest::addColumn<QString>("erro");
        QTest::newRow("o nosso") << QByteArray("MES/ANO;TAXA\n01/2025;1,01\n02/2025;0,99\n") << QStringList{"202501=1,01", "202502=0,99"} << "";
        QTest::newRow("sem título, mês de um dígito") << QByteArray("1/2025;1,01\r\n\r\n") << QStringList{"202501=1,01"} << "";
        QTest::newRow("do Banco Central") << QByteArray("\"data\";\"valor\"\r\n\"01/12/2024\";\"0,93\"\r\n\"01/01/2025\";\"1,01\"\r\n")
                                          << QStringList{"202412=0,93", "202501=1,01"} << "";
        QTest::newRow("quatro casas") << QByteArray("01/2025;1,0125\n") << QStringList{"202501=1,0125"} << "";
        QTest::newRow("mês ruim") << QByteArray("MES;TAXA\n01/2025;1,01\n13/2025;1,00\n") << QStringList()
                                  << "Arquivo s.csv, linha 3: \"13/2025\" não é um mês MM/AAAA.";
        QTest::newRow("taxa com ponto") << QByteArray("01/2025;1.01\n") << QStringList()
                                        << "Arquivo s.csv, linha 1: taxa \"1.01\" não é um número com vírgula decimal.";
        QTest::newRow("sem taxa") << QByteArray("01/2025\n") << QStringList()
                                  << "Arquivo s.csv, linha 1: falta a taxa; cada linha é MM/AAAA;taxa.";
        QTest::newRow("negativa") << QByteArray("01/2025;-0,10\n") << QStringList()
                                  << "Arquivo s.csv, linha 1: taxa \"-0,10\" fora do esperado (de 0 a 99,9999 % a.m.).";
        QTest::newRow("cinco casas") << QByteArray("01/2025;1,00001\n") << QStringList()
                                     << "Arquivo s.csv, linha 1: taxa \"1,00001\" fora do esperado (de 0 a 99,9999 % a.m.).";
        QTest::newRow("repetido") << QByteArray("01/2025;1,01\n01/2025;1,02\n") << QStringList()
                                  << "Arquivo s.csv, linha 2: o mês 01/2025 aparece mais de uma vez.";
        QTest::newRow("vazio") << QByteArray("MES/ANO;TAXA\n") << QStringList() << "Arquivo s.csv, nenhum mês com taxa no arquivo.";
        QTest::newRow("página de erro") << QByteArray("<html><body>erro</body></html>\n<p>x</p>\n") << QStringList()
                                        << "Arquivo s.csv, linha 2: \"<p>x</p>\" não é um mês MM/AAAA.";
    }
    void arquivo()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QStringList, meses);
        QFETCH(QString, erro);
        try {
            QStringList lidos;
            for (const LinhaSelic &l : leConteudoSelic(conteudo, QStringLiteral("s.csv")))
                lidos << l.anomes + u'=' + selic::formataTaxa(l.taxa);
            QVERIFY2(erro.isEmpty(), "read a file it should refuse");
            QCOMPARE(lidos, meses);
        } catch (const ErroArquivo &e) {
            QCOMPARE(e.texto(), erro);
        }
    }

    // An import writes the months it brings, keeps the others, and a bad file
    // changes nothing at all.
    void importacao()
    {
        BancoTeste b;
        b.executa(QStringLiteral("delete from SELIC"));
        b.executa(QStringLiteral("insert into SELIC (ANOMES, TAXA, DIGITADO) values ('202412', 0.5, 'S'), ('202301', 1.12, 'N')"));
        QCOMPARE(selic::importa(leConteudoSelic("12/2024;0,93\n01/2025;1,01\n", QStringLiteral("a.csv"))), 2);
        QStringList r;
        for (const selic::Registro &x : selic::lista()) r << x.anomes + u'=' + selic::formataTaxa(x.taxa) + u'/' + x.digitado;
        QCOMPARE(r, (QStringList{"202301=1,12/N", "202412=0,93/N", "202501=1,01/N"}));

        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("ruim.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("MES/ANO;TAXA\n02/2025;0,99\n03/2025;0,96\n04/2025;um\n");
        f.close();
        QVERIFY_THROWS_EXCEPTION(ErroArquivo, selic::importaArquivo(f.fileName()));
        QCOMPARE(b.conta(QStringLiteral("SELIC")), 3);
        QCOMPARE(selic::taxas().value(QStringLiteral("202412")), dec("0,93"));
    }

    void digitadas()
    {
        BancoTeste b;
        b.executa(QStringLiteral("delete from SELIC"));
        using R = selic::Resultado;
        QCOMPARE(selic::salva(0, QStringLiteral("01/2025"), QStringLiteral("1,01")), R::Salvo);
        QCOMPARE(selic::salva(0, QStringLiteral("01/2025"), QStringLiteral("1,02")), R::MesRepetido);
        QCOMPARE(selic::salva(0, QStringLiteral("2025-02"), QStringLiteral("1,02")), R::MesInvalido);
        QCOMPARE(selic::salva(0, QStringLiteral("02/2025"), QStringLiteral("")), R::TaxaInvalida);
        QCOMPARE(selic::salva(0, QStringLiteral("02/2025"), QStringLiteral("0,99")), R::Salvo);
        const qint64 id = b.escalar(QStringLiteral("select ID from SELIC where ANOMES = '202501'")).toLongLong();
        // a correction of the rate of the month itself is no repetition
        QCOMPARE(selic::salva(id, QStringLiteral("01/2025"), QStringLiteral("1,0100")), R::Salvo);
        QCOMPARE(selic::salva(id, QStringLiteral("02/2025"), QStringLiteral("1,01")), R::MesRepetido);
        QCOMPARE(b.escalar(QStringLiteral("select DIGITADO from SELIC where ID = %1").arg(id)).toString(), QStringLiteral("S"));
        selic::exclui(id);
        QCOMPARE(selic::taxas().keys(), QStringList{"202502"});
    }

    void fonte()
    {
        const QByteArray antes = qgetenv("QUIRANTO_SELIC");
        qunsetenv("QUIRANTO_SELIC");
        QCOMPARE(selic::fonte::url(QDate(2026, 12, 14)).toString(),
                 QStringLiteral("https://api.bcb.gov.br/dados/serie/bcdata.sgs.4390/dados?formato=csv"
                                "&dataInicial=01/01/2017&dataFinal=14/12/2026"));
        qputenv("QUIRANTO_SELIC", "http://127.0.0.1:8080/");
        QCOMPARE(selic::fonte::url(QDate(2026, 1, 2)).toString(),
                 QStringLiteral("http://127.0.0.1:8080/dados/serie/bcdata.sgs.4390/dados?formato=csv"
                                "&dataInicial=01/01/2017&dataFinal=02/01/2026"));
        if (antes.isNull()) qunsetenv("QUIRANTO_SELIC");
        else qputenv("QUIRANTO_SELIC", antes);

        const auto linhas = leConteudoSelic("10/2026;1,1\n11/2026;1,0\n12/2026;0,4\n", QStringLiteral("x"));
        const auto f = selic::fonte::fechados(linhas, QDate(2026, 12, 14));
        QCOMPARE(f.size(), 2);
        QCOMPARE(f.last().anomes, QStringLiteral("202611"));
    }

    // A new database carries every month of tabs/selic.csv.
    void tabelaEntregue()
    {
        BancoTeste b;
        const auto arquivo = leArquivoSelic(QStringLiteral(QUIRANTO_SOURCE_DIR "/tabs/selic.csv"));
        const auto banco = selic::taxas();
        QCOMPARE(banco.size(), arquivo.size());
        for (const LinhaSelic &l : arquivo) QCOMPARE(banco.value(l.anomes), l.taxa);
        QCOMPARE(banco.value(QStringLiteral("202501")), dec("1,01"));
        QVERIFY(QFile::exists(QStringLiteral(QUIRANTO_BIN_DIR "/tabs/selic.csv")));
    }
};

QTEST_MAIN(TstSelic)
#include "tst_selic.moc"
