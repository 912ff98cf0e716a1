#pragma once
#include <QList>
#include <QString>
#include <optional>

// Simples Nacional, Annex I (commerce): the share of PIS/Pasep and COFINS in a
// company's rate, from its gross revenue of the last twelve months (RBT12).
namespace calculadora {

// The annex in force from 2018: nominal rate and deduction per bracket; PIS and
// COFINS are shares of the effective rate. Bounds inclusive.
struct Faixa2018 {
    int numero;
    double de, ate;
    double aliquota, deducao;
    // repartition of the effective rate, percent
    double irpj, csll, cofins, pis, cpp, icms;
};
const QList<Faixa2018> &faixas2018();

// The annex in force from 2012: the rates are read from the bracket.
struct Faixa2012 {
    int numero;
    double de, ate;
    double total, irpj, csll, cofins, pis, cpp, icms;
};
const QList<Faixa2012> &faixas2012();

struct Resultado2018 {
    const Faixa2018 *faixa = nullptr;
    double aliquotaEfetiva = 0;   // percent
    double pis = 0, cofins = 0;   // percent of the revenue
};
// Nothing when RBT12 lies in no bracket (negative, above the last one, or a
// fraction of a cent between two).
std::optional<Resultado2018> calcula2018(double rbt12);
const Faixa2012 *faixa2012(double rbt12);

// "#,##0.00" as the window and the command line show it.
QString numero(double v);

inline const QString FORA_DAS_FAIXAS = QStringLiteral("Valor fora das faixas do Anexo I.");

}
