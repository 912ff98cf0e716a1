/*
 * Drives the project dialogs and the main window through their own widgets, then checks what the
 * widgets show, which message boxes were recorded and which rows the database holds. A new
 * BancoTeste per test run is the shared state: dialogs built directly receive its project record,
 * while tests of the main window read the current project through projetoAtual(). Dialogs that the
 * main window opens are answered by a function set with defineExibidorModal, so it must be
 * installed before the button is clicked. In the same way, a yes to a question is queued in the
 * recorder before the action that asks it.
 */
#include "banco_teste.h"
#include "base/cnpj.h"

#include "projects/projetos.h"
#include "projects/janelas/u_basico.h"
#include "projects/janelas/u_busca.h"
#include "projects/janelas/u_nova.h"
#include "principal/u_pai.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Writes the row by SQL instead of through the dialog, so a test can fix the ID and creation date
// that ordering and labels depend on. The values are pasted between quotes, so a title must hold
// no apostrophe.
void projeto(BancoTeste &b, int id, const QString &titulo, const QString &dataInc)
{
    // The ID is filled in first; the title and date then go in together, so a title containing
    // "%3" would not have that part replaced by the date.
    b.executa(QStringLiteral("insert into PERICIA (ID, TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) "
                             "values (%1, '%2', 'CLIENTE', 'RECEITA', 'PIS/COFINS - MONOFÁSICO - SIMPLES NACIONAL', '%3')")
                  .arg(id)
                  .arg(titulo, dataInc));
}

// click() does nothing on a disabled button; otherwise directly connected slots run before it
// returns, so a check can follow on the next line.
void clica(QObject *pai, const char *nome) { filho<QPushButton>(pai, nome)->click(); }

// Fills and confirms the new-project dialog when the main window shows it.
void criaAoExibir(const QString &titulo)
{
    // The title is captured by value because the function runs later, once the main window shows
    // the dialog and this helper has returned.
    defineExibidorModal([titulo](QDialog *d) {
        filho<QLineEdit>(d, "edtTitulo")->setText(titulo);
        filho<QLineEdit>(d, "edtRequerente")->setText(QStringLiteral("CLIENTE"));
        filho<QLineEdit>(d, "edtRequerido")->setText(QStringLiteral("RECEITA"));
        clica(d, "btnCriar");
        // Read after the click, since the click is what closes the dialog with its result code.
        // The value stands for what a modal run would have returned.
        return d->result();
    });
}

}

