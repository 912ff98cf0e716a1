// The import window keeps what the professional decided: a document imported
// once, marks set by hand through every preview and save, and a question
// before an unsaved list goes.
#include "banco_teste.h"
#include "fixtures_situacao.h"

#include "import/documentos_lista.h"
#include "import/itens_salvos.h"
#include "import/janelas/u_nfe.h"
#include "principal/u_pai.h"
#include "tools/backup.h"
#include "tools/janelas/restauracao_ui.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace fixtures;

namespace {

const QString REPETIDOS = QStringLiteral(" documento(s) já estavam na lista e não foram importados de novo");

void clica(QWidget *j, const char *nome) { QTest::mouseClick(filho<QPushButton>(j, nome), Qt::LeftButton); }

// Writes "arquivo=chave" files into `pasta`, one sales item each; a key "-"
// gives a document without a valid key.
void gravaDocumentos(const QString &pasta, const QStringList &documentos)
{
    for (const QString &d : documentos) {
        const QString arquivo = d.section(u'=', 0, 0), chave = d.section(u'=', 1);
        grava(pasta, arquivo, chave == u"-" ? nfe(prod("5102", "<vProd>1.00</vProd>", "item", arquivo))
                                            : documento(chave, arquivo));
    }
}

void carregaEImporta(TFrmNFE &j, const QString &pasta)
{
    filho<QLineEdit>(&j, "DirectoryEdit1")->setText(pasta);
    clica(&j, "SpeedButton1");
    clica(&j, "SpeedButton3");
}

int projetoCorrente(BancoTeste &b)
{
    b.executa("delete from MONO");
    b.executa("insert into PERICIA (TITULO) values ('P')");
    const int p = b.escalar("select max(ID) from PERICIA").toInt();
    b.projeto.tornaCorrente(p);
    return p;
}

QStringList codigos(const TFrmNFE &j)
{
    QStringList r;
    for (const LinhaItem &l : const_cast<TFrmNFE &>(j).itens().linhas()) r << l.codigo;
    return r;
}

}

