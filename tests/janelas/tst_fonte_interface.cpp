/*
 * Checks the font chosen for the interface against a system font that exists and two that do not.
 * The machine must have DejaVu Sans and DejaVu Sans Mono installed.
 */
#include "janelas/fonte_interface_ui.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

class TstFonteInterface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A system font that is there stays; a missing one gives way to DejaVu Sans,
    // keeping its size and weight.
    void fonteDoSistema_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<qreal>("tamanho");
        QTest::addColumn<bool>("negrito");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("presente") << "DejaVu Sans Mono" << 9.0 << false << "DejaVu Sans Mono";
        // The fractional size would not survive a replacement that went through whole points.
        QTest::newRow("ausente") << "Fonte Que Nao Existe" << 8.25 << false << "DejaVu Sans";
        QTest::newRow("ausente, negrito") << "MS Shell Dlg Inexistente" << 11.0 << true << "DejaVu Sans";
    }
    void fonteDoSistema()
    {
        QFETCH(QString, familia);
        QFETCH(qreal, tamanho);
        QFETCH(bool, negrito);
        QFETCH(QString, esperada);
        QFont sistema(familia);
        sistema.setPointSizeF(tamanho);
        sistema.setBold(negrito);
        const QFont f = fonteInterface(sistema);
        QCOMPARE(f.family(), esperada);
        // family() only repeats the name asked for; QFontInfo tells which font was really found.
        QCOMPARE(QFontInfo(f).family(), esperada);
        QCOMPARE(f.pointSizeF(), tamanho);
        QCOMPARE(f.bold(), negrito);
    }
};

QTEST_MAIN(TstFonteInterface)
#include "tst_fonte_interface.moc"
