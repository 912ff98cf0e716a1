// Writes the seed corpora of the fuzz targets into DESTINO/<target>/: the shared
// invoice samples, invoices made by the tests' fixtures, the default monophasic
// table and small archives and databases made here. Nothing of it is kept in
// the repository.
//   quiranto_sementes DESTINO [AMOSTRAS]
// AMOSTRAS (or the QUIRANTO_SAMPLES_DIR variable) replaces the samples folder
// the build was configured with.
#include "fixtures_cfe.h"
#include "fixtures_pgdas.h"
#include "fixtures_situacao.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"

#include <QCoreApplication>
#include "base/zip.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace fixtures;

namespace {

QString g_destino;
QString g_amostras;

void semente(const QString &alvo, const QByteArray &dados)
{
    const QString pasta = g_destino + u'/' + alvo;
    QDir().mkpath(pasta);
    QFile f(pasta + u'/' + QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha1).toHex()));
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) qFatal("cannot write %s", qPrintable(f.fileName()));
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

QByteArray zip(const QList<QPair<QString, QByteArray>> &entradas, bool comprime = true)
{
    QTemporaryDir d;
    const QString caminho = d.path() + QStringLiteral("/a.zip");
    {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly)) qFatal("zip");
        zipio::Gravacao z(arquivo);
        const QDateTime quando(QDate(2024, 1, 2), QTime(3, 4, 5));
        for (const auto &[nome, dados] : entradas)
            if (z.abreEntrada(nome, quando, comprime) != ZIP_OK || z.escreve(dados) != ZIP_OK || z.fechaEntrada() != ZIP_OK)
                qFatal("zip entry");
        if (z.fecha() != ZIP_OK) qFatal("zip");
    }
    return le(caminho);
}

QList<QByteArray> notas()
{
    QList<QByteArray> r;
    QDirIterator it(g_amostras, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << le(it.next());
    if (r.isEmpty()) std::fprintf(stderr, "no samples in %s: fixtures only\n", qPrintable(g_amostras));
    const QString p = prod(QStringLiteral("5102"), QStringLiteral("<vProd>100.00</vProd><vDesc>10.00</vDesc>"
                                                                  "<vFrete>5.50</vFrete><vOutro>0.45</vOutro>"));
    r << nfe(p) << nota(ide(QStringLiteral("65")), p + prod(QStringLiteral("5949")))
      << nfe(prod(QStringLiteral("5102"), QStringLiteral("<vProd>1</vProd>"), QStringLiteral("a &amp; b <![CDATA[<c>]]> &#233;")))
      << nfe(p).replace("<det nItem=\"1\">", "<!-- comentário --><det nItem='1' x = \"y\">")
      << documento(K1, QStringLiteral("P1")) << documento(K2, QStringLiteral("P2"), QStringLiteral("101"))
      << documento(K9, QStringLiteral("P9"), QString()) << evento(K1, QStringLiteral("110111"))
      << cancelamentoAntigo(K2) << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                                              "<a b=\"\xE7\">\xE3<?p x?></a>\n");
    return r;
}

QByteArray bancoPequeno()
{
    QTemporaryDir d;
    const QByteArray caminho = QFile::encodeName(d.path() + QStringLiteral("/b.db"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(caminho.constData(), &db) != SQLITE_OK) qFatal("sqlite: %s", sqlite3_errmsg(db));
    // small pages keep the seed small; the engine runs the whole script, comments included
    const QByteArray script = "PRAGMA page_size = 512;\n" + le(QStringLiteral(QUIRANTO_SOURCE_DIR "/db/schema.sql"))
                              + "\ninsert into PERICIA (TITULO) values ('X');"
                                "insert into MONO (NCM, GRUPO, INICIO, EXCLUSO, DIGITADO)"
                                " values ('2710', 'G', '01/01/2012', 'N', 'N');";
    char *erro = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &erro) != SQLITE_OK) qFatal("schema: %s", erro);
    sqlite3_close(db);
    return le(QString::fromLocal8Bit(caminho));
}

