#include "projects/projetos.h"

#include "app/u_dm.h"

#include <QStringList>

namespace projetos {

void excluiProjeto(int projeto)
{
    Transacao t;
    Consulta q;
    q.sql(QStringLiteral("delete from PERICIA where ID = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    q.sql(QStringLiteral("delete from QUIRANTO where PERICIA = :ID")).bind(QStringLiteral("ID"), projeto).executa();
    q.sql(QStringLiteral("delete from FATURAMENTO where PROJETO = :ID")).bind(QStringLiteral("ID"), projeto).executa();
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
    t.confirma();
}

}
