#include "servidor_teste.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

struct Rota {
    enum class Tipo { Normal, Truncado, Lento, Redirecao, AosPoucos } tipo = Tipo::Normal;
    std::string corpo;
    int status = 200;
    long long anunciado = 0;
    int ms = 0;
    long long bloco = 0;
    std::string destino;
};

Rota rota(Rota::Tipo tipo, const QByteArray &corpo = {})
{
    Rota r;
    r.tipo = tipo;
    r.corpo = corpo.toStdString();
    return r;
}

bool adicionaExtensao(X509 *x, int nid, const char *valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext) return false;
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
    return true;
}

}

struct ServidorTeste::Impl {
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    std::unique_ptr<httplib::Server> servidor;
    std::thread linha;
    int porta = 0;
    bool tls = false;
    mutable std::mutex trava;
    std::map<std::string, Rota> rotas;
    std::map<std::string, int> contagem;

    void poe(const QString &caminho, const Rota &r)
    {
        std::lock_guard<std::mutex> g(trava);
        rotas[caminho.toStdString()] = r;
    }

    void geraCertificado()
    {
        chave = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!chave || !cert) qFatal("cannot make the test certificate");
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 86400);
        X509_set_pubkey(cert, chave);
        X509_NAME *nome = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, nome);
        if (!adicionaExtensao(cert, NID_basic_constraints, "critical,CA:TRUE")
            || !adicionaExtensao(cert, NID_subject_key_identifier, "hash")
            || !adicionaExtensao(cert, NID_subject_alt_name, "IP:127.0.0.1"))
            qFatal("cannot add the certificate extensions");
        if (!X509_sign(cert, chave, EVP_sha256())) qFatal("cannot sign the test certificate");
    }

    void atende(const httplib::Request &req, httplib::Response &res)
    {
        Rota r;
        {
            std::lock_guard<std::mutex> g(trava);
            ++contagem[req.path];
            const auto it = rotas.find(req.path);
            if (it == rotas.end()) {
                res.status = 404;
                res.set_content("nao encontrado", "text/plain");
                return;
            }
            r = it->second;
        }
        switch (r.tipo) {
        case Rota::Tipo::Lento:
            std::this_thread::sleep_for(std::chrono::milliseconds(r.ms));
            [[fallthrough]];
        case Rota::Tipo::Normal:
            res.status = r.status;
            res.set_content(r.corpo, "application/octet-stream");
            break;
        case Rota::Tipo::Redirecao:
            res.set_redirect(r.destino);
            break;
        case Rota::Tipo::AosPoucos: {
            const std::string corpo = r.corpo;
            const size_t bloco = size_t(r.bloco);
            const int ms = r.ms;
            res.set_content_provider(corpo.size(), "application/octet-stream",
                                     [corpo, bloco, ms](size_t inicio, size_t tamanho, httplib::DataSink &sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                         // false when the client went away: the transfer ends
                                         return sink.write(corpo.data() + inicio, std::min(bloco, tamanho));
                                     });
            break;
        }
        case Rota::Tipo::Truncado: {
            const std::string corpo = r.corpo;
            res.set_content_provider(size_t(r.anunciado), "application/octet-stream",
                                     [corpo](size_t, size_t, httplib::DataSink &sink) {
                                         sink.write(corpo.data(), corpo.size());
                                         return false;   // drops the connection mid-body
                                     });
            break;
        }
        }
    }
};

ServidorTeste::ServidorTeste(bool tls) : d(std::make_unique<Impl>())
{
    d->tls = tls;
    if (tls) {
        d->geraCertificado();
        d->servidor = std::make_unique<httplib::SSLServer>(d->cert, d->chave);
    } else {
        d->servidor = std::make_unique<httplib::Server>();
    }
    if (!d->servidor->is_valid()) qFatal("test server not valid");
    d->servidor->set_keep_alive_max_count(1);
    d->servidor->set_read_timeout(2, 0);
    d->servidor->Get(".*", [this](const httplib::Request &req, httplib::Response &res) { d->atende(req, res); });
    d->porta = d->servidor->bind_to_any_port("127.0.0.1");
    if (d->porta <= 0) qFatal("test server cannot bind 127.0.0.1");
    d->linha = std::thread([this] { d->servidor->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so wait for it
    for (int i = 0; i < 10000 && !d->servidor->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!d->servidor->is_running()) qFatal("test server did not start");
}

ServidorTeste::~ServidorTeste()
{
    d->servidor->stop();
    if (d->linha.joinable()) d->linha.join();
    d->servidor.reset();
    X509_free(d->cert);
    EVP_PKEY_free(d->chave);
}

QString ServidorTeste::endereco() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(d->tls ? QStringLiteral("https") : QStringLiteral("http")).arg(d->porta);
}

QSslCertificate ServidorTeste::certificado() const
{
    if (!d->cert) return QSslCertificate();
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, d->cert);
    char *dados = nullptr;
    const long n = BIO_get_mem_data(bio, &dados);
    const QByteArray pem(dados, int(n));
    BIO_free(bio);
    return QSslCertificate(pem, QSsl::Pem);
}

void ServidorTeste::serve(const QString &caminho, const QByteArray &corpo, int status)
{
    Rota r = rota(Rota::Tipo::Normal, corpo);
    r.status = status;
    d->poe(caminho, r);
}

void ServidorTeste::serveTruncado(const QString &caminho, const QByteArray &corpo, qint64 anunciado)
{
    Rota r = rota(Rota::Tipo::Truncado, corpo);
    r.anunciado = anunciado;
    d->poe(caminho, r);
}

void ServidorTeste::serveLento(const QString &caminho, const QByteArray &corpo, int ms)
{
    Rota r = rota(Rota::Tipo::Lento, corpo);
    r.ms = ms;
    d->poe(caminho, r);
}

void ServidorTeste::serveAosPoucos(const QString &caminho, const QByteArray &corpo, qint64 bloco, int ms)
{
    Rota r = rota(Rota::Tipo::AosPoucos, corpo);
    r.bloco = bloco;
    r.ms = ms;
    d->poe(caminho, r);
}

void ServidorTeste::redireciona(const QString &caminho, const QString &destino)
{
    Rota r = rota(Rota::Tipo::Redirecao);
    r.destino = destino.toStdString();
    d->poe(caminho, r);
}

int ServidorTeste::pedidos(const QString &caminho) const
{
    std::lock_guard<std::mutex> g(d->trava);
    const auto it = d->contagem.find(caminho.toStdString());
    return it == d->contagem.end() ? 0 : it->second;
}
