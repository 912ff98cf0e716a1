// The "Tabela SELIC" window: the months in order, the download of the Banco
// Central's series from a local server, the file import checked whole, typed
// corrections, and a database without the table.
#include "banco_teste.h"
#include "servidor_teste.h"

#include "base/download.h"
#include "base/relogio.h"
#include "janelas/seletor_arquivo_ui.h"
#include "tables/janelas/u_selic.h"
#include "tables/selic.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
const QString CAMINHO_BCB = QStringLiteral("/dados/serie/bcdata.sgs.4390/dados");
}

class TstUSelic : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    QByteArray antes;

    QStringList naGrade(TFrmSelic &w)
    {
        auto *g = filho<QTableView>(&w, "gradeSelic");
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, 0).data().toString() + u'=' + g->model()->index(i, 1).data().toString() + u'/'
                     + g->model()->index(i, 2).data().toString();
        return r;
    }
    void clica(TFrmSelic &w, const char *botao) { filho<QPushButton>(&w, botao)->click(); }
    void grava(const QString &caminho, const QByteArray &b)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

private Q_SLOTS:
    void initTestCase() { antes = qgetenv("QUIRANTO_SELIC"); }
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        definePastaTabs(banco->pasta() + QStringLiteral("/tabs"));
        banco->executa("delete from SELIC");
        banco->executa("insert into SELIC (ANOMES, TAXA, DIGITADO) values ('202502', 0.99, 'N'), ('202501', 1.01, 'N')");
    }
    void cleanup()
    {
        definePastaTabs(QString());
        defineSeletorArquivo({});
        relogio::fixa(QDateTime());
        if (antes.isNull()) qunsetenv("QUIRANTO_SELIC");
        else qputenv("QUIRANTO_SELIC", antes);
        banco.reset();
    }

    void mostraEmOrdem()
    {
        TFrmSelic w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabela SELIC"));
        QCOMPARE(naGrade(w), (QStringList{"01/2025=1,01/NÃO", "02/2025=0,99/NÃO"}));
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): 2  -  último mês: 02/2025"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    // The current month is partial: only the closed months come in, the others stay.
    void baixar()
    {
        relogio::Fixo hoje(QDateTime(QDate(2025, 4, 20), QTime(10, 0)));
        ServidorTeste servidor;
        qputenv("QUIRANTO_SELIC", servidor.endereco().toUtf8());
        servidor.serve(CAMINHO_BCB, "\"data\";\"valor\"\r\n\"01/02/2025\";\"0,99\"\r\n\"01/03/2025\";\"0,96\"\r\n"
                                    "\"01/04/2025\";\"0,70\"\r\n");
        banco->executa("update SELIC set TAXA = 0.5, DIGITADO = 'S' where ANOMES = '202502'");
        TFrmSelic w;
        w.show();
        clica(w, "btnBaixar");
        QVERIFY2(banco->gravador.registros.isEmpty(), qPrintable(banco->gravador.textos().join(u'/')));
        QCOMPARE(servidor.pedidos(CAMINHO_BCB), 1);
        QCOMPARE(naGrade(w), (QStringList{"01/2025=1,01/NÃO", "02/2025=0,99/NÃO", "03/2025=0,96/NÃO"}));
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(),
                 QStringLiteral("Importação Finalizada com Sucesso: 2 mês(es), de 02/2025 a 03/2025, de Banco Central"));
        QVERIFY(!QFile::exists(pastaTabs() + QStringLiteral("selic_bcb.csv")));
    }

    void baixarComFalha_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("404") << 404 << QByteArray("nada") << "Falha no download de http://127.0.0.1:";
        QTest::newRow("página de erro") << 200 << QByteArray("<html>\n<p>manutenção</p>\n")
                                        << "Arquivo selic_bcb.csv, linha 2: \"<p>manutenção</p>\" não é um mês MM/AAAA.";
        QTest::newRow("só o mês corrente") << 200 << QByteArray("\"data\";\"valor\"\r\n\"01/04/2025\";\"0,70\"\r\n")
                                           << "O Banco Central não devolveu nenhum mês fechado da série.";
    }
    void baixarComFalha()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, motivo);
        relogio::Fixo hoje(QDateTime(QDate(2025, 4, 20), QTime(10, 0)));
        ServidorTeste servidor;
        qputenv("QUIRANTO_SELIC", servidor.endereco().toUtf8());
        servidor.serve(CAMINHO_BCB, corpo, status);
        TFrmSelic w;
        w.show();
        const QStringList grade = naGrade(w);
        clica(w, "btnBaixar");
        QCOMPARE(banco->gravador.registros.size(), 1);
        const auto r = banco->gravador.registros[0];
        QCOMPARE(r.estilo, Estilo::Erro);
        QVERIFY2(r.texto.startsWith(selic::MSG_DOWNLOAD_FALHOU + u'\n' + motivo), qPrintable(r.texto));
        QCOMPARE(naGrade(w), grade);
        QCOMPARE(banco->conta("SELIC"), 2);
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(), QStringLiteral("Nada foi alterado na tabela SELIC."));
    }

    void importarArquivo()
    {
        const QString bom = banco->pasta() + QStringLiteral("/selic.csv");
        const QString ruim = banco->pasta() + QStringLiteral("/ruim.csv");
        grava(bom, "MES/ANO;TAXA\n03/2025;0,96\n04/2025;1,06\n");
        grava(ruim, "MES/ANO;TAXA\n05/2025;1,14\n06/2025;1,1O\n");
        QString escolhido = ruim;
        defineSeletorArquivo([&](QWidget *, const QString &, const QString &, const QString &) { return escolhido; });
        TFrmSelic w;
        w.show();
        clica(w, "btnImportarArquivo");
        QCOMPARE(banco->gravador.textos(),
                 QStringList{selic::MSG_ARQUIVO_RECUSADO
                             + "\nArquivo ruim.csv, linha 3: taxa \"1,1O\" não é um número com vírgula decimal."});
        QCOMPARE(banco->conta("SELIC"), 2);
        banco->gravador.limpa();
        escolhido = bom;
        clica(w, "btnImportarArquivo");
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(naGrade(w), (QStringList{"01/2025=1,01/NÃO", "02/2025=0,99/NÃO", "03/2025=0,96/NÃO", "04/2025=1,06/NÃO"}));
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(),
                 QStringLiteral("Importação Finalizada com Sucesso: 2 mês(es), de 03/2025 a 04/2025, de selic.csv"));
    }

    void corrigirDigitando()
    {
        TFrmSelic w;
        w.show();
        auto *g = filho<QTableView>(&w, "gradeSelic");
        g->setCurrentIndex(g->model()->index(1, 0));
        QCOMPARE(filho<QLineEdit>(&w, "edtMes")->text(), QStringLiteral("02/2025"));
        QCOMPARE(filho<QLineEdit>(&w, "edtTaxa")->text(), QStringLiteral("0,99"));
        filho<QLineEdit>(&w, "edtTaxa")->setText(QStringLiteral("0,98"));
        clica(w, "btnSalvar");
        QCOMPARE(banco->gravador.textos(), QStringList{"Registro salvo com sucesso."});
        QCOMPARE(naGrade(w), (QStringList{"01/2025=1,01/NÃO", "02/2025=0,98/SIM"}));
        banco->gravador.limpa();

        clica(w, "btnNovo");
        filho<QLineEdit>(&w, "edtMes")->setText(QStringLiteral("01/2025"));
        filho<QLineEdit>(&w, "edtTaxa")->setText(QStringLiteral("1,00"));
        clica(w, "btnSalvar");
        QCOMPARE(banco->gravador.textos(), QStringList{selic::mensagem(selic::Resultado::MesRepetido)});
        banco->gravador.limpa();
        filho<QLineEdit>(&w, "edtMes")->setText(QStringLiteral("12/2024"));
        filho<QLineEdit>(&w, "edtTaxa")->setText(QStringLiteral("abc"));
        clica(w, "btnSalvar");
        QCOMPARE(banco->gravador.textos(), QStringList{selic::mensagem(selic::Resultado::TaxaInvalida)});
        banco->gravador.limpa();
        filho<QLineEdit>(&w, "edtTaxa")->setText(QStringLiteral("0,93"));
        clica(w, "btnSalvar");
        QCOMPARE(naGrade(w).first(), QStringLiteral("12/2024=0,93/SIM"));
        banco->gravador.limpa();

        clica(w, "btnNovo");
        clica(w, "btnExcluir");
        QCOMPARE(banco->gravador.textos(), QStringList{"Selecione na grade o mês a excluir."});
        banco->gravador.limpa();
        g->setCurrentIndex(g->model()->index(0, 0));
        clica(w, "btnExcluir");
        QCOMPARE(banco->gravador.textos(), QStringList{"Registro excluído com sucesso."});
        QCOMPARE(naGrade(w), (QStringList{"01/2025=1,01/NÃO", "02/2025=0,98/SIM"}));
    }
};

QTEST_MAIN(TstUSelic)
#include "tst_u_selic.moc"
