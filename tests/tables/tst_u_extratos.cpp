#include "banco_teste.h"
#include "fixtures_pgdas.h"

#include "janelas/janelas_ui.h"
#include "janelas/seletor_arquivo_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "tables/janelas/u_colar_rbt12.h"
#include "tables/janelas/uFrmSimplesCliente.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using fixturesPgdas::Extrato;

// The rates window: "IMPORTAR EXTRATOS PGDAS-D" and "COLAR RBT12", and the list
// with each month's RBT12 and where its rates came from.
class TstUExtratos : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    std::unique_ptr<QTemporaryDir> pasta;

    QStringList naLista(TFrmSimplesCliente &w)
    {
        auto *l = filho<QTableWidget>(&w, "ListView1");
        QStringList r;
        for (int i = 0; i < l->rowCount(); ++i) {
            QStringList c;
            for (int k : {0, 1, 2, 3, 4, 6, 7}) c << l->item(i, k)->text();
            r << c.join(u'|');
        }
        return r;
    }

    QStringList umAno()
    {
        QStringList r;
        for (int m = 1; m <= 12; ++m) {
            Extrato e;
            e.ano = QStringLiteral("2025");
            e.mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const QString v = QStringLiteral("%1.000,00").arg(400 + m * 10);
            e.rbt12 = {v, QStringLiteral("0,00"), v};
            e.pagamento = QStringLiteral("20/%1/2025").arg(m == 12 ? 12 : m + 1, 2, 10, QLatin1Char('0'));
            const QString c = pasta->filePath(QStringLiteral("PGDASD-EXTRATO-%1.pdf").arg(e.declaracao()));
            if (!fixturesPgdas::gravaPdf(c, e)) qFatal("pdf");
            r << c;
        }
        return r;
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        pasta = std::make_unique<QTemporaryDir>();
        banco->executa("insert into PERICIA (ID, TITULO) values (7, 'sete')");
        banco->projeto.tornaCorrente(7, QStringLiteral("PIS/COFINS"));
    }
    void cleanup()
    {
        defineExibidorModal({});
        defineSeletorArquivos({});
        defineSeletorPasta({});
        banco.reset();
        pasta.reset();
    }

    void importaUmAnoPelaPasta()
    {
        umAno();
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2025', '03', 0.5, 2)");
        defineSeletorPasta([&](QWidget *, const QString &) { return pasta->path(); });
        banco->gravador.respostas.enqueue(Resposta::Nao);
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        filho<QAction>(&w, "actPastaExtratos")->trigger();
        const QStringList t = banco->gravador.textos();
        QCOMPARE(t.size(), 2);
        QVERIFY2(t[0].contains(QStringLiteral("03/2025: COFINS% 2 e PIS% 0,5 gravadas")), qPrintable(t[0]));
        QVERIFY2(t[1].startsWith(QStringLiteral("Extratos lidos: 12 arquivo(s).\nPeríodos gravados: 12 (novos: 12;")),
                 qPrintable(t[1]));
        QVERIFY(t[1].contains(QStringLiteral("Alíquotas preenchidas: 11; substituídas: 0; mantidas por serem diferentes: 1.")));
        const QStringList l = naLista(w);
        QCOMPARE(l.size(), 12);
        QVERIFY(l.contains(QStringLiteral("03|2025|2|0,5|2,50|430.000,00|DIGITADA")));
        // 410.000,00: bracket 3, effective (38.950 - 13.860) / 410.000 = 6,1195 %
        QVERIFY2(l.contains(QStringLiteral("01|2025|0,78|0,17|0,95|410.000,00|EXTRATO")), qPrintable(l.join(u'\n')));
        QVERIFY(filho<QProgressBar>(&w, "pbExtratos")->isHidden());
    }

    void importaArquivosSubstituindo()
    {
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2026', '08', 0.2, 0.9)");
        Extrato e;
        const QString c = pasta->filePath(QStringLiteral("a.pdf"));
        QVERIFY(fixturesPgdas::gravaPdf(c, e));
        QFile ruim(pasta->filePath(QStringLiteral("b.pdf")));
        QVERIFY(ruim.open(QIODevice::WriteOnly));
        ruim.write("x");
        ruim.close();
        defineSeletorArquivos([&](QWidget *, const QString &, const QString &, const QString &) {
            return QStringList{c, ruim.fileName()};
        });
        banco->gravador.respostas.enqueue(Resposta::Sim);
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        filho<QAction>(&w, "actArquivosPdf")->trigger();
        QCOMPARE(banco->gravador.registros.size(), 2);
        QCOMPARE(banco->gravador.registros[1].estilo, Estilo::Aviso);
        QVERIFY(banco->gravador.registros[1].texto.contains(QStringLiteral("b.pdf: não é um arquivo PDF")));
        QCOMPARE(naLista(w), QStringList{"08|2026|0,88|0,19|1,07|528.600,95|EXTRATO"});
    }

    void semProjetoNemArquivo()
    {
        banco->projeto.limpa();
        int pedidos = 0;
        defineSeletorPasta([&](QWidget *, const QString &) {
            ++pedidos;
            return pasta->path();
        });
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        filho<QAction>(&w, "actPastaExtratos")->trigger();
        QCOMPARE(pedidos, 0);
        QCOMPARE(banco->gravador.textos(), QStringList{"Não existe projeto selecionado"});
        banco->gravador.limpa();
        banco->projeto.tornaCorrente(7);
        filho<QAction>(&w, "actPastaExtratos")->trigger();
        QCOMPARE(banco->gravador.textos(), QStringList{"Nenhum arquivo PDF encontrado."});
    }

    void colaRbt12()
    {
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2017', '12', 0.28, 1.16)");
        QStringList previa;
        QString situacao;
        bool gravarAntes = true;
        defineExibidorModal([&](QDialog *d) {
            auto *c = qobject_cast<TFrmColarRbt12 *>(d);
            if (!c) qFatal("not the paste dialog");
            filho<QPlainTextEdit>(c, "edtLista")->setPlainText(QStringLiteral("12/2017;1.100.000,00\n01/2018\t500.000,00\n"));
            gravarAntes = filho<QPushButton>(c, "btnGravar")->isEnabled();
            filho<QPushButton>(c, "btnPrevia")->click();
            auto *g = filho<QTableWidget>(c, "gridPrevia");
            for (int i = 0; i < g->rowCount(); ++i) {
                QStringList l;
                for (int k = 0; k < 5; ++k) l << g->item(i, k)->text();
                previa << l.join(u'|');
            }
            situacao = filho<QLabel>(c, "lblSituacao")->text();
            filho<QPushButton>(c, "btnGravar")->click();
            return c->result();
        });
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        filho<QPushButton>(&w, "btnColarRbt12")->click();
        QVERIFY(!gravarAntes);
        QCOMPARE(previa, (QStringList{"12/2017|1.100.000,00|1,16|0,28|igual às gravadas",
                                      "01/2018|500.000,00|0,86|0,19|alíquotas novas"}));
        QCOMPARE(situacao, QStringLiteral("2 período(s) na prévia. Confira e clique em GRAVAR."));
        QCOMPARE(banco->gravador.textos().size(), 1);
        QVERIFY(banco->gravador.textos()[0].startsWith(QStringLiteral("Lista de RBT12: 2 período(s) gravado(s).")));
        QCOMPARE(naLista(w), (QStringList{"12|2017|1,16|0,28|1,44|1.100.000,00|LISTA RBT12",
                                          "01|2018|0,86|0,19|1,05|500.000,00|LISTA RBT12"}));
    }

    void colaRbt12ComLinhaRuim()
    {
        bool gravar = true;
        defineExibidorModal([&](QDialog *d) {
            auto *c = qobject_cast<TFrmColarRbt12 *>(d);
            filho<QPlainTextEdit>(c, "edtLista")->setPlainText(QStringLiteral("01/2026;100.000,00\n02/2026;1,2,3\n"));
            filho<QPushButton>(c, "btnPrevia")->click();
            gravar = filho<QPushButton>(c, "btnGravar")->isEnabled();
            filho<QPushButton>(c, "btnGravar")->click();
            return int(QDialog::Rejected);
        });
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        filho<QPushButton>(&w, "btnColarRbt12")->click();
        QVERIFY(!gravar);
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].texto,
                 QStringLiteral("Lista recusada, nada foi gravado.\nLinha 2: RBT12 inválido, use 1.234,56 (\"02/2026;1,2,3\")"));
        QCOMPARE(banco->conta(QStringLiteral("PGDAS")), 0);
        QCOMPARE(banco->conta(QStringLiteral("FATURAMENTO")), 0);
    }
};

QTEST_MAIN(TstUExtratos)
#include "tst_u_extratos.moc"
