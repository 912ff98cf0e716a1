#include "banco_teste.h"
#include "base/plataforma.h"
#include "servidor_teste.h"

#include "base/download.h"
#include "tools/atualizacao.h"
#include "tools/janelas/u_atualizador.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(caminho));
    f.write(dados);
}

QByteArray sha256(const QByteArray &dados) { return QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex(); }

const QByteArray INSTALADOR = "#!/bin/sh\necho ok > \"$(dirname \"$0\")/instalador-rodou\"\n";

}

// The update window against a server on 127.0.0.1, with the program's folder,
// the tabs folder, the process start and the program's end all stand-ins.
class TstAtualizador : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    std::unique_ptr<ServidorTeste> servidor;
    std::unique_ptr<QTemporaryDir> programa;
    QString tabs;
    QStringList iniciados;
    QList<int> encerramentos;

    QString caminhoInstalador() const { return tabs + atualizacao::nomeInstalador(); }

    // The program's own executable, with or without its version stamp.
    void executavel(const QByteArray &conteudo)
    {
        grava(programa->filePath(QFileInfo(arquivoProgramaNome()).fileName()), conteudo);
    }
    static QString arquivoProgramaNome()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("quiranto.exe");
#else
        return QStringLiteral("quiranto");
#endif
    }

    QString texto(TFAtualizador &j, const char *nome) { return filho<QLabel>(&j, nome)->text(); }

    // What QAccessible gives for a value: its name, and the one caption labelling
    // it. An empty value reads as its caption (Qt's own fallback to the buddy's label).
    static void lidoComLegenda(QLabel *valor, const QString &lido, const QString &legenda)
    {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(valor);
        QVERIFY(i);
        QCOMPARE(i->text(QAccessible::Name), lido.isEmpty() ? legenda : lido);
        const auto rotulos = i->relations(QAccessible::Label);
        QCOMPARE(rotulos.size(), 1);
        QCOMPARE(rotulos[0].first->text(QAccessible::Name), legenda);
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        servidor = std::make_unique<ServidorTeste>();
        qputenv("QUIRANTO_SITE", servidor->endereco().toUtf8());
        programa = std::make_unique<QTemporaryDir>();
        tabs = programa->path() + QStringLiteral("/tabs/");
        definePastaTabs(tabs);
        iniciados.clear();
        encerramentos.clear();
        defineIniciadorPrograma([this](const QString &p) {
            iniciados << p;
            return true;
        });
        defineEncerramentoPrograma([this](int codigo) { encerramentos << codigo; });
    }
    void cleanup()
    {
        defineIniciadorPrograma({});
        defineEncerramentoPrograma({});
        defineAbridorEndereco({});
        definePastaTabs(QString());
        qunsetenv("QUIRANTO_SITE");
        servidor.reset();
        banco.reset();
    }

    void versoes_data()
    {
        QTest::addColumn<QByteArray>("programa");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("disponivel");
        const QByteArray selado = QByteArray(100, 'x') + seloVersao(2, 1, 0, 15);
        QTest::newRow("com versão") << selado << QByteArray("2.1.0.16\n") << "2.1.0.15" << "2.1.0.16";
        QTest::newRow("executável sem versão") << QByteArray(100, 'x') << QByteArray("2.1.0.16") << "" << "2.1.0.16";
        QTest::newRow("só a primeira linha") << selado << QByteArray("2.1.0.16\r\n" + sha256("x") + "\nmais\n")
                                             << "2.1.0.15" << "2.1.0.16";
        QTest::newRow("arquivo vazio") << selado << QByteArray() << "2.1.0.15" << "";
    }
    void versoes()
    {
        QFETCH(QByteArray, programa);
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, atual);
        QFETCH(QString, disponivel);
        executavel(programa);
        servidor->serve(QStringLiteral("/download/file.txt"), arquivo);
        TFAtualizador janela(nullptr, this->programa->path());
        QCOMPARE(texto(janela, "lblVersaoAtual"), QStringLiteral("VS"));
        QCOMPARE(texto(janela, "lblVersaoDisponivel"), QStringLiteral("V.S"));
        janela.show();
        QCOMPARE(texto(janela, "lblVersaoAtual"), atual);
        QCOMPARE(texto(janela, "lblVersaoDisponivel"), disponivel);
        QCOMPARE(texto(janela, "lblStatus"), QString());
        QCOMPARE(banco->gravador.textos(), QStringList());
        // a screen reader reads each version, and its caption through the caption's buddy
        lidoComLegenda(filho<QLabel>(&janela, "lblVersaoAtual"), atual, QStringLiteral("SUA VERSÃO ATUAL"));
        lidoComLegenda(filho<QLabel>(&janela, "lblVersaoDisponivel"), disponivel, QStringLiteral("VERSÃO DISPONÍVEL"));
    }

    // A failed download says "erro" and why, keeps "V.S", and never shows the
    // file.txt of an earlier download in its place.
    void versaoNaoBaixada()
    {
        executavel(QByteArray(10, 'x') + seloVersao(1, 0, 0, 3));
        QDir().mkpath(tabs);
        grava(tabs + QStringLiteral("file.txt"), "9.9.9.9\n");
        servidor->serve(QStringLiteral("/download/file.txt"), "não achei", 404);
        TFAtualizador janela(nullptr, programa->path());
        janela.show();
        QCOMPARE(texto(janela, "lblVersaoAtual"), QStringLiteral("1.0.0.3"));
        QCOMPARE(texto(janela, "lblVersaoDisponivel"), QStringLiteral("V.S"));
        QCOMPARE(banco->gravador.registros.size(), 1);
        const QString msg = banco->gravador.ultimoTexto();
        QVERIFY2(msg.startsWith(QStringLiteral("erro")) && msg.contains(QStringLiteral("404")), qPrintable(msg));
    }

    void instalador_data()
    {
        QTest::addColumn<QByteArray>("arquivoVersao");
        QTest::addColumn<int>("statusInstalador");
        QTest::addColumn<bool>("inicia");
        QTest::addColumn<QString>("mensagem");
        const QByteArray certo = sha256(INSTALADOR);
        QTest::newRow("hash confere") << QByteArray("2.1.0.16\n" + certo + "\n") << 200 << true << textosAtualizador::FECHANDO;
        QTest::newRow("hash em maiúsculas") << QByteArray("2.1.0.16\r\n" + certo.toUpper()) << 200 << true
                                            << textosAtualizador::FECHANDO;
        QTest::newRow("versões iguais também baixa") << QByteArray("2.1.0.15\n" + certo) << 200 << true
                                                     << textosAtualizador::FECHANDO;
        QTest::newRow("hash errado") << QByteArray("2.1.0.16\n" + sha256("outro")) << 200 << false
                                     << textosAtualizador::NAO_VERIFICADA;
        QTest::newRow("sem linha de hash") << QByteArray("2.1.0.16\n") << 200 << false << textosAtualizador::NAO_VERIFICADA;
        QTest::newRow("hash cortado") << QByteArray("2.1.0.16\n" + certo.left(63)) << 200 << false
                                      << textosAtualizador::NAO_VERIFICADA;
        QTest::newRow("instalador 404") << QByteArray("2.1.0.16\n" + certo) << 404 << false
                                        << textosAtualizador::ADMINISTRADOR;
    }
    void instalador()
    {
        QFETCH(QByteArray, arquivoVersao);
        QFETCH(int, statusInstalador);
        QFETCH(bool, inicia);
        QFETCH(QString, mensagem);
        executavel(QByteArray(10, 'x') + seloVersao(2, 1, 0, 15));
        // an installer left by an earlier download must never be started instead
        QDir().mkpath(tabs);
        grava(caminhoInstalador(), "antigo");
        servidor->serve(QStringLiteral("/download/file.txt"), arquivoVersao);
        servidor->serve(atualizacao::caminhoInstalador(), INSTALADOR, statusInstalador);
        TFAtualizador janela(nullptr, programa->path());
        janela.show();
        banco->gravador.limpa();

        filho<QPushButton>(&janela, "btnDownload")->click();
        QCOMPARE(banco->gravador.registros.size(), 1);
        QVERIFY2(banco->gravador.ultimoTexto().endsWith(mensagem), qPrintable(banco->gravador.ultimoTexto()));
        if (inicia) {
            QCOMPARE(iniciados, QStringList{caminhoInstalador()});
            QCOMPARE(encerramentos, QList<int>{0});
            QVERIFY(QFileInfo(caminhoInstalador()).isExecutable());
            QFile f(caminhoInstalador());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), INSTALADOR);
        } else {
            QCOMPARE(iniciados, QStringList());
            QCOMPARE(encerramentos, QList<int>());
            if (statusInstalador == 200) {
                // the unverified download is gone
                QVERIFY(!QFile::exists(caminhoInstalador()));
            } else {
                QVERIFY(banco->gravador.ultimoTexto().startsWith(QStringLiteral("erro")));
                // the leftover is neither replaced nor made runnable (on Windows
                // a file runs by its name, with no permission to hold it back)
                QFile f(caminhoInstalador());
                QVERIFY(!f.exists() || (f.open(QIODevice::ReadOnly) && f.readAll() == "antigo"));
                if (plataforma::nomeExecutavel(QStringLiteral("update")) == QStringLiteral("update"))
                    QVERIFY(!QFileInfo(caminhoInstalador()).isExecutable());
            }
        }
    }

    // Without a version file there is no hash: nothing downloaded is started.
    void semArquivoDeVersaoNadaInicia()
    {
        servidor->serve(QStringLiteral("/download/file.txt"), "", 500);
        servidor->serve(atualizacao::caminhoInstalador(), INSTALADOR);
        TFAtualizador janela(nullptr, programa->path());
        janela.show();
        filho<QPushButton>(&janela, "btnDownload")->click();
        QCOMPARE(iniciados, QStringList());
        QCOMPARE(banco->gravador.ultimoTexto(), textosAtualizador::NAO_VERIFICADA);
        QVERIFY(!QFile::exists(caminhoInstalador()));
    }

    void instaladorQueNaoIniciaMantemOPrograma()
    {
        servidor->serve(QStringLiteral("/download/file.txt"), "2\n" + sha256(INSTALADOR));
        servidor->serve(atualizacao::caminhoInstalador(), INSTALADOR);
        defineIniciadorPrograma([](const QString &) { return false; });
        TFAtualizador janela(nullptr, programa->path());
        janela.show();
        filho<QPushButton>(&janela, "btnDownload")->click();
        QCOMPARE(banco->gravador.registros.last().origem, GravadorDialogos::Origem::Erro);
        QCOMPARE(encerramentos, QList<int>());
    }

