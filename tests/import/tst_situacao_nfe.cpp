#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "fixtures_situacao.h"
#include "import/importacao_nfe.h"
#include "base/dialogos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

const QString SEM_PROTOCOLO
    = QStringLiteral("1 documento(s) sem protocolo de autorização serão importados: podem não ser notas válidas.");

QStringList situacoes(const ModeloArquivos &m)
{
    QStringList l;
    for (const auto &a : m.linhas()) l << a.arquivo + ':' + a.situacao;
    return l;
}

}

class TstSituacaoNfe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void situacaoNaCarga_data()
    {
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QByteArrayList>("conteudos");
        QTest::addColumn<QStringList>("esperado");     // file:situação of the accepted list
        QTest::addColumn<QStringList>("importados");   // product codes the import gives
        QTest::addColumn<QStringList>("mensagens");

        QTest::newRow("cancelamento anexado à nota")
            << QStringList{"a.xml", "b.xml"}
            << QByteArrayList{documento(K1, "A", "100", retEvento(K1, "110111", "135")), documento(K2, "B")}
            << QStringList{"a.xml:cancelada", "b.xml:ok"} << QStringList{"B"}
            << QStringList{contagem(1, 0, 0, 0)};
        // The event comes after the invoice in name order; the other one
        // cancels an invoice that is not in the folder.
        QTest::newRow("arquivo de evento cancela nota da pasta")
            << QStringList{"a.xml", "b.xml", "evento1.xml", "evento2.xml"}
            << QByteArrayList{documento(K1, "A"), documento(K2, "B"), evento(K1, "110111"), evento(K9, "110111", "136")}
            << QStringList{"a.xml:cancelada", "b.xml:ok"} << QStringList{"B"}
            << QStringList{contagem(1, 0, 0, 0)};
        QTest::newRow("carta de correção não cancela")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A"), evento(K1, "110110")}
            << QStringList{"a.xml:ok"} << QStringList{"A"} << QStringList();
        QTest::newRow("pedido sem registro não cancela")
            << QStringList{"a.xml", "b.xml", "c.xml"}
            << QByteArrayList{documento(K1, "A"), evento(K1, "110111", QString()), evento(K1, "110111", "573")}
            << QStringList{"a.xml:ok"} << QStringList{"A"} << QStringList();
        QTest::newRow("cancelamento do leiaute antigo")
            << QStringList{"a.xml", "canc.xml"} << QByteArrayList{documento(K1, "A"), cancelamentoAntigo(K1)}
            << QStringList{"a.xml:cancelada"} << QStringList() << QStringList{contagem(1, 0, 0, 0), "Não existe arquivos para analisar."};
        QTest::newRow("protocolo 101") << QStringList{"a.xml", "b.xml"}
                                       << QByteArrayList{documento(K1, "A", "101"), documento(K2, "B", "150")}
                                       << QStringList{"a.xml:cancelada", "b.xml:ok"} << QStringList{"B"}
                                       << QStringList{contagem(1, 0, 0, 0)};
        QTest::newRow("protocolo 110") << QStringList{"a.xml", "b.xml"}
                                       << QByteArrayList{documento(K1, "A", "110"), documento(K2, "B")}
                                       << QStringList{"a.xml:denegada", "b.xml:ok"} << QStringList{"B"}
                                       << QStringList{contagem(0, 1, 0, 0)};
        QTest::newRow("homologação") << QStringList{"a.xml", "b.xml"}
                                     << QByteArrayList{documento(K1, "A", "100", {}, "2"), documento(K2, "B")}
                                     << QStringList{"a.xml:homologação", "b.xml:ok"} << QStringList{"B"}
                                     << QStringList{contagem(0, 0, 1, 0)};
        QTest::newRow("duplicada, a sem protocolo primeiro")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A", QString()), documento(K1, "B")}
            << QStringList{"a.xml:duplicada", "b.xml:ok"} << QStringList{"B"} << QStringList{contagem(0, 0, 0, 1)};
        QTest::newRow("duplicada, a autorizada primeiro")
            << QStringList{"a.xml", "b.xml", "c.xml"}
            << QByteArrayList{documento(K1, "A"), documento(K1, "B", QString()), documento(K1, "C")}
            << QStringList{"a.xml:ok", "b.xml:duplicada", "c.xml:duplicada"} << QStringList{"A"}
            << QStringList{contagem(0, 0, 0, 2)};
        QTest::newRow("sem protocolo é importada com aviso")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A", QString()), documento(K2, "B")}
            << QStringList{"a.xml:sem protocolo", "b.xml:ok"} << QStringList{"A", "B"} << QStringList{SEM_PROTOCOLO};
        QTest::newRow("tudo junto")
            << QStringList{"a.xml", "b.xml", "c.xml"}
            << QByteArrayList{documento(K1, "A", "110"), documento(K2, "B", QString()), documento(K9, "C", "100", {}, "2")}
            << QStringList{"a.xml:denegada", "b.xml:sem protocolo", "c.xml:homologação"} << QStringList{"B"}
            << QStringList{contagem(0, 1, 1, 0) + ' ' + SEM_PROTOCOLO};
        // The issuer's CNPJ in the key holds letters: copies and cancellations
        // are matched by it all the same.
        QTest::newRow("chave com letras: cópia e evento de cancelamento")
            << QStringList{"a.xml", "b.xml", "c.xml", "d.xml"}
            << QByteArrayList{documento(KA1, "A"), documento(KA1, "B"), documento(KA2, "C"), evento(KA2, "110111")}
            << QStringList{"a.xml:ok", "b.xml:duplicada", "c.xml:cancelada"} << QStringList{"A"}
            << QStringList{contagem(1, 0, 0, 1)};
        QTest::newRow("chave com letras: cancelamento anexado")
            << QStringList{"a.xml"} << QByteArrayList{documento(KA1, "A", "100", retEvento(KA1, "110111", "135"))}
            << QStringList{"a.xml:cancelada"} << QStringList() << QStringList{contagem(1, 0, 0, 0), "Não existe arquivos para analisar."};
        QTest::newRow("pasta comum, sem mensagem")
            << QStringList{"a.xml", "b.xml"} << QByteArrayList{documento(K1, "A"), documento(K2, "B", "150")}
            << QStringList{"a.xml:ok", "b.xml:ok"} << QStringList{"A", "B"} << QStringList();
    }
    void situacaoNaCarga()
    {
        QFETCH(QStringList, nomes);
        QFETCH(QByteArrayList, conteudos);
        QFETCH(QStringList, esperado);
        QFETCH(QStringList, importados);
        QFETCH(QStringList, mensagens);
        BancoTeste b;
        QTemporaryDir d;
        for (int i = 0; i < nomes.size(); ++i) grava(d.path(), nomes[i], conteudos[i]);
        ModeloArquivos aceitos;
        ModeloItens itens;
        QVERIFY(executaAcao([&] { carregaPasta(d.path(), regraNfe(), aceitos); }));
        QCOMPARE(situacoes(aceitos), esperado);
        executaAcao([&] { importaItens(aceitos.carga(), regraNfe(), itens); });
        QStringList codigos;
        for (const auto &l : itens.linhas()) codigos << l.texto(CODIGO);
        QCOMPARE(codigos, importados);
        QCOMPARE(b.gravador.textos(), mensagens);
    }

    void amostras_data()
    {
        QTest::addColumn<bool>("nfce");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("modelo 55") << false
                                   << QStringList{"26180875335849000115550010000016871192213331-nfe.xml:ok",
                                                  "35180834128745000152550010000476491552806942-nfe.xml:ok",
                                                  "35180834128745000152550010000476861118934859-nfe.xml:ok",
                                                  "35190755773964000164550020001169151378998522-NFe.xml:sem protocolo",
                                                  "41170706117473000150550010000463202612756525-procNFe.xml:homologação",
                                                  "42211275277525000178550030000276771368212013-procNFe.xml:ok",
                                                  "cancelada_55_new.xml:cancelada", "nfe_reforma_tributaria.xml:ok"}
                                   << contagem(1, 0, 1, 0) + ' ' + SEM_PROTOCOLO;
        // nfce112_2 repeats the key of nfce111 (cancelled inside its file).
        QTest::newRow("modelo 65") << true
                                   << QStringList{"NFCeProd1.xml:ok", "nfce111.xml:cancelada", "nfce112_2.xml:duplicada",
                                                  "nfce_com_qrcode.xml:homologação"}
                                   << contagem(1, 0, 1, 1);
    }
    void amostras()
    {
        QFETCH(bool, nfce);
        QFETCH(QStringList, esperado);
        QFETCH(QString, mensagem);
        if (!QDir(::amostras()).exists()) QSKIP("the shared invoice samples are not beside this checkout");
        BancoTeste b;
        ModeloArquivos aceitos;
        QVERIFY(executaAcao([&] { carregaPasta(::amostras(), nfce ? regraNfce() : regraNfe(), aceitos); }));
        QCOMPARE(situacoes(aceitos), esperado);
        // Without the company's CNPJ the samples' several issuers are not
        // checked, and the load says so before the counts.
        QCOMPARE(b.gravador.textos().size(), 2);
        QVERIFY2(b.gravador.textos()[0].startsWith("O projeto não tem o CNPJ da empresa"), qPrintable(b.gravador.textos()[0]));
        QCOMPARE(b.gravador.textos()[1], mensagem);
    }
};

QTEST_GUILESS_MAIN(TstSituacaoNfe)
#include "tst_situacao_nfe.moc"
