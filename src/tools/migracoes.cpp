#include "tools/migracoes.h"

#include "app/instrucao.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/formatos.h"
#include "base/relogio.h"
#include "tables/selic.h"
#include "tools/backup.h"
#include "tools/restauracao.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cstddef>

namespace migracoes {

// db/schema.sql as the build found it (cmake/esquema_sql.cmake).
extern const unsigned char ESQUEMA_SQL[];
extern const std::size_t TAMANHO_ESQUEMA_SQL;

namespace {

// The shipped SELIC rates go in through the program's own importer, as they do
// into a new database.
void carregaSelic(Contexto &c)
{
    const QString arquivo = c.pastaTabelas + QStringLiteral("selic.csv");
    if (!QFileInfo(arquivo).isFile())
        throw Erro(QStringLiteral("A tabela SELIC que acompanha o programa não foi encontrada em %1. "
                                  "Reinstale o programa.")
                       .arg(QDir::toNativeSeparators(arquivo)));
    selic::importaArquivo(arquivo);
}

// Before the unique index on (PROJETO, ANO, MES): of a month with several rows
// the latest one (the highest ID, the last written) stays; each row removed is
// listed with the one that stays.
void removeAliquotasRepetidas(Contexto &c)
{
    Consulta q(QStringLiteral(
        "select f.ID, f.PROJETO, f.ANO, f.MES, f.PIS, f.COFINS, k.ID as ID_FICA, k.PIS as PIS_FICA, "
        "k.COFINS as COFINS_FICA from FATURAMENTO f join FATURAMENTO k on k.ID = "
        "(select max(g.ID) from FATURAMENTO g where g.PROJETO = f.PROJETO and g.ANO = f.ANO and g.MES = f.MES) "
        "where k.ID <> f.ID order by f.PROJETO, f.ANO, f.MES, f.ID"));
    q.executa();
    QList<qint64> removidas;
    QStringList linhas;
    auto taxas = [&](const QString &pis, const QString &cofins) {
        return QStringLiteral("PIS %1%, COFINS %2%").arg(formatos::geral(q.decimal(pis)), formatos::geral(q.decimal(cofins)));
    };
    while (q.proximo()) {
        removidas << q.valor(QStringLiteral("ID")).toLongLong();
        linhas << QStringLiteral("projeto %1, %2/%3: removida a linha %4 (%5); ficou a linha %6 (%7)")
                      .arg(q.texto(QStringLiteral("PROJETO")), q.texto(QStringLiteral("MES")), q.texto(QStringLiteral("ANO")),
                           q.texto(QStringLiteral("ID")), taxas(QStringLiteral("PIS"), QStringLiteral("COFINS")),
                           q.texto(QStringLiteral("ID_FICA")), taxas(QStringLiteral("PIS_FICA"), QStringLiteral("COFINS_FICA")));
    }
    q.fecha();
    if (removidas.isEmpty()) return;
    Consulta apaga(QStringLiteral("delete from FATURAMENTO where ID = :ID"));
    for (qint64 id : removidas) apaga.bind(QStringLiteral("ID"), id).executa();
    c.avisos << QStringLiteral("Meses com mais de uma linha de alíquotas PIS/COFINS no mesmo projeto: ficou a linha "
                               "mais recente (a última gravada) de cada mês, e estas %1 linha(s) foram removidas "
                               "(a cópia guarda todas):")
                    .arg(removidas.size());
    c.avisos << linhas;
}

}

// The history of the schema, one step a version, in order. Step N runs the
// section "-- versão N" of db/schema.sql and, where SQL alone cannot do it, a
// function before or after it, all in the update's one transaction.
// To change the schema: append to db/schema.sql a section "-- versão N+1: what
// changes" ending in "PRAGMA user_version = N+1;" (never edit an earlier one)
// and add {N+1, antes, depois} below; tests/tools/tst_migracoes then updates a
// database of every released version to it and checks every row (give its rows
// in dadosDaVersao a case your step changes). When a release ships, its
// schema.sql goes to tests/tools/esquemas/versaoN.sql with a row of cadaVersao.
const std::vector<Passo> &passos()
{
    static const std::vector<Passo> p = {
        {1, {}, {}, {}},                                   // the first release
        {2, {}, carregaSelic, QStringLiteral("SELIC")},    // table SELIC and the shipped rates
        {3, {}, {}, QStringLiteral("PGDAS")},              // table PGDAS
        {4, removeAliquotasRepetidas, {}, {}},             // one row of rates a month
        {5, {}, {}, {}},                                   // the item's access key and a mark decided by hand
        {6, {}, {}, {}},                                   // the company's CNPJ; the default sales CFOPs
        {7, {}, {}, {}},                                   // establishment and ICMS-ST of the item; the extract's activities
    };
    return p;
}

int versaoAtual() { return passos().back().versao; }

namespace {

const QMap<int, QString> &secoes()
{
    static const QMap<int, QString> s = [] {
        QMap<int, QString> r;
        static const QRegularExpression cabecalho(QStringLiteral("^-- versão (\\d+)\\b"));
        QString texto = QString::fromUtf8(reinterpret_cast<const char *>(ESQUEMA_SQL), qsizetype(TAMANHO_ESQUEMA_SQL));
        if (texto.endsWith(u'\n')) texto.chop(1);
        int atual = 0;
        for (const QString &linha : texto.split(u'\n')) {
            const auto m = cabecalho.match(linha);
            if (m.hasMatch()) atual = m.captured(1).toInt();
            // the lines before the first section are for a new file only
            if (atual > 0) r[atual] += linha + u'\n';
        }
        return r;
    }();
    return s;
}

int versaoDoArquivo()
{
    Consulta q(QStringLiteral("PRAGMA user_version"));
    q.executa();
    return q.proximo() ? q.valor(0).toInt() : 0;
}

void executaSecao(int versao)
{
    const QString sql = secao(versao);
    if (sql.isEmpty()) throw Erro(QStringLiteral("O programa não tem os comandos da versão %1 do banco de dados.").arg(versao));
    char *erro = nullptr;
    if (sqlite3_exec(motorSqlite(), sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(erro ? erro : "erro desconhecido");
        sqlite3_free(erro);
        throw ErroBanco(texto);
    }
    if (versaoDoArquivo() != versao)
        throw Erro(QStringLiteral("Os comandos da versão %1 do banco de dados não a registram (PRAGMA user_version).").arg(versao));
}

const Passo &passo(int versao)
{
    for (const Passo &p : passos())
        if (p.versao == versao) return p;
    throw Erro(QStringLiteral("O programa não tem o passo da versão %1 do banco de dados.").arg(versao));
}

// The statements of this scope run on `modulo`: the steps' functions use the
// program's own stores, which work on `dm`.
class NoModulo {
public:
    explicit NoModulo(Tdm &modulo) : m_anterior(dm) { dm = &modulo; }
    ~NoModulo() { dm = m_anterior; }
    NoModulo(const NoModulo &) = delete;
    NoModulo &operator=(const NoModulo &) = delete;

private:
    Tdm *m_anterior;
};

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

}

QString secao(int versao) { return secoes().value(versao); }

QList<int> versoesDoEsquema() { return secoes().keys(); }

Estado estado()
{
    const QString banco = nativo(dm->caminhoBanco());
    Estado e;
    e.versao = versaoDoArquivo();
    if (e.versao > versaoAtual())
        throw Erro(QStringLiteral("O banco de dados %1 é de uma versão mais nova do QUIRANTO (versão %2 do banco de "
                                  "dados; este programa vai até a versão %3). Ele não foi alterado: instale a versão "
                                  "mais recente do programa para usá-lo.")
                       .arg(banco).arg(e.versao).arg(versaoAtual()));
    if (e.versao > 0) {
        for (const Passo &p : passos())
            if (p.versao > e.versao) e.pendentes << p.versao;
        return e;
    }
    // Made before the version existed: told apart by the tables it holds.
    QSet<QString> tabelas;
    Consulta q(QStringLiteral("select name from sqlite_master where type = 'table'"));
    q.executa();
    while (q.proximo()) tabelas.insert(q.valor(0).toString().toUpper());
    q.fecha();
    QStringList faltam;
    for (const QString &t : restauracao::tabelasExigidas())
        if (!tabelas.contains(t)) faltam << t;
    if (!faltam.isEmpty())
        throw Erro(QStringLiteral("O arquivo %1 não é um banco de dados do QUIRANTO: faltam as tabelas %2. "
                                  "Ele não foi alterado. Restaure um backup neste local ou reinstale o programa.")
                       .arg(banco, faltam.join(QStringLiteral(", "))));
    e.versao = 1;
    bool continuo = true;
    for (const Passo &p : passos()) {
        if (p.versao == 1) continue;
        // a table some earlier release told the user to add by hand counts as added
        const bool tem = !p.tabelaCriada.isEmpty() && tabelas.contains(p.tabelaCriada.toUpper());
        if (tem && continuo) e.versao = p.versao;
        if (!tem) {
            continuo = false;
            e.pendentes << p.versao;
        }
    }
    return e;
}

QString Resultado::mensagem(const QString &banco, int maximoAvisos) const
{
    QString t = QStringLiteral("O banco de dados %1 foi atualizado para esta versão do programa (da versão %2 para a "
                               "versão %3 do banco de dados).")
                    .arg(nativo(banco)).arg(versaoAnterior).arg(versaoNova);
    if (!copia.isEmpty())
        t += QStringLiteral(" Antes, uma cópia dele, como estava, foi guardada em %1 (Ferramenta > Restaurar backup "
                            "a traz de volta).")
                 .arg(nativo(copia));
    if (avisos.isEmpty() || maximoAvisos == 0) return t;
    const qsizetype n = maximoAvisos < 0 ? avisos.size() : qMin<qsizetype>(avisos.size(), maximoAvisos);
    t += QStringLiteral("\n\n") + avisos.mid(0, n).join(u'\n');
    if (n < avisos.size()) t += QStringLiteral("\n(e mais %1 linha(s))").arg(avisos.size() - n);
    return t;
}

Resultado atualiza(Tdm &modulo, const Ajustes &ajustes)
{
    NoModulo noModulo(modulo);
    const QString banco = modulo.caminhoBanco();
    const Estado e = estado();
    Resultado r;
    r.versaoAnterior = e.versao;
    r.versaoNova = e.versao;
    if (e.pendentes.isEmpty()) return r;

    if (ajustes.copia) {
        try {
            r.copia = backup::gravaCopiaDeSeguranca(modulo, QFileInfo(banco).absolutePath(), relogio::agora());
        } catch (const Erro &x) {
            throw Erro(QStringLiteral("O banco de dados %1 é de uma versão anterior do programa e precisa ser "
                                      "atualizado, mas não foi possível guardar antes uma cópia dele: %2\n"
                                      "O banco não foi alterado.")
                           .arg(nativo(banco), x.texto()));
        }
    }
    Contexto c;
    c.pastaTabelas = ajustes.pastaTabelas.isEmpty() ? Tdm::pastaExecutavel() + QStringLiteral("tabs/") : ajustes.pastaTabelas;
    if (!c.pastaTabelas.endsWith(u'/')) c.pastaTabelas += u'/';
    int emCurso = 0;
    try {
        Transacao t;
        for (int versao : e.pendentes) {
            emCurso = versao;
            const Passo &p = passo(versao);
            if (p.antes) p.antes(c);
            executaSecao(versao);
            if (p.depois) p.depois(c);
        }
        t.confirma();
    } catch (const Erro &x) {
        QString texto = QStringLiteral("Não foi possível atualizar o banco de dados %1 da versão %2 para a versão %3 "
                                       "(falhou o passo da versão %4): %5\nO banco não foi alterado.")
                            .arg(nativo(banco)).arg(e.versao).arg(versaoAtual()).arg(emCurso).arg(x.texto());
        if (!r.copia.isEmpty())
            texto += QStringLiteral(" A cópia feita antes da tentativa está em %1.").arg(nativo(r.copia));
        throw Erro(texto);
    }
    r.versaoNova = versaoAtual();
    r.avisos = c.avisos;
    return r;
}

Resultado atualizaArquivo(const QString &caminho, const Ajustes &ajustes)
{
    Tdm modulo(caminho);
    Ajustes semCopia = ajustes;
    semCopia.copia = false;
    return atualiza(modulo, semCopia);
}

bool preparaInicio(Tdm &modulo, const Ajustes &ajustes)
{
    if (!QFileInfo(modulo.caminhoBanco()).isFile()) return true;
    try {
        const Resultado r = atualiza(modulo, ajustes);
        if (r.atualizou()) mensagem(r.mensagem(modulo.caminhoBanco(), 30), r.avisos.isEmpty() ? 2 : 0);
        return true;
    } catch (const ErroBanco &) {
        // not readable at all: the first statement says so, and a restore can replace it
        modulo.fecha();
        return true;
    } catch (const Erro &x) {
        modulo.fecha();
        mensagemErro(x.texto() + QStringLiteral("\nO programa será fechado."));
        return false;
    }
}

}
