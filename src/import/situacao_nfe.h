#pragma once
#include "import/itens.h"

#include <QString>
#include <pugixml.hpp>
#include <string>
#include <unordered_set>
#include <vector>

// Status of the documents of a folder: authorised, cancelled, denied, test
// environment, duplicate or without an authorisation protocol. Read from the
// tree the import already parsed (a few direct-child steps, no extra walk).

struct SituacaoDocumento {
    enum class Tipo { Nota, Evento, Outro };
    Tipo tipo = Tipo::Outro;
    std::string chave;               // 44 characters (letters in the issuer's CNPJ); empty when the file has none (of an event: its chNFe)
    std::string tpEvento;            // of an event: its type ("110111" also for the old cancellation)
    int cStat = 0;                   // protNFe/infProt/cStat; 0: no protocol
    bool homologacao = false;        // ide/tpAmb 2: a test document
    bool canceladaNoArquivo = false; // a registered cancellation appended to the invoice
    bool dispensaProtocolo = false;  // a CF-e SAT coupon: the SAT's signature is its authorisation
    std::vector<std::string> cancela;  // keys an event or cancellation file cancels
};

SituacaoDocumento leSituacao(const pugi::xml_document &doc);

enum class Situacao { Ok, SemProtocolo, Cancelada, Denegada, Homologacao, Duplicada };

// What a protocol status (cStat) says of the document: 100/150 authorised,
// 101/151/155 cancelled, 110/301/302/303 denied; 0 is no protocol.
enum class ClasseProtocolo { Nenhum, Autorizada, Cancelada, Denegada, Outra };
ClasseProtocolo classeProtocolo(int cStat);

// Text of the accepted-file list's "situação" column.
QString textoSituacao(Situacao s);
// Whether the import leaves the document out.
bool situacaoExcluida(Situacao s);
bool situacaoExcluida(const QString &texto);

// What cancelled a document: its protocol status, a cancellation appended to
// its own file, or an event file of the folder.
enum class OrigemCancelamento { Nenhuma, Protocolo, NoArquivo, Evento };

struct DecisaoSituacao {
    Situacao situacao = Situacao::Ok;
    int duplicadaDe = -1;   // index of the copy kept, for Duplicada
    OrigemCancelamento cancelamento = OrigemCancelamento::Nenhuma;   // for Cancelada
};

// The invoices of a folder in name order and the keys cancelled by the event
// files found there. A key seen twice keeps one copy: the first that carries
// an authorisation protocol, else the first; the others are Duplicada. The
// copy kept gets the status of its key.
std::vector<DecisaoSituacao> decideSituacoes(const std::vector<SituacaoDocumento> &notas,
                                             const std::unordered_set<std::string> &canceladas);

struct ContagemSituacoes {
    int canceladas = 0;
    int denegadas = 0;
    int homologacao = 0;
    int duplicadas = 0;
    int semProtocolo = 0;

    void conta(Situacao s);
};

// The message after a load; empty when there is nothing to count.
QString mensagemSituacoes(const ContagemSituacoes &c);

// Marks the "situação" of the accepted files (parallel to `documentos`) and
// gives the counts message (empty when nothing was counted).
QString marcaSituacoes(std::vector<ArquivoAceito> &aceitos, const std::vector<SituacaoDocumento> &documentos,
                       const std::unordered_set<std::string> &canceladas);
