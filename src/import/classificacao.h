#pragma once
#include "import/itens.h"

#include <QString>
#include <QStringView>
#include <vector>

// Classification of imported items against the monophasic NCM table MONO.

// The text without the blanks (space and control characters) at both ends.
QStringView semBrancos(QStringView texto);

// One row of MONO, every value as text, in table order.
struct LinhaMono {
    QString ncm;
    QString inicio;    // dd/mm/yyyy
    QString termino;   // dd/mm/yyyy or empty: no end
    QString ex;        // EX-TIPI code, tested as stored
    QString excluso;   // "S" or "N", compared exactly
};

// Reads "select NCM,INICIO,TERMINO,EX,EXCLUSO from MONO" once (a null value
// becomes an empty text).
std::vector<LinhaMono> carregarNCM();

// What classifying one item gives.
struct Classificacao {
    Marca marca = Marca::Vazia;   // the new mark (the old one when nothing decided)
    int contador = 0;      // 1..4: which counter moves; 0 none
    bool casou = false;    // some MONO row matched the NCM (in validity or not)
    bool candidato = false;   // the first matching row is in validity
};

// yyyymm of a year-month text; throws ErroConversao unless six digits.
int anoMesItem(QStringView anoMes);
// yyyymm of a dd/mm/yyyy date; throws ErroConversao for any other text.
int anoMesData(QStringView data);

// The MONO rows with an index that finds the first matching row in table order
// without scanning every row: a trie over the trimmed codes, each node keeping
// the first row whose code ends there. The item's NCM is walked once; the
// smallest row number met on the way is the first match.
class TabelaMono {
public:
    TabelaMono() = default;
    explicit TabelaMono(std::vector<LinhaMono> linhas);

    const std::vector<LinhaMono> &linhas() const { return m_linhas; }
    bool vazia() const { return m_linhas.empty(); }

    // Index of the first row in table order whose trimmed NCM is a leading part
    // of `ncm` (an empty code matches every item); -1 when none.
    int primeiraCorrespondencia(QStringView ncm) const;
    // The same by scanning every row in order: the rule itself, kept for checks.
    int primeiraCorrespondenciaVarredura(QStringView ncm) const;

    // Classifies one item: its NCM (untrimmed), year-month (yyyymm) and current
    // mark. Throws ErroConversao when the deciding row has a bad date.
    Classificacao classifica(QStringView ncm, int anoMes, Marca marca) const;

private:
    struct No {
        int primeira = -1;   // first row whose code ends at this node
        std::vector<std::pair<char16_t, int>> filhos;
    };
    // Validity read once per row; a bad date is reported only when the row decides.
    struct Vigencia {
        int inicio = 0, fim = 0;   // yyyymm; fim 0: no end
        bool inicioValido = false, fimValido = false;
    };
    int filho(int no, char16_t c) const;

    std::vector<LinhaMono> m_linhas;
    std::vector<Vigencia> m_vigencias;
    std::vector<No> m_nos;
};
