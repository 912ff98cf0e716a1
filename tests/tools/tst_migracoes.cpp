// Databases of every earlier release, made from the schema text of that release
// (tests/tools/esquemas/versaoN.sql, as db/schema.sql was when it shipped), are
// brought up to date with every row intact; an update that fails on the way
// leaves the file byte for byte as it was; a newer file is refused untouched.
#include "banco_teste.h"

#include "base/relogio.h"
#include "tables/csv_selic.h"
#include "tables/selic.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"
#include "tools/migracoes.h"
#include "tools/restauracao.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

const QDateTime MOMENTO(QDate(2026, 5, 4), QTime(10, 20, 30));
const QString COPIA = QStringLiteral("bkp_quiranto_04_05_2026_10_20_30.zip");

QString fonte(const QString &relativo) { return QStringLiteral(QUIRANTO_SOURCE_DIR "/") + relativo; }

QByteArray bytes(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

QString texto(const QString &caminho) { return QString::fromUtf8(bytes(caminho)); }

// Statements on a file of its own connection, as another program would run them.
void executa(const QString &caminho, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(caminho.toUtf8().constData(), &db) != SQLITE_OK) qFatal("cannot open %s", qPrintable(caminho));
    char *erro = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql.left(200)), erro);
    sqlite3_close(db);
}

// Every row of every table (but the key counters), each value with its storage
// class, in rowid order; and the schema, one entry a line.
QMap<QString, QStringList> linhas(const QString &caminho)
{
    QMap<QString, QStringList> r;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(caminho));
    auto consulta = [&](const QString &sql, const std::function<void(sqlite3_stmt *)> &linha) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) qFatal("%s", qPrintable(sql));
        while (sqlite3_step(st) == SQLITE_ROW) linha(st);
        sqlite3_finalize(st);
    };
    QStringList tabelas;
    consulta(QStringLiteral("select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence'"),
             [&](sqlite3_stmt *st) { tabelas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))); });
    for (const QString &t : tabelas) {
        consulta(QStringLiteral("select * from ") + t + QStringLiteral(" order by rowid"), [&](sqlite3_stmt *st) {
            QStringList campos;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                static const char *const tipos[] = {"", "i", "r", "t", "b", "n"};
                campos << QString::fromLatin1(tipos[sqlite3_column_type(st, i)]) + u':'
                              + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
            r[t] << campos.join(u'|');
        });
    }
    consulta(QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by name"), [&](sqlite3_stmt *st) {
        QStringList campos;
        for (int i = 0; i < 4; ++i) campos << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        r[QStringLiteral("#esquema")] << campos.join(u'|');
    });
    consulta(QStringLiteral("PRAGMA user_version"),
             [&](sqlite3_stmt *st) { r[QStringLiteral("#versao")] << QString::number(sqlite3_column_int(st, 0)); });
    consulta(QStringLiteral("PRAGMA integrity_check"), [&](sqlite3_stmt *st) {
        r[QStringLiteral("#integridade")] << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    });
    sqlite3_close(db);
    return r;
}

