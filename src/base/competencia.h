#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

// A period of assessment: a month of a year. Every written form a period takes
// is read and written here, and only here:
//   202305       an integer yyyymm (the import's month of a document)
//   "202305"     "AAAAMM", as the database stores it (ANOMES, SELIC)
//   "2023"+"05"  ANO and MES apart (FATURAMENTO, PGDAS, the windows' fields)
//   "05/2023"    "MM/AAAA", as every report and list shows it
//   "2023/05"    "yyyy/mm"
// A year is four digits without a leading zero (1000 to 9999); a month 1 to 12.
// The readers of the fixed forms take no blanks; what the user types in a
// window or a list goes through the readers that say so.
class Competencia {
public:
    static std::optional<Competencia> de(int ano, int mes);
    static std::optional<Competencia> doInteiro(int aaaamm);
    // exactly six digits
    static std::optional<Competencia> doAnoMes(QStringView aaaamm);
    // "MM/AAAA", the month also with one digit ("5/2023")
    static std::optional<Competencia> doMesAno(QStringView mmaaaa);
    // "yyyy/mm", the month also with one digit ("2023/5")
    static std::optional<Competencia> doAnoBarraMes(QStringView aaaamm);
    // ANO and MES as typed: blanks around each dropped, the month with or
    // without its leading zero ("5" and "05" are May), never three digits
    static std::optional<Competencia> digitada(const QString &ano, const QString &mes);
    static std::optional<int> anoDigitado(const QString &ano);
    static std::optional<int> mesDigitado(const QString &mes);

    int ano() const { return m_ano; }
    int mes() const { return m_mes; }

    int inteiro() const { return m_ano * 100 + m_mes; }
    QString anoMes() const;          // "202305"
    QString textoAno() const;        // "2023"
    QString textoMes() const;        // "05"
    QString mesAno() const;          // "05/2023"
    QString anoBarraMes() const;     // "2023/05"

    Competencia seguinte() const { return somaMeses(1); }
    Competencia anterior() const { return somaMeses(-1); }
    Competencia somaMeses(int n) const;
    // months from this one to `ate` (negative when `ate` comes first)
    int mesesAte(Competencia ate) const { return ate.indice() - indice(); }

    friend bool operator==(Competencia, Competencia) = default;
    friend std::strong_ordering operator<=>(Competencia a, Competencia b) { return a.indice() <=> b.indice(); }

    // A stored "AAAAMM" text shown as "MM/AAAA" just as it is, without checking
    // it: the reports print what the database holds.
    static QString mesAnoDe(const QString &aaaamm);

private:
    Competencia(int ano, int mes) : m_ano(ano), m_mes(mes) {}
    int indice() const { return m_ano * 12 + m_mes - 1; }
    int m_ano = 0, m_mes = 0;
};
