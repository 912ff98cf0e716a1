#include "base/erro.h"
#include "base/dialogos.h"
#include "base/texto.h"

#include <QTest>

class TstDialogos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caixaPorEstilo_data()
    {
        QTest::addColumn<Estilo>("estilo");
        QTest::addColumn<bool>("simNao");
        QTest::newRow("erro") << Estilo::Erro << false;
        QTest::newRow("aviso") << Estilo::Aviso << false;
        QTest::newRow("informação") << Estilo::Informacao << false;
        QTest::newRow("pergunta") << Estilo::Pergunta << true;
        QTest::newRow("aviso sim/não") << Estilo::AvisoSimNao << true;
    }
    void caixaPorEstilo()
    {
        QFETCH(Estilo, estilo);
        QFETCH(bool, simNao);
        GravadorDialogos g;
        DialogosInstalados inst(&g);
        g.respostas.enqueue(Resposta::Sim);
        const Resposta r = caixaMensagem(QStringLiteral("texto"), QStringLiteral("Quiranto 0.1"), estilo);
        QCOMPARE(r, simNao ? Resposta::Sim : Resposta::Ok);
        // an OK box never consumes a scripted answer
        QCOMPARE(g.respostas.size(), simNao ? 0 : 1);
        QCOMPARE(g.registros.size(), 1);
        QCOMPARE(g.registros[0].titulo, QStringLiteral("Quiranto 0.1"));
        QCOMPARE(g.registros[0].estilo, estilo);
        // closing a question any other way counts as No
        if (simNao) QCOMPARE(caixaMensagem(QStringLiteral("t"), QStringLiteral("c"), estilo), Resposta::Nao);
    }

    void legendasDosTipos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("0") << 0 << "ATENÇÃO";
        QTest::newRow("1") << 1 << "ERRO";
        QTest::newRow("2") << 2 << "INFORMAÇÃO";
        QTest::newRow("3") << 3 << "CONFIRMAÇÃO";
        QTest::newRow("outro") << 9 << "CONFIRMAÇÃO";
        QTest::newRow("negativo") << -1 << "CONFIRMAÇÃO";
    }
    void legendasDosTipos()
    {
        QFETCH(int, tipo);
        QFETCH(QString, legenda);
        GravadorDialogos g;
        DialogosInstalados inst(&g);
        mensagem(QStringLiteral("m"), tipo);
        QCOMPARE(g.registros.last().titulo, legenda);
        QCOMPARE(g.registros.last().origem, GravadorDialogos::Origem::Mensagem);
    }

    void perguntaEMensagemErro()
    {
        GravadorDialogos g;
        DialogosInstalados inst(&g);
        g.respostas << Resposta::Sim;
        QCOMPARE(pergunta(QStringLiteral("Continua?"), 3), Resposta::Sim);
        QCOMPARE(pergunta(QStringLiteral("Continua?"), 3), Resposta::Nao);
        mensagemErro(QStringLiteral("falhou"));
        QCOMPARE(g.registros.size(), 3);
        QCOMPARE(g.registros[0].origem, GravadorDialogos::Origem::Pergunta);
        QCOMPARE(g.registros[2].titulo, QStringLiteral("ERRO"));
        QCOMPARE(g.registros[2].tipo, 1);
    }

    void mensagemSimplesUsaTituloDaAplicacao()
    {
        GravadorDialogos g;
        DialogosInstalados inst(&g);
        const QString antes = tituloAplicacao();
        defineTituloAplicacao(QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.2.3.4}"));
        mensagemSimples(QStringLiteral("Informe o título"));
        defineTituloAplicacao(antes);
        QCOMPARE(g.registros[0].origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(g.registros[0].titulo, QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.2.3.4}"));
    }

    void erroNaoTratadoAbandonaAAcao()
    {
        GravadorDialogos g;
        DialogosInstalados inst(&g);
        int encerrou = 0;
        defineEncerramento([&] { ++encerrou; });
        bool depois = false;
        const bool ok = executaAcao([&] {
            throw ErroConversao(QStringLiteral("'abc' não é um valor numérico válido"));
            depois = true;
        });
        QVERIFY(!ok);
        QVERIFY(!depois);
        QCOMPARE(g.registros.size(), 1);
        QCOMPARE(g.registros[0].origem, GravadorDialogos::Origem::Erro);
        QCOMPARE(g.registros[0].texto, QStringLiteral("'abc' não é um valor numérico válido"));
        QCOMPARE(g.registros[0].titulo, tituloAplicacao());
        QCOMPARE(encerrou, 0);

        // choosing to end the program
        g.continuarAposErro = false;
        QVERIFY(!executaAcao([] { throw std::runtime_error("falha"); }));
        QCOMPARE(encerrou, 1);
        QCOMPARE(g.registros.last().texto, QStringLiteral("falha"));
        QVERIFY(executaAcao([] {}));
        QCOMPARE(encerrou, 1);
        defineEncerramento({});
    }

    void servicoAnteriorVoltaAoSairDoEscopo()
    {
        GravadorDialogos externo, interno;
        DialogosInstalados a(&externo);
        {
            DialogosInstalados b(&interno);
            mensagemSimples(QStringLiteral("dentro"));
        }
        mensagemSimples(QStringLiteral("fora"));
        QCOMPARE(interno.textos(), QStringList{QStringLiteral("dentro")});
        QCOMPARE(externo.textos(), QStringList{QStringLiteral("fora")});
    }

    // The console writes each message as one line of the error stream.
    void mensagemEmUmaLinha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("duas linhas") << "Banco ausente: /x/db\nReinstale." << "Banco ausente: /x/db - Reinstale.";
        QTest::newRow("CRLF e brancos") << "  a \r\n\tb  \r\n" << "a - b";
        QTest::newRow("linhas vazias") << "a\n\n\nb\r\rc" << "a - b - c";
        QTest::newRow("uma linha fica") << "  erro neste arquivo /p/a.xml" << "erro neste arquivo /p/a.xml";
        QTest::newRow("vazio") << "" << "";
    }
    void mensagemEmUmaLinha()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(texto::umaLinha(texto), esperado);
    }
};

QTEST_GUILESS_MAIN(TstDialogos)
#include "tst_dialogos.moc"