// The rows a user of each release has: projects, a professional, rates, the
// monophasic table, CFOPs, items, other tables' rows, and what the release added.
QString dadosDaVersao(int versao)
{
    QString sql = QStringLiteral(
        "insert into PERICIA (TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) values "
        "('POSTO SOL', 'AUTO POSTO SOL LTDA', 'UNIÃO', 'PIS/COFINS MONOFÁSICO', '2021-01-02 03:04:05'), "
        "('FARMÁCIA LUA', 'DROGARIA LUA ME', 'UNIÃO', 'PIS/COFINS MONOFÁSICO', '2022-06-07 08:09:10'), "
        "('APAGADO', '', '', '', '2022-01-01 00:00:00');"
        "delete from PERICIA where TITULO = 'APAGADO';"
        "insert into PERITO (NOME, CATEGORIA, CONSELHO, UF, REGISTRO) values ('ANA SOUZA', 'CONTADOR', 'CRC', 'SP', '1SP123456');"
        "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 0.65, 3.0), "
        "(1, '2021', '04', 0.7, 3.21), (2, '2021', '03', 0.5, 2.33), (2, '2022', '12', '0.1', NULL);"
        "insert into MONO (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO) values "
        "('3004', 'MEDICAMENTOS', '01/01/2010', '', '', 'N', 'N'), ('40111000', 'PNEUS', '01/05/2004', '31/12/2030', '01', 'S', 'S');"
        "insert into CFOP (CFOP) values ('5102'), ('5405'), (' 5403');"
        "insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE) values "
        "(1, 'NFE', '202103', 'P1', 'DIPIRONA SÓDICA 500MG', '30049099', '1234.56', 'nota1.xml', 'S', '10'), "
        "(1, 'NFE', '202104', 'P2', 'ÓLEO 5W30', '27101932', 0.1, 'notas.zip/2021/nota2.xml', 'N', '11'), "
        "(2, 'NFCE', '202103', 'P3', 'PNEU 175/70', '40111000', 99999999.99, 'nfce.xml', 'S', '000123');"
        "insert into PESSOA (NOME, CPF) values ('JOÃO', '000.000.000-00');"
        "insert into INDICE (DESCRICAO, SIGLA) values ('IPCA', 'IPCA');"
        "insert into MOVINDICE (INDICE, ANO, MES, VALOR) values (1, '2021', '03', 0.93);"
        "insert into FGTS (PERICIA, PESSOA, CONTA, EMPRESA) values (1, 1, '123', 'X');"
        "insert into MOVFGTS (FGTS, DATA, HISTORICO, VALOR) values (1, '2021-03-01', 'DEP', 10.5);");
    if (versao >= 2)
        sql += QStringLiteral("insert into SELIC (ANOMES, TAXA, DIGITADO) values ('201001', 0.66, 'S'), ('202501', 1.01, 'N');");
    if (versao >= 3)
        sql += QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, SEQUENCIA, "
                              "RETIFICADORA, DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO, ARQUIVO) values (1, '2021', '03', 'E', "
                              "360000.0, 30000.0, 1234.56, '00000000202103001', 1, 'N', '07202106312345678', '2021-04-20', "
                              "'S', '2021-04-19', 'PGDASD-EXTRATO-1.pdf');");
    return sql;
}

// The rows of a table of an earlier release as the update leaves them: the
// saved items gain an access key (none known), the mark decided by hand (N) and
// neither establishment nor ICMS-ST (unknown until imported again), the
// projects an empty CNPJ.
QStringList comColunasNovas(const QString &tabela, QStringList linhas)
{
    if (tabela == u"QUIRANTO")
        for (QString &l : linhas) l += QStringLiteral("|n:|t:N|n:|n:");
    if (tabela == u"PERICIA")
        for (QString &l : linhas) l += QStringLiteral("|n:");
    return linhas;
}

// Every row of an earlier release is still there with the values it had, and
// the columns added since (comColunasNovas); only CFOP gains rows, after the
// user's: the default sales codes the file lacked.
void mantemLinhas(const QMap<QString, QStringList> &antes, const QMap<QString, QStringList> &depois)
{
    for (auto it = antes.constBegin(); it != antes.constEnd(); ++it) {
        if (it.key().startsWith(u'#')) continue;
        const QStringList esperado = comColunasNovas(it.key(), it.value());
        if (it.key() == u"CFOP") QCOMPARE(depois.value(it.key()).mid(0, esperado.size()), esperado);
        else QCOMPARE(depois.value(it.key()), esperado);
    }
}

// The default sales CFOPs the builds of versions 1 to 4 put in every new database.
const QStringList CFOPS_ANTIGOS = {"5102", "6102", "5405", "5403", "6403", "5116"};

// A database of release `versao` at `caminho`, as that release's build made it,
// with its user's rows.
void criaBancoAntigo(const QString &caminho, int versao, const QString &depois = {})
{
    QFile::remove(caminho);
    executa(caminho, texto(fonte(QStringLiteral("tests/tools/esquemas/versao%1.sql").arg(versao))));
    QString semente;
    for (const QString &c : CFOPS_ANTIGOS) semente += QStringLiteral("insert into CFOP (CFOP) values ('%1');").arg(c);
    executa(caminho, semente);
    executa(caminho, dadosDaVersao(versao) + depois);
}

