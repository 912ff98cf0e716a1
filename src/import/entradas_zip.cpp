#include "import/entradas_zip.h"

#include "import/subpastas.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

const QString FILTRO_ZIP = QStringLiteral("*.zip");
const QLatin1String EXTENSAO_ZIP(".zip");
// Open archives kept for reuse; more would only hold file descriptors.
constexpr size_t MAX_LIVRES = 16;

// An invoice entry: an "*.xml" file, not hidden, not a resource fork kept by macOS.
bool entradaXml(const QString &nome)
{
    if (!nome.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) return false;
    if (nome.startsWith(QLatin1String("__MACOSX/"))) return false;
    for (const QStringView parte : QStringView(nome).split(u'/'))
        if (parte.startsWith(u'.')) return false;
    return true;
}

// The invoice entries of one archive after `prefixo`; false when it cannot be read.
bool acrescentaEntradas(const QString &caminho, const QString &prefixo, QStringList &saida)
{
    QuaZip zip(caminho);
    if (!zip.open(QuaZip::mdUnzip)) return false;
    const int total = zip.getEntriesCount();
    if (total < 0 || zip.getZipError() != UNZ_OK) return false;
    QStringList nomes;
    if (total > 0) {
        for (bool mais = zip.goToFirstFile(); mais; mais = zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            if (!zip.getCurrentFileInfo(&info)) return false;
            if (entradaXml(info.name)) nomes << info.name;
        }
        if (zip.getZipError() != UNZ_OK) return false;
    }
    nomes.sort(Qt::CaseSensitive);
    nomes.removeDuplicates();
    for (const QString &n : std::as_const(nomes)) saida << prefixo + n;
    return true;
}

QString danificada(const QString &entrada) { return QStringLiteral("conteúdo de %1 danificado").arg(entrada); }

}

ErroZip::ErroZip(const QString &caminho, const QString &motivo)
    : Erro(textosZip::INVALIDO + caminho + (motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + u')'))
{
}

QStringList listaEntradasZip(const QString &pasta, bool subpastas)
{
    const QStringList zips = subpastas ? listaComSubpastas(pasta, FILTRO_ZIP)
                                       : QDir(pasta).entryList({FILTRO_ZIP}, QDir::Files, QDir::Name);
    QStringList saida;
    for (const QString &z : zips) {
        const QString caminho = pasta + u'/' + z;
        if (QFileInfo(caminho).size() == 0) continue;
        if (!acrescentaEntradas(caminho, z + u'/', saida)) saida << z;
    }
    return saida;
}

struct LeitorPasta::Aberto {
    explicit Aberto(const QString &c) : caminho(c), zip(c) {}
    QString caminho;
    QuaZip zip;
    std::vector<char> buffer;   // the entry read last
};

LeitorPasta::LeitorPasta(QString pasta) : m_pasta(std::move(pasta)) {}

LeitorPasta::~LeitorPasta() = default;

// Where the archive's part of a listed name ends ("a.zip" in "a.zip/b/c.xml"):
// after the first "<...>.zip" prefix that is a file on the disk; 0 for a plain
// file. A name that is an archive itself is one that could not be listed.
qsizetype LeitorPasta::fimDoZip(const QString &arquivo)
{
    for (qsizetype de = 0;;) {
        const qsizetype p = arquivo.indexOf(EXTENSAO_ZIP, de, Qt::CaseInsensitive);
        if (p < 0) return 0;
        const qsizetype fim = p + EXTENSAO_ZIP.size();
        if (fim == arquivo.size()) return fim;
        if (arquivo[fim] == u'/') {
            const QString prefixo = arquivo.left(fim);
            std::unique_lock lk(m_mtx);
            auto it = m_ehArquivo.constFind(prefixo);
            if (it == m_ehArquivo.constEnd()) {
                lk.unlock();
                const bool ehArquivo = QFileInfo(caminho(prefixo)).isFile();
                lk.lock();
                it = m_ehArquivo.insert(prefixo, ehArquivo);
            }
            if (it.value()) return fim;
        }
        de = fim;
    }
}

std::unique_ptr<LeitorPasta::Aberto> LeitorPasta::empresta(const QString &zip)
{
    {
        std::lock_guard g(m_mtx);
        for (auto it = m_livres.begin(); it != m_livres.end(); ++it) {
            if ((*it)->caminho == zip) {
                std::unique_ptr<Aberto> a = std::move(*it);
                m_livres.erase(it);
                return a;
            }
        }
    }
    auto a = std::make_unique<Aberto>(zip);
    if (!a->zip.open(QuaZip::mdUnzip)) throw ErroZip(zip, {});
    return a;
}

void LeitorPasta::devolve(std::unique_ptr<Aberto> aberto)
{
    std::lock_guard g(m_mtx);
    m_livres.push_back(std::move(aberto));
    if (m_livres.size() > MAX_LIVRES) m_livres.erase(m_livres.begin());
}

DocumentoXml::Leitura LeitorPasta::carrega(DocumentoXml &doc, const QString &arquivo)
{
    const qsizetype fim = fimDoZip(arquivo);
    if (fim == 0) return doc.carrega(caminho(arquivo));
    const QString zip = caminho(arquivo.left(fim));
    std::unique_ptr<Aberto> a = empresta(zip);
    if (fim == arquivo.size()) throw ErroZip(zip, QStringLiteral("não foi possível listar o conteúdo"));

    const QString entrada = arquivo.mid(fim + 1);
    if (!a->zip.setCurrentFile(entrada, QuaZip::csSensitive)) {
        if (a->zip.getZipError() != UNZ_OK) throw ErroZip(zip, {});
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: não está no arquivo ZIP").arg(caminho(arquivo)));
    }
    QuaZipFile f(&a->zip);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroZip(zip, QStringLiteral("não foi possível abrir %1").arg(entrada));
    std::vector<char> &b = a->buffer;
    // The stored size only sizes the first read: the data decides.
    const size_t previsto = size_t(std::clamp<qint64>(f.usize(), 0, qint64(1) << 26)) + 1;
    if (b.size() < previsto) b.resize(previsto);
    size_t lidos = 0;
    for (;;) {
        if (lidos == b.size()) b.resize(b.size() * 2);
        const qint64 n = f.read(b.data() + lidos, qint64(b.size() - lidos));
        if (n < 0) throw ErroZip(zip, danificada(entrada));
        if (n == 0) break;
        lidos += size_t(n);
    }
    // Closing checks what was read against the entry's CRC.
    f.close();
    if (f.getZipError() != UNZ_OK) throw ErroZip(zip, danificada(entrada));
    const DocumentoXml::Leitura r = doc.carregaMemoria(b.data(), lidos, caminho(arquivo));
    devolve(std::move(a));
    return r;
}
