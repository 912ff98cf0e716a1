#include "janelas/dialogos_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QMessageBox *caixaVisivel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible()) return b;
    return nullptr;
}

// What the live box showed before it was answered.
struct Vista {
    bool apareceu = false;
    bool fechouComAResposta = true;
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons botoes;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
    QStringList rotulos;
};

// Runs `chamada` (which shows a modal box) while a timer looks for the box, notes
// what it shows and answers it with `responde`. A box the answer does not close
// is hidden on the next tick, and the timer gives up after a few seconds, so a
// wrong box fails the test instead of hanging it.
Vista observa(const std::function<void(QMessageBox *)> &responde, const std::function<void()> &chamada)
{
    Vista v;
    QTimer relogio;
    relogio.setInterval(5);
    int voltas = 0;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (++voltas > 1000) {
            relogio.stop();
            return;
        }
        QMessageBox *box = caixaVisivel();
        if (!box) return;
        if (v.apareceu) {
            v.fechouComAResposta = false;
            box->hide();
            return;
        }
        v.apareceu = true;
        v.titulo = box->windowTitle();
        v.texto = box->text();
        v.icone = box->icon();
        v.botoes = box->standardButtons();
        if (box->defaultButton()) v.padrao = box->standardButton(box->defaultButton());
        for (QAbstractButton *b : box->buttons()) v.rotulos << b->text();
        v.rotulos.sort();
        responde(box);
    });
    relogio.start();
    chamada();
    relogio.stop();
    return v;
}

std::function<void(QMessageBox *)> acao(const QString &nome)
{
    if (nome == u"esc") return [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); };
    if (nome == u"fechar") return [](QMessageBox *b) { b->close(); };
    if (nome == u"sim") return [](QMessageBox *b) { QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton); };
    if (nome == u"ok") return [](QMessageBox *b) { QTest::mouseClick(b->button(QMessageBox::Ok), Qt::LeftButton); };
    qFatal("unknown answer %s", qPrintable(nome));
}

}

Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(Resposta)

class TstDialogosQt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { defineTituloAplicacao(QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.0.1}")); }

