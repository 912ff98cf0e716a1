// The default monophasic table as the program sees it in a new database: the
// rows the build seeded are exactly those the program's own import makes of the
// shipped file, in the same order.
#include "banco_teste.h"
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
};

QTEST_MAIN(TstTabPadrao)
#include "tst_tab_padrao.moc"
