#include "tools/restauracao.h"

#include "base/plataforma.h"

#include "base/erro.h"
#include "app/u_dm.h"
#include "projects/projetos.h"
#include "tools/arquivo_zip.h"
#include "tools/banco_arquivo.h"
#include "tools/backup.h"

#include <QDir>
#include <QFileInfo>

namespace restauracao {

const QStringList &tabelasExigidas()
{
    static const QStringList t = [] {
        QStringList lista = {QStringLiteral("PERICIA"), QStringLiteral("PERITO"), QStringLiteral("FATURAMENTO"),
                             QStringLiteral("MONO"),    QStringLiteral("CFOP"),   QStringLiteral("QUIRANTO")};
        for (const QString &tabela : projetos::tabelasLimpas())
            if (!lista.contains(tabela)) lista.append(tabela);
        return lista;
    }();
    return t;
}

const QHash<QString, QStringList> &colunasExigidas()
{
    static const QHash<QString, QStringList> c = {
        {QStringLiteral("PERICIA"),
         {QStringLiteral("ID"), QStringLiteral("TITULO"), QStringLiteral("REQUERENTE"), QStringLiteral("REQUERIDO"),
          QStringLiteral("TIPOCALCULO"), QStringLiteral("DATA_INC")}},
        {QStringLiteral("PERITO"),
         {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CATEGORIA"), QStringLiteral("CONSELHO"),
          QStringLiteral("UF"), QStringLiteral("REGISTRO")}},
        {QStringLiteral("FATURAMENTO"),
         {QStringLiteral("ID"), QStringLiteral("PROJETO"), QStringLiteral("ANO"), QStringLiteral("MES"),
          QStringLiteral("PIS"), QStringLiteral("COFINS")}},
        {QStringLiteral("MONO"),
         {QStringLiteral("ID"), QStringLiteral("NCM"), QStringLiteral("GRUPO"), QStringLiteral("INICIO"),
          QStringLiteral("TERMINO"), QStringLiteral("EX"), QStringLiteral("EXCLUSO"), QStringLiteral("DIGITADO")}},
        {QStringLiteral("CFOP"), {QStringLiteral("CFOP")}},
        {QStringLiteral("QUIRANTO"),
         {QStringLiteral("ID"), QStringLiteral("PERICIA"), QStringLiteral("TIPO"), QStringLiteral("ANOMES"),
          QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("NCM"), QStringLiteral("VALOR"),
          QStringLiteral("CHAVE"), QStringLiteral("MONO"), QStringLiteral("NNFE")}},
    };
    return c;
}

namespace {

const QByteArray CABECALHO_SQLITE("SQLite format 3\0", 16);

Erro naoEhSqlite()
{
    return Erro(QStringLiteral("O backup não contém um banco de dados do QUIRANTO: %1 não é um banco de dados SQLite.")
                    .arg(backup::ENTRADA));
}

QString megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

}

void verificaBanco(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != CABECALHO_SQLITE) throw naoEhSqlite();
    f.close();

    const bancoArquivo::Exame exame = bancoArquivo::examina(caminho);
    if (!exame.falhaAbertura.isEmpty())
        throw Erro(QStringLiteral("O banco de dados do backup não pôde ser aberto: %1").arg(exame.falhaAbertura));
    if (exame.problemas != QStringList{QStringLiteral("ok")})
        throw Erro(QStringLiteral("O banco de dados do backup está danificado: %1")
                       .arg(bancoArquivo::resumoProblemas(exame.problemas)));
    QStringList faltam;
    for (const QString &tabela : tabelasExigidas())
        if (!exame.colunas.contains(tabela)) faltam << tabela;
    if (!faltam.isEmpty())
        throw Erro(QStringLiteral("O banco de dados do backup não é do QUIRANTO: faltam as tabelas %1.")
                       .arg(faltam.join(QStringLiteral(", "))));
    // a table of the right name with other columns fails every statement later
    for (const QString &tabela : tabelasExigidas()) {
        const QStringList tem = exame.colunas.value(tabela);
        for (const QString &coluna : colunasExigidas().value(tabela))
            if (!tem.contains(coluna)) faltam << tabela + u'.' + coluna;
    }
    if (!faltam.isEmpty())
        throw Erro(QStringLiteral("O banco de dados do backup não é do QUIRANTO: faltam as colunas %1.")
                       .arg(faltam.join(QStringLiteral(", "))));
}

BancoExtraido::BancoExtraido(const QString &zip, const QString &bancoAtual)
{
    // the message of a missing database tells the user to restore a backup there
    const QString pasta = QFileInfo(bancoAtual).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
    m_temporario = std::make_unique<ArquivoTemporario>(bancoAtual);
    m_extraido = m_temporario->caminho();
    arquivoZip::leEntradaUnica(zip, backup::ENTRADA, &m_temporario->arquivo(),
                               [&](qint64 tamanho, const QByteArray &inicio) {
                                   if (!inicio.startsWith(CABECALHO_SQLITE)) throw naoEhSqlite();
                                   const qint64 livres = plataforma::espacoLivre(pasta);
                                   if (livres >= 0 && tamanho > livres)
                                       throw Erro(QStringLiteral("O banco de dados do backup tem %1 MB e não cabe em %2, "
                                                                 "que tem %3 MB livres.")
                                                      .arg(megabytes(tamanho), QDir::toNativeSeparators(pasta),
                                                           megabytes(livres)));
                               });
    gravaNoDisco(m_temporario->arquivo(), m_temporario->caminho());
    // restored in WAL mode the live database would keep "-wal" and "-shm" files
    bancoArquivo::paraDiarioComum(m_temporario->caminho());
    verificaBanco(m_temporario->caminho());
}

BancoExtraido::~BancoExtraido()
{
    // the engine's files of the extracted copy, never those of the database
    if (!m_extraido.isEmpty()) bancoArquivo::removeAnexos(m_extraido);
}

QString substituiBanco(Tdm &modulo, BancoExtraido &novo, const QDateTime &momento)
{
    const QString banco = modulo.caminhoBanco();
    QString copia;
    if (QFileInfo::exists(banco)) copia = backup::gravaCopiaDeSeguranca(modulo, QFileInfo(banco).absolutePath(), momento);

    backup::ConexaoSuspensa suspensa(modulo);
    // a journal left beside the file would be played back into the new one
    for (const char *sufixo : {"-journal", "-wal"}) {
        const QString resto = banco + QLatin1String(sufixo);
        if (QFileInfo::exists(resto))
            throw Erro(QStringLiteral("O banco de dados atual ainda está em uso (existe %1). Feche os programas que o "
                                      "usam e tente de novo.")
                           .arg(QDir::toNativeSeparators(resto)));
    }
    novo.m_temporario->substitui(banco);
    // the file is replaced from here on: leaving the scope reopens the connection,
    // and should that fail the next statement reports it
    return copia;
}

}
