#include "banco_teste.h"
#include "fixtures_situacao.h"
#include "import/janelas/u_correcao_xml.h"
#include "janelas/seletor_salvar_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "principal/u_pai.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace fixtures;

namespace {

// A folder with one file of each kind the move cares about.
void encheMista(const QString &pasta)
{
    grava(pasta, "a.xml", documento(K1, "A"));
    grava(pasta, "b.xml", documento(K1, "B", QString()));   // duplicate of a.xml
    grava(pasta, "c.xml", documento(K2, "C"));
    grava(pasta, "d.xml", documento(K9, "D", "110"));
    grava(pasta, "ev.xml", evento(K2, "110111"));            // cancels c.xml
    grava(pasta, "x.xml", "<nfeProc>");
}

QStringList problemas(const TFrmCorrecaoXml &j)
{
    QStringList l;
    for (const LinhaVerificacao &v : j.modelo().linhas()) l << v.arquivo + u'|' + v.problema;
    return l;
}

QStringList contagens(TFrmCorrecaoXml &j)
{
    QStringList l;
    for (int p = 0; p < N_PROBLEMAS; ++p) l << filho<QLabel>(&j, qPrintable(QStringLiteral("contagem%1").arg(p)))->text();
    return l;
}

QPushButton *botao(TFrmCorrecaoXml &j, const char *nome) { return filho<QPushButton>(&j, nome); }

void verifica(TFrmCorrecaoXml &j, const QString &pasta)
{
    filho<QLineEdit>(&j, "DirectoryEdit1")->setText(pasta);
    QTest::mouseClick(botao(j, "btnVerificar"), Qt::LeftButton);
}

}

