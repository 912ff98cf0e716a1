#include "banco_teste.h"

#include "projects/projetos.h"
#include "base/texto.h"

#include <QRegularExpression>
#include <QTest>

using projetos::Campo;

Q_DECLARE_METATYPE(projetos::Campo)

namespace {

// Project rows with a fixed creation moment, so nothing depends on the clock.
void projeto(BancoTeste &b, int id, const QString &titulo, const QString &requerente, const QString &requerido,
             const QString &dataInc)
{
    b.executa(QStringLiteral("insert into PERICIA (ID, TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) "
                             "values (%1, '%2', %3, '%4', 'PIS/COFINS - MONOFÁSICO - SIMPLES NACIONAL', '%5')")
                  .arg(id)
                  .arg(titulo, requerente.isNull() ? QStringLiteral("NULL") : u'\'' + requerente + u'\'',
                       requerido, dataInc));
}

// Two projects, 5 and 6, each with two items and two monthly rates, and the
// rows of the other calculation types.
void doisProjetos(BancoTeste &b)
{
    projeto(b, 5, QStringLiteral("CINCO"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("2021-01-01 10:00:00"));
    projeto(b, 6, QStringLiteral("SEIS"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("2021-01-02 10:00:00"));
    for (int p : {5, 6}) {
        for (int i = 0; i < 2; ++i) {
            b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, NCM, VALOR, MONO) "
                                     "values (%1, 'NFE', '202101', '30049099', 10.5, 'S')").arg(p));
            b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) "
                                     "values (%1, '2021', '0%2', 0.5, 2.3)").arg(p).arg(i + 1));
        }
    }
    b.executa(QStringLiteral("insert into PERITO (NOME) values ('FULANO')"));
    b.executa(QStringLiteral("insert into PESSOA (NOME) values ('P')"));
    b.executa(QStringLiteral("insert into FGTS (PERICIA) values (5)"));
    b.executa(QStringLiteral("insert into MOVFGTS (FGTS) values (1)"));
    b.executa(QStringLiteral("insert into INDICE (SIGLA) values ('IPCA')"));
    b.executa(QStringLiteral("insert into MOVINDICE (INDICE) values (1)"));
    b.executa(QStringLiteral("insert into MONO (NCM, GRUPO) values ('3004', 'FARMACEUTICOS')"));
}

// Every row of every table and the key counters, to show that a failed
// operation left nothing half done.
QString retrato(BancoTeste &b)
{
    QStringList partes;
    for (const QString &t : projetos::tabelasLimpas() + QStringList{QStringLiteral("MONO"), QStringLiteral("CFOP")})
        partes << t + u'=' + QString::number(b.conta(t));
    partes << b.escalar(QStringLiteral("select group_concat(name || ':' || seq, ',') from "
                                       "(select * from sqlite_sequence order by name)")).toString();
    partes << b.escalar(QStringLiteral("select group_concat(ID, ',') from (select ID from PERICIA order by ID)")).toString();
    return partes.join(u' ');
}

}

class TstProjetos : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

