#pragma once
#include "base/plataforma.h"
#include "import/itens.h"
#include "import/leitura_documento.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <unordered_set>

// Loading a folder of invoice files and importing their sales items, shared by
// the import windows and the command line. Messages go through the installed
// dialog service; errors the import does not handle are thrown (Erro) for the
// caller's action boundary to report.

// What differs between the invoice models.
struct RegraModelo {
    QString modelo;                 // text of ide/mod that is accepted
    bool somaAcrescimos = true;     // value also adds vFrete, vSeg and vOutro
    QString semArquivos;            // load found no file of the model
    QString modeloDiferente;        // a listed file changed model before the import
    // CF-e SAT layout (cupom_sat.h): ide/dEmi and ide/nCFe, value vItem, NCM
    // optional; the load counts the items without NCM and the coupons whose
    // items do not add up to vCFe.
    bool cupom = false;
};
RegraModelo regraNfe();
RegraModelo regraNfce();
RegraModelo regraCfe();

namespace textosImportacao {
inline const QString INFORME_PASTA = QStringLiteral("Informe a pasta que possui os xml");
inline const QString ERRO_ARQUIVO = QStringLiteral("erro neste arquivo ");
inline const QString SEM_ARQUIVOS_ANALISAR = QStringLiteral("Não existe arquivos para analisar.");
inline const QString CAPTION = QStringLiteral("Quiranto 1.0");
}

// Hooks of a long action: progress of the load and a periodic pulse (about every
// 40 ms) in which a window repaints.
struct Execucao {
    std::function<void(int posicao, int maximo)> progresso;
    std::function<void()> pulso;
    // Import only: the number of rows appended so far, each time rows reach the list.
    std::function<void(int itens)> progressoItens;
    int threads = 0;   // 0: one per core
};

using ConjuntoCfop = std::unordered_set<std::string>;

// What the load read of each accepted file, so that the import need not read
// it again: the document's number and month and every product line whatever its
// CFOP (the sales CFOPs are the import's to apply), each ready to become a row or
// holding the message reading it as a sale stops with. Texts are kept as the
// file's UTF-8, one buffer per file; the import makes the rows' texts of them.
// The import that takes a file's rows frees its record: a later import of the
// same load reads that file again.
struct LidosDaCarga {
    struct Produto {
        Decimal valor;
        size_t inicio = 0;       // code, description and NCM follow each other in `textos`
        size_t nCodigo = 0, nDescricao = 0, nNcm = 0;
        qint32 cfop = -1;        // in `cfops`; -1: the line has no CFOP, which stops the import
        qint32 erro = -1;        // in the file's `erros`: the message this sales line stops with
        IcmsSt icmsSt = IcmsSt::Nao;
    };
    struct Arquivo {
        bool lido = false;                  // false: the import reads the file itself
        bool falha = false;                 // the file stops the import before any line,
        bool modeloDiferente = false;
        int anoMes = 0;
        plataforma::Assinatura assinatura;  // of the file (an entry: its archive) as it was read
        QString numero;
        // issuer and recipient (CNPJ, else CPF): the establishment follows from
        // them and the document's kind
        std::string emitente, destinatario;
        std::string textos;
        std::vector<Produto> produtos;      // in document order, up to one without CFOP
        std::vector<QString> erros;         // the file's own message first when `falha`
    };
    // The rule the files were read with; another one makes the import read them itself.
    QString modelo;
    bool somaAcrescimos = true;
    bool cupom = false;
    std::vector<std::string> cfops;   // the codes the lines carry, each once
    std::vector<Arquivo> arquivos;    // one per accepted file, in list order
};

// The files of a folder matching "*.xml" in any letter case, by name.

QStringList listaArquivosXml(const QString &pasta, const OpcoesPasta &op = {});

// Load: starts `aceitos` over as a load of `pasta` with `op` and lists the files
// whose last ide is of the rule's model. Stops at the first file that cannot be
// examined. An empty folder name leaves `aceitos` as it was. With the company's
// `cnpj` (14 characters) each document is told a sale, a sales return or no
// sale of it (import/tipo_documento.h); without one every document is a sale,
// with one warning.
void carregaPasta(const QString &pasta, const RegraModelo &regra, ModeloArquivos &aceitos,
                  const Execucao &ex = {}, const OpcoesPasta &op = {}, const QString &cnpj = {});

// The sales CFOP codes as stored, read with one statement.
ConjuntoCfop leCfopsVenda();

// Import: appends to `itens` one row per sales product line of the files the
// load accepted, read from the load's folder, in file then document order; a
// sales return's lines enter with a negative value. The lines left out for
// their CFOP are counted in one message. Rows appended before a failure stay. True when the loop went through every accepted
// file; false when there was nothing to import or a file changed model (both
// already told to the user).
bool importaItens(const CargaPasta &carga, const RegraModelo &regra, const ConjuntoCfop &cfops,
                  ModeloItens &itens, const Execucao &ex = {});
// The same, reading the sales CFOPs from the database once.
bool importaItens(const CargaPasta &carga, const RegraModelo &regra, ModeloItens &itens,
                  const Execucao &ex = {});
