// The check of a backup archive before a restore: the archive must hold exactly
// the one database entry with a good CRC, and that database must pass the
// engine's integrity check and hold the program's tables. An input that starts
// as an SQLite file is first put into a sound archive, so that the database
// checks see damaged databases too, not only archives the CRC refuses.
#include "apoio_fuzz.h"
#include "base/erro.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"
#include "tools/restauracao.h"

#include <QFile>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho > (1u << 22)) return 0;
    QString zip;
    if (tamanho >= 16 && std::memcmp(dados, "SQLite format 3", 16) == 0) {
        const QString banco = apoioFuzz::grava(QStringLiteral("entrada.db"), dados, tamanho);
        zip = apoioFuzz::pasta() + QStringLiteral("/montado.zip");
        QFile saida(zip);
        try {
            arquivoZip::gravaEntradaUnica(saida, zip, backup::ENTRADA, banco);
        } catch (const Erro &) {
            std::abort();   // writing an archive of a file must not fail
        }
    } else {
        zip = apoioFuzz::grava(QStringLiteral("backup.zip"), dados, tamanho);
    }
    try {
        restauracao::BancoExtraido extraido(zip, apoioFuzz::pasta() + QStringLiteral("/dbquirantor.db"));
    } catch (const Erro &) {
    }
    return 0;
}
