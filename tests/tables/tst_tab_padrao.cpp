// The default monophasic table as the program sees it in a new database: the
// rows the build seeded are exactly those the program's own import makes of the
// shipped file, in the same order, and well-known items classify as the law says.
#include "banco_teste.h"
#include "import/classificacao.h"
#include "tables/mono.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString ARQUIVO = QStringLiteral(QUIRANTO_SOURCE_DIR "/tabs/tab_monofasico.csv");

QStringList semId(const QList<mono::Registro> &rs)
{
    QStringList res;
    for (const auto &r : rs)
        res << QStringList{r.ncm, r.grupo, r.inicio, r.termino, r.ex, r.excluso, r.digitado}.join(u'|');
    return res;
}

}

class TstTabPadrao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bancoNovoTemAsLinhasDaImportacaoDoArquivo()
    {
        BancoTeste b;
        const QStringList semeadas = semId(mono::lista());
        QVERIFY(semeadas.size() > 100);
        QCOMPARE(mono::importaArquivo(ARQUIVO), semeadas.size());
        QCOMPARE(semId(mono::lista()), semeadas);
    }

    // The build's seeding is the program's importer: a file it refuses fails the
    // build and leaves no database behind; a good one arrives in file order.
    void semeaduraPeloImportadorDoPrograma_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("erro");
        QTest::newRow("ordem do arquivo")
            << QByteArray("2203;A;01/05/2015;;;N\n\n3004;\"B;C\";01/01/2011;31/12/2012;01; S \n")
            << QStringList{"2203|A|01/05/2015|||N|N", "3004|B;C|01/01/2011|31/12/2012|01|S|N"} << "";
        QTest::newRow("linha curta") << QByteArray("2203;A;01/05/2015;;;N\n3004;G;01/01/2011\n") << QStringList()
                                     << "linha 3: 3 campo(s)";
        QTest::newRow("término antes do início") << QByteArray("3004;G;01/01/2011;31/12/2010;;N\n") << QStringList()
                                                 << "linha 2: TERMINO \"31/12/2010\" é anterior";
    }
    void semeaduraPeloImportadorDoPrograma()
    {
        if (QStringLiteral(QUIRANTO_CMAKE).isEmpty())
            QSKIP("the build's CMake is a program of the build machine, not of this system (cross build)");
        QFETCH(QByteArray, corpo);
        QFETCH(QStringList, linhas);
        QFETCH(QString, erro);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("t.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n" + corpo);
        f.close();
        const QString alvo = dir.filePath(QStringLiteral("db/dbquirantor.db"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QUIRANTO_CMAKE),
                {QStringLiteral("-DSQLITE3=" QUIRANTO_SQLITE3), QStringLiteral("-DOUT=") + alvo,
                 QStringLiteral("-DSCHEMA=" QUIRANTO_SOURCE_DIR "/db/schema.sql"),
                 QStringLiteral("-DSEED=" QUIRANTO_SOURCE_DIR "/db/seed.sql"), QStringLiteral("-DREPLACE=ON"),
                 QStringLiteral("-DCLI=" QUIRANTO_BIN_DIR "/quiranto-cli"), QStringLiteral("-DMONO_CSV=") + csv,
                 QStringLiteral("-P"), QStringLiteral(QUIRANTO_SOURCE_DIR "/cmake/make_db.cmake")});
        QVERIFY(p.waitForFinished(60000));
        const QString saida = QString::fromUtf8(p.readAll());
        if (!erro.isEmpty()) {
            QVERIFY(p.exitCode() != 0);
            QVERIFY2(saida.contains(erro), qPrintable(saida));
            QVERIFY(!QFileInfo::exists(alvo));
            QVERIFY(!QFileInfo::exists(alvo + QStringLiteral(".tmp")));
            return;
        }
        QVERIFY2(p.exitCode() == 0, qPrintable(saida));
        Tdm modulo(alvo);
        Tdm *anterior = dm;
        dm = &modulo;
        const QStringList lidas = semId(mono::lista());
        dm = anterior;
        QCOMPARE(lidas, linhas);
    }

    // Well-known items against the shipped table, by the program's own classifier.
    void itensConhecidos_data()
    {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<QString>("marcaAtual");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("candidato");
        QTest::newRow("gasolina desde 2012") << "27101259" << "201203" << "0" << "1" << true;
        QTest::newRow("gasolina antes de 2012") << "27101259" << "201112" << "0" << "4" << false;
        QTest::newRow("oleo diesel") << "27101921" << "202401" << "0" << "1" << true;
        QTest::newRow("alcool 2207.10.00 em 2012") << "22071000" << "201205" << "0" << "1" << true;
        QTest::newRow("alcool 2208.90.00 so no Ex 01") << "22089000" << "202401" << "0" << "2" << true;
        QTest::newRow("biodiesel") << "38260000" << "201901" << "0" << "1" << true;
        QTest::newRow("xampu") << "33051000" << "202305" << "0" << "1" << true;
        QTest::newRow("creme dental antes de marco de 2013") << "33061000" << "201205" << "0" << "1" << true;
        QTest::newRow("creme dental depois") << "33061000" << "202305" << "0" << "4" << false;
        QTest::newRow("sabonete com Ex excluido") << "34011190" << "202305" << "0" << "3" << true;
        QTest::newRow("escova de dentes") << "96032100" << "202305" << "0" << "1" << true;
        QTest::newRow("medicamento") << "30049099" << "202305" << "0" << "1" << true;
        QTest::newRow("30049046 excluido: a marca fica") << "30049046" << "202305" << "0" << "0" << true;
        QTest::newRow("pneu") << "40111000" << "202201" << "0" << "1" << true;
        QTest::newRow("camara de ar") << "40131000" << "202201" << "0" << "1" << true;
        QTest::newRow("pastilha de freio") << "68138110" << "202305" << "0" << "1" << true;
        QTest::newRow("peca da posicao 87.08") << "87089990" << "202305" << "0" << "1" << true;
        QTest::newRow("parte de colheitadeira antes de 2014") << "84339090" << "201301" << "0" << "1" << true;
        QTest::newRow("colheitadeira antes de 14/05/2014") << "84335100" << "201301" << "0" << "4" << false;
        QTest::newRow("colheitadeira depois") << "84335100" << "201406" << "0" << "1" << true;
        QTest::newRow("anexo II: conferir destino") << "84122110" << "202305" << "0" << "2" << true;
        QTest::newRow("anexo II recarregado com S") << "84122110" << "202305" << "S" << "1" << true;
        QTest::newRow("agua mineral 2201.10.00") << "22011000" << "202305" << "0" << "3" << true;
        QTest::newRow("refrigerante") << "22021000" << "202305" << "0" << "1" << true;
        QTest::newRow("cerveja") << "22030000" << "202305" << "0" << "1" << true;
        QTest::newRow("cerveja antes de maio de 2015") << "22030000" << "201504" << "0" << "4" << false;
        QTest::newRow("arroz") << "10063021" << "202305" << "0" << "0" << false;
        QTest::newRow("caderno") << "48202000" << "202305" << "0" << "0" << false;
    }

    void itensConhecidos()
    {
        QFETCH(QString, ncm);
        QFETCH(QString, anoMes);
        QFETCH(QString, marcaAtual);
        QFETCH(QString, marca);
        QFETCH(bool, candidato);
        BancoTeste b;
        const TabelaMono tabela(carregarNCM());
        const Classificacao c = tabela.classifica(ncm, anoMes.toInt(), marcaDoTexto(marcaAtual));
        QCOMPARE(textoDaMarca(c.marca), marca);
        QCOMPARE(c.candidato, candidato);
    }
};

QTEST_MAIN(TstTabPadrao)
#include "tst_tab_padrao.moc"
