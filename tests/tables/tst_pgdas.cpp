#include "banco_teste.h"
#include "fixtures_pgdas.h"

#include "base/formatos.h"
#include "projects/projetos.h"
#include "tables/aliquotas.h"
#include "tables/pgdas.h"
#include "tables/rbt12.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using fixturesPgdas::Extrato;

namespace {

QString valor(const Decimal &d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

Decimal dec(const char *t) { return *Decimal::le(std::string_view(t)); }

// Establishments, activities and parcels as lines, to compare what was stored with what was read.
QStringList descreve(const QList<extratoPgdas::Estabelecimento> &l)
{
    QStringList r;
    for (const extratoPgdas::Estabelecimento &x : l) {
        r << x.cnpj;
        for (const extratoPgdas::Atividade &a : x.atividades) {
            QStringList t;
            for (const Decimal &d : a.tributos) t << valor(d);
            r << QStringLiteral("  %1 | %2 | %3").arg(a.descricao, valor(a.receita), t.join(u' '));
            for (const extratoPgdas::Parcela &p : a.parcelas)
                r << QStringLiteral("    %1 %2 %3%4 %5").arg(p.numero).arg(valor(p.valor), QString(p.stIcms ? u'S' : u'N'),
                                                                     QString(p.monofasica ? u'S' : u'N'), p.qualificacao);
        }
    }
    return r;
}

QStringList lidos(const Extrato &e) { return descreve(extratoPgdas::le(e.texto()).extrato->estabelecimentos); }

}

// Extracts and RBT12 lists stored per project and period, and the rates they fill.
class TstPgdas : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    std::unique_ptr<QTemporaryDir> pasta;

    QString pdf(const Extrato &e, const QString &nome = QString())
    {
        const QString n = nome.isEmpty() ? QStringLiteral("PGDASD-EXTRATO-%1.pdf").arg(e.declaracao()) : nome;
        const QString c = pasta->filePath(n);
        if (!fixturesPgdas::gravaPdf(c, e)) qFatal("pdf");
        return c;
    }

    pgdas::Resumo importa(const QStringList &arquivos, bool substituir = false, int projeto = 7)
    {
        return pgdas::executa(pgdas::planeja(projeto, pgdas::leArquivos(arquivos)), substituir);
    }