QList<QByteArray> cupons()
{
    using namespace fixturesCfe;
    const QString desconto = item(QStringLiteral("5405"), QStringLiteral("<vProd>10.00</vProd><indRegra>A</indRegra>"
                                                                         "<vDesc>1.00</vDesc><vOutro>0.50</vOutro>"
                                                                         "<vItem>9.50</vItem><vRatDesc>0.25</vRatDesc>"),
                                  QString());
    return {cupom(venda(QStringLiteral("3.00")) + venda(QStringLiteral("2.00"), QStringLiteral("21069030")),
                  QStringLiteral("5.00")),
            cupom(venda(QStringLiteral("3.00")) + desconto, QStringLiteral("12.00"), CHAVE_B),
            cupom(item(QStringLiteral("5949"), QStringLiteral("<vProd>1</vProd><vItem>1</vItem>")), QStringLiteral("1.00"),
                  CHAVE_A, QStringLiteral("20200229"), QStringLiteral("000001"), QStringLiteral("2")),
            cancelamento(CHAVE_A)};
}

QList<QByteArray> extratos()
{
    using namespace fixturesPgdas;
    QList<QByteArray> r;
    Extrato e;
    r << e.texto().toUtf8();
    e.retificadora = true;
    e.sequencia = 2;
    e.rotuloQuebrado = false;
    e.rbt12pAntes = true;
    e.pagamento = QStringLiteral("20/09/2026");
    Atividade servico;
    servico.descricao = QStringList{QStringLiteral("Prestação de serviços, exceto para o exterior")};
    servico.parcelas = {{QStringLiteral("1.000,00"), {}}};
    e.atividades << servico;
    r << e.texto().toUtf8();
    e = Extrato{};
    e.das.clear();
    e.atividades = {};
    r << e.texto().toUtf8();
    r << duasFiliais().texto().toUtf8();
    return r;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fputs("uso: quiranto_sementes DESTINO [AMOSTRAS]\n", stderr);
        return 2;
    }
    g_destino = QString::fromLocal8Bit(argv[1]);
    g_amostras = argc == 3 ? QString::fromLocal8Bit(argv[2]) : qEnvironmentVariable("QUIRANTO_SAMPLES_DIR");
    if (g_amostras.isEmpty()) g_amostras = QStringLiteral(QUIRANTO_SAMPLES_DIR);

    const QList<QByteArray> xml = notas();
    for (const QByteArray &n : xml) {
        semente(QStringLiteral("fuzz_forma_xml"), n);
        semente(QStringLiteral("fuzz_leitor_nfe"), n);
    }

    for (const QByteArray &c : cupons()) {
        semente(QStringLiteral("fuzz_cupom_sat"), c);
        semente(QStringLiteral("fuzz_forma_xml"), c);
    }
    for (const QByteArray &t : extratos()) semente(QStringLiteral("fuzz_extrato_pgdas"), t);

    QByteArray tabela = le(QStringLiteral(QUIRANTO_SOURCE_DIR "/tabs/tab_monofasico.csv"));
    semente(QStringLiteral("fuzz_csv_mono"), tabela.left(tabela.indexOf('\n', 2000) + 1));
    semente(QStringLiteral("fuzz_csv_mono"), "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\r\n\"2710;1\";\"G \"\"x\"\"\n2\";01/01/2012;31/12/2020;01; S \r\n\r\n");
    semente(QStringLiteral("fuzz_csv_mono"), "\xEF\xBB\xBFNCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n3004;MEDICAMENTOS \xC3\xA7;01/01/2012;;;N\n");
    semente(QStringLiteral("fuzz_csv_mono"), "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n3303;PERFUMES \xE7\xE3o;1/1/2012;;;\tS\x01\n");

    QList<QPair<QString, QByteArray>> entradas;
    for (int i = 0; i < xml.size() && entradas.size() < 3; ++i)
        if (xml[i].size() < 4000) entradas.append({QStringLiteral("2020/nota%1.xml").arg(i), xml[i]});
    entradas.append({QStringLiteral("__MACOSX/._nota.xml"), "x"});
    entradas.append({QStringLiteral(".oculta.xml"), "<a/>"});
    entradas.append({QStringLiteral("leia.txt"), "texto"});
    semente(QStringLiteral("fuzz_entradas_zip"), zip(entradas));
    semente(QStringLiteral("fuzz_entradas_zip"), zip(entradas, false));
    semente(QStringLiteral("fuzz_entradas_zip"), zip({{QStringLiteral("a.XML"), nfe(prod(QStringLiteral("5102")))}}));

    const QByteArray banco = bancoPequeno();
    semente(QStringLiteral("fuzz_backup"), banco);
    semente(QStringLiteral("fuzz_backup"), zip({{backup::ENTRADA, banco}}));
    semente(QStringLiteral("fuzz_backup"), zip({{backup::ENTRADA, banco}}, false));
    semente(QStringLiteral("fuzz_backup"), zip({{backup::ENTRADA, banco}, {QStringLiteral("outro"), "x"}}));
    return 0;
}
