#include "banco_teste.h"
#include "servidor_teste.h"

#include "janelas/seletor_arquivo_ui.h"
#include "base/download.h"
#include "janelas/edit_data_ui.h"
#include "tables/janelas/u_mono.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QByteArray TITULO = "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\r\n";

QStringList naGrade(TFrmMONO &w)
{
    auto *g = filho<QTableView>(&w, "StringGrid1");
    QStringList l;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList c;
        for (int k = 0; k < 6; ++k) c << g->model()->index(r, k).data().toString();
        l << c.join(u'|');
    }
    return l;
}

QStringList digitados(BancoTeste &b)
{
    QSqlQuery q(b.modulo().cn());
    q.exec(QStringLiteral("select NCM,GRUPO from MONO where DIGITADO = 'S' order by ID"));
    QStringList l;
    while (q.next()) l << q.value(0).toString() + u'|' + q.value(1).toString();
    return l;
}

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(caminho));
    f.write(dados);
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

}

class TstUMono : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    QByteArray siteAntes;

    QString unica()
    {
        const auto &r = banco->gravador.registros;
        if (r.size() != 1) return QStringLiteral("<%1 mensagens: %2>").arg(r.size()).arg(banco->gravador.textos().join(u'/'));
        const QString t = QStringLiteral("%1|%2|%3").arg(r[0].texto, r[0].titulo).arg(int(r[0].estilo));
        banco->gravador.limpa();
        return t;
    }

    void seleciona(TFrmMONO &w, int linha)
    {
        auto *g = filho<QTableView>(&w, "StringGrid1");
        g->setCurrentIndex(g->model()->index(linha, 2));
    }

    void clica(TFrmMONO &w, const char *botao) { filho<QPushButton>(&w, botao)->click(); }