    QStringList faturamento()
    {
        QSqlQuery q(banco->modulo().cn());
        q.exec(QStringLiteral("select MES, ANO, PIS, COFINS from FATURAMENTO where PROJETO = 7 order by ANO, MES, ID"));
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                   q.value(3).toString());
        return r;
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        pasta = std::make_unique<QTemporaryDir>();
        banco->executa("insert into PERICIA (ID, TITULO) values (7, 'sete'), (8, 'oito')");
    }
    void cleanup()
    {
        banco.reset();
        pasta.reset();
    }

    void importaEGuardaOPeriodo()
    {
        Extrato e;
        e.pagamento = QStringLiteral("18/09/2026");
        const pgdas::Resumo s = importa({pdf(e)});
        QCOMPARE(s.novos, 1);
        QCOMPARE(s.aliquotasNovas, 1);
        const auto r = pgdas::doProjeto(7);
        QCOMPARE(r.size(), 1);
        const pgdas::Registro &x = r.first();
        QCOMPARE(x.anomes(), QStringLiteral("202608"));
        QVERIFY(x.ehExtrato());
        QCOMPARE(valor(x.rbt12), QStringLiteral("528.600,95"));
        QCOMPARE(valor(x.rpa), QStringLiteral("44.114,00"));
        QCOMPARE(valor(x.monofasica), QStringLiteral("42.988,00"));
        QCOMPARE(x.das, QStringLiteral("07202625312345678"));
        QCOMPARE(x.vencimento, QDate(2026, 9, 21));
        QCOMPARE(x.arquivo, QStringLiteral("PGDASD-EXTRATO-49046940202608001.pdf"));
        QCOMPARE(pgdas::dataPagamento(7, QStringLiteral("202608")), std::optional<QDate>(QDate(2026, 9, 18)));
        QCOMPARE(pgdas::dataPagamento(7, QStringLiteral("202607")), std::optional<QDate>());
        QCOMPARE(pgdas::dataPagamento(8, QStringLiteral("202608")), std::optional<QDate>());
        // RBT12 528.600,95: effective 6,877984 %, PIS 0,19, COFINS 0,88
        QCOMPARE(faturamento(), QStringList{"08/2026 0.19 0.88"});
        const QList<aliquotas::Linha> l = aliquotas::lista(7);
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].rbt12, QStringLiteral("528.600,95"));
        QCOMPARE(l[0].origem, aliquotas::ORIGEM_EXTRATO);
    }

    void semPagamentoNaoDaData()
    {
        importa({pdf(Extrato{})});
        QCOMPARE(pgdas::dataPagamento(7, QStringLiteral("202608")), std::optional<QDate>());
        QVERIFY(!pgdas::doProjeto(7).first().pago);
    }

    // The highest sequence of the declaration number stands, whatever the order.
    void retificacaoSubstituiOriginal_data()
    {
        QTest::addColumn<bool>("retificacaoPrimeiro");
        QTest::addColumn<bool>("mesmoLote");
        QTest::newRow("original, depois retificação") << false << false;
        QTest::newRow("retificação, depois original") << true << false;
        QTest::newRow("as duas juntas, original antes") << false << true;
        QTest::newRow("as duas juntas, retificação antes") << true << true;
    }
    void retificacaoSubstituiOriginal()
    {
        QFETCH(bool, retificacaoPrimeiro);
        QFETCH(bool, mesmoLote);
        Extrato original;
        Extrato ret;
        ret.sequencia = 2;
        ret.retificadora = true;
        ret.rbt12 = {QStringLiteral("600.000,00"), QStringLiteral("0,00"), QStringLiteral("600.000,00")};
        ret.atividades[0].parcelas[1].qualificadores = {QStringLiteral("Substituição tributária de: ICMS.")};
        QStringList ordem{pdf(original), pdf(ret)};
        if (retificacaoPrimeiro) std::reverse(ordem.begin(), ordem.end());
        if (mesmoLote) {
            const pgdas::Resumo s = importa(ordem);
            QCOMPARE(s.superados, 1);
        } else {
            importa({ordem[0]});
            const pgdas::Resumo s = importa({ordem[1]});
            QCOMPARE(s.substituidos + s.mantidos, 1);
        }
        const auto r = pgdas::doProjeto(7);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().declaracao, QStringLiteral("49046940202608002"));
        QCOMPARE(valor(r.first().rbt12), QStringLiteral("600.000,00"));
        QCOMPARE(valor(r.first().monofasica), QStringLiteral("0,00"));
        QCOMPARE(banco->conta(QStringLiteral("PGDAS")), 1);
    }

    void aliquotasJaDigitadas_data()
    {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::addColumn<bool>("substituir");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<int>("divergencias");
        QTest::addColumn<QString>("origem");
        QTest::newRow("iguais") << "0.19" << "0.88" << false << "08/2026 0.19 0.88" << 0 << aliquotas::ORIGEM_EXTRATO;
        QTest::newRow("diferentes, mantidas") << "0.2" << "0.9" << false << "08/2026 0.2 0.9" << 1 << aliquotas::ORIGEM_DIGITADA;
        QTest::newRow("diferentes, substituídas") << "0.2" << "0.9" << true << "08/2026 0.19 0.88" << 1 << aliquotas::ORIGEM_EXTRATO;
    }
    void aliquotasJaDigitadas()
    {
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        QFETCH(bool, substituir);
        banco->executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2026', '08', %1, %2)")
                           .arg(pis, cofins));
        const pgdas::Plano p = pgdas::planeja(7, pgdas::leArquivos({pdf(Extrato{})}));
        QTEST(int(p.divergencias().size()), "divergencias");
        if (!p.divergencias().isEmpty())
            QCOMPARE(p.divergencias().first(),
                     QStringLiteral("08/2026: COFINS% 0,9 e PIS% 0,2 gravadas; pelo RBT12 528.600,95: COFINS% 0,88 e PIS% 0,19"));
        const pgdas::Resumo s = pgdas::executa(p, substituir);
        QTEST(faturamento().join(u'|'), "depois");
        QCOMPARE(s.aliquotasNovas, 0);
        QTEST(aliquotas::lista(7).first().origem, "origem");
    }

    // Before 2018 the rates come from the 2012 annex: RBT12 1.100.000,00 gives PIS 0,28 and COFINS 1,16.
    void listaRbt12()
    {
        const rbt12::Lista l = rbt12::leLista(QStringLiteral("PA;RBT12\n12/2017;1.100.000,00\n01/2018\t500.000,00\n\n"
                                                             "2/2018;R$ 150.000,00\n"));
        QVERIFY2(l.erro.isEmpty(), qPrintable(l.erro));
        QCOMPARE(l.linhas.size(), 3);
        const pgdas::Resumo s = pgdas::executa(pgdas::planeja(7, pgdas::daLista(l.linhas), true), false);
        QCOMPARE(s.aliquotasNovas, 3);
        QCOMPARE(faturamento(), (QStringList{"12/2017 0.28 1.16", "01/2018 0.19 0.86", "02/2018 0.11 0.51"}));
        const QList<aliquotas::Linha> a = aliquotas::lista(7);
        QCOMPARE(a.first().origem, aliquotas::ORIGEM_LISTA);
        QCOMPARE(a.first().rbt12, QStringLiteral("1.100.000,00"));
    }

    void listaComLinhaRuim_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");
        QTest::newRow("período") << "01/2026;100.000,00\n13/2026;100.000,00\n" << "Linha 2: período inválido";
        QTest::newRow("valor") << "01/2026;100.000,00\n\n02/2026;cem\n" << "Linha 3: RBT12 inválido";
        QTest::newRow("campos") << "01/2026;100.000,00;3\n" << "Linha 1: esperado MM/AAAA;RBT12";
        QTest::newRow("repetido") << "01/2026;100.000,00\n1/2026;100.000,00\n" << "Linha 2: período repetido";
        QTest::newRow("fora das faixas") << "01/2026;4.800.000,01\n" << "Linha 1: Valor fora das faixas do Anexo I.";
        QTest::newRow("título no meio") << "01/2026;100.000,00\nPA;RBT12\n" << "Linha 2: período inválido";
        // the year as the rates window takes it: four digits, no leading zero
        QTest::newRow("ano com zero à frente") << "01/2026;100.000,00\n05/0999;100.000,00\n" << "Linha 2: período inválido";
        QTest::newRow("mês de três dígitos") << "005/2026;100.000,00\n" << "Linha 1: período inválido";
    }
    void listaComLinhaRuim()
    {
        QFETCH(QString, texto);
        QFETCH(QString, erro);
        const rbt12::Lista l = rbt12::leLista(texto);
        QVERIFY2(l.erro.startsWith(erro), qPrintable(l.erro));
        QVERIFY(l.linhas.isEmpty());
    }

    void listaNaoTrocaExtrato()
    {
        importa({pdf(Extrato{})});
        const rbt12::Lista l = rbt12::leLista(QStringLiteral("08/2026;100.000,00\n09/2026;100.000,00"));
        const pgdas::Resumo s = pgdas::executa(pgdas::planeja(7, pgdas::daLista(l.linhas), true), true);
        QCOMPARE(s.comExtrato, 1);
        QCOMPARE(s.novos, 1);
        const auto r = pgdas::doProjeto(7);
        QVERIFY(r.value(QStringLiteral("202608")).ehExtrato());
        QCOMPARE(valor(r.value(QStringLiteral("202608")).rbt12), QStringLiteral("528.600,95"));
        QCOMPARE(r.value(QStringLiteral("202609")).origem, pgdas::ORIGEM_LISTA);
    }

    void recusaArquivosSemGravar()
    {
        QFile f(pasta->filePath(QStringLiteral("nota.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("não é PDF");
        f.close();
        Extrato ruim;
        ruim.mes = QStringLiteral("09");
        ruim.atividades[0].tributos[8] = QStringLiteral("9,99");
        pdf(ruim);
        QStringList declaracao{QStringLiteral("Declaração do Simples Nacional")};
        fixturesPgdas::gravaPdf(pasta->filePath(QStringLiteral("declaracao.pdf")), declaracao);
        pdf(Extrato{});
        const QStringList arquivos = pgdas::arquivosPdf({pasta->path()});
        QCOMPARE(arquivos.size(), 4);
        const pgdas::Resumo s = importa(arquivos);
        QCOMPARE(s.recusados.size(), 3);
        QCOMPARE(s.novos, 1);
        const QString t = s.texto();
        QVERIFY2(t.contains(QStringLiteral("nota.pdf: não é um arquivo PDF")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("declaracao.pdf: não é um extrato")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("49046940202609001.pdf: tabela de tributos que não soma")), qPrintable(t));
        QCOMPARE(pgdas::doProjeto(7).keys(), QStringList{"202608"});
    }

    // One transaction per import: a failure on the way leaves nothing of it.
    void umaTransacao()
    {
        banco->executa("create trigger falha before insert on FATURAMENTO when new.MES = '09' "
                       "begin select raise(abort, 'falha de teste'); end");
        Extrato a;
        Extrato b;
        b.mes = QStringLiteral("09");
        const pgdas::Plano p = pgdas::planeja(7, pgdas::leArquivos({pdf(a), pdf(b)}));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, pgdas::executa(p, false));
        QCOMPARE(banco->conta(QStringLiteral("PGDAS")), 0);
        QCOMPARE(banco->conta(QStringLiteral("FATURAMENTO")), 0);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 0);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 0);
    }

    // What the extract declares per establishment is stored with its period and read back as read.
    void atividadesGravadasELidas()
    {
        const Extrato e = fixturesPgdas::duasFiliais();
        importa({pdf(e)});
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 3);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 4);
        const pgdas::Registro x = pgdas::doProjeto(7).value(QStringLiteral("202608"));
        QCOMPARE(x.estabelecimentos.size(), 2);
        QCOMPARE(descreve(x.estabelecimentos), lidos(e));
        QCOMPARE(valor(x.estabelecimentos[0].receita()), QStringLiteral("54.114,00"));
        QCOMPARE(valor(x.estabelecimentos[1].receita()), QStringLiteral("20.000,00"));
        // another project's periods have none
        QVERIFY(pgdas::doProjeto(8).isEmpty());
    }

    // A later retification replaces the period's activities; an older declaration met afterwards changes nothing.
    void retificacaoTrocaAtividades()
    {
        Extrato duas = fixturesPgdas::duasFiliais();
        Extrato julho;
        julho.mes = QStringLiteral("07");
        importa({pdf(duas), pdf(julho)});
        importa({pdf(duas)}, false, 8);
        Extrato ret;
        ret.sequencia = 2;
        ret.retificadora = true;
        importa({pdf(ret)});
        QMap<QString, pgdas::Registro> r = pgdas::doProjeto(7);
        QCOMPARE(r.value(QStringLiteral("202608")).sequencia, 2);
        QCOMPARE(descreve(r.value(QStringLiteral("202608")).estabelecimentos), lidos(ret));
        QCOMPARE(descreve(r.value(QStringLiteral("202607")).estabelecimentos), lidos(julho));
        QCOMPARE(descreve(pgdas::doProjeto(8).value(QStringLiteral("202608")).estabelecimentos), lidos(duas));
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 1 + 1 + 3);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 2 + 2 + 4);

        importa({pdf(duas, QStringLiteral("original.pdf"))});
        r = pgdas::doProjeto(7);
        QCOMPARE(r.value(QStringLiteral("202608")).sequencia, 2);
        QCOMPARE(descreve(r.value(QStringLiteral("202608")).estabelecimentos), lidos(ret));
    }

    // A period written from a list keeps no activities: none stay behind from an extract.
    void listaNaoDeixaAtividades()
    {
        banco->executa("insert into PGDAS_ATIVIDADE (PROJETO, ANO, MES, ESTABELECIMENTO, ORDEM, ATIVIDADE, RECEITA) "
                       "values (7, '2026', '09', '49046940000100', 1, 'resto', 1)");
        banco->executa("insert into PGDAS_PARCELA (ATIVIDADE, NUMERO, VALOR) values (last_insert_rowid(), 1, 1)");
        const rbt12::Lista l = rbt12::leLista(QStringLiteral("09/2026;100.000,00"));
        pgdas::executa(pgdas::planeja(7, pgdas::daLista(l.linhas), true), false);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 0);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 0);
        QVERIFY(pgdas::doProjeto(7).value(QStringLiteral("202609")).estabelecimentos.isEmpty());
    }

    // Removing a project or emptying the database takes the activities along:
    // a project made afterwards under a reused number inherits none.
    void exclusaoLevaAtividades()
    {
        importa({pdf(fixturesPgdas::duasFiliais())});
        importa({pdf(Extrato{})}, false, 8);
        projetos::excluiProjeto(7);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 1);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 2);
        QCOMPARE(pgdas::doProjeto(8).value(QStringLiteral("202608")).estabelecimentos.size(), 1);
        projetos::limpaBase();
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_ATIVIDADE")), 0);
        QCOMPARE(banco->conta(QStringLiteral("PGDAS_PARCELA")), 0);
        QCOMPARE(banco->escalar("select count(*) from sqlite_sequence where name like 'PGDAS_%'").toInt(), 0);
    }

    // The DAS computes each tax from the unrounded effective rate.
    void impostoExato_data()
    {
        QTest::addColumn<QString>("receita");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::newRow("1.126,00") << "1126" << "2,14" << "9,87";
        QTest::newRow("44.114,00") << "44114" << "83,74" << "386,55";
        QTest::newRow("42.988,00") << "42988" << "81,61" << "376,68";
    }
    void impostoExato()
    {
        QFETCH(QString, receita);
        const auto p = rbt12::Partilha::de(2026, 8, dec("528600.95"));
        QVERIFY(p);
        QCOMPARE(valor(p->pis()), QStringLiteral("0,19"));
        QCOMPARE(valor(p->cofins()), QStringLiteral("0,88"));
        const Decimal r = *Decimal::le(QStringView(receita));
        QTEST(valor(p->imposto(r, rbt12::Tributo::Pis)), "pis");
        QTEST(valor(p->imposto(r, rbt12::Tributo::Cofins)), "cofins");
    }

    void anexoPorPeriodo_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("rbt12");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::newRow("12/2017: 2012") << 2017 << 12 << "500000" << "0,23" << "0,95";
        QTest::newRow("01/2018: 2018") << 2018 << 1 << "500000" << "0,19" << "0,86";
        QTest::newRow("primeiro mês") << 2026 << 1 << "0" << "0,11" << "0,51";
    }
    void anexoPorPeriodo()
    {
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(QString, rbt12);
        const auto p = rbt12::Partilha::de(ano, mes, *Decimal::le(QStringView(rbt12)));
        QVERIFY(p);
        QTEST(valor(p->pis()), "pis");
        QTEST(valor(p->cofins()), "cofins");
    }
};

QTEST_MAIN(TstPgdas)
#include "tst_pgdas.moc"