// The same in a folder db/ of its own.
struct BancoAntigo {
    QTemporaryDir dir;
    QString caminho;
    explicit BancoAntigo(int versao, const QString &depois = {})
    {
        QDir().mkpath(dir.filePath(QStringLiteral("db")));
        caminho = dir.filePath(QStringLiteral("db/dbquirantor.db"));
        criaBancoAntigo(caminho, versao, depois);
    }
    QString copia() const { return dir.filePath(QStringLiteral("db/") + COPIA); }
};

migracoes::Ajustes tabelasEntregues()
{
    migracoes::Ajustes a;
    a.pastaTabelas = fonte(QStringLiteral("tabs/"));
    return a;
}

migracoes::Resultado atualiza(const QString &caminho, const migracoes::Ajustes &a = tabelasEntregues())
{
    Tdm modulo(caminho);
    return migracoes::atualiza(modulo, a);
}

QString erroAoAtualizar(const QString &caminho, const migracoes::Ajustes &a = tabelasEntregues())
{
    try {
        atualiza(caminho, a);
    } catch (const Erro &e) {
        return e.texto();
    }
    return {};
}

QByteArray entradaDoZip(const QString &zip)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    arquivoZip::leEntradaUnica(zip, backup::ENTRADA, &b);
    return b.data();
}

QStringList arquivosDe(const QString &pasta) { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

}

