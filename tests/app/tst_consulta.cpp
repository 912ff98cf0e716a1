#include "banco_teste.h"

#include "base/relogio.h"
#include "app/u_dm.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

QStringList titulos()
{
    QStringList r;
    Consulta q(QStringLiteral("select TITULO from PERICIA order by ID"));
    q.executa();
    while (q.proximo()) r << q.texto(QStringLiteral("TITULO"));
    return r;
}

void insereTitulo(const QString &t)
{
    Consulta(QStringLiteral("insert into PERICIA (TITULO) values (:T)")).bind(QStringLiteral("T"), t).executa();
}

// Runs `acao` on a thread of its own and returns the text of the ErroBanco it
// raised (empty when none).
QString erroEmOutraThread(const std::function<void()> &acao)
{
    QString texto = QStringLiteral("(nenhum erro)");
    QThread *t = QThread::create([&] {
        try {
            acao();
        } catch (const ErroBanco &e) {
            texto = e.texto();
        }
    });
    t->start();
    t->wait();
    delete t;
    return texto;
}

const QString FORA_DA_THREAD = QStringLiteral("O banco de dados só pode ser usado pela thread que abriu a conexão.");

}

class TstConsulta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each level inserts its letter, opens the next level, then confirms or not
    // ('S'/'N', outermost first).
    void transacoesAninhadas_data()
    {
        QTest::addColumn<QString>("confirmacoes");
        QTest::addColumn<QStringList>("ficam");
        QTest::newRow("uma confirmada") << "S" << QStringList{"A"};
        QTest::newRow("uma desfeita") << "N" << QStringList{};
        QTest::newRow("ambas confirmadas") << "SS" << QStringList{"A", "B"};
        QTest::newRow("interna desfeita") << "SN" << QStringList{"A"};
        QTest::newRow("externa desfeita leva a interna") << "NS" << QStringList{};
        QTest::newRow("meio desfeito leva a mais interna") << "SNS" << QStringList{"A"};
        QTest::newRow("só a mais interna desfeita") << "SSN" << QStringList{"A", "B"};
        QTest::newRow("três confirmadas") << "SSS" << QStringList{"A", "B", "C"};
    }
    void transacoesAninhadas()
    {
        QFETCH(QString, confirmacoes);
        QFETCH(QStringList, ficam);
        BancoTeste b;
        std::function<void(int)> nivel = [&](int n) {
            Transacao t;
            insereTitulo(QString(QChar(u'A' + n)));
            if (n + 1 < confirmacoes.size()) nivel(n + 1);
            if (confirmacoes[n] == u'S') t.confirma();
        };
        nivel(0);
        QCOMPARE(titulos(), ficam);
        // the depth is back to zero: a new scope is the engine's transaction again
        {
            Transacao t;
            insereTitulo(QStringLiteral("Z"));
        }
        QCOMPARE(titulos(), ficam);
    }

    // A helper that groups its statements fails inside a larger operation; the
    // operation handles the error and keeps its own work.
    void falhaInternaNaoDesfazAExterna()
    {
        BancoTeste b;
        {
            Transacao externa;
            insereTitulo(QStringLiteral("A"));
            try {
                Transacao interna;
                insereTitulo(QStringLiteral("B"));
                Consulta(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)")).executa();
                interna.confirma();
                QFAIL("the statement should have failed");
            } catch (const ErroBanco &) {
            }
            insereTitulo(QStringLiteral("C"));
            externa.confirma();
        }
        QCOMPARE(titulos(), QStringList({"A", "C"}));
    }

    void externaNaoConfirmaComInternaAberta()
    {
        BancoTeste b;
        Transacao externa;
        auto interna = std::make_unique<Transacao>();
        insereTitulo(QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, externa.confirma());
        interna->confirma();
        interna.reset();
        externa.confirma();
        QCOMPARE(titulos(), QStringList({"A"}));
    }

    // The connection is closed, the file replaced (a restored backup) and the
    // next statement sees the new file.
    void fechaTrocaOArquivoEReabre()
    {
        BancoTeste b;
        insereTitulo(QStringLiteral("GUARDADO"));
        b.modulo().fecha();
        QVERIFY(!b.modulo().conectado());
        const QString copia = b.pasta() + QStringLiteral("/copia.db");
        QVERIFY(QFile::copy(b.caminho(), copia));
        insereTitulo(QStringLiteral("DEPOIS DA CÓPIA"));
        QCOMPARE(titulos(), QStringList({"GUARDADO", "DEPOIS DA CÓPIA"}));

        b.modulo().fecha();
        QVERIFY(QFile::remove(b.caminho()));
        QVERIFY(QFile::rename(copia, b.caminho()));
        QCOMPARE(titulos(), QStringList({"GUARDADO"}));
        QVERIFY(b.modulo().conectado());
        // closing twice is harmless
        b.modulo().fecha();
        b.modulo().fecha();
    }

    void naoFechaDuranteTransacao()
    {
        BancoTeste b;
        {
            Transacao t;
            insereTitulo(QStringLiteral("A"));
            QVERIFY_THROWS_EXCEPTION(ErroBanco, b.modulo().fecha());
            t.confirma();
        }
        b.modulo().fecha();
        QCOMPARE(titulos(), QStringList({"A"}));
    }

    void outraThreadRecebeErro_data()
    {
        QTest::addColumn<int>("acao");
        QTest::newRow("nova consulta") << 0;
        QTest::newRow("consulta da thread dona") << 1;
        QTest::newRow("transação") << 2;
        QTest::newRow("conexão") << 3;
        QTest::newRow("fechar") << 4;
    }
    void outraThreadRecebeErro()
    {
        QFETCH(int, acao);
        BancoTeste b;
        insereTitulo(QStringLiteral("A"));
        Consulta daDona(QStringLiteral("delete from PERICIA"));
        const QString texto = erroEmOutraThread([&] {
            switch (acao) {
            case 0: Consulta(QStringLiteral("delete from PERICIA")).executa(); break;
            case 1: daDona.executa(); break;
            case 2: { Transacao t; insereTitulo(QStringLiteral("B")); t.confirma(); } break;
            case 3: b.modulo().cn(); break;
            case 4: b.modulo().fecha(); break;
            }
        });
        QCOMPARE(texto, FORA_DA_THREAD);
        QCOMPARE(titulos(), QStringList({"A"}));
    }

    // Names are resolved once per run: a new statement or a new run must not
    // reuse the positions of the previous one.
    void colunasPorNome()
    {
        BancoTeste b;
        Consulta q(QStringLiteral("select 1 as UM, 2 as DOIS, 3 as um"));
        q.executa();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("DOIS")).toInt(), 2);
        QCOMPARE(q.valor(QStringLiteral("dois")).toInt(), 2);
        QCOMPARE(q.valor(QStringLiteral("UM")).toInt(), 1);
        QCOMPARE(q.valor(QStringLiteral("um")).toInt(), 3);
        QCOMPARE(q.valor(QStringLiteral("Um")).toInt(), 1);   // first of the equal names
        QCOMPARE(q.indice(QStringLiteral("DOIS")), 1);
        QCOMPARE(q.valor(1).toInt(), 2);
        try {
            q.valor(QStringLiteral("TRES"));
            QFAIL("a missing column must throw");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.texto(), QStringLiteral("Campo TRES não encontrado"));
        }

        q.sql(QStringLiteral("select 'b' as DOIS, 'a' as UM")).executa();
        QVERIFY(q.proximo());
        QCOMPARE(q.texto(QStringLiteral("UM")), QStringLiteral("a"));
        QCOMPARE(q.texto(QStringLiteral("DOIS")), QStringLiteral("b"));

        insereTitulo(QStringLiteral("X"));
        insereTitulo(QStringLiteral("Y"));
        q.sql(QStringLiteral("select ID, TITULO from PERICIA where ID = :ID"));
        for (int id : {2, 1}) {
            q.bind(QStringLiteral("ID"), id).executa();
            QVERIFY(q.proximo());
            QCOMPARE(q.texto(QStringLiteral("TITULO")), id == 1 ? QStringLiteral("X") : QStringLiteral("Y"));
        }
    }

    // Rates are stored as REAL; read back they must be the decimal the user typed.
    void colunaComoDecimal_data()
    {
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("real curto") << "cast(0.0065 as real)" << "0.006500000";
        QTest::newRow("real com ruído") << "cast(0.1 as real) + cast(0.2 as real)" << "0.300000000";
        QTest::newRow("meio centavo") << "cast(2.675 as real)" << "2.675000000";
        QTest::newRow("percentual") << "cast(12.74 as real)" << "12.740000000";
        QTest::newRow("negativo") << "cast(-3.3 as real)" << "-3.300000000";
        QTest::newRow("inteiro") << "7" << "7.000000000";
        QTest::newRow("inteiro grande") << "9007199254740993" << "9007199254740993.000000000";
        QTest::newRow("texto") << "'1234.5'" << "1234.500000000";
        QTest::newRow("nulo") << "null" << "0.000000000";
    }
    void colunaComoDecimal()
    {
        QFETCH(QString, expressao);
        QFETCH(QString, esperado);
        BancoTeste b;
        Consulta q(QStringLiteral("select %1 as PIS").arg(expressao));
        q.executa();
        QVERIFY(q.proximo());
        QCOMPARE(q.decimal(QStringLiteral("PIS")).formata(9, u'.'), esperado);
    }

    void colunaTextoNaoNumerico()
    {
        BancoTeste b;
        Consulta q(QStringLiteral("select 'doze' as PIS"));
        q.executa();
        QVERIFY(q.proximo());
        try {
            q.decimal(QStringLiteral("PIS"));
            QFAIL("a text that is not a number must throw");
        } catch (const ErroConversao &e) {
            QVERIFY2(e.texto().contains(QStringLiteral("\"doze\"")), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(QStringLiteral("PIS")), qPrintable(e.texto()));
        }
    }

    void relogioFixadoEDevolvido()
    {
        const QDateTime momento(QDate(2021, 3, 5), QTime(7, 8, 9));
        {
            relogio::Fixo f(momento);
            QCOMPARE(relogio::agora(), momento);
            {
                relogio::Fixo g(momento.addDays(1));
                QCOMPARE(relogio::agora(), momento.addDays(1));
            }
            QCOMPARE(relogio::agora(), momento);
        }
        QVERIFY(relogio::agora() != momento);
    }
};

QTEST_GUILESS_MAIN(TstConsulta)
#include "tst_consulta.moc"
