#include "projects/projetos.h"

#include "app/u_dm.h"
#include "base/cnpj.h"
#include "base/texto.h"

namespace projetos {

const QStringList &tiposCalculo()
{
    static const QStringList t = {
        QStringLiteral("PIS/COFINS - MONOFÁSICO - SIMPLES NACIONAL"),
        QStringLiteral("REVISIONAL SALDO FGTS"),
        QStringLiteral("ATUALIZAÇÃO MONETÁRIA - EXECUÇÃO DE SENTENÇA"),
        QStringLiteral("REVISIONAL VEÍCULO"),
    };
    return t;
}

std::optional<QString> leCnpj(const QString &texto)
{
    if (texto::vazio(texto)) return QString();
    return cnpj::le(texto);
}

std::optional<Recusa> validaNovo(const QString &titulo, const QString &requerente,
                                 const QString &requerido, const QString &tipoTexto, int tipoPosicao,
                                 const QString &cnpjTexto)
{
    if (texto::vazio(titulo)) return Recusa{QStringLiteral("Informe o título"), Campo::Titulo};
    if (texto::vazio(requerente)) return Recusa{QStringLiteral("Informe o requerente"), Campo::Requerente};
    if (texto::vazio(requerido)) return Recusa{QStringLiteral("Informe o requerido."), Campo::Requerido};
    if (!leCnpj(cnpjTexto)) return Recusa{cnpj::textoInvalido(), Campo::Cnpj};
    if (tipoTexto.isEmpty()) return Recusa{QStringLiteral("Informe o tipo de cálculo."), Campo::Tipo};
    if (tipoPosicao > 1) return Recusa{QStringLiteral("Tipo de cálculo em desenvolvimento."), Campo::Tipo};
    return std::nullopt;
}

namespace {
// No CNPJ is NULL, not an empty text.
QVariant valorCnpj(const QString &cnpj) { return cnpj.isEmpty() ? QVariant() : QVariant(cnpj); }
}

int criaProjeto(const QString &titulo, const QString &requerente, const QString &requerido,
                const QString &tipoCalculo, const QString &cnpj)
{
    Consulta q(QStringLiteral("insert into PERICIA (TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, CNPJ )  "
                              "values (:TITULO, :REQUERENTE, :REQUERIDO, :TIPOCALCULO, :CNPJ)"));
    q.bind(QStringLiteral("TITULO"), titulo)
        .bind(QStringLiteral("REQUERENTE"), requerente)
        .bind(QStringLiteral("REQUERIDO"), requerido)
        .bind(QStringLiteral("TIPOCALCULO"), tipoCalculo)
        .bind(QStringLiteral("CNPJ"), valorCnpj(cnpj))
        .executa();
    return int(q.ultimoId());
}

QString cnpjDoProjeto(int projeto)
{
    Consulta q(QStringLiteral("select CNPJ from PERICIA where ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    return q.proximo() ? q.texto(QStringLiteral("CNPJ")) : QString();
}

void defineCnpj(int projeto, const QString &cnpj)
{
    Consulta q(QStringLiteral("update PERICIA set CNPJ = :CNPJ where ID = :ID"));
    q.bind(QStringLiteral("CNPJ"), valorCnpj(cnpj)).bind(QStringLiteral("ID"), projeto).executa();
}

namespace {
Projeto leProjeto(const Consulta &q)
{
    Projeto p;
    p.id = q.valor(QStringLiteral("ID")).toInt();
    p.titulo = q.texto(QStringLiteral("TITULO"));
    p.requerente = q.texto(QStringLiteral("REQUERENTE"));
    p.requerido = q.texto(QStringLiteral("REQUERIDO"));
    p.tipoCalculo = q.texto(QStringLiteral("TIPOCALCULO"));
    p.dataInc = q.texto(QStringLiteral("DATA_INC"));
    p.cnpj = q.texto(QStringLiteral("CNPJ"));
    return p;
}
}

QList<Projeto> busca(const QString &texto)
{
    Consulta q(QStringLiteral("select * from PERICIA where  \n"
                              "  ifnull(TITULO, '') || ifnull(REQUERENTE, '') || ifnull(REQUERIDO, '') || "
                              "ifnull(strftime('%d/%m/%Y',DATA_INC), '')  like :TITULO \n"
                              " order by DATA_INC desc "));
    q.bind(QStringLiteral("TITULO"), QString(QStringLiteral("%") + texto + QStringLiteral("%"))).executa();
    QList<Projeto> lista;
    while (q.proximo()) lista.append(leProjeto(q));
    return lista;
}

bool temItens(int projeto)
{
    Consulta q(QStringLiteral("select 1 from QUIRANTO where PERICIA = :ID limit 1"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    return q.proximo();
}

QList<Projeto> lista()
{
    Consulta q(QStringLiteral("select * from PERICIA order by ID"));
    q.executa();
    QList<Projeto> l;
    while (q.proximo()) l.append(leProjeto(q));
    return l;
}

std::optional<Projeto> carrega(int projeto)
{
    Consulta q(QStringLiteral("select *  from PERICIA P  where P.ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    if (!q.proximo()) return std::nullopt;
    return leProjeto(q);
}

void salvaBasico(int projeto, const QString &titulo, const QString &requerente, const QString &requerido)
{
    Consulta q(QStringLiteral("update PERICIA set  TITULO=:TITULO,REQUERENTE=:REQUERENTE, REQUERIDO=:REQUERIDO  "
                              "where ID =:PROJETO"));
    q.bind(QStringLiteral("TITULO"), titulo)
        .bind(QStringLiteral("REQUERENTE"), requerente)
        .bind(QStringLiteral("REQUERIDO"), requerido)
        .bind(QStringLiteral("PROJETO"), projeto)
        .executa();
}

namespace {

// The extracts' tables are missing from databases made before them: nothing of them to remove there.
bool temTabela(const QString &nome)
{
    Consulta q(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = :NOME"));
    q.bind(QStringLiteral("NOME"), nome).executa();
    return q.proximo();
}
bool temTabelaPgdas() { return temTabela(QStringLiteral("PGDAS")); }
bool temAtividadesPgdas() { return temTabela(QStringLiteral("PGDAS_ATIVIDADE")); }

}

void excluiProjeto(int projeto)
{
    Transacao t;
    Consulta q;
    q.sql(QStringLiteral("delete from PERICIA where ID = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    q.sql(QStringLiteral("delete from QUIRANTO where PERICIA = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    q.sql(QStringLiteral("delete from FATURAMENTO where PROJETO = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    if (temTabelaPgdas())
        q.sql(QStringLiteral("delete from PGDAS where PROJETO = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    if (temAtividadesPgdas()) {
        q.sql(QStringLiteral("delete from PGDAS_PARCELA where ATIVIDADE in (select ID from PGDAS_ATIVIDADE where PROJETO = :ID)"))
            .bind(QStringLiteral("ID"), projeto)
            .executa();
        q.sql(QStringLiteral("delete from PGDAS_ATIVIDADE where PROJETO = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    }
    t.confirma();
}

const QStringList &tabelasLimpas()
{
    static const QStringList t = {
        QStringLiteral("QUIRANTO"), QStringLiteral("FATURAMENTO"), QStringLiteral("PERICIA"),
        QStringLiteral("PERITO"),   QStringLiteral("PESSOA"),      QStringLiteral("FGTS"),
        QStringLiteral("MOVFGTS"),  QStringLiteral("INDICE"),      QStringLiteral("MOVINDICE"),
    };
    return t;
}

void limpaBase()
{
    Transacao t;
    for (const QString &tabela : tabelasLimpas()) {
        // table names come from the fixed list above, never from outside
        Consulta(QStringLiteral("delete from ") + tabela).executa();
        zeraSequencia(tabela);
    }
    if (temTabelaPgdas()) {
        Consulta(QStringLiteral("delete from PGDAS")).executa();
        zeraSequencia(QStringLiteral("PGDAS"));
    }
    if (temAtividadesPgdas()) {
        for (const QString &tabela : {QStringLiteral("PGDAS_PARCELA"), QStringLiteral("PGDAS_ATIVIDADE")}) {
            Consulta(QStringLiteral("delete from ") + tabela).executa();
            zeraSequencia(tabela);
        }
    }
    t.confirma();
}

}
