#include "tables/pgdas.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "base/erro.h"
#include "base/formatos.h"
#include "tables/aliquotas.h"
#include "tables/texto_pdf.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace pgdas {

namespace {

const QString ISO = QStringLiteral("yyyy-MM-dd");

QString numero(Decimal d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

QVariant dataBanco(const QDate &d) { return d.isValid() ? QVariant(d.toString(ISO)) : QVariant(QString()); }

// The columns of PGDAS_ATIVIDADE in the order of an activity's taxes.
const std::array<QString, 9> &colunasTributos()
{
    static const std::array<QString, 9> r = {
        QStringLiteral("IRPJ"), QStringLiteral("CSLL"), QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("CPP"),
        QStringLiteral("ICMS"), QStringLiteral("IPI"),  QStringLiteral("ISS"),    QStringLiteral("TOTAL")};
    return r;
}

// The stored rows of one period of FATURAMENTO: none, or the rates the reports
// read (the row saved last).
struct AliquotaGravada {
    bool existe = false;
    Decimal pis, cofins;
};

QHash<QString, AliquotaGravada> aliquotasGravadas(int projeto)
{
    QHash<QString, AliquotaGravada> r;
    const QHash<QString, aliquotas::Taxas> taxas = aliquotas::porMes(projeto);
    for (auto it = taxas.cbegin(); it != taxas.cend(); ++it) r.insert(it.key(), {true, it->pis, it->cofins});
    return r;
}

}

Registro doExtrato(const extratoPgdas::Extrato &e, const QString &arquivo)
{
    Registro r;
    r.ano = QStringLiteral("%1").arg(e.ano, 4, 10, QLatin1Char('0'));
    r.mes = QStringLiteral("%1").arg(e.mes, 2, 10, QLatin1Char('0'));
    r.origem = ORIGEM_EXTRATO;
    r.rbt12 = e.rbt12;
    r.rpa = e.rpa;
    r.monofasica = e.monofasica;
    r.declaracao = e.declaracao;
    r.sequencia = e.sequencia;
    r.retificadora = e.retificadora;
    r.das = e.das;
    r.vencimento = e.vencimento;
    r.pago = e.pagamentoReconhecido;
    r.dataPagamento = e.dataPagamento;
    r.arquivo = arquivo;
    r.estabelecimentos = e.estabelecimentos;
    return r;
}

namespace {

// The extracts' activities and parcels of the project, into their periods' rows.
void carregaAtividades(int projeto, QMap<QString, Registro> &registros)
{
    QHash<qint64, QList<extratoPgdas::Parcela>> parcelas;
    Consulta p(QStringLiteral("select P.ATIVIDADE, P.NUMERO, P.VALOR, P.ST_ICMS, P.MONO, P.QUALIFICACAO "
                              "from PGDAS_PARCELA P join PGDAS_ATIVIDADE A on A.ID = P.ATIVIDADE "
                              "where A.PROJETO = :PROJETO order by P.ATIVIDADE, P.ID"));
    p.bind(QStringLiteral("PROJETO"), projeto).executa();
    while (p.proximo()) {
        extratoPgdas::Parcela x;
        x.numero = p.valor(QStringLiteral("NUMERO")).toInt();
        x.valor = p.decimal(QStringLiteral("VALOR"));
        x.stIcms = p.texto(QStringLiteral("ST_ICMS")) == QLatin1String("S");
        x.monofasica = p.texto(QStringLiteral("MONO")) == QLatin1String("S");
        x.qualificacao = p.texto(QStringLiteral("QUALIFICACAO"));
        parcelas[p.valor(QStringLiteral("ATIVIDADE")).toLongLong()] << x;
    }
    Consulta a(QStringLiteral("select * from PGDAS_ATIVIDADE where PROJETO = :PROJETO order by ANO, MES, ORDEM, ID"));
    a.bind(QStringLiteral("PROJETO"), projeto).executa();
    while (a.proximo()) {
        const auto r = registros.find(a.texto(QStringLiteral("ANO")) + a.texto(QStringLiteral("MES")));
        if (r == registros.end() || !r->ehExtrato()) continue;
        extratoPgdas::Atividade x;
        x.descricao = a.texto(QStringLiteral("ATIVIDADE"));
        x.receita = a.decimal(QStringLiteral("RECEITA"));
        for (int i = 0; i < int(colunasTributos().size()); ++i) x.tributos[i] = a.decimal(colunasTributos()[i]);
        x.parcelas = parcelas.value(a.valor(QStringLiteral("ID")).toLongLong());
        // establishments in the order their first activity came in the extract
        const QString cnpj = a.texto(QStringLiteral("ESTABELECIMENTO"));
        auto e = std::find_if(r->estabelecimentos.begin(), r->estabelecimentos.end(),
                              [&](const extratoPgdas::Estabelecimento &y) { return y.cnpj == cnpj; });
        if (e == r->estabelecimentos.end()) {
            r->estabelecimentos << extratoPgdas::Estabelecimento{cnpj, {}};
            e = r->estabelecimentos.end() - 1;
        }
        e->atividades << x;
    }
}

}

QMap<QString, Registro> doProjeto(int projeto)
{
    QMap<QString, Registro> r;
    Consulta q(QStringLiteral("select ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, SEQUENCIA, RETIFICADORA, "
                              "DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO, ARQUIVO from PGDAS where PROJETO = :PROJETO"));
    q.bind(QStringLiteral("PROJETO"), projeto).executa();
    while (q.proximo()) {
        Registro x;
        x.ano = q.texto(QStringLiteral("ANO"));
        x.mes = q.texto(QStringLiteral("MES"));
        x.origem = q.texto(QStringLiteral("ORIGEM"));
        x.rbt12 = q.decimal(QStringLiteral("RBT12"));
        x.rpa = q.decimal(QStringLiteral("RPA"));
        x.monofasica = q.decimal(QStringLiteral("MONOFASICA"));
        x.declaracao = q.texto(QStringLiteral("DECLARACAO"));
        x.sequencia = q.valor(QStringLiteral("SEQUENCIA")).toInt();
        x.retificadora = q.texto(QStringLiteral("RETIFICADORA")) == QLatin1String("S");
        x.das = q.texto(QStringLiteral("DAS"));
        x.vencimento = QDate::fromString(q.texto(QStringLiteral("VENCIMENTO")), ISO);
        x.pago = q.texto(QStringLiteral("PAGO")) == QLatin1String("S");
        x.dataPagamento = QDate::fromString(q.texto(QStringLiteral("DATA_PAGAMENTO")), ISO);
        x.arquivo = q.texto(QStringLiteral("ARQUIVO"));
        r.insert(x.anomes(), x);
    }
    carregaAtividades(projeto, r);
    return r;
}

std::optional<QDate> dataPagamento(int projeto, const QString &anomes)
{
    if (anomes.size() != 6) return std::nullopt;
    Consulta q(QStringLiteral("select DATA_PAGAMENTO from PGDAS where PROJETO = :PROJETO and ANO = :ANO and MES = :MES "
                              "and ORIGEM = 'E' and PAGO = 'S'"));
    q.bind(QStringLiteral("PROJETO"), projeto)
        .bind(QStringLiteral("ANO"), anomes.left(4))
        .bind(QStringLiteral("MES"), anomes.mid(4, 2))
        .executa();
    if (!q.proximo()) return std::nullopt;
    const QDate d = QDate::fromString(q.texto(QStringLiteral("DATA_PAGAMENTO")), ISO);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QStringList arquivosPdf(const QStringList &caminhos)
{
    QStringList r;
    QCollator ordem(QLocale::c());
    ordem.setNumericMode(true);
    for (const QString &c : caminhos) {
        const QFileInfo fi(c);
        if (!fi.isDir()) {
            r << c;
            continue;
        }
        QStringList nomes = QDir(c).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF"), QStringLiteral("*.Pdf")},
                                              QDir::Files | QDir::NoDotAndDotDot);
        nomes.removeDuplicates();
        std::sort(nomes.begin(), nomes.end(), [&](const QString &a, const QString &b) { return ordem.compare(a, b) < 0; });
        for (const QString &n : nomes)
            if (!n.startsWith(u'.')) r << QDir(c).filePath(n);
    }
    return r;
}

namespace {

// The later declaration of a period: the higher sequence; the same sequence twice
// keeps the first one met.
void junta(Lote &l, const Registro &r)
{
    auto it = l.periodos.find(r.anomes());
    if (it == l.periodos.end()) {
        l.periodos.insert(r.anomes(), r);
        return;
    }
    ++l.superados;
    if (r.sequencia > it->sequencia) *it = r;
}

}

namespace {
QString raizFormatada(const QString &r) { return r.left(2) + u'.' + r.mid(2, 3) + u'.' + r.mid(5, 3); }
}

Lote leArquivos(const QStringList &arquivos, const std::function<void(int)> &aCada, const QString &raiz)
{
    Lote l;
    for (int i = 0; i < arquivos.size(); ++i) {
        const QString &a = arquivos[i];
        const QString nome = QDir::toNativeSeparators(a);
        try {
            const extratoPgdas::Leitura x = extratoPgdas::le(textoPdf::le(a));
            // The declaration number opens with the CNPJ root it was made for.
            if (x.extrato && !raiz.isEmpty() && x.extrato->declaracao.left(8).toUpper() != raiz) {
                l.recusados << Recusa{nome, QStringLiteral("extrato de outra empresa (CNPJ básico %1; o do projeto é %2)")
                                                .arg(raizFormatada(x.extrato->declaracao.left(8)), raizFormatada(raiz))};
            } else if (x.extrato) {
                ++l.lidos;
                junta(l, doExtrato(*x.extrato, QFileInfo(a).fileName()));
            } else {
                l.recusados << Recusa{nome, x.erro};
            }
        } catch (const Erro &e) {
            l.recusados << Recusa{nome, e.texto()};
        }
        if (aCada) aCada(i + 1);
    }
    return l;
}

Lote daLista(const QList<rbt12::LinhaLista> &linhas)
{
    Lote l;
    for (const rbt12::LinhaLista &x : linhas) {
        Registro r;
        r.ano = QStringLiteral("%1").arg(x.ano, 4, 10, QLatin1Char('0'));
        r.mes = QStringLiteral("%1").arg(x.mes, 2, 10, QLatin1Char('0'));
        r.origem = ORIGEM_LISTA;
        r.rbt12 = x.rbt12;
        l.periodos.insert(r.anomes(), r);
        ++l.lidos;
    }
    return l;
}


Plano planeja(int projeto, const Lote &lote, bool lista)
{
    Plano p;
    p.projeto = projeto;
    p.recusados = lote.recusados;
    p.lidos = lote.lidos;
    p.superados = lote.superados;
    p.lista = lista;
    const QMap<QString, Registro> gravados = doProjeto(projeto);
    const QHash<QString, AliquotaGravada> aliquotas = aliquotasGravadas(projeto);
    for (const Registro &r : lote.periodos) {
        Acao a;
        a.registro = r;
        const auto g = gravados.constFind(r.anomes());
        if (g == gravados.constEnd() || !g->ehExtrato()) a.tipo = Acao::Novo;
        else if (r.ehExtrato() && r.declaracao == g->declaracao) a.tipo = Acao::Repete;
        else if (!r.ehExtrato()) a.tipo = Acao::MantemExtrato;
        else if (r.sequencia > g->sequencia) a.tipo = Acao::Substitui;
        else a.tipo = Acao::MantemMaisRecente;
        if (a.grava()) {
            a.partilha = rbt12::Partilha::de(r.ano.toInt(), r.mes.toInt(), r.rbt12);
            const AliquotaGravada atual = aliquotas.value(r.anomes());
            a.temAliquota = atual.existe;
            a.pisAtual = atual.pis;
            a.cofinsAtual = atual.cofins;
            a.aliquotaDifere = a.partilha && atual.existe
                               && (atual.pis != a.partilha->pis() || atual.cofins != a.partilha->cofins());
        }
        p.acoes << a;
    }
    return p;
}

QStringList Plano::divergencias() const
{
    QStringList r;
    for (const Acao &a : acoes)
        if (a.aliquotaDifere)
            r << QStringLiteral("%1: COFINS% %2 e PIS% %3 gravadas; pelo RBT12 %4: COFINS% %5 e PIS% %6")
                     .arg(Competencia::mesAnoDe(a.registro.anomes()), formatos::geral(a.cofinsAtual), formatos::geral(a.pisAtual),
                          numero(a.registro.rbt12), numero(a.partilha->cofins()), numero(a.partilha->pis()));
    return r;
}

namespace {

QString sn(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

void contaAcao(Resumo &s, Acao::Tipo tipo)
{
    switch (tipo) {
    case Acao::Novo: ++s.novos; break;
    case Acao::Substitui: ++s.substituidos; break;
    case Acao::Repete: ++s.repetidos; break;
    case Acao::MantemMaisRecente: ++s.mantidos; break;
    case Acao::MantemExtrato: ++s.comExtrato; break;
    }
}

// The statements a plan runs, prepared once for all its periods.
struct Gravacao {
    int projeto = 0;
    Consulta apaga{QStringLiteral("delete from PGDAS where PROJETO = :PROJETO and ANO = :ANO and MES = :MES")};
    Consulta insere{QStringLiteral(
        "insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, SEQUENCIA, RETIFICADORA, "
        "DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO, ARQUIVO) values (:PROJETO, :ANO, :MES, :ORIGEM, :RBT12, :RPA, "
        ":MONOFASICA, :DECLARACAO, :SEQUENCIA, :RETIFICADORA, :DAS, :VENCIMENTO, :PAGO, :DATA_PAGAMENTO, :ARQUIVO)")};
    // the period's activities go with its row: replaced by a later extract, removed by a list
    Consulta apagaParcelas{QStringLiteral("delete from PGDAS_PARCELA where ATIVIDADE in (select ID from PGDAS_ATIVIDADE "
                                          "where PROJETO = :PROJETO and ANO = :ANO and MES = :MES)")};
    Consulta apagaAtividades{
        QStringLiteral("delete from PGDAS_ATIVIDADE where PROJETO = :PROJETO and ANO = :ANO and MES = :MES")};
    Consulta insereAtividade{QStringLiteral(
        "insert into PGDAS_ATIVIDADE (PROJETO, ANO, MES, ESTABELECIMENTO, ORDEM, ATIVIDADE, RECEITA, IRPJ, CSLL, COFINS, "
        "PIS, CPP, ICMS, IPI, ISS, TOTAL) values (:PROJETO, :ANO, :MES, :ESTABELECIMENTO, :ORDEM, :ATIVIDADE, :RECEITA, "
        ":IRPJ, :CSLL, :COFINS, :PIS, :CPP, :ICMS, :IPI, :ISS, :TOTAL)")};
    Consulta insereParcela{QStringLiteral("insert into PGDAS_PARCELA (ATIVIDADE, NUMERO, VALOR, ST_ICMS, MONO, QUALIFICACAO) "
                                          "values (:ATIVIDADE, :NUMERO, :VALOR, :ST_ICMS, :MONO, :QUALIFICACAO)")};
    Consulta ultimo;   // apart, so the prepared insert is kept for the next activity
    Consulta novaAliquota{QStringLiteral("insert into FATURAMENTO (ANO, MES, PROJETO, PIS, COFINS) "
                                         "values (:ANO, :MES, :PROJETO, :PIS, :COFINS)")};
    Consulta trocaAliquota{QStringLiteral("update FATURAMENTO set PIS = :PIS, COFINS = :COFINS "
                                          "where PROJETO = :PROJETO and ANO = :ANO and MES = :MES")};

    explicit Gravacao(int p) : projeto(p) {}

    Consulta &doPeriodo(Consulta &q, const Registro &r)
    {
        return q.bind(QStringLiteral("PROJETO"), projeto).bind(QStringLiteral("ANO"), r.ano).bind(QStringLiteral("MES"), r.mes);
    }

    // The period's row in place of the one stored; a list's has no extract's figures.
    void gravaRegistro(const Registro &r)
    {
        doPeriodo(apaga, r).executa();
        const bool e = r.ehExtrato();
        auto valor = [&](Decimal d) { return e ? QVariant(d.textoPonto(2)) : QVariant(); };
        auto textoOuNulo = [&](const QString &t) { return e ? QVariant(t) : QVariant(); };
        doPeriodo(insere, r)
            .bind(QStringLiteral("ORIGEM"), r.origem)
            .bind(QStringLiteral("RBT12"), r.rbt12.textoPonto(2))
            .bind(QStringLiteral("RPA"), valor(r.rpa))
            .bind(QStringLiteral("MONOFASICA"), valor(r.monofasica))
            .bind(QStringLiteral("DECLARACAO"), textoOuNulo(r.declaracao))
            .bind(QStringLiteral("SEQUENCIA"), e ? QVariant(r.sequencia) : QVariant())
            .bind(QStringLiteral("RETIFICADORA"), textoOuNulo(sn(r.retificadora)))
            .bind(QStringLiteral("DAS"), textoOuNulo(r.das))
            .bind(QStringLiteral("VENCIMENTO"), e ? dataBanco(r.vencimento) : QVariant())
            .bind(QStringLiteral("PAGO"), textoOuNulo(sn(r.pago)))
            .bind(QStringLiteral("DATA_PAGAMENTO"), e ? dataBanco(r.dataPagamento) : QVariant())
            .bind(QStringLiteral("ARQUIVO"), textoOuNulo(r.arquivo))
            .executa();
    }

    void gravaAtividade(const Registro &r, const QString &cnpj, int ordem, const extratoPgdas::Atividade &at)
    {
        doPeriodo(insereAtividade, r)
            .bind(QStringLiteral("ESTABELECIMENTO"), cnpj)
            .bind(QStringLiteral("ORDEM"), ordem)
            .bind(QStringLiteral("ATIVIDADE"), at.descricao)
            .bind(QStringLiteral("RECEITA"), at.receita.textoPonto(2));
        for (int i = 0; i < int(colunasTributos().size()); ++i)
            insereAtividade.bind(colunasTributos()[i], at.tributos[i].textoPonto(2));
        insereAtividade.executa();
        const qint64 id = ultimo.ultimoId();
        for (const extratoPgdas::Parcela &p : at.parcelas)
            insereParcela.bind(QStringLiteral("ATIVIDADE"), id)
                .bind(QStringLiteral("NUMERO"), p.numero)
                .bind(QStringLiteral("VALOR"), p.valor.textoPonto(2))
                .bind(QStringLiteral("ST_ICMS"), sn(p.stIcms))
                .bind(QStringLiteral("MONO"), sn(p.monofasica))
                .bind(QStringLiteral("QUALIFICACAO"), p.qualificacao)
                .executa();
    }

    // The period's activities in place of those stored: an extract's, none for a list.
    void gravaAtividades(const Registro &r)
    {
        doPeriodo(apagaParcelas, r).executa();
        doPeriodo(apagaAtividades, r).executa();
        if (!r.ehExtrato()) return;
        int ordem = 0;
        for (const extratoPgdas::Estabelecimento &x : r.estabelecimentos)
            for (const extratoPgdas::Atividade &at : x.atividades) gravaAtividade(r, x.cnpj, ++ordem, at);
    }

    // The RBT12's rates into FATURAMENTO: new ones written, those that differ
    // from the stored ones only with `substituir`.
    void gravaAliquota(const Acao &a, bool substituir, Resumo &s)
    {
        const Registro &r = a.registro;
        if (!a.partilha) {
            s.foraDasFaixas << Competencia::mesAnoDe(r.anomes());
            return;
        }
        if (a.temAliquota && !a.aliquotaDifere) return;
        if (a.aliquotaDifere && !substituir) {
            ++s.aliquotasMantidas;
            return;
        }
        doPeriodo(a.temAliquota ? trocaAliquota : novaAliquota, r)
            .bind(QStringLiteral("PIS"), a.partilha->pis().textoPonto(2))
            .bind(QStringLiteral("COFINS"), a.partilha->cofins().textoPonto(2))
            .executa();
        ++(a.temAliquota ? s.aliquotasSubstituidas : s.aliquotasNovas);
    }
};

}

Resumo executa(const Plano &plano, bool substituir)
{
    Resumo s;
    s.recusados = plano.recusados;
    s.lidos = plano.lidos;
    s.superados = plano.superados;
    Transacao t;
    Gravacao g(plano.projeto);
    for (const Acao &a : plano.acoes) {
        contaAcao(s, a.tipo);
        if (!a.grava()) continue;
        g.gravaRegistro(a.registro);
        g.gravaAtividades(a.registro);
        g.gravaAliquota(a, substituir, s);
    }
    t.confirma();
    return s;
}

QString Resumo::texto(bool lista) const
{
    QStringList l;
    if (lista) {
        l << QStringLiteral("Lista de RBT12: %1 período(s) gravado(s).").arg(novos + substituidos + repetidos);
        if (comExtrato)
            l << QStringLiteral("Períodos com extrato importado (fica o RBT12 do extrato): %1.").arg(comExtrato);
    } else {
        l << QStringLiteral("Extratos lidos: %1 arquivo(s).").arg(lidos);
        l << QStringLiteral("Períodos gravados: %1 (novos: %2; retificações que substituíram o extrato anterior: %3; "
                            "já importados: %4).")
                 .arg(novos + substituidos + repetidos)
                 .arg(novos)
                 .arg(substituidos)
                 .arg(repetidos);
        if (superados)
            l << QStringLiteral("Declarações anteriores do mesmo período deixadas de lado: %1.").arg(superados);
        if (mantidos)
            l << QStringLiteral("Períodos mantidos (já havia uma retificação mais recente): %1.").arg(mantidos);
    }
    l << QStringLiteral("Alíquotas preenchidas: %1; substituídas: %2; mantidas por serem diferentes: %3.")
             .arg(aliquotasNovas)
             .arg(aliquotasSubstituidas)
             .arg(aliquotasMantidas);
    if (!foraDasFaixas.isEmpty())
        l << QStringLiteral("RBT12 fora das faixas do Anexo I (sem alíquotas): %1.").arg(foraDasFaixas.join(QStringLiteral(", ")));
    if (!recusados.isEmpty()) {
        l << QStringLiteral("Arquivos recusados: %1.").arg(recusados.size());
        for (const Recusa &r : recusados) l << QStringLiteral("%1: %2").arg(r.arquivo, r.motivo);
    }
    return l.join(u'\n');
}

}
