// A ZIP archive in the folder of a load with "LER ARQUIVOS ZIP": its listing,
// then every listed entry read into the invoice reader. A damaged archive must
// end in ErroZip (or the reader's Erro for a bad entry), never a crash or a hang.
#include "apoio_fuzz.h"
#include "import/entradas_zip.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    QDir().mkpath(apoioFuzz::pasta() + QStringLiteral("/zip"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho > (1u << 22)) return 0;
    const QString pasta = apoioFuzz::pasta() + QStringLiteral("/zip");
    apoioFuzz::grava(QStringLiteral("zip/a.zip"), dados, tamanho);
    try {
        const QStringList entradas = listaEntradasZip(pasta, false);
        LeitorPasta leitor(pasta);
        for (const QString &e : entradas) {
            try {
                leitor.carrega(DocumentoXml::daThread(), e);
            } catch (const ErroZip &) {
                throw;
            } catch (const Erro &) {
                // a malformed invoice inside a sound archive
            }
        }
    } catch (const Erro &) {
    }
    return 0;
}
