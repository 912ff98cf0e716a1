/*
 * Checks the load and import of NF-e files: item values, upper-casing, the sales CFOP filter, the
 * folder listing, and where a faulty file stops the work. Most tests call carrega, which fills a
 * ModeloArquivos, and then importa, which takes its carga and appends rows to a ModeloItens;
 * dialogs are read from the recorder in BancoTeste. The load can keep what it read, so several
 * tests rewrite a file between the two steps, and desfecho serves to compare an import from memory
 * with one from disk. Two lists of faulty contents are shared among the tests.
 */
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "import/campos_xml.h"
#include "import/importacao_nfe.h"
#include "base/erro.h"
#include "base/dialogos.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace fixtures;
using Origem = GravadorDialogos::Origem;

namespace {

// Joins with a slash, the form in which the load's error message shows the path.
QString caminho(const QTemporaryDir &d, const QString &nome) { return d.path() + u'/' + nome; }

QStringList nomesAceitos(const ModeloArquivos &m)
{
    QStringList l;
    for (const auto &a : m.linhas()) l << a.arquivo;
    return l;
}

// One entry for each row, in list order, so a comparison checks the number and the order of the
// rows as well as their text.
QStringList colunas(const ModeloItens &m, int coluna)
{
    QStringList l;
    for (const auto &r : m.linhas()) l << r.texto(coluna);
    return l;
}

// Files the tree parser alone would take; each must stop the load and the import.
QList<QPair<const char *, QByteArray>> naoBemFormados()
{
    // The faulty cases below are edits of this note or pieces added around it. Some byte strings
    // end right after a hex escape and go on in a second literal, as with AF and 80, because C++
    // would read the following b as one more hex digit.
    const QByteArray boa = nfe(prod("5102", "<vProd>1</vProd>", "item", "B1"));
    // Byte-level edits: a QString would mend invalid UTF-8 before it reached the file.
    auto troca = [&](const QByteArray &de, const QByteArray &por) { return QByteArray(boa).replace(de, por); };
    // An edit whose search text is not found leaves the note unchanged and well formed. So the
    // text replaced must stay exactly what nfe and prod write; otherwise the file would be
    // accepted and the case would fail.
    auto com = [&](const QByteArray &xProd) { return troca("<xProd>item</xProd>", "<xProd>" + xProd + "</xProd>"); };
    return {
        {"duas notas concatenadas", boa + nfe(prod("5102", "<vProd>2</vProd>", "outra", "B2"), "2020-01-01T00:00:00-03:00", "999")},
        {"& solto", com("a & b")},
        {"entidade indefinida", com("a&nbsp;b")},
        {"entidade sem ponto e vírgula", com("a &amp b")},
        {"texto após a raiz", boa + "lixo"},
        {"texto após a raiz e & num CDATA", com("<![CDATA[a & b]]>") + "lixo"},
        {"texto após a raiz e comentário", boa + "x<!-- fim -->\n"},
        {"texto antes da raiz", "x" + boa},
        {"segunda raiz sem declaração", boa + "<nfeProc/>"},
        {"atributo duplicado", troca("<det nItem=\"1\">", "<det nItem=\"1\" nItem=\"2\">")},
        {"caractere de controle", com("a\x01b")},
        {"referência a caractere de controle", com("a&#1;b")},
        {"UTF-8 inválido", com("it\xC3\x28m")},
        {"UTF-8 sobrelongo", com("a\xC0\xAF" "b")},
        {"UTF-8 de surrogate", com("a\xED\xA0\x80" "b")},
        {"UTF-8 truncado no fim", boa + "\xC3"},
        {"]]> no texto", com("a ]]> b")},
        {"-- dentro de comentário", com("a<!-- x -- y -->b")},
        {"< em valor de atributo", troca("<det nItem=\"1\">", "<det nItem=\"<1\">")},
        {"CDATA depois da raiz", boa + "<![CDATA[x]]>"},
        {"declaração no meio", com("<?xml version=\"1.0\"?>")},
        {"declaração sem version", troca("version=\"1.0\" ", "")},
        {"codificação desconhecida", troca("UTF-8", "windows-1252")},
    };
}

// The two buttons of the window, each one user action.
bool carrega(const QString &pasta, ModeloArquivos &aceitos)
{
    // Returns true even when a file stops the load, because the load reports a bad file with a
    // simple message; falhaNaCargaParaNoArquivo relies on this. A true result is therefore no
    // proof that the whole folder was read.
    return executaAcao([&] { carregaPasta(pasta, regraNfe(), aceitos); });
}

bool importa(const ModeloArquivos &aceitos, ModeloItens &itens)
{
    // Returns false when a fault in a file stops the import, which is then recorded with the
    // origin Erro. An empty list or a file that changed model gives a message and still returns
    // true.
    return executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); });
}

// Everything an import shows: each row, whole, and each message with its kind.
QStringList desfecho(BancoTeste &b, const ModeloArquivos &aceitos, const ConjuntoCfop &cfops)
{
    // Clearing here keeps the messages of the load, or of an earlier import, out of the result, so
    // two calls can be compared.
    b.gravador.limpa();
    // A new list for each call, because an import appends to the rows it finds.
    ModeloItens itens;
    const bool ok = executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), cfops, itens); });
    // The first entry is the outcome; callers read it with first() or skip it with mid(1).
    QStringList d{ok ? "ok" : "interrompida"};
    for (const LinhaItem &l : itens.linhas()) d << l.textos().join(u'|');
    // The origin goes in front as a number, so the same text shown by another kind of dialog
    // counts as a difference.
    for (const auto &r : b.gravador.registros) d << QString::number(int(r.origem)) + u':' + r.texto;
    return d;
}

