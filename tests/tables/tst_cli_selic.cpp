// quiranto-cli selic importar / listar and consolidado --selic-ate, run from a
// copy beside its own database.
#include "banco_teste.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstCliSelic : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;

    SaidaCli roda(const QStringList &args) { return rodaCli(m_cli, args); }

    void sql(const QString &comando)
    {
        Tdm m(m_banco);
        QSqlQuery q(m.cn());
        if (!q.exec(comando)) qFatal("%s", qPrintable(comando));
    }
    QString arquivo(const QByteArray &conteudo)
    {
        const QString caminho = m_programa.path() + QStringLiteral("/s.csv");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write");
        f.write(conteudo);
        return caminho;
    }

private Q_SLOTS:
    void init()
    {
        m_cli = instalaCli(m_programa.path());
        m_banco = bancoDoCli(m_programa.path());
        sql(QStringLiteral("delete from SELIC"));
    }

    void importarEListar()
    {
        sql(QStringLiteral("insert into SELIC (ANOMES, TAXA, DIGITADO) values ('202501', 9, 'S')"));
        const SaidaCli imp = roda({"selic", "importar", arquivo("\"data\";\"valor\"\r\n\"01/01/2025\";\"1,01\"\r\n"
                                                                "\"01/12/2024\";\"0,93\"\r\n")});
        QCOMPARE(imp.mensagens, QStringList());
        QCOMPARE(imp.status, 0);
        QCOMPARE(imp.linhas, QStringList{"2"});
        const SaidaCli lista = roda({"selic", "listar"});
        QCOMPARE(lista.status, 0);
        QCOMPARE(lista.linhas, (QStringList{"12/2024\t0,93\tN", "01/2025\t1,01\tN"}));
    }

    void arquivoRuimNaoMudaNada()
    {
        sql(QStringLiteral("insert into SELIC (ANOMES, TAXA) values ('202501', 1.01)"));
        const SaidaCli s = roda({"selic", "importar", arquivo("MES/ANO;TAXA\n02/2025;0,99\n03/2025\n")});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.linhas, QStringList());
        QCOMPARE(s.mensagens, QStringList{"O arquivo não foi importado; nada foi alterado. - Arquivo s.csv, linha 3: "
                                          "falta a taxa; cada linha é MM/AAAA;taxa."});
        QCOMPARE(roda({"selic", "listar"}).linhas, QStringList{"01/2025\t1,01\tN"});
    }

    void uso()
    {
        QCOMPARE(roda({"selic"}).status, 2);
        QCOMPARE(roda({"selic", "importar"}).status, 2);
        QCOMPARE(roda({"selic", "apagar"}).status, 2);
    }

    void consolidado()
    {
        sql(QStringLiteral("insert into PERICIA (TITULO) values ('A')"));
        sql(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2024', '12', 0.6, 3)"));
        sql(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, NNFE) "
                           "values (1, 'NFE', '202412', 'A', 'OLEO', '27101932', 1000, 'S', '1')"));
        sql(QStringLiteral("insert into SELIC (ANOMES, TAXA) values ('202502', 0.99), ('202503', 0.96), ('202504', 1.06)"));
        const QStringList base{"consolidado", "--projeto", "1", "--de", "2024-12", "--ate", "2024-12"};
        const SaidaCli hoje = roda(base);
        QCOMPARE(hoje.status, 0);
        QCOMPARE(hoje.linhas, (QStringList{"12/2024\t1\t1.000,00\t3,00\t0,60\t3,60\t36,00", "TOTAL\t1\t1.000,00\t36,00"}));

        const SaidaCli atualizado = roda(base + QStringList{"--selic-ate", "2025-05"});
        QCOMPARE(atualizado.mensagens, QStringList());
        QCOMPARE(atualizado.status, 0);
        QCOMPARE(atualizado.linhas, (QStringList{"12/2024\t1\t1.000,00\t3,00\t0,60\t3,60\t36,00\t4,01\t37,44",
                                                 "TOTAL\t1\t1.000,00\t36,00\t37,44"}));

        const SaidaCli falta = roda(base + QStringList{"--selic-ate", "2025-06"});
        QCOMPARE(falta.status, 1);
        QCOMPARE(falta.linhas, QStringList());
        QCOMPARE(falta.mensagens.size(), 1);
        QVERIFY(falta.mensagens[0].startsWith(QStringLiteral("Falta na Tabela SELIC a taxa de 05/2025,")));

        QCOMPARE(roda(base + QStringList{"--selic-ate", "2025"}).status, 2);
    }
};

QTEST_MAIN(TstCliSelic)
#include "tst_cli_selic.moc"
