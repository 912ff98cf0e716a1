// The imported-products listing: groups by runs of the month within the type
// order, every mark listed, summary over all rows once, and an empty project.
#include "apoio_relatorios.h"

#include "app/instrucao.h"
#include "base/cnpj.h"
#include "reports/produtos.h"
#include "reports/tabela_relatorio.h"
#include "reports/saida_relatorio.h"

#include <QTemporaryDir>

using namespace relatorio;
using Faixa = Documento::Faixa;

namespace {

// The page's bands as short lines: "G 202301" group header, "D desc" detail,
// "S n total" group summary, "R n total" report summary.
QStringList roteiro(const Documento &doc)
{
    QStringList r;
    for (int p = 0; p < doc.paginas(); ++p)
        for (const auto &c : doc.colocacoes(p)) {
            const QStringList t = doc.textos(c, p);
            switch (c.faixa) {
            case Faixa::Detalhe: r << QStringLiteral("D %1 %2 %3 %4").arg(t[1], t[2], t[3], t[6]); break;
            case Faixa::ResumoGrupo: r << QStringLiteral("S %1 %2").arg(t[2], t[4]); break;
            case Faixa::Resumo: r << QStringLiteral("R %1 %2").arg(t[1], t[3]); break;
            case Faixa::CabecalhoGrupo: r << QStringLiteral("G"); break;
            default: break;
            }
        }
    return r;
}

}

