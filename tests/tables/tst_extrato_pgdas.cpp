#include "fixtures_pgdas.h"

#include "base/erro.h"
#include "base/formatos.h"
#include "tables/extrato_pgdas.h"
#include "tables/texto_pdf.h"

#include <QRandomGenerator>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

using fixturesPgdas::Atividade;
using fixturesPgdas::Extrato;
using fixturesPgdas::Parcela;

Q_DECLARE_METATYPE(Extrato)

namespace {

QString valor(const Decimal &d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

Parcela parcela(const QString &v, const QStringList &q) { return Parcela{v, q}; }

const QString MONO = QStringLiteral("Tributação monofásica de: COFINS, PIS.");
const QString ST = QStringLiteral("Substituição tributária de: ICMS.");

// The establishments' tables as lines: EST cnpj; ATV name | revenue | the nine
// taxes; PAR number value qualifiers | the qualifier lines.
QStringList descreve(const extratoPgdas::Extrato &e)
{
    QStringList r;
    for (const extratoPgdas::Estabelecimento &x : e.estabelecimentos) {
        r << QStringLiteral("EST ") + x.cnpj;
        for (const extratoPgdas::Atividade &a : x.atividades) {
            QStringList t;
            for (const Decimal &d : a.tributos) t << valor(d);
            r << QStringLiteral("ATV %1 | %2 | %3").arg(a.descricao, valor(a.receita), t.join(u' '));
            for (const extratoPgdas::Parcela &p : a.parcelas)
                r << QStringLiteral("PAR %1 %2%3%4 | %5")
                         .arg(p.numero)
                         .arg(valor(p.valor), p.stIcms ? QStringLiteral(" ST") : QString(),
                              p.monofasica ? QStringLiteral(" MONO") : QString(), p.qualificacao);
        }
    }
    return r;
}

const QString SEM = QStringLiteral("Revenda de mercadorias, exceto para o exterior - Sem substituição tributária/tributação "
                                   "monofásica/antecipação com encerramento de tributação");
const QString COM = QStringLiteral("Revenda de mercadorias, exceto para o exterior - Com substituição tributária/tributação "
                                   "monofásica/antecipação com encerramento de tributação");

QStringList duasFiliaisLidas()
{
    return {QStringLiteral("EST 49046940000100"),
            QStringLiteral("ATV %1 | 10.000,00 | 37,83 24,07 87,63 18,98 288,88 230,41 0,00 0,00 687,80").arg(SEM),
            QStringLiteral("ATV %1 | 44.114,00 | 166,88 106,19 9,87 2,14 1.274,35 0,00 0,00 0,00 1.559,43").arg(COM),
            QStringLiteral("PAR 1 1.126,00 ST | Substituição tributária de: ICMS."),
            QStringLiteral("PAR 2 42.988,00 ST MONO | Substituição tributária de: ICMS. Tributação monofásica de: COFINS, PIS."),
            QStringLiteral("EST 49046940000291"),
            QStringLiteral("ATV %1 | 20.000,00 | 75,65 48,15 0,00 0,00 577,75 276,49 0,00 0,00 978,04").arg(COM),
            QStringLiteral("PAR 1 12.000,00 MONO | Tributação monofásica de: COFINS, PIS."),
            QStringLiteral("PAR 2 8.000,00 ST MONO | Substituição tributária de: ICMS. Tributação monofásica de: COFINS, PIS.")};
}

// The text without its lines from the one starting with `de` up to the one before `ate`.
QString semLinhas(const QString &texto, const QString &de, const QString &ate)
{
    QStringList l = texto.split(u'\n');
    const auto i = std::find_if(l.begin(), l.end(), [&](const QString &x) { return x.startsWith(de); });
    const auto f = std::find_if(i, l.end(), [&](const QString &x) { return x.startsWith(ate); });
    l.erase(i, f);
    return l.join(u'\n');
}

}

// The extract's text read into the figures the rates and the claim need.
class TstExtratoPgdas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leOExtratoTodo()
    {
        Extrato x;
        x.pagamento = QStringLiteral("18/09/2026");
        const auto r = extratoPgdas::le(x.texto());
        QVERIFY2(r.extrato, qPrintable(r.erro));
        const extratoPgdas::Extrato &e = *r.extrato;
        QCOMPARE(e.ano, 2026);
        QCOMPARE(e.mes, 8);
        QCOMPARE(e.anomes(), QStringLiteral("202608"));
        QCOMPARE(e.declaracao, QStringLiteral("49046940202608001"));
        QCOMPARE(e.sequencia, 1);
        QVERIFY(!e.retificadora);
        QCOMPARE(e.apuradoEm, QDateTime(QDate(2026, 9, 10), QTime(9, 58, 12)));
        QCOMPARE(e.cnpjBasico, QStringLiteral("49.046.940"));
        QCOMPARE(valor(e.rpa), QStringLiteral("44.114,00"));
        QCOMPARE(valor(e.rbt12), QStringLiteral("528.600,95"));
        QCOMPARE(valor(e.monofasica), QStringLiteral("42.988,00"));
        QCOMPARE(e.das, QStringLiteral("07202625312345678"));
        QCOMPARE(e.vencimento, QDate(2026, 9, 21));
        QVERIFY(e.pagamentoReconhecido);
        QCOMPARE(e.dataPagamento, QDate(2026, 9, 18));
    }

