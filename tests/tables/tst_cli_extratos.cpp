#include "banco_teste.h"
#include "fixtures_pgdas.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using fixturesPgdas::Extrato;

// quiranto-cli extrato importar | listar, run from a copy beside its own database.
class TstCliExtratos : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;
    std::unique_ptr<QTemporaryDir> m_pdfs;

    SaidaCli roda(const QStringList &args) { return rodaCli(m_cli, args); }

    void sql(const QString &comando)
    {
        Tdm m(m_banco);
        QSqlQuery q(m.cn());
        if (!q.exec(comando)) qFatal("%s", qPrintable(comando));
    }

    QString pdf(const Extrato &e)
    {
        const QString c = m_pdfs->filePath(QStringLiteral("PGDASD-EXTRATO-%1.pdf").arg(e.declaracao()));
        if (!fixturesPgdas::gravaPdf(c, e)) qFatal("pdf");
        return c;
    }

private Q_SLOTS:
    void init()
    {
        m_cli = instalaCli(m_programa.path());
        m_banco = bancoDoCli(m_programa.path());
        m_pdfs = std::make_unique<QTemporaryDir>();
        sql(QStringLiteral("insert into PERICIA (ID, TITULO) values (3, 'tres')"));
    }

    void importaELista()
    {
        Extrato ago;
        ago.pagamento = QStringLiteral("18/09/2026");
        Extrato set;
        set.mes = QStringLiteral("09");
        set.rbt12 = {QStringLiteral("1.500.000,00"), QStringLiteral("0,00"), QStringLiteral("1.500.000,00")};
        set.vencimento = QStringLiteral("20/10/2026");
        pdf(ago);
        pdf(set);
        const SaidaCli imp = roda({"extrato", "importar", "--projeto", "3", m_pdfs->path()});
        QCOMPARE(imp.mensagens, QStringList());
        QCOMPARE(imp.status, 0);
        QCOMPARE(imp.linhas, (QStringList{"08/2026\t49046940202608001\tnovo", "09/2026\t49046940202609001\tnovo"}));
        const SaidaCli l = roda({"extrato", "listar", "--projeto", "3"});
        QCOMPARE(l.status, 0);
        QCOMPARE(l.linhas, (QStringList{"08/2026\t528.600,95\t44.114,00\t42.988,00\t07202625312345678\t21/09/2026",
                                        "09/2026\t1.500.000,00\t44.114,00\t42.988,00\t07202625312345678\t20/10/2026"}));
        // 1.500.000,00: bracket 4, effective 9,2 %: PIS 0,25, COFINS 1,17
        const SaidaCli a = roda({"aliquota", "--projeto", "3"});
        QCOMPARE(a.linhas, (QStringList{"08\t2026\t0,88\t0,19\t1,07", "09\t2026\t1,17\t0,25\t1,42"}));
    }

    void retificacaoEAliquotasDigitadas()
    {
        sql(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (3, '2026', '08', 0.2, 0.9)"));
        Extrato ret;
        ret.sequencia = 3;
        ret.retificadora = true;
        const QString original = pdf(Extrato{});
        const QString retificacao = pdf(ret);
        const SaidaCli a = roda({"extrato", "importar", "--projeto", "3", retificacao});
        QCOMPARE(a.status, 1);
        QCOMPARE(a.mensagens.size(), 1);
        QVERIFY2(a.mensagens[0].contains(QStringLiteral("08/2026: COFINS% 0,9 e PIS% 0,2 gravadas")), qPrintable(a.mensagens[0]));
        QVERIFY(a.mensagens[0].contains(QStringLiteral("--substituir")));
        QCOMPARE(roda({"aliquota", "--projeto", "3"}).linhas, QStringList{"08\t2026\t0,9\t0,2\t1,10"});

        const SaidaCli b = roda({"extrato", "importar", "--projeto", "3", "--substituir", original});
        QCOMPARE(b.linhas, QStringList{"08/2026\t49046940202608001\tmantido o mais recente"});
        QCOMPARE(b.status, 0);
        QCOMPARE(roda({"aliquota", "--projeto", "3"}).linhas, QStringList{"08\t2026\t0,9\t0,2\t1,10"});

        const SaidaCli c = roda({"extrato", "importar", "--projeto", "3", "--substituir", retificacao});
        QCOMPARE(c.status, 0);
        QCOMPARE(c.linhas, QStringList{"08/2026\t49046940202608003\tjá importado"});
        QCOMPARE(roda({"aliquota", "--projeto", "3"}).linhas, QStringList{"08\t2026\t0,88\t0,19\t1,07"});
    }

    // With the company's CNPJ on the project, an extract of another root is
    // refused by name, even one that would supersede the company's own.
    void extratoDeOutraEmpresa()
    {
        sql(QStringLiteral("insert into PERICIA (ID, TITULO, CNPJ) values (4, 'quatro', '49046940000100')"));
        Extrato outra;
        outra.cnpj = QStringLiteral("11.222.333");
        outra.sequencia = 2;
        const QString daEmpresa = pdf(Extrato{});
        const QString deOutra = pdf(outra);
        const SaidaCli r = roda({"extrato", "importar", "--projeto", "4", daEmpresa, deOutra});
        QCOMPARE(r.linhas, QStringList{"08/2026\t49046940202608001\tnovo"});
        QCOMPARE(r.mensagens, QStringList{QDir::toNativeSeparators(deOutra)
                                          + ": extrato de outra empresa (CNPJ básico 11.222.333; o do projeto é 49.046.940)"});
        QCOMPARE(r.status, 1);
        // A project without a CNPJ checks no extract's company.
        const SaidaCli sem = roda({"extrato", "importar", "--projeto", "3", deOutra});
        QCOMPARE(sem.linhas, QStringList{"08/2026\t11222333202608002\tnovo"});
    }

    void recusas()
    {
        Extrato ruim;
        ruim.atividades[0].tributos[0] = QStringLiteral("1,00");
        const QString p = pdf(ruim);
        const SaidaCli r = roda({"extrato", "importar", "--projeto", "3", p});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.linhas, QStringList());
        QCOMPARE(r.mensagens.size(), 1);
        QVERIFY2(r.mensagens[0].startsWith(QDir::toNativeSeparators(p) + QStringLiteral(": tabela de tributos que não soma")),
                 qPrintable(r.mensagens[0]));
        QCOMPARE(roda({"extrato", "listar", "--projeto", "3"}).linhas, QStringList());
    }

    void usoEProjeto_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("sem ação") << QStringList{"extrato"} << 2;
        QTest::newRow("sem projeto") << QStringList{"extrato", "listar"} << 2;
        QTest::newRow("sem arquivo") << QStringList{"extrato", "importar", "--projeto", "3"} << 2;
        QTest::newRow("opção errada") << QStringList{"extrato", "listar", "--projeto", "3", "--substituir"} << 2;
        QTest::newRow("projeto inexistente") << QStringList{"extrato", "listar", "--projeto", "9"} << 1;
    }
    void usoEProjeto()
    {
        QFETCH(QStringList, args);
        QTEST(roda(args).status, "status");
    }
};

QTEST_MAIN(TstCliExtratos)
#include "tst_cli_extratos.moc"
