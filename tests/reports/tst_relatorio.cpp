// The banded layout on its own: page breaks, groups, aggregates and the texts
// of the figures, over rows made in the test.
#include "reports/relatorio.h"
#include "reports/saida_relatorio.h"
#include "base/erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace relatorio;
using Faixa = Documento::Faixa;
Q_DECLARE_METATYPE(relatorio::Valor)

namespace {

// A group on MES with a count and a sum, a report summary, a page header with
// the page number and a footer.
Layout layoutTeste(double altCab = 69, double altResumo = 100)
{
    Layout l;
    l.cabecalhoPagina.altura = altCab;
    l.cabecalhoPagina.controles << rotulo(7, 2, 100, 14, QStringLiteral("CABEÇALHO")) << numeroPagina(622, 2, 90, 14);
    l.chaveGrupo = {QStringLiteral("MES")};
    l.cabecalhoGrupo.altura = 27;
    l.cabecalhoGrupo.controles << campo(9, 5, 100, 14, QStringLiteral("MES"));
    l.detalhe.altura = 22;
    l.detalhe.controles << campo(9, 4, 200, 14, QStringLiteral("DESC"))
                        << campo(428, 4, 74, 14, QStringLiteral("VALOR"), {}, Alinha::Direita, QStringLiteral("##,##0.00"));
    l.resumoGrupo.altura = 39;
    l.resumoGrupo.controles << agregado(141, 13, 100, 16, QStringLiteral("DESC"), Info::Contagem)
                            << agregado(483, 13, 108, 16, QStringLiteral("VALOR"), Info::Soma, {}, Alinha::Direita,
                                        QStringLiteral("##,##0.00"));
    l.resumo.altura = altResumo;
    l.resumo.controles << agregado(141, 6, 100, 16, QStringLiteral("DESC"), Info::Contagem)
                       << agregado(483, 6, 108, 16, QStringLiteral("VALOR"), Info::Soma, {}, Alinha::Direita,
                                   QStringLiteral("##,##0.00"))
                       << agregado(141, 30, 100, 16, QStringLiteral("MES"), Info::Simples);
    l.rodapePagina.altura = 30;
    l.rodapePagina.controles << linha(9, 4, 699) << rotulo(252, 10, 184, 14, QStringLiteral("RODAPÉ"));
    return l;
}

// An environment variable as the system's temporary folder reads it (on
// Windows the process's wide environment: the 8-bit one cannot hold every
// name); a null value removes it.
void defineVariavel(const char *nome, const QString &valor)
{
#ifdef Q_OS_WIN
    const std::wstring n = QString::fromLatin1(nome).toStdWString(), v = valor.toStdWString();
    SetEnvironmentVariableW(n.c_str(), valor.isNull() ? nullptr : v.c_str());
#else
    if (valor.isNull()) qunsetenv(nome);
    else qputenv(nome, QFile::encodeName(valor));
#endif
}

// Rows "MES" in runs given by `grupos` (sizes); value of row i is i + 0.01.
TabelaRelatorio tabela(const QList<int> &grupos)
{
    TabelaRelatorio t({QStringLiteral("MES"), QStringLiteral("DESC"), QStringLiteral("VALOR")}, {QStringLiteral("VALOR")});
    int i = 0;
    for (int g = 0; g < grupos.size(); ++g)
        for (int k = 0; k < grupos[g]; ++k, ++i)
            // alternate two months so that equal keys apart make separate groups
            t.adiciona({g % 2 ? QStringLiteral("202302") : QStringLiteral("202301"), QStringLiteral("ITEM %1").arg(i),
                        QStringLiteral("%1.01").arg(i)});
    return t;
}

}

