#include "tables/csv_mono.h"

#include <QTest>

namespace {

const QByteArray TITULO = "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\r\n";

// "ncm|grupo|inicio|termino|ex|excluso" of each line read
QStringList resumo(const QList<LinhaArquivoMono> &l)
{
    QStringList r;
    for (const LinhaArquivoMono &x : l)
        r << QStringList{x.ncm, x.grupo, x.inicio, x.termino, x.ex, x.excluso}.join(u'|');
    return r;
}

}

class TstCsvMono : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linhas_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("simples") << QByteArray("3004;Farmacêuticos;01/05/2008;;;N\n")
                                 << QStringList{"3004|Farmacêuticos|01/05/2008|||N"};
        QTest::newRow("aspas com separador") << QByteArray("2710;\"Combustíveis; lubrificantes\";01/05/2008;;;N\n")
                                             << QStringList{"2710|Combustíveis; lubrificantes|01/05/2008|||N"};
        QTest::newRow("aspas dobradas") << QByteArray("4011;\"Pneus 15\"\" aro\";01/05/2008;;;N\n")
                                        << QStringList{"4011|Pneus 15\" aro|01/05/2008|||N"};
        QTest::newRow("quebra de linha entre aspas")
            << QByteArray("3303;\"Perfumes\r\ne águas\";01/05/2008;31/12/2010;01;S\r\n3304;Beleza;01/05/2008;;;N\r\n")
            << QStringList{"3303|Perfumes\r\ne águas|01/05/2008|31/12/2010|01|S", "3304|Beleza|01/05/2008|||N"};
        QTest::newRow("branco à frente mantido") << QByteArray(" 3004 ; grupo ;01/05/2008; ; 01 ;N\n")
                                                 << QStringList{" 3004 | grupo |01/05/2008| | 01 |N"};
        QTest::newRow("S com brancos") << QByteArray("1;g;01/05/2008;;01; S \n") << QStringList{"1|g|01/05/2008||01|S"};
        QTest::newRow("S com tabulação") << QByteArray("1;g;01/05/2008;;01;\tS\n") << QStringList{"1|g|01/05/2008||01|S"};
        QTest::newRow("S entre aspas") << QByteArray("1;g;01/05/2008;;01;\" S\"\n") << QStringList{"1|g|01/05/2008||01|S"};
        QTest::newRow("s minúsculo") << QByteArray("1;g;01/05/2008;;01;s\n") << QStringList{"1|g|01/05/2008||01|N"};
        QTest::newRow("SIM") << QByteArray("1;g;01/05/2008;;01;SIM\n") << QStringList{"1|g|01/05/2008||01|N"};
        QTest::newRow("sexto vazio") << QByteArray("1;g;01/05/2008;;01;\n") << QStringList{"1|g|01/05/2008||01|N"};
        QTest::newRow("campos além do sexto") << QByteArray("1;g;01/05/2008;;;S;x;y\n") << QStringList{"1|g|01/05/2008|||S"};
        QTest::newRow("sem quebra no fim") << QByteArray("1;g;01/05/2008;;;N") << QStringList{"1|g|01/05/2008|||N"};
        QTest::newRow("linhas em branco e vazias puladas")
            << QByteArray("\r\n1;g;01/05/2008;;;N\r\n\r\n   \r\n;;;;;\r\n2;g;01/05/2008;;;N\r\n\r\n")
            << QStringList{"1|g|01/05/2008|||N", "2|g|01/05/2008|||N"};
        QTest::newRow("término no dia do início") << QByteArray("1;g;29/02/2008;29/02/2008;;N\n")
                                                  << QStringList{"1|g|29/02/2008|29/02/2008||N"};
        QTest::newRow("apóstrofo e aspas dobradas") << QByteArray("3004;\"D'AGUA \"\"X\"\"\";01/01/2011;;;N\n")
                                                    << QStringList{"3004|D'AGUA \"X\"|01/01/2011|||N"};
        QTest::newRow("término com brancos é sem fim") << QByteArray("1;g;01/05/2008;  ;;N\n")
                                                       << QStringList{"1|g|01/05/2008|  ||N"};
    }
    void linhas()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QStringList, esperado);
        QCOMPARE(resumo(leConteudoMono(TITULO + dados, QStringLiteral("t.csv"))), esperado);
    }

    void numeroDaLinha()
    {
        const QByteArray d = TITULO + "1;\"dois\nlinhas\";01/05/2008;;;N\n\n2;g;01/05/2008;;;N\n";
        const auto l = leConteudoMono(d, QStringLiteral("t.csv"));
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].linha, 2);
        QCOMPARE(l[1].linha, 5);
    }

    void conjuntoDeCaracteres_data()
    {
        QTest::addColumn<QByteArray>("grupo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("utf-8") << QByteArray("Farmac\xC3\xAAuticos e cosm\xC3\xA9ticos") << "Farmacêuticos e cosméticos";
        QTest::newRow("windows-1252") << QByteArray("Farmac\xEAuticos e cosm\xE9ticos") << "Farmacêuticos e cosméticos";
        QTest::newRow("windows-1252 com aspas curvas e euro")
            << QByteArray("\x93" "A\xC7\xC3O\x94 \x80 5") << QString::fromUtf8("\u201CAÇÃO\u201D € 5");
    }
    void conjuntoDeCaracteres()
    {
        QFETCH(QByteArray, grupo);
        QFETCH(QString, esperado);
        const auto l = leConteudoMono(TITULO + "3004;" + grupo + ";01/05/2008;;;N\n", QStringLiteral("t.csv"));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].grupo, esperado);
    }

    void marcaDeOrdemDescartada()
    {
        const auto l = leConteudoMono("\xEF\xBB\xBF" + TITULO + "3004;g;01/05/2008;;;N\n", QStringLiteral("t.csv"));
        QCOMPARE(resumo(l), QStringList{"3004|g|01/05/2008|||N"});
    }

    void arquivoRuim_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("mensagem");
        const QByteArray ok = "3004;g;01/05/2008;;;N\n";
        QTest::newRow("vazio") << QByteArray() << "Arquivo t.csv, arquivo vazio: falta a linha de título e as linhas de dados.";
        QTest::newRow("só título") << TITULO << "Arquivo t.csv, nenhuma linha de dados após a linha de título.";
        QTest::newRow("só título e brancos") << TITULO + "\n\n;;;;;\n"
                                             << "Arquivo t.csv, nenhuma linha de dados após a linha de título.";
        QTest::newRow("linha curta") << TITULO + ok + "3005;g;01/05/2008;;\n"
                                     << "Arquivo t.csv, linha 3: 5 campo(s); são necessários 6 (NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO).";
        QTest::newRow("NCM vazio") << TITULO + ok + "  ;g;01/05/2008;;;N\n" << "Arquivo t.csv, linha 3: NCM vazio.";
        QTest::newRow("início sem zeros") << TITULO + "3004;g;1/5/2008;;;N\n"
                                          << "Arquivo t.csv, linha 2: INICIO \"1/5/2008\" não é uma data dd/mm/aaaa.";
        QTest::newRow("início inexistente") << TITULO + "3004;g;31/02/2020;;;N\n"
                                            << "Arquivo t.csv, linha 2: INICIO \"31/02/2020\" não é uma data dd/mm/aaaa.";
        QTest::newRow("início vazio") << TITULO + "3004;g;;;;N\n"
                                      << "Arquivo t.csv, linha 2: INICIO \"\" não é uma data dd/mm/aaaa.";
        QTest::newRow("início com branco") << TITULO + "3004;g; 01/05/2008;;;N\n"
                                           << "Arquivo t.csv, linha 2: INICIO \" 01/05/2008\" não é uma data dd/mm/aaaa.";
        QTest::newRow("início aaaa-mm-dd") << TITULO + "3004;g;2011-01-01;;;N\n"
                                           << "Arquivo t.csv, linha 2: INICIO \"2011-01-01\" não é uma data dd/mm/aaaa.";
        QTest::newRow("início mm/aaaa") << TITULO + "3004;g;01/2011;;;N\n"
                                        << "Arquivo t.csv, linha 2: INICIO \"01/2011\" não é uma data dd/mm/aaaa.";
        QTest::newRow("término inexistente") << TITULO + "3004;g;01/01/2011;31/02/2013;;N\n"
                                             << "Arquivo t.csv, linha 2: TERMINO \"31/02/2013\" não é uma data dd/mm/aaaa.";
        QTest::newRow("término antes do início") << TITULO + ok + "3004;g;01/05/2008;30/04/2008;;N\n"
                                                 << "Arquivo t.csv, linha 3: TERMINO \"30/04/2008\" é anterior ao "
                                                    "INICIO \"01/05/2008\".";
        QTest::newRow("término ano curto") << TITULO + ok + ok + "3004;g;01/05/2008;31/12/10;;N\n"
                                           << "Arquivo t.csv, linha 4: TERMINO \"31/12/10\" não é uma data dd/mm/aaaa.";
        QTest::newRow("aspas não fechadas") << TITULO + ok + "3004;\"grupo;01/05/2008;;;N\n" + ok
                                            << "Arquivo t.csv, linha 3: aspas abertas e não fechadas até o fim do arquivo.";
        QTest::newRow("aspas no meio do campo") << TITULO + ok + "3004;gr\"upo;01/05/2008;;;N\n"
                                                << "Arquivo t.csv, linha 3: aspas fora do padrão (um campo com aspas deve "
                                                   "começar e terminar com elas, e aspas internas são dobradas).";
        QTest::newRow("texto após aspas") << TITULO + ok + ok + "3004;\"g\"x;01/05/2008;;;N\n"
                                          << "Arquivo t.csv, linha 4: aspas fora do padrão (um campo com aspas deve "
                                             "começar e terminar com elas, e aspas internas são dobradas).";
    }
    // A control character in a field is refused with its line: stored, a NUL in
    // an NCM would never match an item again.
    void caractereDeControle_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("mensagem");
        const QByteArray ok = "3004;g;01/05/2008;;;N\n";
        const QByteArray nul(1, '\0');
        QTest::newRow("NUL no NCM") << TITULO + ok + "3004" + nul + "9099;g;01/05/2008;;;N\n"
                                    << "Arquivo t.csv, linha 3: caractere de controle (0x00) no campo NCM.";
        QTest::newRow("NUL no fim do NCM") << TITULO + "30049099" + nul + ";g;01/05/2008;;;N\n"
                                           << "Arquivo t.csv, linha 2: caractere de controle (0x00) no campo NCM.";
        QTest::newRow("escape no grupo") << TITULO + ok + ok + "3004;g\x1b[31m;01/05/2008;;;N\n"
                                         << "Arquivo t.csv, linha 4: caractere de controle (0x1B) no campo GRUPO.";
        QTest::newRow("tabulação no NCM") << TITULO + "3004\t;g;01/05/2008;;;N\n"
                                          << "Arquivo t.csv, linha 2: caractere de controle (tabulação) no campo NCM.";
        QTest::newRow("quebra de linha no EX") << TITULO + "3004;g;01/05/2008;;\"0\n1\";N\n"
                                               << "Arquivo t.csv, linha 2: caractere de controle (quebra de linha) no campo EX.";
        QTest::newRow("tabulação no término") << TITULO + "3004;g;01/05/2008;\t;;N\n"
                                              << "Arquivo t.csv, linha 2: caractere de controle (tabulação) no campo TERMINO.";
        QTest::newRow("DEL no EX") << TITULO + "3004;g;01/05/2008;;01\x7f;N\n"
                                   << "Arquivo t.csv, linha 2: caractere de controle (0x7F) no campo EX.";
        QTest::newRow("controle C1 de Windows-1252") << TITULO + "3004;g\x81;01/05/2008;;;N\n"
                                                     << "Arquivo t.csv, linha 2: caractere de controle (0x81) no campo GRUPO.";
        QTest::newRow("NUL na marca") << TITULO + "3004;g;01/05/2008;;;S" + nul + "\n"
                                      << "Arquivo t.csv, linha 2: caractere de controle (0x00) no campo EXCLUSO.";
        // line ends of old Mac files count lines too
        QTest::newRow("linhas só com CR") << QByteArray(TITULO).replace("\r\n", "\r") + "3004;g;01/05/2008;;;N\r"
                                                 + "3005;g;1/5/2008;;;N\r"
                                          << "Arquivo t.csv, linha 3: INICIO \"1/5/2008\" não é uma data dd/mm/aaaa.";
        QTest::newRow("UTF-16 com marca") << QByteArray("\xFF\xFEN\0C\0M\0;\0", 10)
                                          << "Arquivo t.csv, codificação UTF-16 não suportada: salve o arquivo como CSV "
                                             "em UTF-8 ou em Windows-1252 (ANSI).";
        QTest::newRow("UTF-16 sem marca") << QByteArray("N\0C\0M\0;\0", 8)
                                          << "Arquivo t.csv, codificação UTF-16 não suportada: salve o arquivo como CSV "
                                             "em UTF-8 ou em Windows-1252 (ANSI).";
    }
    void caractereDeControle()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QString, mensagem);
        try {
            leConteudoMono(dados, QStringLiteral("t.csv"));
            QFAIL("no error");
        } catch (const ErroArquivo &e) {
            QCOMPARE(e.texto(), mensagem);
        }
    }

    // Lines ended by CR alone are numbered as any others.
    void linhasSoComCr()
    {
        const auto l = leConteudoMono(QByteArray(TITULO).replace("\r\n", "\r") + "1;g;01/05/2008;;;N\r\r2;g;01/05/2008;;;S\r",
                                      QStringLiteral("t.csv"));
        QCOMPARE(resumo(l), (QStringList{"1|g|01/05/2008|||N", "2|g|01/05/2008|||S"}));
        QCOMPARE(l[0].linha, 2);
        QCOMPARE(l[1].linha, 4);
    }

    void arquivoRuim()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QString, mensagem);
        try {
            leConteudoMono(dados, QStringLiteral("t.csv"));
            QFAIL("no error");
        } catch (const ErroArquivo &e) {
            QCOMPARE(e.texto(), mensagem);
        }
    }

    void csvGenerico()
    {
        // any separator; records keep the count of fields each line had
        const auto r = leCsv("a,b\n\"c,d\",\"e\"\"f\"\n,\n", ',');
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].campos, (QStringList{"a", "b"}));
        QCOMPARE(r[1].campos, (QStringList{"c,d", "e\"f"}));
        QCOMPARE(r[2].campos, (QStringList{"", ""}));
        QCOMPARE(r[2].linha, 3);
    }
};

QTEST_GUILESS_MAIN(TstCsvMono)
#include "tst_csv_mono.moc"
