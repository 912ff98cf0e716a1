#include "tables/cfop.h"

#include "app/u_dm.h"
#include "base/texto.h"

namespace cfop {

const QStringList &padroes()
{
    // The first six since the first release; then the resales a Simples
    // reseller also invoices (tabs/FONTES.md says what each one is).
    static const QStringList l = {
        QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5405"), QStringLiteral("5403"),
        QStringLiteral("6403"), QStringLiteral("5116"), QStringLiteral("5656"), QStringLiteral("6656"),
        QStringLiteral("5667"), QStringLiteral("6667"), QStringLiteral("6108"), QStringLiteral("5104"),
        QStringLiteral("6104"), QStringLiteral("5115"), QStringLiteral("6115"), QStringLiteral("5117"),
        QStringLiteral("6117")};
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
    // one insert per missing default: either all arrive or none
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