    void figuras_data()
    {
        QTest::addColumn<Extrato>("extrato");
        QTest::addColumn<QString>("rbt12");
        QTest::addColumn<QString>("rpa");
        QTest::addColumn<QString>("monofasica");

        Extrato base;
        base.rbt12p = {QStringLiteral("111.111,11"), QStringLiteral("0,00"), QStringLiteral("111.111,11")};
        base.rba = {QStringLiteral("222.222,22"), QStringLiteral("0,00"), QStringLiteral("222.222,22")};
        QTest::newRow("RBT12 e não RBT12p nem RBA") << base << "528.600,95" << "44.114,00" << "42.988,00";
        Extrato antes = base;
        antes.rbt12pAntes = true;
        QTest::newRow("RBT12p impresso antes") << antes << "528.600,95" << "44.114,00" << "42.988,00";
        Extrato umaLinha = base;
        umaLinha.rotuloQuebrado = false;
        QTest::newRow("rótulo numa linha só") << umaLinha << "528.600,95" << "44.114,00" << "42.988,00";

        Extrato milhao;
        milhao.rbt12 = {QStringLiteral("1.234.567,89"), QStringLiteral("1.000.000,00"), QStringLiteral("2.234.567,89")};
        milhao.rpa = {QStringLiteral("1.044.114,00"), QStringLiteral("0,00"), QStringLiteral("1.044.114,00")};
        milhao.atividades[0].parcelas = {parcela(QStringLiteral("1.001.126,00"), {ST}), parcela(QStringLiteral("42.988,00"), {MONO})};
        milhao.atividades[0].receita = QStringLiteral("1.044.114,00");
        QTest::newRow("valores acima de 1.000.000,00") << milhao << "2.234.567,89" << "1.044.114,00" << "42.988,00";

        Extrato semQualificador;
        semQualificador.atividades[0].parcelas = {parcela(QStringLiteral("44.114,00"), {ST})};
        QTest::newRow("parcela sem monofásico") << semQualificador << "528.600,95" << "44.114,00" << "0,00";

        Extrato soCofins;
        soCofins.atividades[0].parcelas = {parcela(QStringLiteral("1.126,00"), {}),
                                           parcela(QStringLiteral("42.988,00"), {QStringLiteral("Tributação monofásica de: COFINS.")})};
        QTest::newRow("qualificador só de COFINS") << soCofins << "528.600,95" << "44.114,00" << "0,00";

        Extrato quebrado;
        quebrado.atividades[0].parcelas = {
            parcela(QStringLiteral("1.126,00"), {ST}),
            parcela(QStringLiteral("42.988,00"), {QStringLiteral("Substituição tributária de: ICMS. Tributação"),
                                                  QStringLiteral("monofásica de:   COFINS,"), QStringLiteral("PIS.")})};
        QTest::newRow("qualificador quebrado em linhas") << quebrado << "528.600,95" << "44.114,00" << "42.988,00";

        Extrato duas;
        Atividade sem;
        sem.descricao = {QStringLiteral("Revenda de mercadorias, exceto para o exterior - Sem substituição tributária/tributação"),
                         QStringLiteral("monofásica/antecipação com encerramento de tributação")};
        sem.receita = QStringLiteral("10.000,00");
        sem.tributos = {QStringLiteral("37,84"), QStringLiteral("24,08"), QStringLiteral("87,63"), QStringLiteral("18,98"),
                        QStringLiteral("288,87"), QStringLiteral("230,40"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                        QStringLiteral("687,80")};
        sem.parcelas = {};
        Atividade mono;
        mono.parcelas = {parcela(QStringLiteral("34.114,00"), {MONO})};
        mono.receita = QStringLiteral("34.114,00");
        duas.atividades = {sem, mono};
        QTest::newRow("atividade sem parcelas e outra monofásica") << duas << "528.600,95" << "44.114,00" << "34.114,00";

        Extrato nenhuma;
        nenhuma.atividades[0].parcelas = {};
        QTest::newRow("sem parcelas") << nenhuma << "528.600,95" << "44.114,00" << "0,00";
    }
    void figuras()
    {
        QFETCH(Extrato, extrato);
        const auto r = extratoPgdas::le(extrato.texto());
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QTEST(valor(r.extrato->rbt12), "rbt12");
        QTEST(valor(r.extrato->rpa), "rpa");
        QTEST(valor(r.extrato->monofasica), "monofasica");
    }

    // Per establishment its activities, the establishment's and the company's
    // totals passed over; names and qualifiers that wrap joined again.
    void estabelecimentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lidos");
        QTest::addColumn<QString>("monofasica");
        QTest::newRow("um estabelecimento")
            << Extrato().texto()
            << QStringList{QStringLiteral("EST 49046940000100"),
                           QStringLiteral("ATV %1 | 44.114,00 | 166,88 106,19 9,87 2,14 1.274,35 0,00 0,00 0,00 1.559,43").arg(COM),
                           QStringLiteral("PAR 1 1.126,00 ST | Substituição tributária de: ICMS."),
                           QStringLiteral("PAR 2 42.988,00 ST MONO | Substituição tributária de: ICMS. Tributação monofásica de: COFINS, PIS.")}
            << "42.988,00";
        QTest::newRow("duas filiais") << fixturesPgdas::duasFiliais().texto() << duasFiliaisLidas() << "62.988,00";
        Extrato cru;
        cru.atividades[0].parcelas = {parcela(QStringLiteral("44.114,00"), {QStringLiteral("Isenção de: ICMS.")})};
        QTest::newRow("outro qualificador: nem ST nem monofásica")
            << cru.texto()
            << QStringList{QStringLiteral("EST 49046940000100"),
                           QStringLiteral("ATV %1 | 44.114,00 | 166,88 106,19 9,87 2,14 1.274,35 0,00 0,00 0,00 1.559,43").arg(COM),
                           QStringLiteral("PAR 1 44.114,00 | Isenção de: ICMS.")}
            << "0,00";
        // an extract without the activities' tables keeps what it had before them
        QTest::newRow("sem a seção dos estabelecimentos")
            << semLinhas(Extrato().texto(), QStringLiteral("3) Informações"), QStringLiteral("4) Total Geral")) << QStringList()
            << "0,00";
        QTest::newRow("estabelecimento sem atividades")
            << semLinhas(Extrato().texto(), QStringLiteral("Valor do Débito"), QStringLiteral("Totais do Estabelecimento"))
            << QStringList{QStringLiteral("EST 49046940000100")} << "0,00";
    }
    void estabelecimentos()
    {
        QFETCH(QString, texto);
        const auto r = extratoPgdas::le(texto);
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QTEST(descreve(*r.extrato), "lidos");
        QTEST(valor(r.extrato->monofasica), "monofasica");
    }

