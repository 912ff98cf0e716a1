/*
 * Drives the command-line program as a user would and judges it by exit status, output lines and
 * messages, then looks in the database for what was really stored. Before each test, init sets the
 * program and database paths that roda and sql use, so neither works without it. The tests cover
 * the accepted commands, refused values (status 1), malformed command lines (status 2) and the
 * sorting of imported notes by CNPJ.
 */
#include "banco_teste.h"
#include "../import/fixtures_nfe.h"
#include "base/cnpj.h"
#include "import/tipo_documento.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// quiranto-cli projeto novo | cnpj | listar and importar --cnpj, run from a copy
// beside its own database.
class TstCliProjetos : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;

    SaidaCli roda(const QStringList &args) { return rodaCli(m_cli, args); }

    // Gives the first column of the first row as text, or an empty string when there is no row, as
    // after an insert or update. A NULL also comes back empty, so tests ask SQL for "is null" and
    // compare with "1". A failing statement aborts the whole run. The query is declared after the
    // Tdm, so it is destroyed first.
    QString sql(const QString &comando)
    {
        Tdm m(m_banco);
        QSqlQuery q(m.cn());
        if (!q.exec(comando)) qFatal("%s", qPrintable(comando));
        return q.next() ? q.value(0).toString() : QString();
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too. recusas inserts ID 1 and expects one row in
    // total, so PERICIA must be empty again each time.
    void init()
    {
        m_cli = instalaCli(m_programa.path());
        m_banco = bancoDoCli(m_programa.path());
    }

    void novoCnpjListar()
    {
        const SaidaCli a = roda({"projeto", "novo", "--titulo", "LOJA", "--requerente", "DROGARIA X", "--requerido",
                                 "RFB", "--cnpj", "12.abc.345/01de-35"});
        QCOMPARE(a.mensagens, QStringList());
        QCOMPARE(a.status, 0);
        QCOMPARE(a.linhas, QStringList{"1"});
        const SaidaCli b = roda({"projeto", "novo", "--titulo", "VELHO", "--requerente", "R", "--requerido", "Q"});
        QCOMPARE(b.linhas, QStringList{"2"});
        // The CNPJ is stored without punctuation and in capitals: 12.abc.345/01de-35 becomes
        // 12ABC34501DE35.
        QCOMPARE(sql("select CNPJ from PERICIA where ID = 1"), QStringLiteral("12ABC34501DE35"));
        QVERIFY(sql("select CNPJ is null from PERICIA where ID = 2") == "1");

        QCOMPARE(roda({"projeto", "cnpj", "--projeto", "2", "11222333000181"}).status, 0);
        // With no where clause this fixes the date of both projects, so the listing can be
        // compared as exact text.
        sql("update PERICIA set DATA_INC = '2026-07-01 09:30:00'");
        const SaidaCli l = roda({"projeto", "listar"});
        QCOMPARE(l.status, 0);
        QCOMPARE(l.linhas, (QStringList{"1\tLOJA\tDROGARIA X\tRFB\t12.ABC.345/01DE-35\t01/07/2026 09:30:00",
                                        "2\tVELHO\tR\tQ\t11.222.333/0001-81\t01/07/2026 09:30:00"}));
        // An empty CNPJ removes it.
        QCOMPARE(roda({"projeto", "cnpj", "--projeto", "2", ""}).status, 0);
        // The empty CNPJ keeps its column, hence the two tabs in a row.
        QCOMPARE(roda({"projeto", "listar"}).linhas.last(), QStringLiteral("2\tVELHO\tR\tQ\t\t01/07/2026 09:30:00"));
    }

    void recusas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        // Only the last check digit differs from the valid 11222333000181.
        QTest::newRow("dígito errado") << QStringList{"projeto", "novo", "--titulo", "T", "--requerente", "R",
                                                      "--requerido", "Q", "--cnpj", "11222333000182"}
                                       << cnpj::textoInvalido();
        QTest::newRow("sem título") << QStringList{"projeto", "novo", "--titulo", " ", "--requerente", "R",
                                                   "--requerido", "Q"}
                                    << "Informe o título";
        QTest::newRow("cnpj errado de projeto") << QStringList{"projeto", "cnpj", "--projeto", "1", "12ABC34501DE36"}
                                                << cnpj::textoInvalido();
        // The CNPJ is valid here, so the missing project is the only reason to refuse.
        QTest::newRow("projeto inexistente") << QStringList{"projeto", "cnpj", "--projeto", "9", "11222333000181"}
                                             << "Projeto 9 não encontrado.";
        // The path does not exist either, but the CNPJ must be the only complaint.
        QTest::newRow("importar com cnpj errado") << QStringList{"importar", "--cnpj", "123", "/nao/existe"}
                                                  << cnpj::textoInvalido();
    }
    void recusas()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        sql("insert into PERICIA (ID, TITULO) values (1, 'UM')");
        const SaidaCli s = roda(args);
        QCOMPARE(s.mensagens, QStringList{mensagem});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.linhas, QStringList());
        // A refusal must leave the table as it was: still one project, still without CNPJ.
        QCOMPARE(sql("select count(*) from PERICIA"), QStringLiteral("1"));
        QVERIFY(sql("select CNPJ is null from PERICIA") == "1");
    }

    void usoErrado_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("sem ação") << QStringList{"projeto"};
        QTest::newRow("ação desconhecida") << QStringList{"projeto", "apaga"};
        QTest::newRow("cnpj sem projeto") << QStringList{"projeto", "cnpj", "11222333000181"};
        // Leaving the value out is a usage error, unlike passing "", which removes the CNPJ.
        QTest::newRow("cnpj sem valor") << QStringList{"projeto", "cnpj", "--projeto", "1"};
        QTest::newRow("listar com opção") << QStringList{"projeto", "listar", "--titulo", "x"};
        QTest::newRow("previa não leva --cnpj") << QStringList{"previa", "--projeto", "1", "--cnpj", "11222333000181", "/tmp"};
    }
    void usoErrado()
    {
        QFETCH(QStringList, args);
        const SaidaCli s = roda(args);
        QCOMPARE(s.status, 2);
        QCOMPARE(s.linhas, QStringList());
    }

    // importar --cnpj tells the company's sales from a purchase, as a project's CNPJ does.
    void importarComCnpj()
    {
        QTemporaryDir d;
        // Swaps the fixture's nameless-CNPJ issuer for one with a CNPJ and adds a recipient. The
        // replacement needs the exact emit text of the fixture; if that changes, the note goes out
        // without either CNPJ.
        auto nota = [](const QString &emit, const QString &dest, const QString &codigo) {
            QByteArray n = fixtures::nfe(fixtures::prod("5405", "<vProd>10.00</vProd>", "item", codigo));
            return n.replace("<emit><xNome>EMITENTE</xNome></emit>",
                             QStringLiteral("<emit><CNPJ>%1</CNPJ></emit><dest><CNPJ>%2</CNPJ></dest>").arg(emit, dest).toUtf8());
        };
        fixtures::grava(d.path(), "a.xml", nota("11222333000181", "44555666000190", "VENDA"));
        // The recipient is 11222333000262, not the 11222333000181 given to the command; they share
        // the first eight digits, and that must be enough to count the note as a purchase.
        fixtures::grava(d.path(), "b.xml", nota("99888777000166", "11222333000262", "COMPRA"));
        const SaidaCli s = roda({"importar", "--cnpj", "11.222.333/0001-81", d.path()});
        QCOMPARE(s.linhas.size(), 1);
        QVERIFY(s.linhas[0].startsWith("VENDA\t"));
        ContagemTipos c;
        c.compras = 1;
        QCOMPARE(s.mensagens, QStringList{mensagemTipos(c)});
        // Without the option nothing is set aside: both notes are listed, and the message says so
        // for two.
        const SaidaCli sem = roda({"importar", d.path()});
        QCOMPARE(sem.linhas.size(), 2);
        QCOMPARE(sem.mensagens, QStringList{mensagemSemCnpj(2)});
    }
};

QTEST_GUILESS_MAIN(TstCliProjetos)
#include "tst_cli_projetos.moc"
