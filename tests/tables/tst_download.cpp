#include "banco_teste.h"
#include "servidor_teste.h"

#include "base/download.h"
#include "janelas/progresso_download_ui.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

namespace {

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(caminho));
    f.write(dados);
}

QByteArray conteudo(int n)
{
    QByteArray b;
    b.reserve(n);
    for (int i = 0; i < n; ++i) b.append(char('a' + i % 23));
    return b;
}

// A port on 127.0.0.1 where nobody listens.
int portaFechada()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost)) qFatal("cannot find a free port");
    return s.serverPort();
}

QString nomeRazao(Download::Razao r)
{
    switch (r) {
    case Download::Razao::Conectou: return QStringLiteral("conectou");
    case Download::Razao::LeuBloco: return QStringLiteral("leu");
    case Download::Razao::Fechou: return QStringLiteral("fechou");
    }
    return {};
}

}

class TstDownload : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;

    Download novo(const QString &url)
    {
        Download d;
        d.pastaDestino = pasta.path() + QStringLiteral("/tabs");
        d.nomeArquivo = QStringLiteral("tab_monofasico.csv");
        d.url = QUrl(url);
        return d;
    }

private Q_SLOTS:
    void cleanup()
    {
        confiaTambem({});
        QDir(pasta.path() + QStringLiteral("/tabs")).removeRecursively();
    }

    void baixaSubstituiEChamaOsHandlersEmOrdem_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tamanho");
        QTest::newRow("http 200") << false << 200 << 300000;
        QTest::newRow("https 200") << true << 200 << 70000;
        QTest::newRow("http 206") << false << 206 << 10;
        QTest::newRow("http 226") << false << 226 << 10;
        QTest::newRow("vazio") << false << 200 << 0;
    }
    void baixaSubstituiEChamaOsHandlersEmOrdem()
    {
        QFETCH(bool, tls);
        QFETCH(int, status);
        QFETCH(int, tamanho);
        ServidorTeste servidor(tls);
        if (tls) confiaTambem({servidor.certificado()});
        const QByteArray dados = conteudo(tamanho);
        servidor.serve(QStringLiteral("/download/tab_monofasico.csv"), dados, status);

        Download d = novo(servidor.endereco() + QStringLiteral("/download/tab_monofasico.csv"));
        QDir().mkpath(d.pastaDestino);
        grava(d.arquivoFinal(), "antigo");
        QStringList eventos;
        QList<Download::Estado> estados;
        qint64 ultimoMonitor = -1;
        d.aoStatus = [&](Download::Razao r, qint64 aBaixar, qint64 baixados) {
            eventos << nomeRazao(r);
            estados << d.estado();
            if (r == Download::Razao::LeuBloco) {
                QCOMPARE(aBaixar, qint64(tamanho));
                QVERIFY(baixados > 0 && baixados <= aBaixar);
                // the bytes so far are already on disk, never in the final file
                QCOMPARE(leArquivo(d.arquivoFinal()), QByteArray("antigo"));
            }
        };
        d.aoMonitor = [&](const Download::Monitor &m) {
            QVERIFY(m.baixados > ultimoMonitor);
            ultimoMonitor = m.baixados;
            QVERIFY(m.segundos >= 0);
        };
        d.baixa();

        QCOMPARE(leArquivo(d.arquivoFinal()), dados);
        // no partial file is left beside it
        QCOMPARE(QDir(d.pastaDestino).entryList(QDir::Files | QDir::Hidden), QStringList{d.nomeArquivo});
        QVERIFY(!eventos.isEmpty());
        QCOMPARE(eventos.first(), QStringLiteral("conectou"));
        QCOMPARE(eventos.last(), QStringLiteral("fechou"));
        QCOMPARE(eventos.count(QStringLiteral("fechou")), 1);
        QCOMPARE(estados.last(), Download::Estado::Baixando);
        if (tamanho > 0) QCOMPARE(ultimoMonitor, qint64(tamanho));
        QCOMPARE(d.estado(), Download::Estado::Parado);
    }

    void falhaGuardaArquivoAnterior_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("404") << "404" << "o servidor respondeu 404";
        QTest::newRow("500") << "500" << "o servidor respondeu 500";
        QTest::newRow("conexão cortada") << "truncado" << "";
        QTest::newRow("conexão recusada") << "recusada" << "conexão recusada";
        QTest::newRow("certificado não confiável") << "naoconfiavel" << "certificado do servidor não confiável";
        QTest::newRow("tempo esgotado") << "lento" << "tempo de espera esgotado";
        QTest::newRow("redireciona para fora") << "redirecao" << "redirecionamento recusado";
    }
    void falhaGuardaArquivoAnterior()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        const bool tls = caso == QLatin1String("naoconfiavel");
        ServidorTeste servidor(tls);
        const QString caminho = QStringLiteral("/download/tab_monofasico.csv");
        QString url = servidor.endereco() + caminho;
        if (caso == QLatin1String("500")) servidor.serve(caminho, "pane", 500);
        else if (caso == QLatin1String("truncado")) servidor.serveTruncado(caminho, conteudo(5000), 20000);
        else if (caso == QLatin1String("recusada")) url = QStringLiteral("http://127.0.0.1:%1%2").arg(portaFechada()).arg(caminho);
        else if (caso == QLatin1String("naoconfiavel")) servidor.serve(caminho, "dados");
        else if (caso == QLatin1String("lento")) servidor.serveLento(caminho, "dados", 1500);
        else if (caso == QLatin1String("redirecao")) servidor.redireciona(caminho, QStringLiteral("http://example.com/x.csv"));

        Download d = novo(url);
        d.tempoLimiteMs = 300;
        QDir().mkpath(d.pastaDestino);
        grava(d.arquivoFinal(), "antigo");
        QStringList eventos;
        d.aoStatus = [&](Download::Razao r, qint64, qint64) {
            eventos << nomeRazao(r);
            if (r == Download::Razao::Fechou) QCOMPARE(d.estado(), Download::Estado::Parado);
        };
        try {
            d.baixa();
            QFAIL("no error");
        } catch (const ErroDownload &e) {
            QVERIFY2(e.texto().startsWith(QStringLiteral("Falha no download de ") + url), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(motivo), qPrintable(e.texto()));
        }
        QCOMPARE(leArquivo(d.arquivoFinal()), QByteArray("antigo"));
        QCOMPARE(QDir(d.pastaDestino).entryList(QDir::Files | QDir::Hidden), QStringList{d.nomeArquivo});
        QVERIFY(!eventos.contains(QStringLiteral("leu")) || caso == QLatin1String("truncado"));
        QCOMPARE(d.estado(), Download::Estado::Parado);
    }

    // What another transfer of the same file left or holds beside it (a part
    // file under the one fixed name, even a folder of that name) is not in this
    // one's way, and stays untouched.
    void outraTransferenciaNaoAtrapalha_data()
    {
        QTest::addColumn<bool>("pasta");
        QTest::newRow("arquivo parcial de outra") << false;
        QTest::newRow("pasta com o nome do parcial") << true;
    }
    void outraTransferenciaNaoAtrapalha()
    {
        QFETCH(bool, pasta);
        ServidorTeste servidor;
        servidor.serve(QStringLiteral("/download/tab_monofasico.csv"), "novo");
        Download d = novo(servidor.endereco() + QStringLiteral("/download/tab_monofasico.csv"));
        QDir().mkpath(d.pastaDestino);
        grava(d.arquivoFinal(), "antigo");
        const QString outra = d.arquivoFinal() + QStringLiteral(".part");
        if (pasta) QVERIFY(QDir().mkpath(outra));
        else grava(outra, "da outra");
        d.baixa();
        QCOMPARE(leArquivo(d.arquivoFinal()), QByteArray("novo"));
        if (!pasta) QCOMPARE(leArquivo(outra), QByteArray("da outra"));
        QVERIFY(QFileInfo(outra).isDir() == pasta);
    }

    void semArquivoAnteriorNadaFica()
    {
        ServidorTeste servidor;
        Download d = novo(servidor.endereco() + QStringLiteral("/nada.csv"));
        QVERIFY_THROWS_EXCEPTION(ErroDownload, d.baixa());
        QVERIFY(!QFile::exists(d.arquivoFinal()));
        QCOMPARE(QDir(d.pastaDestino).entryList(QDir::Files | QDir::Hidden), QStringList());
        // the destination folder is made when missing
        QVERIFY(QDir(d.pastaDestino).exists());
    }

    void redirecionamentoLocalSegue()
    {
        ServidorTeste servidor;
        servidor.serve(QStringLiteral("/novo.csv"), "novo");
        servidor.redireciona(QStringLiteral("/velho.csv"), servidor.endereco() + QStringLiteral("/novo.csv"));
        Download d = novo(servidor.endereco() + QStringLiteral("/velho.csv"));
        d.baixa();
        QCOMPARE(leArquivo(d.arquivoFinal()), QByteArray("novo"));
    }

    void enderecoRecusadoNaoConecta_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("http fora deste computador") << "http://www.quiranto.com.br/download/tab_monofasico.csv";
        QTest::newRow("ftp") << "ftp://127.0.0.1/tab_monofasico.csv";
        QTest::newRow("arquivo local") << "file:///etc/passwd";
    }
    void enderecoRecusadoNaoConecta()
    {
        QFETCH(QString, url);
        Download d = novo(url);
        bool chamado = false;
        d.aoStatus = [&](Download::Razao, qint64, qint64) { chamado = true; };
        try {
            d.baixa();
            QFAIL("no error");
        } catch (const ErroDownload &e) {
            QVERIFY2(e.texto().startsWith(QStringLiteral("Endereço de download recusado: ")), qPrintable(e.texto()));
        }
        QVERIFY(!chamado);
    }

    void nomeDeArquivoSoNaPasta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("subir pasta") << "../fora.csv";
        QTest::newRow("caminho") << "sub/x.csv";
        QTest::newRow("barra invertida") << "..\\fora.csv";
        QTest::newRow("vazio") << "";
    }
    void nomeDeArquivoSoNaPasta()
    {
        QFETCH(QString, nome);
        ServidorTeste servidor;
        servidor.serve(QStringLiteral("/x"), "x");
        Download d = novo(servidor.endereco() + QStringLiteral("/x"));
        d.nomeArquivo = nome;
        QVERIFY_THROWS_EXCEPTION(ErroDownload, d.baixa());
        QCOMPARE(servidor.pedidos(QStringLiteral("/x")), 0);
    }

    void enderecoPermitido_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("https") << "https://www.quiranto.com.br/download/file.txt" << true;
        QTest::newRow("https local") << "https://127.0.0.1:8443/x" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http 127.1.2.3") << "http://127.1.2.3/x" << true;
        QTest::newRow("http localhost") << "http://LOCALHOST:80/x" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/x" << true;
        QTest::newRow("http site") << "http://www.quiranto.com.br/x" << false;
        QTest::newRow("http nome parecido") << "http://127.0.0.1.example.com/x" << false;
        QTest::newRow("http rede local") << "http://192.168.0.10/x" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("sem host") << "https:///x" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void enderecoPermitido()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitido);
        QCOMPARE(::enderecoPermitido(QUrl(url)), permitido);
    }

    void siteOficialOuVariavel_data()
    {
        QTest::addColumn<QByteArray>("variavel");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem variável") << QByteArray() << "https://www.quiranto.com.br/download/tab_monofasico.csv";
        QTest::newRow("espelho") << QByteArray("https://espelho.example.org/q/")
                                 << "https://espelho.example.org/q/download/tab_monofasico.csv";
        QTest::newRow("teste local") << QByteArray("http://127.0.0.1:8080")
                                     << "http://127.0.0.1:8080/download/tab_monofasico.csv";
    }
    void siteOficialOuVariavel()
    {
        QFETCH(QByteArray, variavel);
        QFETCH(QString, esperado);
        const QByteArray antes = qgetenv("QUIRANTO_SITE");
        if (variavel.isNull()) qunsetenv("QUIRANTO_SITE");
        else qputenv("QUIRANTO_SITE", variavel);
        const QString obtido = site::url(QStringLiteral("/download/tab_monofasico.csv")).toString();
        if (antes.isNull()) qunsetenv("QUIRANTO_SITE");
        else qputenv("QUIRANTO_SITE", antes);
        QCOMPARE(obtido, esperado);
    }

    void textoMonitor_data()
    {
        QTest::addColumn<qint64>("aBaixar");
        QTest::addColumn<qint64>("baixados");
        QTest::addColumn<double>("velocidade");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("exemplo") << qint64(10240) << qint64(2048) << 1.5 << 3725 << "2 / 10 KB  -  1,50 KB/s  -  01:02:05";
        QTest::newRow("milhares") << qint64(5678 * 1024) << qint64(1234 * 1024) << 37.5 << 118
                                  << "1.234 / 5.678 KB  -  37,50 KB/s  -  00:01:58";
        // whole kilobytes rounded: 1536 bytes is 2 KB, 1535 is 1 KB; the speed is not grouped
        QTest::newRow("arredonda") << qint64(1535) << qint64(1536) << 0.004 << 0 << "2 / 1 KB  -  0,00 KB/s  -  00:00:00";
        QTest::newRow("mais de um dia") << qint64(0) << qint64(0) << 0.0 << 100000 << "0 / 0 KB  -  0,00 KB/s  -  27:46:40";
        QTest::newRow("milhões") << qint64(1536000000) << qint64(1024000000) << 1234.567 << 59
                                 << "1.000.000 / 1.500.000 KB  -  1234,57 KB/s  -  00:00:59";
    }
    void textoMonitor()
    {
        QFETCH(qint64, aBaixar);
        QFETCH(qint64, baixados);
        QFETCH(double, velocidade);
        QFETCH(int, segundos);
        QFETCH(QString, texto);
        Download::Monitor m;
        m.aBaixar = aBaixar;
        m.baixados = baixados;
        m.velocidadeMedia = velocidade;
        m.segundos = segundos;
        QCOMPARE(::textoMonitor(m), texto);
    }

    void progressoNaJanela_data()
    {
        QTest::addColumn<bool>("sucesso");
        QTest::addColumn<QString>("status");
        QTest::newRow("completo") << true << "Download Finalizado com Sucesso";
        QTest::newRow("404") << false << "Download Encerrado...";
    }
    void progressoNaJanela()
    {
        QFETCH(bool, sucesso);
        QFETCH(QString, status);
        ServidorTeste servidor;
        const QByteArray dados = conteudo(200000);
        if (sucesso) servidor.serve(QStringLiteral("/a.csv"), dados);
        else servidor.serve(QStringLiteral("/a.csv"), "nao", 404);
        QProgressBar barra;
        QLabel texto(QStringLiteral("STATUS"));
        Download d = novo(servidor.endereco() + QStringLiteral("/a.csv"));
        ligaProgresso(d, &barra, &texto);
        QStringList textos;
        const Download::AoMonitor monitor = d.aoMonitor;
        d.aoMonitor = [&](const Download::Monitor &m) {
            monitor(m);
            textos << texto.text();
            QCOMPARE(barra.value(), int(m.baixados));
            QCOMPARE(barra.maximum(), int(dados.size()));
        };
        try {
            d.baixa();
        } catch (const ErroDownload &) {
            QVERIFY(!sucesso);
        }
        QCOMPARE(texto.text(), status);
        QCOMPARE(barra.value() <= barra.minimum(), true);
        if (sucesso) {
            QVERIFY(!textos.isEmpty());
            QVERIFY2(textos.last().startsWith(QStringLiteral("195 / 195 KB  -  ")), qPrintable(textos.last()));
        } else {
            QVERIFY(textos.isEmpty());
        }
    }

    void pastaTabsCriada()
    {
        const QString destino = pasta.path() + QStringLiteral("/outra/tabs");
        definePastaTabs(destino);
        const QString p = pastaTabs();
        definePastaTabs(QString());
        QCOMPARE(p, destino + u'/');
        QVERIFY(QDir(destino).exists());
    }
};

QTEST_MAIN(TstDownload)
#include "tst_download.moc"
