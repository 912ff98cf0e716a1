#pragma once
#include "base/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// The text of a PGDAS-D extract ("Extrato do Simples Nacional", layout 2018)
// read into the figures the rates and the claim need. A pure function of the
// text in reading order, so it is tested and fuzzed without any PDF.
namespace extratoPgdas {

// A parcel of an activity's revenue, with the qualifiers the extract ticks.
struct Parcela {
    int numero = 0;
    Decimal valor;
    bool stIcms = false;        // "Substituição tributária de:" names ICMS
    bool monofasica = false;    // "Tributação monofásica de:" names COFINS and PIS
    QString qualificacao;       // the qualifier lines, white space collapsed
};

// "Valor do Débito por Tributo para a Atividade": one activity of an establishment.
struct Atividade {
    QString descricao;          // as printed, white space collapsed
    Decimal receita;            // "Receita Bruta Informada"
    // IRPJ, CSLL, COFINS, PIS/Pasep, INSS/CPP, ICMS, IPI, ISS, Total
    std::array<Decimal, 9> tributos{};
    QList<Parcela> parcelas;
};

struct Estabelecimento {
    QString cnpj;               // 14 characters without the mask
    QList<Atividade> atividades;
    Decimal receita() const { Decimal s; for (const Atividade &a : atividades) s += a.receita; return s; }
};

struct Extrato {
    int ano = 0, mes = 0;          // the period (PA)
    QString declaracao;            // 17 digits: CNPJ root, year, month, sequence
    int sequencia = 0;             // the last three digits; grows with each retification
    bool retificadora = false;
    QDateTime apuradoEm;           // invalid when the header lacks it
    QString cnpjBasico;            // as printed ("49.046.940")
    Decimal rbt12, rpa;            // Total column
    // the parcels whose "Tributação monofásica de:" names both COFINS and PIS
    Decimal monofasica;
    QString das;                   // number of the DAS generated; empty when none
    QDate vencimento;
    bool pagamentoReconhecido = false;
    QDate dataPagamento;           // when the extract gives it
    // "3) Informações dos Estabelecimentos", in the extract's order. Their
    // activities' revenue adds up to the RPA; an extract whose text has no
    // activity tables gives none (nor establishments, when it lacks the section).
    QList<Estabelecimento> estabelecimentos;

    QString anomes() const { return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')); }
};

struct Leitura {
    std::optional<Extrato> extrato;
    QString erro;   // why the text was refused (empty when read)
};

Leitura le(const QString &texto);

// "1.234.567,89" as a Decimal; nothing for anything else.
std::optional<Decimal> leValor(QStringView t);

}
