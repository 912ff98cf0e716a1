// The retification's four buckets of a sale item, from the CSOSN or CST of its
// ICMS group and its monophasic mark, as the import reads and saves them.
#include "import/icms_st.h"
#include "reports/espelho.h"

#include <QTest>

// Turns the code and element of an ICMS group into an ST answer through icmsSt::regra, joins it
// with the monophasic mark in espelho::grupoDe and compares the bucket with the expected one. The
// rows are built in grupoDoCodigo_data and fetched one at a time by grupoDoCodigo. The metatype
// declaration is what lets a Grupo travel in a QTest column and come back out of QFETCH.
Q_DECLARE_METATYPE(espelho::Grupo)

class TstGrupoIcms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grupoDoCodigo_data()
    {
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("mono");
        QTest::addColumn<espelho::Grupo>("esperado");
        using espelho::Grupo;
        QTest::newRow("A: CSOSN 102") << "CSOSN" << "102" << false << Grupo::A;
        QTest::newRow("A: CSOSN 201 do substituto") << "CSOSN" << "201" << false << Grupo::A;
        QTest::newRow("A: CST 10 do substituto") << "CST" << "10" << false << Grupo::A;
        QTest::newRow("B: CSOSN 500") << "CSOSN" << "500" << false << Grupo::B;
        QTest::newRow("B: CST 60") << "CST" << "60" << false << Grupo::B;
        QTest::newRow("C: CSOSN 102 monofásico") << "CSOSN" << "102" << true << Grupo::C;
        QTest::newRow("C: CSOSN 203 do substituto, monofásico") << "CSOSN" << "203" << true << Grupo::C;
        QTest::newRow("C: CST 70 do substituto, monofásico") << "CST" << "70" << true << Grupo::C;
        QTest::newRow("D: CSOSN 500 monofásico") << "CSOSN" << "500" << true << Grupo::D;
        QTest::newRow("D: CST 60 monofásico") << "CST" << "60" << true << Grupo::D;
    }
    void grupoDoCodigo()
    {
        QFETCH(QString, elemento);
        QFETCH(QString, codigo);
        QFETCH(bool, mono);
        QFETCH(espelho::Grupo, esperado);
        // Only IcmsSt::Sim counts as ST. CST 60 with the mark gives grupoDe(true, true), expected
        // D; CST 70 with the mark gives grupoDe(true, false), expected C, so 70 must not be read
        // as Sim.
        const IcmsSt st = icmsSt::regra(elemento.toStdString(), codigo.toStdString());
        QCOMPARE(espelho::grupoDe(mono, st == IcmsSt::Sim), esperado);
        // the same through the saved column's text
        QCOMPARE(espelho::grupoDe(mono, textoIcmsSt(st) == u"S"), esperado);
    }
};

QTEST_MAIN(TstGrupoIcms)
#include "tst_grupo_icms.moc"