class TstProdutos : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
    }
    void cleanup() { banco.reset(); }

    // NFCE items in M1 and M2, NFE items in M1: M1 appears in two groups, each
    // with its subtotal; the summary counts all rows once. Every mark is listed.
    void gruposPorMesDentroDoTipo()
    {
        apoio::item(*banco, proj, "NFE", "202301", "N1", "5", "N");
        apoio::item(*banco, proj, "NFCE", "202301", "C1", "1", "S");
        apoio::item(*banco, proj, "NFCE", "202301", "C2", "2", "N");
        apoio::item(*banco, proj, "NFCE", "202302", "C3", "4", "3");
        apoio::item(*banco, proj, "NFE", "202301", "N2", "10.5", "S");
        const int outro = apoio::projeto(*banco);
        apoio::item(*banco, outro, "NFE", "202301", "OUTRO", "1000");

        const auto doc = produtos::prepara(proj);
        QCOMPARE(roteiro(*doc), (QStringList{
                                    "G", "D C1 202301 NFCE S", "D C2 202301 NFCE N", "S 2 3,00",
                                    "G", "D C3 202302 NFCE 3", "S 1 4,00",
                                    "G", "D N1 202301 NFE N", "D N2 202301 NFE S", "S 2 15,50",
                                    "R 5 22,50"}));
        const auto t = produtos::totais(doc->dados());
        QCOMPARE(t.itens, qint64(5));
        QCOMPARE(t.valor, *Decimal::le("22.50"));
    }

    // A mark the professional decided by hand is listed with a "*", and the
    // summary says what the star means.
    void decididoAMao()
    {
        apoio::item(*banco, proj, "NFE", "202301", "A", "1", "S");
        apoio::item(*banco, proj, "NFE", "202301", "B", "2", "S");
        apoio::item(*banco, proj, "NFE", "202301", "C", "3", "N");
        banco->executa("update QUIRANTO set MANUAL = 'S' where DESCRICAO in ('B', 'C')");
        const auto doc = produtos::prepara(proj);
        QCOMPARE(roteiro(*doc), (QStringList{"G", "D A 202301 NFE S", "D B 202301 NFE S*", "D C 202301 NFE N*",
                                             "S 3 6,00", "R 3 6,00"}));
        QTemporaryDir dir;
        const QString arq = dir.filePath(QStringLiteral("p.pdf"));
        salvaPdf(*doc, arq);
        QVERIFY(apoio::simples(apoio::paginasPdf(arq).value(0)).contains(produtos::NOTA_MANUAL.simplified()));
    }

    // The establishment (with the mask) and ICMS-ST of each item, on the page
    // and in the sheet; both empty for an item saved before they were kept.
    void estabelecimentoEIcmsSt()
    {
        apoio::item(*banco, proj, "NFE", "202301", "ST", "1", "S");
        apoio::item(*banco, proj, "NFE", "202301", "SEM ST", "2", "N");
        apoio::item(*banco, proj, "NFE", "202301", "VELHO", "3", "S");
        apoio::item(*banco, proj, "NFE", "202301", "SEM CNPJ", "4", "N");
        banco->executa("update QUIRANTO set ESTABELECIMENTO = '12ABC34501DE35', ICMSST = 'S' where DESCRICAO = 'ST'");
        banco->executa("update QUIRANTO set ESTABELECIMENTO = '11222333000181', ICMSST = 'N' where DESCRICAO = 'SEM ST'");
        banco->executa("update QUIRANTO set ESTABELECIMENTO = '', ICMSST = 'N' where DESCRICAO = 'SEM CNPJ'");
        const auto doc = produtos::prepara(proj);
        QStringList detalhes;
        for (int p = 0; p < doc->paginas(); ++p)
            for (const auto &c : doc->colocacoes(p))
                if (c.faixa == Faixa::Detalhe) {
                    const QStringList t = doc->textos(c, p);
                    detalhes << t[1] + u'|' + t[7] + u'|' + t[8];
                }
        QCOMPARE(detalhes, (QStringList{"ST|" + cnpj::formata("12ABC34501DE35") + "|S",
                                        "SEM ST|11.222.333/0001-81|N", "VELHO||", "SEM CNPJ||N"}));

        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("p.pdf")));
        const QString pagina = apoio::simples(apoio::paginasPdf(dir.filePath(QStringLiteral("p.pdf"))).value(0));
        QVERIFY2(pagina.contains(QStringLiteral("ESTABELECIMENTO ICMS-ST")), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("27101932 S 12.ABC.345/01DE-35 S")), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("27101932 N 11.222.333/0001-81 N")), qPrintable(pagina));

        salvaExcel(*doc, dir.filePath(QStringLiteral("p.xlsx")));
        const auto cs = apoio::celulas(dir.filePath(QStringLiteral("p.xlsx")));
        const QString titulo = apoio::onde(cs, QStringLiteral("ESTABELECIMENTO"));
        QVERIFY(!titulo.isEmpty());
        const QString st = apoio::aDireita(titulo);
        QCOMPARE(cs.value(st).valor, QStringLiteral("ICMS-ST"));
        const int linha = titulo.mid(1).toInt() + 1;
        QCOMPARE(cs.value(titulo.left(1) + QString::number(linha)).valor, QStringLiteral("12.ABC.345/01DE-35"));
        QCOMPARE(cs.value(st.left(1) + QString::number(linha)).valor, QStringLiteral("S"));
    }

    // No items: one page with the headings, no item line, a zero summary.
    void projetoVazio()
    {
        const auto doc = produtos::prepara(proj);
        QCOMPARE(doc->paginas(), 1);
        QCOMPARE(roteiro(*doc), QStringList{QStringLiteral("R 0 0,00")});
        QTemporaryDir dir;
        const QString arq = dir.filePath(QStringLiteral("p.pdf"));
        salvaPdf(*doc, arq);
        const QString t = apoio::simples(apoio::paginasPdf(arq).value(0));
        QVERIFY(t.contains(produtos::TITULO.simplified()));
        QVERIFY(t.contains(QStringLiteral("QUIRANTO PIS/COFINS")));
        QVERIFY(t.contains(QStringLiteral("TOTAL PRODUTOS: 0")));
    }

    // A text longer than a spreadsheet cell holds is cut with a note, and the
    // rest of the file is written.
    void textoMaiorQueACelula()
    {
        const QString longa = QString(39990, u'D') + QStringLiteral("FIM DO TEXTO");
        apoio::item(*banco, proj, "NFE", "202301", longa, "1.00");
        apoio::item(*banco, proj, "NFE", "202301", QStringLiteral("CURTA"), "2.00");
        const auto doc = produtos::prepara(proj);
        QTemporaryDir dir;
        salvaExcel(*doc, dir.filePath(QStringLiteral("p.xlsx")));
        const auto cs = apoio::celulas(dir.filePath(QStringLiteral("p.xlsx")));
        QString cortada;
        for (const auto &c : cs)
            if (c.valor.startsWith(QStringLiteral("DDDD"))) cortada = c.valor;
        QCOMPARE(cortada.size(), 32767);
        QVERIFY(cortada.endsWith(QStringLiteral(" [texto cortado: a célula da planilha aceita até 32.767 caracteres; o "
                                                "original tem 40.002]")));
        QVERIFY(!cortada.contains(QStringLiteral("FIM DO TEXTO")));
        QVERIFY(!apoio::onde(cs, QStringLiteral("CURTA")).isEmpty());
    }

    // Long listings: the PDF holds every page and the spreadsheet every row
    // as a number, and the group summaries stay with their last line.
    void listagemLonga()
    {
        for (int i = 0; i < 230; ++i)
            apoio::item(*banco, proj, i < 150 ? "NFCE" : "NFE", i < 70 ? "202301" : "202302",
                        QStringLiteral("ITEM %1").arg(i), "0.10", i % 2 ? "S" : "N");
        const auto doc = produtos::prepara(proj);
        QVERIFY(doc->paginas() >= 6);
        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("p.pdf")));
        const QStringList paginas = apoio::paginasPdf(dir.filePath(QStringLiteral("p.pdf")));
        QCOMPARE(paginas.size(), doc->paginas());
        for (int p = 0; p < paginas.size(); ++p)
            QVERIFY(apoio::simples(paginas[p]).contains(QStringLiteral("PÁGINA Nº: %1").arg(p + 1)));
        QVERIFY(apoio::simples(paginas.last()).contains(QStringLiteral("TOTAL PRODUTOS: 230 TOTAL: 23,00")));

        salvaExcel(*doc, dir.filePath(QStringLiteral("p.xlsx")));
        const auto cs = apoio::celulas(dir.filePath(QStringLiteral("p.xlsx")));
        const QString titulo = apoio::onde(cs, QStringLiteral("VALOR"));
        QVERIFY(!titulo.isEmpty());
        const QString coluna = titulo.left(1);
        const int primeira = titulo.mid(1).toInt() + 1;
        int numeros = 0;
        for (int l = primeira; l < primeira + 230; ++l) {
            const auto c = cs.value(coluna + QString::number(l));
            numeros += c.numero && c.valor == QLatin1String("0.1") && c.formatoMoeda;
        }
        QCOMPARE(numeros, 230);
    }

    // The listing copies its cells straight from the engine: every cell must read
    // as the query layer reads it, whatever the file holds (nulls, numbers kept
    // in text columns, texts and whole numbers in VALOR, binary noise, accents).
    void celulasComoNaConsulta()
    {
        apoio::item(*banco, proj, "NFE", "202301", "AÇÚCAR é", "0.1 + 0.2", "S");
        apoio::item(*banco, proj, "NFE", "202301", "inteiro", "7", "N");
        apoio::item(*banco, proj, "NFE", "202302", "grande", "12345678901234.56", "N");
        apoio::item(*banco, proj, "NFCE", "202302", "texto", "'1234.5'", "S");
        apoio::item(*banco, proj, "NFCE", "202303", "negativo", "-0.015", "S");
        banco->executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO) "
                                      "values (%1, 'NFE', 202304, 123, null, 27101932, null, 1)").arg(proj));
        const QString sql = QStringLiteral("select CODPROD, DESCRICAO, TIPO, ANOMES, VALOR, PERICIA, NCM, MONO from QUIRANTO "
                                           "where PERICIA = :PERICIA order by TIPO");
        const QStringList colunas{"CODPROD", "DESCRICAO", "TIPO", "ANOMES", "VALOR", "PERICIA", "NCM", "MONO"};
        Consulta c(sql);
        c.bind(QStringLiteral("PERICIA"), proj).executa();
        const TabelaRelatorio esperada = TabelaRelatorio::daConsulta(c, colunas, {QStringLiteral("VALOR")});
        c.fecha();
        Instrucao i(motorSqlite(), sql.toUtf8().constData());
        i.inteiro(i.parametro(":PERICIA"), proj);
        const TabelaRelatorio lida = TabelaRelatorio::daInstrucao(i, colunas, {QStringLiteral("VALOR")});
        QCOMPARE(lida.linhas(), 6);
        QCOMPARE(lida.linhas(), esperada.linhas());
        for (int l = 0; l < lida.linhas(); ++l)
            for (int k = 0; k < colunas.size(); ++k) {
                QCOMPARE(lida.texto(l, k), esperada.texto(l, k));
                QCOMPARE(lida.nulo(l, k), esperada.nulo(l, k));
            }
        QStringList valores;
        for (int l = 0; l < lida.linhas(); ++l)
            valores << lida.texto(l, 0) + u'=' + (lida.nulo(l, 4) ? QStringLiteral("null") : lida.texto(l, 4));
        valores.sort();
        QCOMPARE(valores, (QStringList{"123=null", "P-AÇÚCAR é=0.30", "P-grande=12345678901234.60", "P-inteiro=7.00",
                                       "P-negativo=-0.02", "P-texto=1234.50"}));
    }
};

QTEST_MAIN(TstProdutos)
#include "tst_produtos.moc"
