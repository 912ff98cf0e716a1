#pragma once
#include "base/dialogos.h"
#include "import/importacao_nfe.h"

#include <QString>
#include <QStringList>
#include <optional>

// A message as one window shows it: a message box when it has a style, else a
// plain message.
struct MensagemJanela {
    QString texto;
    QString titulo;
    std::optional<Estilo> estilo;   // none: a plain message

    void mostra() const;
};

// Everything that tells the import windows (NF-e, NFC-e, CF-e SAT) apart. Each window
// (and the command line) is built from one of these.
struct DescricaoImportacao {
    QString objeto;          // object name of the window
    QString titulo;          // window caption
    QString faixa;           // title band
    QString botaoCarregar;   // caption of the load button
    QStringList rotulosTotais;   // ITENS, gross, monophasic, share, forecast
    QString ultimaColuna;    // title of the invoice-number column
    QString tipo;            // QUIRANTO.TIPO of the saved items
    RegraModelo regra;

    MensagemJanela previaVazia;   // preview of an empty list
    MensagemJanela salvos;        // after a save
    MensagemJanela excluidos;     // after deleting the saved items
    // Item progress on pBAR during the import, and this message once the import
    // went through every accepted file; empty for neither.
    QString importacaoConcluida;
};

DescricaoImportacao descricaoNfe();
DescricaoImportacao descricaoNfce();
// CF-e SAT (model 59): the NF-e window's texts and messages, items saved with TIPO "CFE".
DescricaoImportacao descricaoCfe();
