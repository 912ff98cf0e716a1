// The monophasic table reader: the RFC 4180 splitter, the code-page guess and
// the checks of each line. Bad input must end in ErroArquivo, never a crash.
#include "apoio_fuzz.h"
#include "tables/csv_mono.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    try {
        const QList<LinhaArquivoMono> linhas = leConteudoMono(bytes, QStringLiteral("fuzz.csv"));
        // what the reader promises of every line it lets through
        for (const auto &l : linhas)
            if (l.ncm.isEmpty() || (l.excluso != QLatin1String("S") && l.excluso != QLatin1String("N"))
                || confereVigencia(l.inicio, l.termino) != ProblemaVigencia::Nenhum)
                std::abort();
    } catch (const Erro &) {
    }
    try {
        leCsv(paraUtf8(bytes), ',');
    } catch (const Erro &) {
    }
    return 0;
}
