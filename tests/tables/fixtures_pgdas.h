#pragma once
// PGDAS-D extracts made for the tests: the text as the reference describes it
// (reading order), and the same text written into a PDF with QPdfWriter.
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

namespace fixturesPgdas {

// One parcel of an activity and its qualifier lines.
struct Parcela {
    QString valor;
    QStringList qualificadores;
};

struct Atividade {
    QStringList descricao{QStringLiteral("Revenda de mercadorias, exceto para o exterior - Com substituição tributária/tributação"),
                          QStringLiteral("monofásica/antecipação com encerramento de tributação")};
    QString receita = QStringLiteral("44.114,00");
    // IRPJ CSLL COFINS PIS/Pasep INSS/CPP ICMS IPI ISS Total
    QStringList tributos{QStringLiteral("166,88"), QStringLiteral("106,19"), QStringLiteral("9,87"), QStringLiteral("2,14"),
                         QStringLiteral("1.274,35"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                         QStringLiteral("1.559,43")};
    QList<Parcela> parcelas{
        {QStringLiteral("1.126,00"), {QStringLiteral("Substituição tributária de: ICMS.")}},
        {QStringLiteral("42.988,00"),
         {QStringLiteral("Substituição tributária de: ICMS."), QStringLiteral("Tributação monofásica de: COFINS, PIS.")}}};
};

// An establishment of the company, with its activities.
struct Estabelecimento {
    QString cnpj;                // as printed, "49.046.940/0002-91"
    QList<Atividade> atividades;
    QStringList totais;          // nine values of its totals; its first activity's when empty
};

struct Extrato {
    QString cnpj = QStringLiteral("49.046.940");
    QString mes = QStringLiteral("08"), ano = QStringLiteral("2026");
    int sequencia = 1;
    bool retificadora = false;
    QString apuradoEm = QStringLiteral("10/09/2026 09:58:12");
    QStringList rpa{QStringLiteral("44.114,00"), QStringLiteral("0,00"), QStringLiteral("44.114,00")};
    QStringList rbt12{QStringLiteral("528.600,95"), QStringLiteral("0,00"), QStringLiteral("528.600,95")};
    QStringList rbt12p{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")};
    QStringList rba{QStringLiteral("300.000,00"), QStringLiteral("0,00"), QStringLiteral("300.000,00")};
    // "(RBT12)" on the line after its label, as the reading order gives it
    bool rotuloQuebrado = true;
    bool rbt12pAntes = false;   // the proportional line printed before the RBT12 one
    QList<Atividade> atividades{Atividade{}};
    // empty: one establishment, "<cnpj>/0001-00", with `atividades`
    QList<Estabelecimento> estabelecimentos;
    QStringList totais;          // nine values of the company's tables; the first activity's when empty
    QString das = QStringLiteral("07202625312345678");
    QString vencimento = QStringLiteral("21/09/2026");
    QString pagamento;           // date of the recognised payment; empty: not recognised

    QString declaracao() const
    {
        QString raiz = cnpj;
        raiz.remove(u'.');
        return raiz + ano + mes + QStringLiteral("%1").arg(sequencia, 3, 10, QLatin1Char('0'));
    }

    QStringList linhas() const
    {
        QStringList l;
        l << QStringLiteral("Extrato do Simples Nacional") << QStringLiteral("Gerado em 12/09/2026 14:20:00")
          << QStringLiteral("Apurado em %1").arg(apuradoEm)
          << (retificadora ? QStringLiteral("Apuração Retificadora") : QStringLiteral("Apuração Original"))
          << QStringLiteral("PGDAS-D 2018 Versão 2.2.40") << QStringLiteral("1) Informações do Contribuinte")
          << QStringLiteral("CNPJ Básico: %1 Nome Empresarial: COMERCIO DE TESTE LTDA").arg(cnpj)
          << QStringLiteral("Data de Abertura: 01/03/2015 Regime de Apuração: Competência")
          << QStringLiteral("2) Informações da Apuração %1").arg(declaracao())
          << QStringLiteral("Período de Apuração (PA): %1/%2").arg(mes, ano)
          << QStringLiteral("2.1 Discriminativo de Receitas") << QStringLiteral("Mercado Interno Mercado Externo Total")
          << QStringLiteral("Receita Bruta do PA (RPA) - Competência %1").arg(rpa.join(u' '));
        auto rotulo = [&](const QString &texto, const QString &sigla, const QStringList &v) {
            if (rotuloQuebrado) l << texto << QStringLiteral("(%1) %2").arg(sigla, v.join(u' '));
            else l << QStringLiteral("%1 (%2) %3").arg(texto, sigla, v.join(u' '));
        };
        const QString doze = QStringLiteral("Receita bruta acumulada nos doze meses anteriores ao PA");
        if (rbt12pAntes) rotulo(doze + QStringLiteral(" proporcionalizada"), QStringLiteral("RBT12p"), rbt12p);
        rotulo(doze, QStringLiteral("RBT12"), rbt12);
        if (!rbt12pAntes) rotulo(doze + QStringLiteral(" proporcionalizada"), QStringLiteral("RBT12p"), rbt12p);
        rotulo(QStringLiteral("Receita bruta acumulada no ano-calendário corrente"), QStringLiteral("RBA"), rba);
        rotulo(QStringLiteral("Receita bruta acumulada no ano-calendário anterior"), QStringLiteral("RBAA"),
               {QStringLiteral("480.000,00"), QStringLiteral("0,00"), QStringLiteral("480.000,00")});
        l << QStringLiteral("Limite de receita bruta proporcionalizado 4.800.000,00 4.800.000,00")
          << QStringLiteral("2.2) Receitas Brutas Anteriores (R$)") << QStringLiteral("2.2.1) Mercado Interno")
          << QStringLiteral("08/2025 40.000,00 09/2025 41.000,0010/2025 1.042.000,00")
          << QStringLiteral("2.2.2) Mercado Externo") << QStringLiteral("08/2025 0,00 09/2025 0,00 10/2025 0,00")
          << QStringLiteral("2.3) Folha de Salários Anteriores (R$)") << QStringLiteral("Não se aplica")
          << QStringLiteral("2.4) Fator r") << QStringLiteral("Não se aplica")
          << QStringLiteral("2.5) Valores Fixos (R$)") << QStringLiteral("Não se aplica")
          << QStringLiteral("3) Informações dos Estabelecimentos");
        const QString cab = QStringLiteral("IRPJ CSLL COFINS PIS/Pasep INSS/CPP ICMS IPI ISS Total");
        const QStringList zeros(9, QStringLiteral("0,00"));
        auto tabelas = [&](const QString &bloco, const QStringList &t) {
            l << bloco << QStringLiteral("Valor Informado dos Tributos (R$)") << cab << t.join(u' ')
              << QStringLiteral("Exigibilidade Suspensa (R$)") << cab << zeros.join(u' ')
              << QStringLiteral("Valor Devido dos Tributos (R$)") << cab << t.join(u' ');
        };
        const QList<Estabelecimento> ests =
            estabelecimentos.isEmpty() ? QList<Estabelecimento>{{cnpj + QStringLiteral("/0001-00"), atividades, totais}} : estabelecimentos;
        for (const Estabelecimento &x : ests) {
            l << QStringLiteral("CNPJ Estabelecimento: %1").arg(x.cnpj) << QStringLiteral("Município: CAMPINAS UF: SP")
              << QStringLiteral("Sublimite de receita: 3.600.000,00");
            for (const Atividade &a : x.atividades) {
                l << QStringLiteral("Valor do Débito por Tributo para a Atividade (R$):") << a.descricao
                  << QStringLiteral("Receita Bruta Informada: R$ %1").arg(a.receita) << cab << a.tributos.join(u' ');
                for (int i = 0; i < a.parcelas.size(); ++i)
                    l << QStringLiteral("Parcela %1: R$ %2").arg(i + 1).arg(a.parcelas[i].valor) << a.parcelas[i].qualificadores;
            }
            tabelas(QStringLiteral("Totais do Estabelecimento"), x.totais.isEmpty() ? x.atividades.value(0).tributos : x.totais);
        }
        tabelas(QStringLiteral("4) Total Geral da Empresa"),
                totais.isEmpty() ? ests.value(0).atividades.value(0).tributos : totais);
        l << QStringLiteral("5) Informações sobre DAS Pagos") << QStringLiteral("Não foram identificados DAS pagos");
        if (!das.isEmpty()) {
            l << QStringLiteral("6) Informações sobre DAS Gerado na apuração: %1").arg(declaracao())
              << QStringLiteral("Número: %1 Data de Vencimento: %2").arg(das, vencimento)
              << QStringLiteral("Tributo Principal Multa Juros Total")
              << QStringLiteral("COFINS 9,87 0,00 0,00 9,87") << QStringLiteral("PIS 2,14 0,00 0,00 2,14")
              << QStringLiteral("6.2) Informações da Arrecadação do DAS");
            if (pagamento.isEmpty()) l << QStringLiteral("Não foi reconhecido pagamento até a presente data");
            else l << QStringLiteral("Banco: 001 Data de Arrecadação: %1 Valor Total: 1.559,43").arg(pagamento);
        }
        return l;
    }

    QString texto() const { return linhas().join(u'\n') + u'\n'; }
};

// A company of two establishments in 08/2026 (RBT12 528.600,95, RPA 74.114,00;
// taxes per parcel as the PGDAS-D computes them): the head office with a plain
// resale of 10.000,00 and the reference's ST resale of 44.114,00; the branch
// 49.046.940/0002-91 with 20.000,00 of resale, 12.000,00 monophasic and
// 8.000,00 ST and monophasic, its qualifier and its activity's name wrapped.
inline Extrato duasFiliais()
{
    Atividade sem;
    sem.descricao = {QStringLiteral("Revenda de mercadorias, exceto para o exterior - Sem substituição tributária/tributação"),
                     QStringLiteral("monofásica/antecipação com encerramento de tributação")};
    sem.receita = QStringLiteral("10.000,00");
    sem.tributos = QStringList{"37,83", "24,07", "87,63", "18,98", "288,88", "230,41", "0,00", "0,00", "687,80"};
    sem.parcelas = {};
    Atividade filial;
    filial.descricao = {QStringLiteral("Revenda de mercadorias, exceto para o exterior - Com"),
                        QStringLiteral("substituição tributária/tributação monofásica/antecipação com"),
                        QStringLiteral("encerramento de tributação")};
    filial.receita = QStringLiteral("20.000,00");
    filial.tributos = QStringList{"75,65", "48,15", "0,00", "0,00", "577,75", "276,49", "0,00", "0,00", "978,04"};
    filial.parcelas = {{QStringLiteral("12.000,00"), {QStringLiteral("Tributação monofásica de: COFINS, PIS.")}},
                       {QStringLiteral("8.000,00"),
                        {QStringLiteral("Substituição tributária de: ICMS. Tributação monofásica"), QStringLiteral("de: COFINS, PIS.")}}};
    Extrato e;
    e.rpa = QStringList{"74.114,00", "0,00", "74.114,00"};
    e.estabelecimentos = {
        {QStringLiteral("49.046.940/0001-00"), {sem, Atividade{}},
         QStringList{"204,71", "130,26", "97,50", "21,12", "1.563,23", "230,41", "0,00", "0,00", "2.247,23"}},
        {QStringLiteral("49.046.940/0002-91"), {filial}, {}}};
    e.totais = QStringList{"280,36", "178,41", "97,50", "21,12", "2.140,98", "506,90", "0,00", "0,00", "3.225,27"};
    return e;
}

// The lines drawn one under the other on A4 pages, as a text PDF.
inline bool gravaPdf(const QString &caminho, const QStringList &linhas)
{
    QPdfWriter w(caminho);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(72);
    w.setPageMargins(QMarginsF(30, 30, 30, 30));
    QPainter p(&w);
    if (!p.isActive()) return false;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    f.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(f);
    const int altura = 11;
    const int porPagina = (w.height() - 10) / altura;
    int y = 0;
    for (const QString &l : linhas) {
        if (y >= porPagina) {
            w.newPage();
            y = 0;
        }
        p.drawText(0, (y + 1) * altura, l);
        ++y;
    }
    return p.end();
}

inline bool gravaPdf(const QString &caminho, const Extrato &e) { return gravaPdf(caminho, e.linhas()); }

}
