/*
 * Turns a list of column shapes into title, field and total controls for the page bands, an empty
 * table with matching names, and tab-separated text. Total and null-text cells are tied to their
 * controls by the names that nomeTotal and nomeSeNulo build, so both sides must use them. The text
 * path picks the null text itself, while the page control carries seNulo and colunaSeNulo for that
 * choice.
 */
#include "reports/colunas_relatorio.h"

namespace relatorio::colunas {

QString nomeTotal(const QString &campo) { return campo + QStringLiteral("_T"); }
QString nomeSeNulo(const QString &campo) { return campo + QStringLiteral("_SE_NULO"); }

void titulos(std::span<const FormaColuna> formas, Banda &cabecalho, const Titulos &t)
{
    for (const FormaColuna &f : formas) {
        const QStringList linhas = f.titulo.split(u'\n');
        const bool duas = linhas.size() > 1;
        Controle t1 = rotulo(f.x, duas ? t.primeira : t.umaLinha, f.largura, t.altura, linhas[0], t.fonte, f.alinha);
        // the spreadsheet takes the title from the field
        t1.tituloPlanilha = QStringLiteral("-");
        cabecalho.controles << t1;
        if (duas) {
            Controle t2 = rotulo(f.x, t.segunda, f.largura, t.altura, linhas[1], t.fonte, f.alinha);
            t2.tituloPlanilha = QStringLiteral("-");
            cabecalho.controles << t2;
        }
    }
}

void campos(std::span<const FormaColuna> formas, Banda &detalhe, const Campos &c)
{
    for (const FormaColuna &f : formas) {
        Controle k = campo(f.x, c.y, f.largura, c.altura, f.campo, c.fonte, f.alinha, f.mascara);
        k.tituloPlanilha = f.planilha.isEmpty() ? QString(f.titulo).replace(u'\n', u' ') : f.planilha;
        k.seNulo = f.seNulo;
        if (f.temSeNuloDaLinha) k.colunaSeNulo = nomeSeNulo(f.campo);
        detalhe.controles << k;
    }
}

void totais(std::span<const FormaColuna> formas, Banda &resumo, double y, double altura, const Fonte &fonte)
{
    for (const FormaColuna &f : formas) {
        if (!f.temTotal) continue;
        Controle t = agregado(f.x, y, f.largura, altura, nomeTotal(f.campo), Info::Soma, fonte, f.alinha, f.mascara);
        if (f.totalVermelho) t.cor = Qt::red;
        resumo.controles << t;
    }
}

// Names must come in the order in which Colunas::tabela appends its cells: value, total part, null
// text. A field X with both extras gives X, X_T, X_SE_NULO; another order would put cells under
// the wrong names.
TabelaRelatorio tabelaVazia(std::span<const FormaColuna> formas)
{
    QStringList nomes, numericas;
    for (const FormaColuna &f : formas) {
        nomes << f.campo;
        if (!f.texto) numericas << f.campo;
        if (f.temTotal) nomes << nomeTotal(f.campo), numericas << nomeTotal(f.campo);
        if (f.temSeNuloDaLinha) nomes << nomeSeNulo(f.campo);
    }
    return TabelaRelatorio(nomes, numericas);
}

QVariant celulaDaTabela(const Valor &v)
{
    // Text goes in as it is; a null number becomes an invalid QVariant, which keeps it distinct
    // from zero.
    if (!v.numero) return v.t;
    if (v.nulo) return {};
    return v.d.textoPonto(Decimal::CASAS);
}

QString textoDaCelula(const FormaColuna &f, const Valor &v, const QString &seNuloDaLinha)
{
    if (v.numero && v.nulo) return seNuloDaLinha.isEmpty() ? f.seNulo : seNuloDaLinha;
    return mostra(v, f.mascara);
}

// Only trailing empties go, so inner cells keep their position: {"a", "", "b", ""} gives a, tab,
// tab, b. The list is taken by value, so the caller's copy is untouched.
QString juntaLinha(QStringList celulas)
{
    while (!celulas.isEmpty() && celulas.last().isEmpty()) celulas.removeLast();
    return celulas.join(u'\t');
}

}
