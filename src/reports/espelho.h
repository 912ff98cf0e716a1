#pragma once
#include "base/competencia.h"
#include "base/decimal.h"
#include "reports/base_pedido.h"
#include "tables/anexo_i.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The mirror of the PGDAS-D retification ("Espelho da Retificação"): per period
// and establishment, the revenue to key again split by activity and qualifier,
// each tax recomputed as the PGDAS-D computes it, and the credit per tax
// against what the imported extract declared. Built from the saved items (their
// MONO, ESTABELECIMENTO and ICMSST) and the extracts' activities.
//
// Rules (LC 123/2006 art. 18 §§ 1-A, 1-B, 4º-A; Resolução CGSN 140/2018 art. 25):
// - each sale item falls in one bucket: A neither, B ICMS-ST only, C
//   monophasic only, D both; returns enter as negative items of their bucket;
// - A is keyed in the activity "Sem substituição tributária/...", B, C and D as
//   the parcels of "Com substituição tributária/..." with their qualifiers;
// - the retification keeps the declared revenue: notes short of what the
//   extract declares for an establishment (missing XML files) have the gap
//   keyed as plain resale (A); notes above it are said plainly and the
//   recomputation runs on the notes (the retification raises what is due);
// - per establishment and activity each tax is base x effective rate x share,
//   rounded to cents, the base leaving out the parcels that exclude it (PIS and
//   COFINS not due on C and D, ICMS not on B and D); then summed;
// - credit per tax = declared - recomputed; PIS + COFINS are the federal
//   credit (restitution per PA and DAS), updated by SELIC as the consolidated
//   claim does it; the ICMS credit is the state's, shown apart, never added.
namespace espelho {

inline const QString TITULO = QStringLiteral("ESPELHO DA RETIFICAÇÃO DO PGDAS-D");

// The activities of "Revenda de mercadorias, exceto para o exterior", as the PGDAS-D names them.
inline const QString ATIVIDADE_SEM = QStringLiteral(
    "Revenda de mercadorias, exceto para o exterior - Sem substituição tributária/tributação "
    "monofásica/antecipação com encerramento de tributação");
inline const QString ATIVIDADE_COM = QStringLiteral(
    "Revenda de mercadorias, exceto para o exterior - Com substituição tributária/tributação "
    "monofásica/antecipação com encerramento de tributação");
// The qualifiers to tick on a parcel of "Com".
inline const QString QUALIFICADOR_ICMS = QStringLiteral("ICMS: substituição tributária");
inline const QString QUALIFICADOR_MONO = QStringLiteral("PIS e COFINS: tributação monofásica");

// The marks the mirror prints.
inline const QString FALTAM_XML = QStringLiteral("FALTAM ARQUIVOS XML");
inline const QString NOTAS_ACIMA = QStringLiteral("NOTAS ACIMA DO DECLARADO");
inline const QString SEM_EXTRATO = QStringLiteral("SEM EXTRATO");
// in place of the CNPJ of the items whose document names no establishment
inline const QString SEM_ESTABELECIMENTO = QStringLiteral("NÃO IDENTIFICADO");

// The four buckets of a sale item.
enum class Grupo { A, B, C, D };
inline constexpr int QUANTOS_GRUPOS = 4;
inline constexpr std::array<Grupo, QUANTOS_GRUPOS> GRUPOS = {Grupo::A, Grupo::B, Grupo::C, Grupo::D};
inline int indice(Grupo g) { return static_cast<int>(g); }
inline bool temStIcms(Grupo g) { return g == Grupo::B || g == Grupo::D; }
inline bool monofasico(Grupo g) { return g == Grupo::C || g == Grupo::D; }
// The bucket of an item by its saved MONO and ICMSST ("S" or anything else).
Grupo grupoDe(bool mono, bool stIcms);
// "A", "B", "C", "D"
QString letra(Grupo g);
// "Sem ST/monofásica", "ICMS-ST", "Monofásica", "ICMS-ST e monofásica"
QString descricao(Grupo g);
// Whether the tax is due on the bucket: PIS and COFINS not on C and D, ICMS not on B and D.
bool devido(anexoI::Tributo t, Grupo g);

// One value per tax, in the order of anexoI::TRIBUTOS.
struct Tributos {
    std::array<Decimal, anexoI::QUANTOS_TRIBUTOS> valor{};
    Decimal de(anexoI::Tributo t) const { return valor[anexoI::indice(t)]; }
    Decimal &de(anexoI::Tributo t) { return valor[anexoI::indice(t)]; }
    Decimal total() const;
    Tributos &operator+=(const Tributos &o);
    Tributos operator-(const Tributos &o) const;
};

// A parcel of the activity "Com", with the qualifiers to tick.
struct Parcela {
    Grupo grupo = Grupo::B;
    Decimal valor;
    bool stIcms = false;        // tick ICMS "substituição tributária"
    bool monofasica = false;    // tick PIS and COFINS "tributação monofásica"
};

// One screen of the PGDAS-D to key for an establishment: an activity with its
// revenue and (for "Com") its parcels, and the taxes the PGDAS-D will compute
// on it. A screen is there only when its revenue is above zero.
struct Tela {
    bool comSubstituicao = false;   // "Com" (parcels B, C, D); false: "Sem" (A)
    // an activity of the extract other than the resale of goods in the country
    // (services, export...): the notes do not cover it, it is keyed again as
    // declared and its taxes are the declared ones
    bool mantida = false;
    QString atividade;              // ATIVIDADE_SEM, ATIVIDADE_COM, or the extract's own for a kept one
    Decimal receita;                // the revenue to key: the parcels' sum for "Com"
    QList<Parcela> parcelas;        // B, C, D with value above zero, in that order; empty for "Sem"
    Tributos recalculado;           // per tax, rounded to cents on this activity
};

struct Estabelecimento {
    QString cnpj;                   // 14 characters without the mask; empty: items whose document names no establishment
    // the notes' revenue per bucket, net of returns (returns beyond a bucket's
    // sales are carried to the same bucket of the next months: never below zero)
    std::array<Decimal, QUANTOS_GRUPOS> notas{};
    Decimal notasDe(Grupo g) const { return notas[indice(g)]; }
    Decimal receitaNotas() const;   // A + B + C + D
    bool noExtrato = false;         // the extract lists the establishment
    // "Receita Bruta Informada" of its resale activities ("Revenda de
    // mercadorias, exceto para o exterior"), what the notes stand against; zero when not listed
    Decimal receitaDeclarada;
    Decimal receitaOutras;          // of its other activities, kept as declared
    qint64 itens = 0;               // saved items of the month (returns included)
    // declared - notes: above zero the notes fall short (missing XML files, the
    // gap keyed as A); below zero the notes exceed the declaration
    Decimal lacuna;
    bool faltamNotas() const { return lacuna > Decimal(); }
    bool notasAcima() const { return lacuna < Decimal(); }
    // what to key per bucket: the notes, with the gap added to A when they fall short
    std::array<Decimal, QUANTOS_GRUPOS> chaveado{};
    Decimal chaveadoDe(Grupo g) const { return chaveado[indice(g)]; }
    QList<Tela> telas;              // "Sem" then "Com", those with revenue
    Tributos declarado;             // the sum of the extract's activities of the establishment
    Tributos recalculado;           // the sum of its screens
    Tributos diferenca() const { return declarado - recalculado; }
};

enum class Situacao {
    Apurado,                // computed
    SemExtrato,             // no PGDAS-D extract imported for the period (a typed RBT12 list is not one)
    ExtratoSemAtividades,   // the extract declares revenue but no activity: imported before they were kept, import it again
    ForaDasFaixas,          // the extract's RBT12 is in no bracket of the period's Annex I
    Reimportar,             // items saved before their establishment and ICMS-ST were kept: import the month again
};
// "SEM_EXTRATO", "EXTRATO_SEM_ATIVIDADES", "FORA_DAS_FAIXAS", "REIMPORTAR" (empty for Apurado)
QString codigo(Situacao s);
// The sentence the reports and warnings give for a period not computed, saying what to do.
QString explicacao(Situacao s);

struct Periodo {
    QString anomes;                 // "AAAAMM"
    QString mesAno() const { return Competencia::mesAnoDe(anomes); }
    Situacao situacao = Situacao::SemExtrato;
    bool apurado() const { return situacao == Situacao::Apurado; }