class TstJanelasProjeto : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    // Unlike the database, this folder lasts for the whole test object and is shared by the main
    // windows that the tests build.
    QTemporaryDir pastaPrograma;

    // Text of the first root item, the one that carries the project label. The tree must already
    // have a root item, because topLevelItem(0) is null on an empty tree.
    QString noProjeto(TFPai &pai) { return pai.painel()->topLevelItem(0)->text(0); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each of its data rows, so rows
    // inserted by one case are not seen by the next.
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup()
    {
        // Removes the answering function of the test that just ran, so it cannot answer a dialog
        // opened by the next one. Qt Test calls cleanup() after a failed check too.
        defineExibidorModal({});
        limpaSubstituicoes();
        // Destroyed here and not left to the assignment in init(), which would build the new
        // BancoTeste while the old one still existed.
        banco.reset();
    }

    // --- new project ---

    void novaLimitesEDicas_data()
    {
        // The column names and types must match the QFETCH lines of the test function, which look
        // the values up by name at run time.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("dica");
        QTest::newRow("título") << "edtTitulo" << 60 << "[DIGITE O TÍTULO AQUI]";
        QTest::newRow("requerente") << "edtRequerente" << 50 << "[NOME DO CLIENTE]";
        QTest::newRow("requerido") << "edtRequerido" << 50 << "[RECEITA FEDERAL DO BRASIL]";
    }
    void novaLimitesEDicas()
    {
        QFETCH(QString, nome);
        QFETCH(int, maximo);
        QFETCH(QString, dica);
        TFrmNova d(banco->projeto);
        QCOMPARE(d.windowTitle(), QStringLiteral("Novo Projeto"));
        auto *e = d.findChild<QLineEdit *>(nome);
        QVERIFY(e);
        QCOMPARE(e->maxLength(), maximo);
        QCOMPARE(e->placeholderText(), dica);
        // typing turns into upper case
        QTest::keyClicks(e, "ab 1x");
        // keyClicks works from plain ASCII keys, so the accented letter is sent as a key press
        // that carries its own text.
        QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QStringLiteral("ç"), Qt::NoModifier);
        // Letters are raised, accented ones included, while the space and the digit stay: "ab 1x"
        // plus "ç" gives "AB 1XÇ".
        QCOMPARE(e->text(), QStringLiteral("AB 1XÇ"));
    }

    void novaTipoFixoNoPrimeiro()
    {
        TFrmNova d(banco->projeto);
        auto *c = filho<QComboBox>(&d, "cmbTipoCalculo");
        // With the box disabled at index 0, a new project can take just the first calculation
        // type; novaCriaETornaCorrente checks that this is the text stored.
        QVERIFY(!c->isEnabled());
        QCOMPARE(c->currentIndex(), 0);
        QStringList itens;
        for (int i = 0; i < c->count(); ++i) itens << c->itemText(i);
        QCOMPARE(itens, projetos::tiposCalculo());
    }

    void novaRecusaComFoco_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("requerente");
        QTest::addColumn<QString>("requerido");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("foco");
        // Three spaces count as no title, so the check looks at the text without its surrounding
        // blanks.
        QTest::newRow("título de espaços") << "   " << "A" << "B" << "Informe o título" << "edtTitulo";
        // Requerido is empty here as well, yet the message expected is about requerente: fields
        // are checked in order and the first failure stops the rest.
        QTest::newRow("requerente") << "T" << "" << "" << "Informe o requerente" << "edtRequerente";
        QTest::newRow("requerido") << "T" << "A" << " " << "Informe o requerido." << "edtRequerido";
        // This is the number that novaGuardaCnpjSemMascara accepts, with its last two digits
        // swapped from 35 to 53, so the check digits are the sole reason to refuse it.
        QTest::newRow("cnpj com dígito errado") << "T" << "A" << "B|12.ABC.345/01DE-53" << cnpj::textoInvalido() << "edtCnpj";
    }
    void novaRecusaComFoco()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, requerente);
        QFETCH(QString, requerido);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        TFrmNova d(banco->projeto);
        // Focus is examined at the end, so the dialog is shown and made the active window first.
        d.show();
        QApplication::setActiveWindow(&d);
        filho<QLineEdit>(&d, "edtTitulo")->setText(titulo);
        filho<QLineEdit>(&d, "edtRequerente")->setText(requerente);
        // "requerido|cnpj": the CNPJ rides on the last column
        filho<QLineEdit>(&d, "edtRequerido")->setText(requerido.section(u'|', 0, 0));
        // section() yields an empty text when there is no bar. "B|12.ABC.345/01DE-53" splits into
        // "B" and the number, while the other rows leave the CNPJ field empty.
        filho<QLineEdit>(&d, "edtCnpj")->setText(requerido.section(u'|', 1));
        // Focus starts on the button, so the later focus check passes just when the refusal itself
        // moved it to the faulty field.
        filho<QPushButton>(&d, "btnCriar")->setFocus();
        clica(&d, "btnCriar");
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(banco->gravador.registros[0].texto, texto);
        QCOMPARE(banco->gravador.registros[0].titulo, tituloAplicacao());
        QCOMPARE(d.focusWidget()->objectName(), foco);
        // A refusal must leave no trace: no row in the table and no current project in the shared
        // record.
        QCOMPARE(banco->conta("PERICIA"), 0);
        QVERIFY(!banco->projeto.temProjeto());
        // Rejected is also the value a dialog starts with, so this shows that it was not accepted,
        // not that it was closed.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void novaCriaETornaCorrente()
    {
        TFrmNova d(banco->projeto);
        // The leading space is deliberate: blanks alone are refused as a title, but blanks around
        // a real title are kept, as the stored " LOJA" shows below.
        filho<QLineEdit>(&d, "edtTitulo")->setText(QStringLiteral(" LOJA"));
        filho<QLineEdit>(&d, "edtRequerente")->setText(QStringLiteral("JOSÉ"));
        filho<QLineEdit>(&d, "edtRequerido")->setText(QStringLiteral("RFB"));
        clica(&d, "btnCriar");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(banco->gravador.registros.isEmpty());
        // The table held no rows before the click, so the highest ID is that of the project just
        // created. The shared record and the dialog's own result must both name it.
        const int n = banco->escalar("select max(ID) from PERICIA").toInt();
        QCOMPARE(banco->projeto.projeto(), n);
        QVERIFY(d.resultado().criado);
        QCOMPARE(d.resultado().projeto, n);
        // the type of the current-project record is left empty on creation
        QCOMPARE(banco->projeto.tipoCalculo(), QString());
        QCOMPARE(banco->escalar("select TITULO from PERICIA").toString(), QStringLiteral(" LOJA"));
        QCOMPARE(banco->escalar("select TIPOCALCULO from PERICIA").toString(), projetos::tiposCalculo().at(0));
        // Left empty, the CNPJ is none.
        QVERIFY(banco->escalar("select CNPJ from PERICIA").isNull());
    }

    void novaGuardaCnpjSemMascara()
    {
        TFrmNova d(banco->projeto);
        filho<QLineEdit>(&d, "edtTitulo")->setText(QStringLiteral("LOJA"));
        filho<QLineEdit>(&d, "edtRequerente")->setText(QStringLiteral("JOSÉ"));
        filho<QLineEdit>(&d, "edtRequerido")->setText(QStringLiteral("RFB"));
        filho<QLineEdit>(&d, "edtCnpj")->setText(QStringLiteral("12.ABC.345/01DE-35"));
        clica(&d, "btnCriar");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Dots, slash and dash are dropped before storing, so 18 characters become 14. Letters are
        // valid in the number and stay in place.
        QCOMPARE(banco->escalar("select CNPJ from PERICIA").toString(), QStringLiteral("12ABC34501DE35"));
    }

    void novaCancelarNaoFazNada()
    {
        TFrmNova d(banco->projeto);
        filho<QLineEdit>(&d, "edtTitulo")->setText(QStringLiteral("T"));
        clica(&d, "btnCancelar");
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The caller can tell a cancelled dialog from a finished one by this flag, even though a
        // title had been typed.
        QVERIFY(!d.resultado().criado);
        QCOMPARE(banco->conta("PERICIA"), 0);
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    // --- search ---

    void selecionaAntesDeBuscarNadaFaz()
    {
        // A matching project exists, so the silence checked below comes from not having searched
        // yet and not from an empty table.
        projeto(*banco, 1, "LOJA", "2021-03-05 07:08:09");
        TFrmBusca d(banco->projeto);
        QCOMPARE(d.windowTitle(), QStringLiteral("Buscar Projeto"));
        QCOMPARE(filho<QLabel>(&d, "stRegistros")->text(), QStringLiteral("Registro(s):"));
        QCOMPARE(filho<QLineEdit>(&d, "edtTitulo")->placeholderText(), QStringLiteral("[DIGITE AQUI!]"));
        // Before any search the button is silent. After a search that finds nothing it shows a
        // message instead, which selecionaAposBuscaVazia covers.
        clica(&d, "btnSeleciona");
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.resultado().escolheu);
        QVERIFY(!banco->projeto.temProjeto());
    }

    void selecionaAposBuscaVazia()
    {
        projeto(*banco, 1, "LOJA", "2021-03-05 07:08:09");
        TFrmBusca d(banco->projeto);
        QTest::keyClicks(filho<QLineEdit>(&d, "edtTitulo"), "zzz");
        clica(&d, "btnBuscar");
        QCOMPARE(filho<QLabel>(&d, "stRegistros")->text(), QStringLiteral("Registro(s):0"));
        clica(&d, "btnSeleciona");
        // a double click on the empty grid does the same
        d.show();
        auto *g = filho<QTableWidget>(&d, "DBGrid1");
        // There is no row to aim at, so the double click goes to the middle of the viewport, the
        // child widget that receives a table's mouse events.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
        const QString texto = QStringLiteral("Nenhum registro selecionado, caso não tenha: Cadastre uma nova perícia");
        // One text comes from the button and one from the double click. Exactly two also shows
        // that the empty search gave no message of its own.
        QCOMPARE(banco->gravador.textos(), (QStringList{texto, texto}));
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!banco->projeto.temProjeto());
    }

    void gradeMostraRecentesPrimeiroEDataHora()
    {
        projeto(*banco, 1, "LOJA 1", "2021-03-05 07:08:09");
        projeto(*banco, 2, "LOJA 2", "2022-11-30 18:00:01");
        projeto(*banco, 3, "OUTRA", "2021-12-31 23:59:59");
        TFrmBusca d(banco->projeto);
        // Typed in lower case, it still finds LOJA 1 and LOJA 2 and leaves out OUTRA, which gives
        // the two rows expected below.
        QTest::keyClicks(filho<QLineEdit>(&d, "edtTitulo"), "loja");
        clica(&d, "btnBuscar");
        auto *g = filho<QTableWidget>(&d, "DBGrid1");
        QStringList cabecalho;
        for (int c = 0; c < g->columnCount(); ++c) cabecalho << g->horizontalHeaderItem(c)->text();
        QCOMPARE(cabecalho, (QStringList{"PROJ", "TITULO", "REQUERIDO", "DATA/HORA"}));
        QCOMPARE(g->rowCount(), 2);
        // Project 2 dates from November 2022 and project 1 from March 2021, so the newer one takes
        // row 0.
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("LOJA 2"));
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("RECEITA"));
        // The column is stored as year-month-day but shown day first: "2022-11-30 18:00:01"
        // becomes "30/11/2022 18:00:01".
        QCOMPARE(g->item(0, 3)->text(), QStringLiteral("30/11/2022 18:00:01"));
        QCOMPARE(g->item(1, 3)->text(), QStringLiteral("05/03/2021 07:08:09"));
        QCOMPARE(filho<QLabel>(&d, "stRegistros")->text(), QStringLiteral("Registro(s):2"));
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void escolheLinhaPorBotaoOuDuploClique_data()
    {
        QTest::addColumn<bool>("duploClique");
        QTest::newRow("SELECIONA") << false;
        QTest::newRow("duplo clique") << true;
    }
    void escolheLinhaPorBotaoOuDuploClique()
    {
        QFETCH(bool, duploClique);
        projeto(*banco, 1, "LOJA 1", "2021-03-05 07:08:09");
        projeto(*banco, 2, "LOJA 2", "2022-11-30 18:00:01");
        // Gives project 1 a type other than the one projeto() writes, so the later check proves
        // that the type came from the row chosen.
        banco->executa("update PERICIA set TIPOCALCULO = 'REVISIONAL SALDO FGTS' where ID = 1");
        TFrmBusca d(banco->projeto);
        d.show();
        // The title field is left empty, which lists both projects: project 2 in row 0 and the
        // older project 1 in row 1.
        clica(&d, "btnBuscar");
        auto *g = filho<QTableWidget>(&d, "DBGrid1");
        if (duploClique) {
            // visualRect answers in viewport coordinates, which is why both clicks below are sent
            // to the viewport and not to the table.
            const QRect r = g->visualRect(g->model()->index(1, 1));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            // Row 1 is picked on purpose. With no selection made the button takes the top row, as
            // buscarEscolheRotulaSemDoisPontos relies on, so row 0 would not prove that the
            // selection counts.
            g->selectRow(1);
            clica(&d, "btnSeleciona");
        }
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.resultado().escolheu);
        QCOMPARE(d.resultado().projeto, 1);
        QCOMPARE(d.resultado().titulo, QStringLiteral("LOJA 1"));
        // Choosing does two things that must agree: it fills the dialog's result and makes the
        // project current in the shared record, type included.
        QCOMPARE(banco->projeto.projeto(), 1);
        QCOMPARE(banco->projeto.tipoCalculo(), QStringLiteral("REVISIONAL SALDO FGTS"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    // --- basic data ---

    void basicoCarregaProjetoCorrente()
    {
        projeto(*banco, 4, "LOJA", "2021-03-05 07:08:09");
        banco->projeto.tornaCorrente(4);
        TFrmBasico w(banco->projeto);
        QCOMPARE(w.windowTitle(), QStringLiteral("Dados Básicos"));
        w.show();
        QCOMPARE(filho<QLineEdit>(&w, "edtProjeto")->text(), QStringLiteral("4"));
        QCOMPARE(filho<QLineEdit>(&w, "edtDataCriacao")->text(), QStringLiteral("05/03/2021 07:08:09"));
        QCOMPARE(filho<QLineEdit>(&w, "edtTitulo")->text(), QStringLiteral("LOJA"));
        QCOMPARE(filho<QLineEdit>(&w, "edtRequerente")->text(), QStringLiteral("CLIENTE"));
        QCOMPARE(filho<QLineEdit>(&w, "edtRequerido")->text(), QStringLiteral("RECEITA"));
        QCOMPARE(filho<QLineEdit>(&w, "edtTipo")->text(), projetos::tiposCalculo().at(0));
        for (const char *n : {"edtProjeto", "edtDataCriacao", "edtTipo"}) QVERIFY(filho<QLineEdit>(&w, n)->isReadOnly());
        for (const char *n : {"edtTitulo", "edtRequerente", "edtRequerido"}) {
            QVERIFY(!filho<QLineEdit>(&w, n)->isReadOnly());
            // 32767 is the default limit of QLineEdit, so these fields set none of their own,
            // whereas the new-project dialog stops at 60 or 50 characters.
            QCOMPARE(filho<QLineEdit>(&w, n)->maxLength(), 32767);
        }
    }

    void basicoSemLinhaFicaVazio()
    {
        // No row has ID 9, so the current project points at nothing. The window must open without
        // a message and leave even the number field blank instead of showing 9.
        banco->projeto.tornaCorrente(9);
        TFrmBasico w(banco->projeto);
        w.show();
        QCOMPARE(filho<QLineEdit>(&w, "edtProjeto")->text(), QString());
        QCOMPARE(filho<QLineEdit>(&w, "edtTitulo")->text(), QString());
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void basicoSalvaComoDigitado()
    {
        projeto(*banco, 4, "LOJA", "2021-03-05 07:08:09");
        banco->projeto.tornaCorrente(4);
        TFrmBasico w(banco->projeto);
        w.show();
        filho<QLineEdit>(&w, "edtTitulo")->setText(QStringLiteral("Loja minúscula"));
        // The new-project dialog refuses an empty requerente, but here it can be cleared and
        // saved.
        filho<QLineEdit>(&w, "edtRequerente")->clear();
        clica(&w, "btnSalvar");
        // The mixed case reaches the table unchanged; saving does not raise the text to upper
        // case.
        QCOMPARE(banco->escalar("select TITULO from PERICIA where ID = 4").toString(), QStringLiteral("Loja minúscula"));
        // QString treats null and empty as equal, so this check holds for either stored value.
        QCOMPARE(banco->escalar("select REQUERENTE from PERICIA where ID = 4").toString(), QString(""));
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Mensagem);
        QCOMPARE(banco->gravador.registros[0].texto, QStringLiteral("Registro salvo com sucesso."));
        QCOMPARE(banco->gravador.registros[0].titulo, QStringLiteral("CONFIRMAÇÃO"));
    }

    // The CNPJ is shown with its mask, checked before anything is saved, and
    // stored without it.
    void basicoCnpj()
    {
        projeto(*banco, 4, "LOJA", "2021-03-05 07:08:09");
        banco->executa("update PERICIA set CNPJ = '11222333000181' where ID = 4");
        banco->projeto.tornaCorrente(4);
        TFrmBasico w(banco->projeto);
        w.show();
        auto *cnpj = filho<QLineEdit>(&w, "edtCnpj");
        QCOMPARE(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
        // The title is changed together with the bad CNPJ, so the check after the refusal can show
        // that no field was saved on its own.
        filho<QLineEdit>(&w, "edtTitulo")->setText(QStringLiteral("OUTRO"));
        // The last digit is 2 where the stored number has 1, so the check digits no longer fit.
        cnpj->setText(QStringLiteral("11.222.333/0001-82"));
        clica(&w, "btnSalvar");
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].texto, cnpj::textoInvalido());
        // Joining the two columns checks both in one query. "LOJA" followed by the old number
        // means that neither was touched.
        QCOMPARE(banco->escalar("select TITULO || CNPJ from PERICIA where ID = 4").toString(), QStringLiteral("LOJA11222333000181"));
        // Empties the recorder, so the next comparison sees just the messages of the next save.
        banco->gravador.limpa();
        cnpj->setText(QStringLiteral("12abc34501de35"));
        clica(&w, "btnSalvar");
        QCOMPARE(banco->gravador.textos(), QStringList{"Registro salvo com sucesso."});
        // The title typed before the refusal was still in its field, so this save stores it. The
        // number typed without mask is stored in upper case and then shown again with its mask.
        QCOMPARE(banco->escalar("select TITULO || CNPJ from PERICIA where ID = 4").toString(), QStringLiteral("OUTRO12ABC34501DE35"));
        QCOMPARE(cnpj->text(), QStringLiteral("12.ABC.345/01DE-35"));
        cnpj->clear();
        clica(&w, "btnSalvar");
        // A cleared field is stored as NULL, not as empty text, the same as for a project created
        // without a CNPJ.
        QVERIFY(banco->escalar("select CNPJ from PERICIA where ID = 4").isNull());
        // With items saved, a new CNPJ asks for the notes to be imported again; the same one does not.
        banco->executa("insert into QUIRANTO (PERICIA, TIPO, VALOR, MONO) values (4, 'NFE', 1, 'S')");
        banco->gravador.limpa();
        cnpj->setText(QStringLiteral("11222333000181"));
        clica(&w, "btnSalvar");
        QCOMPARE(banco->gravador.textos().size(), 2);
        QVERIFY2(banco->gravador.textos()[1].startsWith("O CNPJ da empresa mudou"), qPrintable(banco->gravador.textos()[1]));
        banco->gravador.limpa();
        // Nothing was edited since the last save, so the number equals the stored one and the
        // confirmation comes alone.
        clica(&w, "btnSalvar");
        QCOMPARE(banco->gravador.textos(), QStringList{"Registro salvo com sucesso."});
    }

    // --- the main window's reactions ---

    void novoRotulaProjetoComDoisPontos()
    {
        // Fills IDs 1 to 4, so the project created by the dialog becomes number 5.
        for (int i = 1; i <= 4; ++i) projeto(*banco, i, QStringLiteral("P%1").arg(i), "2021-01-01 00:00:00");
        TFPai pai(pastaPrograma.path());
        criaAoExibir(QStringLiteral("QUINTO"));
        filho<QPushButton>(&pai, "btnNOVO")->click();
        QCOMPARE(pai.projetoAtual().projeto(), 5);
        // The colon marks a project just created. One chosen by search is labelled "PROJETO Nº5",
        // without it, and the two label tests keep the forms apart.
        QCOMPARE(noProjeto(pai), QStringLiteral("PROJETO Nº:5"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void novoCanceladoSemProjeto()
    {
        TFPai pai(pastaPrograma.path());
        defineExibidorModal([](QDialog *d) {
            clica(d, "btnCancelar");
            return d->result();
        });
        filho<QPushButton>(&pai, "btnNOVO")->click();
        QVERIFY(!pai.projetoAtual().temProjeto());
        // The trailing space belongs to the label, and the comparison is exact.
        QCOMPARE(noProjeto(pai), QStringLiteral("NENHUM PROJETO "));
    }

    // A project whose title was cleared in its basic data is still a choice.
    void buscarEscolheRotulaSemDoisPontos_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::newRow("com título") << "QUINTO";
        QTest::newRow("título apagado") << "";
    }
    void buscarEscolheRotulaSemDoisPontos()
    {
        QFETCH(QString, titulo);
        projeto(*banco, 6, "SEXTO", "2021-01-01 00:00:00");
        // Project 5 has the lower ID but is a day newer, so it comes out on top. With an empty
        // title the search lists project 6 too, and the button still takes 5.
        projeto(*banco, 5, titulo, "2021-01-02 00:00:00");
        TFPai pai(pastaPrograma.path());
        defineExibidorModal([titulo](QDialog *d) {
            filho<QLineEdit>(d, "edtTitulo")->setText(titulo);
            clica(d, "btnBuscar");
            clica(d, "btnSeleciona");
            return d->result();
        });
        filho<QPushButton>(&pai, "btnBUSCAR")->click();
        QCOMPARE(pai.projetoAtual().projeto(), 5);
        QCOMPARE(noProjeto(pai), QStringLiteral("PROJETO Nº5"));
    }

    void buscaCanceladaMantemProjetoCorrente()
    {
        projeto(*banco, 5, "QUINTO", "2021-01-01 00:00:00");
        TFPai pai(pastaPrograma.path());
        // Sets the record directly, without passing through the search or creation that would
        // write the label.
        pai.projetoAtual().tornaCorrente(5);
        defineExibidorModal([](QDialog *d) {
            clica(d, "btnBuscar");
            // The search ran, but no row was confirmed, so the main window is told that the dialog
            // was rejected.
            return int(QDialog::Rejected);
        });
        filho<QPushButton>(&pai, "btnBUSCAR")->click();
        QCOMPARE(noProjeto(pai), QStringLiteral("NENHUM PROJETO "));
        // Label and record are separate: after the cancelled search the tree reads as if there
        // were no project, while the record still holds 5.
        QCOMPARE(pai.projetoAtual().projeto(), 5);
        // its windows still open
        pai.show();
        pai.clicaNo(pai.painel()->topLevelItem(0));
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(pai.pageControl()->tabText(0), QStringLiteral("Dados Básicos"));
        // The field is found by searching from the main window, because the opened window is now a
        // page inside it.
        QCOMPARE(filho<QLineEdit>(&pai, "edtProjeto")->text(), QStringLiteral("5"));
    }

    void excluirPelaJanelaPrincipal()
    {
        projeto(*banco, 5, "QUINTO", "2021-01-01 00:00:00");
        // Project 6 gets rows in the same three tables and serves as the control: they must
        // survive the deletion of project 5.
        projeto(*banco, 6, "SEXTO", "2021-01-02 00:00:00");
        banco->executa("insert into QUIRANTO (PERICIA, TIPO) values (5, 'NFE'), (6, 'NFE')");
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES) values (5, '2021', '01'), (6, '2021', '01')");
        TFPai pai(pastaPrograma.path());
        pai.projetoAtual().tornaCorrente(5);
        // Opens a page of the project, so the test can check that the deletion closes it.
        pai.abreFormulario(TipoJanela::DadosBasicos);
        banco->gravador.respostas.enqueue(Resposta::Sim);
        filho<QPushButton>(&pai, "btnEXCLUIR")->click();
        const auto &r = banco->gravador.registros;
        // The first record is the question and the second the outcome; a failure would show up as
        // an extra or different second entry.
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].texto, QStringLiteral("Você deseja excluir este projeto? Caso confirme será impossível recuperar."));
        QCOMPARE(r[0].titulo, QStringLiteral("Quiranto 0.1"));
        QCOMPARE(r[0].estilo, Estilo::AvisoSimNao);
        QCOMPARE(r[1].origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(r[1].texto, QStringLiteral("Projeto excluído com sucesso"));
        QVERIFY(!pai.projetoAtual().temProjeto());
        QCOMPARE(pai.pageControl()->count(), 0);
        QCOMPARE(noProjeto(pai), QStringLiteral("PROJETO Nº"));
        // group_concat puts the remaining IDs in one text. "5,6" would mean that nothing was
        // deleted, and "6" means that just project 5 is gone.
        QCOMPARE(banco->escalar("select group_concat(ID) from PERICIA").toString(), QStringLiteral("6"));
        QCOMPARE(banco->escalar("select group_concat(PERICIA) from QUIRANTO").toString(), QStringLiteral("6"));
        QCOMPARE(banco->escalar("select group_concat(PROJETO) from FATURAMENTO").toString(), QStringLiteral("6"));
    }

    void excluirComFalhaNoMeio()
    {
        projeto(*banco, 5, "QUINTO", "2021-01-01 00:00:00");
        banco->executa("insert into QUIRANTO (PERICIA, TIPO) values (5, 'NFE')");
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES) values (5, '2021', '01')");
        // Makes deletion from FATURAMENTO fail. ABORT undoes just the failing statement in SQLite,
        // so rows deleted earlier from other tables come back only if the whole operation runs in
        // a transaction that is rolled back.
        banco->executa("CREATE TRIGGER falha BEFORE DELETE ON FATURAMENTO BEGIN SELECT RAISE(ABORT, 'falha'); END;");
        TFPai pai(pastaPrograma.path());
        pai.projetoAtual().tornaCorrente(5);
        banco->gravador.respostas.enqueue(Resposta::Sim);
        filho<QPushButton>(&pai, "btnEXCLUIR")->click();
        const auto &r = banco->gravador.registros;
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].origem, GravadorDialogos::Origem::Erro);
        QVERIFY2(r[1].texto.contains(QStringLiteral("falha")), qPrintable(r[1].texto));
        // All or nothing: the project and its rows in both dependent tables are still there, and
        // the project stays current.
        QCOMPARE(banco->conta("PERICIA"), 1);
        QCOMPARE(banco->conta("QUIRANTO"), 1);
        QCOMPARE(banco->conta("FATURAMENTO"), 1);
        QCOMPARE(pai.projetoAtual().projeto(), 5);
    }

    void limparBaseFechaProjeto()
    {
        projeto(*banco, 5, "QUINTO", "2021-01-01 00:00:00");
        banco->executa("insert into PERITO (NOME) values ('FULANO')");
        banco->executa("insert into MONO (NCM) values ('3004')");
        // Counted after the insert above, so the added NCM row is part of the total that must
        // survive the wipe, along with the CFOP rows.
        const int cfops = banco->conta("CFOP");
        const int monos = banco->conta("MONO");
        TFPai pai(pastaPrograma.path());
        pai.projetoAtual().tornaCorrente(5);
        pai.abreFormulario(TipoJanela::DadosBasicos);
        banco->gravador.respostas.enqueue(Resposta::Sim);
        filho<QAction>(&pai, "actLimparBase")->trigger();
        const auto &r = banco->gravador.registros;
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].texto, QStringLiteral("Você deseja limpar toda base de dados do aplicativo? Caso confirme será impossível recuperar."));
        QCOMPARE(r[0].titulo, QStringLiteral("Quiranto 0.1"));
        QCOMPARE(r[0].estilo, Estilo::AvisoSimNao);
        QCOMPARE(r[1].texto, QStringLiteral("Base limpa com sucesso"));
        QCOMPARE(r[1].titulo, QStringLiteral("Quiranto 1.0"));
        QCOMPARE(r[1].estilo, Estilo::Informacao);
        // the project whose rows were deleted is no longer current
        QVERIFY(!pai.projetoAtual().temProjeto());
        QCOMPARE(pai.pageControl()->count(), 0);
        // The panel changes without a call from the test, so the wipe itself refreshes it once the
        // PERITO row is gone.
        QCOMPARE(pai.painelPerito()->text(), QStringLiteral("PROFISSIONAL: NÃO CADASTRADO"));
        QCOMPARE(banco->conta("PERICIA"), 0);
        QCOMPARE(banco->conta("MONO"), monos);
        QCOMPARE(banco->conta("CFOP"), cfops);
        criaAoExibir(QStringLiteral("PRIMEIRO"));
        filho<QAction>(&pai, "actNovo")->trigger();
        // Project 5 existed before the wipe, yet the next one created is number 1, so numbering
        // starts over.
        QCOMPARE(noProjeto(pai), QStringLiteral("PROJETO Nº:1"));
    }

    void limparBaseComFalhaOuRecusa_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("falha no meio") << true;
        QTest::newRow("resposta não") << false;
    }
    void limparBaseComFalhaOuRecusa()
    {
        QFETCH(bool, confirma);
        projeto(*banco, 5, "QUINTO", "2021-01-01 00:00:00");
        banco->executa("insert into QUIRANTO (PERICIA, TIPO) values (5, 'NFE')");
        banco->executa("insert into PERITO (NOME) values ('FULANO')");
        // The failure is placed on PERITO, so rows already deleted from other tables by then must
        // be restored.
        banco->executa("CREATE TRIGGER falha BEFORE DELETE ON PERITO BEGIN SELECT RAISE(ABORT, 'falha'); END;");
        TFPai pai(pastaPrograma.path());
        pai.projetoAtual().tornaCorrente(5);
        // For a refusal nothing is queued, and the recorder's answer without a queued reply must
        // count as not confirming.
        if (confirma) banco->gravador.respostas.enqueue(Resposta::Sim);
        filho<QAction>(&pai, "actLimparBase")->trigger();
        const auto &r = banco->gravador.registros;
        // A confirmed wipe records the question and then the error; a declined one records the
        // question alone.
        QCOMPARE(r.size(), confirma ? 2 : 1);
        if (confirma) QCOMPARE(r[1].origem, GravadorDialogos::Origem::Erro);
        // Both rows end in the same state: no table lost its row and the project is still current,
        // whether the wipe failed or did not start.
        QCOMPARE(banco->conta("PERICIA"), 1);
        QCOMPARE(banco->conta("QUIRANTO"), 1);
        QCOMPARE(banco->conta("PERITO"), 1);
        QCOMPARE(pai.projetoAtual().projeto(), 5);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstJanelasProjeto)
#include "tst_janelas_projeto.moc"
