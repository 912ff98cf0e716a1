/*
 * Builds folders of small invoices and ZIP archives in a temporary directory, then follows them
 * through listing, loading and import. carregaPasta fills a ModeloArquivos with accepted files and
 * their status, and importaItens turns its carga() into rows of a ModeloItens, so the load has to
 * come first. The import reads the contents again, which lets tests change a file between the two
 * steps. An archive entry is named by the archive path, a slash and the entry path, and the same
 * name appears in listing, item key and error message. Messages collect in the gravador of
 * BancoTeste.
 */
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "fixtures_situacao.h"
#include "import/importacao_nfe.h"
#include "base/dialogos.h"
#include "zip_teste.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// Files two levels deep, hidden ones, another extension and files the folder
// check moved out of the import.
void montaSubpastas(const QString &raiz)
{
    // The discard folder appears in two spellings at two depths; both must be skipped, so the name
    // is matched without regard to case. The folder vazia stays empty and must add nothing.
    for (const char *sub : {"2020/01", "2020/.oculta", ".oculta", "vazia", "descartados", "2020/Descartados"})
        QVERIFY(QDir(raiz).mkpath(sub));
    grava(raiz + "/descartados", "a.xml", nfe(prod("5102")));
    grava(raiz + "/2020/Descartados", "b.xml", nfe(prod("5102")));
    // Four of these files are expected in a listing with subfolders: a.xml, b.xml, c.XML and
    // z.xml. They carry different values and codes, while the ones to be skipped hold plain valid
    // invoices, so they are left out for their place or name and not for bad content.
    grava(raiz, "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "a", "A")));
    grava(raiz + "/2020", "b.xml", nfe(prod("5102", "<vProd>2</vProd>", "b", "B")));
    // The upper-case extension still counts as XML. Its neighbours d.txt and .e.xml are left out,
    // one for its extension and one for being hidden.
    grava(raiz + "/2020/01", "c.XML", nfe(prod("5102", "<vProd>3</vProd>", "c", "C")));
    grava(raiz + "/2020/01", "d.txt", nfe(prod("5102")));
    grava(raiz + "/2020/01", ".e.xml", nfe(prod("5102")));
    grava(raiz + "/2020/.oculta", "f.xml", nfe(prod("5102")));
    grava(raiz + "/.oculta", "g.xml", nfe(prod("5102")));
    grava(raiz, "z.xml", nfe(prod("5102", "<vProd>4</vProd>", "z", "Z")));
}

// One product per invoice means one imported row per file, so the item keys can be compared
// directly with a list of files.
QByteArray item(const char *codigo) { return nfe(prod("5102", "<vProd>1</vProd>", "item", codigo)); }

// A folder with invoices beside archives, and archives in a subfolder:
//   a.xml, a.zip {2020/01/x.xml, b.XML, c.txt, .oculta.xml, __MACOSX/2020/._x.xml},
//   C.ZIP {y.xml}, vazio.zip (0 bytes), so_txt.zip {l.txt}, z.xml,
//   sub/p.xml, sub/s.zip {e.xml}
void montaComZip(const QString &raiz)
{
    QVERIFY(QDir(raiz).mkpath("sub"));
    grava(raiz, "a.xml", item("A"));
    // Entries that must be read sit beside ones that must not: another extension, a hidden name,
    // and the __MACOSX folder that macOS adds to archives. One entry lies two folders deep and
    // another has an upper-case extension.
    zipCom(raiz + "/a.zip", {{"2020/01/x.xml", item("X")},
                             {"b.XML", item("B")},
                             {"c.txt", item("T")},
                             {".oculta.xml", item("H")},
                             {"__MACOSX/2020/._x.xml", "\0\5\26\7"}});
    // An upper-case archive extension is accepted, and the name keeps its spelling in the keys.
    zipCom(raiz + "/C.ZIP", {{"y.xml", item("Y")}});
    // An archive of zero bytes counts as empty. It gives no rows and no message, unlike the
    // damaged archives in zipDanificado.
    grava(raiz, "vazio.zip", QByteArray());
    zipCom(raiz + "/so_txt.zip", {{"l.txt", "texto"}});
    grava(raiz, "z.xml", item("Z"));
    grava(raiz + "/sub", "p.xml", item("P"));
    zipCom(raiz + "/sub/s.zip", {{"e.xml", item("E")}});
}

// Load then import, as the window's two buttons do.
void carregaEImporta(const QString &pasta, const OpcoesPasta &op, ModeloArquivos &aceitos, ModeloItens &itens)
{
    // Both steps must succeed by the return value of executaAcao. That alone does not rule out
    // messages, since a load that meets a broken file also returns true, so callers check the
    // gravador as well.
    QVERIFY(executaAcao([&] { carregaPasta(pasta, regraNfe(), aceitos, {}, op); }));
    QVERIFY(executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); }));
}