    // of the extract (when there is one)
    bool temExtrato = false;
    Decimal rbt12, rpa;
    std::optional<anexoI::Enquadramento> enquadramento;   // bracket, nominal rate, deduction, effective rate
    QString declaracao;             // the declaration number
    QString das;                    // the DAS number
    QDate vencimento;
    bool pago = false;              // the extract recognises the DAS payment
    QDate dataPagamento;            // when the extract gives it

    // items of the month saved before ESTABELECIMENTO and ICMSST were kept
    qint64 itensSemFatos = 0;
    // items whose document names no establishment of the company, where the
    // extract lists several (with one they are that one's)
    qint64 itensSemEstabelecimento = 0;

    // computed periods only
    QList<Estabelecimento> estabelecimentos;   // the extract's in its order, then those only in the notes (CNPJ order)
    Tributos declarado, recalculado;           // the company's: sums over the establishments
    Tributos diferenca() const { return declarado - recalculado; }
    bool faltamNotas = false;       // some establishment's notes fall short of its declaration
    bool notasAcima = false;        // some establishment's notes exceed it
    Decimal creditoFederal;         // PIS + COFINS differences; below zero the retification raises what is due
    Decimal creditoIcms;            // ICMS difference, the state's credit, apart
    // The month's claim base as every report computes it (basePedido): the
    // monophasic notes net of returns, less what the extract segregated,
    // within its declared revenue; none for a month without monophasic items.
    // The mirror's credit comes from the screens, this one lets a report show
    // the two side by side.
    std::optional<basePedido::Base> basePedido;

