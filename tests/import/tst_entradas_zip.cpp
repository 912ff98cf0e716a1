/*
 * Builds ZIP archives entry by entry in a temporary folder and puts them through the same listing,
 * loading and importing sequence. The listing, the codes of the imported items and the first
 * message are then compared. Each entry holds an invoice whose product code is its fingerprint, so
 * the codes tell which contents were read and in what order. A refusal shows as an entry that is
 * still listed while no item of its archive is imported. The decoding of entry names is also
 * tested by itself, without an archive.
 */
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "import/diretorio_zip.h"
#include "import/importacao_nfe.h"
#include "base/dialogos.h"
#include "zip_cru.h"
#include "zip_teste.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

Q_DECLARE_METATYPE(QList<EntradaCrua>)

namespace {

// The one product has a fixed CFOP and value, so its code is all that tells one entry's invoice
// from another's.
QByteArray item(const char *codigo) { return nfe(prod("5102", "<vProd>1</vProd>", "item", codigo)); }

// Leaves the declared size at its default; the test of an oversized entry sets that field
// afterwards.
EntradaCrua entrada(const QByteArray &nome, const char *codigo, quint16 flags = 0)
{
    EntradaCrua e;
    e.nome = nome;
    e.dados = item(codigo);
    e.flags = flags;
    return e;
}

// Bit 11 of the ZIP general purpose flags says that the entry's name is in UTF-8.
constexpr quint16 UTF8 = 0x0800;

// The codes and keys have one element per imported row, in the same order; the listing is per file
// and the messages cover the whole run.
struct Resultado {
    QStringList listadas, codigos, chaves, mensagens;
};

// Lists, loads and imports the folder with its archives, as the window does.
Resultado carregaEImporta(BancoTeste &b, const QString &pasta)
{
    Resultado r;
    // The listing and the load take the same options, so the names of one can be compared with the
    // keys of the other.
    const OpcoesPasta op{false, true};
    r.listadas = listaArquivosXml(pasta, op);
    ModeloArquivos aceitos;
    executaAcao([&] { carregaPasta(pasta, regraNfe(), aceitos, {}, op); });
    ModeloItens itens;
    // When the archive is refused nothing is accepted, the import is skipped and the codes stay
    // empty, which is what the refusal rows expect.
    if (aceitos.quantidade() > 0) executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); });
    for (const auto &l : itens.linhas()) {
        r.codigos << l.texto(CODIGO);
        r.chaves << l.texto(CHAVE);
    }
    // Taken last, so it holds the messages of both the load and the import.
    r.mensagens = b.gravador.textos();
    return r;
}

}

