#pragma once
#include "reports/relatorio.h"

#include <QString>

// The pieces the result by period, the products listing and the consolidated
// claim share: fonts, the money mask, the page-number pair, the professional's
// signature and the page footer.
namespace relatorio {

// Money in every report: two decimals, thousands grouped.
inline const QString MASCARA_VALOR = QStringLiteral("##,##0.00");
// Rates in percent: at least two decimals ("1,00"), up to six when typed so.
inline const QString MASCARA_TAXA = QStringLiteral("##,##0.00####");

Fonte f8(bool negrito = false);
Fonte f10(bool negrito = true);

// The professional's texts of a report; with no PERITO row they keep what
// they had.
struct TextosPerito {
    QString nome;        // page header and signature
    QString registro;    // CONSELHO-UF REGISTRO
    QString categoria;
};
void setaPerito(TextosPerito &t);

// "PÁGINA Nº:" and the page number at the right of a page header, at height y.
void numeroDaPagina(Banda &cabecalho, double y);
// The top of every report's page header: the program's version, the page
// number, the title, "PROJETO Nº:" with `projeto` and "PROFISSIONAL:" with
// the professional's name.
void topoDaPagina(Banda &cabecalho, const QString &titulo, const Controle &projeto, const TextosPerito &perito);
// The project's number beside "PROJETO Nº:": as known, or from the data's column.
Controle numeroDoProjeto(int projeto);
Controle numeroDoProjetoNaColuna(const QString &coluna);
// The signature block under a line at height y: name, category and registration.
void assinatura(Banda &b, double y, const TextosPerito &perito);
void rodape(Banda &b);

// The notes of a report's summary, one control a line from height y down, in
// the italic 8 pt of the notes; a note longer than the band is broken at
// spaces, its next lines indented. Returns the height under the last line.
double notas(Banda &b, double y, const QStringList &notas);

// The case a report is about: the requesting party (the company), its CNPJ
// and the day the report is issued.
struct Caso {
    QString requerente;
    QString cnpj;      // formatted; "NÃO INFORMADO" for a project without one
    QString emissao;   // dd/mm/yyyy of the clock
};
Caso leCaso(int projeto);
// Opens two rows at height y of a page header, moving down what was there:
// "REQUERENTE:" and "CNPJ:", then "PERÍODO:" (when given) and "EMITIDO EM:".
void linhasDoCaso(Banda &cabecalho, double y, const Caso &caso, const QString &periodo = {});

}
