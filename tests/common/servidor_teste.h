#pragma once
#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <memory>

// A small HTTP or HTTPS server on 127.0.0.1 for download tests. It serves on its
// own thread from the moment it is built and stops when it goes out of scope.
// With TLS it presents a certificate it made itself for 127.0.0.1, which a test
// trusts through confiaTambem() or leaves untrusted.
class ServidorTeste {
public:
    explicit ServidorTeste(bool tls = false);
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste &) = delete;
    ServidorTeste &operator=(const ServidorTeste &) = delete;

    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    QString endereco() const;
    QSslCertificate certificado() const;

    // Answers GET caminho with the status and body.
    void serve(const QString &caminho, const QByteArray &corpo, int status = 200);
    // Announces `anunciado` bytes, sends `corpo` and drops the connection.
    void serveTruncado(const QString &caminho, const QByteArray &corpo, qint64 anunciado);
    // Waits `ms` before answering.
    void serveLento(const QString &caminho, const QByteArray &corpo, int ms);
    // Sends `corpo` (its length announced) in blocks of `bloco` bytes, `ms` apart.
    void serveAosPoucos(const QString &caminho, const QByteArray &corpo, qint64 bloco, int ms);
    // Answers with a 302 to `destino`.
    void redireciona(const QString &caminho, const QString &destino);
    // Number of requests served for a path.
    int pedidos(const QString &caminho) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