// The entries of an archive as other tools write them: names in a code page or
// in UTF-8, "./" and "\" in paths, two entries of one name, a path out of the
// archive, a password, a size no invoice has.
class TstEntradasZip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entradas_data()
    {
        QTest::addColumn<QList<EntradaCrua>>("entradas");
        // In listing order, which is not that of the archive: the code page row stores the name
        // with ç first and expects Ç first.
        QTest::addColumn<QStringList>("listadas");   // after "n.zip/"
        QTest::addColumn<QStringList>("codigos");    // of the items imported, in order
        QTest::addColumn<QString>("motivo");         // of the load's refusal; empty: none

        QTest::newRow("mesmo nome duas vezes")
            << QList<EntradaCrua>{entrada("nota.xml", "A"), entrada("nota.xml", "B"), entrada("outra.xml", "C")}
            << QStringList{"nota.xml (entrada 1)", "nota.xml (entrada 2)", "outra.xml"} << QStringList{"A", "B", "C"}
            << QString();
        // ç is 0x87 and Ç 0x80 in code page 437: two names, not one
        QTest::newRow("código 437 só com acento diferente")
            << QList<EntradaCrua>{entrada("pre\x87o.xml", "MINUSCULA"), entrada("pre\x80o.xml", "MAIUSCULA")}
            << QStringList{QString::fromUtf8("preÇo.xml"), QString::fromUtf8("preço.xml")}
            << QStringList{"MAIUSCULA", "MINUSCULA"} << QString();
        // C3 A7 and C3 A3 are ç and ã when read in pairs as UTF-8.
        QTest::newRow("UTF-8 com a marca")
            << QList<EntradaCrua>{entrada("a\xC3\xA7\xC3\xA3o.xml", "U", UTF8)}
            << QStringList{QString::fromUtf8("ação.xml")} << QStringList{"U"} << QString();
        // The bytes of the row above without the flag: each byte is a character of its own, so C3
        // gives U+251C, A7 gives U+00BA and A3 gives U+00FA.
        QTest::newRow("UTF-8 sem a marca é lido em 437")
            << QList<EntradaCrua>{entrada("a\xC3\xA7\xC3\xA3o.xml", "U")}
            << QStringList{QString::fromUtf8("a\u251C\u00BA\u251C\u00FAo.xml")} << QStringList{"U"} << QString();
        // Both the "." parts and the empty part left by "//" are dropped from the path.
        QTest::newRow("./ normalizado")
            << QList<EntradaCrua>{entrada("./nota.xml", "A"), entrada("pasta/./sub//b.xml", "B")}
            << QStringList{"nota.xml", "pasta/sub/b.xml"} << QStringList{"A", "B"} << QString();
        // The two raw names differ and become equal once normalised, so repeated names have to be
        // looked for after that step.
        QTest::newRow("./ e o mesmo nome sem ele")
            << QList<EntradaCrua>{entrada("./nota.xml", "A"), entrada("nota.xml", "B")}
            << QStringList{"nota.xml (entrada 1)", "nota.xml (entrada 2)"} << QStringList{"A", "B"} << QString();
        // The backslash must be turned into a separator before hidden names are looked for: as one
        // single name, the second entry would start with "p" and be listed.
        QTest::newRow("barra invertida separa")
            << QList<EntradaCrua>{entrada("pasta\\nota.xml", "A"), entrada("pasta\\.oculto.xml", "H")}
            << QStringList{"pasta/nota.xml"} << QStringList{"A"} << QString();
        // A dot at the start of any part hides the entry, as ".b" does in the middle of a path; a
        // dot inside a part, as in "v1.0", does not.
        QTest::newRow("só o que começa com ponto é oculto")
            << QList<EntradaCrua>{entrada(".x.xml", "H"), entrada("a/.b/c.xml", "H"), entrada("__MACOSX/._n.xml", "H"),
                                  entrada("a..b.xml", "A"), entrada("v1.0/n.xml", "B")}
            << QStringList{"a..b.xml", "v1.0/n.xml"} << QStringList{"A", "B"} << QString();
        // The ".." part is not taken for a hidden name: the entry is listed, and the load then
        // refuses the whole archive, so the good entry beside it gives no item either.
        QTest::newRow("caminho que sobe")
            << QList<EntradaCrua>{entrada("../fora.xml", "F"), entrada("boa.xml", "A")}
            << QStringList{"../fora.xml", "boa.xml"} << QStringList()
            << "a entrada \"../fora.xml\" aponta para fora do arquivo (\"..\")";
        // The depth goes 1, 0, -1, ending above the archive's root. The message quotes the name as
        // stored, with backslashes, while the listing shows it with slashes.
        QTest::newRow("caminho que sobe no meio")
            << QList<EntradaCrua>{entrada("a\\..\\..\\fora.xml", "F")}
            << QStringList{"a/../../fora.xml"} << QStringList()
            << "a entrada \"a\\..\\..\\fora.xml\" aponta para fora do arquivo (\"..\")";
        QTest::newRow("caminho absoluto")
            << QList<EntradaCrua>{entrada("/etc/nota.xml", "F")} << QStringList{"/etc/nota.xml"} << QStringList()
            << "a entrada \"/etc/nota.xml\" tem caminho absoluto";
        // A drive letter makes the path absolute just as a leading slash does.
        QTest::newRow("unidade do Windows")
            << QList<EntradaCrua>{entrada("C:\\notas\\n.xml", "F")} << QStringList{"C:/notas/n.xml"} << QStringList()
            << "a entrada \"C:\\notas\\n.xml\" tem caminho absoluto";
        // 60 times 6 characters plus 8 gives a name of 368.
        const QByteArray longo = QByteArray("pasta/").repeated(60) + "nota.xml";
        QTest::newRow("nome com mais de 256 caracteres")
            << QList<EntradaCrua>{entrada(longo, "L")} << QStringList{QString::fromLatin1(longo)} << QStringList{"L"}
            << QString();
        // Bit 0 of the ZIP flags marks an encrypted entry.
        QTest::newRow("protegida por senha")
            << QList<EntradaCrua>{entrada("nota.xml", "S", 0x0001)} << QStringList{"nota.xml"} << QStringList()
            << "nota.xml está protegido por senha";
        EntradaCrua enorme = entrada("grande.xml", "G");
        // Only the declared size is over the limit, the data being a small invoice, so the refusal
        // must come from the declaration. One byte over 64 MB is shown as 65 MB: the size is
        // rounded up.
        enorme.tamanhoDeclarado = diretorioZip::LIMITE_ENTRADA + 1;
        QTest::newRow("maior que o limite")
            << QList<EntradaCrua>{enorme} << QStringList{"grande.xml"} << QStringList()
            << "grande.xml tem 65 MB; uma nota fiscal não passa de 64 MB";
    }
    void entradas()
    {
        QFETCH(QList<EntradaCrua>, entradas);
        QFETCH(QStringList, listadas);
        QFETCH(QStringList, codigos);
        QFETCH(QString, motivo);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "n.zip", zipCru(entradas));
        const Resultado r = carregaEImporta(b, d.path());

        QStringList esperadas;
        for (const QString &n : listadas) esperadas << "n.zip/" + n;
        QCOMPARE(r.listadas, esperadas);
        QCOMPARE(r.codigos, codigos);
        // An accepted archive must leave no message at all; for a refused one just the first
        // message is compared.
        if (motivo.isEmpty()) {
            QCOMPARE(r.mensagens, QStringList());
            // each item names the entry it came from
            QStringList chaves = r.chaves;
            // Keeps the first of each key in order, so the comparison also fails if a listed entry
            // gave no item.
            chaves.removeDuplicates();
            QCOMPARE(chaves, esperadas);
        } else {
            // value(0) gives an empty string when there is no message, so a missing refusal fails
            // the comparison instead of reading past the end.
            QCOMPARE(r.mensagens.value(0), "Arquivo ZIP inválido: " + d.path() + "/n.zip (" + motivo + ")");
        }
    }

    // An entry of exactly the limit is read; one byte more is refused before
    // any of it is, with its name.
    void limiteComDadosReais()
    {
        BancoTeste b;
        QTemporaryDir d;
        const qsizetype limite = qsizetype(diretorioZip::LIMITE_ENTRADA);
        // The tags take 3 + 4 = 7 bytes, and the spaces fill the rest up to exactly the limit.
        QByteArray cabe = "<a>" + QByteArray(limite - 7, ' ') + "</a>";
        QCOMPARE(cabe.size(), limite);
        zipCom(d.path() + "/n.zip", {{"cabe.xml", cabe}, {"passa.xml", cabe + ' '}, {"z.xml", item("Z")}});
        // Releases this copy of about 64 MB before the load reads the entries.
        cabe.clear();
        const Resultado r = carregaEImporta(b, d.path());
        QCOMPARE(r.listadas, (QStringList{"n.zip/cabe.xml", "n.zip/passa.xml", "n.zip/z.xml"}));
        // The first message names the second entry, so the one of exactly the limit, listed before
        // it, raised none.
        QCOMPARE(r.mensagens.value(0), "Arquivo ZIP inválido: " + d.path()
                                           + "/n.zip (passa.xml tem 65 MB; uma nota fiscal não passa de 64 MB)");
    }

    void decodificacao_data()
    {
        QTest::addColumn<QByteArray>("bruto");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("nome");
        QTest::newRow("ASCII") << QByteArray("Nota 1.xml") << false << "Nota 1.xml";
        // The accented letters are scattered in code page 437, not in alphabetical order, so each
        // byte is checked against its own letter.
        QTest::newRow("437 acentos") << QByteArray("\x80\x87\x82\xA0\xA1\xA2\xA3\xA4\xA5") << false
                                     << QString::fromUtf8("ÇçéáíóúñÑ");
        // FF, the last byte of the table, is the no-break space.
        QTest::newRow("437 fim da tabela") << QByteArray("\xE1\xF8\xFF") << false << QString::fromUtf8("ß°\u00A0");
        QTest::newRow("UTF-8") << QByteArray("\xC3\xA7\xC3\xA3") << true << QString::fromUtf8("çã");
    }
    void decodificacao()
    {
        QFETCH(QByteArray, bruto);
        QFETCH(bool, utf8);
        QFETCH(QString, nome);
        QCOMPARE(zipio::decodificaNome(bruto, utf8), nome);
    }
};

// The .moc included below is needed because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TstEntradasZip)
#include "tst_entradas_zip.moc"
