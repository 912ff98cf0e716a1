#pragma once
#include "base/decimal.h"
#include "base/erro.h"
#include "tables/csv_selic.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>

// Table SELIC: the monthly SELIC rates (% a.m., Banco Central series SGS 4390)
// that update a claim. Months come from the Banco Central's series, from a file
// or typed as corrections (DIGITADO "S").
namespace selic {

inline const QString NOME_TABELA = QStringLiteral("SELIC");
inline const QString MSG_ARQUIVO_RECUSADO = QStringLiteral("O arquivo não foi importado; nada foi alterado.");
inline const QString MSG_DOWNLOAD_FALHOU = QStringLiteral("Não foi possível baixar a tabela SELIC; nada foi alterado.");

struct Registro {
    qint64 id = 0;
    QString anomes;      // "AAAAMM"
    Decimal taxa;
    QString digitado;    // "S" typed, "N" loaded
};

// A rate as the window and the command line show it: two to four decimals.
QString formataTaxa(Decimal taxa);

// Every month in month order.
QList<Registro> lista();
// The rates by month, for one report.
QMap<QString, Decimal> taxas();

enum class Resultado { Salvo, MesInvalido, TaxaInvalida, MesRepetido };
QString mensagem(Resultado r);
// A typed correction: updates row `id` or inserts when `id` is 0. The month is
// "MM/AAAA", the rate with a decimal comma; a month another row has is refused.
Resultado salva(qint64 id, const QString &mesAno, const QString &taxa);
void exclui(qint64 id);

using Progresso = std::function<void(int feitas, int total)>;
// Writes every month of the list in one transaction: a month already in the
// table takes the new rate, the others are added, months not in the list stay.
int importa(const QList<LinhaSelic> &linhas, const Progresso &progresso = {});
// Reads and checks the whole file first, then imports it.
int importaArquivo(const QString &caminho, const Progresso &progresso = {});

// The Banco Central's public series. QUIRANTO_SELIC replaces the address
// (mirrors, tests), as QUIRANTO_SITE does the site's.
namespace fonte {
inline const QString OFICIAL = QStringLiteral("https://api.bcb.gov.br");
inline const QString CAMINHO = QStringLiteral("/dados/serie/bcdata.sgs.4390/dados");
QString endereco();
// The series from January nine years back to `hoje` (the API answers at most
// ten years at a time), as CSV.
QUrl url(const QDate &hoje);
// The months of a download that are closed by `hoje`: the current month is
// partial until it ends.
QList<LinhaSelic> fechados(const QList<LinhaSelic> &linhas, const QDate &hoje);
}

}