    // A layout-preserving text puts the values before the wrapped label.
    void valoresAntesDoRotulo()
    {
        Extrato x;
        QString t = x.texto();
        t.replace(QStringLiteral("Receita bruta acumulada nos doze meses anteriores ao PA\n(RBT12) 528.600,95 0,00 528.600,95"),
                  QStringLiteral("Receita bruta acumulada nos doze meses anteriores ao PA 528.600,95 0,00 528.600,95\n(RBT12)"));
        const auto r = extratoPgdas::le(t);
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QCOMPARE(valor(r.extrato->rbt12), QStringLiteral("528.600,95"));
    }

    void retificacaoEPagamento_data()
    {
        QTest::addColumn<Extrato>("extrato");
        QTest::addColumn<int>("sequencia");
        QTest::addColumn<bool>("retificadora");
        QTest::addColumn<bool>("pago");
        QTest::addColumn<QDate>("data");
        Extrato original;
        QTest::newRow("original sem pagamento") << original << 1 << false << false << QDate();
        Extrato ret;
        ret.sequencia = 2;
        ret.retificadora = true;
        ret.pagamento = QStringLiteral("20/10/2026");
        QTest::newRow("retificadora paga") << ret << 2 << true << true << QDate(2026, 10, 20);
        Extrato semDas;
        semDas.das.clear();
        QTest::newRow("sem DAS gerado") << semDas << 1 << false << false << QDate();
    }
    void retificacaoEPagamento()
    {
        QFETCH(Extrato, extrato);
        const auto r = extratoPgdas::le(extrato.texto());
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QTEST(r.extrato->sequencia, "sequencia");
        QTEST(r.extrato->retificadora, "retificadora");
        QTEST(r.extrato->pagamentoReconhecido, "pago");
        QTEST(r.extrato->dataPagamento, "data");
    }

