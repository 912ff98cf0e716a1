#include "base/download.h"

#include "base/arquivo_temporario.h"
#include "base/formatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <cmath>
#include <exception>
#include <memory>

namespace site {

QString endereco()
{
    QString e = qEnvironmentVariable("QUIRANTO_SITE").trimmed();
    if (e.isEmpty()) e = OFICIAL;
    while (e.endsWith(u'/')) e.chop(1);
    return e;
}

QUrl url(const QString &caminho) { return QUrl(endereco() + caminho); }

}

namespace {
QString g_pastaTabs;
}

void definePastaTabs(const QString &pasta)
{
    g_pastaTabs = pasta;
    if (!g_pastaTabs.isEmpty() && !g_pastaTabs.endsWith(u'/')) g_pastaTabs += u'/';
}

QString pastaTabs()
{
    const QString pasta = g_pastaTabs.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tabs/") : g_pastaTabs;
    QDir().mkpath(pasta);
    return pasta;
}

bool enderecoPermitido(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https")) return true;
    if (esquema != QLatin1String("http")) return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

namespace {

QList<QSslCertificate> g_extras;

bool respostaCompleta(int status) { return status == 200 || status == 206 || status == 226; }

QString motivoRede(QNetworkReply::NetworkError erro, const QString &detalhe)
{
    QString motivo;
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError: motivo = QStringLiteral("conexão recusada"); break;
    case QNetworkReply::RemoteHostClosedError: motivo = QStringLiteral("o servidor encerrou a conexão antes do fim"); break;
    case QNetworkReply::HostNotFoundError: motivo = QStringLiteral("servidor não encontrado"); break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: motivo = QStringLiteral("tempo de espera esgotado"); break;
    case QNetworkReply::SslHandshakeFailedError: motivo = QStringLiteral("certificado do servidor não confiável"); break;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: motivo = QStringLiteral("redirecionamento recusado"); break;
    default: motivo = QStringLiteral("erro de rede"); break;
    }
    return detalhe.isEmpty() ? motivo : motivo + QStringLiteral(" (") + detalhe + u')';
}

}

void confiaTambem(const QList<QSslCertificate> &certificados) { g_extras = certificados; }

QString Download::arquivoFinal() const { return QDir(pastaDestino).filePath(nomeArquivo); }

