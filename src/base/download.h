#pragma once
#include "base/erro.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QSslCertificate;

// A transfer that did not end with a complete answer, or whose file could not be
// written; the text names the address or file and the reason.
class ErroDownload : public Erro {
public:
    using Erro::Erro;
};

// The download site: one address for the whole program. The environment variable
// QUIRANTO_SITE replaces it (mirrors, tests).
namespace site {
inline const QString OFICIAL = QStringLiteral("https://www.quiranto.com.br");
// The address in use, without a trailing "/".
QString endereco();
// The address in use followed by a path such as "/download/tab_monofasico.csv".
QUrl url(const QString &caminho);
}

// The folder `tabs` beside the executable, with its trailing separator; created
// when missing.
QString pastaTabs();
// Puts `tabs` elsewhere (tests); an empty text restores the default.
void definePastaTabs(const QString &pasta);

// Only https:// is fetched, except plain http:// to this computer (loopback).
bool enderecoPermitido(const QUrl &url);

// Certificates trusted besides the system store, for every later download.
// Verification itself is never turned off.
void confiaTambem(const QList<QSslCertificate> &certificados);

// Downloads one address into a file of a folder. baixa() blocks its caller: a
// local event loop keeps the windows painted but takes no user input until the
// transfer ends. The data goes into a temporary file of its own beside the final
// one ("<name>.<random>.tmp", as every write of the program), flushed to the
// disk and renamed over the final file only after a complete 200, 206 or 226
// answer; on any failure the older file is
// left as it was and ErroDownload is thrown.
class Download {
public:
    enum class Razao {
        Conectou,    // the server answered
        LeuBloco,    // a block of data was written
        Fechou,      // the transfer is over (estado() tells how)
    };
    enum class Estado { Parado, Baixando, Pausado };

    struct Monitor {
        qint64 aBaixar = 0;            // 0 when the server does not tell
        qint64 baixados = 0;
        double velocidadeMedia = 0;    // kilobytes per second since the start
        int segundos = 0;              // estimated time still needed, or elapsed while no speed is known
    };

    using AoStatus = std::function<void(Razao razao, qint64 aBaixar, qint64 baixados)>;
    using AoMonitor = std::function<void(const Monitor &m)>;

    QString pastaDestino;          // created when missing
    QString nomeArquivo;           // a plain file name in that folder
    QUrl url;
    int tempoLimiteMs = 90000;     // a transfer idle this long is abandoned

    AoStatus aoStatus;
    AoMonitor aoMonitor;

    Estado estado() const { return m_estado; }
    // The full path of the final file.
    QString arquivoFinal() const;

    void baixa();

private:
    Estado m_estado = Estado::Parado;
};

// The monitor text of the progress display, e.g. "2 / 10 KB  -  1,50 KB/s  -  01:02:05".
QString textoMonitor(const Download::Monitor &m);
