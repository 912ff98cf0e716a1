#pragma once
#include "reports/colunas_relatorio.h"
#include "reports/espelho.h"

#include <QList>
#include <QString>

// The mirror's three tables, each column described once for the page and the
// workbook: the establishments' revenue, the taxes of a period and the
// restitution request. The cells of a table row are the columns C0, C1...
namespace espelhoColunas {

// A line of the establishments' table: an establishment of a period, or the
// period's total.
struct LinhaEstabelecimento {
    QString mes;            // "MM/AAAA"
    QString quem;           // the CNPJ formatted, NÃO IDENTIFICADO, or TOTAL
    std::array<Decimal, espelho::QUANTOS_GRUPOS> notas{};
    Decimal receitaNotas;
    bool noExtrato = true;
    Decimal declarado;
    Decimal lacuna;         // declared - notes
    QString situacao;       // FALTAM ARQUIVOS XML, NOTAS ACIMA DO DECLARADO, or empty
};
QList<LinhaEstabelecimento> estabelecimentos(const espelho::Periodo &p);

struct LinhaTributo {
    QString mes;
    QString tributo;        // IRPJ ... ICMS, or TOTAL
    Decimal declarado, recalculado, diferenca;
};
QList<LinhaTributo> tributos(const espelho::Periodo &p);

// A computed period whose retification does not lower the PIS and COFINS.
inline const QString SEM_CREDITO = QStringLiteral("SEM CRÉDITO");

// A line of the restitution request: a period, computed or not, or the total.
struct LinhaPedido {
    QString mes;
    bool total = false;     // the TOTAL line
    QString das;            // the DAS number; for a period not computed, what it is (SEM EXTRATO...)
    bool apurado = false;
    Decimal cofins, pis, federal;
    bool atualizado = false;
    Decimal selic, atualizadoValor;
    QString situacao;       // PRESCRITO, SEM CRÉDITO, the code of a period not computed; empty when it counts
    bool conta() const { return apurado && situacao.isEmpty(); }
};
// One line per period of the range, then TOTAL over those that count: computed,
// in time, with a federal credit above zero (the mirror's own totals).
QList<LinhaPedido> pedido(const espelho::Espelho &e);

using relatorio::Coluna;
const QList<Coluna<LinhaEstabelecimento>> &colunasEstabelecimento();
const QList<Coluna<LinhaTributo>> &colunasTributo();
QList<Coluna<LinhaPedido>> colunasPedido(bool selic);

// What a period not computed is, in a few words (SEM EXTRATO, REIMPORTAR XML...).
QString situacaoCurta(espelho::Situacao s);

// The cells of a line as the page shows them, C0, C1... in column order.
template <class Linha>
QStringList celulas(const QList<Coluna<Linha>> &colunas, const Linha &l)
{
    const relatorio::Colunas<Linha> c(colunas);
    QStringList r;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        r << relatorio::colunas::textoDaCelula(c.formas()[i], colunas[i].valor(l),
                                               colunas[i].seNuloDaLinha ? colunas[i].seNuloDaLinha(l) : QString());
    return r;
}

}
