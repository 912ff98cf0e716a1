#include "import/diretorio_zip.h"

#include "base/zip.h"

#include <QHash>

namespace diretorioZip {

namespace {


bool absoluto(const QString &n)
{
    if (n.startsWith(u'/') || n.startsWith(u'\\')) return true;
    // "C:" and "C:\..." name a drive of another system
    return n.size() >= 2 && n[1] == u':' && n[0].isLetter();
}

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
        const Nome n = classifica(bruto.texto());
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
