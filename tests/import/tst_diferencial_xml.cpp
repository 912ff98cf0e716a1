// The import's well-formedness verdict against expat's, on real invoices
// mutated at random (a fixed seed: every run tries the same files) and on the
// hand-made cases that once told the two apart.
#include "banco_teste.h"
#include "fatos_expat.h"
#include "fixtures_nfe.h"
#include "import/leitor_nfe.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTest>
#include <expat.h>

namespace {

// Hands over the whole buffer in one call marked as final, so an unfinished document counts as an
// error. The null encoding leaves expat to work it out from the document's own declaration or byte
// order mark.
bool expatAceita(const QByteArray &dados)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(p, dados.constData(), int(dados.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

// Parses again with the same arguments as expatAceita, so it reaches the same verdict, and adds
// the error's name and byte offset. It is called only to describe a divergence, which keeps the
// common path to one parse.
QString motivoExpat(const QByteArray &dados)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    QString r;
    if (XML_Parse(p, dados.constData(), int(dados.size()), 1) != XML_STATUS_OK)
        r = QStringLiteral("%1 (byte %2)")
                .arg(QString::fromLatin1(XML_ErrorString(XML_GetErrorCode(p))))
                .arg(XML_GetCurrentByteIndex(p));
    XML_ParserFree(p);
    return r;
}

// The reader the import uses; the empty text when it takes the file.
QString motivoNosso(const QByteArray &dados)
{
    // The reader works on a copy, so expat later judges the same untouched bytes. Callers take an
    // empty result as acceptance, which means a refusal must always carry some text. Only Erro
    // counts as a refusal; another exception would escape and fail the test.
    std::vector<char> b(dados.begin(), dados.end());
    try {
        DocumentoXml doc;
        doc.carregaMemoria(b, b.size(), QStringLiteral("teste"));
        return {};
    } catch (const Erro &e) {
        return e.texto();
    }
}

// The retification facts as the import reads them; nothing when it refuses the file.
std::optional<std::string> fatosNossos(const QByteArray &dados)
{
    // The nodes collected below are handles into doc, so the facts have to be turned into a string
    // while doc is still alive; that string is what leaves the function.
    std::vector<char> b(dados.begin(), dados.end());
    try {
        DocumentoXml doc;
        doc.carregaMemoria(b, b.size(), QStringLiteral("teste"));
        std::vector<pugi::xml_node> ides, prods;
        doc.elementos("ide", ides, "prod", prods);
        return fatosExpat::fatosDoLeitor(ides, prods);
    } catch (const Erro &) {
        return std::nullopt;
    }
}

// Returns relative path and content for each sample, the path serving as the label in failure
// messages. A file that cannot be opened is left out, and a missing folder gives an empty list, on
// which the tests skip.
QList<QPair<QString, QByteArray>> amostrasXml()
{
    QList<QPair<QString, QByteArray>> r;
    QDirIterator it(amostras(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        QFile f(c);
        if (f.open(QIODevice::ReadOnly)) r.append({QDir(amostras()).relativeFilePath(c), f.readAll()});
    }
    // Directory iteration has no guaranteed order, and one random generator runs across all the
    // files. Sorting keeps each file paired with the same mutations from run to run.
    std::sort(r.begin(), r.end());
    return r;
}

// Markup and pieces of markup a damaged or hand-edited file may carry.
const char *const INSERCOES[] = {
    "<", ">", "&", "]]>", "]]", "<!--", "-->", "--", "<![CDATA[", "\"", "'", "=", "</a>", "<a>", "<a/>",
    "&amp;", "&nbsp;", "&#0;", "&#x41;", "&#xD800;", "<?x?>", "<?xml version=\"1.0\"?>", "<?XML x?>", "?>",
    "<?", "/>", "<a b='1' b='2'/>", " ", "\x01", "\xC3", "\xC3\xA7", "\xEF\xBB\xBF", "\r\n", "<!---->",
    "<!-- - -->", "<![CDATA[]]>", "<b c=\"<\"/>"};

// The numeric value is also added to the random seed of each test, so reordering these or
// inserting one in the middle changes which mutations the later kinds try.
enum class Tipo { Truncamento, BitTrocado, ByteQualquer, Remocao, Insercao, Duplicacao };

// Applies one damage of the given kind to a copy. d must not be empty, since positions are drawn
// from 0 to size - 1; the tests ensure this by first requiring expat to accept the sample, which
// it would not do for an empty one. The result may equal the input, for instance when a random
// byte repeats the one it replaces.
QByteArray muta(const QByteArray &d, Tipo tipo, QRandomGenerator &rng)
{
    QByteArray m = d;
    const int i = int(rng.bounded(d.size()));
    switch (tipo) {
    case Tipo::Truncamento:
        // Keeps between 1 and size - 1 bytes. Position 0 would leave an empty file, which the load
        // skips without a verdict, so it is raised to 1.
        m.truncate(qMax(1, i));
        break;
    case Tipo::BitTrocado:
        // Flips exactly one of the eight bits, so unlike the random byte this always changes the
        // content.
        m[i] = char(m[i] ^ (1 << rng.bounded(8)));
        break;
    case Tipo::ByteQualquer:
        m[i] = char(rng.bounded(256));
        break;
    case Tipo::Remocao:
        // Takes out 1 to 16 bytes. Near the end of the file remove stops at the last byte, so
        // fewer may go.
        m.remove(i, 1 + int(rng.bounded(16)));
        break;
    case Tipo::Insercao:
        // Goes before byte i, so nothing is ever appended after the last byte; text after the root
        // is left to the fixed cases further down. The entry is passed as a C string, so a piece
        // containing a NUL would be cut short there.
        m.insert(i, INSERCOES[rng.bounded(int(std::size(INSERCOES)))]);
        break;
    case Tipo::Duplicacao:
        // Copies 1 to 64 bytes from an independent position, fewer when the slice meets the end,
        // and usually cuts through tags rather than repeating whole elements.
        m.insert(i, d.mid(int(rng.bounded(d.size())), 1 + int(rng.bounded(64))));
        break;
    }
    return m;
}

}

// The tests with random damage look for disagreements nobody thought of, and the boundary tests
// pin down known constructs by name. A divergence found by the former can be reduced to a short
// document and kept as a row in the latter.
class TstDiferencialXml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each kind of damage over every sample: no malformed file taken, no
    // well-formed file refused. An empty file is skipped by the load, not judged.
    void mutacoesDasAmostras_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("truncamento") << int(Tipo::Truncamento);
        QTest::newRow("bit trocado") << int(Tipo::BitTrocado);
        QTest::newRow("byte qualquer") << int(Tipo::ByteQualquer);
        QTest::newRow("remoção de trecho") << int(Tipo::Remocao);
        QTest::newRow("marcação inserida") << int(Tipo::Insercao);
        QTest::newRow("trecho duplicado") << int(Tipo::Duplicacao);
    }
    void mutacoesDasAmostras()
    {
        QFETCH(int, tipo);
        const auto arquivos = amostrasXml();
        if (arquivos.isEmpty()) QSKIP("the shared invoice samples are not beside this checkout");
        constexpr int POR_ARQUIVO = 80;
        // Each kind has its own sequence: truncation starts from 20260315, duplication, whose
        // value is 5, from 20260320. Running one row alone therefore tries the same files as
        // running them all.
        QRandomGenerator rng(quint32(20260315 + tipo));
        int malformados = 0;
        int nomesForaDoAscii = 0;
        QStringList divergencias;
        for (const auto &[nome, dados] : arquivos) {
            // Both readers must take the undamaged sample first. Otherwise later refusals could
            // come from the sample and say nothing about the mutation.
            QVERIFY2(expatAceita(dados) && motivoNosso(dados).isEmpty(), qPrintable(nome));
            for (int k = 0; k < POR_ARQUIVO; ++k) {
                // Drawn before any verdict is known, so skipping a case below does not shift the
                // random sequence for those that follow.
                const QByteArray m = muta(dados, Tipo(tipo), rng);
                const QString nosso = motivoNosso(m);
                const bool expat = expatAceita(m);
                if (!expat) ++malformados;
                // Recognised by the wording of the reader's message, so changing that text would
                // turn these cases into divergences. When expat refuses the file too, the two
                // agree and no exception is needed.
                if (expat && nosso.contains(QStringLiteral("nome fora do ASCII"))) {
                    ++nomesForaDoAscii;   // the deliberate difference, below
                    continue;
                }
                // The sides agree when expat takes the file and our reason is empty, or when it
                // refuses and our reason is filled. Only the first five divergences are kept, to
                // keep the report readable, while the loop and its counters run on.
                if (expat != nosso.isEmpty() && divergencias.size() < 5)
                    divergencias << QStringLiteral("%1 #%2: expat %3, leitor %4")
                                        .arg(nome)
                                        .arg(k)
                                        .arg(expat ? QStringLiteral("aceita") : motivoExpat(m),
                                             nosso.isEmpty() ? QStringLiteral("aceita") : nosso);
            }
        }
        // The counts show whether a kind of damage really yields malformed files; with none,
        // agreement would prove little.
        qInfo("%lld arquivos x %d mutações, %d malformadas segundo o expat, %d com nome fora do ASCII",
              qlonglong(arquivos.size()), POR_ARQUIVO, malformados, nomesForaDoAscii);
        QVERIFY2(divergencias.isEmpty(), qPrintable(divergencias.join(u'\n')));
    }

