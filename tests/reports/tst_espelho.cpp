// The mirror of the PGDAS-D retification: the four buckets of the saved items
// per establishment, the gap to the declared revenue, the screens to key and
// each tax recomputed per activity against what the extract declared.
#include "apoio_relatorios.h"

#include "reports/espelho.h"

using namespace espelho;

namespace {

const QString EST1 = QStringLiteral("11222333000181");
const QString EST2 = QStringLiteral("11222333000262");
// the shared reference's period: RBT12 528.600,95, 3rd bracket, effective rate 6,877984 %
const QString RBT12 = QStringLiteral("528600.95");
// its taxes on 44.114,00 keyed as parcels 1.126,00 ST and 42.988,00 ST + monophasic
const QStringList REFERENCIA{"166.88", "106.19", "9.87", "2.14", "1274.35", "0"};
// the same revenue declared without any qualifier
const QStringList SEM_QUALIFICADOR{"166.88", "106.20", "386.55", "83.74", "1274.34", "1016.44"};

Competencia mes(const char *aaaamm) { return *Competencia::doAnoMes(QString::fromLatin1(aaaamm)); }

}

class TstEspelho : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;

    void extrato(const QString &anomes, const QString &rbt12 = RBT12, bool pago = true,
                 const QString &dataPagamento = QStringLiteral("2026-09-18"), const QString &segregada = QStringLiteral("0"))
    {
        banco->executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, "
                                      "SEQUENCIA, RETIFICADORA, DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO) values "
                                      "(%1, '%2', '%3', 'E', %4, 44114, %7, '11222333%2%3001', 1, 'N', '07202625312345678', "
                                      "'2026-09-21', '%5', %6)")
                           .arg(proj)
                           .arg(anomes.left(4), anomes.mid(4), rbt12, pago ? QStringLiteral("S") : QStringLiteral("N"),
                                pago ? QStringLiteral("'%1'").arg(dataPagamento) : QStringLiteral("null"), segregada));
    }
    // An activity of an establishment as the extract declared it; its ID.
    qint64 atividade(const QString &anomes, const QString &cnpj, int ordem, const QString &descricao,
                     const QString &receita, const QStringList &tributos)
    {
        banco->executa(QStringLiteral("insert into PGDAS_ATIVIDADE (PROJETO, ANO, MES, ESTABELECIMENTO, ORDEM, ATIVIDADE, "
                                      "RECEITA, IRPJ, CSLL, COFINS, PIS, CPP, ICMS, IPI, ISS, TOTAL) values "
                                      "(%1, '%2', '%3', '%4', %5, '%6', %7, %8, 0, 0, 0)")
                           .arg(proj)
                           .arg(anomes.left(4), anomes.mid(4), cnpj)
                           .arg(ordem)
                           .arg(descricao, receita, tributos.join(u',')));
        return banco->escalar(QStringLiteral("select max(ID) from PGDAS_ATIVIDADE")).toLongLong();
    }
    void parcela(qint64 atividade, int numero, const QString &valor, bool st, bool mono)
    {
        banco->executa(QStringLiteral("insert into PGDAS_PARCELA (ATIVIDADE, NUMERO, VALOR, ST_ICMS, MONO) "
                                      "values (%1, %2, %3, '%4', '%5')")
                           .arg(atividade)
                           .arg(numero)
                           .arg(valor, st ? QStringLiteral("S") : QStringLiteral("N"),
                                mono ? QStringLiteral("S") : QStringLiteral("N")));
    }
    // The reference's declaration: everything as "Com", parcels ST and ST + monophasic.
    void declaradoReferencia(const QString &anomes, const QString &cnpj, int ordem = 1)
    {
        const qint64 a = atividade(anomes, cnpj, ordem, ATIVIDADE_COM, QStringLiteral("44114"), REFERENCIA);
        parcela(a, 1, QStringLiteral("1126"), true, false);
        parcela(a, 2, QStringLiteral("42988"), true, true);
    }
    // A saved item; an empty `icmsst` is the NULL of an item saved before the fact was kept.
    void item(const QString &anomes, const QString &est, const QString &mono, const QString &icmsst, const QString &valor)
    {
        auto texto = [](const QString &s) { return s.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(s); };
        banco->executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, "
                                      "NNFE, ESTABELECIMENTO, ICMSST) values (%1, 'NFE', '%2', 'P', 'X', '27101932', %3, "
                                      "'%4', '1', %5, %6)")
                           .arg(proj)
                           .arg(anomes, valor, mono, texto(est), texto(icmsst)));
    }
    // Items of the reference: 1.126,00 in B, 42.988,00 in D, of one establishment.
    void itensReferencia(const QString &anomes, const QString &est)
    {
        item(anomes, est, "N", "S", "1000");
        item(anomes, est, "N", "S", "126");
        item(anomes, est, "S", "S", "42988");
    }

    static QString v(Decimal d) { return d.formata(2, u',', u'.'); }
    static QStringList tributos(const Tributos &t)
    {
        QStringList r;
        for (const Decimal &d : t.valor) r << v(d);
        return r;
    }
    static QStringList lista(const QStringList &pontos)
    {
        QStringList r;
        for (const QString &p : pontos) r << v(*Decimal::le(p));
        return r;
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
    }
    void cleanup() { banco.reset(); }

    // Each bucket of one establishment: its screen, the qualifiers to tick and
    // the taxes left out of its base.
    void grupos_data()
    {
        QTest::addColumn<QString>("mono");
        QTest::addColumn<QString>("icmsst");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<bool>("com");
        QTest::addColumn<bool>("tickSt");
        QTest::addColumn<bool>("tickMono");
        QTest::addColumn<QStringList>("recalculado");
        QTest::newRow("A: nenhum") << "N" << "N" << 0 << false << false << false << SEM_QUALIFICADOR;
        QTest::newRow("B: só ICMS-ST") << "N" << "S" << 1 << true << true << false
                                       << QStringList{"166.88", "106.20", "386.55", "83.74", "1274.34", "0"};
        QTest::newRow("C: só monofásico") << "S" << "N" << 2 << true << false << true
                                          << QStringList{"166.88", "106.20", "0", "0", "1274.34", "1016.44"};
        QTest::newRow("D: os dois") << "S" << "S" << 3 << true << true << true
                                    << QStringList{"166.88", "106.20", "0", "0", "1274.34", "0"};
    }
    void grupos()
    {
        QFETCH(QString, mono);
        QFETCH(QString, icmsst);
        QFETCH(int, grupo);
        QFETCH(bool, com);
        QFETCH(bool, tickSt);
        QFETCH(bool, tickMono);
        QFETCH(QStringList, recalculado);
        extrato("202608");
        atividade("202608", EST1, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        item("202608", EST1, mono, icmsst, "44000");
        item("202608", EST1, mono, icmsst, "114");

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        QCOMPARE(e.periodos.size(), 1);
        const Periodo &p = e.periodos[0];
        QCOMPARE(p.situacao, Situacao::Apurado);
        QCOMPARE(p.estabelecimentos.size(), 1);
        const Estabelecimento &est = p.estabelecimentos[0];
        for (const Grupo g : GRUPOS)
            QCOMPARE(v(est.notasDe(g)), indice(g) == grupo ? QStringLiteral("44.114,00") : QStringLiteral("0,00"));
        QVERIFY(est.lacuna.ehZero());
        QCOMPARE(est.telas.size(), 1);
        const Tela &t = est.telas[0];
        QCOMPARE(t.comSubstituicao, com);
        QCOMPARE(t.atividade, com ? ATIVIDADE_COM : ATIVIDADE_SEM);
        QCOMPARE(v(t.receita), QStringLiteral("44.114,00"));
        if (com) {
            QCOMPARE(t.parcelas.size(), 1);
            QCOMPARE(indice(t.parcelas[0].grupo), grupo);
            QCOMPARE(t.parcelas[0].stIcms, tickSt);
            QCOMPARE(t.parcelas[0].monofasica, tickMono);
        } else {
            QVERIFY(t.parcelas.isEmpty());
        }
        QCOMPARE(tributos(p.recalculado), lista(recalculado));
        QCOMPARE(tributos(p.declarado), lista(SEM_QUALIFICADOR));
        const Tributos d = p.diferenca();
        QCOMPARE(p.creditoFederal, d.de(anexoI::Tributo::Pis) + d.de(anexoI::Tributo::Cofins));
        QCOMPARE(p.creditoIcms, d.de(anexoI::Tributo::Icms));
        QCOMPARE(p.pago, true);
    }

    // The shared reference to the cent: declared as it should be, nothing to
    // claim; declared without qualifiers, the credit is the PIS and COFINS of
    // the monophasic parcel and the ICMS of both ST parcels.
    void referencia_data()
    {
        QTest::addColumn<bool>("segregado");
        QTest::addColumn<QString>("federal");
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("base");
        QTest::newRow("já segregado") << true << "0,00" << "0,00" << "0,00";
        // PIS 83,74 - 2,14 + COFINS 386,55 - 9,87; ICMS 1.016,44; the claim
        // base every report computes is the monophasic 42.988,00
        QTest::newRow("sem qualificadores") << false << "458,28" << "1.016,44" << "42.988,00";
    }
    void referencia()
    {
        QFETCH(bool, segregado);
        QFETCH(QString, federal);
        QFETCH(QString, icms);
        QFETCH(QString, base);
        extrato("202608", RBT12, true, QStringLiteral("2026-09-18"), segregado ? QStringLiteral("42988") : QStringLiteral("0"));
        if (segregado) declaradoReferencia("202608", EST1);
        else atividade("202608", EST1, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        itensReferencia("202608", EST1);

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        QCOMPARE(p.situacao, Situacao::Apurado);
        QVERIFY(p.enquadramento);
        QCOMPARE(p.enquadramento->faixa, 3);
        QCOMPARE(p.enquadramento->aliquotaEfetiva.formata(6, u','), QStringLiteral("6,877984"));
        QCOMPARE(tributos(p.recalculado), lista(REFERENCIA));
        QCOMPARE(v(p.creditoFederal), federal);
        QCOMPARE(v(p.creditoIcms), icms);
        QVERIFY(p.basePedido);
        QCOMPARE(v(p.basePedido->base), base);
        // the screens: one "Com" with the two parcels and their ticks
        const Estabelecimento &est = p.estabelecimentos.value(0);
        QCOMPARE(est.telas.size(), 1);
        const Tela &t = est.telas[0];
        QVERIFY(t.comSubstituicao);
        QCOMPARE(t.parcelas.size(), 2);
        QCOMPARE(t.parcelas[0].grupo, Grupo::B);
        QCOMPARE(v(t.parcelas[0].valor), QStringLiteral("1.126,00"));
        QVERIFY(t.parcelas[0].stIcms && !t.parcelas[0].monofasica);
        QCOMPARE(t.parcelas[1].grupo, Grupo::D);
        QCOMPARE(v(t.parcelas[1].valor), QStringLiteral("42.988,00"));
        QVERIFY(t.parcelas[1].stIcms && t.parcelas[1].monofasica);
        // the ICMS credit is never in the federal one
        QCOMPARE(v(e.creditoFederal), federal);
        QCOMPARE(v(e.creditoIcms), icms);
    }

    // Two establishments: each its own notes, declaration, gap and screens; the
    // company's taxes are their sums, the establishment only in the notes comes last.
    void doisEstabelecimentos()
    {
        extrato("202608");
        atividade("202608", EST2, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        declaradoReferencia("202608", EST1, 2);
        // EST2 sold 44.114,00 of plain goods, all in the notes
        item("202608", EST2, "N", "N", "44114");
        // EST1's notes: 1.126,00 B, and only 40.000,00 of its 42.988,00 D
        item("202608", EST1, "N", "S", "1126");
        item("202608", EST1, "S", "S", "40000");

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        QCOMPARE(p.situacao, Situacao::Apurado);
        QCOMPARE(p.estabelecimentos.size(), 2);
        const Estabelecimento &a = p.estabelecimentos[0];
        const Estabelecimento &b = p.estabelecimentos[1];
        QCOMPARE(a.cnpj, EST2);   // the extract's order
        QCOMPARE(b.cnpj, EST1);
        QVERIFY(!a.faltamNotas() && !a.notasAcima());
        QCOMPARE(tributos(a.recalculado), lista(SEM_QUALIFICADOR));
        QVERIFY(b.faltamNotas());
        QCOMPARE(v(b.lacuna), QStringLiteral("2.988,00"));
        QCOMPARE(v(b.chaveadoDe(Grupo::A)), QStringLiteral("2.988,00"));
        QCOMPARE(v(b.notasDe(Grupo::A)), QStringLiteral("0,00"));
        // EST1 keys the gap as "Sem" and its notes as "Com"
        QCOMPARE(b.telas.size(), 2);
        QVERIFY(!b.telas[0].comSubstituicao);
        QCOMPARE(v(b.telas[0].receita), QStringLiteral("2.988,00"));
        QVERIFY(b.telas[1].comSubstituicao);
        QCOMPARE(v(b.telas[1].receita), QStringLiteral("41.126,00"));
        Tributos soma = a.recalculado;
        soma += b.recalculado;
        QCOMPARE(tributos(p.recalculado), tributos(soma));
        Tributos declarado = a.declarado;
        declarado += b.declarado;
        QCOMPARE(tributos(p.declarado), tributos(declarado));
        QVERIFY(p.faltamNotas);
        QVERIFY(!p.notasAcima);
    }

    // Items whose document names no establishment: the company's only one, or
    // a row of their own (notes above any declaration) when it has several.
    void semEstabelecimento_data()
    {
        QTest::addColumn<bool>("doisNoExtrato");
        QTest::newRow("um estabelecimento") << false;
        QTest::newRow("dois estabelecimentos") << true;
    }
    void semEstabelecimento()
    {
        QFETCH(bool, doisNoExtrato);
        extrato("202608");
        declaradoReferencia("202608", EST1);
        if (doisNoExtrato) atividade("202608", EST2, 2, ATIVIDADE_SEM, "100", {"0", "0", "0", "0", "0", "0"});
        item("202608", EST1, "N", "S", "1126");
        item("202608", EST1, "S", "S", "40000");
        item("202608", QStringLiteral(""), "S", "S", "2988");
        if (doisNoExtrato) item("202608", EST2, "N", "N", "100");

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        QCOMPARE(p.situacao, Situacao::Apurado);
        if (!doisNoExtrato) {
            QCOMPARE(p.estabelecimentos.size(), 1);
            QCOMPARE(v(p.estabelecimentos[0].notasDe(Grupo::D)), QStringLiteral("42.988,00"));
            QCOMPARE(tributos(p.recalculado), lista(REFERENCIA));
            QCOMPARE(p.itensSemEstabelecimento, 0);
            return;
        }
        QCOMPARE(p.estabelecimentos.size(), 3);
        const Estabelecimento &x = p.estabelecimentos[2];
        QVERIFY(x.cnpj.isEmpty());
        QVERIFY(!x.noExtrato);
        QCOMPARE(v(x.notasDe(Grupo::D)), QStringLiteral("2.988,00"));
        QVERIFY(x.notasAcima());
        QCOMPARE(p.itensSemEstabelecimento, 1);
        // nothing lost: the three rows hold every note
        Decimal notas;
        for (const Estabelecimento &est : p.estabelecimentos) notas += est.receitaNotas();
        QCOMPARE(v(notas), QStringLiteral("44.214,00"));
        QVERIFY(linhasTsv(e).contains(QStringLiteral("EST\t08/2026\t") + SEM_ESTABELECIMENTO
                                      + QStringLiteral("\t0,00\t0,00\t0,00\t2.988,00\t2.988,00\t0,00")));
    }

    // An activity other than the resale of goods in the country is keyed again
    // as declared: its revenue stays out of the notes' comparison, its taxes
    // are the declared ones.
    void atividadeMantida()
    {
        extrato("202608");
        declaradoReferencia("202608", EST1);
        const QString servico = QStringLiteral("Prestação de Serviços, exceto para o exterior - Não sujeitos ao fator r");
        atividade("202608", EST1, 2, servico, "5000", {"10", "20", "30", "40", "50", "60"});
        itensReferencia("202608", EST1);

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        const Estabelecimento &est = p.estabelecimentos.value(0);
        QCOMPARE(v(est.receitaDeclarada), QStringLiteral("44.114,00"));
        QCOMPARE(v(est.receitaOutras), QStringLiteral("5.000,00"));
        QVERIFY(!est.faltamNotas() && !est.notasAcima());
        QCOMPARE(est.telas.size(), 2);
        QVERIFY(est.telas[1].mantida);
        QCOMPARE(est.telas[1].atividade, servico);
        QCOMPARE(v(est.telas[1].receita), QStringLiteral("5.000,00"));
        for (const Decimal &d : p.diferenca().valor) QVERIFY(d.ehZero());
        QCOMPARE(v(p.declarado.de(anexoI::Tributo::Icms)), QStringLiteral("60,00"));
        QVERIFY(avisos(e).value(0).contains(QStringLiteral("mantidas como declaradas")));
    }

    // Notes short of the declaration (missing XML files) and notes above it.
    void lacuna_data()
    {
        QTest::addColumn<QString>("valorD");
        QTest::addColumn<QString>("lacuna");
        QTest::addColumn<QString>("chaveadoA");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("faltam notas") << "40000" << "2.988,00" << "2.988,00" << FALTAM_XML;
        QTest::newRow("notas acima") << "45000" << "-2.012,00" << "0,00" << NOTAS_ACIMA;
        QTest::newRow("iguais") << "42988" << "0,00" << "0,00" << QString();
    }
    void lacuna()
    {
        QFETCH(QString, valorD);
        QFETCH(QString, lacuna);
        QFETCH(QString, chaveadoA);
        QFETCH(QString, aviso);
        extrato("202608");
        declaradoReferencia("202608", EST1);
        item("202608", EST1, "N", "S", "1126");
        item("202608", EST1, "S", "S", valorD);

        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        const Estabelecimento &est = p.estabelecimentos.value(0);
        QCOMPARE(v(est.lacuna), lacuna);
        QCOMPARE(v(est.chaveadoDe(Grupo::A)), chaveadoA);
        // D is keyed as the notes give it, never raised to the declaration
        QCOMPARE(est.chaveadoDe(Grupo::D), *Decimal::le(valorD));
        QCOMPARE(v(est.receitaDeclarada), QStringLiteral("44.114,00"));
        const QStringList avisos = espelho::avisos(e);
        if (aviso.isEmpty()) {
            QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(u'\n')));
        } else {
            QVERIFY2(avisos.value(0).startsWith(QStringLiteral("08/2026: estabelecimento 11.222.333/0001-81: ") + aviso),
                     qPrintable(avisos.join(u'\n')));
        }
        if (lacuna.startsWith(u'-')) {
            // computed on the notes: more revenue, more tax than declared
            QVERIFY(p.recalculado.de(anexoI::Tributo::Irpj) > p.declarado.de(anexoI::Tributo::Irpj));
        }
    }

    // Periods not computed are listed with what to do, never computed on a guess.
    void naoApurados_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("situacao");
        QTest::newRow("sem extrato") << "sem extrato" << int(Situacao::SemExtrato);
        QTest::newRow("só a lista de RBT12") << "lista" << int(Situacao::SemExtrato);
        QTest::newRow("extrato sem atividades") << "sem atividades" << int(Situacao::ExtratoSemAtividades);
        QTest::newRow("itens salvos antes") << "antes" << int(Situacao::Reimportar);
        QTest::newRow("RBT12 fora das faixas") << "fora" << int(Situacao::ForaDasFaixas);
    }
    void naoApurados()
    {
        QFETCH(QString, caso);
        QFETCH(int, situacao);
        itensReferencia("202608", EST1);
        if (caso == QLatin1String("lista")) {
            banco->executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12) values (%1, '2026', '08', 'L', %2)")
                               .arg(proj)
                               .arg(RBT12));
        } else if (caso != QLatin1String("sem extrato")) {
            extrato("202608", caso == QLatin1String("fora") ? QStringLiteral("4800000.01") : RBT12);
            if (caso != QLatin1String("sem atividades")) declaradoReferencia("202608", EST1);
            if (caso == QLatin1String("antes")) item("202608", QString(), "S", QString(), "10");
        }
        // a computed month beside it
        extrato("202609");
        declaradoReferencia("202609", EST1);
        itensReferencia("202609", EST1);
        banco->executa(QStringLiteral("update PGDAS_ATIVIDADE set COFINS = 19.87 where MES = '09'"));

        const Espelho e = apura(proj, mes("202608"), mes("202609"));
        QCOMPARE(e.periodos.size(), 2);
        const Periodo &p = e.periodos[0];
        QCOMPARE(int(p.situacao), situacao);
        QVERIFY(p.estabelecimentos.isEmpty());
        QVERIFY(p.creditoFederal.ehZero());
        QCOMPARE(p.itensSemFatos, caso == QLatin1String("antes") ? 1 : 0);
        QVERIFY(e.periodos[1].apurado());
        // the totals are the computed month's alone
        QCOMPARE(v(e.creditoFederal), QStringLiteral("10,00"));
        const QStringList linhas = linhasTsv(e);
        QCOMPARE(linhas.value(0), codigo(p.situacao) + QStringLiteral("\t08/2026"));
        QCOMPARE(linhas.last(), QStringLiteral("TOTAL\t10,00\t0,00"));
        QVERIFY(avisos(e).value(0).startsWith(QStringLiteral("08/2026: período não apurado. ") + explicacao(p.situacao)));
    }

    // An extract of a month without revenue declares no activity: computed,
    // the notes (if any) above a declaration of nothing.
    void mesSemReceita_data()
    {
        QTest::addColumn<bool>("comNotas");
        QTest::newRow("sem notas") << false;
        QTest::newRow("com notas") << true;
    }
    void mesSemReceita()
    {
        QFETCH(bool, comNotas);
        extrato("202608");
        banco->executa(QStringLiteral("update PGDAS set RPA = 0"));
        if (comNotas) item("202608", EST1, "N", "N", "100");
        const Espelho e = apura(proj, mes("202608"), mes("202608"));
        const Periodo &p = e.periodos.value(0);
        QCOMPARE(p.situacao, Situacao::Apurado);
        QCOMPARE(p.estabelecimentos.size(), comNotas ? 1 : 0);
        QCOMPARE(p.notasAcima, comNotas);
        QVERIFY(p.declarado.total().ehZero());
        QCOMPARE(p.recalculado.total().ehZero(), !comNotas);
    }

    // Returns enter their bucket negative; beyond the bucket's sales they
    // leave it at zero and are deducted from the same bucket next month.
    void devolucoes_data()
    {
        QTest::addColumn<QString>("devolucao");
        QTest::addColumn<QString>("agosto");
        QTest::addColumn<QString>("setembro");
        QTest::newRow("dentro do mês") << "-988" << "42.000,00" << "42.988,00";
        QTest::newRow("acima das vendas do grupo") << "-43988" << "0,00" << "41.988,00";
    }
    void devolucoes()
    {
        QFETCH(QString, devolucao);
        QFETCH(QString, agosto);
        QFETCH(QString, setembro);
        for (const char *m : {"202608", "202609"}) {
            extrato(QString::fromLatin1(m));
            declaradoReferencia(QString::fromLatin1(m), EST1);
            itensReferencia(QString::fromLatin1(m), EST1);
        }
        item("202608", EST1, "S", "S", devolucao);
        const Espelho e = apura(proj, mes("202608"), mes("202609"));
        QCOMPARE(e.periodos.size(), 2);
        const Estabelecimento &a = e.periodos[0].estabelecimentos.value(0);
        const Estabelecimento &s = e.periodos[1].estabelecimentos.value(0);
        QCOMPARE(v(a.notasDe(Grupo::D)), agosto);
        QCOMPARE(v(a.notasDe(Grupo::B)), QStringLiteral("1.126,00"));   // the other buckets keep theirs
        QCOMPARE(v(s.notasDe(Grupo::D)), setembro);
        QCOMPARE(v(s.notasDe(Grupo::B)), QStringLiteral("1.126,00"));
        // the returns of a month before the range are carried in as well
        const Espelho soSetembro = apura(proj, mes("202609"), mes("202609"));
        QCOMPARE(v(soSetembro.periodos.value(0).estabelecimentos.value(0).notasDe(Grupo::D)), setembro);
    }

    // The SELIC update and PRESCRITO as the consolidated claim does them; a
    // period whose retification raises what is due stays out of the totals.
    void selic()
    {
        banco->executa(QStringLiteral("delete from SELIC"));
        banco->executa(QStringLiteral("insert into SELIC (ANOMES, TAXA) values ('202610', 0.5), ('202611', 0.75)"));
        // 01/2021, paid 02/2021: out of time for a claim in 12/2026
        extrato("202101", RBT12, true, QStringLiteral("2021-02-19"));
        atividade("202101", EST1, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        itensReferencia("202101", EST1);
        extrato("202608");
        atividade("202608", EST1, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        itensReferencia("202608", EST1);
        // 09/2026 declared 1.000,00 less than its notes, all plain: more is due
        extrato("202609", RBT12, true, QStringLiteral("2026-10-20"));
        atividade("202609", EST1, 1, ATIVIDADE_SEM, "43114", {"163.10", "103.79", "377.79", "81.84", "1245.46", "993.40"});
        item("202609", EST1, "N", "N", "44114");

        const Espelho e = apura(proj, mes("202101"), mes("202609"), mes("202612"));
        QVERIFY2(e.erroSelic.isEmpty(), qPrintable(e.erroSelic));
        QCOMPARE(e.periodos.size(), 69);
        const Periodo &velho = e.periodos.first();
        QVERIFY(velho.prescrito);
        const Periodo &p = e.periodos[e.periodos.size() - 2];
        QCOMPARE(p.anomes, QStringLiteral("202608"));
        QCOMPARE(p.pagamento, QStringLiteral("202609"));
        QVERIFY(p.atualizado && !p.prescrito);
        // 0,50 + 0,75 + 1,00 on 458,28
        QCOMPARE(v(p.selic), QStringLiteral("2,25"));
        QCOMPARE(v(p.creditoFederalAtualizado), QStringLiteral("468,59"));
        const Periodo &mais = e.periodos.last();
        QVERIFY(mais.creditoFederal < Decimal());
        QVERIFY(mais.creditoFederalAtualizado.ehZero());
        QCOMPARE(v(e.creditoFederal), QStringLiteral("458,28"));
        QCOMPARE(v(e.creditoFederalAtualizado), QStringLiteral("468,59"));
        QCOMPARE(v(e.creditoIcms), QStringLiteral("1.016,44"));
        QVERIFY(e.temPrescrito);
        const QStringList linhas = linhasTsv(e);
        QVERIFY(linhas.contains(QStringLiteral("CRED\t01/2021\t458,28\t1.016,44\tPRESCRITO")));
        QVERIFY(linhas.contains(QStringLiteral("CRED\t08/2026\t458,28\t1.016,44\t2,25\t468,59")));
        QCOMPARE(linhas.last(), QStringLiteral("TOTAL\t458,28\t1.016,44\t468,59"));
        QVERIFY(avisos(e).join(u'\n').contains(QStringLiteral("09/2026: a retificação aumenta o PIS e a COFINS devidos")));

        // a rate the table lacks stops the update with the consolidated claim's message
        banco->executa(QStringLiteral("delete from SELIC where ANOMES = '202611'"));
        const Espelho falta = apura(proj, mes("202608"), mes("202608"), mes("202612"));
        QVERIFY(falta.erroSelic.contains(QStringLiteral("11/2026")));
        QVERIFY(falta.erroSelic.contains(QStringLiteral("atualizar o espelho")));
        QVERIFY(linhasTsv(falta).isEmpty());
    }

    // The lines of the command line for a computed month.
    void linhas()
    {
        extrato("202608");
        atividade("202608", EST1, 1, ATIVIDADE_SEM, "44114", SEM_QUALIFICADOR);
        itensReferencia("202608", EST1);
        const QStringList l = linhasTsv(apura(proj, mes("202608"), mes("202608")));
        QCOMPARE(l, (QStringList{
                        "EST\t08/2026\t11.222.333/0001-81\t0,00\t1.126,00\t0,00\t42.988,00\t44.114,00\t44.114,00",
                        "TRIB\t08/2026\tIRPJ\t166,88\t166,88\t0,00",
                        "TRIB\t08/2026\tCSLL\t106,20\t106,19\t0,01",
                        "TRIB\t08/2026\tCOFINS\t386,55\t9,87\t376,68",
                        "TRIB\t08/2026\tPIS\t83,74\t2,14\t81,60",
                        "TRIB\t08/2026\tCPP\t1.274,34\t1.274,35\t-0,01",
                        "TRIB\t08/2026\tICMS\t1.016,44\t0,00\t1.016,44",
                        "CRED\t08/2026\t458,28\t1.016,44",
                        "TOTAL\t458,28\t1.016,44",
                    }));
    }
};

QTEST_MAIN(TstEspelho)
#include "tst_espelho.moc"
