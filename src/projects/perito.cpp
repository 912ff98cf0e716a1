#include "projects/perito.h"

#include "app/u_dm.h"

namespace perito {

const QStringList &categorias()
{
    static const QStringList l = {QStringLiteral("ADMINISTRADOR"), QStringLiteral("CONTADOR"),
                                  QStringLiteral("ECONOMISTA"), QStringLiteral("TECNÓLOGO"), QString()};
    return l;
}

const QStringList &conselhos()
{
    static const QStringList l = {QStringLiteral("CRA"), QStringLiteral("CRC"), QStringLiteral("CORECON")};
    return l;
}

const QStringList &ufs()
{
    static const QStringList l = {QStringLiteral("GO"), QStringLiteral("DF"), QStringLiteral("TO"),
                                  QStringLiteral("MT"), QStringLiteral("MS")};
    return l;
}

std::optional<Perito> carrega()
{
    Consulta q(QStringLiteral("select * from PERITO"));
    q.executa();
    if (!q.proximo()) return std::nullopt;
    Perito p;
    p.id = q.valor(QStringLiteral("ID")).toLongLong();
    p.nome = q.texto(QStringLiteral("NOME"));
    p.categoria = q.texto(QStringLiteral("CATEGORIA"));
    p.conselho = q.texto(QStringLiteral("CONSELHO"));
    p.registro = q.texto(QStringLiteral("REGISTRO"));
    p.uf = q.texto(QStringLiteral("UF"));
    return p;
}

qint64 salva(const Perito &p)
{
    Consulta q;
    if (p.id != 0) {
        q.sql(QStringLiteral("update PERITO  set NOME =:NOME, CATEGORIA =:CATEGORIA,  CONSELHO =:CONSELHO, "
                             "REGISTRO =:REGISTRO , UF = :UF  where ID =:OLD_ID"));
        q.bind(QStringLiteral("OLD_ID"), p.id);
    } else {
        q.sql(QStringLiteral("insert into PERITO (NOME, CATEGORIA, CONSELHO, UF, REGISTRO)"
                             "values (:NOME, :CATEGORIA, :CONSELHO, :UF, :REGISTRO)"));
    }
    q.bind(QStringLiteral("NOME"), p.nome)
        .bind(QStringLiteral("CATEGORIA"), p.categoria)
        .bind(QStringLiteral("CONSELHO"), p.conselho)
        .bind(QStringLiteral("REGISTRO"), p.registro)
        .bind(QStringLiteral("UF"), p.uf)
        .executa();
    return p.id != 0 ? p.id : q.ultimoId();
}

}
