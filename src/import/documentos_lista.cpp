#include "import/documentos_lista.h"

#include "import/situacao_nfe.h"

#include <QHash>
#include <QSet>

DocumentosNovos documentosNovos(const CargaPasta &carga, const std::vector<LinhaItem> &lista)
{
    QSet<QString> chaves, arquivosSemChave, arquivos;
    for (const LinhaItem &l : lista) {
        if (!l.documento.isEmpty()) chaves.insert(l.documento);
        else arquivosSemChave.insert(l.chave);
        arquivos.insert(l.chave);
    }
    DocumentosNovos r;
    r.carga.pasta = carga.pasta;
    r.carga.opcoes = carga.opcoes;
    r.carga.listados = carga.listados;
    for (const ArquivoAceito &a : carga.aceitos) {
        // A row saved without its key is known by its file only.
        const bool naLista = a.chave.isEmpty() ? arquivos.contains(a.arquivo)
                                               : chaves.contains(a.chave) || arquivosSemChave.contains(a.arquivo);
        if (naLista && !situacaoExcluida(a.situacao)) ++r.repetidos;
        else if (!naLista) r.carga.aceitos.push_back(a);
    }
    return r;
}

void atribuiChaves(std::vector<LinhaItem> &linhas, size_t inicio, const CargaPasta &carga)
{
    if (inicio >= linhas.size()) return;
    QHash<QString, QString> chaveDoArquivo;
    for (const ArquivoAceito &a : carga.aceitos)
        if (!a.chave.isEmpty()) chaveDoArquivo.insert(a.arquivo, a.chave);
    // Rows of one file follow each other: one look-up per file.
    const QString *arquivo = nullptr;
    QString chave;
    for (size_t i = inicio; i < linhas.size(); ++i) {
        LinhaItem &l = linhas[i];
        if (!arquivo || *arquivo != l.chave) {
            chave = chaveDoArquivo.value(l.chave);
            arquivo = &l.chave;
        }
        l.documento = chave;
    }
}

QString mensagemRepetidos(int repetidos)
{
    return QStringLiteral("%1 documento(s) já estavam na lista e não foram importados de novo").arg(repetidos);
}