void Download::baixa()
{
    const QString endereco = url.toDisplayString();
    if (!enderecoPermitido(url)) {
        throw ErroDownload(QStringLiteral("Endereço de download recusado: %1 (somente https://, ou http:// "
                                          "para este computador)").arg(endereco));
    }
    if (nomeArquivo.isEmpty() || nomeArquivo.contains(u'/') || nomeArquivo.contains(u'\\')
        || nomeArquivo == QLatin1String(".") || nomeArquivo == QLatin1String("..")) {
        throw ErroDownload(QStringLiteral("Nome de arquivo inválido para o download: %1").arg(nomeArquivo));
    }
    if (!QDir().mkpath(pastaDestino))
        throw ErroDownload(QStringLiteral("Não foi possível criar a pasta: %1").arg(QDir::toNativeSeparators(pastaDestino)));

    const QString final = arquivoFinal();
    // A name of its own beside the final file: two transfers of the same file
    // (the window and the command line) never write into one another's.
    std::unique_ptr<ArquivoTemporario> temporario;
    try {
        temporario = std::make_unique<ArquivoTemporario>(final);
    } catch (const Erro &e) {
        throw ErroDownload(e.texto());
    }
    QFile &arquivo = temporario->arquivo();
    const QString parcial = temporario->caminho();

    QNetworkAccessManager rede;
    rede.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(tempoLimiteMs);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quiranto"));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !g_extras.isEmpty()) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.addCaCertificates(g_extras);
        pedido.setSslConfiguration(conf);
    }

    m_estado = Estado::Baixando;
    bool conectou = false;
    qint64 recebidos = 0;
    QString falha;                 // set when the transfer was cut short by us
    std::exception_ptr erroHandler;
    QElapsedTimer relogio;
    relogio.start();

    QNetworkReply *resposta = rede.get(pedido);
    auto status = [&] { return resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto total = [&] {
        const qint64 t = resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        return t > 0 ? t : qint64(0);
    };
    auto interrompe = [&](const QString &motivo) {
        if (falha.isEmpty()) falha = motivo;
        resposta->abort();
    };
    // A handler's error must not cross the event loop: it ends the transfer and
    // is raised once the loop is left.
    auto chama = [&](const std::function<void()> &f) {
        if (erroHandler) return;
        try {
            f();
        } catch (...) {
            erroHandler = std::current_exception();
            interrompe(QStringLiteral("interrompido"));
        }
    };

    QObject::connect(resposta, &QNetworkReply::redirected, resposta, [&](const QUrl &destino) {
        if (enderecoPermitido(destino)) Q_EMIT resposta->redirectAllowed();
        else interrompe(QStringLiteral("redirecionamento recusado para %1").arg(destino.toDisplayString()));
    });
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, resposta, [&] {
        if (conectou || status() == 0 || (status() >= 300 && status() < 400)) return;
        conectou = true;
        if (aoStatus) chama([&] { aoStatus(Razao::Conectou, total(), 0); });
    });
    QObject::connect(resposta, &QNetworkReply::readyRead, resposta, [&] {
        const QByteArray bloco = resposta->readAll();
        if (!respostaCompleta(status()) || !falha.isEmpty()) return;   // an error page is not data
        if (arquivo.write(bloco) != bloco.size()) {
            interrompe(QStringLiteral("não foi possível gravar o arquivo %1").arg(QDir::toNativeSeparators(parcial)));
            return;
        }
        recebidos += bloco.size();
        const qint64 aBaixar = total();
        if (aoStatus) chama([&] { aoStatus(Razao::LeuBloco, aBaixar, recebidos); });
        if (aoMonitor) {
            Monitor m;
            m.aBaixar = aBaixar;
            m.baixados = recebidos;
            const double decorridos = double(relogio.elapsed()) / 1000.0;
            m.velocidadeMedia = decorridos > 0 ? (double(recebidos) / 1024.0) / decorridos : 0.0;
            if (m.velocidadeMedia > 0 && aBaixar > 0)
                m.segundos = int(std::llround(double(aBaixar - recebidos) / 1024.0 / m.velocidadeMedia));
            else
                m.segundos = int(decorridos);
            chama([&] { aoMonitor(m); });
        }
    });
    QEventLoop laco;
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    if (!resposta->isFinished()) laco.exec(QEventLoop::ExcludeUserInputEvents);

    const int codigo = status();
    const QNetworkReply::NetworkError erroRede = resposta->error();
    const QString detalheRede = resposta->errorString();
    const QString frase = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const qint64 esperado = total();
    QObject::disconnect(resposta, nullptr, nullptr, nullptr);

    QString motivo = falha;
    if (motivo.isEmpty()) {
        if (codigo != 0 && !respostaCompleta(codigo)) {
            motivo = QStringLiteral("o servidor respondeu %1").arg(codigo)
                     + (frase.isEmpty() ? QString() : QStringLiteral(" (") + frase + u')');
        } else if (erroRede != QNetworkReply::NoError) {
            motivo = motivoRede(erroRede, detalheRede);
        } else if (codigo == 0) {
            motivo = QStringLiteral("resposta sem código de situação");
        } else if (esperado > 0 && recebidos != esperado) {
            motivo = QStringLiteral("arquivo incompleto (%1 de %2 bytes)").arg(recebidos).arg(esperado);
        }
    }
    if (motivo.isEmpty() && arquivo.error() != QFileDevice::NoError)
        motivo = QStringLiteral("não foi possível gravar o arquivo %1").arg(QDir::toNativeSeparators(parcial));
    if (motivo.isEmpty()) {
        // On the disk before the rename, so that a power cut after it cannot
        // leave an empty final file; one rename then replaces the older file:
        // there is no moment without a file.
        try {
            gravaNoDisco(arquivo, parcial);
            temporario->substitui(final);
        } catch (const Erro &e) {
            temporario.reset();
            m_estado = Estado::Parado;
            if (conectou && aoStatus) chama([&] { aoStatus(Razao::Fechou, esperado, recebidos); });
            throw ErroDownload(e.texto());
        }
        if (conectou && aoStatus) chama([&] { aoStatus(Razao::Fechou, esperado, recebidos); });
        m_estado = Estado::Parado;
        if (erroHandler) std::rethrow_exception(erroHandler);
        return;
    }

    temporario.reset();   // removes what was written
    m_estado = Estado::Parado;
    if (conectou && aoStatus && !erroHandler) chama([&] { aoStatus(Razao::Fechou, esperado, recebidos); });
    if (erroHandler) std::rethrow_exception(erroHandler);
    throw ErroDownload(QStringLiteral("Falha no download de %1: %2.").arg(endereco, motivo));
}

QString textoMonitor(const Download::Monitor &m)
{
    const QString kb = QStringLiteral("###,###,##0");
    const int s = m.segundos;
    return formatos::formata(kb, double(m.baixados) / 1024.0) + QStringLiteral(" / ")
           + formatos::formata(kb, double(m.aBaixar) / 1024.0) + QStringLiteral(" KB  -  ")
           + formatos::formata(QStringLiteral("0.00 KB/s"), m.velocidadeMedia) + QStringLiteral("  -  ")
           + QString::asprintf("%.2d:%.2d:%.2d", s / 3600, (s / 60) % 60, s % 60);
}