private Q_SLOTS:
    void initTestCase() { siteAntes = qgetenv("QUIRANTO_SITE"); }
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        definePastaTabs(banco->pasta() + QStringLiteral("/tabs"));
        banco->executa("delete from MONO");
        banco->executa("insert into MONO (NCM,GRUPO,INICIO,TERMINO,EX,EXCLUSO,DIGITADO) values "
                       "('30049099','longo','01/05/2008','','','N','N'),"
                       "(' 3004','com branco','01/05/2008','','',' S ','N'),"
                       "('3004','exato','01/01/2010','31/12/2020','01','S','S')");
    }
    void cleanup()
    {
        definePastaTabs(QString());
        defineSeletorArquivo({});
        confiaTambem({});
        if (siteAntes.isNull()) qunsetenv("QUIRANTO_SITE");
        else qputenv("QUIRANTO_SITE", siteAntes);
        banco.reset();
    }

    void mostraATabela()
    {
        TFrmMONO w;
        QCOMPARE(w.windowTitle(), QStringLiteral("NCM Monofásicos"));
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("QTDE REGISTRO(S):"));
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(), QStringLiteral("STATUS"));
        w.show();
        auto *g = filho<QTableView>(&w, "StringGrid1");
        QStringList titulos;
        for (int c = 0; c < g->model()->columnCount(); ++c) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"NCM", "GRUPO", "INICIO", "TERMINO", "EX", "EXCLUSO", "id"}));
        QVERIFY(!g->isColumnHidden(6));
        QCOMPARE(naGrade(w), (QStringList{"30049099|longo|01/05/2008|||N", " 3004|com branco|01/05/2008||| S ",
                                          "3004|exato|01/01/2010|31/12/2020|01|S"}));
        QCOMPARE(g->model()->index(2, 6).data().toString(),
                 banco->escalar("select ID from MONO where GRUPO = 'exato'").toString());
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): 3"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void selecionarCopiaALinha()
    {
        TFrmMONO w;
        w.show();
        seleciona(w, 1);
        QCOMPARE(filho<QLineEdit>(&w, "edtNCM")->text(), QStringLiteral(" 3004"));
        QCOMPARE(filho<QLineEdit>(&w, "edtGrupo")->text(), QStringLiteral("com branco"));
        QCOMPARE(filho<EditData>(&w, "edtInicio")->text(), QStringLiteral("01/05/2008"));
        QVERIFY(filho<QCheckBox>(&w, "chkExcluso")->isChecked());   // " S " trimmed
        seleciona(w, 2);
        QCOMPARE(filho<EditData>(&w, "edtTermino")->text(), QStringLiteral("31/12/2020"));
        QCOMPARE(filho<QLineEdit>(&w, "edtEX")->text(), QStringLiteral("01"));
        QCOMPARE(w.idSelecionado(), banco->escalar("select ID from MONO where GRUPO = 'exato'").toLongLong());
        seleciona(w, 0);
        QVERIFY(!filho<QCheckBox>(&w, "chkExcluso")->isChecked());
    }

    void buscar_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("grupo");
        QTest::newRow("exato, não o com branco nem o mais longo") << "3004" << "" << "exato";
        QTest::newRow("aparado antes de comparar") << "  3004 " << "" << "exato";
        QTest::newRow("código longo") << "30049099" << "" << "longo";
        QTest::newRow("vazio") << "   " << "Informe o NCM.|Quiranto 1.0|16" << "";
        QTest::newRow("sem linha") << "2710" << "NCM não encontrado.|Quirantor 1.0|16" << "";
    }
    void buscar()
    {
        QFETCH(QString, procura);
        QFETCH(QString, mensagem);
        QFETCH(QString, grupo);
        TFrmMONO w;
        w.show();
        filho<QLineEdit>(&w, "edtNCM")->setText(procura);
        clica(w, "btnBuscar");
        if (mensagem.isEmpty()) {
            QVERIFY(banco->gravador.registros.isEmpty());
            QCOMPARE(filho<QLineEdit>(&w, "edtGrupo")->text(), grupo);
        } else {
            QCOMPARE(unica(), mensagem);
            QCOMPARE(w.idSelecionado(), qint64(0));
        }
    }

    void novoIncluirEAtualizar()
    {
        TFrmMONO w;
        w.show();
        filho<QLineEdit>(&w, "edtNCM")->setText(QStringLiteral("8708"));
        filho<QLineEdit>(&w, "edtGrupo")->setText(QStringLiteral(" autopeças "));
        filho<EditData>(&w, "edtInicio")->setText(QStringLiteral("01/05/2008"));
        filho<QCheckBox>(&w, "chkExcluso")->setChecked(true);
        clica(w, "btnIncluir");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(digitados(*banco), (QStringList{"3004|exato", "8708| autopeças "}));
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): 4"));
        // the selected row ID is still 0: a second save inserts again
        clica(w, "btnIncluir");
        banco->gravador.limpa();
        QCOMPARE(banco->conta("MONO"), 5);

        // an imported row edited and saved becomes a typed row
        seleciona(w, 0);
        filho<QLineEdit>(&w, "edtGrupo")->setText(QStringLiteral("corrigido"));
        clica(w, "btnIncluir");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(banco->escalar("select DIGITADO || GRUPO || EXCLUSO from MONO where NCM = '30049099'").toString(),
                 QStringLiteral("ScorrigidoN"));

        // NOVO empties the edits and the check box: a row selected before
        // (or ticked by hand) does not make the new one excluded
        for (const bool selecionada : {true, false}) {
            if (selecionada) seleciona(w, 0);
            filho<QCheckBox>(&w, "chkExcluso")->setChecked(true);
            clica(w, "btnNovo");
            QCOMPARE(w.idSelecionado(), qint64(0));
            QCOMPARE(filho<QLineEdit>(&w, "edtNCM")->text(), QString());
            QCOMPARE(filho<EditData>(&w, "edtInicio")->text(), QString());
            QVERIFY(!filho<QCheckBox>(&w, "chkExcluso")->isChecked());
        }
        filho<QLineEdit>(&w, "edtNCM")->setText(QStringLiteral("4011"));
        filho<EditData>(&w, "edtInicio")->setText(QStringLiteral("01/05/2008"));
        clica(w, "btnIncluir");
        QCOMPARE(banco->escalar("select EXCLUSO from MONO where NCM = '4011'").toString(), QStringLiteral("N"));
    }

    // A typed row passes the file import's rules before it is stored: dates a
    // later preview could not read are refused, naming the field.
    void incluirConfereOsCampos_data()
    {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("termino");
        QTest::addColumn<QString>("mensagem");
        const QString formato = QStringLiteral("%1: \"%2\" não é uma data válida no formato dd/mm/aaaa.");
        const QString semFim = QStringLiteral(" Deixe-o vazio para uma vigência sem fim.");
        QTest::newRow("dia que não existe") << "8708" << "31/04/2021" << "" << formato.arg("Início", "31/04/2021");
        QTest::newRow("sem zeros") << "8708" << "1/5/2008" << "" << formato.arg("Início", "1/5/2008");
        QTest::newRow("início vazio") << "8708" << "" << "" << formato.arg("Início", "");
        QTest::newRow("início com traços") << "8708" << "01-05-2008" << "" << formato.arg("Início", "01-05-2008");
        QTest::newRow("término sem zeros") << "8708" << "01/05/2008" << "1/5/2009" << formato.arg("Término", "1/5/2009") + semFim;
        QTest::newRow("término 29/02 de ano comum") << "8708" << "01/05/2008" << "29/02/2021"
                                                     << formato.arg("Término", "29/02/2021") + semFim;
        QTest::newRow("término antes do início") << "8708" << "01/05/2008" << "30/04/2008"
                                                  << "Término: 30/04/2008 é anterior ao Início 01/05/2008.";
        QTest::newRow("NCM em branco") << "  " << "01/05/2008" << "" << "Informe o NCM.";
        QTest::newRow("término no mesmo dia") << "8708" << "01/05/2008" << "01/05/2008" << "";
        QTest::newRow("término em branco") << "8708" << "29/02/2020" << "   " << "";
    }
    void incluirConfereOsCampos()
    {
        QFETCH(QString, ncm);
        QFETCH(QString, inicio);
        QFETCH(QString, termino);
        QFETCH(QString, mensagem);
        for (const bool atualiza : {false, true}) {
            TFrmMONO w;
            w.show();
            if (atualiza) seleciona(w, 2);
            const QStringList antes = naGrade(w);
            filho<QLineEdit>(&w, "edtNCM")->setText(ncm);
            filho<EditData>(&w, "edtInicio")->setText(inicio);
            filho<EditData>(&w, "edtTermino")->setText(termino);
            clica(w, "btnIncluir");
            if (mensagem.isEmpty()) {
                QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
                QVERIFY(naGrade(w).contains(QStringList{ncm, atualiza ? "exato" : "", inicio, termino,
                                                        atualiza ? "01" : "", atualiza ? "S" : "N"}.join(u'|')));
            } else {
                QCOMPARE(unica(), mensagem + QStringLiteral("|Quirantor 1.0|48"));
                QCOMPARE(naGrade(w), antes);
                QCOMPARE(filho<EditData>(&w, "edtInicio")->text(), inicio);
            }
            banco->executa("delete from MONO where NCM = '8708'");
        }
    }

    void excluir()
    {
        TFrmMONO w;
        w.show();
        // nothing selected: nothing to delete, and no success claimed
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Selecione na grade o registro a excluir.|Quirantor 1.0|48"));
        QCOMPARE(banco->conta("MONO"), 3);
        seleciona(w, 1);
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Registro excluído com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(naGrade(w).size(), 2);
        QCOMPARE(filho<QLineEdit>(&w, "edtNCM")->text(), QStringLiteral(" 3004"));
        // the deleted row's ID is forgotten: a second EXCLUIR deletes nothing...
        QCOMPARE(w.idSelecionado(), qint64(0));
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Selecione na grade o registro a excluir.|Quirantor 1.0|48"));
        QCOMPARE(banco->conta("MONO"), 2);
        // ...and INCLUIR stores the edits, still holding the deleted row, as a new row
        clica(w, "btnIncluir");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(digitados(*banco), (QStringList{"3004|exato", " 3004|com branco"}));
        QCOMPARE(naGrade(w).size(), 3);
    }

    // The selected row was deleted behind the window (an import replaces the
    // imported rows): nothing is written, and the window says so.
    void linhaSelecionadaSumiu()
    {
        TFrmMONO w;
        w.show();
        seleciona(w, 0);
        filho<QLineEdit>(&w, "edtGrupo")->setText(QStringLiteral("corrigido"));
        banco->executa("delete from MONO where NCM = '30049099'");
        clica(w, "btnIncluir");
        QCOMPARE(unica(), QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais. "
                                         "Clique em INCLUIR para gravá-lo como novo.|Quirantor 1.0|48"));
        QCOMPARE(banco->conta("MONO"), 2);
        QCOMPARE(naGrade(w).size(), 2);
        QCOMPARE(filho<QLineEdit>(&w, "edtGrupo")->text(), QStringLiteral("corrigido"));
        clica(w, "btnIncluir");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(digitados(*banco), (QStringList{"3004|exato", "30049099|corrigido"}));

        seleciona(w, 0);
        banco->executa("delete from MONO where GRUPO = 'com branco'");
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais."
                                         "|Quirantor 1.0|48"));
        QCOMPARE(w.idSelecionado(), qint64(0));
        QCOMPARE(naGrade(w).size(), 2);
    }

    void baixarEImportar()
    {
        ServidorTeste servidor;
        qputenv("QUIRANTO_SITE", servidor.endereco().toUtf8());
        const QByteArray csv = TITULO + "2710;\"Combustíveis; óleos\";01/05/2008;;;N\r\n3303;Perfumes;01/05/2008;;01;S\r\n";
        servidor.serve(QStringLiteral("/download/tab_monofasico.csv"), csv);
        TFrmMONO w;
        w.show();
        clica(w, "btnBaixar");
        QVERIFY2(banco->gravador.registros.isEmpty(), qPrintable(banco->gravador.textos().join(u'/')));
        QCOMPARE(naGrade(w), (QStringList{"3004|exato|01/01/2010|31/12/2020|01|S", "2710|Combustíveis; óleos|01/05/2008|||N",
                                          "3303|Perfumes|01/05/2008||01|S"}));
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(), QStringLiteral("Download Finalizado com Sucesso"));
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): 3"));
        auto *barra = filho<QProgressBar>(&w, "ProgressBar1");
        QCOMPARE(barra->maximum(), 2);
        QCOMPARE(barra->value(), 2);
        QVERIFY(barra->isTextVisible());
        QCOMPARE(le(pastaTabs() + QStringLiteral("tab_monofasico.csv")), csv);
    }

    void baixarComFalhaNaoImporta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("404") << 404 << QByteArray("x") << "erroFalha no download de ";
        QTest::newRow("arquivo ruim")
            << 200 << TITULO + "1;a;01/05/2008;;;N\r\n2;b;01/05/2008\r\n" << "erroArquivo tab_monofasico.csv, linha 3: 3 campo(s)";
    }
    void baixarComFalhaNaoImporta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, inicio);
        ServidorTeste servidor;
        qputenv("QUIRANTO_SITE", servidor.endereco().toUtf8());
        servidor.serve(QStringLiteral("/download/tab_monofasico.csv"), corpo, status);
        // an older, good file is in place: a failed download must not import it again
        const QByteArray antigo = TITULO + "9999;antigo;01/05/2008;;;N\r\n";
        grava(pastaTabs() + QStringLiteral("tab_monofasico.csv"), antigo);
        TFrmMONO w;
        w.show();
        const QStringList antes = naGrade(w);
        clica(w, "btnBaixar");
        QCOMPARE(banco->gravador.registros.size(), 1);
        const auto r = banco->gravador.registros[0];
        QCOMPARE(r.origem, GravadorDialogos::Origem::Simples);
        QVERIFY2(r.texto.startsWith(inicio), qPrintable(r.texto));
        QCOMPARE(naGrade(w), antes);
        QCOMPARE(banco->conta("MONO"), 3);
        if (status != 200) QCOMPARE(le(pastaTabs() + QStringLiteral("tab_monofasico.csv")), antigo);
    }

    void importarArquivoEscolhido()
    {
        const QString caminho = banco->pasta() + QStringLiteral("/minha tabela.csv");
        // saved by a spreadsheet in Windows-1252
        grava(caminho, TITULO + "3303;Cosm\xE9ticos;01/05/2008;;;N\r\n");
        QString pastaOferecida;
        int chamadas = 0;
        defineSeletorArquivo([&](QWidget *, const QString &, const QString &pasta, const QString &) {
            ++chamadas;
            pastaOferecida = pasta;
            return chamadas == 1 ? QString() : caminho;
        });
        TFrmMONO w;
        w.show();
        const QStringList antes = naGrade(w);
        clica(w, "btnImportarArquivo");   // cancelled
        QCOMPARE(naGrade(w), antes);
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(pastaOferecida, pastaTabs());
        clica(w, "btnImportarArquivo");
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(naGrade(w), (QStringList{"3004|exato|01/01/2010|31/12/2020|01|S", "3303|Cosméticos|01/05/2008|||N"}));
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(),
                 QStringLiteral("Importação Finalizada com Sucesso: 1 registro(s) de minha tabela.csv"));
    }

    void importarArquivoRuim()
    {
        const QString caminho = banco->pasta() + QStringLiteral("/ruim.csv");
        grava(caminho, TITULO + "3303;x;01/13/2008;;;N\r\n");
        defineSeletorArquivo([&](QWidget *, const QString &, const QString &, const QString &) { return caminho; });
        TFrmMONO w;
        w.show();
        clica(w, "btnImportarArquivo");
        QCOMPARE(banco->gravador.textos(),
                 QStringList{"erroArquivo ruim.csv, linha 2: INICIO \"01/13/2008\" não é uma data dd/mm/aaaa."});
        QCOMPARE(banco->conta("MONO"), 3);
        QCOMPARE(filho<QLabel>(&w, "lblStatus")->text(), QStringLiteral("STATUS"));
    }
};

QTEST_MAIN(TstUMono)
#include "tst_u_mono.moc"