class TstUNfeDecisoes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { defineExibidorModal({}); }

    // Loading and importing a folder again, or one that overlaps it, before or
    // after a save: every document is in the list once, and SALVAR stores it once.
    void importarDeNovo_data()
    {
        QTest::addColumn<QStringList>("primeira");
        QTest::addColumn<bool>("salvaEReabre");
        QTest::addColumn<QStringList>("segunda");   // empty: the first folder again
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<int>("repetidos");
        const QStringList ab{"a.xml=" + K1, "b.xml=" + K2};
        QTest::newRow("IMPORTAR duas vezes") << ab << false << QStringList() << QStringList{"a.xml", "b.xml"} << 2;
        QTest::newRow("salvos e reabertos") << ab << true << QStringList() << QStringList{"a.xml", "b.xml"} << 2;
        // the same invoice under another name, beside a new one
        const QStringList sobreposta{"c.xml=" + K2, "d.xml=" + K9};
        QTest::newRow("pasta que se sobrepõe") << ab << false << sobreposta << QStringList{"a.xml", "b.xml", "d.xml"} << 1;
        QTest::newRow("sobreposta depois de salvar")
            << ab << true << sobreposta << QStringList{"a.xml", "b.xml", "d.xml"} << 1;
        QTest::newRow("sem chave, o mesmo arquivo") << QStringList{"x.xml=-"} << true << QStringList()
                                                     << QStringList{"x.xml"} << 1;
        // without a key only the file tells documents apart
        QTest::newRow("sem chave, outro arquivo") << QStringList{"x.xml=-"} << false << QStringList{"y.xml=-"}
                                                   << QStringList{"x.xml", "y.xml"} << 0;
    }
    void importarDeNovo()
    {
        QFETCH(QStringList, primeira);
        QFETCH(bool, salvaEReabre);
        QFETCH(QStringList, segunda);
        QFETCH(QStringList, esperados);
        QFETCH(int, repetidos);
        BancoTeste b;
        const int p = projetoCorrente(b);
        QTemporaryDir d1, d2;
        gravaDocumentos(d1.path(), primeira);
        gravaDocumentos(d2.path(), segunda);
        auto j = std::make_unique<TFrmNFE>(b.projeto);
        j->aoMostrar();
        carregaEImporta(*j, d1.path());
        if (salvaEReabre) {
            clica(j.get(), "SpeedButton6");
            j = std::make_unique<TFrmNFE>(b.projeto);
            j->aoMostrar();
        }
        b.gravador.limpa();
        carregaEImporta(*j, segunda.isEmpty() ? d1.path() : d2.path());
        QCOMPARE(codigos(*j), esperados);
        QCOMPARE(b.gravador.textos(),
                 repetidos > 0 ? QStringList{QString::number(repetidos) + REPETIDOS} : QStringList());

        clica(j.get(), "SpeedButton6");
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where PERICIA = %1").arg(p)).toInt(),
                 esperados.size());
        // a third IMPORTAR adds nothing either
        clica(j.get(), "SpeedButton3");
        QCOMPARE(codigos(*j), esperados);
    }

    // Items saved before the access key was kept are known by their file; like
    // every item saved before the establishment and ICMS-ST were kept, the
    // import gives them those facts, and the key, in their place.
    void salvosSemChave()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, VALOR, CHAVE, MONO) "
                                 "values (%1, 'NFE', '201903', 'a.xml', 1, 'a.xml', 'S')").arg(p));
        QTemporaryDir d;
        gravaDocumentos(d.path(), {"a.xml=" + K1, "b.xml=" + K2});
        TFrmNFE j(b.projeto);
        j.aoMostrar();
        carregaEImporta(j, d.path());
        QCOMPARE(codigos(j), (QStringList{"a.xml", "b.xml"}));
        QCOMPARE(b.gravador.textos(), QStringList{mensagemCompletados({1, 0, 1})});
        QCOMPARE(j.itens().linha(0).documento, K1);
        QCOMPARE(j.itens().linha(0).icmsSt, IcmsSt::Nao);
        QCOMPARE(j.itens().linha(0).marca, Marca::SalvaSim);
        QCOMPARE(j.itens().linha(1).documento, K2);
    }

    // The months the retification mirror asks to import again: the saved items
    // lacking the establishment and ICMS-ST get them from IMPORTAR, once each,
    // with the marks decided by hand; SALVAR keeps them and no month is left to
    // import again. A document whose items changed since is taken as read now.
    void salvosSemEstabelecimentoEIcmsSt()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        QTemporaryDir d;
        gravaDocumentos(d.path(), {"a.xml=" + K1, "b.xml=" + K2, "c.xml=" + K9});
        {
            TFrmNFE j(b.projeto);
            j.aoMostrar();
            carregaEImporta(j, d.path());
            clica(&j, "SpeedButton6");
        }
        // As an earlier release saved them: without the two facts; the first
        // one's mark decided by hand; the second's value since changed.
        b.executa("update QUIRANTO set ESTABELECIMENTO = null, ICMSST = null");
        b.executa("update QUIRANTO set MONO = 'S', MANUAL = 'S' where CHAVE = 'a.xml'");
        b.executa("update QUIRANTO set VALOR = 7 where CHAVE = 'b.xml'");
        const Competencia m = *Competencia::doAnoMes(u"201903");
        QCOMPARE(mesesParaReimportar(p, m, m), QStringList{"201903"});

        TFrmNFE j(b.projeto);
        j.aoMostrar();
        b.gravador.limpa();
        carregaEImporta(j, d.path());
        QCOMPARE(codigos(j), (QStringList{"a.xml", "c.xml", "b.xml"}));
        QCOMPARE(b.gravador.textos(), QStringList{mensagemCompletados({2, 1, 2})});
        for (const LinhaItem &l : j.itens().linhas()) QVERIFY(l.icmsSt != IcmsSt::Desconhecido);
        QCOMPARE(j.itens().linha(0).marca, Marca::SalvaSim);
        QVERIFY(j.itens().linha(0).manual);
        QCOMPARE(j.itens().linha(2).texto(VALOR), QStringLiteral("1,00"));
        // The list changed: closing would ask; SALVAR keeps the facts.
        clica(&j, "SpeedButton6");
        QCOMPARE(mesesParaReimportar(p, m, m), QStringList());
        QCOMPARE(b.escalar("select count(*) from QUIRANTO where ICMSST is not null and MANUAL = 'S'").toInt(), 1);
        QCOMPARE(b.conta("QUIRANTO"), 3);
    }

    // What a load holds against what a list holds: which files are imported,
    // how many are told as already there.
    void documentosNovos_data()
    {
        QTest::addColumn<QStringList>("lista");      // "file=key" ("file=" without a key; "=?" after it: without the facts)
        QTest::addColumn<QStringList>("carga");      // "file=key=situação"
        QTest::addColumn<QStringList>("importados");
        QTest::addColumn<int>("repetidos");
        QTest::addColumn<int>("semFatos");
        QTest::newRow("lista vazia") << QStringList() << QStringList{"a=K1=ok", "b==ok"} << QStringList{"a", "b"} << 0 << 0;
        QTest::newRow("mesma chave, outro arquivo") << QStringList{"a=K1"} << QStringList{"sub/a=K1=ok", "c=K3=ok"}
                                                    << QStringList{"c"} << 1 << 0;
        QTest::newRow("mesmo arquivo, outra chave") << QStringList{"a=K1"} << QStringList{"a=K2=ok"}
                                                    << QStringList{"a"} << 0 << 0;
        QTest::newRow("salvo sem chave, mesmo arquivo") << QStringList{"a="} << QStringList{"a=K1=ok", "b=K2=ok"}
                                                        << QStringList{"b"} << 1 << 0;
        QTest::newRow("documento sem chave, mesmo arquivo") << QStringList{"a=K1"} << QStringList{"a==ok"}
                                                            << QStringList() << 1 << 0;
        // the import leaves a cancelled document out anyway: not told as repeated
        QTest::newRow("cancelada já na lista") << QStringList{"a=K1"} << QStringList{"a=K1=cancelada", "b=K2=cancelada"}
                                               << QStringList{"b"} << 0 << 0;
        QTest::newRow("várias linhas do mesmo documento") << QStringList{"a=K1", "a=K1", "a=K1"}
                                                          << QStringList{"a=K1=ok"} << QStringList() << 1 << 0;
        // saved before the establishment and ICMS-ST were kept: read again to get them
        QTest::newRow("sem os fatos, lido de novo") << QStringList{"a=K1=?"} << QStringList{"a=K1=ok", "b=K2=ok"}
                                                  << QStringList{"a", "b"} << 0 << 1;
        QTest::newRow("sem os fatos e sem chave") << QStringList{"a==?"} << QStringList{"a=K1=ok"}
                                                << QStringList{"a"} << 0 << 1;
        QTest::newRow("sem os fatos, outro arquivo") << QStringList{"a=K1=?"} << QStringList{"sub/a=K1=ok"}
                                                   << QStringList{"sub/a"} << 0 << 1;
        QTest::newRow("com e sem os fatos") << QStringList{"a=K1", "b=K2=?"} << QStringList{"a=K1=ok", "b=K2=ok"}
                                          << QStringList{"b"} << 1 << 1;
        QTest::newRow("sem os fatos, cancelada") << QStringList{"a=K1=?"} << QStringList{"a=K1=cancelada"}
                                               << QStringList() << 0 << 0;
    }

    void documentosNovos()
    {
        QFETCH(QStringList, lista);
        QFETCH(QStringList, carga);
        QFETCH(QStringList, importados);
        QFETCH(int, repetidos);
        QFETCH(int, semFatos);
        std::vector<LinhaItem> linhas;
        for (const QString &l : lista) {
            LinhaItem i;
            i.chave = l.section(u'=', 0, 0);
            i.documento = l.section(u'=', 1, 1);
            i.icmsSt = l.section(u'=', 2) == u"?" ? IcmsSt::Desconhecido : IcmsSt::Nao;
            linhas.push_back(i);
        }
        CargaPasta c;
        c.pasta = QStringLiteral("/pasta");
        c.listados = 9;
        for (const QString &a : carga)
            c.aceitos.push_back({a.section(u'=', 0, 0), a.section(u'=', 2), QStringLiteral("2019/03"), a.section(u'=', 1, 1)});
        const DocumentosNovos r = ::documentosNovos(c, linhas);
        QStringList nomes;
        for (const ArquivoAceito &a : r.carga.aceitos) nomes << a.arquivo;
        QCOMPARE(nomes, importados);
        QCOMPARE(r.repetidos, repetidos);
        QCOMPARE(r.semFatos, semFatos);
        QCOMPARE(r.carga.pasta, c.pasta);
        QCOMPARE(r.carga.listados, 9);
    }

    // A mark set by hand survives PRÉVIA, SALVAR and reopening; the totals
    // follow it at once.
    void decisaoManual_data()
    {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("acao");          // "sim", "nao", "extipi" or "" (none)
        QTest::addColumn<QString>("marca");         // after the next PRÉVIA
        QTest::addColumn<QString>("mono");          // R$ MONOFÁSICOS then
        QTest::addColumn<QString>("salvo");         // MONO, MANUAL
        QTest::addColumn<QString>("reaberta");      // mark after reopening and PRÉVIA
        QTest::addColumn<QString>("contador");      // tip01, right after the decision
        QTest::newRow("Sim num EX-TIPI") << "34011190" << "sim" << "1" << "15,00" << "S,S" << "1" << "(2)";
        QTest::newRow("Sim num NCM fora da tabela") << "99999999" << "sim" << "1" << "15,00" << "S,S" << "1" << "(2)";
        QTest::newRow("Não num monofásico") << "27101932" << "nao" << "" << "5,00" << "N,S" << "N" << "(1)";
        QTest::newRow("conversão EX-TIPI") << "34011190" << "extipi" << "1" << "15,00" << "S,S" << "1" << "(2)";
        QTest::newRow("sem decisão") << "34011190" << "" << "2" << "15,00" << "N,N" << "2" << "(1)";
    }
    void decisaoManual()
    {
        QFETCH(QString, ncm);
        QFETCH(QString, acao);
        QFETCH(QString, marca);
        QFETCH(QString, mono);
        QFETCH(QString, salvo);
        QFETCH(QString, reaberta);
        QFETCH(QString, contador);
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2710', '01/05/2008', '', '', 'N')");
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('3401', '01/05/2008', '', '01', 'N')");
        b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2019', '03', 1, 3)").arg(p));
        auto linha = [](const QString &codigo, const QString &n, const QString &valor) {
            LinhaItem l;
            l.codigo = codigo;
            l.ncm = n;
            l.valor = *Decimal::le(QStringView(valor), u',');
            l.anoMes = 201903;
            l.chave = codigo + QStringLiteral(".xml");
            return l;
        };
        auto j = std::make_unique<TFrmNFE>(b.projeto);
        j->aoMostrar();
        // the row decided, and a monophasic one beside it
        std::vector<LinhaItem> v{linha("X", ncm, "10,00"), linha("M", "27101932", "5,00")};
        j->itens().acrescenta(v);
        clica(j.get(), "SpeedButton4");
        auto *edit1 = filho<QLineEdit>(j.get(), "Edit1");
        auto *lista = filho<QTableView>(j.get(), "ListView1");
        b.gravador.limpa();
        if (acao == u"sim" || acao == u"nao") {
            lista->setCurrentIndex(lista->model()->index(0, 0));
            b.gravador.respostas << (acao == u"sim" ? Resposta::Sim : Resposta::Nao);
            j->ListView1DblClick();
        } else if (acao == u"extipi") {
            b.gravador.respostas << Resposta::Sim;
            QTest::mouseClick(filho<QToolButton>(j.get(), "SpeedButton2"), Qt::LeftButton);
        }
        // the totals follow the decision without another PRÉVIA
        QCOMPARE(edit1->text(), mono);
        QCOMPARE(filho<QLabel>(j.get(), "tip01")->text(), contador);
        clica(j.get(), "SpeedButton4");
        QCOMPARE(j->itens().linha(0).texto(MONO), marca);
        QCOMPARE(edit1->text(), mono);

        b.gravador.limpa();
        clica(j.get(), "SpeedButton6");
        QCOMPARE(b.escalar("select MONO || ',' || MANUAL from QUIRANTO where CODPROD = 'X'").toString(), salvo);

        j = std::make_unique<TFrmNFE>(b.projeto);
        j->aoMostrar();
        clica(j.get(), "SpeedButton4");
        QCOMPARE(j->itens().linha(0).texto(MONO), reaberta);
        QCOMPARE(filho<QLineEdit>(j.get(), "Edit1")->text(), mono);
    }

    // Every way an unsaved import could go asks first; No keeps the list and
    // the project as they are.
    void perguntaAntesDeDescartar_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("descarta");
        for (const char *acao : {"aba", "janela principal", "NOVO", "BUSCAR", "FECHAR", "NOVA"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Não").arg(QLatin1String(acao)))) << QString::fromLatin1(acao) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, Sim").arg(QLatin1String(acao)))) << QString::fromLatin1(acao) << true;
        }
    }
    void perguntaAntesDeDescartar()
    {
        QFETCH(QString, acao);
        QFETCH(bool, descarta);
        BancoTeste b;
        QTemporaryDir programa, d;
        gravaDocumentos(d.path(), {"a.xml=" + K1});
        b.executa("insert into PERICIA (TITULO, REQUERENTE, REQUERIDO) values ('P', 'A', 'B')");
        const int p = b.escalar("select max(ID) from PERICIA").toInt();
        defineExibidorModal([](QDialog *) { return int(QDialog::Rejected); });
        // the main window deletes itself once closed
        QPointer<TFPai> pai = new TFPai(programa.path());
        const auto fim = qScopeGuard([&pai] { delete pai.data(); });
        pai->show();
        pai->projetoAtual().tornaCorrente(p);
        pai->montaPainel();
        pai->clicaNo(pai->painel()->findItems(QStringLiteral("XML (NFE)"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        QPointer<TFrmNFE> j = qobject_cast<TFrmNFE *>(pai->janelaDaAba(0));
        QVERIFY(j);
        carregaEImporta(*j, d.path());
        QCOMPARE(j->itens().quantidade(), 1);

        b.gravador.limpa();
        b.gravador.respostas << (descarta ? Resposta::Sim : Resposta::Nao);
        if (acao == u"aba") pai->mnuFechar();
        else if (acao == u"janela principal") pai->close();
        else if (acao == u"NOVA") clica(j, "SpeedButton5");
        else filho<QPushButton>(pai, qPrintable(QStringLiteral("btn") + acao))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(b.gravador.textos().value(0), textosJanelaItens::DESCARTAR);
        QCOMPARE(b.gravador.registros.value(0).estilo, Estilo::Pergunta);

        if (acao == u"NOVA") {
            QCOMPARE(j->itens().quantidade(), descarta ? 0 : 1);
        } else if (acao == u"janela principal") {
            QCOMPARE(bool(pai), !descarta);
        } else {
            QCOMPARE(bool(j), !descarta);
            if (!descarta) {
                QCOMPARE(j->itens().quantidade(), 1);
                QCOMPARE(pai->projetoAtual().projeto(), p);
            }
        }
        if (!descarta && j) {
            // once saved, nothing is asked
            clica(j, "SpeedButton6");
            b.gravador.limpa();
            QVERIFY(pai->mnuFechar());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!j);
            QCOMPARE(b.gravador.textos(), QStringList{});
        }
    }

    // Restoring a backup replaces the project under an unsaved list: the window
    // asks once the restore is agreed, and No keeps the list and the database.
    void restaurarBackupPergunta_data()
    {
        QTest::addColumn<bool>("descarta");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }
    void restaurarBackupPergunta()
    {
        QFETCH(bool, descarta);
        BancoTeste b;
        QTemporaryDir programa, d, copias;
        gravaDocumentos(d.path(), {"a.xml=" + K1});
        b.executa("insert into PERICIA (TITULO, REQUERENTE, REQUERIDO) values ('P', 'A', 'B')");
        const int p = b.escalar("select max(ID) from PERICIA").toInt();
        const QString zip = backup::gravaBackup(b.modulo(), copias.path(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        b.executa("insert into PERITO (NOME) values ('DEPOIS DO BACKUP')");
        defineSeletorBackup([zip](QWidget *) { return zip; });
        QPointer<TFPai> pai = new TFPai(programa.path());
        const auto fim = qScopeGuard([&pai] {
            delete pai.data();
            defineSeletorBackup({});
        });
        pai->projetoAtual().tornaCorrente(p);
        pai->montaPainel();
        pai->clicaNo(pai->painel()->findItems(QStringLiteral("XML (NFE)"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        QPointer<TFrmNFE> j = qobject_cast<TFrmNFE *>(pai->janelaDaAba(0));
        QVERIFY(j);
        carregaEImporta(*j, d.path());
        b.gravador.limpa();
        b.gravador.respostas << Resposta::Sim << (descarta ? Resposta::Sim : Resposta::Nao);
        pai->findChild<QAction *>(QStringLiteral("actRestaurarBackup"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(b.gravador.textos().value(1), textosJanelaItens::DESCARTAR);
        QCOMPARE(bool(j), !descarta);
        QCOMPARE(b.conta(QStringLiteral("PERITO")), descarta ? 0 : 1);
        if (!descarta) {
            QCOMPARE(j->itens().quantidade(), 1);
            QCOMPARE(b.gravador.registros.size(), 2);
        }
    }

    // A list reloaded and left as it was closes without a question.
    void listaSalvaFechaSemPergunta()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', 1, 'S')").arg(p));
        TFrmNFE j(b.projeto);
        j.aoMostrar();
        QCOMPARE(j.itens().quantidade(), 1);
        clica(&j, "SpeedButton4");
        b.gravador.limpa();
        QVERIFY(j.podeFechar());
        clica(&j, "SpeedButton5");
        QCOMPARE(j.itens().quantidade(), 0);
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    // SALVAR that would leave saved items out names how many, and No keeps them.
    void salvarListaMenorPergunta_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }
    void salvarListaMenorPergunta()
    {
        QFETCH(bool, salva);
        BancoTeste b;
        const int p = projetoCorrente(b);
        for (int i = 0; i < 3; ++i)
            b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', 1, 'S')").arg(p));
        QTemporaryDir d;
        gravaDocumentos(d.path(), {"a.xml=" + K1});
        TFrmNFE j(b.projeto);
        j.aoMostrar();
        b.gravador.respostas << Resposta::Sim;   // NOVA: nothing unsaved yet, no question
        clica(&j, "SpeedButton5");
        QCOMPARE(b.gravador.textos(), QStringList());
        carregaEImporta(j, d.path());
        b.gravador.respostas.clear();
        b.gravador.respostas << (salva ? Resposta::Sim : Resposta::Nao);
        clica(&j, "SpeedButton6");
        QCOMPARE(b.gravador.textos().value(0),
                 QStringLiteral("A lista tem 1 item e o projeto tem 3 itens salvos deste tipo. SALVAR substitui os itens "
                                "salvos pelos da lista: 2 itens salvos a menos. Deseja salvar assim mesmo?"));
        QCOMPARE(b.gravador.registros.value(0).estilo, Estilo::AvisoSimNao);
        QCOMPARE(b.conta(QStringLiteral("QUIRANTO")), salva ? 1 : 3);
        // a list as long as the saved one is saved without a question
        b.gravador.limpa();
        if (salva) {
            clica(&j, "SpeedButton6");
            QCOMPARE(b.gravador.textos(), QStringList{"Registros salvos com sucesso: 1 item."});
        }
    }
};

QTEST_MAIN(TstUNfeDecisoes)
#include "tst_u_nfe_decisoes.moc"
