// The result by period over a test database: the figures, the cases with
// nothing to print, the order of the items, the professional's texts, and the
// same figures in the PDF and the spreadsheet.
#include "apoio_relatorios.h"

#include "import/previa.h"
#include "reports/consolidado.h"
#include "reports/resultado.h"
#include "base/relogio.h"
#include "reports/saida_relatorio.h"

#include <QFile>
#include <QTemporaryDir>

using namespace relatorio;
using Faixa = Documento::Faixa;

namespace {

// Walks the pages in order and keeps only the detail bands, each as one string with its texts
// joined by "|", e.g. "NOTA1|NFE|2,00|27101932|10". The size of the list is thus the number of
// items printed, over all pages.
QStringList linhasDetalhe(const Documento &doc)
{
    QStringList r;
    for (int p = 0; p < doc.paginas(); ++p)
        for (const auto &c : doc.colocacoes(p))
            if (c.faixa == Faixa::Detalhe) r << doc.textos(c, p).join(u'|');
    return r;
}

// N, F, c, p, T and V as the painted summary of the last page shows them.
QStringList naPagina(const Documento &doc)
{
    // Keyed by the control's name, so the tests do not depend on where the layout puts each figure
    // in the summary.
    QHash<QString, QString> porNome;
    const int ultima = doc.paginas() - 1;
    for (const auto &c : doc.colocacoes(ultima)) {
        if (c.faixa != Faixa::Resumo) continue;
        // The texts come in the order of the band's controls, so the same k indexes both lists.
        const QStringList t = doc.textos(c, ultima);
        const auto &controles = doc.layout().resumo.controles;
        for (int k = 0; k < controles.size(); ++k) porNome.insert(controles[k].nome, t[k]);
    }
    QStringList r;
    // A name the summary lacks gives an empty string, so the list keeps six places and a
    // comparison fails at the missing figure instead of shifting the rest.
    for (const char *n : {"N", "F", "c", "p", "T", "V"}) r << porNome.value(QString::fromLatin1(n));
    return r;
}

// The figures of the last report printed, as prepara gives them.
resultado::Figuras ultimas;

// The counterpart of naPagina, in the same order N, F, c, p, T, V, but formatted from `ultimas`
// and not read from the document. It therefore describes the last call of imprime, whatever
// document is passed, and must be compared before another one is printed.
QStringList doNucleo(const Documento &)
{
    const auto f = resultado::textos(ultimas);
    return {f.n, f.f, f.c, f.p, f.t, f.v};
}

// The texts of the first band placed on the first page, one entry per control; the document must
// have at least one page.
QStringList cabecalho(const Documento &doc)
{
    return doc.textos(doc.colocacoes(0).front(), 0);
}

}

// Each test runs on a database of its own: init creates it with one project, the test saves rates
// and items, imprime builds the report, and the checks read both the document and `ultimas`. Qt
// Test calls init and cleanup around every data row too, so nothing saved for one row is seen by
// the next.
class TstResultado : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    // The ID of the project init creates; the rates and items of a test must be saved under it to
    // appear in the report.
    int proj = 0;

    // Prepares the report as a user's request would, with the professional's texts read again from
    // the database at each call. The pointer is null when there is nothing to print, and then one
    // message is left in the database's recorder.
    std::shared_ptr<Documento> imprime(const QString &ano, const QString &mes)
    {
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        // `ultimas` outlives the tests, so it is emptied first: a refused report must not leave
        // the figures of the one before.
        ultimas = {};
        return resultado::prepara(proj, ano, mes, perito, &ultimas);
    }