// Faults of a well-formed model-55 file that only the import meets (the load
// reads no product line): name, content of b.xml, a piece of the message, and
// whether the good line B1 before the fault, in the same file, is kept.
struct FalhaDeCampo {
    const char *nome;
    QByteArray conteudo;
    QString trecho;
    // True when the fault is in the second product, after B1 was complete; false when it is in the
    // header data that B1 needs too.
    bool mantemB1;
};
QList<FalhaDeCampo> falhasDeCampo()
{
    // B1 stands before the faulty product and B3 after it. B3 is valid but must not be imported,
    // which shows that the import stops at the fault instead of skipping the line.
    const QString bom = prod("5102", "<vProd>2</vProd>", "antes", "B1");
    const QString depois = prod("5102", "<vProd>4</vProd>", "depois", "B3");
    QList<FalhaDeCampo> falhas;
    falhas.append({"sem vProd", nfe(bom + prod("5102", "<vDesc>1</vDesc>", "ruim", "B2") + depois), "vProd", true});
    falhas.append({"vProd não numérico", nfe(bom + prod("5102", "<vProd>12a</vProd>", "ruim", "B2") + depois), "12a", true});
    falhas.append({"vDesc com dois separadores", nfe(bom + prod("5102", "<vProd>1</vProd><vDesc>1.000,00</vDesc>", "ruim", "B2") + depois), "vDesc", true});
    // The message quotes the value as written and names the field, so the case tells this refusal
    // from the one that follows.
    falhas.append({"vProd de 31 dígitos", nfe(bom + prod("5102", "<vProd>1000000000000000000000000000000.00</vProd>", "ruim", "B2") + depois), "\"1000000000000000000000000000000.00\" não é um número válido (vProd)", true});
    // Both values are one digit shorter than the one above, so the fault is met when they are
    // added and the message is about the calculation, not about a field.
    falhas.append({"soma de dois valores de 30 dígitos", nfe(bom + prod("5102", "<vProd>100000000000000000000000000000</vProd><vFrete>100000000000000000000000000000</vFrete>", "ruim", "B2") + depois), "Valor grande demais para o cálculo", true});
    // An empty vFrete is a fault, while a missing one is not: other products in these tests have
    // no vFrete and are imported.
    falhas.append({"vFrete vazio", nfe(bom + prod("5102", "<vProd>1</vProd><vFrete></vFrete>", "ruim", "B2") + depois), "vFrete", true});
    // The element is cut out of the finished text, so it must match what prod writes. If it did
    // not, the product would be complete and the case would find no fault.
    falhas.append({"sem CFOP", nfe(bom + QString(prod("5102", "<vProd>1</vProd>", "ruim", "B2")).remove("<CFOP>5102</CFOP>") + depois), "CFOP", true});
    falhas.append({"sem NCM", nfe(bom + QString(prod("5102", "<vProd>1</vProd>", "ruim", "B2")).remove("<NCM>27101932</NCM>") + depois), "NCM", true});
    // The number belongs to the note and goes into each row, so without it not even B1 can be
    // completed.
    falhas.append({"sem nNF", nota("<ide><mod>55</mod><dhEmi>2019-01-01T00:00:00-03:00</dhEmi></ide>", bom), "nNF", false});
    // The load accepts this file, since it cuts the month out of the text without checking it; the
    // import needs year and month as digits and stops.
    falhas.append({"dhEmi sem mês", nota("<ide><mod>55</mod><nNF>9</nNF><dhEmi>2019</dhEmi></ide>", bom), "\"2019\" não é uma data válida (dhEmi)", false});
    return falhas;
}

// The same bytes written anew, dated later whatever the clock's grain: the import
// must read the file itself.
void reescreve(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    // Read before the file is written again, so that the new date is counted from the one the load
    // saw.
    const QDateTime antes = QFileInfo(pasta + u'/' + nome).lastModified();
    grava(pasta, nome, conteudo);
    QFile f(pasta + u'/' + nome);
    // In a helper, a failed QVERIFY leaves the helper and not the test that called it; the failure
    // is recorded and the caller goes on.
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Five seconds are added because two writes in quick succession can get the same date on a
    // file system with coarse times, and the file would then look unchanged.
    QVERIFY(f.setFileTime(antes.addSecs(5), QFileDevice::FileModificationTime));
}

// Whether the import will take `arquivo` from what the load read.
bool lidoNaCarga(const ModeloArquivos &aceitos, const QString &arquivo)
{
    const CargaPasta &c = aceitos.carga();
    // The two lists are matched by position: entry i of lidos belongs to accepted file i. With
    // different sizes that pairing means nothing, so the answer is no.
    if (!c.lidos || c.lidos->arquivos.size() != c.aceitos.size()) return false;
    for (size_t i = 0; i < c.aceitos.size(); ++i)
        if (c.aceitos[i].arquivo == arquivo) return c.lidos->arquivos[i].lido;
    // Also the answer for a name that is not in the accepted list.
    return false;
}

}

