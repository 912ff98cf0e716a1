/*
 * Checks that a window runs one long action at a time. OcupacaoJanela::executa reports the window
 * busy, runs the action with an Execucao for progress and pulses, and reports it free when the
 * action returns or throws an Erro. The callback given to the constructor records these reports in
 * a list, so their order and number can be compared.
 */
#include "base/acao_longa.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "import/janelas/ocupacao_ui.h"

#include <QProgressBar>
#include <QTest>

// The one busy guard of the windows that run long actions.
class TstOcupacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seguraOsComandosEnquantoCorre()
    {
        QList<bool> mostrados;
        OcupacaoJanela ocupacao([&](bool ocupada) { mostrados << ocupada; });
        QProgressBar barra;
        bool correu = false, segunda = false;
        ocupacao.executa(&barra, [&](const Execucao &ex) {
            correu = true;
            QVERIFY(ocupacao.ocupada());
            QVERIFY(AcaoLonga::emAndamento());
            QCOMPARE(mostrados, QList<bool>{true});
            // Leaves 3 of 7 on the bar, read back after the run.
            ex.progresso(3, 7);
            ex.pulso();
            // a click that reaches the window meanwhile finds it busy
            ocupacao.executa(&barra, [&](const Execucao &) { segunda = true; });
        });
        QVERIFY(correu);
        QVERIFY(!segunda);
        QVERIFY(!ocupacao.ocupada());
        QVERIFY(!AcaoLonga::emAndamento());
        // The refused second call adds no report of its own.
        QCOMPARE(mostrados, (QList<bool>{true, false}));
        QCOMPARE(barra.maximum(), 7);
        QCOMPARE(barra.value(), 3);
    }

    // An action that fails is reported and frees the window all the same.
    void erroLiberaAJanela()
    {
        GravadorDialogos gravador;
        // Installed before the action runs, so the error's text reaches the recorder.
        const DialogosInstalados instalados(&gravador);
        QList<bool> mostrados;
        OcupacaoJanela ocupacao([&](bool ocupada) { mostrados << ocupada; });
        QProgressBar barra;
        ocupacao.executa(&barra, [](const Execucao &) { throw Erro(QStringLiteral("arquivo ilegível")); });
        QCOMPARE(gravador.textos(), QStringList{QStringLiteral("arquivo ilegível")});
        QVERIFY(!ocupacao.ocupada());
        QCOMPARE(mostrados, (QList<bool>{true, false}));
        bool correu = false;
        ocupacao.executa(&barra, [&](const Execucao &) { correu = true; });
        QVERIFY(correu);
    }
};

// QProgressBar is a widget and needs a QApplication.
QTEST_MAIN(TstOcupacao)
#include "tst_ocupacao.moc"
