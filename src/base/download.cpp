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

namespace {

// Refused before anything is fetched: an address the program must not reach,
// a name that is not a plain file of the folder, a folder that cannot be made.
void confereDestino(const QUrl &url, const QString &nomeArquivo, const QString &pastaDestino)
{
    if (!enderecoPermitido(url)) {
        throw ErroDownload(QStringLiteral("Endereço de download recusado: %1 (somente https://, ou http:// "
                                          "para este computador)").arg(url.toDisplayString()));
    }
    if (nomeArquivo.isEmpty() || nomeArquivo.contains(u'/') || nomeArquivo.contains(u'\\')
        || nomeArquivo == QLatin1String(".") || nomeArquivo == QLatin1String("..")) {
        throw ErroDownload(QStringLiteral("Nome de arquivo inválido para o download: %1").arg(nomeArquivo));
    }
    if (!QDir().mkpath(pastaDestino))
        throw ErroDownload(QStringLiteral("Não foi possível criar a pasta: %1").arg(QDir::toNativeSeparators(pastaDestino)));
}

QNetworkRequest pedidoPara(const QUrl &url, int tempoLimiteMs)
{
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(tempoLimiteMs);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quiranto"));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !g_extras.isEmpty()) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.addCaCertificates(g_extras);
        pedido.setSslConfiguration(conf);
    }
    return pedido;
}

Download::Monitor monitorDe(qint64 aBaixar, qint64 recebidos, qint64 msDecorridos)
{
    Download::Monitor m;
    m.aBaixar = aBaixar;
    m.baixados = recebidos;
    const double decorridos = double(msDecorridos) / 1000.0;
    m.velocidadeMedia = decorridos > 0 ? (double(recebidos) / 1024.0) / decorridos : 0.0;
    if (m.velocidadeMedia > 0 && aBaixar > 0)
        m.segundos = int(std::llround(double(aBaixar - recebidos) / 1024.0 / m.velocidadeMedia));
    else
        m.segundos = int(decorridos);
    return m;
}

// How the answer ended, as the reply tells it once finished.
struct Desfecho {
    int codigo = 0;
    QNetworkReply::NetworkError erroRede = QNetworkReply::NoError;
    QString detalheRede, frase;
    qint64 esperado = 0;
};

// Why an answer we did not cut short is not a complete file; empty when it is.
QString motivoDoDesfecho(const Desfecho &d, qint64 recebidos)
{
    if (d.codigo != 0 && !respostaCompleta(d.codigo))
        return QStringLiteral("o servidor respondeu %1").arg(d.codigo)
               + (d.frase.isEmpty() ? QString() : QStringLiteral(" (") + d.frase + u')');
    if (d.erroRede != QNetworkReply::NoError) return motivoRede(d.erroRede, d.detalheRede);
    if (d.codigo == 0) return QStringLiteral("resposta sem código de situação");
    if (d.esperado > 0 && recebidos != d.esperado)
        return QStringLiteral("arquivo incompleto (%1 de %2 bytes)").arg(recebidos).arg(d.esperado);
    return {};
}

// One reply followed to its end inside a local event loop: its blocks written
// to the file, the caller's handlers told, a refused redirect or a failed
// write ending it.
class Transferencia {
public:
    Transferencia(QFile &arquivo, const QString &parcial, const Download &d)
        : m_arquivo(arquivo), m_parcial(parcial), m_aoStatus(d.aoStatus), m_aoMonitor(d.aoMonitor)
    {
    }

    Desfecho executa(QNetworkReply *resposta)
    {
        m_resposta = resposta;
        m_relogio.start();
        QObject::connect(resposta, &QNetworkReply::redirected, resposta, [this](const QUrl &destino) {
            if (enderecoPermitido(destino)) Q_EMIT m_resposta->redirectAllowed();
            else interrompe(QStringLiteral("redirecionamento recusado para %1").arg(destino.toDisplayString()));
        });
        QObject::connect(resposta, &QNetworkReply::metaDataChanged, resposta, [this] { aoCabecalho(); });
        QObject::connect(resposta, &QNetworkReply::readyRead, resposta, [this] { aoBloco(); });
        QEventLoop laco;
        QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!resposta->isFinished()) laco.exec(QEventLoop::ExcludeUserInputEvents);