class TstUCorrecaoXml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        defineSeletorPasta({});
        defineSeletorArquivoSalvar({});
    }

    // Ferramenta > "Correção XML" opens the window in a tab, with a current project.
    void noDaArvoreAbreAJanela()
    {
        BancoTeste b;
        QTemporaryDir programa;
        TFPai pai(programa.path());
        auto no = [&] {
            return pai.painel()->findItems(QStringLiteral("Correção XML"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        };
        pai.clicaNo(no());
        QCOMPARE(pai.pageControl()->count(), 0);
        QCOMPARE(b.gravador.textos(), QStringList{"Não existe projeto selecionado"});

        pai.projetoAtual().tornaCorrente(1);
        pai.montaPainel();
        QVERIFY(no()->flags() & Qt::ItemIsEnabled);
        pai.clicaNo(no());
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(pai.pageControl()->tabText(0), QStringLiteral("Correção XML"));
        QVERIFY(qobject_cast<TFrmCorrecaoXml *>(pai.janelaDaAba(0)));
        QCOMPARE(b.gravador.registros.size(), 1);
    }

    void ordemDeTabulacao()
    {
        BancoTeste b;
        TFrmCorrecaoXml j;
        QCOMPARE(ordemTab(&j, filho<QWidget>(&j, "DirectoryEdit1")),
                 (QStringList{"DirectoryEdit1", "DirectoryEdit1Botao", "chkSubpastas", "btnVerificar", "lvArquivos",
                              "btnExportar", "btnMover", "btnFecharJanela"}));
    }

    void verificarMostraListaEContagens()
    {
        BancoTeste b;
        QTemporaryDir d;
        encheMista(d.path());
        TFrmCorrecaoXml j;
        // Nothing to act on yet.
        QVERIFY(!botao(j, "btnExportar")->isEnabled());
        QVERIFY(!botao(j, "btnMover")->isEnabled());

        defineSeletorPasta([&](QWidget *, const QString &) { return d.path(); });
        filho<QToolButton>(&j, "DirectoryEdit1Botao")->click();
        QCOMPARE(filho<QLineEdit>(&j, "DirectoryEdit1")->text(), d.path());
        QTest::mouseClick(botao(j, "btnVerificar"), Qt::LeftButton);

        const QStringList p = problemas(j);
        QCOMPARE(p.mid(0, 5), (QStringList{"a.xml|ok", "b.xml|duplicada de a.xml", "c.xml|cancelada (evento em ev.xml)",
                                           "d.xml|denegada", "ev.xml|evento"}));
        QVERIFY2(p.value(5).startsWith(QStringLiteral("x.xml|XML inválido: ")), qPrintable(p.value(5)));
        QCOMPARE(contagens(j), (QStringList{"ok: 1", "cancelada: 1", "duplicada: 1", "denegada: 1", "homologação: 0",
                                            "sem protocolo: 0", "item sem NCM: 0", "outro modelo: 0", "evento: 1",
                                            "XML inválido: 1"}));
        QCOMPARE(j.modelo().rowCount(), 6);
        QCOMPARE(j.modelo().data(j.modelo().index(1, 6)).toString(), QStringLiteral("duplicada de a.xml"));
        QVERIFY(!j.modelo().data(j.modelo().index(0, 0), Qt::BackgroundRole).isValid());
        QCOMPARE(j.modelo().data(j.modelo().index(1, 0), Qt::BackgroundRole).value<QColor>(),
                 corDoProblema(ProblemaXml::Duplicada));
        QVERIFY(botao(j, "btnExportar")->isEnabled());
        QVERIFY(botao(j, "btnMover")->isEnabled());
        QVERIFY(b.gravador.registros.isEmpty());

        // A folder without anything to move keeps MOVER off; an empty one, both.
        QTemporaryDir limpa;
        grava(limpa.path(), "a.xml", documento(K1, "A"));
        verifica(j, limpa.path());
        QVERIFY(botao(j, "btnExportar")->isEnabled());
        QVERIFY(!botao(j, "btnMover")->isEnabled());
        verifica(j, limpa.path() + "/nao_existe");
        QCOMPARE(j.modelo().rowCount(), 0);
        QVERIFY(!botao(j, "btnExportar")->isEnabled());
        QCOMPARE(b.gravador.textos(), QStringList{"Nenhum arquivo XML na pasta " + QDir::toNativeSeparators(limpa.path() + "/nao_existe") + "."});
    }

    void exportar()
    {
        BancoTeste b;
        QTemporaryDir d, saida;
        encheMista(d.path());
        TFrmCorrecaoXml j;
        verifica(j, d.path());
        QString sugerido;
        QString resposta;
        defineSeletorArquivoSalvar([&](QWidget *, const QString &, const QString &sugestao, const QString &) {
            sugerido = sugestao;
            return resposta;
        });
        // Cancelled: nothing written, nothing said.
        botao(j, "btnExportar")->click();
        QCOMPARE(sugerido, d.filePath("correcao_xml.csv"));
        QVERIFY(b.gravador.registros.isEmpty());

        resposta = saida.filePath("lista");
        botao(j, "btnExportar")->click();
        QFile f(saida.filePath("lista.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), csvVerificacao(j.modelo().linhas()));
        QCOMPARE(b.gravador.textos(), QStringList{"Lista de 6 arquivo(s) exportada para " + QDir::toNativeSeparators(f.fileName()) + "."});
    }

    // After a confirmation, cancelled, denied and duplicate files go to
    // descartados; the list then shows what stays.
    void moverParaDescartados()
    {
        BancoTeste b;
        QTemporaryDir d;
        encheMista(d.path());
        TFrmCorrecaoXml j;
        verifica(j, d.path());
        // The box changed after the check: the folder checked is the one acted on.
        filho<QLineEdit>(&j, "DirectoryEdit1")->setText(QStringLiteral("/outra"));
        const QString destino = QDir::toNativeSeparators(d.filePath("descartados"));

        b.gravador.respostas.enqueue(Resposta::Nao);
        botao(j, "btnMover")->click();
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(b.gravador.registros[0].origem, GravadorDialogos::Origem::Pergunta);
        QCOMPARE(b.gravador.registros[0].texto,
                 QStringLiteral("Mover 3 arquivo(s) cancelado(s), denegado(s) ou duplicado(s) para %1?\n"
                                "Os arquivos não são apagados; os demais ficam na pasta.")
                     .arg(destino));
        QVERIFY(!QDir(destino).exists());

        b.gravador.limpa();
        b.gravador.respostas.enqueue(Resposta::Sim);
        botao(j, "btnMover")->click();
        QCOMPARE(QDir(d.path()).entryList(QDir::Files, QDir::Name), (QStringList{"a.xml", "ev.xml", "x.xml"}));
        QCOMPARE(QDir(destino).entryList(QDir::Files, QDir::Name), (QStringList{"b.xml", "c.xml", "d.xml"}));
        QCOMPARE(b.gravador.textos().value(1), QStringLiteral("3 arquivo(s) movido(s) para %1.").arg(destino));
        QCOMPARE(problemas(j).mid(0, 2), (QStringList{"a.xml|ok", "ev.xml|evento"}));
        QCOMPARE(j.pastaVerificada(), d.path());
        QVERIFY(!botao(j, "btnMover")->isEnabled());
    }

    // The box takes subfolders in; the list after a move is checked as the
    // rows were, whatever the box says by then.
    void subpastas()
    {
        BancoTeste b;
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkpath("2020"));
        grava(d.path(), "a.xml", documento(K1, "A"));
        grava(d.filePath("2020"), "b.xml", documento(K2, "B", "110"));
        grava(d.filePath("2020"), "c.xml", documento(K9, "C"));
        TFrmCorrecaoXml j;
        auto *caixa = filho<QCheckBox>(&j, "chkSubpastas");
        QCOMPARE(caixa->text(), QStringLiteral("INCLUIR SUBPASTAS"));
        QVERIFY(!caixa->isChecked());
        verifica(j, d.path());
        QCOMPARE(problemas(j), QStringList{"a.xml|ok"});
        QVERIFY(!botao(j, "btnMover")->isEnabled());

        caixa->setChecked(true);
        verifica(j, d.path());
        QCOMPARE(problemas(j), (QStringList{"2020/b.xml|denegada", "2020/c.xml|ok", "a.xml|ok"}));
        caixa->setChecked(false);
        b.gravador.respostas.enqueue(Resposta::Sim);
        botao(j, "btnMover")->click();
        QVERIFY(QFile::exists(d.filePath("descartados/2020/b.xml")));
        QCOMPARE(problemas(j), (QStringList{"2020/c.xml|ok", "a.xml|ok"}));
    }
};

QTEST_MAIN(TstUCorrecaoXml)
#include "tst_u_correcao_xml.moc"
