#include "apoio_fuzz.h"

#include "base/dialogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace apoioFuzz {

namespace {

// Messages are the expected outcome of bad input: kept quiet, never shown.
class DialogosMudos : public ServicoDialogos {
public:
    Resposta caixa(const QString &, const QString &, Estilo) override { return Resposta::Ok; }
    void simples(const QString &, const QString &) override {}
    Resposta porTipo(const QString &, int, bool) override { return Resposta::Nao; }
    bool erroNaoTratado(const QString &, const QString &) override { return true; }
};

std::unique_ptr<QTemporaryDir> g_pasta;

}

void inicia(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static DialogosMudos mudos;
    instalaDialogos(&mudos);
    // Unhandled errors are reported through the dialogs, never end the process.
    defineEncerramento([] {});
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_pasta = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quiranto-fuzz-XXXXXX"));
    if (!g_pasta->isValid()) {
        std::fprintf(stderr, "no scratch folder in %s\n", qPrintable(base));
        std::abort();
    }
    std::atexit([] { g_pasta.reset(); });
}

QString pasta() { return g_pasta->path(); }

QString grava(const QString &nome, const uint8_t *dados, size_t tamanho)
{
    const QString c = pasta() + u'/' + nome;
    QFile f(c);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(dados), qint64(tamanho)) != qint64(tamanho)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(c));
        std::abort();
    }
    return c;
}

}