QStringList chaves(const ModeloItens &itens)
{
    // Gives the key of each imported row in model order. A file with several products would appear
    // several times.
    QStringList l;
    for (const auto &i : itens.linhas()) l << i.texto(CHAVE);
    return l;
}

QStringList situacoes(const ModeloArquivos &m)
{
    // Gives name and status joined by a colon, such as "a.xml:ok", in the order of the model.
    QStringList l;
    for (const auto &a : m.linhas()) l << a.arquivo + ':' + a.situacao;
    return l;
}

// The archive with one byte of its first entry's compressed data changed.
void danificaPrimeiraEntrada(const QString &caminho)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // ZIP stores its numbers with the low byte first. The uchar cast keeps bytes above 127 from
    // turning negative before they are combined.
    const auto u16 = [&](int p) { return int(uchar(b[p])) | int(uchar(b[p + 1])) << 8; };
    // A local header has 30 fixed bytes, with the name length at 26 and the extra field length at
    // 28; the data follows both. For n.xml with no extra field that is 30 + 5 + 0 = 35, so byte 43
    // is changed. This relies on the first entry starting at offset 0.
    const int dados = 30 + u16(26) + u16(28);
    // XOR with a value other than zero is sure to change the byte. The file length and the
    // archive's directory stay intact, so the archive still opens and the damage shows when the
    // entry is read.
    b[dados + 8] = char(b[dados + 8] ^ 0x5a);
    // readAll left the position at the end of the file; without the seek the bytes would be
    // appended.
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(b), qint64(b.size()));
}

}