// Qt Test runs the private slots; one whose name ends in _data fills a table, and the slot of the
// same name runs once for each row of it. A BancoTeste or temporary folder created inside the slot
// is thus new for each row.
class TstImportacaoNfe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valorDoItem_data()
    {
        // The NF-e adds freight, insurance and other charges; the NFC-e takes vProd - vDesc.
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("esperadoNfce");
        // NF-e: 100.00 - 10.00 + 5.50 + 0.45 = 95.95. NFC-e: 100.00 - 10.00 = 90.00.
        QTest::newRow("fórmula") << "<vProd>100.00</vProd><vDesc>10.00</vDesc><vFrete>5.50</vFrete>"
                                    "<vOutro>0.45</vOutro>"
                                 << "95,95" << "90,00";
        QTest::newRow("só vProd") << "<vProd>5</vProd>" << "5,00" << "5,00";
        QTest::newRow("frete só na NF-e") << "<vProd>10.00</vProd><vDesc>1.00</vDesc><vFrete>2.00</vFrete>" << "11,00" << "9,00";
        // NF-e: 10.00 - 1.00 + 2.00 + 3.00 + 4.00 = 18.00. The NFC-e stops at 9.00.
        QTest::newRow("todos") << "<vProd>10.00</vProd><vDesc>1.00</vDesc><vFrete>2.00</vFrete>"
                                  "<vSeg>3.00</vSeg><vOutro>4.00</vOutro>"
                               << "18,00" << "9,00";
        // Rounded once, on the exact sum: 0.333 + 0.333 + 0.334 is 1,00, not 0,99.
        QTest::newRow("casas além de duas") << "<vProd>0.333</vProd><vFrete>0.333</vFrete><vSeg>0.334</vSeg>"
                                            << "1,00" << "0,33";
        // Needs decimal arithmetic: as a binary double, 2.675 is slightly less than written and
        // would round to 2,67.
        QTest::newRow("meio centavo") << "<vProd>2.675</vProd>" << "2,68" << "2,68";
        // Blanks are dropped, the comma is the decimal separator, and the result has no thousands
        // separator.
        QTest::newRow("vírgula e brancos") << "<vProd> 1234,5 </vProd>" << "1234,50" << "1234,50";
        // A discount larger than the product gives a negative value, which is kept and not raised
        // to zero.
        QTest::newRow("negativo") << "<vProd>1.00</vProd><vDesc>1.50</vDesc>" << "-0,50" << "-0,50";
        // 10 - 2 + 1 = 9, although vOutro comes before vProd: the order of the elements must not
        // change the sum.
        QTest::newRow("ordem dos filhos") << "<vOutro>1</vOutro><vProd>10</vProd><vDesc>2</vDesc>" << "9,00" << "8,00";
    }
    void valorDoItem()
    {
        QFETCH(QString, valores);
        QFETCH(QString, esperado);
        QFETCH(QString, esperadoNfce);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", valores)));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(b.gravador.textos(), QStringList());
        // ICMSTot's amounts (999.99 ...) must not leak into the item.
        QCOMPARE(colunas(itens, VALOR), QStringList{esperado});

        // The same product again, now in a model-65 note and in a folder of its own, so neither
        // load meets the other's file.
        QTemporaryDir d65;
        grava(d65.path(), "a.xml", nota(ide("65"), prod("5102", valores)));
        ModeloArquivos aceitos65;
        ModeloItens itens65;
        // carrega and importa are tied to the NF-e rule, so the NFC-e actions are written out
        // here.
        QVERIFY(executaAcao([&] { carregaPasta(d65.path(), regraNfce(), aceitos65); }));
        QVERIFY(executaAcao([&] { importaItens(aceitos65.carga(), regraNfce(), itens65); }));
        QCOMPARE(colunas(itens65, VALOR), QStringList{esperadoNfce});
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    void linhaCompleta()
    {
        BancoTeste b;
        QTemporaryDir d;
        // One description mixes plain text, an entity and a CDATA section: the three pieces must
        // come out as one text, upper-cased as a whole except for the accented letters.
        grava(d.path(), "n1.xml",
              nfe(prod("5405", "<vProd>7.10</vProd>", "óleo diesel s10 &amp; <![CDATA[ça]]>", "ABC-1", "27101921"),
                  "2020-12-31T23:59:59-03:00", "4567"));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), 1);
        QCOMPARE(aceitos.linhas()[0].arquivo, QStringLiteral("n1.xml"));
        QCOMPARE(aceitos.linhas()[0].situacao, QStringLiteral("ok"));
        // No time-zone shift: still December 2020.
        QCOMPARE(aceitos.linhas()[0].competencia, QStringLiteral("2020/12"));
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(itens.quantidade(), 1);
        const LinhaItem &l = itens.linha(0);
        const QStringList esperado{"ABC-1", "óLEO DIESEL S10 & çA", "27101921", "7,10", "0", "202012",
                                   "n1.xml", "4567"};
        QCOMPARE(l.textos(), esperado);
        // The model has ten columns, while textos() gives the eight values compared above.
        QCOMPARE(itens.columnCount(), 10);
        QCOMPARE(itens.headerData(3, Qt::Horizontal).toString(), QStringLiteral("VALOR C/DESCONTO"));
    }

    void maiusculasSoDeAaZ_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("acentos ficam") << "óleo diesel s10" << "óLEO DIESEL S10";
        QTest::newRow("cedilha e til") << "maçã pão" << "MAçã PãO";
        QTest::newRow("já maiúsculas") << "ABC xyz 123-/" << "ABC XYZ 123-/";
        QTest::newRow("outras letras") << "straße ñandú" << "STRAßE ñANDú";
    }
    void maiusculasSoDeAaZ()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // Works in place on UTF-8. Bytes of accented letters lie outside a to z, so they pass
        // unchanged and the length stays the same; a full upper-casing would turn ß into SS.
        std::string s = texto.toStdString();
        valoresNfe::maiusculasAscii(s);
        QCOMPARE(QString::fromStdString(s), esperado);
    }

    void competenciaEAnoMes_data()
    {
        QTest::addColumn<QString>("dhEmi");
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<int>("anoMes");   // -1: the import stops on it
        QTest::newRow("virada do ano") << "2020-12-31T23:59:59-03:00" << "2020/12" << 202012;
        QTest::newRow("comum") << "2019-03-15T10:22:31-03:00" << "2019/03" << 201903;
        QTest::newRow("só data") << "2018-08-01" << "2018/08" << 201808;
        // The text form takes what is there, 2018/8, but the numeric form needs two digits for the
        // month and refuses it.
        QTest::newRow("curta") << "2018-8" << "2018/8" << -1;
        // With nothing to cut, the separator is all that remains; the text form does not fail on
        // an empty date.
        QTest::newRow("vazia") << "" << "/" << -1;
        QTest::newRow("mês com letra") << "2018-0a-01" << "2018/0a" << -1;
        // The sign fills one of the four places of the year. A common integer parser would accept
        // it, so the digits have to be checked one by one.
        QTest::newRow("ano com sinal") << "+201-08-01" << "+201/08" << -1;
    }
    void competenciaEAnoMes()
    {
        QFETCH(QString, dhEmi);
        QFETCH(QString, competencia);
        QFETCH(int, anoMes);
        QCOMPARE(valoresNfe::competencia(dhEmi), competencia);
        // Stays -1 when leAnoMes throws, which is the value the table uses for a refused date. A
        // wrongly accepted date therefore fails the comparison at the end.
        int lido = -1;
        try {
            // The 5 matches the position of the month in a text such as 2019-03, after four digits
            // and a hyphen.
            lido = camposXml::leAnoMes(dhEmi.toStdString(), 5, "dhEmi", QStringLiteral("n.xml"));
        } catch (const ErroConversao &e) {
            // The error has to name both field and file, or a user with a large folder could not
            // find the note.
            QVERIFY2(e.texto().contains(u"dhEmi") && e.texto().contains(u"n.xml"), qPrintable(e.texto()));
        }
        QCOMPARE(lido, anoMes);
    }

    void filtroCfopDaTabela()
    {
        BancoTeste b;
        QTemporaryDir d;
        // Four products, two of them outside the sales table at first: B for its code and D for
        // the blank in front of 5102.
        grava(d.path(), "a.xml",
              nfe(prod("5102", "<vProd>1</vProd>", "um", "A") + prod("5949", "<vProd>2</vProd>", "dois", "B")
                  + prod("6102", "<vProd>3</vProd>", "tres", "C") + prod(" 5102", "<vProd>4</vProd>", "quatro", "D")));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(colunas(itens, CODIGO), (QStringList{"A", "C"}));

        // The table decides: what the user added or removed counts at the next import.
        b.executa("delete from CFOP where CFOP = '6102'");
        // From here 5949 counts as a sale and 6102 no longer does, so the same file gives A and B.
        // The next statement adds a null code, which must not disturb the reading of the table.
        b.executa("insert into CFOP (CFOP) values ('5949')");
        b.executa("insert into CFOP (CFOP) values (NULL)");
        // Emptied because an import appends. The load is not repeated: the same aceitos serves the
        // three imports, so the table has to be read at each import.
        itens.limpa();
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(colunas(itens, CODIGO), (QStringList{"A", "B"}));

        // A code stored with blanks (typed before they were dropped) still counts.
        b.executa("insert into CFOP (CFOP) values (' 6102 ')");
        // Blanks are dropped from the code in the table but not from the one in the file: C comes
        // back, while D stays out and appears in the third message with its blank.
        itens.limpa();
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(colunas(itens, CODIGO), (QStringList{"A", "B", "C"}));
        // Each import tells the lines it left out for their CFOP, as read.
        QCOMPARE(b.gravador.textos(),
                 (QStringList{"2 item(ns) com CFOP fora da tabela de vendas:  5102 (1), 5949 (1)",
                              "2 item(ns) com CFOP fora da tabela de vendas:  5102 (1), 6102 (1)",
                              "1 item(ns) com CFOP fora da tabela de vendas:  5102 (1)"}));
    }

    void listagemDaPasta()
    {
        BancoTeste b;
        QTemporaryDir d;
        // A model-65 file before a model-55 one, a zero-byte file, letter case of
        // the extension, a file of another extension, a folder named like one
        // and hidden files.
        grava(d.path(), "a65.xml", nota(ide("65"), prod("5102", "<vProd>1</vProd>", "nfce", "X")));
        grava(d.path(), "b55.XML", nfe(prod("5102", "<vProd>2</vProd>", "nfe", "Y")));
        // The load passes over an empty file without a message. The import does not: in
        // erroNaImportacaoMantemLinhasAnteriores, an accepted file that became empty is an error.
        grava(d.path(), "c_vazio.xml", QByteArray());
        grava(d.path(), "d55.Xml", nfe(prod("5102", "<vProd>3</vProd>", "nfe", "Z")));
        // A valid model-55 note, left out for its extension alone.
        grava(d.path(), "e55.txt", nfe(prod("5102")));
        // Well formed but without an ide, so it has no model; it is skipped in silence and does
        // not stop the load.
        grava(d.path(), "f_sem_ide.xml", "<evento><x>1</x></evento>");
        QVERIFY(QDir(d.path()).mkdir("g.xml"));
        // Hidden files, also the "._" copies other systems leave in archives.
        grava(d.path(), ".h55.xml", nfe(prod("5102", "<vProd>4</vProd>", "oculto", "H")));
        grava(d.path(), "._b55.XML", "\x00\x05\x16\x07 resource fork");
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        // The extension is compared without regard to case, but the name keeps its spelling, here
        // and in the CHAVE column.
        QCOMPARE(nomesAceitos(aceitos), (QStringList{"b55.XML", "d55.Xml"}));
        QCOMPARE(b.gravador.textos(), QStringList());
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(colunas(itens, CODIGO), (QStringList{"Y", "Z"}));
        QCOMPARE(colunas(itens, CHAVE), (QStringList{"b55.XML", "d55.Xml"}));
    }

    void ultimoIdeDecide_data()
    {
        QTest::addColumn<QString>("ides");
        QTest::addColumn<bool>("aceito");
        // The last ide gives both the model and the month: the note passes as model 55 with
        // 2021/02, the date of the second.
        QTest::newRow("65 depois 55") << ide("65") + ide("55", "2021-02-01T00:00:00-03:00") << true;
        QTest::newRow("55 depois 65") << ide("55") + ide("65") << false;
        QTest::newRow("sem ide") << QString() << false;
    }
    void ultimoIdeDecide()
    {
        QFETCH(QString, ides);
        QFETCH(bool, aceito);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nota(ides, prod("5102")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), aceito ? 1 : 0);
        // The count is verified first, because the list has no element to index when the note was
        // refused.
        if (aceito) QCOMPARE(aceitos.linhas()[0].competencia, QStringLiteral("2021/02"));
        else QCOMPARE(b.gravador.textos(), QStringList{"Não existe arquivos modelo 55"});
    }

    void falhaNaCargaParaNoArquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("malformado") << QByteArray("<nfeProc><NFe><ide><mod>55</mod></NFe>");
        QTest::newRow("não é XML") << QByteArray("isto não é xml");
        QTest::newRow("ide sem mod") << nota("<ide><dhEmi>2019-01-01</dhEmi></ide>", prod("5102"));
        QTest::newRow("aceito sem dhEmi") << nota("<ide><mod>55</mod><nNF>1</nNF></ide>", prod("5102"));
        // Every ide is examined, also one that the last does not confirm.
        QTest::newRow("primeiro ide sem dhEmi") << nota("<ide><mod>55</mod></ide>" + ide("65"), prod("5102"));
        // The same contents are used again in the import test, where the file is replaced after
        // the load, so both readers must refuse them.
        for (const auto &[nome, conteudo] : naoBemFormados()) QTest::newRow(nome) << conteudo;
    }
    void falhaNaCargaParaNoArquivo()
    {
        QFETCH(QByteArray, conteudo);
        BancoTeste b;
        QTemporaryDir d;
        // Good notes stand on both sides of the faulty one. Only a.xml is accepted: files before
        // the fault stay, and c.xml is not reached.
        grava(d.path(), "a.xml", nfe(prod("5102")));
        grava(d.path(), "b.xml", conteudo);
        grava(d.path(), "c.xml", nfe(prod("5102")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(nomesAceitos(aceitos), QStringList{"a.xml"});
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(b.gravador.registros[0].origem, Origem::Simples);
        // The load gives the full path but no cause, unlike the import, whose messages name the
        // field or the value at fault.
        QCOMPARE(b.gravador.registros[0].texto, "erro neste arquivo " + caminho(d, "b.xml"));
    }

    // What well-formed files may hold around and inside the text stays readable.
    void bemFormadoAceito_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("descricao");
        auto com = [](const QString &xProd) { return nfe(prod("5102", "<vProd>1</vProd>", xProd)); };
        // Covers the five predefined entities, one letter as a decimal and as a hexadecimal
        // reference, and a character that takes four bytes in UTF-8.
        QTest::newRow("referências predefinidas e numéricas")
            << com("a &amp; b &lt;&gt;&quot;&apos; &#233;&#xE9;&#x1F600;") << "A & B <>\"' éé😀";
        QTest::newRow("CDATA com & e <") << com("<![CDATA[x & <y>]]>") << "X & <Y>";
        // Looks like a tag with a repeated attribute, but in CDATA it is text. The check that
        // refuses repeated attributes must not look inside.
        QTest::newRow("CDATA com marca de atributo repetido")
            << com("<![CDATA[<b c=\"1\" c=\"2\">]]>") << "<B C=\"1\" C=\"2\">";
        // The comment disappears and the text on its two sides is joined, so a and b give AB. Its
        // loose ampersand is no fault there.
        QTest::newRow("comentário com & dentro") << com("a<!-- & &nbsp; -->b") << "AB";
        QTest::newRow("BOM, comentário e brancos em volta")
            << "\xEF\xBB\xBF" + com("ç") + "\r\n\t<!-- fim -->\n<?proc x?>\n " << "ç";
        QTest::newRow("aspas simples e brancos no atributo")
            << QByteArray(com("x")).replace("<det nItem=\"1\">", "<det  nItem = '1&amp;'\tb=\"2\" >") << "X";
        // The note is first built in UTF-8, then the declaration and the two accented letters are
        // changed together. With one change alone, the bytes would not agree with the declared
        // encoding.
        QByteArray latin1 = com("ação");
        latin1.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"").replace("ação", "a\xE7\xE3o");
        QTest::newRow("latin1 declarado") << latin1 << "AçãO";
    }
    void bemFormadoAceito()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, descricao);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", conteudo);
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(b.gravador.textos(), QStringList());
        QCOMPARE(colunas(itens, DESCRICAO), QStringList{descricao});
    }

    void falhaNoPrimeiroArquivoDizTambemQueNaoHaModelo55()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", "<quebrado>");
        grava(d.path(), "b.xml", nfe(prod("5102")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), 0);
        // The load stops at the first file, so nothing is accepted and b.xml is not reached; the
        // message about the missing model follows the one about the fault.
        QCOMPARE(b.gravador.textos(),
                 (QStringList{"erro neste arquivo " + caminho(d, "a.xml"), "Não existe arquivos modelo 55"}));
    }

    void semArquivosModelo55_data()
    {
        QTest::addColumn<bool>("soNfce");
        QTest::newRow("pasta vazia") << false;
        QTest::newRow("só modelo 65") << true;
    }
    void semArquivosModelo55()
    {
        QFETCH(bool, soNfce);
        BancoTeste b;
        QTemporaryDir d;
        // Otherwise the folder stays empty. Both cases must give the same single message.
        if (soNfce) grava(d.path(), "a.xml", nota(ide("65"), prod("5102")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(b.gravador.registros[0].origem, Origem::Simples);
        QCOMPARE(b.gravador.registros[0].texto, QStringLiteral("Não existe arquivos modelo 55"));
    }

    // The load keeps what it read: folder, options and the number of files it
    // listed, of the model or not.
    void cargaGuardaPastaEOpcoes()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102")));
        grava(d.path(), "b.xml", nota(ide("65"), prod("5102")));
        grava(d.path(), "c.XML", nfe(prod("5102")));
        ModeloArquivos aceitos;
        // The first value is subpastas and the second zip, as the checks below confirm; the two
        // differ, so an exchange of them would be noticed.
        const OpcoesPasta op{true, false};
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        const CargaPasta &c = aceitos.carga();
        QCOMPARE(c.pasta, d.path());
        QVERIFY(c.opcoes.subpastas);
        QVERIFY(!c.opcoes.zip);
        // Three files were listed and two accepted: b.xml has model 65 but still counts as listed.
        QCOMPARE(c.listados, 3);
        QCOMPARE(int(c.aceitos.size()), 2);

        // A load with no folder leaves the last one in place.
        QVERIFY(carrega(QString(), aceitos));
        QCOMPARE(aceitos.carga().pasta, d.path());
        QCOMPARE(aceitos.carga().listados, 3);
        // Clearing the list also resets folder and count, not just the rows.
        aceitos.limpa();
        QCOMPARE(aceitos.carga().pasta, QString());
        QCOMPARE(aceitos.carga().listados, 0);
    }

    void pastaNaoInformada()
    {
        BancoTeste b;
        ModeloArquivos aceitos;
        // Put in by hand, without a load, so the list has something to lose if the refused load
        // cleared it.
        std::vector<ArquivoAceito> antes{{"x.xml", "ok", "2019/01"}};
        aceitos.acrescenta(antes);
        QVERIFY(carrega(QString(), aceitos));
        QCOMPARE(b.gravador.textos(), QStringList{"Informe a pasta que possui os xml"});
        QCOMPARE(aceitos.quantidade(), 1);
    }

    void recarregarSubstituiALista()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(carrega(d.path(), aceitos));
        // One and not two: a load replaces the list, whereas an import adds to it, as
        // importarDuasVezesDobra shows.
        QCOMPARE(aceitos.quantidade(), 1);
    }

    void importarSemArquivosAceitos()
    {
        BancoTeste b;
        QTemporaryDir d;
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(importa(aceitos, itens));
        QCOMPARE(b.gravador.registros.size(), 1);
        const auto &r = b.gravador.registros[0];
        // The import uses a message box with title and style here, while the load reports a folder
        // without the model as a simple message.
        QCOMPARE(r.origem, Origem::Caixa);
        QCOMPARE(r.texto, QStringLiteral("Não existe arquivos para analisar."));
        QCOMPARE(r.titulo, QStringLiteral("Quiranto 1.0"));
        QCOMPARE(r.estilo, Estilo::Informacao);
    }

    void importarDuasVezesDobra()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "x", "A") + prod("5102", "<vProd>2</vProd>", "y", "B")));
        grava(d.path(), "b.xml", nfe(prod("6102", "<vProd>3</vProd>", "z", "C")));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(importa(aceitos, itens));
        QVERIFY(importa(aceitos, itens));
        // The second import appends the same rows again, and no message warns of it. A caller that
        // wants a fresh list must clear it first.
        QCOMPARE(colunas(itens, CODIGO), (QStringList{"A", "B", "C", "A", "B", "C"}));
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    void arquivoMudouDeModeloAntesDaImportacao()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "x", "A")));
        grava(d.path(), "b.xml", nfe(prod("5102", "<vProd>2</vProd>", "y", "B")));
        grava(d.path(), "c.xml", nfe(prod("5102", "<vProd>3</vProd>", "z", "C")));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), 3);
        // Rewritten between load and import. The import has to notice the change and read the file
        // again; the content kept by the load would still pass as model 55.
        grava(d.path(), "b.xml", nota(ide("65"), prod("5102", "<vProd>2</vProd>", "y", "B")));
        QVERIFY(importa(aceitos, itens));
        // The import ends at the changed file: A stays, and C is not reached although its file is
        // good.
        QCOMPARE(colunas(itens, CODIGO), QStringList{"A"});
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(b.gravador.registros[0].origem, Origem::Simples);
        QCOMPARE(b.gravador.registros[0].texto,
                 QStringLiteral("Arquivo diferente do modelo do 55(nfe), reveja o processo."));
        QCOMPARE(aceitos.quantidade(), 3);
    }

    // Whether the import went through every accepted file, and the item count
    // it reports as rows reach the list.
    void informaLacoCompletoEProgresso_data()
    {
        QTest::addColumn<bool>("mudaModelo");
        QTest::addColumn<bool>("semArquivos");
        QTest::addColumn<bool>("completo");
        QTest::addColumn<int>("itens");
        QTest::newRow("todos os arquivos") << false << false << true << 5;
        QTest::newRow("arquivo mudou de modelo") << true << false << false << 2;
        QTest::newRow("nada carregado") << false << true << false << 0;
    }
    void informaLacoCompletoEProgresso()
    {
        QFETCH(bool, mudaModelo);
        QFETCH(bool, semArquivos);
        QFETCH(bool, completo);
        QFETCH(int, itens);
        BancoTeste b;
        QTemporaryDir d;
        // With the two files below this makes 2 + 1 + 2 = 5 rows, since the 5949 product of c.xml
        // is outside the table. When b.xml changes model, the 2 rows of this file remain.
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "x", "A") + prod("5102", "<vProd>2</vProd>", "y", "B")));
        grava(d.path(), "b.xml", nfe(prod("5102", "<vProd>3</vProd>", "z", "C")));
        grava(d.path(), "c.xml", nfe(prod("5102") + prod("5949") + prod("6102")));
        ModeloArquivos aceitos;
        if (!semArquivos) QVERIFY(carrega(d.path(), aceitos));
        if (mudaModelo) grava(d.path(), "b.xml", nota(ide("65"), prod("5102")));

        ModeloItens lista;
        QList<int> avisos;
        Execucao ex;
        ex.threads = 2;
        // The number passed must equal the rows already in the list, so the notice has to come
        // after they are added, not while they are being read.
        ex.progressoItens = [&](int n) {
            QCOMPARE(n, lista.quantidade());
            avisos << n;
        };
        // Starts as the opposite of what is expected, so the comparison fails if the import ends
        // without giving a result.
        bool resultado = !completo;
        QVERIFY(executaAcao([&] { resultado = importaItens(aceitos.carga(), regraNfe(), lista, ex); }));
        QCOMPARE(resultado, completo);
        QCOMPARE(lista.quantidade(), itens);
        if (itens > 0) QCOMPARE(avisos.last(), itens);
        // The count must grow from one notice to the next; a repeated or smaller number would mean
        // notices out of order.
        for (int i = 1; i < avisos.size(); ++i) QVERIFY(avisos[i] > avisos[i - 1]);
    }

    void erroNaImportacaoMantemLinhasAnteriores_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("trecho");
        // whether the good line before the fault, in the same file, is kept
        QTest::addColumn<bool>("mantemB1");
        for (const FalhaDeCampo &f : falhasDeCampo()) QTest::newRow(f.nome) << f.conteudo << f.trecho << f.mantemB1;
        // An empty file cannot be tested at the load, which skips it; it becomes a fault because
        // the file had been accepted before.
        QTest::newRow("vazio") << QByteArray() << "b.xml" << false;
        QTest::newRow("malformado") << QByteArray("<nfeProc>") << "b.xml" << false;
        for (const auto &[nome, conteudo] : naoBemFormados()) QTest::newRow(nome) << conteudo << "b.xml" << false;
    }
    void erroNaImportacaoMantemLinhasAnteriores()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, trecho);
        QFETCH(bool, mantemB1);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "primeiro", "A1")));
        // Good at the time of the load, so that it is accepted. With the faulty content there from
        // the start, some cases would stop the load and the import would not meet them.
        grava(d.path(), "b.xml", nfe(prod("5102")));
        grava(d.path(), "c.xml", nfe(prod("5102", "<vProd>5</vProd>", "outro", "C1")));
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), 3);
        grava(d.path(), "b.xml", conteudo);
        QVERIFY(!importa(aceitos, itens));
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(b.gravador.registros[0].origem, Origem::Erro);
        QVERIFY2(b.gravador.registros[0].texto.contains(trecho), qPrintable(b.gravador.registros[0].texto));
        // Rows of earlier files stay after an error, and also B1 when the fault comes later in the
        // same file. C1 must not appear.
        QStringList esperado{"A1"};
        if (mantemB1) esperado << "B1";
        QCOMPARE(colunas(itens, CODIGO), esperado);
    }

    // The load keeps what the import needs, read the import's way: a fault met
    // from memory gives the rows and the message the import meets reading the
    // file itself (here, a file rewritten after the load).
    void faltaLidaNaCargaIgualALidaNaImportacao_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        for (const FalhaDeCampo &f : falhasDeCampo()) QTest::newRow(f.nome) << f.conteudo;
    }
    void faltaLidaNaCargaIgualALidaNaImportacao()
    {
        QFETCH(QByteArray, conteudo);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "primeiro", "A1")));
        grava(d.path(), "b.xml", conteudo);
        grava(d.path(), "c.xml", nfe(prod("5102", "<vProd>5</vProd>", "outro", "C1")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), 3);
        // Without this the comparison would prove nothing: both imports could be reading the disk.
        QVERIFY(lidoNaCarga(aceitos, "b.xml"));
        // Passed to the import directly, so the CFOP table of the test database plays no part.
        const ConjuntoCfop cfops{"5102"};
        const QStringList daMemoria = desfecho(b, aceitos, cfops);
        QCOMPARE(daMemoria.first(), QStringLiteral("interrompida"));
        // Same bytes, later date: the content kept by the load is no longer used and the import
        // opens the file. Rows, messages and outcome must then be identical.
        reescreve(d.path(), "b.xml", conteudo);
        QCOMPARE(desfecho(b, aceitos, cfops), daMemoria);
    }

    // The sales CFOPs are the import's: each import applies its own set to every
    // line the load read, also to a faulty line the load's set left aside, and
    // gets what reading the files would give.
    void cfopsDaImportacaoSobreOQueACargaLeu_data()
    {
        QTest::addColumn<QStringList>("cfops");
        QTest::addColumn<QStringList>("codigos");   // rows, then the message, if any
        // (the lines left out for their CFOP are counted: "N item(ns) com CFOP fora...")
        QTest::newRow("5102 e 6102") << QStringList{"5102", "6102"} << QStringList{"A1", "A3", "C1", "1 item(ns)"};
        // A3 is the one sale. A1, A2 and C1 are counted as left out, and the missing NCM of A2
        // does no harm because its line is not used.
        QTest::newRow("só 6102") << QStringList{"6102"} << QStringList{"A3", "3 item(ns)"};
        // With 5949 in the set, A2 is wanted and its missing NCM stops the import after A1:
        // neither A3 nor C1 follows, and no count of left-out lines is expected.
        QTest::newRow("5949, sem NCM") << QStringList{"5102", "5949"} << QStringList{"A1", "Elemento NCM"};
        QTest::newRow("nenhum") << QStringList{} << QStringList{"4 item(ns)"};
    }
    void cfopsDaImportacaoSobreOQueACargaLeu()
    {
        QFETCH(QStringList, cfops);
        QFETCH(QStringList, codigos);
        BancoTeste b;
        QTemporaryDir d;
        // A2 has no NCM and a CFOP of its own, so whether it is a fault depends on the set given
        // to the import.
        const QByteArray a = nfe(prod("5102", "<vProd>1</vProd>", "um", "A1")
                                 + QString(prod("5949", "<vProd>2</vProd>", "dois", "A2")).remove("<NCM>27101932</NCM>")
                                 + prod("6102", "<vProd>3</vProd>", "três", "A3"));
        grava(d.path(), "a.xml", a);
        grava(d.path(), "c.xml", nfe(prod("5102", "<vProd>5</vProd>", "outro", "C1")));
        ModeloArquivos aceitos;
        QVERIFY(carrega(d.path(), aceitos));
        QVERIFY(lidoNaCarga(aceitos, "a.xml"));
        ConjuntoCfop conjunto;
        for (const QString &c : cfops) conjunto.insert(c.toStdString());
        const QStringList daMemoria = desfecho(b, aceitos, conjunto);
        QStringList obtidos;
        // Skips the outcome, which stands first in the result of desfecho.
        for (const QString &linha : daMemoria.mid(1)) {
            const QString t = linha.section(u'|', 0, 0);
            // A row has its product code before the first bar; a message has a number and a colon
            // in front. Dropping the number and keeping two words turns a long message into 3
            // item(ns) or Elemento NCM.
            obtidos << (t.contains(u':') ? t.section(u':', 1).section(u' ', 0, 1) : t);
        }
        QCOMPARE(obtidos, codigos);
        reescreve(d.path(), "a.xml", a);
        QCOMPARE(desfecho(b, aceitos, conjunto), daMemoria);
    }

    // Files are read on several threads; the outcome must be that of a plain
    // loop in file order, also past the read-ahead window.
    void muitosArquivosEmOrdem()
    {
        BancoTeste b;
        QTemporaryDir d;
        const int n = 700;
        for (int i = 0; i < n; ++i) {
            // Four digits with leading zeros make name order equal to number order; without them
            // f10 would come before f2 and the checks by index would fail.
            const QString nome = QStringLiteral("f%1.xml").arg(i, 4, 10, QChar(u'0'));
            grava(d.path(), nome, nfe(prod("5102", "<vProd>1</vProd>", "x", QString::number(i))
                                      + prod("5102", "<vProd>1</vProd>", "y", QString::number(i) + "b")));
        }
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(d.path(), aceitos));
        QCOMPARE(aceitos.quantidade(), n);
        // Rewritten after the load with a value that is no number. Files 0 to 612 come before it,
        // with two products each, so exactly 1226 rows must remain, whatever the other threads had
        // already read.
        grava(d.path(), "f0613.xml", nfe(prod("5102", "<vProd>x</vProd>")));
        QVERIFY(!importa(aceitos, itens));
        QCOMPARE(itens.quantidade(), 613 * 2);
        for (int i = 0; i < 613; ++i) {
            QCOMPARE(itens.linha(2 * i).texto(CODIGO), QString::number(i));
            QCOMPARE(itens.linha(2 * i + 1).texto(CODIGO), QString::number(i) + "b");
        }
        // The failed import left its error in the recorder; cleared so that the last comparison
        // sees the new load alone.
        b.gravador.limpa();
        grava(d.path(), "f0500.xml", "<x>");
        QVERIFY(carrega(d.path(), aceitos));
        // Files 0 to 499 come before the fault, so 500 replace the earlier 700. The faulty
        // f0613.xml is not reached and adds no message.
        QCOMPARE(aceitos.quantidade(), 500);
        QCOMPARE(b.gravador.textos(), QStringList{"erro neste arquivo " + caminho(d, "f0500.xml")});
    }

    void amostrasReais()
    {
        if (!QDir(amostras()).exists()) QSKIP("the shared invoice samples are not beside this checkout");
        BancoTeste b;
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(carrega(amostras(), aceitos));
        // Without the company's CNPJ, the warning that issuers were not
        // checked; then the counts of cancelled, test and unauthorised samples.
        QCOMPARE(b.gravador.textos().size(), 2);
        QVERIFY2(b.gravador.textos()[0].startsWith("O projeto não tem o CNPJ da empresa"),
                 qPrintable(b.gravador.textos()[0]));
        // Drops the load's two messages, so the count after the import concerns the import alone.
        b.gravador.limpa();
        for (const auto &a : aceitos.linhas()) QVERIFY2(!a.arquivo.startsWith("nfce", Qt::CaseInsensitive), qPrintable(a.arquivo));
        // A minimum and not an exact number, so further samples in the folder do not break the
        // test.
        QVERIFY(aceitos.quantidade() >= 5);
        QVERIFY(importa(aceitos, itens));
        // Sales of own production (5101, 6101...) are not in the default table.
        QCOMPARE(b.gravador.textos().size(), 1);
        QVERIFY2(b.gravador.textos()[0].contains("com CFOP fora da tabela de vendas: "), qPrintable(b.gravador.textos()[0]));
        QVERIFY(itens.quantidade() > 0);
        for (const auto &l : itens.linhas()) {
            // The samples are not compared value by value; these checks hold for each row: MONO is
            // 0 after an import, the month has six characters such as 202012, and the value has a
            // decimal comma.
            QCOMPARE(l.texto(MONO), QStringLiteral("0"));
            QCOMPARE(l.texto(MESANO).size(), 6);
            QVERIFY(l.texto(VALOR).contains(u','));
        }
    }
};

// Runs with a core application and no graphical one, which is enough for the models and the
// recorder; a test added here cannot create windows.
QTEST_GUILESS_MAIN(TstImportacaoNfe)
#include "tst_importacao_nfe.moc"