    // with the SELIC update (as the consolidated claim does it), of a computed
    // period; a credit not above zero has nothing to update (updated zero)
    QString pagamento;              // "AAAAMM" of the DAS payment: the extract's, else the due date's month
    bool prescrito = false;         // paid more than 60 months before the claim month
    bool atualizado = false;        // the SELIC % was applied
    Decimal selic;                  // SELIC % of the payment for the claim month
    Decimal creditoFederalAtualizado;
};

struct Espelho {
    int projeto = 0;
    QString de, ate;                // "AAAAMM"
    QString selicAte;               // "AAAAMM"; empty: no SELIC update
    QList<Periodo> periodos;        // every month of [de, ate], in order

    // The restitution totals: the credits above zero of the computed periods
    // (with the SELIC update, of those not PRESCRITO). A period whose
    // retification raises what is due is its own DAS to pay, never netted
    // against another period's credit.
    Decimal creditoFederal, creditoIcms;
    Decimal creditoFederalAtualizado;
    bool temPrescrito = false;

    // The SELIC update could not be made (a rate missing from the table, a
    // payment after the claim month): the message says what to do, and the
    // periods carry no SELIC figures.
    QString erroSelic;
};

// The mirror of the project's periods from `de` to `ate` (inclusive), with the
// federal credit updated by SELIC up to `selicAte` when given.
Espelho apura(int projeto, Competencia de, Competencia ate, std::optional<Competencia> selicAte = std::nullopt);

// The warnings of a mirror, one line each: periods without an extract (or to
// import again), missing notes, notes above the declaration, months to import
// again, periods whose retification raises what is due, DAS not paid.
QStringList avisos(const Espelho &e);

// The command line's lines, tab-separated, values as "1.234,56", per period
// in order:
//   EST   MM/AAAA  CNPJ  A  B  C  D  notes' revenue  declared revenue
//   TRIB  MM/AAAA  tax  declared  recomputed  declared - recomputed   (IRPJ, CSLL, COFINS, PIS, CPP, ICMS)
//   CRED  MM/AAAA  federal credit  ICMS credit  [SELIC %  updated federal credit | PRESCRITO]
// a period not computed gives one line instead: its code (SEM_EXTRATO,
// EXTRATO_SEM_ATIVIDADES, FORA_DAS_FAIXAS, REIMPORTAR) and MM/AAAA;
// then TOTAL  federal credit  ICMS credit  [updated federal credit] (the
// restitution totals above). A, B, C, D are the notes' (net of returns), not
// the keyed values; an establishment whose notes fall short has the gap keyed
// as A (the warnings and the report say so). Nothing when the SELIC update
// failed (erroSelic).
QStringList linhasTsv(const Espelho &e);

}