// Loading a folder with its subfolders and the invoices inside its ZIP archives.
class TstPastasNfe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void erroEmSubpastaDizOCaminho()
    {
        BancoTeste b;
        QTemporaryDir d;
        montaSubpastas(d.path());
        // Replaces the good c.XML by an unclosed element. It is first in the listing with
        // subfolders, so the load stops before it has accepted anything.
        grava(d.path() + "/2020/01", "c.XML", "<nfeProc>");
        OpcoesPasta op;
        op.subpastas = true;
        ModeloArquivos aceitos;
        // A broken file during a load is reported as a message and the action still returns true.
        // In an import the same kind of error makes executaAcao return false.
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        QCOMPARE(aceitos.quantidade(), 0);
        // The first message gives the full path, as the bare name would not tell which subfolder
        // to look in. The second follows because no invoice was accepted.
        QCOMPARE(b.gravador.textos(), (QStringList{"erro neste arquivo " + d.path() + "/2020/01/c.XML",
                                                   "Não existe arquivos modelo 55"}));
    }

    // What each option lists, and the rows it gives, named after it.
    void listagemECarga_data()
    {
        QTest::addColumn<bool>("comZip");   // the folder: montaComZip, else montaSubpastas
        QTest::addColumn<bool>("subpastas");
        QTest::addColumn<bool>("zip");
        QTest::addColumn<QStringList>("arquivos");
        QTest::newRow("só a pasta") << false << false << false << QStringList{"a.xml", "z.xml"};
        // Sorting works on the whole relative path, not folder by folder: 2020/01/c.XML comes
        // before 2020/b.xml because 0 sorts before b, and both come before a.xml.
        QTest::newRow("com subpastas") << false << true << false
                                       << QStringList{"2020/01/c.XML", "2020/b.xml", "a.xml", "z.xml"};
        QTest::newRow("pasta só, ao lado de zip") << true << false << false << QStringList{"a.xml", "z.xml"};
        // Capitals sort before small letters, so C.ZIP comes first. a.xml comes before the entries
        // of a.zip because x sorts before z, so archives and plain files share one order.
        QTest::newRow("zip") << true << false << true
                             << QStringList{"C.ZIP/y.xml", "a.xml", "a.zip/2020/01/x.xml", "a.zip/b.XML", "z.xml"};
        QTest::newRow("subpastas") << true << true << false << QStringList{"a.xml", "sub/p.xml", "z.xml"};
        // Just this combination reaches sub/s.zip: its folder needs the subfolder option and its
        // entry needs the ZIP option.
        QTest::newRow("subpastas e zip")
            << true << true << true
            << QStringList{"C.ZIP/y.xml", "a.xml", "a.zip/2020/01/x.xml", "a.zip/b.XML", "sub/p.xml", "sub/s.zip/e.xml",
                           "z.xml"};
    }
    void listagemECarga()
    {
        QFETCH(bool, comZip);
        QFETCH(bool, subpastas);
        QFETCH(bool, zip);
        QFETCH(QStringList, arquivos);
        BancoTeste b;
        QTemporaryDir d;
        if (comZip) montaComZip(d.path());
        else montaSubpastas(d.path());
        const OpcoesPasta op{subpastas, zip};
        // The listing is checked before the load, so a wrong list is told apart from a wrong
        // import.
        QCOMPARE(listaArquivosXml(d.path(), op), arquivos);

        ModeloArquivos aceitos;
        ModeloItens itens;
        carregaEImporta(d.path(), op, aceitos, itens);
        QCOMPARE(b.gravador.textos(), QStringList());
        // The import must give the same names in the same order, one row for each file.
        QCOMPARE(chaves(itens), arquivos);
    }

    // A folder given relative to the working folder, as on the command line.
    void pastaRelativa()
    {
        BancoTeste b;
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkpath("notas"));
        montaComZip(d.path() + "/notas");
        // The working directory belongs to the whole process. It is put back before the
        // comparisons, because a failing QCOMPARE returns at once and would leave later tests
        // inside a deleted folder.
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(d.path()));
        const OpcoesPasta op{true, true};
        const QStringList lista = listaArquivosXml(QStringLiteral("notas"), op);
        ModeloArquivos aceitos;
        ModeloItens itens;
        carregaEImporta(QStringLiteral("notas"), op, aceitos, itens);
        QDir::setCurrent(antes);
        // Names are relative to the chosen folder, so the way that folder was given must not
        // change them.
        QCOMPARE(lista, listaArquivosXml(d.path() + "/notas", op));
        QCOMPARE(chaves(itens), lista);
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    // Many entries over several worker threads: every one read once, in list
    // order. The long names make the archive's directory span several of the
    // reader's blocks, so headers fall across their edges.
    void muitasEntradasEmOrdem()
    {
        BancoTeste b;
        QTemporaryDir d;
        QStringList esperado;
        const QString longo(200, u'n');
        for (const char *z : {"m.zip", "n.zip"}) {
            QList<QPair<QString, QByteArray>> entradas;
            for (int i = 0; i < 150; ++i) {
                // For i = 7 the name is p1/, two hundred n's and 007.xml, 210 characters in all.
                // Neighbouring entries go to different folders, so the order inside the archive
                // differs from the sorted order of the list.
                const QString nome = QStringLiteral("p%1/%2%3.xml").arg(i % 3).arg(longo).arg(i, 3, 10, QChar(u'0'));
                entradas.append({nome, item(qPrintable(QString::number(i)))});
            }
            zipCom(d.path() + u'/' + QString::fromLatin1(z), entradas);
            for (const auto &e : entradas) esperado << QString::fromLatin1(z) + u'/' + e.first;
        }
        // These names fall around m.zip in the sorted list, so the workers get a mix of plain
        // files and entries.
        for (int i = 0; i < 20; ++i) grava(d.path(), QStringLiteral("m%1.xml").arg(i), item("S"));
        const OpcoesPasta op{false, true};
        QStringList lista = listaArquivosXml(d.path(), op);
        // Two archives of 150 entries and 20 plain files make 320. The loop below then checks that
        // each entry is present by name.
        QCOMPARE(lista.size(), 320);
        for (const QString &e : esperado) QVERIFY(lista.contains(e));
        // One thread gives the plain sequence; with three, files may finish out of turn, yet the
        // rows must still follow the list. Models are new for each round, so no rows carry over.
        for (int threads : {1, 3}) {
            Execucao ex;
            ex.threads = threads;
            ModeloArquivos aceitos;
            ModeloItens itens;
            QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, ex, op); }));
            // This overload takes the set of CFOP codes explicitly, and 5102 is the one item()
            // writes, so no row is filtered out.
            QVERIFY(executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), ConjuntoCfop{"5102"}, itens, ex); }));
            QCOMPARE(chaves(itens), lista);
        }
    }

    // A damaged archive stops the load where it stands, as a broken file does,
    // with a message naming it; the files before it stay listed.
    void zipDanificado_data()
    {
        // The second column is what follows the archive's path in the message. It is filled when a
        // single entry is damaged, because then the directory can be read and the entry named.
        QTest::addColumn<QString>("dano");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("não é zip") << "lixo" << QString();
        QTest::newRow("cortado") << "cortado" << QString();
        QTest::newRow("entrada danificada") << "entrada" << " (conteúdo de n.xml danificado)";
        // lengths of name and extra field past the end of the file: once read
        // with a system call per byte asked past the end (found by fuzz_entradas_zip)
        QTest::newRow("diretório passa do fim") << "diretorio" << QString();
    }
    void zipDanificado()
    {
        QFETCH(QString, dano);
        QFETCH(QString, motivo);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", item("A"));
        const QString zip = zipCom(d.path() + "/b.zip", {{"n.xml", item("N")}, {"o.xml", item("O")}});
        grava(d.path(), "c.xml", item("C"));
        // Keeps the whole archive in memory. The damaged variants are cut or patched from it, and
        // it is written back before the second half.
        const QByteArray bom = [&] {
            QFile f(zip);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        auto estraga = [&] {
            // The text starts with the signature of a local header, so looking at the first bytes
            // would not be enough to refuse it. The cut variant loses the directory, which a ZIP
            // file keeps at its end.
            if (dano == "lixo") grava(d.path(), "b.zip", "PK\3\4 isto não é um arquivo zip");
            else if (dano == "cortado") grava(d.path(), "b.zip", bom.left(bom.size() / 2));
            else if (dano == "diretorio") {
                QByteArray z = bom;
                // PK\1\2 opens a directory header, whose name length is at offset 28 and extra
                // field length at 30. Low byte first, the four bytes written there mean 41841 and
                // 32780.
                const qsizetype cd = z.indexOf("PK\1\2");
                z.replace(cd + 28, 4, "\x71\xA3\x0C\x80");
                grava(d.path(), "b.zip", z);
            }
            else danificaPrimeiraEntrada(zip);
        };
        const QString mensagem = "Arquivo ZIP inválido: " + zip + motivo;
        const OpcoesPasta op{false, true};

        // In the load
        estraga();
        ModeloArquivos aceitos;
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        // a.xml sorts before b.zip and stays. c.xml comes after it and is never reached, although
        // nothing is wrong with it.
        QCOMPARE(situacoes(aceitos), QStringList{"a.xml:ok"});
        QCOMPARE(b.gravador.textos(), QStringList{mensagem});

        // In the import, after a load that found it whole
        b.gravador.limpa();
        // With the archive whole again the load must accept a.xml, both entries and c.xml. The
        // count of 4 also shows that a load replaces the rows left by the previous one; otherwise
        // it would be 5.
        grava(d.path(), "b.zip", bom);
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        QCOMPARE(aceitos.quantidade(), 4);
        // The files are already listed as good, so the import must find the damage on its own when
        // it reads the archive again.
        estraga();
        ModeloItens itens;
        // Here the error ends the action with false, but rows read before the damaged archive stay
        // in the model.
        QVERIFY(!executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); }));
        QCOMPARE(chaves(itens), QStringList{"a.xml"});
        QCOMPARE(b.gravador.textos().size(), 1);
        // The check uses contains, so the import may put more text around the sentence that the
        // load shows alone.
        QVERIFY2(b.gravador.textos()[0].contains(mensagem), qPrintable(b.gravador.textos()[0]));
    }

    // An entry that is not well-formed XML is a broken file like any other,
    // named by the archive and the entry.
    void entradaMalFormada_data()
    {
        QTest::addColumn<bool>("noZip");
        QTest::newRow("arquivo solto") << false;
        QTest::newRow("entrada de zip") << true;
    }
    void entradaMalFormada()
    {
        QFETCH(bool, noZip);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", item("A"));
        grava(d.path(), "z.xml", item("Z"));
        // Writes the same content either as m.xml or inside m.zip. Both names sort between a.xml
        // and z.xml, so in either case one good file comes before the broken one and one after.
        auto poe = [&](const QByteArray &conteudo) {
            if (noZip) zipCom(d.path() + "/m.zip", {{"dentro/n.xml", conteudo}});
            else grava(d.path(), "m.xml", conteudo);
        };
        const QString caminho = d.path() + (noZip ? "/m.zip/dentro/n.xml" : "/m.xml");
        const OpcoesPasta op{false, true};

        // Both elements are left open, so the parser meets the end of the content too early.
        poe("<nfeProc><NFe>");
        ModeloArquivos aceitos;
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        QCOMPARE(situacoes(aceitos), QStringList{"a.xml:ok"});
        QCOMPARE(b.gravador.textos(), QStringList{"erro neste arquivo " + caminho});

        b.gravador.limpa();
        poe(item("N"));
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos, {}, op); }));
        // The repaired content is accepted, giving a.xml, the file or entry m, and z.xml. It is
        // broken again only after this load.
        QCOMPARE(aceitos.quantidade(), 3);
        poe("<nfeProc><NFe>");
        ModeloItens itens;
        QVERIFY(!executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); }));
        QCOMPARE(chaves(itens), QStringList{"a.xml"});
        QCOMPARE(b.gravador.textos().size(), 1);
        // The import words this error differently from the load, but names the file by the same
        // full path.
        QVERIFY2(b.gravador.textos()[0].contains("XML inválido em " + caminho), qPrintable(b.gravador.textos()[0]));
    }

    // Cancellations and copies are matched across plain files and entries.
    void situacaoEntreArquivosEEntradas_data()
    {
        QTest::addColumn<QStringList>("soltos");     // name=content key
        QTest::addColumn<QStringList>("noZip");      // entries of l.zip
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QStringList>("importados");
        // The event takes part in the matching but gets no row of its own, so the expected list
        // holds just the two invoices. The cancelled one is left out of the import.
        QTest::newRow("evento solto cancela nota do zip")
            << QStringList{"evento.xml=evento1"} << QStringList{"n1.xml=nota1", "n2.xml=nota2"}
            << QStringList{"l.zip/n1.xml:cancelada", "l.zip/n2.xml:ok"} << QStringList{"B"};
        QTest::newRow("evento no zip cancela nota solta")
            << QStringList{"a.xml=nota1", "b.xml=nota2"} << QStringList{"eventos/e.xml=evento1"}
            << QStringList{"a.xml:cancelada", "b.xml:ok"} << QStringList{"B"};
        // The plain copy comes first in the list, yet it is the one marked as duplicate. Which
        // copy is kept depends on the content and not on the position; the two differ in the third
        // argument given to documento().
        QTest::newRow("a mesma nota solta e no zip")
            << QStringList{"a.xml=nota1sem"} << QStringList{"n1.xml=nota1"}
            << QStringList{"a.xml:duplicada", "l.zip/n1.xml:ok"} << QStringList{"A"};
    }
    void situacaoEntreArquivosEEntradas()
    {
        QFETCH(QStringList, soltos);
        QFETCH(QStringList, noZip);
        QFETCH(QStringList, esperado);
        QFETCH(QStringList, importados);
        // Both versions of nota1 and the event share K1, which ties them together. nota2 uses K2
        // and must stay untouched.
        const QHash<QString, QByteArray> conteudos{{"nota1", documento(K1, "A")},
                                                   {"nota1sem", documento(K1, "A", QString())},
                                                   {"nota2", documento(K2, "B")},
                                                   {"evento1", evento(K1, "110111")}};
        BancoTeste b;
        QTemporaryDir d;
        // The part before the equals sign is the file name and the part after it picks the
        // content, so "b.xml=nota2" writes nota2 to b.xml.
        for (const QString &s : soltos) grava(d.path(), s.section('=', 0, 0), conteudos[s.section('=', 1)]);
        QList<QPair<QString, QByteArray>> entradas;
        for (const QString &s : noZip) entradas.append({s.section('=', 0, 0), conteudos[s.section('=', 1)]});
        zipCom(d.path() + "/l.zip", entradas);

        ModeloArquivos aceitos;
        ModeloItens itens;
        carregaEImporta(d.path(), OpcoesPasta{false, true}, aceitos, itens);
        QCOMPARE(situacoes(aceitos), esperado);
        QStringList codigos;
        for (const auto &l : itens.linhas()) codigos << l.texto(CODIGO);
        QCOMPARE(codigos, importados);
        // Each case gives exactly one message. Its text is not compared here.
        QCOMPARE(b.gravador.textos().size(), 1);
    }

    // A folder whose name ends in ".zip" is a folder.
    void pastaComNomeDeZip()
    {
        BancoTeste b;
        QTemporaryDir d;
        // Both levels are real folders ending in .zip. Opening them as archives would fail, so the
        // type on disk must decide and not the name.
        QVERIFY(QDir(d.path()).mkpath("velho.zip/dentro.zip"));
        grava(d.path() + "/velho.zip/dentro.zip", "a.xml", item("A"));
        // The third case is a folder inside a real archive. Its .zip ending is just part of the
        // entry's path and must not be taken for a nested archive.
        zipCom(d.path() + "/velho.zip/z.zip", {{"pasta.zip/b.xml", item("B")}});
        const OpcoesPasta op{true, true};
        const QStringList esperado{"velho.zip/dentro.zip/a.xml", "velho.zip/z.zip/pasta.zip/b.xml"};
        QCOMPARE(listaArquivosXml(d.path(), op), esperado);
        ModeloArquivos aceitos;
        ModeloItens itens;
        carregaEImporta(d.path(), op, aceitos, itens);
        QCOMPARE(chaves(itens), esperado);
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    // The real samples read from inside an archive give what they give as files.
    void amostrasNoZip()
    {
        if (!QDir(amostras()).exists()) QSKIP("the shared invoice samples are not beside this checkout");
        BancoTeste b;
        QTemporaryDir d;
        QList<QPair<QString, QByteArray>> entradas;
        const QStringList nomes = QDir(amostras()).entryList({"*.xml"}, QDir::Files, QDir::Name);
        for (const QString &n : nomes) {
            QFile f(amostras() + u'/' + n);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The added 2019/ folder makes the keys differ from the plain file names, so the
            // prefix is checked too.
            entradas.append({"2019/" + n, f.readAll()});
        }
        zipCom(d.path() + "/amostras.zip", entradas);
        // The same samples go through both rules, so documents that a rule turns down are compared
        // as well as those it accepts.
        for (const RegraModelo &regra : {regraNfe(), regraNfce()}) {
            ModeloArquivos soltos, zipados;
            ModeloItens deSoltos, deZip;
            QVERIFY(executaAcao([&] { carregaPasta(amostras(), regra, soltos); }));
            QVERIFY(executaAcao([&] { importaItens(soltos.carga(), regra, deSoltos); }));
            QVERIFY(executaAcao([&] { carregaPasta(d.path(), regra, zipados, {}, OpcoesPasta{false, true}); }));
            QVERIFY(executaAcao([&] { importaItens(zipados.carga(), regra, deZip); }));
            // Counts are compared first, as the loops below use one index for both models.
            QCOMPARE(zipados.quantidade(), soltos.quantidade());
            QCOMPARE(deZip.quantidade(), deSoltos.quantidade());
            for (int i = 0; i < deZip.quantidade(); ++i) {
                LinhaItem l = deSoltos.linha(i);
                // The key is the one field allowed to differ. It gets the archive and folder
                // prefix, so a key n.xml becomes amostras.zip/2019/n.xml, and then the rows must
                // match in full.
                l.chave = "amostras.zip/2019/" + l.chave;
                QCOMPARE(deZip.linha(i).textos(), l.textos());
            }
            for (size_t i = 0; i < soltos.linhas().size(); ++i)
                QCOMPARE(zipados.linhas()[i].situacao, soltos.linhas()[i].situacao);
        }
    }
};

QTEST_GUILESS_MAIN(TstPastasNfe)
#include "tst_pastas_nfe.moc"
