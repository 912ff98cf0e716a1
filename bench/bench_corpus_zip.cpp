// Builds, from a flat folder made by gen_invoices.py, the same invoices as a user
// may receive them, for bench_importacao_nfe --subpastas / --zip:
//   DESTINO/meses/AAMM/<arquivo>             the files by month (hard links)
//   DESTINO/zips/AAMM.zip {notas/<arquivo>}  one deflated archive per month
//   DESTINO/grande/notas.zip                 one archive of about --mb megabytes:
//       the folder's files over and over ("copiaN/<arquivo>", stored, each copy
//       with keys of its own so that no copy is a duplicate)
//   bench_corpus_zip ORIGEM DESTINO [--mb 1024]
// Each part is made once (into a ".part" name, renamed when whole) and kept.
#include "base/zip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <chrono>
#include <memory>
#include <cstdio>
#include <unistd.h>
#include <zlib.h>

namespace {

[[noreturn]] void falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::exit(2);
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("não li ") + caminho);
    return f.readAll();
}

// Month folder from the access key that starts the generated names (cUF, AAMM).
QString mes(const QString &arquivo)
{
    const QString m = arquivo.mid(2, 4);
    return m.size() == 4 && m.toInt() > 0 ? m : QStringLiteral("outros");
}

class Zip {
public:
    explicit Zip(const QString &caminho) : m_arquivo(caminho)
    {
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) falha(QStringLiteral("não criei ") + caminho);
        m_zip = std::make_unique<zipio::Gravacao>(m_arquivo);
        if (!m_zip->aberta()) falha(QStringLiteral("não criei ") + caminho);
    }
    void entrada(const QString &nome, const QByteArray &dados, bool comprime)
    {
        if (m_zip->abreEntrada(nome, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), comprime) != ZIP_OK
            || m_zip->escreve(dados) != ZIP_OK)
            falha(QStringLiteral("não gravei ") + nome);
        if (m_zip->fechaEntrada() != ZIP_OK) falha(QStringLiteral("não fechei ") + nome);
    }
    void fecha()
    {
        if (m_zip->fecha() != ZIP_OK) falha(QStringLiteral("não fechei o zip"));
        m_arquivo.close();
    }

private:
    QFile m_arquivo;
    std::unique_ptr<zipio::Gravacao> m_zip;
};

template <class F>
void umaVez(const QString &alvo, F &&faz)
{
    if (QFileInfo::exists(alvo)) return;
    const auto t0 = std::chrono::steady_clock::now();
    const QString parte = alvo + QStringLiteral(".part");
    QFileInfo(parte).isDir() ? QDir(parte).removeRecursively() : QFile::remove(parte);
    faz(parte);
    if (!QFile::rename(parte, alvo) && !QDir().rename(parte, alvo)) falha(QStringLiteral("não renomeei ") + parte);
    std::printf("%s feito em %.1f s\n", qPrintable(alvo),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("uso: bench_corpus_zip ORIGEM DESTINO [--mb 1024]\n", stderr);
        return 2;
    }
    const QString origem = args[1];
    const QString destino = args[2];
    const qint64 mb = args.size() > 4 && args[3] == QLatin1String("--mb") ? args[4].toLongLong() : 1024;
    const QStringList arquivos = QDir(origem).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) falha(QStringLiteral("nenhum XML em ") + origem);
    if (!QDir().mkpath(destino + QStringLiteral("/grande"))) falha(QStringLiteral("não criei ") + destino);

    umaVez(destino + QStringLiteral("/meses"), [&](const QString &parte) {
        for (const QString &a : arquivos) {
            const QString pasta = parte + u'/' + mes(a);
            QDir().mkpath(pasta);
            const QByteArray de = QFile::encodeName(origem + u'/' + a), para = QFile::encodeName(pasta + u'/' + a);
            if (::link(de.constData(), para.constData()) != 0 && !QFile::copy(origem + u'/' + a, pasta + u'/' + a))
                falha(QStringLiteral("não copiei ") + a);
        }
    });
    umaVez(destino + QStringLiteral("/zips"), [&](const QString &parte) {
        QDir().mkpath(parte);
        QMap<QString, QStringList> porMes;
        for (const QString &a : arquivos) porMes[mes(a)] << a;
        for (auto it = porMes.cbegin(); it != porMes.cend(); ++it) {
            Zip zip(parte + u'/' + it.key() + QStringLiteral(".zip"));
            for (const QString &a : it.value()) zip.entrada(QStringLiteral("notas/") + a, le(origem + u'/' + a), true);
            zip.fecha();
        }
    });
    umaVez(destino + QStringLiteral("/grande/notas.zip"), [&](const QString &parte) {
        Zip zip(parte);
        qint64 total = 0;
        for (int copia = 0; total < mb * 1024 * 1024; ++copia) {
            if (copia > 35) falha(QStringLiteral("cópias demais"));
            for (const QString &a : arquivos) {
                QByteArray dados = le(origem + u'/' + a);
                // The key's first two digits (cUF) tell the copies apart.
                const qsizetype id = dados.indexOf("Id=\"NFe");
                if (copia > 0 && id >= 0) {
                    dados[id + 7] = char('6' + copia / 10);
                    dados[id + 8] = char('0' + copia % 10);
                }
                zip.entrada(QStringLiteral("copia%1/").arg(copia) + a, dados, false);
                total += dados.size();
            }
        }
        zip.fecha();
    });
    return 0;
}
