#include "import/previa.h"

#include "base/erro.h"
#include "app/u_dm.h"
#include "base/desoneracao.h"
#include "base/formatos.h"
#include "tables/aliquotas.h"

#include <QHash>
#include <vector>

namespace {

// Candidates of one month and that month's rates.
struct Mes {
    int anoMes = 0;  // yyyymm
    Decimal taxa;    // PIS + COFINS, in percent
    Decimal soma;    // values of the month's candidates
};

class Meses {
public:
    explicit Meses(int projeto) : m_projeto(projeto) {}

    Mes &de(int anoMes)
    {
        // Rows of one invoice share their year-month: most look-ups stop here.
        if (m_ultimo >= 0 && m_meses[size_t(m_ultimo)].anoMes == anoMes) return m_meses[size_t(m_ultimo)];
        const auto it = m_indice.constFind(anoMes);
        if (it != m_indice.constEnd()) {
            m_ultimo = *it;
        } else {
            m_meses.push_back({anoMes, taxaDoMes(anoMes), Decimal()});
            m_ultimo = int(m_meses.size()) - 1;
            m_indice.insert(anoMes, m_ultimo);
        }
        return m_meses[size_t(m_ultimo)];
    }

    const std::vector<Mes> &todos() const { return m_meses; }

private:
    Decimal taxaDoMes(int anoMes)
    {
        // ANO and MES are compared as the texts the items carried: four and two digits.
        const QString texto = QStringLiteral("%1").arg(anoMes, 6, 10, QLatin1Char('0'));
        const std::optional<aliquotas::Taxas> t = aliquotas::doMes(m_projeto, texto.left(4), texto.mid(4, 2));
        return t ? t->pis + t->cofins : Decimal();
    }

    int m_projeto;
    std::vector<Mes> m_meses;
    QHash<int, int> m_indice;
    int m_ultimo = -1;
};

// Tells the views about the marks however the pass ends.
struct AvisoMarcas {
    ModeloItens &itens;
    ~AvisoMarcas() { itens.marcasAlteradas(); }
};

}

ResultadoPrevia calculaPrevia(ModeloItens &itens, const TabelaMono &tabela, int projeto)
{
    ResultadoPrevia r;
    Meses meses(projeto);
    std::vector<LinhaItem> &linhas = itens.linhasParaAlterar();
    const AvisoMarcas aviso{itens};
    for (LinhaItem &l : linhas) {
        const Classificacao c = tabela.classifica(l.ncm, l.anoMes, l.manual ? Marca::NaoClassificado : l.marca);
        if (c.casou) r.casou = true;
        if (l.manual) {
            // The user's decision stands: a "Sim" counts as monophasic whatever
            // the table says, a "Não" stays out.
            if (l.marca == Marca::SalvaSim) l.marca = Marca::Mono;
            if (l.marca == Marca::Mono) {
                ++r.contadores[0];
                r.mono += l.valor;
                meses.de(l.anoMes).soma += l.valor;
            }
        } else {
            l.marca = c.marca;
            if (c.contador > 0) ++r.contadores[size_t(c.contador - 1)];
            if (c.candidato) {
                r.mono += l.valor;
                meses.de(l.anoMes).soma += l.valor;
            }
        }
        r.bruto += l.valor;
    }
    r.itens = int(linhas.size());

    // Each month's amount whole, so the forecast is rounded to cents once, from
    // the sum (exact while a month's rate has at most five decimals).
    Decimal economia;
    for (const Mes &m : meses.todos()) economia += valorADesonerar(m.soma, m.taxa, Decimal::CASAS);
    r.economiaZero = economia.ehZero();
    r.economia = economia.arredondado(2);
    return r;
}

TotaisPrevia textosDaPrevia(const ResultadoPrevia &r)
{
    TotaisPrevia t;
    const QString agrupado = QStringLiteral("#,###0.00");
    t.itens = QString::number(r.itens);
    t.bruto = formatos::formata(agrupado, r.bruto);
    t.mono = formatos::formata(agrupado, r.mono);
    // The share rounded once from the exact quotient; a zero gross total shows 0,00.
    const Decimal percentual = r.mono.multiplicaDivide(Decimal::deInteiro(100), r.bruto, 2);
    t.percentual = formatos::formata(agrupado, percentual);
    t.economia = formatos::formata(QStringLiteral("####0.00"), r.economia);
    for (size_t i = 0; i < 4; ++i) t.contadores[i] = QStringLiteral("(%1)").arg(r.contadores[i]);
    return t;
}

QString mensagemDaPrevia(const ResultadoPrevia &r)
{
    if (!r.casou) return textosPrevia::SEM_CORRESPONDENCIA;
    if (r.contadores[0] == 0) return textosPrevia::SEM_OCORRENCIA;
    if (r.economiaZero) return textosPrevia::SEM_ALIQUOTAS;
    return {};
}
