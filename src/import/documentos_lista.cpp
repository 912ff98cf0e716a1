#include "import/documentos_lista.h"

#include "import/situacao_nfe.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

DocumentosNovos documentosNovos(const CargaPasta &carga, const std::vector<LinhaItem> &lista)
{
    QSet<QString> chaves, arquivosSemChave, arquivos;
    // the same of the rows without the establishment and ICMS-ST
    QSet<QString> chavesSf, arquivosSemChaveSf, arquivosSf;
    for (const LinhaItem &l : lista) {
        if (!l.documento.isEmpty()) chaves.insert(l.documento);
        else arquivosSemChave.insert(l.chave);
        arquivos.insert(l.chave);
        if (l.icmsSt != IcmsSt::Desconhecido) continue;
        if (!l.documento.isEmpty()) chavesSf.insert(l.documento);
        else arquivosSemChaveSf.insert(l.chave);
        arquivosSf.insert(l.chave);
    }
    DocumentosNovos r;
    r.carga.pasta = carga.pasta;
    r.carga.opcoes = carga.opcoes;
    r.carga.listados = carga.listados;
    for (const ArquivoAceito &a : carga.aceitos) {
        // A row saved without its key is known by its file only.
        const bool naLista = a.chave.isEmpty() ? arquivos.contains(a.arquivo)
                                               : chaves.contains(a.chave) || arquivosSemChave.contains(a.arquivo);
        const bool semFatos = naLista
            && (a.chave.isEmpty() ? arquivosSf.contains(a.arquivo)
                                  : chavesSf.contains(a.chave) || arquivosSemChaveSf.contains(a.arquivo));
        if (semFatos && !situacaoExcluida(a.situacao)) {
            ++r.semFatos;
            r.carga.aceitos.push_back(a);
        } else if (naLista && !situacaoExcluida(a.situacao)) {
            ++r.repetidos;
        } else if (!naLista) {
            r.carga.aceitos.push_back(a);
        }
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

FatosCompletados completaFatos(std::vector<LinhaItem> &linhas, size_t inicio)
{
    FatosCompletados r;
    if (inicio >= linhas.size()) return r;
    // The old rows without the facts by their document, as documentosNovos knows
    // it: one read with its key by that key, or by its file among the rows saved
    // without one; one read without a key by its file.
    QHash<QString, std::vector<size_t>> porChave, porArquivoSemChave, porArquivo;
    for (size_t i = 0; i < inicio; ++i) {
        const LinhaItem &l = linhas[i];
        if (l.icmsSt != IcmsSt::Desconhecido) continue;
        if (!l.documento.isEmpty()) porChave[l.documento].push_back(i);
        else porArquivoSemChave[l.chave].push_back(i);
        porArquivo[l.chave].push_back(i);
    }
    if (porArquivo.isEmpty()) return r;
    std::vector<bool> sai(linhas.size(), false);
    std::vector<bool> tomada(inicio, false);   // an old row goes to one document only
    // The new rows of one document follow each other.
    for (size_t ini = inicio; ini < linhas.size();) {
        size_t fim = ini + 1;
        while (fim < linhas.size() && linhas[fim].chave == linhas[ini].chave
               && linhas[fim].documento == linhas[ini].documento)
            ++fim;
        const LinhaItem &novo = linhas[ini];
        std::vector<size_t> antigas;
        auto toma = [&](const QHash<QString, std::vector<size_t>> &mapa, const QString &id) {
            const auto it = mapa.constFind(id);
            if (it == mapa.constEnd()) return;
            for (size_t i : *it)
                if (!tomada[i]) {
                    tomada[i] = true;
                    antigas.push_back(i);
                }
        };
        if (!novo.documento.isEmpty()) {
            toma(porChave, novo.documento);
            toma(porArquivoSemChave, novo.chave);
        } else {
            toma(porArquivo, novo.chave);
        }
        std::sort(antigas.begin(), antigas.end());
        if (!antigas.empty()) {
            bool iguais = antigas.size() == fim - ini;
            for (size_t k = 0; iguais && k < antigas.size(); ++k) {
                const LinhaItem &a = linhas[antigas[k]], &n = linhas[ini + k];
                iguais = a.codigo == n.codigo && a.valor == n.valor;
            }
            if (iguais) {
                for (size_t k = 0; k < antigas.size(); ++k) {
                    LinhaItem &a = linhas[antigas[k]];
                    a.estabelecimento = linhas[ini + k].estabelecimento;
                    a.icmsSt = linhas[ini + k].icmsSt;
                    if (a.documento.isEmpty()) a.documento = linhas[ini + k].documento;
                    sai[ini + k] = true;
                }
                ++r.completados;
                r.linhas += int(antigas.size());
            } else {
                for (size_t i : antigas) sai[i] = true;
                ++r.substituidos;
            }
        }
        ini = fim;
    }
    size_t j = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (sai[i]) continue;
        if (j != i) linhas[j] = std::move(linhas[i]);
        ++j;
    }
    linhas.resize(j);
    return r;
}

QString mensagemCompletados(const FatosCompletados &c)
{
    QStringList m;
    if (c.completados)
        m << QStringLiteral("%1 documento(s) da lista, salvos sem o estabelecimento e o ICMS-ST, receberam os dois "
                            "desta leitura.")
                 .arg(c.completados);
    if (c.substituidos)
        m << QStringLiteral("%1 documento(s) da lista, salvos sem o estabelecimento e o ICMS-ST, mudaram desde então: "
                            "os itens lidos agora ficaram no lugar dos salvos.")
                 .arg(c.substituidos);
    if (m.isEmpty()) return {};
    return m.join(u' ') + QStringLiteral(" Salve para guardar.");
}
