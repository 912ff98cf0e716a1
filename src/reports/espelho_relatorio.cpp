#include "reports/espelho_relatorio.h"

#include "base/erro.h"
#include "reports/relatorio.h"

namespace espelhoRelatorio {

// TODO(espelho): the layout, once the mirror's data model is in place.
std::shared_ptr<relatorio::Documento> documento(const espelho::Espelho &, int, const relatorio::TextosPerito &)
{
    throw Erro(QStringLiteral("O espelho da retificação ainda não está disponível nesta versão."));
}

void gravaPdf(const espelho::Espelho &e, int projeto, const QString &)
{
    relatorio::TextosPerito perito;
    documento(e, projeto, perito);
}

void gravaXlsx(const espelho::Espelho &e, int projeto, const QString &)
{
    relatorio::TextosPerito perito;
    documento(e, projeto, perito);
}

}

namespace espelhoRelatorio {

std::shared_ptr<relatorio::Documento> prepara(int, const QString &, const QString &, const QString &, const QString &,
                                              const consolidado::AtualizacaoSelic &, const relatorio::TextosPerito &)
{
    throw Erro(QStringLiteral("O espelho da retificação ainda não está disponível nesta versão."));
}

}
