#pragma once
#include "import/importacao_nfe.h"
#include "import/subpastas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Check of a folder of invoice files before an import: one row per "*.xml" file
// of the folder (and, when asked, of its subfolders, listed by their relative
// path), with the problem that would change or stop its import. Files already
// moved into a `descartados` folder are never listed again. Each file is read
// once, by the import's reader.

// The problem of a file; the order is the order of the counts.
enum class ProblemaXml {
    Ok,
    Cancelada,
    Duplicada,
    Denegada,
    Homologacao,
    SemProtocolo,
    ItemSemNcm,
    OutroModelo,
    Evento,
    XmlInvalido,
};
constexpr int N_PROBLEMAS = int(ProblemaXml::XmlInvalido) + 1;

// Name of a problem in the counts ("cancelada", "outro modelo", ...).
QString nomeProblema(ProblemaXml p);
// Cancelled, denied and duplicate files go to `descartados`.
bool problemaDescartavel(ProblemaXml p);

struct LinhaVerificacao {
    QString arquivo;    // file name, or path relative to the folder checked
    QString modelo;     // ide/mod
    QString chave;      // access key (of an event: the key it refers to)
    QString numero;     // nNF
    QString emissao;    // dhEmi as dd/mm/yyyy
    QString situacao;   // authorisation status of the protocol, or the kind of event
    QString problema;   // "ok", "cancelada (evento em x.xml)", "duplicada de y.xml", ...
    ProblemaXml tipo = ProblemaXml::Ok;
    // Of an invoice or coupon: whose it is ("venda", "devolução de venda",
    // "compra", "outro emitente", "entrada"), "não conferido" without the
    // company's CNPJ; empty for other files.
    QString documento;
};

using ContagemProblemas = std::array<int, N_PROBLEMAS>;

struct ResultadoVerificacao {
    std::vector<LinhaVerificacao> linhas;
    ContagemProblemas contagem{};
};

// Checks every "*.xml" file of `pasta`, of its subfolders too with `subpastas`
// (progress and pulses through `ex`), telling each document's kind against the
// company's `cnpj` when there is one. An empty folder name asks for one; a
// folder without such files says so.
ResultadoVerificacao verificaPasta(const QString &pasta, const Execucao &ex = {}, bool subpastas = false,
                                   const QString &cnpj = {});

// "N ok, N cancelada(s), ..." of the problems that occur.
QString resumoContagem(const ContagemProblemas &c, int arquivos);

// The rows as CSV for a spreadsheet: UTF-8 with a byte-order mark, ";" between
// fields, CRLF line ends, quotes where a field needs them; a title line first.
QByteArray csvVerificacao(const std::vector<LinhaVerificacao> &linhas);
// Writes it to `caminho` (replaced only once completely written). Throws Erro.
void exportaCsv(const std::vector<LinhaVerificacao> &linhas, const QString &caminho);


struct ResultadoMovimento {
    int movidos = 0;
    QStringList falhas;   // "file: reason"
};
// Moves (never deletes) the cancelled, denied and duplicate files of the rows
// into the subfolder `descartados` of `pasta`, created when missing; a file of
// a subfolder keeps its relative path below it. A name already taken there gets
// " (2)", " (3)"... before its extension: nothing is overwritten. Each file
// that cannot be moved is reported and stays in place.
ResultadoMovimento moveParaDescartados(const QString &pasta, const std::vector<LinhaVerificacao> &linhas);
// The outcome as one message.
QString mensagemMovimento(const ResultadoMovimento &r, const QString &pasta);
