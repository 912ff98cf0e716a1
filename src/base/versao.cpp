#include "base/versao.h"

#include "base/plataforma.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace {
// The marker is assembled at run time so this code's own bytes never match it.
QByteArray marcador()
{
    QByteArray m("#OASREV-TNRQ");
    std::reverse(m.begin(), m.end());
    return m;
}
}

QString versaoArquivo(const QString &arquivo, const QString &tipo)
{
    if (tipo != QLatin1String("V") && tipo != QLatin1String("N")) return QString();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return QString();
    const qint64 tamanho = f.size();
    const uchar *dados = f.map(0, tamanho);
    QByteArray copia;
    if (!dados) {
        copia = f.readAll();
        dados = reinterpret_cast<const uchar *>(copia.constData());
    }
    const QByteArrayView conteudo(reinterpret_cast<const char *>(dados), tamanho);
    const QByteArray m = marcador();
    const qsizetype pos = conteudo.indexOf(m);
    if (pos < 0 || pos + m.size() + 8 > tamanho) return QString();
    const uchar *p = dados + pos + m.size();
    int n[4];
    for (int i = 0; i < 4; ++i) n[i] = p[2 * i] | (p[2 * i + 1] << 8);
    if (tipo == QLatin1String("V"))
        return QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
    return QStringLiteral("%1%2%3%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
}

QString arquivoPrograma(const QString &pasta)
{
    QString p = pasta;
    if (!p.endsWith(u'/')) p += u'/';
    return p + plataforma::nomeExecutavel(QStringLiteral("quiranto"));
}