    void recusados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");

        QTest::newRow("não é extrato") << QStringLiteral("Declaração do Simples Nacional\nPeríodo de Apuração (PA): 08/2026\n")
                                       << "não é um extrato do PGDAS-D";
        Extrato soma;
        soma.atividades[0].tributos[8] = QStringLiteral("1.559,44");
        QTest::newRow("tabela que não soma") << soma.texto() << "tabela de tributos que não soma";
        Extrato totais;
        totais.totais = {QStringLiteral("1,00"), QStringLiteral("1,00"), QStringLiteral("1,00"), QStringLiteral("1,00"),
                         QStringLiteral("1,00"), QStringLiteral("1,00"), QStringLiteral("1,00"), QStringLiteral("1,00"),
                         QStringLiteral("9,00")};
        QTest::newRow("total geral que não soma") << totais.texto() << "os tributos dão 8,00 e o Total é 9,00";
        Extrato curta;
        curta.atividades[0].tributos.removeLast();
        QTest::newRow("tabela incompleta") << curta.texto() << "tabela de tributos incompleta";
        Extrato rbt;
        rbt.rbt12 = {QStringLiteral("528.600,95"), QStringLiteral("1,00"), QStringLiteral("528.600,95")};
        QTest::newRow("RBT12 que não soma") << rbt.texto() << "não confere";
        // found by the fuzzer: the check's own sum overflowed and the exception escaped the reader
        Extrato enorme;
        const QString maximo = QStringLiteral("99.999.999.999.999.999.999.999.999.999,99");
        enorme.rbt12 = {maximo, maximo, maximo};
        QTest::newRow("RBT12 grande demais para somar") << enorme.texto() << "Valor grande demais para o cálculo";
        Extrato semPa;
        QString t = semPa.texto();
        t.replace(QStringLiteral("Período de Apuração (PA): 08/2026"), QString());
        QTest::newRow("sem PA") << t << "período de apuração (PA) não encontrado";
        Extrato outroMes;
        t = outroMes.texto();
        t.replace(QStringLiteral("(PA): 08/2026"), QStringLiteral("(PA): 07/2026"));
        QTest::newRow("declaração de outro mês") << t << "não é do período 07/2026";
        Extrato semRbt;
        t = semRbt.texto();
        t.replace(QStringLiteral("(RBT12)"), QStringLiteral("(RBTX)"));
        QTest::newRow("sem RBT12") << t << "(RBT12) não encontrada";
        Extrato demais;
        demais.atividades[0].parcelas = {parcela(QStringLiteral("50.000,00"), {MONO})};
        QTest::newRow("monofásica acima do RPA") << demais.texto() << "maior que a receita bruta do PA";
        QTest::newRow("vazio") << QString() << "não é um extrato";

