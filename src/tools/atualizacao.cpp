#include "tools/atualizacao.h"

#include "base/erro.h"
#include "base/plataforma.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace atualizacao {

QString nomeInstalador() { return plataforma::nomeExecutavel(QStringLiteral("update")); }

QString caminhoInstalador() { return QStringLiteral("/download/") + nomeInstalador(); }

namespace {
QString linha(const QByteArray &dados, qsizetype &pos)
{
    qsizetype fim = dados.indexOf('\n', pos);
    if (fim < 0) fim = dados.size();
    QByteArray l = dados.mid(pos, fim - pos);
    if (l.endsWith('\r')) l.chop(1);
    pos = fim + 1;
    return QString::fromUtf8(l);
}
}

ArquivoVersao leArquivoVersao(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString()));
    // two short lines are all that is read: a huge file is not loaded whole
    const QByteArray dados = f.read(64 * 1024);
    if (f.error() != QFileDevice::NoError)
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString()));
    ArquivoVersao r;
    qsizetype pos = 0;
    r.versao = linha(dados, pos);
    if (pos < dados.size()) r.hash = linha(dados, pos).trimmed().toLower();
    return r;
}

bool hashConfere(const QString &arquivo, const QString &hash)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(hash).hasMatch()) return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return false;
    return QString::fromLatin1(h.result().toHex()) == hash.toLower();
}

void tornaExecutavel(const QString &arquivo)
{
    const QFileDevice::Permissions p = QFile::permissions(arquivo) | QFileDevice::ExeOwner | QFileDevice::ExeUser
        | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!QFile::setPermissions(arquivo, p))
        throw Erro(QStringLiteral("Não foi possível tornar executável o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)));
}

}