        Desfecho d;
        d.codigo = status();
        d.erroRede = resposta->error();
        d.detalheRede = resposta->errorString();
        d.frase = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        d.esperado = total();
        QObject::disconnect(resposta, nullptr, nullptr, nullptr);
        return d;
    }

    // Set when we cut the transfer short.
    const QString &falha() const { return m_falha; }
    qint64 recebidos() const { return m_recebidos; }

    // Fechou, to a caller that was told Conectou and whose handlers did not fail.
    void avisaFim(qint64 esperado)
    {
        if (m_conectou && m_aoStatus) chama([&] { m_aoStatus(Download::Razao::Fechou, esperado, m_recebidos); });
    }
    // A handler's error, raised now that the loop is left.
    void relancaErroDoHandler() const
    {
        if (m_erroHandler) std::rethrow_exception(m_erroHandler);
    }

private:
    int status() const { return m_resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    qint64 total() const
    {
        const qint64 t = m_resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        return t > 0 ? t : qint64(0);
    }

    void interrompe(const QString &motivo)
    {
        if (m_falha.isEmpty()) m_falha = motivo;
        m_resposta->abort();
    }

    // A handler's error must not cross the event loop: it ends the transfer and
    // is raised once the loop is left.
    void chama(const std::function<void()> &f)
    {
        if (m_erroHandler) return;
        try {
            f();
        } catch (...) {
            m_erroHandler = std::current_exception();
            interrompe(QStringLiteral("interrompido"));
        }
    }

    void aoCabecalho()
    {
        if (m_conectou || status() == 0 || (status() >= 300 && status() < 400)) return;
        m_conectou = true;
        if (m_aoStatus) chama([&] { m_aoStatus(Download::Razao::Conectou, total(), 0); });
    }

    void aoBloco()
    {
        const QByteArray bloco = m_resposta->readAll();
        if (!respostaCompleta(status()) || !m_falha.isEmpty()) return;   // an error page is not data
        if (m_arquivo.write(bloco) != bloco.size()) {
            interrompe(QStringLiteral("não foi possível gravar o arquivo %1").arg(QDir::toNativeSeparators(m_parcial)));
            return;
        }
        m_recebidos += bloco.size();
        const qint64 aBaixar = total();
        if (m_aoStatus) chama([&] { m_aoStatus(Download::Razao::LeuBloco, aBaixar, m_recebidos); });
        if (m_aoMonitor) {
            const Download::Monitor m = monitorDe(aBaixar, m_recebidos, m_relogio.elapsed());
            chama([&] { m_aoMonitor(m); });
        }
    }

    QFile &m_arquivo;
    const QString m_parcial;
    const Download::AoStatus &m_aoStatus;
    const Download::AoMonitor &m_aoMonitor;
    QNetworkReply *m_resposta = nullptr;
    QElapsedTimer m_relogio;
    bool m_conectou = false;
    qint64 m_recebidos = 0;
    QString m_falha;
    std::exception_ptr m_erroHandler;
};

}

void Download::baixa()
{
    const QString endereco = url.toDisplayString();
    confereDestino(url, nomeArquivo, pastaDestino);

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
    m_estado = Estado::Baixando;
    Transferencia t(arquivo, parcial, *this);
    const Desfecho fim = t.executa(rede.get(pedidoPara(url, tempoLimiteMs)));

    QString motivo = t.falha().isEmpty() ? motivoDoDesfecho(fim, t.recebidos()) : t.falha();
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
            t.avisaFim(fim.esperado);
            throw ErroDownload(e.texto());
        }
        t.avisaFim(fim.esperado);
        m_estado = Estado::Parado;
        t.relancaErroDoHandler();
        return;
    }

    temporario.reset();   // removes what was written
    m_estado = Estado::Parado;
    t.avisaFim(fim.esperado);
    t.relancaErroDoHandler();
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
