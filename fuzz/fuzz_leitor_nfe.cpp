// One invoice file through the window's load and import (NF-e and NFC-e rules,
// with and without the company's CNPJ)
// and through the folder check of "Correção XML": every failure must reach the
// user as a message, none may crash.
#include "apoio_fuzz.h"
#include "base/erro.h"
#include "import/importacao_nfe.h"
#include "import/verificacao_xml.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    QDir().mkpath(apoioFuzz::pasta() + QStringLiteral("/nota"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho > (1u << 22)) return 0;
    const QString pasta = apoioFuzz::pasta() + QStringLiteral("/nota");
    apoioFuzz::grava(QStringLiteral("nota/a.xml"), dados, tamanho);
    Execucao ex;
    ex.threads = 1;
    const ConjuntoCfop cfops{"5102", "6102", "5405", "5403", "6403", "5116", "5101", "6101", "6108"};
    // Without a company and as the sales of one (the issuer, recipient and
    // return CFOPs are read then).
    for (const QString &cnpj : {QString(), QStringLiteral("12ABC34501DE35")})
    for (const RegraModelo &regra : {regraNfe(), regraNfce()}) {
        ModeloArquivos aceitos;
        ModeloItens itens;
        try {
            carregaPasta(pasta, regra, aceitos, ex, {}, cnpj);
            importaItens(aceitos.carga(), regra, cfops, itens, ex);
            // Every row as the list and the command line show it.
            for (const LinhaItem &l : itens.linhas()) l.textos();
        } catch (const Erro &) {
        }
    }
    try {
        verificaPasta(pasta, ex, false, QStringLiteral("12ABC34501DE35"));
    } catch (const Erro &) {
    }
    return 0;
}
