#include "base/erro.h"
#include "import/classificacao.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A MONO row in the compact form of the tables below: "NCM|INICIO|TERMINO|EX|EXCLUSO".
LinhaMono linha(const QString &compacta)
{
    const QStringList c = compacta.split(u'|');
    return {c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)};
}

std::vector<LinhaMono> tabela(const QStringList &linhas)
{
    std::vector<LinhaMono> v;
    for (const QString &l : linhas) v.push_back(linha(l));
    return v;
}

}

class TstClassificacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The index gives the plain first match in table order on tables full of
    // the traps of the rule.
    void indiceIgualAVarredura()
    {
        QRandomGenerator rng(20190315);
        const QStringList prefixos{"2710", "27101932", "271019", "3303", "33030010", "3401", "4011", "40111000",
                                   "8708", "870830", "22021000", "3004", "30049099", "2", "27"};
        auto aleatorio = [&](int n) {
            QString s;
            for (int i = 0; i < n; ++i) s += QChar(u'0' + int(rng.bounded(10)));
            return s;
        };
        for (int rodada = 0; rodada < 300; ++rodada) {
            std::vector<LinhaMono> linhas;
            const int n = int(rng.bounded(1, 60));
            for (int i = 0; i < n; ++i) {
                LinhaMono l;
                switch (rng.bounded(8)) {
                case 0: l.ncm = QString(); break;   // matches every item
                case 1: l.ncm = QStringLiteral(" ") + prefixos[rng.bounded(prefixos.size())] + QStringLiteral(" "); break;
                case 2: l.ncm = linhas.empty() ? aleatorio(4) : linhas[rng.bounded(int(linhas.size()))].ncm; break;
                case 3: l.ncm = aleatorio(int(rng.bounded(1, 9))); break;
                default: l.ncm = prefixos[rng.bounded(prefixos.size())]; break;
                }
                if (rodada % 3 == 0 && l.ncm.isEmpty()) l.ncm = QStringLiteral("9");   // some tables have none
                l.inicio = rng.bounded(2) ? QStringLiteral("01/05/2008") : QStringLiteral("01/01/2030");
                l.termino = rng.bounded(3) == 0 ? QStringLiteral("31/12/2010") : QString();
                l.ex = rng.bounded(4) == 0 ? QStringLiteral("01") : QString();
                l.excluso = rng.bounded(5) == 0 ? QStringLiteral("S") : QStringLiteral("N");
                linhas.push_back(l);
            }
            const TabelaMono t(linhas);
            for (int k = 0; k < 200; ++k) {
                QString ncm;
                switch (rng.bounded(4)) {
                case 0: ncm = prefixos[rng.bounded(prefixos.size())] + aleatorio(int(rng.bounded(0, 5))); break;
                case 1: ncm = aleatorio(int(rng.bounded(0, 11))); break;
                case 2: ncm = QStringLiteral(" ") + prefixos[rng.bounded(prefixos.size())]; break;
                default: ncm = prefixos[rng.bounded(prefixos.size())].left(int(rng.bounded(0, 9))); break;
                }
                const int esperado = t.primeiraCorrespondenciaVarredura(ncm);
                if (t.primeiraCorrespondencia(ncm) != esperado)
                    QFAIL(qPrintable(QStringLiteral("rodada %1, NCM \"%2\": índice %3, varredura %4")
                                         .arg(rodada).arg(ncm).arg(t.primeiraCorrespondencia(ncm)).arg(esperado)));
            }
        }
    }

    void classifica_data()
    {
        QTest::addColumn<QStringList>("mono");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<int>("contador");
        QTest::addColumn<bool>("candidato");
        QTest::addColumn<bool>("casou");

        const QStringList sombra{"2710|01/05/2008|||N", "27101932|01/01/2015||01|N"};
        QTest::newRow("código curto antes esconde o longo") << sombra << "27101932" << "201603" << "0" << "1" << 1 << true << true;
        QTest::newRow("sombra fora da vigência decide") << sombra << "27101932" << "200801" << "0" << "4" << 4 << false << true;
        const QStringList p3303{"3303|01/05/2008|||N"};
        QTest::newRow("mês antes do início") << p3303 << "33030010" << "200804" << "0" << "4" << 4 << false << true;
        QTest::newRow("mês do início") << p3303 << "33030010" << "200805" << "0" << "1" << 1 << true << true;
        QTest::newRow("início no dia 31") << QStringList{"3303|31/05/2008|||N"} << "33030010" << "200805" << "0" << "1" << 1 << true << true;
        const QStringList termino{"3303|01/05/2008|31/12/2010||N"};
        QTest::newRow("mês do término") << termino << "33030010" << "201012" << "0" << "1" << 1 << true << true;
        QTest::newRow("mês após o término") << termino << "33030010" << "201101" << "0" << "4" << 4 << false << true;
        QTest::newRow("término em branco é sem fim") << QStringList{"3303|01/05/2008|  ||N"} << "33030010" << "209912" << "0" << "1" << 1 << true << true;
        QTest::newRow("EX excluso") << QStringList{"3401|01/05/2008||01|S"} << "34011190" << "201903" << "0" << "3" << 3 << true << true;
        QTest::newRow("EX não excluso") << QStringList{"3401|01/05/2008||01|N"} << "34011190" << "201903" << "0" << "2" << 2 << true << true;
        QTest::newRow("sem EX e excluso fica, mas conta") << QStringList{"3401|01/05/2008|||S"} << "34011190" << "201903" << "0" << "0" << 0 << true << true;
        QTest::newRow("EX em branco é um código") << QStringList{"3401|01/05/2008|| |N"} << "34011190" << "201903" << "0" << "2" << 2 << true << true;
        QTest::newRow("EXCLUSO minúsculo não é S nem N") << QStringList{"3401|01/05/2008|||n"} << "34011190" << "201903" << "0" << "0" << 0 << true << true;
        QTest::newRow("EXCLUSO com branco não é N") << QStringList{"3401|01/05/2008|||N "} << "34011190" << "201903" << "0" << "0" << 0 << true << true;
        QTest::newRow("recarregado S com EX vira 1") << QStringList{"3401|01/05/2008||01|N"} << "34011190" << "201903" << "S" << "1" << 1 << true << true;
        QTest::newRow("recarregado S com brancos vira 1") << QStringList{"3401|01/05/2008||01|S"} << "34011190" << "201903" << " S " << "1" << 1 << true << true;
        QTest::newRow("recarregado N com EX vira 2") << QStringList{"3401|01/05/2008||01|N"} << "34011190" << "201903" << "N" << "2" << 2 << true << true;
        QTest::newRow("recarregado S sem linha fica S") << p3303 << "27101932" << "201903" << "S" << "S" << 0 << false << false;
        QTest::newRow("recarregado S fora da vigência") << p3303 << "33030010" << "200001" << "S" << "4" << 4 << false << true;
        QTest::newRow("código vazio casa com tudo") << QStringList{"|01/05/2008|||N", "2710|01/05/2008||01|S"} << "27101932" << "201903" << "0" << "1" << 1 << true << true;
        QTest::newRow("código com brancos") << QStringList{" 2710 |01/05/2008|||N"} << "27101932" << "201903" << "0" << "1" << 1 << true << true;
        QTest::newRow("NCM do item não é aparado") << QStringList{"2710|01/05/2008|||N"} << " 27101932" << "201903" << "0" << "0" << 0 << false << false;
        QTest::newRow("NCM do item mais curto que o código") << QStringList{"27101932|01/05/2008|||N"} << "2710" << "201903" << "0" << "0" << 0 << false << false;
        QTest::newRow("duplicata: vale a primeira") << QStringList{"2710|01/05/2008||01|S", "2710|01/05/2008|||N"} << "27101932" << "201903" << "0" << "3" << 3 << true << true;
        QTest::newRow("tabela vazia") << QStringList{} << "27101932" << "201903" << "2" << "2" << 0 << false << false;
        QTest::newRow("marca vazia sem linha") << QStringList{"9999|01/05/2008|||N"} << "27101932" << "201903" << "" << "" << 0 << false << false;
    }
    void classifica()
    {
        QFETCH(QStringList, mono);
        QFETCH(QString, ncm);
        QFETCH(QString, anoMes);
        QFETCH(QString, marca);
        QFETCH(QString, esperada);
        QFETCH(int, contador);
        QFETCH(bool, candidato);
        QFETCH(bool, casou);
        const TabelaMono t(tabela(mono));
        const Classificacao c = t.classifica(ncm, anoMesItem(anoMes), marcaDoTexto(marca));
        QCOMPARE(textoDaMarca(c.marca), esperada);
        QCOMPARE(c.contador, contador);
        QCOMPARE(c.candidato, candidato);
        QCOMPARE(c.casou, casou);
    }

    // A bad date stops the pass only when its row decides.
    void datasInvalidas_data()
    {
        QTest::addColumn<QStringList>("mono");
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<bool>("falha");
        QTest::newRow("início vazio") << QStringList{"2710||||N"} << "201903" << true;
        QTest::newRow("início sem zeros") << QStringList{"2710|1/5/2008|||N"} << "201903" << true;
        QTest::newRow("início inexistente") << QStringList{"2710|31/02/2008|||N"} << "201903" << true;
        QTest::newRow("início em outra forma") << QStringList{"2710|2008-05-01|||N"} << "201903" << true;
        QTest::newRow("término inválido") << QStringList{"2710|01/05/2008|31/13/2010||N"} << "201903" << true;
        QTest::newRow("ano e mês do item curto") << QStringList{"2710|01/05/2008|||N"} << "20193" << true;
        QTest::newRow("ano e mês do item com letra") << QStringList{"2710|01/05/2008|||N"} << "2019-3" << true;
        QTest::newRow("linha inválida que não decide") << QStringList{"2710|01/05/2008|||N", "27101932||||N"} << "201903" << false;
        QTest::newRow("29 de fevereiro bissexto") << QStringList{"2710|29/02/2008|||N"} << "201903" << false;
    }
    void datasInvalidas()
    {
        QFETCH(QStringList, mono);
        QFETCH(QString, anoMes);
        QFETCH(bool, falha);
        const TabelaMono t(tabela(mono));
        bool lancou = false;
        try {
            t.classifica(QStringLiteral("27101932"), anoMesItem(anoMes), Marca::NaoClassificado);
        } catch (const ErroConversao &) {
            lancou = true;
        }
        QCOMPARE(lancou, falha);
    }
};

QTEST_GUILESS_MAIN(TstClassificacao)
#include "tst_classificacao.moc"