class TstRelatorio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paginacao_data()
    {
        QTest::addColumn<QList<int>>("grupos");
        QTest::newRow("sem linhas") << QList<int>{};
        QTest::newRow("uma linha") << QList<int>{1};
        QTest::newRow("um grupo que enche a página") << QList<int>{38};
        QTest::newRow("um grupo de várias páginas") << QList<int>{130};
        QTest::newRow("grupos curtos alternados") << QList<int>{3, 1, 5, 2, 7, 1, 1, 9, 4, 6, 2, 8, 3, 3, 3, 5, 1, 2};
        QTest::newRow("resumo de grupo no limite") << QList<int>{35, 1, 34};
        QTest::newRow("grande") << QList<int>{500, 7, 300, 1, 1, 222};
    }
    // Every page opens with its header and closes with its footer; every row is
    // printed once and in order; a group opens with its header and its summary
    // follows its last line on the same page; nothing runs past the footer.
    void paginacao()
    {
        QFETCH(QList<int>, grupos);
        const Documento doc(layoutTeste(), tabela(grupos));
        const int n = doc.dados().linhas();
        QVERIFY(doc.paginas() >= 1);
        int proxima = 0;
        int resumos = 0;
        int gruposVistos = 0;
        for (int p = 0; p < doc.paginas(); ++p) {
            const auto cs = doc.colocacoes(p);
            QVERIFY(cs.size() >= 2);
            QCOMPARE(cs.front().faixa, Faixa::CabecalhoPagina);
            QCOMPARE(cs.back().faixa, Faixa::RodapePagina);
            QCOMPARE(doc.textos(cs.front(), p).at(1), QString::number(p + 1));
            QCOMPARE(cs.back().y, float(ALTURA_PAGINA - MARGEM - 30));
            for (size_t k = 0; k + 1 < cs.size(); ++k) {
                const auto &c = cs[k];
                const double altura = c.faixa == Faixa::Detalhe ? 22 : c.faixa == Faixa::ResumoGrupo ? 39
                                      : c.faixa == Faixa::CabecalhoGrupo ? 27 : c.faixa == Faixa::Resumo ? 100 : 69;
                QVERIFY2(c.y + altura <= cs.back().y + 0.01, qPrintable(QStringLiteral("página %1").arg(p + 1)));
                if (c.faixa == Faixa::Detalhe) {
                    QCOMPARE(c.linha, proxima++);
                    QVERIFY(k > 1);   // never straight under the page header
                } else if (c.faixa == Faixa::CabecalhoGrupo) {
                    QCOMPARE(cs[k + 1].faixa, Faixa::Detalhe);
                } else if (c.faixa == Faixa::ResumoGrupo) {
                    QCOMPARE(cs[k - 1].faixa, Faixa::Detalhe);
                    QCOMPARE(cs[k - 1].linha, c.linha);
                    const QStringList t = doc.textos(c, p);
                    QCOMPARE(t[0], QString::number(grupos[gruposVistos]));
                    ++gruposVistos;
                } else if (c.faixa == Faixa::Resumo) {
                    ++resumos;
                    QCOMPARE(p, doc.paginas() - 1);
                }
            }
        }
        QCOMPARE(proxima, n);
        QCOMPARE(gruposVistos, grupos.size());
        QCOMPARE(resumos, 1);
    }

    // Sums are exact to the cent over many rows and the summary counts every
    // row once, whatever the groups; "value at the latest row" is the last row's.
    void agregados()
    {
        const QList<int> grupos{40, 1, 59, 100};
        const Documento doc(layoutTeste(), tabela(grupos));
        const auto cs = doc.colocacoes(doc.paginas() - 1);
        const auto resumo = std::find_if(cs.begin(), cs.end(), [](const auto &c) { return c.faixa == Faixa::Resumo; });
        QVERIFY(resumo != cs.end());
        const QStringList t = doc.textos(*resumo, doc.paginas() - 1);
        // sum of i + 0.01 for i < 200
        QCOMPARE(t[0], QStringLiteral("200"));
        QCOMPARE(t[1], QStringLiteral("19.902,00"));
        QCOMPARE(t[2], QStringLiteral("202302"));
        // group subtotals: 40 rows from 0, then row 40 alone
        const auto c0 = doc.colocacoes(0);
        const auto g0 = std::find_if(c0.begin(), c0.end(), [](const auto &c) { return c.faixa == Faixa::ResumoGrupo; });
        QVERIFY(g0 != c0.end());
        QCOMPARE(doc.textos(*g0, 0), (QStringList{QStringLiteral("40"), QStringLiteral("780,40")}));
    }

    // A group going on over a page break repeats its header on the new page.
    void grupoContinuaComCabecalho()
    {
        const Documento doc(layoutTeste(), tabela({100}));
        QVERIFY(doc.paginas() >= 3);
        for (int p = 0; p < doc.paginas(); ++p) {
            const auto cs = doc.colocacoes(p);
            QCOMPARE(cs[1].faixa, Faixa::CabecalhoGrupo);
        }
    }

    // The report summary moves to a page of its own when it does not fit.
    void resumoNaoCabe()
    {
        const Documento cabe(layoutTeste(69, 100), tabela({30}));
        QCOMPARE(cabe.paginas(), 1);
        const Documento naoCabe(layoutTeste(69, 400), tabela({30}));
        QCOMPARE(naoCabe.paginas(), 2);
        const auto cs = naoCabe.colocacoes(1);
        QCOMPARE(cs.size(), size_t(3));
        QCOMPARE(cs[1].faixa, Faixa::Resumo);
    }

    void mostraValores_data()
    {
        QTest::addColumn<Valor>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        auto num = [](const char *t) { return Valor::deNumero(*Decimal::le(std::string_view(t))); };
        Valor nulo = num("0");
        nulo.nulo = true;
        QTest::newRow("máscara") << num("1234.5") << "##,##0.00" << "1.234,50";
        QTest::newRow("máscara arredonda") << num("0.1825") << "##,##0.00" << "0,18";
        QTest::newRow("sem máscara inteiro") << num("3") << "" << "3";
        QTest::newRow("sem máscara decimais") << num("0.65") << "" << "0,65";
        QTest::newRow("número nulo") << nulo << "##,##0.00" << "";
        QTest::newRow("texto com máscara") << Valor::deTexto(QStringLiteral("202301")) << "##,##0.00" << "202301";
    }
    void mostraValores()
    {
        QFETCH(Valor, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QCOMPARE(mostra(valor, mascara), texto);
    }

    // REAL values come back as doubles; the table keeps them exact, and null
    // numbers stay null (shown empty or with the control's text).
    void tabelaGuardaValores()
    {
        TabelaRelatorio t({QStringLiteral("A"), QStringLiteral("N")}, {QStringLiteral("N")});
        t.adiciona({QStringLiteral("ção"), 0.1 + 0.2});
        t.adiciona({QString(), QVariant()});
        t.adiciona({QStringLiteral("ção"), 0.3});
        QCOMPARE(t.texto(0, 0), QStringLiteral("ção"));
        QCOMPARE(t.numero(0, 1), *Decimal::le(std::string_view("0.3")));
        QVERIFY(t.igual(0, 2, 0));
        QVERIFY(t.igual(0, 2, 1));
        QVERIFY(!t.igual(0, 1, 0));
        QVERIFY(t.nulo(1, 1));
        QVERIFY(!t.nulo(0, 1));
    }

    // Numbers given as text follow the reader of number columns: a plain
    // number with a point, anything else an error naming the column.
    void tabelaRecusaTextoQueNaoENumero()
    {
        TabelaRelatorio t({QStringLiteral("A"), QStringLiteral("N")}, {QStringLiteral("N")});
        t.adiciona({QStringLiteral("x"), QStringLiteral("1234.5")});
        t.adiciona({QStringLiteral("y"), qint64(7)});
        QCOMPARE(t.numero(0, 1), *Decimal::le(std::string_view("1234.5")));
        QCOMPARE(t.numero(1, 1), Decimal::deInteiro(7));
        try {
            t.adiciona({QStringLiteral("z"), QStringLiteral("1.234,50")});
            QFAIL("no error");
        } catch (const ErroConversao &e) {
            QCOMPARE(e.texto(), QStringLiteral("\"1.234,50\" não é um número válido (N)"));
        }
    }

    // Rows of several kinds: each row takes its kind's band and height, a kind
    // not listed the plain detail; a row marked to open a page does, except
    // straight under a page header; a drawing control paints in its box.
    void faixasPorTipo()
    {
        Layout l;
        l.cabecalhoPagina.altura = 50;
        l.cabecalhoPagina.controles << rotulo(7, 2, 100, 14, QStringLiteral("CAB"));
        l.colunaFaixa = QStringLiteral("TIPO");
        l.colunaNovaPagina = QStringLiteral("QUEBRA");
        l.detalhe.altura = 20;
        l.detalhe.controles << campo(9, 2, 200, 14, QStringLiteral("T"));
        Banda titulo;
        titulo.altura = 350;
        titulo.controles << rotulo(9, 2, 200, 14, QStringLiteral("TÍTULO")) << campo(300, 2, 200, 14, QStringLiteral("T"));
        QList<QRectF> pintadas;
        titulo.controles << desenho(9, 40, 300, 200, [&](QPainter &p, const QRectF &r) {
            pintadas << r;
            p.fillRect(r, Qt::black);
        });
        l.detalhes.insert(QStringLiteral("TIT"), titulo);
        l.rodapePagina.altura = 30;
        TabelaRelatorio t({QStringLiteral("TIPO"), QStringLiteral("QUEBRA"), QStringLiteral("T")}, {});
        t.adiciona({QStringLiteral("TIT"), QStringLiteral("S"), QStringLiteral("a")});   // first: no empty page
        t.adiciona({QStringLiteral("?"), QString(), QStringLiteral("b")});
        t.adiciona({QStringLiteral("TIT"), QStringLiteral("S"), QStringLiteral("c")});
        t.adiciona({QString(), QString(), QStringLiteral("d")});
        t.adiciona({QStringLiteral("TIT"), QString(), QStringLiteral("e")});
        t.adiciona({QStringLiteral("TIT"), QString(), QStringLiteral("f")});   // does not fit under three
        const Documento doc(l, t);
        QCOMPARE(doc.paginas(), 3);
        auto linhas = [&](int pg) {
            QStringList r;
            for (const auto &c : doc.colocacoes(pg))
                if (c.faixa == Faixa::Detalhe) r << doc.textos(c, pg).join(u'|');
            return r;
        };
        QCOMPARE(linhas(0), (QStringList{QStringLiteral("TÍTULO|a|"), QStringLiteral("b")}));
        QCOMPARE(linhas(1), (QStringList{QStringLiteral("TÍTULO|c|"), QStringLiteral("d"), QStringLiteral("TÍTULO|e|")}));
        QCOMPARE(linhas(2), (QStringList{QStringLiteral("TÍTULO|f|")}));
        const auto cs = doc.colocacoes(1);
        QCOMPARE(cs[2].y - cs[1].y, 350.0f);
        QCOMPARE(cs[3].y - cs[2].y, 20.0f);

        QImage img(794, 1123, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        doc.paintPage(0, p);
        p.end();
        QCOMPARE(pintadas.size(), 1);
        // band heights are kept as floats
        const QRectF esperada(MARGEM + 9, MARGEM + 50 + 40, 300, 200);
        QVERIFY(qAbs(pintadas[0].x() - esperada.x()) < 0.01 && qAbs(pintadas[0].y() - esperada.y()) < 0.01);
        QCOMPARE(pintadas[0].size(), esperada.size());
        QCOMPARE(qGray(img.pixel(int(MARGEM) + 100, int(MARGEM) + 150)), 0);

        Layout semColuna = l;
        semColuna.colunaFaixa = QStringLiteral("NAO_HA");
        QVERIFY_THROWS_EXCEPTION(Erro, Documento(semColuna, t));
    }

    // A row that must keep some of what follows on its page opens the next
    // page when that does not fit; the same row without it stays.
    void tituloJuntoDoQueSegue_data()
    {
        QTest::addColumn<QString>("junto");
        QTest::addColumn<int>("paginaDoTitulo");
        QTest::newRow("sem") << QString() << 0;
        QTest::newRow("cabe") << QStringLiteral("100") << 0;
        QTest::newRow("não cabe") << QStringLiteral("200") << 1;
    }
    void tituloJuntoDoQueSegue()
    {
        QFETCH(QString, junto);
        QFETCH(int, paginaDoTitulo);
        Layout l;
        l.cabecalhoPagina.altura = 50;
        l.rodapePagina.altura = 30;
        l.colunaJunto = QStringLiteral("JUNTO");
        l.detalhe.altura = 20;
        l.detalhe.controles << campo(9, 2, 200, 14, QStringLiteral("T"));
        TabelaRelatorio t({QStringLiteral("T"), QStringLiteral("JUNTO")}, {QStringLiteral("JUNTO")});
        // 967,4 of body: 40 rows leave 167,4 under them
        for (int i = 0; i < 40; ++i) t.adiciona({QStringLiteral("linha %1").arg(i), QVariant()});
        t.adiciona({QStringLiteral("TÍTULO"), junto.isEmpty() ? QVariant() : QVariant(junto)});
        for (int i = 0; i < 10; ++i) t.adiciona({QStringLiteral("depois %1").arg(i), QVariant()});
        const Documento doc(l, t);
        for (int pg = 0; pg < doc.paginas(); ++pg)
            for (const auto &c : doc.colocacoes(pg))
                if (c.faixa == Faixa::Detalhe && c.linha == 40) QCOMPARE(pg, paginaDoTitulo);
    }

    // A number wider than its box is drawn smaller until it fits, every digit
    // of it: never cut at the box, never printed over the column before.
    void numeroLargoCabeNaCaixa()
    {
        Layout l;
        l.detalhe.altura = 20;
        l.detalhe.controles << campo(200, 3, 60, 14, QStringLiteral("VALOR"), {}, Alinha::Direita, QStringLiteral("##,##0.00"));
        TabelaRelatorio t({QStringLiteral("VALOR")}, {QStringLiteral("VALOR")});
        t.adiciona({QStringLiteral("1111111.11")});   // "1.111.111,11": nine strokes
        const Documento doc(l, t);
        QImage img(794 * 4, 1123 * 4, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(4, 4);
        doc.paintPage(0, p);
        p.end();
        int topo = -1, fundo = -1;
        for (int y = 0; y < 100 * 4; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) {
                    if (topo < 0) topo = y;
                    fundo = y;
                    QVERIFY(x >= int(MARGEM + 200) * 4 - 2 && x <= int(MARGEM + 260) * 4 + 2);
                }
        QVERIFY(topo >= 0);
        // the strokes of the digits across the middle of the figure
        const int y = (topo + fundo) / 2 - 2;
        int tracos = 0;
        bool tinta = false;
        for (int x = 0; x < img.width(); ++x) {
            const bool escuro = qGray(img.pixel(x, y)) < 160;
            if (escuro && !tinta) ++tracos;
            tinta = escuro;
        }
        QCOMPARE(tracos, 9);
    }

    // Drawing touches the page: something is painted inside the margins and
    // nothing outside the page.
    void desenhaPagina()
    {
        const Documento doc(layoutTeste(), tabela({5}));
        QImage img(794, 1123, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        doc.paintPage(0, p);
        p.end();
        int escuros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    ++escuros;
                    QVERIFY(x >= 30 && x <= 764);
                }
        QVERIFY(escuros > 500);
    }

    // The workbook library opens its files with 8-bit names: a temporary
    // folder or a destination whose names the Windows code page cannot spell
    // (a user's folder in another alphabet) still give the workbook.
    void planilhaEmPastasDeOutroAlfabeto_data()
    {
        QTest::addColumn<QString>("temporaria");
        QTest::addColumn<QString>("destino");
        QTest::newRow("pasta temporária") << QStringLiteral("temp_Ωμέγα_日本") << QStringLiteral("saida");
        QTest::newRow("destino") << QStringLiteral("temp") << QStringLiteral("saída_Ωμέγα_日本");
        QTest::newRow("as duas") << QStringLiteral("temp_Ωμέγα") << QStringLiteral("saída_日本");
    }
    void planilhaEmPastasDeOutroAlfabeto()
    {
        QFETCH(QString, temporaria);
        QFETCH(QString, destino);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString temp = base.filePath(temporaria);
        const QString saida = base.filePath(destino);
        if (!QDir().mkpath(temp) || !QDir().mkpath(saida)) QSKIP("this file system cannot name the folders");
        const char *variaveis[] = {"TMPDIR", "TMP", "TEMP"};
        QString antes[3];
        for (int i = 0; i < 3; ++i) {
            if (qEnvironmentVariableIsSet(variaveis[i])) antes[i] = qEnvironmentVariable(variaveis[i]);
            defineVariavel(variaveis[i], temp);
        }
        const Documento doc(layoutTeste(), tabela({3}));
        const QString arquivo = QDir(saida).filePath(QStringLiteral("relatório.xlsx"));
        QString erro;
        try {
            salvaExcel(doc, arquivo);
        } catch (const Erro &e) {
            erro = e.texto();
        }
        for (int i = 0; i < 3; ++i) defineVariavel(variaveis[i], antes[i]);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(2), QByteArrayLiteral("PK"));
    }
};

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