    // chamada: "caixa" (message box with the style), "tipo" (kind-captioned
    // message), "pergunta" (kind-captioned Yes/No), "simples" (plain message).
    void caixaAoVivo_data()
    {
        QTest::addColumn<QString>("chamada");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QMessageBox::Icon>("icone");
        QTest::addColumn<bool>("simNao");
        QTest::addColumn<Resposta>("esperada");

        const QString q01 = QStringLiteral("Quiranto 0.1");
        const auto ok = Resposta::Ok;
        QTest::newRow("16 erro") << "caixa" << 16 << "esc" << q01 << QMessageBox::Critical << false << ok;
        QTest::newRow("48 aviso") << "caixa" << 48 << "esc" << q01 << QMessageBox::Warning << false << ok;
        QTest::newRow("64 informação") << "caixa" << 64 << "ok" << q01 << QMessageBox::Information << false << ok;
        QTest::newRow("36 Esc") << "caixa" << 36 << "esc" << q01 << QMessageBox::Question << true << Resposta::Nao;
        QTest::newRow("36 Sim") << "caixa" << 36 << "sim" << q01 << QMessageBox::Question << true << Resposta::Sim;
        QTest::newRow("52 Esc") << "caixa" << 52 << "esc" << q01 << QMessageBox::Warning << true << Resposta::Nao;
        QTest::newRow("52 fechar") << "caixa" << 52 << "fechar" << q01 << QMessageBox::Warning << true << Resposta::Nao;
        QTest::newRow("52 Sim") << "caixa" << 52 << "sim" << q01 << QMessageBox::Warning << true << Resposta::Sim;
        QTest::newRow("mensagem 0") << "tipo" << 0 << "esc" << "ATENÇÃO" << QMessageBox::Warning << false << ok;
        QTest::newRow("mensagem 1") << "tipo" << 1 << "esc" << "ERRO" << QMessageBox::Critical << false << ok;
        QTest::newRow("mensagem 2") << "tipo" << 2 << "esc" << "INFORMAÇÃO" << QMessageBox::Information << false << ok;
        // a confirmation kind keeps its question icon but has only OK
        QTest::newRow("mensagem 3") << "tipo" << 3 << "esc" << "CONFIRMAÇÃO" << QMessageBox::Question << false << ok;
        QTest::newRow("pergunta Esc") << "pergunta" << 3 << "esc" << "CONFIRMAÇÃO" << QMessageBox::Question << true << Resposta::Nao;
        QTest::newRow("pergunta fechar") << "pergunta" << 0 << "fechar" << "ATENÇÃO" << QMessageBox::Warning << true << Resposta::Nao;
        QTest::newRow("pergunta Sim") << "pergunta" << 3 << "sim" << "CONFIRMAÇÃO" << QMessageBox::Question << true << Resposta::Sim;
        QTest::newRow("simples") << "simples" << 0 << "esc" << "QUIRANTO - {PIS/COFINS} - Versão {1.0.0.1}"
                                 << QMessageBox::NoIcon << false << ok;
    }
    void caixaAoVivo()
    {
        QFETCH(QString, chamada);
        QFETCH(int, valor);
        QFETCH(QString, resposta);
        QFETCH(QString, titulo);
        QFETCH(QMessageBox::Icon, icone);
        QFETCH(bool, simNao);
        QFETCH(Resposta, esperada);

        DialogosQt servico;
        const QString texto = QStringLiteral("Você deseja continuar?");
        Resposta obtida = Resposta::Ok;
        const Vista v = observa(acao(resposta), [&] {
            if (chamada == u"caixa") obtida = servico.caixa(texto, QStringLiteral("Quiranto 0.1"), Estilo(valor));
            else if (chamada == u"tipo") obtida = servico.porTipo(texto, valor, false);
            else if (chamada == u"pergunta") obtida = servico.porTipo(texto, valor, true);
            else servico.simples(texto, tituloAplicacao());
        });
        QVERIFY(v.apareceu);
        QVERIFY2(v.fechouComAResposta, "the answer did not close the box");
        QCOMPARE(v.titulo, titulo);
        QCOMPARE(v.texto, texto);
        QCOMPARE(v.icone, icone);
        if (simNao) {
            QCOMPARE(v.botoes, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(v.padrao, QMessageBox::No);
            QCOMPARE(v.rotulos, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
        } else {
            QCOMPARE(v.botoes, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QCOMPARE(obtida, esperada);
    }

    void erroNaoTratadoAoVivo_data()
    {
        QTest::addColumn<bool>("encerrar");
        QTest::addColumn<bool>("continua");
        QTest::newRow("Esc continua") << false << true;
        QTest::newRow("Encerrar o programa") << true << false;
    }
    void erroNaoTratadoAoVivo()
    {
        QFETCH(bool, encerrar);
        QFETCH(bool, continua);
        DialogosQt servico;
        bool obtido = !continua;
        const Vista v = observa(
            [encerrar](QMessageBox *b) {
                if (!encerrar) {
                    QTest::keyClick(b, Qt::Key_Escape);
                    return;
                }
                for (QAbstractButton *botao : b->buttons())
                    if (botao->text() == u"&Encerrar o programa") QTest::mouseClick(botao, Qt::LeftButton);
            },
            [&] { obtido = servico.erroNaoTratado(QStringLiteral("disco cheio"), QStringLiteral("QUIRANTO")); });
        QVERIFY(v.apareceu);
        QVERIFY(v.fechouComAResposta);
        QCOMPARE(v.titulo, QStringLiteral("QUIRANTO"));
        QCOMPARE(v.texto, QStringLiteral("disco cheio"));
        QCOMPARE(v.icone, QMessageBox::Critical);
        QCOMPARE(v.rotulos, (QStringList{QStringLiteral("&Continuar"), QStringLiteral("&Encerrar o programa")}));
        QCOMPARE(obtido, continua);
    }
};

QTEST_MAIN(TstDialogosQt)
#include "tst_dialogos_qt.moc"