    // What the retification reads of a file (the CNPJ under emit and dest,
    // each item's CSOSN or CST) is what expat finds, on every sample and on
    // its mutations that both readers take.
    void fatosComoOExpat_data()
    {
        // (a truncated file is never taken)
        QTest::addColumn<int>("tipo");
        QTest::newRow("bit trocado") << int(Tipo::BitTrocado);
        QTest::newRow("byte qualquer") << int(Tipo::ByteQualquer);
        QTest::newRow("remoção de trecho") << int(Tipo::Remocao);
        QTest::newRow("marcação inserida") << int(Tipo::Insercao);
        QTest::newRow("trecho duplicado") << int(Tipo::Duplicacao);
    }
    void fatosComoOExpat()
    {
        QFETCH(int, tipo);
        const auto arquivos = amostrasXml();
        if (arquivos.isEmpty()) QSKIP("the shared invoice samples are not beside this checkout");
        constexpr int POR_ARQUIVO = 40;
        // A different base from the verdict test, so the two do not simply repeat each other's
        // mutations.
        QRandomGenerator rng(quint32(20270103 + tipo));
        int comparados = 0;
        QStringList divergencias;
        for (const auto &[nome, dados] : arquivos) {
            const auto nosso = fatosNossos(dados);
            const auto expat = fatosExpat::fatosPeloExpat(dados.constData(), size_t(dados.size()));
            // Compares the facts of the intact sample before damaging it, and requires both
            // readers to deliver some.
            QVERIFY2(nosso && expat && *nosso == *expat, qPrintable(nome));
            for (int k = 0; k < POR_ARQUIVO; ++k) {
                const QByteArray m = muta(dados, Tipo(tipo), rng);
                const auto a = fatosNossos(m);
                // Expat runs only on what our reader took, since a comparison needs both results.
                // A mutation refused by either side is dropped here; disagreement about acceptance
                // belongs to mutacoesDasAmostras.
                const auto b = a ? fatosExpat::fatosPeloExpat(m.constData(), size_t(m.size())) : std::nullopt;
                if (!a || !b) continue;
                ++comparados;
                if (*a != *b && divergencias.size() < 5)
                    divergencias << QStringLiteral("%1 #%2:\nexpat %3\nleitor %4")
                                        .arg(nome)
                                        .arg(k)
                                        .arg(QString::fromStdString(*b), QString::fromStdString(*a));
            }
        }
        // Fails if every mutation was refused, because then nothing was compared. A truncation row
        // could never satisfy this, as a cut invoice has lost its closing tag.
        QVERIFY(comparados > 0);
        QVERIFY2(divergencias.isEmpty(), qPrintable(divergencias.join(u'\n')));
    }

