#include "tables/cfop.h"

#include "app/u_dm.h"
#include "base/texto.h"

namespace cfop {

const QStringList &padroes()
{
    static const QStringList l = {QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5405"),
                                  QStringLiteral("5403"), QStringLiteral("6403"), QStringLiteral("5116")};
    return l;
}

bool existe(const QString &codigo)
{
    Consulta q(QStringLiteral("select * from CFOP   where  (CFOP = :CFOP)"));
    q.bind(QStringLiteral("CFOP"), codigo).executa();
    return q.proximo();
}

namespace {
void insere(const QString &codigo)
{
    Consulta(QStringLiteral("insert into CFOP  (CFOP)   values (:CFOP)")).bind(QStringLiteral("CFOP"), codigo).executa();
}
}

void garantePadroes()
{
    // up to six inserts: either all missing defaults arrive or none
    Transacao t;
    for (const QString &codigo : padroes()) {
        if (!existe(codigo)) insere(codigo);
    }
    t.confirma();
}

QStringList lista()
{
    Consulta q(QStringLiteral("select CFOP from CFOP "));
    q.executa();
    QStringList l;
    while (q.proximo()) l << q.texto(QStringLiteral("CFOP"));
    return l;
}

QSet<QString> conjunto()
{
    const QStringList l = lista();
    return QSet<QString>(l.cbegin(), l.cend());
}

Inclusao inclui(const QString &digitado)
{
    // stored as the import compares it: an invoice's CFOP has no blanks
    const QString codigo = texto::apara(digitado);
    if (codigo.isEmpty()) return Inclusao::Vazio;
    if (existe(codigo)) return Inclusao::JaExiste;
    insere(codigo);
    return Inclusao::Incluido;
}

bool exclui(const QString &codigo)
{
    Consulta q(QStringLiteral("delete from CFOP where CFOP =:OLD_ID"));
    q.bind(QStringLiteral("OLD_ID"), codigo).executa();
    return q.query().numRowsAffected() > 0;
}

}