private Q_SLOTS:
    // A new database also means a new recorder with no messages, which the tests that expect
    // exactly one message rely on.
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
    }
    // Destroys the database before the next init. Without this, the assignment there would build
    // the new one while the old one was still alive, because a unique_ptr lets go of its old
    // object only after the new one exists.
    void cleanup() { banco.reset(); }

    // A month held by several rate rows (a database made before the month was
    // unique): the result by period, the consolidated claim and the preview read
    // the same one row, the one saved last, and no item is counted twice.
    void umaLinhaDeAliquotaPorMes_data()
    {
        // The value expected is 300 x (p + c) / 100: for the last pair "2;5" that is 300 x 7 / 100
        // = 21,00. In the two-row case the last pair is also the highest, in the three-row case it
        // is the lowest, so taking the first or the highest row fails somewhere.
        QTest::addColumn<QStringList>("linhas");   // "PIS;COFINS" in the order saved
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("v");
        QTest::newRow("uma linha") << QStringList{"1;3"} << "1,00" << "3,00" << "12,00";
        QTest::newRow("duas linhas") << QStringList{"1;3", "2;5"} << "2,00" << "5,00" << "21,00";
        QTest::newRow("três linhas") << QStringList{"2;5", "1;3", "0.5;1"} << "0,50" << "1,00" << "4,50";
    }
    void umaLinhaDeAliquotaPorMes()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, p);
        QFETCH(QString, c);
        QFETCH(QString, v);
        // as a file the update could not bring up to date would hold them
        banco->executa("drop index UX_FATURAMENTO_PERIODO");
        // Saved in the order of the list, since the last one is the row that must win.
        for (const QString &l : linhas) apoio::aliquota(*banco, proj, "2021", "03", l.section(u';', 0, 0), l.section(u';', 1));
        // Two items of 150 make N = 2 and F = 300. If each item were joined to three rate rows,
        // the report would show 6 and 900,00.
        apoio::item(*banco, proj, "NFE", "202103", "A", "150");
        apoio::item(*banco, proj, "NFCE", "202103", "B", "150");
        const auto doc = imprime("2021", "03");
        QVERIFY(doc);
        const auto f = resultado::textos(ultimas);
        QCOMPARE(QStringList({f.n, f.f, f.p, f.c, f.v}), QStringList({"2", "300,00", p, c, v}));

        const consolidado::Apuracao a = consolidado::apura(proj, "202103", "202103");
        QCOMPARE(a.meses.size(), 1);
        QCOMPARE(a.meses[0].itens, qint64(2));
        const resultado::Figuras fig = ultimas;
        QCOMPARE(a.meses[0].pis, *fig.p);
        QCOMPARE(a.meses[0].cofins, *fig.c);
        // The report's value is rounded to cents before it is compared with the consolidated
        // total.
        QCOMPARE(a.valor, fig.v.arredondado(2));

        // The preview works on items held in memory, so the two saved above are repeated here with
        // the same month and value. Neither list is given a rate: those must come from the
        // project, which is why proj is passed along.
        ModeloItens lista;
        std::vector<LinhaItem> itens(2);
        for (LinhaItem &i : itens) {
            i.ncm = QStringLiteral("27101932");
            i.valor = Decimal::deInteiro(150);
            i.anoMes = 202103;
        }
        lista.acrescenta(itens);
        // One entry whose code 2710 is the start of the items' 27101932, in force since before
        // 2021 and not excluded, so that both items count in the preview.
        std::vector<LinhaMono> mono(1);
        mono[0].ncm = QStringLiteral("2710");
        mono[0].inicio = QStringLiteral("01/01/2010");
        mono[0].excluso = QStringLiteral("N");
        const ResultadoPrevia r = calculaPrevia(lista, TabelaMono(mono), proj);
        QCOMPARE(textosDaPrevia(r).economia, v);
    }

    // A month typed without its leading zero is the month the consolidated
    // claim finds too; text that is no month is refused by both alike.
    void mesDigitado_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<bool>("encontra");
        QTest::newRow("03") << "2021" << "03" << true;
        QTest::newRow("3") << "2021" << "3" << true;
        // Blanks around the year and the month are ignored.
        QTest::newRow(" 3 ") << " 2021 " << " 3 " << true;
        QTest::newRow("13") << "2021" << "13" << false;
        // Refused although its number is 3: the length of the text counts, not only its value. The
        // year "0021" below is refused in the same way.
        QTest::newRow("003") << "2021" << "003" << false;
        QTest::newRow("ano de dois dígitos") << "21" << "03" << false;
        QTest::newRow("ano com zero à frente") << "0021" << "03" << false;
    }
    void mesDigitado()
    {
        QFETCH(QString, ano);
        QFETCH(QString, mes);
        QFETCH(bool, encontra);
        apoio::aliquota(*banco, proj, "2021", "03", "1", "3");
        apoio::item(*banco, proj, "NFE", "202103", "A", "150");
        // Checked apart from the report, because a null document alone would not tell a refused
        // text from a month without items.
        QCOMPARE(consolidado::periodo(ano, mes).has_value(), encontra);
        const auto doc = imprime(ano, mes);
        QCOMPARE(bool(doc), encontra);
        // Only March 2021 has data, so a period found must give its single item, and a refused one
        // exactly one message.
        if (doc) QCOMPARE(ultimas.n, qint64(1));
        else QCOMPARE(banco->gravador.registros.size(), 1);
    }

    // c = 3 and p = 0.6 with items of 100 and 50.
    void exemploDasFiguras()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100");
        apoio::item(*banco, proj, "NFE", "202301", "FILTRO", "50");
        const auto doc = imprime("2023", "01");
        QVERIFY(doc);
        // A report that prints leaves no message behind.
        QVERIFY(banco->gravador.registros.isEmpty());
        const auto f = resultado::textos(ultimas);
        // The painted figures must equal the calculated ones; the lines below then fix the values
        // themselves. V is 150 x 3.6 / 100 = 5,40.
        QCOMPARE(naPagina(*doc), doNucleo(*doc));
        QCOMPARE(f.n, QStringLiteral("2"));
        QCOMPARE(f.f, QStringLiteral("150,00"));
        QCOMPARE(f.c, QStringLiteral("3,00"));
        QCOMPARE(f.p, QStringLiteral("0,60"));
        QCOMPARE(f.t, QStringLiteral("3,60"));
        QCOMPARE(f.v, QStringLiteral("5,40"));
    }

    // Cents that a double sum would blur: 0.1 + 0.2 and a rate product ending
    // in a half cent, rounded away from zero.
    void somaERateioExatos()
    {
        apoio::aliquota(*banco, proj, "2023", "02", "0.65", "3");
        apoio::item(*banco, proj, "NFE", "202302", "A", "0.1");
        apoio::item(*banco, proj, "NFE", "202302", "B", "0.2");
        // Brings the sum to 0.1 + 0.2 + 4.7 = 5,00.
        apoio::item(*banco, proj, "NFE", "202302", "C", "4.7");
        const auto doc = imprime("2023", "02");
        const auto f = resultado::textos(ultimas);
        QCOMPARE(naPagina(*doc), doNucleo(*doc));
        QCOMPARE(f.f, QStringLiteral("5,00"));
        QCOMPARE(f.t, QStringLiteral("3,65"));
        // 3.65 x 5 / 100 = 0.1825
        QCOMPARE(f.v, QStringLiteral("0,18"));
    }

    void semRegistros_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("mensagem");
        const QString semRegistros = resultado::MSG_SEM_REGISTROS;
        // Three refusals are told apart: both fields blank (a tab counts as blank), a period that
        // is incomplete or impossible, and a valid month with nothing to print.
        QTest::newRow("chave vazia") << "" << "" << resultado::MSG_CHAVE;
        QTest::newRow("chave em branco") << " " << "\t" << resultado::MSG_CHAVE;
        QTest::newRow("só o ano") << "2023" << "" << resultado::MSG_PERIODO_INVALIDO;
        // "5" is May, found as "05" is (mesDigitado)
        QTest::newRow("mês que não existe") << "2023" << "13" << resultado::MSG_PERIODO_INVALIDO;
        QTest::newRow("mês sem alíquota") << "2023" << "06" << semRegistros;
        QTest::newRow("mês só com itens não monofásicos") << "2023" << "07" << semRegistros;
        QTest::newRow("mês de outro projeto") << "2023" << "08" << semRegistros;
    }
    void semRegistros()
    {
        QFETCH(QString, ano);
        QFETCH(QString, mes);
        QFETCH(QString, mensagem);
        // May is complete and never asked for, so a search that ignored the period would find it
        // and print. The other months each lack one thing: June a rate, July an item marked "S",
        // August an item of this project.
        apoio::aliquota(*banco, proj, "2023", "05", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202305", "MAIO", "10");
        apoio::item(*banco, proj, "NFE", "202306", "JUNHO SEM ALIQUOTA", "10");
        apoio::aliquota(*banco, proj, "2023", "07", "0.6", "3");
        // The mark is compared exactly: neither a lower-case "s" nor an empty one counts as "S".
        for (const char *m : {"N", "0", "1", "s", ""}) apoio::item(*banco, proj, "NFE", "202307", "JULHO", "10", m);
        // A second project in the same database. August has its rate in one project and its item
        // in the other, so a search that did not match the project on both would print it.
        const int outro = apoio::projeto(*banco);
        apoio::aliquota(*banco, proj, "2023", "08", "0.6", "3");
        apoio::item(*banco, outro, "NFE", "202308", "OUTRO", "10");

        QVERIFY(!imprime(ano, mes));
        // The size is checked first because QCOMPARE leaves the test when it fails, which keeps
        // registros[0] from being read on an empty list.
        QCOMPARE(banco->gravador.registros.size(), 1);
        const auto &r = banco->gravador.registros[0];
        QCOMPARE(r.texto, mensagem);
        QCOMPARE(r.titulo, QStringLiteral("Quirantor 0.1"));
        QCOMPARE(r.estilo, Estilo::Erro);
    }

    // Only items marked "S" count; the others of the same month add nothing.
    void soMonofasicos()
    {
        // With T = 3 the one item of 10 gives 0,30; if the two others were counted, the value
        // would be 2010 x 3 / 100 = 60,30.
        apoio::aliquota(*banco, proj, "2023", "03", "1", "2");
        apoio::item(*banco, proj, "NFE", "202303", "SIM", "10");
        apoio::item(*banco, proj, "NFE", "202303", "NAO", "1000", "N");
        apoio::item(*banco, proj, "NFCE", "202303", "NAO2", "1000", "3");
        const auto doc = imprime("2023", "03");
        QCOMPARE(linhasDetalhe(*doc).size(), 1);
        const auto f = resultado::textos(ultimas);
        QCOMPARE(naPagina(*doc), doNucleo(*doc));
        QCOMPARE(f.n, QStringLiteral("1"));
        QCOMPARE(f.f, QStringLiteral("10,00"));
        QCOMPARE(f.v, QStringLiteral("0,30"));
    }

    // Items of several types print sorted by TIPO, in one group.
    void tiposOrdenados()
    {
        apoio::aliquota(*banco, proj, "2023", "04", "1", "2");
        // Saved with the NFE between the two NFCE, so the order of saving is not the order
        // expected: NFCE sorts before NFE because C comes before E.
        apoio::item(*banco, proj, "NFCE", "202304", "CUPOM1", "1", "S", "900");
        apoio::item(*banco, proj, "NFE", "202304", "NOTA1", "2", "S", "10");
        apoio::item(*banco, proj, "NFCE", "202304", "CUPOM2", "3", "S", "901");
        const auto doc = imprime("2023", "04");
        const QStringList l = linhasDetalhe(*doc);
        QCOMPARE(l.size(), 3);
        // Only the start of the text is checked, as the order of the two items within the same
        // type is not part of this test.
        QVERIFY(l[0].startsWith(QStringLiteral("CUPOM")));
        QVERIFY(l[1].startsWith(QStringLiteral("CUPOM")));
        QCOMPARE(l[2], QStringLiteral("NOTA1|NFE|2,00|27101932|10"));
        // Each comparison adds 0 or 1. The first page is enough, as three rows do not fill it.
        int resumosGrupo = 0;
        for (const auto &c : doc->colocacoes(0)) resumosGrupo += c.faixa == Faixa::ResumoGrupo;
        QCOMPARE(resumosGrupo, 1);
    }

    // The professional's texts come from the first PERITO row; with none they
    // stay empty and the report still prints.
    void profissional()
    {
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100");
        relatorio::TextosPerito vazio;
        relatorio::setaPerito(vazio);
        QCOMPARE(vazio.nome, QString());
        QCOMPARE(vazio.registro, QString());
        QVERIFY(imprime("2023", "01"));

        apoio::perito(*banco);
        // A second row, so that reading the last one instead of the first would show.
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('SEGUNDO')"));
        relatorio::TextosPerito t;
        relatorio::setaPerito(t);
        QCOMPARE(t.nome, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(t.registro, QStringLiteral("CRC-GO 12345"));
        QCOMPARE(t.categoria, QStringLiteral("CONTADOR"));
        const auto doc = imprime("2023", "01");
        // QStringList::contains compares whole texts, so the name and the project's number must
        // each be the full text of a header control.
        QVERIFY(cabecalho(*doc).contains(QStringLiteral("MARIA DA SILVA")));
        QVERIFY(cabecalho(*doc).contains(QString::number(proj)));

        // with the rows gone the texts keep what they had
        banco->executa(QStringLiteral("delete from PERITO"));
        relatorio::setaPerito(t);
        QCOMPARE(t.nome, QStringLiteral("MARIA DA SILVA"));
    }

    // The PDF holds every figure and every page its header, footer and number.
    void pdf()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        // 120 x 1.25 = 150,00, the same total as in exemploDasFiguras, but over enough rows to
        // fill several pages. Every third item is an NFCE: 40 of them and 80 NFE.
        for (int i = 0; i < 120; ++i)
            apoio::item(*banco, proj, i % 3 ? "NFE" : "NFCE", "202301", QStringLiteral("PRODUTO FINO %1").arg(i), "1.25");
        const auto doc = imprime("2023", "01");
        QVERIFY(doc->paginas() >= 3);
        QTemporaryDir dir;
        const QString arq = dir.filePath(QStringLiteral("r.pdf"));
        salvaPdf(*doc, arq);
        const QStringList paginas = apoio::paginasPdf(arq);
        QCOMPARE(paginas.size(), doc->paginas());
        for (int p = 0; p < paginas.size(); ++p) {
            const QString t = apoio::simples(paginas[p]);
            QVERIFY2(t.contains(QStringLiteral("RELATÓRIO ANEXO - ANÁLISE DA DESONERAÇÃO PIS/COFINS")), qPrintable(t));
            QVERIFY(t.contains(QStringLiteral("PÁGINA Nº: %1").arg(p + 1)));
            QVERIFY(t.contains(QStringLiteral("quiranto {PIS/COFINS}")));
        }
        // The figures are sought on the last page, where the summary is printed, but the product
        // below on all pages joined, as sorting decides where it falls. The blank after its number
        // keeps it from matching items 10 to 19 or 100 to 119.
        const QString ultima = apoio::simples(paginas.last());
        // "fi" stays two letters, not a ligature
        QVERIFY(apoio::simples(paginas.join(u' ')).contains(QStringLiteral("PRODUTO FINO 1 ")));
        QVERIFY(ultima.contains(QStringLiteral("FATURAMENTO PRODUTOS MONOFÁSICOS: 150,00")));
        QVERIFY(ultima.contains(QStringLiteral("TOTAL %: 3,60")));
        QVERIFY(ultima.contains(QStringLiteral("VALOR A DESONERAR: 5,40")));
        QVERIFY(ultima.contains(QStringLiteral("TOTAL PRODUTOS: 120")));
        QVERIFY(ultima.contains(QStringLiteral("assinatura profissional")));
        QVERIFY(ultima.contains(QStringLiteral("CRC-GO 12345")));
    }

    // Every page names the case: the company, its CNPJ, the month and the day
    // the report was issued, beside the professional.
    void cabecalhoNomeiaOCaso()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        // Enough items for a second page, so that the header is not checked on the first one
        // alone.
        for (int i = 0; i < 60; ++i) apoio::item(*banco, proj, "NFE", "202301", QStringLiteral("ITEM %1").arg(i), "1");
        // The CNPJ is stored as 14 characters without punctuation, letters included, and must
        // print as 12.ABC.345/01DE-35.
        banco->executa(QStringLiteral("update PERICIA set REQUERENTE = 'DROGARIA EXEMPLO LTDA', CNPJ = '12ABC34501DE35' "
                                      "where ID = %1").arg(proj));
        // Fixes the day of issue while `dia` is in scope, so it has to be declared before the
        // report is made.
        const relogio::Fixo dia(QDateTime(QDate(2026, 7, 15), QTime(10, 0)));
        const auto doc = imprime("2023", "01");
        QVERIFY(doc->paginas() >= 2);
        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("r.pdf")));
        for (const QString &p : apoio::paginasPdf(dir.filePath(QStringLiteral("r.pdf")))) {
            const QString t = apoio::simples(p);
            for (const char *esperado : {"REQUERENTE: DROGARIA EXEMPLO LTDA", "CNPJ: 12.ABC.345/01DE-35",
                                         "PERÍODO: 01/2023", "EMITIDO EM: 15/07/2026", "PROFISSIONAL: MARIA DA SILVA"})
                QVERIFY2(t.contains(QString::fromUtf8(esperado)), qPrintable(t));
        }
        // Read back through leCaso, with no report printed: a null CNPJ becomes a text that says
        // so, not an empty field.
        banco->executa(QStringLiteral("update PERICIA set CNPJ = NULL"));
        QCOMPARE(relatorio::leCaso(proj).cnpj, QStringLiteral("NÃO INFORMADO"));
    }

    // The spreadsheet: item values and figures as numbers, texts as texts.
    void excel()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100", "S", "0042");
        apoio::item(*banco, proj, "NFE", "202301", "FILTRO", "50");
        const auto doc = imprime("2023", "01");
        QTemporaryDir dir;
        const QString arq = dir.filePath(QStringLiteral("r.xlsx"));
        salvaExcel(*doc, arq);
        const auto cs = apoio::celulas(arq);
        const QString titulo = apoio::onde(cs, QStringLiteral("Descrição"));
        QVERIFY(!titulo.isEmpty());
        const QString oleo = apoio::onde(cs, QStringLiteral("OLEO"));
        QVERIFY(!oleo.isEmpty());
        // The columns follow the printed row: description, type, value, code, document number. Two
        // steps to the right of the description is the value, and two more the number.
        const QString valor = apoio::aDireita(apoio::aDireita(oleo));
        QVERIFY(cs[valor].numero);
        QVERIFY(cs[valor].formatoMoeda);
        // The cell holds the plain number, not the "100,00" of the page; the currency format is a
        // property of the cell.
        QCOMPARE(cs[valor].valor, QStringLiteral("100"));
        // a document number stays text, leading zeros included
        QCOMPARE(cs[apoio::aDireita(apoio::aDireita(valor))].valor, QStringLiteral("0042"));
        QVERIFY(!cs[apoio::aDireita(apoio::aDireita(valor))].numero);

        // Finds a label and returns the cell to its right. A label that is missing gives an empty
        // cell, so the comparison fails on the value.
        auto numeroAoLado = [&](const QString &rotulo) {
            const QString r = apoio::onde(cs, rotulo);
            return r.isEmpty() ? apoio::Celula{} : cs.value(apoio::aDireita(r));
        };
        QCOMPARE(numeroAoLado(QStringLiteral("FATURAMENTO PRODUTOS MONOFÁSICOS:")).valor, QStringLiteral("150"));
        QVERIFY(numeroAoLado(QStringLiteral("FATURAMENTO PRODUTOS MONOFÁSICOS:")).numero);
        QCOMPARE(numeroAoLado(QStringLiteral("COFINS%:")).valor, QStringLiteral("3"));
        // Stored with a point and without padding, where the page shows "0,60".
        QCOMPARE(numeroAoLado(QStringLiteral("PIS%:")).valor, QStringLiteral("0.6"));
        QCOMPARE(numeroAoLado(QStringLiteral("TOTAL %:")).valor, QStringLiteral("3.6"));
        QCOMPARE(numeroAoLado(QStringLiteral("VALOR A DESONERAR:")).valor, QStringLiteral("5.4"));
        QVERIFY(numeroAoLado(QStringLiteral("VALOR A DESONERAR:")).formatoMoeda);
        QCOMPARE(numeroAoLado(QStringLiteral("TOTAL PRODUTOS:")).valor, QStringLiteral("2"));
        QVERIFY(!apoio::onde(cs, QStringLiteral("MARIA DA SILVA")).isEmpty());
    }

    // A file that cannot be written is an error, and an earlier file survives.
    void gravacaoFalha()
    {
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100");
        const auto doc = imprime("2023", "01");
        QTemporaryDir dir;
        // Saving must not create the missing folders; both formats report the failure as an Erro.
        QVERIFY_THROWS_EXCEPTION(Erro, salvaPdf(*doc, dir.filePath(QStringLiteral("nao/existe/r.pdf"))));
        QVERIFY_THROWS_EXCEPTION(Erro, salvaExcel(*doc, dir.filePath(QStringLiteral("nao/existe/r.xlsx"))));
        const QString arq = dir.filePath(QStringLiteral("r.pdf"));
        salvaPdf(*doc, arq);
        const qint64 tamanho = QFileInfo(arq).size();
        QVERIFY(tamanho > 1000);
        // After two failed saves and a good one the folder holds only the PDF, with no temporary
        // or partial file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.pdf")});
    }
};

// Creates the application object and runs the slots. The .moc file is included after the class
// because a Q_OBJECT class declared in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TstResultado)
#include "tst_resultado.moc"
