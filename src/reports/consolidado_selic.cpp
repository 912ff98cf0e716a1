#include "reports/consolidado_selic.h"

#include "base/competencia.h"
#include "tables/correcao_selic.h"
#include "tables/pgdas.h"

#include <QSet>
#include <algorithm>

namespace consolidado {

QHash<QString, QString> mesesPagamento(int projeto, const QList<Mes> &meses)
{
    QHash<QString, QString> r;
    for (const Mes &m : meses) {
        // the imported extract's payment when it shows one, else the due date's month
        const std::optional<QDate> pago = pgdas::dataPagamento(projeto, m.anomes);
        r.insert(m.anomes, pago ? pago->toString(QStringLiteral("yyyyMM"))
                                : correcaoSelic::pagamentoPorVencimento(m.anomes));
    }
    return r;
}

namespace {

QString listaMeses(QStringList meses)
{
    std::sort(meses.begin(), meses.end());
    constexpr int MOSTRADOS = 12;
    QStringList t;
    for (int i = 0; i < meses.size() && i < MOSTRADOS; ++i) t << Competencia::mesAnoDe(meses[i]);
    QString r = t.join(QStringLiteral(", "));
    if (meses.size() > MOSTRADOS) r += QStringLiteral(" e mais %1").arg(meses.size() - MOSTRADOS);
    return r;
}

}

bool atualizaPelaSelic(Apuracao &a, const QString &pedido, const QMap<QString, Decimal> &taxas,
                       const QHash<QString, QString> &pagamentos, QString &mensagem)
{
    Apuracao r = a;
    r.selicAte = pedido;
    r.itens = 0;
    r.faturamento = Decimal();
    r.valor = Decimal();
    r.segregada = Decimal();
    r.base = Decimal();
    r.valorAtualizado = Decimal();
    r.temPrescrito = false;
    QSet<QString> faltam;
    for (Mes &m : r.meses) {
        m.pagamento = pagamentos.value(m.anomes, correcaoSelic::pagamentoPorVencimento(m.anomes));
        m.prescrito = correcaoSelic::prescrito(m.pagamento, pedido);
        m.atualizado = false;
        if (m.prescrito) {
            r.temPrescrito = true;
            continue;
        }
        if (!m.temAliquota) continue;
        if (m.pagamento > pedido) {
            mensagem = QStringLiteral("O período %1 tem o pagamento em %2, depois de %3: informe em ATUALIZAR PELA "
                                      "SELIC ATÉ o mês do pedido, igual ou posterior ao pagamento de cada período.")
                           .arg(Competencia::mesAnoDe(m.anomes), Competencia::mesAnoDe(m.pagamento), Competencia::mesAnoDe(pedido));
            return false;
        }
        const correcaoSelic::Percentual p = correcaoSelic::percentual(taxas, m.pagamento, pedido);
        for (const QString &f : p.faltam) faltam.insert(f);
        if (!p.completo()) continue;
        m.atualizado = true;
        m.selic = p.valor;
        m.valorAtualizado = correcaoSelic::atualizado(m.valor, m.selic);
        r.itens += m.itens;
        r.faturamento += m.passos.notas;
        r.valor += m.valor;
        r.segregada += m.passos.segregada;
        r.base += m.passos.base;
        r.valorAtualizado += m.valorAtualizado;
    }
    if (!faltam.isEmpty()) {
        const QStringList lista(faltam.begin(), faltam.end());
        mensagem = (lista.size() == 1 ? QStringLiteral("Falta na Tabela SELIC a taxa de %1")
                                      : QStringLiteral("Faltam na Tabela SELIC as taxas de %1"))
                       .arg(listaMeses(lista))
                   + QStringLiteral(", necessária%1 para atualizar o consolidado até %2. Preencha a tabela em Tabela > "
                                    "Tabela SELIC: BAIXAR TABELA SELIC (série do Banco Central) ou IMPORTAR ARQUIVO "
                                    "(na linha de comando, quiranto-cli selic importar ARQUIVO.csv).")
                         .arg(lista.size() == 1 ? QString() : QStringLiteral("s"), Competencia::mesAnoDe(pedido));
        return false;
    }
    a = std::move(r);
    return true;
}

}