private Q_SLOTS:
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup() { banco.reset(); }

    void verificacoesDeCriacaoEmOrdem_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("requerente");
        QTest::addColumn<QString>("requerido");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Campo>("campo");
        const QString tipo0 = projetos::tiposCalculo().at(0);
        QTest::newRow("tudo vazio: título primeiro") << "" << "" << "" << "" << 5 << "Informe o título" << Campo::Titulo;
        QTest::newRow("título de espaços") << "   " << "A" << "B" << tipo0 << 0 << "Informe o título" << Campo::Titulo;
        QTest::newRow("título de controles") << "\t\x01\n " << "A" << "B" << tipo0 << 0 << "Informe o título" << Campo::Titulo;
        QTest::newRow("requerente vazio") << "T" << " " << "" << tipo0 << 0 << "Informe o requerente" << Campo::Requerente;
        QTest::newRow("requerido vazio") << "T" << "A" << "\t" << tipo0 << 0 << "Informe o requerido." << Campo::Requerido;
        QTest::newRow("tipo sem texto") << "T" << "A" << "B" << "" << 2 << "Informe o tipo de cálculo." << Campo::Tipo;
        QTest::newRow("tipo em desenvolvimento") << "T" << "A" << "B" << projetos::tiposCalculo().at(2) << 2
                                                 << "Tipo de cálculo em desenvolvimento." << Campo::Tipo;
    }
    void verificacoesDeCriacaoEmOrdem()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, requerente);
        QFETCH(QString, requerido);
        QFETCH(QString, tipo);
        QFETCH(int, posicao);
        QFETCH(QString, texto);
        QFETCH(Campo, campo);
        const auto recusa = projetos::validaNovo(titulo, requerente, requerido, tipo, posicao);
        QVERIFY(recusa.has_value());
        QCOMPARE(recusa->texto, texto);
        QCOMPARE(recusa->campo, campo);
    }

    void primeirosDoisTiposPodemSerCriados()
    {
        QCOMPARE(projetos::tiposCalculo().size(), 4);
        QVERIFY(!projetos::validaNovo(" T", "A ", "B", projetos::tiposCalculo().at(0), 0));
        QVERIFY(!projetos::validaNovo("T", "A", "B", projetos::tiposCalculo().at(1), 1));
    }

    void apararSoTiraEspacosEControles()
    {
        QCOMPARE(texto::apara(QStringLiteral("\t\x01 AB C \r\n")), QStringLiteral("AB C"));
        QVERIFY(texto::vazio(QStringLiteral(" \x1f\t")));
        QVERIFY(!texto::vazio(QStringLiteral(" . ")));
    }

    void criaGuardaTextosComoDigitados()
    {
        const int n = projetos::criaProjeto(QStringLiteral(" LOJA "), QStringLiteral("JOSÉ"), QStringLiteral("UNIÃO "),
                                            projetos::tiposCalculo().at(0));
        QCOMPARE(n, banco->escalar(QStringLiteral("select max(ID) from PERICIA")).toInt());
        const auto p = projetos::carrega(n);
        QVERIFY(p.has_value());
        QCOMPARE(p->titulo, QStringLiteral(" LOJA "));
        QCOMPARE(p->requerente, QStringLiteral("JOSÉ"));
        QCOMPARE(p->requerido, QStringLiteral("UNIÃO "));
        QCOMPARE(p->tipoCalculo, projetos::tiposCalculo().at(0));
        // the engine stamps the creation moment
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(p->dataInc).hasMatch(),
                 qPrintable(p->dataInc));
        QCOMPARE(projetos::criaProjeto("B", "B", "B", "X"), n + 1);
    }

    void busca_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("vazio: todos, recentes primeiro") << "" << QList<int>{4, 2, 1, 3};
        QTest::newRow("ano: título ou data de criação") << "2021" << QList<int>{4, 2, 1};
        QTest::newRow("data completa") << "05/03/2021" << QList<int>{1};
        QTest::newRow("requerido, sem diferença de caixa") << "receita" << QList<int>{4, 1, 3};
        QTest::newRow("projeto sem requerente") << "POSTO" << QList<int>{4};
        QTest::newRow("requerente") << "PEDRO" << QList<int>{3};
        QTest::newRow("junção de título e requerente") << "ALFAJOAO" << QList<int>{1};
        QTest::newRow("nada") << "ZZZ" << QList<int>{};
        QTest::newRow("aspas não mudam o comando") << "' or '1'='1" << QList<int>{};
    }
    void busca()
    {
        QFETCH(QString, texto);
        QFETCH(QList<int>, ids);
        projeto(*banco, 1, "LOJA ALFA", "JOAO", "RECEITA", "2021-03-05 07:08:09");
        projeto(*banco, 2, "MERCADO 2021", "MARIA", "UNIAO", "2022-01-10 10:00:00");
        projeto(*banco, 3, "FARMACIA", "PEDRO", "RECEITA FEDERAL", "2020-12-31 23:59:59");
        // a missing party is an empty text: the project is found by the others
        projeto(*banco, 4, "POSTO 2021", QString(), "RECEITA", "2023-05-01 00:00:00");
        QList<int> achados;
        for (const auto &p : projetos::busca(texto)) achados << p.id;
        QCOMPARE(achados, ids);
    }

    void buscaDevolveOsCampos()
    {
        projeto(*banco, 7, "LOJA", "JOAO", "RECEITA", "2021-03-05 07:08:09");
        const auto l = projetos::busca(QStringLiteral("LOJA"));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].id, 7);
        QCOMPARE(l[0].requerido, QStringLiteral("RECEITA"));
        QCOMPARE(l[0].tipoCalculo, projetos::tiposCalculo().at(0));
        QCOMPARE(l[0].dataInc, QStringLiteral("2021-03-05 07:08:09"));
    }

    void salvaBasicoSemValidar()
    {
        projeto(*banco, 3, "T", "A", "B", "2021-03-05 07:08:09");
        projetos::salvaBasico(3, QStringLiteral("novo título"), QString(""), QStringLiteral(" x"));
        const auto p = projetos::carrega(3);
        QCOMPARE(p->titulo, QStringLiteral("novo título"));
        QCOMPARE(p->requerente, QStringLiteral(""));
        QCOMPARE(p->requerido, QStringLiteral(" x"));
        QVERIFY(!projetos::carrega(99).has_value());
    }

    void excluiProjetoCincoDeixaSeis()
    {
        doisProjetos(*banco);
        projetos::excluiProjeto(5);
        QCOMPARE(banco->escalar("select group_concat(ID) from PERICIA").toString(), QStringLiteral("6"));
        QCOMPARE(banco->escalar("select count(*) from QUIRANTO where PERICIA = 5").toInt(), 0);
        QCOMPARE(banco->escalar("select count(*) from FATURAMENTO where PROJETO = 5").toInt(), 0);
        QCOMPARE(banco->escalar("select count(*) from QUIRANTO where PERICIA = 6").toInt(), 2);
        QCOMPARE(banco->escalar("select count(*) from FATURAMENTO where PROJETO = 6").toInt(), 2);
        // other tables are not the project's
        QCOMPARE(banco->conta("FGTS"), 1);
        QCOMPARE(banco->conta("PERITO"), 1);
    }

    // A failure at the last statement must leave the first two undone.
    void falhaNoMeioDaExclusaoNaoApagaNada()
    {
        doisProjetos(*banco);
        banco->executa("CREATE TRIGGER falha BEFORE DELETE ON FATURAMENTO BEGIN SELECT RAISE(ABORT, 'falha'); END;");
        const QString antes = retrato(*banco);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, projetos::excluiProjeto(5));
        QCOMPARE(retrato(*banco), antes);
        // the connection is usable again afterwards
        banco->executa("DROP TRIGGER falha");
        projetos::excluiProjeto(5);
        QCOMPARE(banco->conta("PERICIA"), 1);
    }

    void limpaBaseReiniciaContadoresEGuardaTabelas()
    {
        doisProjetos(*banco);
        const int cfops = banco->conta("CFOP");
        const int monos = banco->conta("MONO");
        projetos::limpaBase();
        for (const QString &t : projetos::tabelasLimpas()) QCOMPARE(banco->conta(t), 0);
        QCOMPARE(banco->conta("MONO"), monos);
        QCOMPARE(banco->conta("CFOP"), cfops);
        QCOMPARE(projetos::criaProjeto("T", "A", "B", "X"), 1);
        QCOMPARE(banco->escalar("select count(*) from sqlite_sequence where name = 'MONO'").toInt(), 1);
    }

    // PERITO is the fourth table emptied: three deletes and their counters ran
    // before the failure.
    void falhaNoMeioDaLimpezaNaoApagaNada()
    {
        doisProjetos(*banco);
        banco->executa("CREATE TRIGGER falha BEFORE DELETE ON PERITO BEGIN SELECT RAISE(ABORT, 'falha'); END;");
        const QString antes = retrato(*banco);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, projetos::limpaBase());
        QCOMPARE(retrato(*banco), antes);
    }
};

QTEST_GUILESS_MAIN(TstProjetos)
#include "tst_projetos.moc"
