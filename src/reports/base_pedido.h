#pragma once
#include "base/decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace pgdas {
struct Registro;
}

// The claim base of a month: the one computation every report makes of the
// revenue the PIS/COFINS claim is asked on, with every step kept so that a
// report prints them and each printed figure follows from the printed ones.
//
//   notes     = the month's monophasic items summed (its sales returns enter
//               negative), less the returns of earlier months still to deduct;
//               never below zero: returns beyond the month's sales carry on to
//               the next months (Resolução CGSN 140/2018, art. 17)
//   with an imported PGDAS-D extract of the month:
//   limit     = declared revenue (RPA) - revenue the extract already declared
//               as monophasic ("segregated"), not below zero: the declared
//               revenue that paid PIS/COFINS in full
//   base      = notes - segregated, at most the limit, not below zero
//   without an extract the base is the notes.
//
// Notes above the declared revenue mean revenue the declaration lacks (or
// items counted that were not sales): `notasAcima` flags it, and every report
// says so in words; the base stays within what was declared, since only that
// paid the tax.
//
// The mirror of the PGDAS-D retification, the monthly result and the
// consolidated claim all take the base from here.
namespace basePedido {

// What an imported extract declares for the month.
struct Declarado {
    Decimal rpa;          // the month's declared revenue
    Decimal segregada;    // of it, the revenue already declared as monophasic
};

struct Base {
    Decimal doMes;        // the month's monophasic items summed, returns negative
    Decimal compensado;   // returns of earlier months deducted from this month
    Decimal excedente;    // returns left to deduct from the next months when the month closes
    Decimal notas;        // doMes - compensado, never below zero
    bool temExtrato = false;
    Decimal declarada;    // RPA (extract only)
    Decimal segregada;    // (extract only; zero without)
    Decimal limite;       // declarada - segregada, not below zero (extract only)
    bool notasAcima = false;   // notas > declarada
    Decimal base;
    // the limit cut the base: notes - segregated was above it
    bool limitada() const { return temExtrato && notas - segregada > limite; }
};

// The base of one month from the sum of its items, the returns of earlier
// months still to deduct when it opens and its extract, if one is imported.
Base calcula(Decimal doMes, Decimal excedenteAnterior, const std::optional<Declarado> &extrato);

// A month of a project with saved monophasic items.
struct Mes {
    QString anomes;       // "AAAAMM"
    qint64 itens = 0;     // item lines (a return is one too)
    Base base;
};

struct Meses {
    QList<Mes> meses;             // the months of the range with items marked "S", in order
    Decimal excedenteAnterior;    // returns of months before the range still to deduct when it opens
    Decimal excedenteFinal;       // and those left when it closes
};

// The months of [de, ate] ("AAAAMM") of the project, each with its base: the
// returns carried from every earlier month of the project, the extracts of
// table PGDAS (a typed RBT12 list is no extract: it declares no revenue).
Meses doProjeto(int projeto, const QString &de, const QString &ate);

// The amount to relieve of a month on its base at the month's rates.
struct Valor {
    Decimal valor;
    // Rates that are the calculator's for the month's known RBT12 are applied
    // as the PGDAS-D applies them, tax by tax from the unrounded effective
    // rate, each tax rounded to cents: with an extract, PIS + COFINS on the
    // revenue it taxed (the limit) less PIS + COFINS on that revenue without
    // the base; with an RBT12 list, PIS + COFINS on the base. Typed rates
    // give base x (PIS + COFINS) / 100, rounded to `casas` decimals.
    bool porTributo = false;
    Decimal rbt12;
    Decimal tributada, semBase;               // the two revenues (semBase zero with a list)
    Decimal impostoTributada, impostoSemBase; // PIS + COFINS on each
};
Valor valora(const QString &anomes, const Base &b, Decimal pis, Decimal cofins, const pgdas::Registro *registro,
             int casas);

// The reports' words for a month ("AAAAMM"): its notes above the declared
// revenue (the warning, starting "! MM/AAAA:"), and a value made tax by tax
// with the figures it was made of; empty where they do not apply.
QString avisoNotasAcima(const QString &anomes, const Base &b);
QString notaPorTributo(const QString &anomes, const Base &b, const Valor &v);

}