    // The cases the reading must get right, each against expat and as expected.
    void fatosDeFronteira_data()
    {
        // The expected text has a line for emit, one for dest and one for the item. A CNPJ is
        // written after "=", its absence as "dest-"; the item line is CSOSN=value, CST=value, or a
        // lone "-" when neither is found.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QByteArray>("fatos");
        auto nota = [](const QByteArray &partes, const QByteArray &imposto) {
            return "<nfeProc><NFe><infNFe><ide><mod>65</mod></ide>" + partes
                + "<det nItem=\"1\"><prod><cProd>1</cProd></prod><imposto>" + imposto
                + "</imposto></det></infNFe></NFe></nfeProc>";
        };
        const QByteArray emit = "<emit><CNPJ>11222333000181</CNPJ></emit>";
        QTest::newRow("comum") << nota(emit, "<ICMS><ICMSSN500><CSOSN>500</CSOSN></ICMSSN500></ICMS>")
                               << QByteArray("emit=11222333000181\ndest-\nCSOSN=500\n");
        // Line breaks and a comment must not be mistaken for the first group, and the spaces
        // around 60 are trimmed. A dest that has a CPF but no CNPJ still reads as "dest-".
        QTest::newRow("comentário e quebras antes do grupo")
            << nota(emit + "<dest><CPF>1</CPF></dest>",
                    "<ICMS>\r\n  <!-- grupo -->\r\n  <ICMS60><orig>0</orig><CST> 60 </CST></ICMS60></ICMS>")
            << QByteArray("emit=11222333000181\ndest-\nCST=60\n");
        // The value has to be joined from several pieces: 1122 from CDATA, &#50; which is the
        // digit 2, then 333000181, giving 11222333000181. In the same way &#53; is 5, followed by
        // 0 and 0, giving 500.
        QTest::newRow("CDATA e entidades") << nota("<emit><CNPJ><![CDATA[1122]]>&#50;333000181</CNPJ></emit>",
                                                   "<ICMS><ICMSSN500><CSOSN>&#53;0<![CDATA[0]]></CSOSN></ICMSSN500></ICMS>")
                                           << QByteArray("emit=11222333000181\ndest-\nCSOSN=500\n");
        // CSOSN wins within the group even though CST comes first in the document, so the search
        // is by name and not by position.
        QTest::newRow("CSOSN antes de CST no mesmo grupo")
            << nota(emit, "<ICMS><ICMSX><CST>60</CST><CSOSN>102</CSOSN></ICMSX></ICMS>")
            << QByteArray("emit=11222333000181\ndest-\nCSOSN=102\n");
        // ICMS00 has neither code, and the CST in the next group must not be borrowed to fill the
        // gap.
        QTest::newRow("só o primeiro grupo") << nota(emit, "<ICMS><ICMS00><vBC>1</vBC></ICMS00><ICMS60><CST>60</CST></ICMS60></ICMS>")
                                             << QByteArray("emit=11222333000181\ndest-\n-\n");
        QTest::newRow("CST do PIS fora do ICMS") << nota(emit, "<PIS><PISAliq><CST>60</CST></PISAliq></PIS>")
                                                 << QByteArray("emit=11222333000181\ndest-\n-\n");
        // Names are compared as written, prefix included, so x:CST is not CST even though the
        // namespace is declared.
        QTest::newRow("prefixo não é o nome") << nota(emit, "<ICMS><x:ICMS60 xmlns:x=\"u\"><x:CST>60</x:CST></x:ICMS60></ICMS>")
                                              << QByteArray("emit=11222333000181\ndest-\n-\n");
    }
    void fatosDeFronteira()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QByteArray, fatos);
        const auto nosso = fatosNossos(conteudo);
        const auto expat = fatosExpat::fatosPeloExpat(conteudo.constData(), size_t(conteudo.size()));
        QVERIFY(nosso && expat);
        // Both readers are held to the written expectation, not just to each other, so a mistake
        // they share would still show.
        QCOMPARE(QByteArray::fromStdString(*nosso), fatos);
        QCOMPARE(QByteArray::fromStdString(*expat), fatos);
    }

    // Cases found apart from expat once; each verdict is expat's.
    void casosDeFronteira_data()
    {
        using fixtures::nfe;
        using fixtures::prod;
        QTest::addColumn<QByteArray>("conteudo");
        // The cases below are made by replacing exact text in this fixture. A replace that finds
        // nothing returns the invoice unchanged, and the row would then pass without testing its
        // construct, so the fixture's wording and these patterns have to stay in step.
        const QByteArray boa = nfe(prod(QStringLiteral("5102")));
        auto com = [&](const QByteArray &xProd) { return QByteArray(boa).replace("<xProd>produto</xProd>", "<xProd>" + xProd + "</xProd>"); };
        auto declarada = [&](const QByteArray &decl) {
            return QByteArray(boa).replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", decl);
        };
        // XML forbids this sequence in character data, while the next row, with a space inside it,
        // is plain text.
        QTest::newRow("]]> no texto") << com("a ]]> b");
        QTest::newRow("]] > no texto") << com("a ]] > b");
        QTest::newRow("]]> fecha CDATA depois de comentário") << com("<!-- x --><![CDATA[a]]>b");
        // The CDATA opening sits inside a comment and so opens nothing, which leaves the "]]>" as
        // forbidden text. A scan for the marker that ignores comments would accept it.
        QTest::newRow("]]> depois de CDATA aberto num comentário") << com("<!-- <![CDATA[ -->a]]>b");
        QTest::newRow("]]> em valor de atributo") << QByteArray(boa).replace("nItem=\"1\"", "nItem=\"]]>\"");
        QTest::newRow("-- em comentário") << com("a<!-- x -- y -->b");
        // The comment's text would end in a hyphen, which XML does not allow; the empty comment in
        // the next row is allowed.
        QTest::newRow("comentário terminado em --->") << com("a<!-- x --->b");
        QTest::newRow("comentário vazio") << com("a<!---->b");
        QTest::newRow("< em valor de atributo") << QByteArray(boa).replace("nItem=\"1\"", "nItem=\"<1\"");
        QTest::newRow("CDATA antes da raiz") << "<![CDATA[x]]>" + boa;
        QTest::newRow("CDATA depois da raiz") << boa + "<![CDATA[x]]>";
        // a '>' after the document element's last tag is text (found by fuzz_forma_xml)
        QTest::newRow("> depois da raiz") << boa + ">";
        QTest::newRow("> depois da raiz vazia") << QByteArray("<a/>>");
        QTest::newRow("/> depois da raiz vazia") << QByteArray("<a/>/>");
        QTest::newRow("> depois de comentário final") << boa + "<!-- c -->>";
        QTest::newRow("> depois da raiz e de branco") << boa + "\n >\n";
        // A ">" inside a quoted value does not end the tag. A search for the first ">" would cut
        // this root short.
        QTest::newRow("raiz vazia com > entre aspas") << QByteArray("<a b=\">\" c='>'/>");
        QTest::newRow("marca de fim com branco") << QByteArray("<a></a \n>");
        // text after an instruction or comment that follows the root, ending like one
        QTest::newRow("texto ?> depois de instrução final") << QByteArray("<a>1</a><?p v>\r?>\rv>\r?>\r\n");
        QTest::newRow("texto --> depois de comentário final") << boa + "<!-- c -->x-->";
        QTest::newRow("instrução e comentário finais") << boa + "<?p a?> <!-- c --> <?q?>\n";
        // "<?" in an instruction's data, after the root, before it and inside it
        QTest::newRow("<? no dado de instrução depois da raiz") << QByteArray("<p/><?x <?l?>");
        QTest::newRow("<? no dado de instrução antes da raiz") << QByteArray("<?x <?l?><p/>");
        QTest::newRow("<? no dado de instrução dentro da raiz") << QByteArray("<p><?x <?l?></p>");
        QTest::newRow("<? no dado de instrução final de nota") << boa + "\n<?x a <?l b?>\n";
        // read from the end, a trailing "?>" or "-->" cannot tell where its
        // instruction or comment starts: one inside another, or in a CDATA section
        QTest::newRow("instrução final dentro de comentário") << QByteArray("<a></a><!--</a><?x -->?>");
        // The instruction ends at the first "?>", so the comment opening inside it is just data
        // and the final "-->" is left over as text after the root.
        QTest::newRow("comentário final dentro de instrução") << QByteArray("<a></a><?x </a><!-- ?>-->");
        // Here and in the next two rows the opening marker is mere content of a CDATA section or
        // comment, so it must not be paired with the real instruction or comment at the end.
        QTest::newRow("<? em CDATA antes de instrução final") << QByteArray("<a><![CDATA[<?x ]]></a><?y?>");
        QTest::newRow("<? em comentário antes de instrução final") << QByteArray("<a><!-- <?x --></a><?y?>");
        QTest::newRow("<!-- em CDATA antes de comentário final") << QByteArray("<a><![CDATA[<!-- ]]></a><!-- c -->");
        QTest::newRow("declaração no meio") << com("<?xml version=\"1.0\"?>");
        QTest::newRow("instrução XML em maiúsculas") << com("<?XmL x?>");
        // Only the bare target xml, in any case, is reserved; a longer name that begins with it is
        // an ordinary instruction.
        QTest::newRow("instrução xml-stylesheet") << com("<?xml-stylesheet href=\"a\"?>");
        QTest::newRow("instrução sem nome") << com("<? x?>");
        QTest::newRow("instrução com = colado") << com("<?x=y?>");
        QTest::newRow("declaração sem version") << declarada("<?xml encoding=\"UTF-8\"?>");
        QTest::newRow("declaração com atributo estranho") << declarada("<?xml version=\"1.0\" foo=\"x\"?>");
        // The declaration has a fixed order of version, encoding, standalone, so correct parts in
        // the wrong order are still an error.
        QTest::newRow("declaração fora de ordem") << declarada("<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\"?>");
        QTest::newRow("declaração completa") << declarada("<?xml version='1.0' encoding='utf-8' standalone='yes' ?>");
        QTest::newRow("declaração sem espaço") << declarada("<?xml version=\"1.0\"encoding=\"UTF-8\"?>");
        QTest::newRow("version com espaço") << declarada("<?xml version=\"1.0 \"?>");
        QTest::newRow("standalone inválido") << declarada("<?xml version=\"1.0\" standalone=\"talvez\"?>");
        QTest::newRow("codificação desconhecida") << declarada("<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
        QTest::newRow("codificação utf8 sem hífen") << declarada("<?xml version=\"1.0\" encoding=\"utf8\"?>");
        QTest::newRow("codificação UTF-16 num arquivo de 8 bits") << declarada("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
        QTest::newRow("nome de codificação inválido") << declarada("<?xml version=\"1.0\" encoding=\"-x\"?>");
        // The accented letters take bytes above 127, outside the declared encoding. The next row
        // has the same encoding without them, in lower case, since encoding names ignore case.
        QTest::newRow("US-ASCII com acento") << declarada("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>").replace("produto", "a\xC3\xA7\xC3\xA3o");
        QTest::newRow("US-ASCII sem acento") << declarada("<?xml version=\"1.0\" encoding=\"us-ascii\"?>");
        QTest::newRow("espaço antes da declaração") << " " + boa;
        // The NUL takes the place of the first byte, so the length stays the same. The
        // one-character constructor is needed because a C string literal would end at the NUL.
        QTest::newRow("NUL no início") << QByteArray(1, '\0') + boa.mid(1);
        QByteArray muitos = "<det";
        // Builds a0 to a69, placed before the nItem that the element already has.
        for (int i = 0; i < 70; ++i) muitos += " a" + QByteArray::number(i) + "=\"1\"";
        QTest::newRow("70 atributos distintos") << QByteArray(boa).replace("<det", muitos);
        // The second a69 repeats the last generated name, so the duplicate is found only by a
        // check that still remembers names beyond the 64th.
        QTest::newRow("atributo repetido depois do 64º") << QByteArray(boa).replace("<det", muitos + " a69=\"2\"");
    }
    void casosDeFronteira()
    {
        QFETCH(QByteArray, conteudo);
        const QString nosso = motivoNosso(conteudo);
        // Both sides are built with our own reason, so two refusals compare equal whatever expat's
        // reason was; only the verdicts count. If just expat refuses, the right side shows
        // "recusa: " with nothing after it.
        QCOMPARE(nosso.isEmpty() ? QStringLiteral("aceita") : QStringLiteral("recusa: ") + nosso,
                 expatAceita(conteudo) ? QStringLiteral("aceita") : QStringLiteral("recusa: ") + nosso);
    }

    // The one deliberate difference: invoices name their elements in ASCII, and
    // a name with any other character is refused even where expat takes it.
    void nomeForaDoAsciiRecusado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        // The bytes C3 A7 and C3 A3 are UTF-8 for two accented letters. A hex escape swallows
        // every hex digit that follows it, so the next character in such a literal must not be
        // one; here it is an "o".
        QTest::newRow("elemento") << QByteArray("<a><a\xC3\xA7\xC3\xA3o>x</a\xC3\xA7\xC3\xA3o></a>");
        QTest::newRow("atributo") << QByteArray("<a b\xC3\xA7=\"1\">x</a>");
        QTest::newRow("instrução") << QByteArray("<a><?p\xC3\xA7 x?></a>");
    }
    void nomeForaDoAsciiRecusado()
    {
        QFETCH(QByteArray, conteudo);
        // Without expat's acceptance the refusal below could stem from plain malformedness and
        // would not show the deliberate difference.
        QVERIFY(expatAceita(conteudo));
        // The same wording that mutacoesDasAmostras searches for when it sets these cases apart.
        QVERIFY(motivoNosso(conteudo).contains(QStringLiteral("nome fora do ASCII")));
        // the same letters in text are fine
        QVERIFY(motivoNosso("<a>\xC3\xA7\xC3\xA3o <!-- <\xC3\xA7 --></a>").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDiferencialXml)
#include "tst_diferencial_xml.moc"
