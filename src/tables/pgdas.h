#pragma once
#include "base/decimal.h"
#include "tables/extrato_pgdas.h"
#include "tables/rbt12.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Table PGDAS: per project and period, the RBT12 that gives the month's rates,
// read from the company's PGDAS-D extract (with the revenue it already declared
// as monophasic and its DAS) or typed as a list.
namespace pgdas {

inline const QString ORIGEM_EXTRATO = QStringLiteral("E");
inline const QString ORIGEM_LISTA = QStringLiteral("L");

struct Registro {
    QString ano, mes;            // "2026", "08"
    QString origem;              // ORIGEM_EXTRATO or ORIGEM_LISTA
    Decimal rbt12;
    // of an extract only
    Decimal rpa, monofasica;
    QString declaracao;
    int sequencia = 0;
    bool retificadora = false;
    QString das;
    QDate vencimento;
    bool pago = false;
    QDate dataPagamento;
    QString arquivo;
    // what the extract declared per establishment and activity (PGDAS_ATIVIDADE,
    // PGDAS_PARCELA); empty for a list, or an extract saved before they were kept
    QList<extratoPgdas::Estabelecimento> estabelecimentos;

    QString anomes() const { return ano + mes; }
    bool ehExtrato() const { return origem == ORIGEM_EXTRATO; }
};
Registro doExtrato(const extratoPgdas::Extrato &e, const QString &arquivo);

// The project's rows by "AAAAMM" (empty when the table is missing).
QMap<QString, Registro> doProjeto(int projeto);

// The day the DAS of the period was paid, when an imported extract gives it;
// nothing otherwise (no extract, payment not recognised, no table).
std::optional<QDate> dataPagamento(int projeto, const QString &anomes);

// Files to read: each folder gives its *.pdf files (name order), each file is taken as given.
QStringList arquivosPdf(const QStringList &caminhos);

struct Recusa {
    QString arquivo, motivo;
};
// What a set of files gave: per period the extract that stands (the highest
// sequence of the declaration number, in whatever order the files came).
struct Lote {
    QMap<QString, Registro> periodos;
    QList<Recusa> recusados;
    int lidos = 0;       // files read as extracts
    int superados = 0;   // older declarations of a period met in the same set
};
// Reads the files; `aCada` is told the number of files done after each one.
// With the company's CNPJ `raiz` (its first eight characters) an extract of
// another root is refused, named, before it can stand for any period.
Lote leArquivos(const QStringList &arquivos, const std::function<void(int)> &aCada = {},
                const QString &raiz = {});
// A set made of an RBT12 list.
Lote daLista(const QList<rbt12::LinhaLista> &linhas);

// What saving a set would do, checked against the database before anything is written.
struct Acao {
    enum Tipo { Novo, Substitui, Repete, MantemMaisRecente, MantemExtrato };
    Tipo tipo = Novo;
    Registro registro;
    // the rates: none when the RBT12 is in no bracket; the stored ones when they differ
    std::optional<rbt12::Partilha> partilha;
    bool temAliquota = false, aliquotaDifere = false;
    Decimal pisAtual, cofinsAtual;
    bool grava() const { return tipo == Novo || tipo == Substitui || tipo == Repete; }
};
struct Plano {
    int projeto = 0;
    QList<Acao> acoes;   // period order
    QList<Recusa> recusados;
    int lidos = 0, superados = 0;
    bool lista = false;
    // the periods whose stored rates differ from the RBT12's, one line each
    QStringList divergencias() const;
};
Plano planeja(int projeto, const Lote &lote, bool lista = false);

struct Resumo {
    int novos = 0, substituidos = 0, repetidos = 0, mantidos = 0, comExtrato = 0;
    int aliquotasNovas = 0, aliquotasSubstituidas = 0, aliquotasMantidas = 0;
    QStringList foraDasFaixas;   // "MM/AAAA"
    QList<Recusa> recusados;
    int lidos = 0, superados = 0;
    // the summary the window shows
    QString texto(bool lista = false) const;
};
// Writes the plan in one transaction; rates that differ are replaced only with `substituir`.
Resumo executa(const Plano &plano, bool substituir);


}
