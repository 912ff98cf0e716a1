// One invoice file through the window's load and import (NF-e and NFC-e rules,
// with and without the company's CNPJ)
// and through the folder check of "Correção XML": every failure must reach the
// user as a message, none may crash. A file imported whole is imported again
// as the window does for rows saved without establishment and ICMS-ST: its
// rows must then be in the list once, each with the two facts.
#include "apoio_fuzz.h"
#include "base/erro.h"
#include "import/documentos_lista.h"
#include "import/importacao_nfe.h"
#include "import/verificacao_xml.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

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
            const bool inteira = importaItens(aceitos.carga(), regra, cfops, itens, ex);
            // Every row as the list and the command line show it, the establishment and ICMS-ST too.
            for (const LinhaItem &l : itens.linhas())
                for (int c = 0; c < N_COLUNAS_LISTA; ++c) l.texto(c);
            if (!inteira || itens.quantidade() == 0) continue;
            std::vector<LinhaItem> salvas = itens.linhas();
            atribuiChaves(salvas, 0, aceitos.carga());
            for (LinhaItem &l : salvas) {
                l.icmsSt = IcmsSt::Desconhecido;
                l.estabelecimento.clear();
            }
            const size_t n = salvas.size();
            ModeloItens lista;
            lista.acrescenta(salvas);
            const DocumentosNovos novos = documentosNovos(aceitos.carga(), lista.linhas());
            importaItens(novos.carga, regra, cfops, lista, ex);
            std::vector<LinhaItem> v = lista.linhas();
            atribuiChaves(v, n, novos.carga);
            completaFatos(v, n);
            bool semFatos = false;
            for (const LinhaItem &l : v) semFatos = semFatos || l.icmsSt == IcmsSt::Desconhecido;
            if (v.size() != n || semFatos) {
                std::fprintf(stderr, "read again for its facts: %zu rows of %zu, %s\n", v.size(), n,
                             semFatos ? "some still without them" : "all with them");
                std::abort();
            }
        } catch (const Erro &) {
        }
    }
    try {
        verificaPasta(pasta, ex, false, QStringLiteral("12ABC34501DE35"));
    } catch (const Erro &) {
    }
    return 0;
}
