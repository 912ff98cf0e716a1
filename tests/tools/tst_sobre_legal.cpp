#include "banco_teste.h"
#include "base/plataforma.h"

#include "principal/u_pai.h"
#include "tools/janelas/u_legal.h"
#include "tools/janelas/u_sobre.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QAccessible>
#include <QToolButton>

class TstSobreLegal : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

private Q_SLOTS:
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup()
    {
        defineExibidorModal({});
        banco.reset();
    }

    void sobreMostraOsTitulos()
    {
        QTemporaryDir programa;
        QFile exe(programa.filePath(plataforma::nomeExecutavel(QStringLiteral("quiranto"))));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write(QByteArray(64, 'x') + seloVersao(2, 1, 0, 15));
        exe.close();
        TFSobre sobre(nullptr, programa.path());
        QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o Sistema"));
        QCOMPARE(filho<QLabel>(&sobre, "lblProjeto")->text(), QStringLiteral("PROJETO QUIRANTO {PIS/COFINS}"));
        QVERIFY(filho<QLabel>(&sobre, "lblEdicao")->text().startsWith(QStringLiteral("QUIRANTO {PIS/COFINS}")));
        QVERIFY(filho<QLabel>(&sobre, "lblVersao")->text().contains(QStringLiteral("{2.1.0.15}")));
        QVERIFY(!(sobre.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(sobre.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(sobre.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void soFecharFechaOSobre_data()
    {
        QTest::addColumn<QString>("tentativa");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("fechar da janela") << "close";
        QTest::newRow("reject") << "reject";
    }
    void soFecharFechaOSobre()
    {
        QFETCH(QString, tentativa);
        TFSobre sobre;
        sobre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sobre));
        const QSize tamanho = sobre.size();
        if (tentativa == QLatin1String("esc")) QTest::keyClick(&sobre, Qt::Key_Escape);
        else if (tentativa == QLatin1String("close")) sobre.close();
        else sobre.reject();
        QVERIFY(sobre.isVisible());
        QCOMPARE(sobre.size(), tamanho);

        filho<QPushButton>(&sobre, "btnFechar")->click();
        QVERIFY(!sobre.isVisible());
        QCOMPARE(sobre.result(), int(QDialog::Rejected));
    }

    // The main window's menu opens the box through the modal seam.
    void menuAbreOSobre()
    {
        QTemporaryDir programa;
        TFPai pai(programa.path());
        QString mostrado;
        defineExibidorModal([&](QDialog *d) {
            mostrado = d->windowTitle();
            return 0;
        });
        auto *acao = pai.findChild<QAction *>(QStringLiteral("actSobre"));
        QVERIFY(acao->isEnabled());
        acao->trigger();
        QCOMPARE(mostrado, QStringLiteral("Sobre o Sistema"));
    }

    void paginasNaOrdemAbrindoNaUltima()
    {
        TFLegal legal;
        QCOMPARE(legal.windowTitle(), QStringLiteral("Base Legal"));
        const QStringList esperadas = {"Lei", "Consulta 2017", "Consulta 2016", "Consulta 2010", "Consulta 2012",
                                       "Licença do software e direitos"};
        QStringList titulos;
        for (int i = 0; i < legal.quantidadePaginas(); ++i) titulos << legal.tituloPagina(i);
        QCOMPARE(titulos, esperadas);
        QCOMPARE(legal.paginaAtual(), esperadas.size() - 1);
        filho<QToolButton>(&legal, "aba_pgLei")->click();
        QCOMPARE(legal.paginaAtual(), 0);
    }

    // Through QAccessible, as a screen reader meets them: page tabs in a page tab
    // list, named by their captions, the current one selected, switched by press.
    void abasLidasComoAbas()
    {
        TFLegal legal;
        legal.show();
        QAccessibleInterface *lei = QAccessible::queryAccessibleInterface(filho<QToolButton>(&legal, "aba_pgLei"));
        QVERIFY(lei);
        QCOMPARE(lei->role(), QAccessible::PageTab);
        QCOMPARE(lei->text(QAccessible::Name), QStringLiteral("Lei"));
        QVERIFY(!lei->state().selected);
        QAccessibleInterface *lista = lei->parent();
        QCOMPARE(lista->role(), QAccessible::PageTabList);
        QStringList abas;
        for (int i = 0; i < lista->childCount(); ++i) {
            QCOMPARE(lista->child(i)->role(), QAccessible::PageTab);
            abas << lista->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(abas, (QStringList{"Lei", "Consulta 2017", "Consulta 2016", "Consulta 2010", "Consulta 2012",
                                    "Licença do software e direitos"}));
        QVERIFY(lista->child(5)->state().selected);
        QVERIFY(lei->actionInterface());
        QVERIFY(lei->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        lei->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(legal.paginaAtual(), 0);
        QVERIFY(lei->state().selected);
        QVERIFY(!lista->child(5)->state().selected);
    }

    void paginasFormatadasSoLeitura_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("formatada");
        QTest::newRow("Lei") << 0 << false;
        QTest::newRow("Consulta 2017") << 1 << true;
        QTest::newRow("Consulta 2016") << 2 << false;
        QTest::newRow("Consulta 2010") << 3 << false;
        QTest::newRow("Consulta 2012") << 4 << false;
        QTest::newRow("Licença") << 5 << true;
    }
    void paginasFormatadasSoLeitura()
    {
        QFETCH(int, indice);
        QFETCH(bool, formatada);
        TFLegal legal;
        QWidget *p = legal.pagina(indice);
        if (formatada) {
            auto *t = qobject_cast<QTextBrowser *>(p);
            QVERIFY(t);
            QVERIFY(t->isReadOnly());
            QVERIFY(!t->toPlainText().isEmpty());
        } else {
            auto *t = qobject_cast<QPlainTextEdit *>(p);
            QVERIFY(t);
            QVERIFY(!t->isReadOnly());
            QVERIFY(!t->toPlainText().isEmpty());
        }
    }

    // The rule and its legal basis as the program cites them.
    void leiCitaABaseLegal()
    {
        TFLegal legal;
        const QString lei = qobject_cast<QPlainTextEdit *>(legal.pagina(0))->toPlainText();
        for (const char *trecho : {"art. 18, § 4º, inciso IV", "Lei Complementar nº 123", "Lei Complementar nº 128",
                                   "§ 4º-A, inciso I", "Lei Complementar nº 147"})
            QVERIFY2(lei.contains(QString::fromUtf8(trecho)), trecho);
        const QString consulta = qobject_cast<QTextBrowser *>(legal.pagina(1))->toPlainText();
        QVERIFY(consulta.contains(QStringLiteral("Solução de Consulta Cosit nº 225")));
    }

    // The last page shows the repository's LICENSE, word for word.
    void licencaEhOArquivoLicense()
    {
        QFile f(QStringLiteral(QUIRANTO_SOURCE_DIR) + QStringLiteral("/LICENSE"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString license = QString::fromUtf8(f.readAll()).trimmed();
        QVERIFY(license.startsWith(QStringLiteral("MIT License")));
        TFLegal legal;
        const QString pagina = qobject_cast<QTextBrowser *>(legal.pagina(5))->toPlainText();
        QVERIFY(pagina.contains(license));
        // after it, the licence poppler puts on the program as distributed, and its sources
        const qsizetype depois = pagina.indexOf(license) + license.size();
        for (const char *trecho : {"GNU GPL versão 3", "poppler", "GNU LGPL", "domínio público", "Código-fonte:",
                                   "https://www.quiranto.com.br", "pacotes-fonte do Debian 12"})
            QVERIFY2(pagina.indexOf(QString::fromUtf8(trecho), depois) > 0, trecho);
    }

    // Narrow, the tabs take more than one row, and none of them is cut.
    void abasQuebramEmLinhas()
    {
        TFLegal legal;
        legal.resize(900, 500);
        legal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&legal));
        auto *primeira = filho<QToolButton>(&legal, "aba_pgLei");
        auto *ultima = filho<QToolButton>(&legal, "aba_pgLicenca");
        QCOMPARE(ultima->y(), primeira->y());
        legal.resize(320, 500);
        QApplication::processEvents();
        QVERIFY(ultima->y() > primeira->y());
        for (auto *aba : legal.findChildren<QToolButton *>()) {
            if (!aba->objectName().startsWith(QStringLiteral("aba_"))) continue;
            QVERIFY2(aba->geometry().right() < aba->parentWidget()->width(), qPrintable(aba->text()));
        }
    }

    void fechaPelaFaixaNaJanelaPrincipal()
    {
        QTemporaryDir programa;
        TFPai pai(programa.path());
        auto *acao = pai.findChild<QAction *>(QStringLiteral("actBaseLegal"));
        QVERIFY(acao->isEnabled());
        acao->trigger();
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(pai.pageControl()->tabText(0), QStringLiteral("Base Legal"));
        filho<QToolButton>(pai.janelaDaAba(0), "btnFecharJanela")->click();
        QApplication::processEvents();
        QCOMPARE(pai.pageControl()->count(), 0);
    }
};

QTEST_MAIN(TstSobreLegal)
#include "tst_sobre_legal.moc"
