// The default monophasic table as the program sees it in a new database: the
// rows the build seeded are exactly those the program's own import makes of the
// shipped file, in the same order, and well-known items classify as the law says.
#include "banco_teste.h"
#include "import/classificacao.h"
#include "tables/mono.h"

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
        const Classificacao c = tabela.classifica(ncm, anoMes, marcaAtual);
        QCOMPARE(c.marca, marca);
        QCOMPARE(c.candidato, candidato);
    }
};

QTEST_MAIN(TstTabPadrao)
#include "tst_tab_padrao.moc"
