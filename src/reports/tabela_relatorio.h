#pragma once
#include "base/decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Consulta;
class Instrucao;

// The rows a report is built from, copied out of its query so that the pages
// can be drawn after the query is closed. Texts live in one UTF-8 buffer and
// numbers as exact decimals: a million items stay well under the memory of one
// QString per cell.
class TabelaRelatorio {
public:
    TabelaRelatorio() = default;
    // Columns by name; those listed in `numericas` hold numbers (a null cell is
    // kept as null), the others texts.
    TabelaRelatorio(const QStringList &colunas, const QStringList &numericas);

    // Every row of an executed select, columns by the names given above.
    static TabelaRelatorio daConsulta(Consulta &q, const QStringList &colunas, const QStringList &numericas);
    // The same from the engine's own statement, for the listings of every item:
    // the cells are copied without a QVariant each.
    static TabelaRelatorio daInstrucao(Instrucao &q, const QStringList &colunas, const QStringList &numericas);

    int coluna(const QString &nome) const { return m_nomes.indexOf(nome); }
    const QStringList &colunas() const { return m_nomes; }
    bool numerica(int coluna) const { return m_indice[size_t(coluna)] < 0; }
    int linhas() const { return m_linhas; }

    // One row, a value per column in column order.
    void adiciona(const QVariantList &valores);

    QString texto(int linha, int coluna) const;
    Decimal numero(int linha, int coluna) const;
    bool nulo(int linha, int coluna) const;
    // The column's numbers added up, its nulls left out.
    Decimal soma(int coluna) const;
    // Texts compare byte for byte, numbers by value.
    bool igual(int linhaA, int linhaB, int coluna) const;

private:
    QStringList m_nomes;
    // >= 0: position among the text columns; < 0: -1 - position among the numbers
    std::vector<int> m_indice;
    int m_nTextos = 0;
    int m_nNumeros = 0;
    int m_linhas = 0;
    QByteArray m_buffer;
    std::vector<quint32> m_fins;      // end of each text cell in m_buffer
    std::vector<Decimal> m_numeros;
    std::vector<bool> m_nulos;        // one per number cell

    QByteArrayView bruto(int linha, int pos) const;
};
