// The text of a PGDAS-D extract (what poppler gives of the PDF, in reading
// order) read into the figures of the period. Any text must end either in an
// extract or in the reason it was refused, and an extract that is read must
// keep the checks the reader promises.
#include "apoio_fuzz.h"
#include "tables/extrato_pgdas.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    return 0;
}

namespace {

[[noreturn]] void falha(const char *porque, const extratoPgdas::Extrato &e)
{
    std::fprintf(stderr, "%s: PA %02d/%d, declaração %s, RPA %s, monofásica %s\n", porque, e.mes, e.ano,
                 qPrintable(e.declaracao), qPrintable(e.rpa.textoPonto()), qPrintable(e.monofasica.textoPonto()));
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho > (1u << 20)) return 0;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const extratoPgdas::Leitura l = extratoPgdas::le(texto);
    if (l.extrato.has_value() == !l.erro.isEmpty()) {
        std::fprintf(stderr, "an extract and a refusal at once, or neither: \"%s\"\n", qPrintable(l.erro));
        std::abort();
    }
    if (l.extrato) {
        const extratoPgdas::Extrato &e = *l.extrato;
        if (e.mes < 1 || e.mes > 12) falha("month out of range", e);
        if (e.declaracao.size() != 17 || e.declaracao.mid(8, 6) != e.anomes()) falha("declaration not of the period", e);
        if (e.monofasica > e.rpa) falha("monophasic revenue above RPA", e);
        // the establishments' tables: what the reader read of them holds together
        Decimal receita, monofasica;
        bool atividades = false;
        for (const extratoPgdas::Estabelecimento &x : e.estabelecimentos) {
            if (x.cnpj.size() != 14 || x.cnpj.left(8) != e.declaracao.left(8)) falha("establishment of another company", e);
            for (const extratoPgdas::Atividade &a : x.atividades) {
                atividades = true;
                receita += a.receita;
                Decimal soma;
                for (int i = 0; i < 8; ++i) soma += a.tributos[i];
                if (soma != a.tributos[8]) falha("activity's tax table that does not add up", e);
                for (const extratoPgdas::Parcela &p : a.parcelas)
                    if (p.monofasica) monofasica += p.valor;
            }
        }
        if (atividades && receita != e.rpa) falha("activities that do not add up to RPA", e);
        if (monofasica != e.monofasica) falha("monophasic parcels that do not add up to the monophasic revenue", e);
    }
    // each line as the table readers take a single amount
    for (const QStringView linha : QStringView(texto).split(u'\n'))
        extratoPgdas::leValor(linha);
    return 0;
}