class TstMigracoes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { relogio::fixa(MOMENTO); }
    void cleanupTestCase() { relogio::fixa({}); }

    // schema.sql and the steps are one history: sections 1..N in order, each
    // recording its own number, the template at the last one.
    void umaHistoria()
    {
        QList<int> esperadas;
        for (const migracoes::Passo &p : migracoes::passos()) esperadas << p.versao;
        QCOMPARE(migracoes::versoesDoEsquema(), esperadas);
        for (int i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(esperadas[i], i + 1);
            const QString s = migracoes::secao(esperadas[i]).trimmed();
            QVERIFY2(s.endsWith(QStringLiteral("PRAGMA user_version = %1;").arg(esperadas[i])), qPrintable(s));
        }
        QCOMPARE(migracoes::secao(migracoes::versaoAtual()), migracoes::secao(esperadas.last()));
        QCOMPARE(migracoes::secao(0), QString());
        // the program holds the very text the build made the template from
        QVERIFY(texto(fonte(QStringLiteral("db/schema.sql"))).contains(migracoes::secao(migracoes::versaoAtual())));
        QCOMPARE(linhas(modeloBanco()).value(QStringLiteral("#versao")), QStringList{QString::number(migracoes::versaoAtual())});
    }

    // A database of each earlier release, with rows in every table: after the
    // update every row is there as it was, the schema is exactly a new
    // database's, and the copy kept first holds the file as it was.
    void cadaVersao_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<QString>("depois");    // what the user's file also had
        QTest::addColumn<int>("anterior");      // the version the update tells
        QTest::newRow("primeira versão") << 1 << QString() << 1;
        QTest::newRow("com SELIC") << 2 << QString() << 2;
        QTest::newRow("com PGDAS") << 3 << QString() << 3;
        // an earlier release told the user to add PGDAS alone with sqlite3
        QTest::newRow("primeira versão com PGDAS à mão") << 1 << migracoes::secao(3).replace(
            QStringLiteral("PRAGMA user_version = 3;"), QString()) << 1;
        // a file that already carries its version
        QTest::newRow("com SELIC e versão registrada") << 2 << QStringLiteral("PRAGMA user_version = 2;") << 2;
    }
    void cadaVersao()
    {
        QFETCH(int, versao);
        QFETCH(QString, depois);
        QFETCH(int, anterior);
        BancoAntigo b(versao, depois);
        const QMap<QString, QStringList> antes = linhas(b.caminho);
        // an earlier copy of the same name is never replaced
        {
            QFile outra(b.copia());
            QVERIFY(outra.open(QIODevice::WriteOnly));
            outra.write("cópia anterior");
        }

        const migracoes::Resultado r = atualiza(b.caminho);
        QCOMPARE(r.versaoAnterior, anterior);
        QCOMPARE(r.versaoNova, migracoes::versaoAtual());
        QVERIFY(r.atualizou());
        QCOMPARE(r.avisos, QStringList());
        const QString segunda = b.copia().chopped(4) + QStringLiteral("_2.zip");
        QCOMPARE(QDir::fromNativeSeparators(r.copia), segunda);
        QCOMPARE(bytes(b.copia()), QByteArray("cópia anterior"));

        const QMap<QString, QStringList> depoisDe = linhas(b.caminho);
        mantemLinhas(antes, depoisDe);
        QCOMPARE(depoisDe.value(QStringLiteral("#integridade")), QStringList{QStringLiteral("ok")});
        QCOMPARE(depoisDe.value(QStringLiteral("#esquema")), linhas(modeloBanco()).value(QStringLiteral("#esquema")));
        QCOMPARE(depoisDe.value(QStringLiteral("#versao")), QStringList{QString::number(migracoes::versaoAtual())});
        // a file without the table gets the shipped rates, through the importer
        if (!antes.contains(QStringLiteral("SELIC"))) {
            const QList<LinhaSelic> entregues = leArquivoSelic(fonte(QStringLiteral("tabs/selic.csv")));
            QCOMPARE(depoisDe.value(QStringLiteral("SELIC")).size(), entregues.size());
            BancoTeste outro;
            Tdm modulo(b.caminho);
            dm = &modulo;
            const auto taxas = selic::taxas();
            dm = &outro.modulo();
            for (const LinhaSelic &l : entregues) QCOMPARE(taxas.value(l.anomes), l.taxa);
        }
        // the copy holds the file as it was before the update
        QTemporaryDir lido;
        const QString antigo = lido.filePath(QStringLiteral("antigo.db"));
        {
            QFile f(antigo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(entradaDoZip(segunda));
        }
        QMap<QString, QStringList> naCopia = linhas(antigo);
        QMap<QString, QStringList> esperado = antes;
        naCopia.remove(QStringLiteral("#integridade"));
        esperado.remove(QStringLiteral("#integridade"));
        QCOMPARE(naCopia, esperado);

        // up to date now: nothing more happens, no other copy
        const QByteArray atualizado = bytes(b.caminho);
        const migracoes::Resultado de_novo = atualiza(b.caminho);
        QVERIFY(!de_novo.atualizou());
        QCOMPARE(de_novo.copia, QString());
        QCOMPARE(bytes(b.caminho), atualizado);
        QCOMPARE(arquivosDe(b.dir.filePath(QStringLiteral("db"))),
                 (QStringList{COPIA, COPIA.chopped(4) + QStringLiteral("_2.zip"), QStringLiteral("dbquirantor.db")}));
    }

    // Several rows of rates for one project and month: the latest stays, each
    // other is listed and removed; other months and projects keep theirs, and
    // from then on the engine refuses a second row, as in a new database.
    void aliquotasRepetidas()
    {
        BancoAntigo b(3, QStringLiteral(
            "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 0.5, 2.5);"   // 5
            "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 0.6, 2.75);"  // 6
            "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (2, '2022', '12', 0.2, 1.0);"));  // 7
        const migracoes::Resultado r = atualiza(b.caminho);
        QCOMPARE(r.avisos.size(), 4);
        QVERIFY(r.avisos[0].contains(QStringLiteral("3 linha(s) foram removidas")));
        QCOMPARE(r.avisos.mid(1), (QStringList{
            QStringLiteral("projeto 1, 03/2021: removida a linha 1 (PIS 0,65%, COFINS 3%); ficou a linha 6 (PIS 0,6%, COFINS 2,75%)"),
            QStringLiteral("projeto 1, 03/2021: removida a linha 5 (PIS 0,5%, COFINS 2,5%); ficou a linha 6 (PIS 0,6%, COFINS 2,75%)"),
            QStringLiteral("projeto 2, 12/2022: removida a linha 4 (PIS 0,1%, COFINS 0%); ficou a linha 7 (PIS 0,2%, COFINS 1%)"),
        }));
        QCOMPARE(linhas(b.caminho).value(QStringLiteral("FATURAMENTO")), (QStringList{
            QStringLiteral("i:2|i:1|t:2021|t:04|r:0.7|r:3.21"),
            QStringLiteral("i:3|i:2|t:2021|t:03|r:0.5|r:2.33"),
            QStringLiteral("i:6|i:1|t:2021|t:03|r:0.6|r:2.75"),
            QStringLiteral("i:7|i:2|t:2022|t:12|r:0.2|r:1.0"),
        }));
        // the message tells them too
        const QString m = r.mensagem(b.caminho);
        QVERIFY(m.contains(QStringLiteral("removida a linha 5")));
        QVERIFY(m.contains(QDir::toNativeSeparators(r.copia)));
        QVERIFY(r.mensagem(b.caminho, 1).endsWith(QStringLiteral("(e mais 3 linha(s))")));

        const QString dup = QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '04', 1, 1)");
        for (const QString &caminho : {b.caminho, QString()}) {
            BancoTeste novo;
            Tdm modulo(caminho.isEmpty() ? novo.caminho() : caminho);
            if (caminho.isEmpty()) novo.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES) values (1, '2021', '04')"));
            QSqlQuery q(modulo.cn());
            QVERIFY2(!q.exec(dup), qPrintable(caminho));
            QVERIFY(q.lastError().text().contains(QStringLiteral("UNIQUE")));
        }
    }

    // An update that fails after some of its statements ran leaves the file
    // byte for byte as it was and says so, naming the copy it kept.
    void falhaNoMeio_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<QString>("estrago");
        QTest::addColumn<QString>("tabelas");   // the shipped tables' folder: "" the real one
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("passo");
        // SELIC is made and filled, then PGDAS is in the way
        QTest::newRow("tabela no caminho") << 1 << QStringLiteral("PRAGMA user_version = 1; create table PGDAS (X);")
                                           << QString() << QStringLiteral("table PGDAS already exists") << 3;
        // duplicate rates removed, then the index's name is taken
        QTest::newRow("índice no caminho")
            << 3 << QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 1, 1);"
                                   "create index UX_FATURAMENTO_PERIODO on FATURAMENTO (ANO);")
            << QString() << QStringLiteral("index UX_FATURAMENTO_PERIODO already exists") << 4;
        // SELIC made and filled, then the removal of a duplicate is refused
        QTest::newRow("gatilho recusa") << 1
            << QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 1, 1);"
                              "create trigger nao_apaga before delete on FATURAMENTO begin select raise(abort, 'linha presa'); end;")
            << QString() << QStringLiteral("linha presa") << 4;
        QTest::newRow("tabela SELIC entregue inválida") << 2 << QStringLiteral("drop table SELIC;") << QStringLiteral("invalida")
                                                         << QStringLiteral("selic.csv") << 2;
        QTest::newRow("tabela SELIC entregue ausente") << 1 << QString() << QStringLiteral("vazia")
                                                        << QStringLiteral("não foi encontrada") << 2;
        QTest::newRow("arquivo somente leitura") << 2 << QString() << QString() << QStringLiteral("readonly") << 3;
    }
    void falhaNoMeio()
    {
        QFETCH(int, versao);
        QFETCH(QString, estrago);
        QFETCH(QString, tabelas);
        QFETCH(QString, motivo);
        QFETCH(int, passo);
        BancoAntigo b(versao, estrago);
        migracoes::Ajustes a = tabelasEntregues();
        QTemporaryDir pastaTabelas;
        if (!tabelas.isEmpty()) {
            a.pastaTabelas = pastaTabelas.path();
            if (tabelas == QLatin1String("invalida")) {
                QFile f(pastaTabelas.filePath(QStringLiteral("selic.csv")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("MES/ANO;TAXA\n01/2016;1,06\n02/2016;um\n");
            }
        }
        if (QTest::currentDataTag() == QLatin1String("arquivo somente leitura")) {
            QFile::setPermissions(b.caminho, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile teste(b.caminho);
            if (teste.open(QIODevice::ReadWrite)) QSKIP("this user writes read-only files (root)");
        }
        const QByteArray antes = bytes(b.caminho);

        const QString erro = erroAoAtualizar(b.caminho, a);
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QVERIFY2(erro.contains(QStringLiteral("falhou o passo da versão %1").arg(passo)), qPrintable(erro));
        QVERIFY(erro.contains(QStringLiteral("O banco não foi alterado.")));
        QVERIFY(erro.contains(QDir::toNativeSeparators(b.copia())));
        QCOMPARE(bytes(b.caminho), antes);
        QCOMPARE(arquivosDe(b.dir.filePath(QStringLiteral("db"))), (QStringList{COPIA, QStringLiteral("dbquirantor.db")}));
        QCOMPARE(entradaDoZip(b.copia()).size() > 0, true);
    }

    // A file the program must not touch: refused with the reason, not a byte
    // changed, no copy made.
    void recusado_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("versão mais nova") << QStringLiteral("PRAGMA user_version = %1;").arg(migracoes::versaoAtual() + 1)
                                          << QStringLiteral("é de uma versão mais nova do QUIRANTO (versão %1 do banco de "
                                                            "dados; este programa vai até a versão %2)")
                                                 .arg(migracoes::versaoAtual() + 1).arg(migracoes::versaoAtual());
        QTest::newRow("não é do programa") << QStringLiteral("drop table QUIRANTO; drop table PERITO;")
                                            << QStringLiteral("não é um banco de dados do QUIRANTO: faltam as tabelas PERITO, QUIRANTO");
    }
    void recusado()
    {
        QFETCH(QString, estrago);
        QFETCH(QString, motivo);
        BancoAntigo b(1, estrago);
        const QByteArray antes = bytes(b.caminho);
        const QString erro = erroAoAtualizar(b.caminho);
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QVERIFY(erro.contains(QDir::toNativeSeparators(b.caminho)));
        QVERIFY(erro.contains(QStringLiteral("não foi alterado")));
        QCOMPARE(bytes(b.caminho), antes);
        QCOMPARE(arquivosDe(b.dir.filePath(QStringLiteral("db"))), QStringList{QStringLiteral("dbquirantor.db")});
    }

    // At the window's start: an update is told with its copy; a refused file
    // ends the program with the reason; a missing file is left to the windows.
    void inicio_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("segue");
        QTest::addColumn<int>("tipo");   // of the message shown, -1 none
        QTest::newRow("antigo") << "antigo" << true << 2;
        QTest::newRow("novo demais") << "novo" << false << 1;
        QTest::newRow("em dia") << "modelo" << true << -1;
        QTest::newRow("ausente") << "ausente" << true << -1;
        QTest::newRow("não é um banco") << "lixo" << true << -1;
    }
    void inicio()
    {
        QFETCH(QString, caso);
        QFETCH(bool, segue);
        QFETCH(int, tipo);
        BancoAntigo b(1, caso == QLatin1String("novo") ? QStringLiteral("PRAGMA user_version = 99;") : QString());
        if (caso != QLatin1String("antigo") && caso != QLatin1String("novo")) QFile::remove(b.caminho);
        if (caso == QLatin1String("modelo")) QVERIFY(QFile::copy(modeloBanco(), b.caminho));
        if (caso == QLatin1String("lixo")) {
            QFile f(b.caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        const QByteArray antes = caso == QLatin1String("ausente") ? QByteArray() : bytes(b.caminho);
        GravadorDialogos gravador;
        DialogosInstalados instalados(&gravador);
        Tdm modulo(b.caminho);
        QCOMPARE(migracoes::preparaInicio(modulo, tabelasEntregues()), segue);
        if (tipo < 0) {
            // the windows' statements say what is wrong; a restore can still replace the file
            QCOMPARE(gravador.textos(), QStringList());
            QCOMPARE(caso == QLatin1String("ausente") ? QByteArray() : bytes(b.caminho), antes);
            QVERIFY(!QFile::exists(b.copia()));
            return;
        }
        QCOMPARE(gravador.registros.size(), 1);
        QCOMPARE(gravador.registros[0].tipo, tipo);
        const QString t = gravador.registros[0].texto;
        QVERIFY2(t.startsWith(QStringLiteral("O banco de dados ") + QDir::toNativeSeparators(b.caminho)), qPrintable(t));
        if (segue) {
            QVERIFY(t.contains(QDir::toNativeSeparators(b.copia())));
        } else {
            QVERIFY(t.endsWith(QStringLiteral("O programa será fechado.")));
            QCOMPARE(bytes(b.caminho), antes);
            QVERIFY(!modulo.conectado());
        }
    }

    // The command line updates as the window does, once, with the lines the
    // window shows; a newer database ends the subcommand with status 2.
    void linhaDeComando()
    {
        QTemporaryDir dir;
        const QString cli = instalaCli(dir.path(), false);
        QDir().mkpath(dir.filePath(QStringLiteral("tabs")));
        QVERIFY(QFile::copy(fonte(QStringLiteral("tabs/selic.csv")), dir.filePath(QStringLiteral("tabs/selic.csv"))));
        const QString banco = bancoDoCli(dir.path());
        criaBancoAntigo(banco, 1, QStringLiteral(
            "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2021', '03', 0.8, 3.5);"));

        const SaidaCli s = rodaCli(cli, {QStringLiteral("aliquota"), QStringLiteral("--projeto"), QStringLiteral("1")});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.linhas, (QStringList{QStringLiteral("03\t2021\t3,5\t0,8\t4,30"), QStringLiteral("04\t2021\t3,21\t0,7\t3,91")}));
        QCOMPARE(s.mensagens.size(), 3);
        QVERIFY2(s.mensagens[0].startsWith(QStringLiteral("O banco de dados ") + QDir::toNativeSeparators(banco)
                                           + QStringLiteral(" foi atualizado")), qPrintable(s.mensagens[0]));
        const QStringList copias = QDir(dir.filePath(QStringLiteral("db"))).entryList({QStringLiteral("bkp_quiranto_*.zip")});
        QCOMPARE(copias.size(), 1);
        QVERIFY(s.mensagens[0].contains(copias[0]));
        QVERIFY(s.mensagens[2].startsWith(QStringLiteral("projeto 1, 03/2021: removida a linha 1")));
        QCOMPARE(linhas(banco).value(QStringLiteral("SELIC")).size(), leArquivoSelic(fonte(QStringLiteral("tabs/selic.csv"))).size());

        const SaidaCli de_novo = rodaCli(cli, {QStringLiteral("selic"), QStringLiteral("listar")});
        QCOMPARE(de_novo.status, 0);
        QCOMPARE(de_novo.mensagens, QStringList());

        executa(banco, QStringLiteral("PRAGMA user_version = 99;"));
        const QByteArray antes = bytes(banco);
        const SaidaCli novo = rodaCli(cli, {QStringLiteral("aliquota"), QStringLiteral("--projeto"), QStringLiteral("1")});
        QCOMPARE(novo.status, 2);
        QCOMPARE(novo.linhas, QStringList());
        QCOMPARE(novo.mensagens.size(), 1);
        QVERIFY(novo.mensagens[0].contains(QStringLiteral("é de uma versão mais nova do QUIRANTO")));
        QCOMPARE(bytes(banco), antes);
    }

    // A backup of an earlier version is restored already up to date; one of a
    // newer version is refused and the database stays as it was.
    void restauracaoDeBackup_data()
    {
        QTest::addColumn<int>("versao");    // of the backed-up database; 0 newer than the program
        QTest::newRow("primeira versão") << 1;
        QTest::newRow("com PGDAS") << 3;
        QTest::newRow("mais nova") << 0;
    }
    void restauracaoDeBackup()
    {
        QFETCH(int, versao);
        QTemporaryDir dir;
        const QString cli = instalaCli(dir.path(), true);
        QDir().mkpath(dir.filePath(QStringLiteral("tabs")));
        QVERIFY(QFile::copy(fonte(QStringLiteral("tabs/selic.csv")), dir.filePath(QStringLiteral("tabs/selic.csv"))));
        QTemporaryDir outro;
        const QString antigo = outro.filePath(QStringLiteral("dbquirantor.db"));
        criaBancoAntigo(antigo, versao == 0 ? 3 : versao,
                        versao == 0 ? QStringLiteral("PRAGMA user_version = 99;") : QString());
        const QMap<QString, QStringList> doBackup = linhas(antigo);
        QString zip;
        {
            Tdm modulo(antigo);
            zip = backup::gravaBackup(modulo, outro.path(), MOMENTO);
        }
        const QString banco = bancoDoCli(dir.path());
        const QByteArray atual = bytes(banco);

        const SaidaCli s = rodaCli(cli, {QStringLiteral("restaurar"), zip, QStringLiteral("--sim")});
        if (versao == 0) {
            QCOMPARE(s.status, 1);
            QCOMPARE(s.mensagens.size(), 1);
            QVERIFY(s.mensagens[0].contains(QStringLiteral("é de uma versão mais nova do QUIRANTO")));
            QCOMPARE(bytes(banco), atual);
            return;
        }
        QCOMPARE(s.status, 0);
        QCOMPARE(s.linhas.size(), 1);   // the copy of the database it replaced
        QVERIFY(s.mensagens.value(0).contains(QStringLiteral("foi atualizado")));
        const QMap<QString, QStringList> restaurado = linhas(banco);
        QCOMPARE(restaurado.value(QStringLiteral("#versao")), QStringList{QString::number(migracoes::versaoAtual())});
        QCOMPARE(restaurado.value(QStringLiteral("#esquema")), linhas(modeloBanco()).value(QStringLiteral("#esquema")));
        mantemLinhas(doBackup, restaurado);
    }

    // Version 6: every project gains an empty CNPJ, every other column and row
    // stays; the default sales CFOPs the file lacks are added once, after the
    // user's, and none of the user's is touched or removed.
    void cnpjECfopsPadrao()
    {
        for (int versao : {1, 3}) {
            BancoAntigo b(versao, QStringLiteral("delete from CFOP where CFOP = '5116';"
                                                 "insert into CFOP (CFOP) values ('5656'), ('1234');"));
            const QMap<QString, QStringList> antes = linhas(b.caminho);
            atualiza(b.caminho);
            const QMap<QString, QStringList> depois = linhas(b.caminho);
            mantemLinhas(antes, depois);
            QCOMPARE(depois.value("PERICIA").size(), 2);
            for (int i = 0; i < 2; ++i) QCOMPARE(depois.value("PERICIA")[i], antes.value("PERICIA")[i] + QStringLiteral("|n:"));
            const QStringList acrescentados = depois.value("CFOP").mid(antes.value("CFOP").size());
            QCOMPARE(acrescentados, (QStringList{"t:5116", "t:6656", "t:5667", "t:6667", "t:6108", "t:5104", "t:6104",
                                                 "t:5115", "t:6115", "t:5117", "t:6117"}));
            // The program now stores a CNPJ in the updated file.
            Tdm modulo(b.caminho);
            Tdm *anterior = dm;
            dm = &modulo;
            Consulta(QStringLiteral("update PERICIA set CNPJ = '11222333000181' where ID = 1")).executa();
            Consulta q(QStringLiteral("select CNPJ from PERICIA where ID = 1"));
            q.executa();
            QVERIFY(q.proximo());
            QCOMPARE(q.texto(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
            q.fecha();
            dm = anterior;
        }
    }
};

QTEST_MAIN(TstMigracoes)
#include "tst_migracoes.moc"
