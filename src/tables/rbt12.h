#pragma once
#include "base/decimal.h"
#include "tables/anexo_i.h"

#include <QList>
#include <QString>
#include <optional>

// The PIS and COFINS of a month from its RBT12, as the Simples Nacional
// calculator gives them (two decimals, for the rates window) and as the
// PGDAS-D charges them (from the unrounded effective rate, tax by tax).
namespace rbt12 {

enum class Tributo { Pis, Cofins };

class Partilha {
public:
    // The 2018 annex from PA 01/2018, the 2012 one before; nothing for an RBT12
    // in no bracket of its annex.
    static std::optional<Partilha> de(int ano, int mes, Decimal rbt12);

    bool anexo2018() const { return m_e.anexo2018; }
    // the bracket and every tax's part, as the PGDAS-D computes them
    const anexoI::Enquadramento &enquadramento() const { return m_e; }
    // The calculator's percentages, rounded to two decimals.
    Decimal pis() const { return m_pis2; }
    Decimal cofins() const { return m_cofins2; }
    // The tax on a revenue as the DAS computes it, rounded to cents.
    Decimal imposto(Decimal receita, Tributo t) const;

private:
    explicit Partilha(const anexoI::Enquadramento &e) : m_e(e) {}
    anexoI::Enquadramento m_e;
    Decimal m_pis2, m_cofins2;
};

// A list of "MM/AAAA;RBT12" lines (or two spreadsheet columns pasted, split by
// a tab). Blank lines are skipped, and a first line without digits is taken
// as the columns' titles.
struct LinhaLista {
    int numero = 0;   // line number in the text, from 1
    int ano = 0, mes = 0;
    Decimal rbt12;
    QString anomes() const;
};
struct Lista {
    QList<LinhaLista> linhas;
    int linhaErro = 0;   // the first bad line; 0 when none
    QString erro;        // "Linha N: ..." for the first bad line
};
Lista leLista(const QString &texto);

}
