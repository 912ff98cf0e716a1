// One CF-e SAT coupon file through the window's load (the sum and NCM checks of
// each coupon) and import: every failure must reach the user as a message, none
// may crash.
#include "apoio_fuzz.h"
#include "base/erro.h"
#include "import/importacao_nfe.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    QDir().mkpath(apoioFuzz::pasta() + QStringLiteral("/cupom"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho > (1u << 22)) return 0;
    const QString pasta = apoioFuzz::pasta() + QStringLiteral("/cupom");
    apoioFuzz::grava(QStringLiteral("cupom/a.xml"), dados, tamanho);
    Execucao ex;
    ex.threads = 1;
    static const ConjuntoCfop cfops{"5102", "5405", "5403", "5101", "5949"};
    static const RegraModelo regra = regraCfe();
    ModeloArquivos aceitos;
    ModeloItens itens;
    try {
        carregaPasta(pasta, regra, aceitos, ex);
        importaItens(aceitos.carga(), regra, cfops, itens, ex);
        // Every row as the list and the command line show it, the establishment and ICMS-ST too.
        for (const LinhaItem &l : itens.linhas())
            for (int c = 0; c < N_COLUNAS_LISTA; ++c) l.texto(c);
    } catch (const Erro &) {
    }
    return 0;
}