        // the establishments' tables: a part missed or misplaced refuses the extract
        Extrato menos;
        menos.rpa = {QStringLiteral("54.114,00"), QStringLiteral("0,00"), QStringLiteral("54.114,00")};
        QTest::newRow("atividades aquém do RPA")
            << menos.texto() << "as atividades dos estabelecimentos somam 44.114,00 e a receita bruta do PA (RPA) é 54.114,00";
        const QString x = Extrato().texto();
        const QString cnpj = QStringLiteral("CNPJ Estabelecimento: 49.046.940/0001-00");
        t = x;
        t.replace(QStringLiteral("Sublimite de receita: 3.600.000,00"), QStringLiteral("Sublimite de receita: 3.600.000,00\nParcela 1: R$ 1,00"));
        QTest::newRow("parcela fora de uma atividade") << t << "parcela fora de uma atividade";
        t = x;
        t.replace(QStringLiteral("Parcela 2: R$ 42.988,00"), QStringLiteral("Parcela 2: R$"));
        QTest::newRow("parcela sem valor") << t << "parcela sem valor";
        t = x;
        t.replace(cnpj, QStringLiteral("CNPJ Estabelecimento: 11.222.333/0001-81"));
        QTest::newRow("estabelecimento de outra empresa") << t << "o estabelecimento 11.222.333/0001-81 não é da empresa da declaração";
        t = x;
        t.replace(cnpj, QStringLiteral("CNPJ Estabelecimento: 49.046.940/0001"));
        QTest::newRow("CNPJ do estabelecimento cortado") << t << "CNPJ do estabelecimento ilegível";
        t = x;
        t.replace(cnpj + u'\n', QString());
        QTest::newRow("atividade sem estabelecimento") << t << "atividade antes do CNPJ do estabelecimento";
        t = x;
        t.replace(QStringLiteral("Receita Bruta Informada: R$ 44.114,00"), QStringLiteral("Receita Bruta Informada: R$"));
        QTest::newRow("atividade sem receita") << t << "atividade sem a Receita Bruta Informada";
        t = x;
        t.replace(QStringLiteral("44.114,00\nIRPJ CSLL COFINS PIS/Pasep INSS/CPP ICMS IPI ISS Total\n166,88"),
                  QStringLiteral("44.114,00\n166,88"));
        QTest::newRow("atividade sem a tabela de tributos") << t << "atividade sem a tabela de tributos";
    }
    void recusados()
    {
        QFETCH(QString, texto);
        QFETCH(QString, erro);
        const auto r = extratoPgdas::le(texto);
        QVERIFY(!r.extrato);
        QVERIFY2(r.erro.contains(erro), qPrintable(r.erro));
    }

    // Cut or scrambled texts never crash the reader and never give a half-read extract.
    void textosCortados()
    {
        const QString t = Extrato().texto();
        QRandomGenerator g(20);
        for (int i = 0; i < 300; ++i) {
            QString s = t.left(int(g.bounded(t.size() + 1)));
            if (i % 2) {
                for (int k = 0; k < 20; ++k) s[int(g.bounded(qMax<qsizetype>(1, s.size())))] = QChar(u' ' + g.bounded(95));
            }
            const auto r = extratoPgdas::le(s);
            QVERIFY(r.extrato.has_value() != !r.erro.isEmpty());
        }
    }

    // The same extract through a PDF: Poppler's reading order gives back the lines.
    void peloPdf()
    {
        QTemporaryDir d;
        Extrato x;
        x.pagamento = QStringLiteral("18/09/2026");
        x.atividades[0].parcelas[1].qualificadores = {ST, QStringLiteral("Tributação monofásica de: COFINS,"),
                                                      QStringLiteral("PIS.")};
        const QString pdf = d.filePath(QStringLiteral("PGDASD-EXTRATO-49046940202608001.pdf"));
        QVERIFY(fixturesPgdas::gravaPdf(pdf, x));
        const auto r = extratoPgdas::le(textoPdf::le(pdf));
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QCOMPARE(valor(r.extrato->rbt12), QStringLiteral("528.600,95"));
        QCOMPARE(valor(r.extrato->monofasica), QStringLiteral("42.988,00"));
        QCOMPARE(r.extrato->dataPagamento, QDate(2026, 9, 18));
    }

    // Two establishments through a PDF: the tables read as from the text.
    void duasFiliaisPeloPdf()
    {
        QTemporaryDir d;
        const QString pdf = d.filePath(QStringLiteral("PGDASD-EXTRATO-49046940202608001.pdf"));
        QVERIFY(fixturesPgdas::gravaPdf(pdf, fixturesPgdas::duasFiliais()));
        const auto r = extratoPgdas::le(textoPdf::le(pdf));
        QVERIFY2(r.extrato, qPrintable(r.erro));
        QCOMPARE(descreve(*r.extrato), duasFiliaisLidas());
        QCOMPARE(valor(r.extrato->monofasica), QStringLiteral("62.988,00"));
    }

    void pdfIlegivel_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("texto") << QByteArray("isto não é um PDF") << "não é um arquivo PDF";
        QTest::newRow("cortado") << QByteArray("%PDF-1.4\n1 0 obj\n<<") << "PDF danificado ou ilegível";
    }
    void pdfIlegivel()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, erro);
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("x.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        try {
            textoPdf::le(f.fileName());
            QFAIL("lido");
        } catch (const Erro &e) {
            QCOMPARE(e.texto(), erro);
        }
    }
};

QTEST_MAIN(TstExtratoPgdas)
#include "tst_extrato_pgdas.moc"
