#include "janelas/maiusculas_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {
// One key press per character, accented letters included.
void digita(QLineEdit &e, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&e, &tecla);
    }
}
}

class TstMaiusculas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Typed and program-set texts both come out in upper case.
    void textosEmMaiusculas_data()
    {
        QTest::addColumn<bool>("digitado");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("digitado") << true << "posto são joão" << "POSTO SÃO JOÃO";
        QTest::newRow("pelo programa") << false << "posto são joão" << "POSTO SÃO JOÃO";
        QTest::newRow("letra que cresce") << true << "straße" << "STRASSE";
        QTest::newRow("letra que cresce pelo programa") << false << "straße" << "STRASSE";
    }
    void textosEmMaiusculas()
    {
        QFETCH(bool, digitado);
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        QLineEdit e;
        ligaMaiusculas(&e);
        if (digitado) digita(e, entrada);
        else e.setText(entrada);
        QCOMPARE(e.text(), esperado);
        QCOMPARE(e.cursorPosition(), int(esperado.size()));
    }
};

QTEST_MAIN(TstMaiusculas)
#include "tst_maiusculas.moc"