#ifdef Q_OS_UNIX
    // The real start: the checked file is executable and runs on its own.
    void instaladorRodaDeVerdade()
    {
        servidor->serve(QStringLiteral("/download/file.txt"), "2\n" + sha256(INSTALADOR));
        servidor->serve(atualizacao::caminhoInstalador(), INSTALADOR);
        defineIniciadorPrograma({});
        TFAtualizador janela(nullptr, programa->path());
        janela.show();
        filho<QPushButton>(&janela, "btnDownload")->click();
        QCOMPARE(encerramentos, QList<int>{0});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tabs + QStringLiteral("instalador-rodou")), 20000);
    }
#endif

    void siteOficialNoNavegador()
    {
        servidor->serve(QStringLiteral("/download/file.txt"), "1");
        QUrl aberto;
        defineAbridorEndereco([&](const QUrl &u) {
            aberto = u;
            return true;
        });
        TFAtualizador janela(nullptr, programa->path());
        filho<QPushButton>(&janela, "btnSite")->click();
        QCOMPARE(aberto, QUrl(servidor->endereco() + u'/'));
        QCOMPARE(servidor->pedidos(QStringLiteral("/download/file.txt")), 0);
    }
};

QTEST_MAIN(TstAtualizador)
#include "tst_atualizador.moc"
