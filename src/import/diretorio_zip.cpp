#include "import/diretorio_zip.h"

#include "base/zip.h"

#include <QHash>

namespace diretorioZip {

namespace {

// Code page 437 from 0x80 on; below it is ASCII.
constexpr char16_t CP437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool absoluto(const QString &n)
{
    if (n.startsWith(u'/') || n.startsWith(u'\\')) return true;
    // "C:" and "C:\..." name a drive of another system
    return n.size() >= 2 && n[1] == u':' && n[0].isLetter();
}

}

QString decodificaNome(const QByteArray &bruto, bool utf8)
{
    if (utf8) return QString::fromUtf8(bruto);
    QString t;
    t.reserve(bruto.size());
    for (const char c : bruto) {
        const auto b = static_cast<unsigned char>(c);
        t.append(b < 0x80 ? QChar(char16_t(b)) : QChar(CP437[b - 0x80]));
    }
    return t;
}

Nome classifica(const QString &decodificado)
{
    Nome r;
    r.nome = decodificado;
    if (!decodificado.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) return r;
    QString comBarras = decodificado;
    comBarras.replace(u'\\', u'/');
    if (absoluto(decodificado)) {
        r.tipo = Tipo::Recusada;
        r.nome = comBarras;
        r.motivo = QStringLiteral("a entrada \"%1\" tem caminho absoluto").arg(decodificado);
        return r;
    }
    QStringList partes;
    bool oculta = false;
    for (const QString &parte : comBarras.split(u'/')) {
        if (parte.isEmpty() || parte == QLatin1String(".")) continue;
        if (parte == QLatin1String("..")) {
            r.tipo = Tipo::Recusada;
            r.nome = comBarras;
            r.motivo = QStringLiteral("a entrada \"%1\" aponta para fora do arquivo (\"..\")").arg(decodificado);
            return r;
        }
        if (parte.startsWith(u'.')) oculta = true;
        partes << parte;
    }
    // resource forks macOS keeps beside the files are no invoices
    if (!partes.isEmpty() && partes.first() == QLatin1String("__MACOSX")) oculta = true;
    r.tipo = oculta ? Tipo::Oculta : Tipo::Nota;
    r.nome = partes.join(u'/');
    return r;
}

bool le(unzFile uf, std::vector<Entrada> &saida)
{
    if (!uf) return false;
    std::vector<Entrada> lidas;
    QHash<QString, int> vezes;
    zipio::NomeBruto bruto;
    int rc = unzGoToFirstFile(uf);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        if (!zipio::nomeAtual(uf, bruto)) return false;
        const Nome n = classifica(decodificaNome(bruto.nome, (bruto.flag & zipio::FLAG_UTF8) != 0));
        if (n.tipo != Tipo::Nota && n.tipo != Tipo::Recusada) continue;
        Entrada e;
        e.nome = n.nome;
        e.tamanho = bruto.tamanho;
        e.cifrada = (bruto.flag & zipio::FLAG_CIFRADA) != 0;
        e.recusa = n.motivo;
        if (unzGetFilePos64(uf, &e.posicao) != UNZ_OK) return false;
        ++vezes[e.nome];
        lidas.push_back(std::move(e));
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) return false;
    // the place in the archive tells apart entries stored under one name
    for (Entrada &e : lidas)
        if (vezes.value(e.nome) > 1) e.nome += QStringLiteral(" (entrada %1)").arg(e.posicao.num_of_file + 1);
    saida.insert(saida.end(), std::make_move_iterator(lidas.begin()), std::make_move_iterator(lidas.end()));
    return true;
}

}
