#include "import/entradas_zip.h"

#include "base/plataforma.h"
#include "base/zip.h"
#include "import/diretorio_zip.h"
#include "import/subpastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

const QString FILTRO_ZIP = QStringLiteral("*.zip");
const QLatin1String EXTENSAO_ZIP(".zip");
// Open archives kept for reuse; more would only hold file descriptors.
constexpr size_t MAX_LIVRES = 16;

QString danificada(const QString &entrada) { return QStringLiteral("conteúdo de %1 danificado").arg(entrada); }

// An archive read by position through two blocks of its own. The archive reader
// seeks before every header and reads it a few bytes at a time: on a plain file
// each of those is a system call, here a seek only moves a number. Reading an
// entry goes back and forth between its entry in the directory, at the end of
// the archive, and its data: one block stays on each.
class LeituraPosicional : public QIODevice {
public:
    explicit LeituraPosicional(QString caminho) : m_caminho(std::move(caminho)) {}
    ~LeituraPosicional() override { LeituraPosicional::close(); }

    bool open(OpenMode modo) override
    {
        if (modo & WriteOnly) return false;
        if (!m_arquivo.abre(m_caminho)) {
            setErrorString(m_arquivo.erro());
            return false;
        }
        for (Bloco &b : m_blocos) b.inicio = b.fim = 0;
        return QIODevice::open(modo | Unbuffered);
    }
    void close() override
    {
        if (isOpen()) QIODevice::close();
        m_arquivo.fecha();
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_arquivo.tamanho(); }

protected:
    // Fills the whole request unless the file ends: the archive reader takes a
    // short read for a damaged archive.
    qint64 readData(char *dados, qint64 maximo) override
    {
        qint64 p = pos(), feito = 0;
        while (feito < maximo) {
            // Past the end the archive reader may ask again and again (a directory
            // whose lengths overrun the file): told so without asking the system.
            if (p >= m_arquivo.tamanho()) break;
            if (maximo - feito >= qint64(BLOCO)) {
                const qint64 n = le(dados + feito, maximo - feito, p);
                if (n < 0) return feito > 0 ? feito : -1;
                if (n == 0) break;
                feito += n;
                p += n;
                continue;
            }
            Bloco *b = blocoCom(p);
            if (!b) {
                b = m_blocos[0].uso <= m_blocos[1].uso ? &m_blocos[0] : &m_blocos[1];
                b->dados.resize(BLOCO);
                const qint64 n = le(b->dados.data(), qint64(BLOCO), p);
                if (n < 0) return feito > 0 ? feito : -1;
                if (n == 0) break;
                b->inicio = p;
                b->fim = p + n;
            }
            b->uso = ++m_relogio;
            const qint64 n = std::min(maximo - feito, b->fim - p);
            std::memcpy(dados + feito, b->dados.data() + (p - b->inicio), size_t(n));
            feito += n;
            p += n;
        }
        return feito;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr size_t BLOCO = 32 * 1024;
    struct Bloco {
        std::vector<char> dados;
        qint64 inicio = 0, fim = 0;   // the file's bytes held
        unsigned uso = 0;             // when last read from
    };

    Bloco *blocoCom(qint64 p)
    {
        for (Bloco &b : m_blocos)
            if (p >= b.inicio && p < b.fim) return &b;
        return nullptr;
    }

    qint64 le(char *destino, qint64 maximo, qint64 posicao)
    {
        const qint64 n = m_arquivo.le(destino, maximo, posicao);
        if (n < 0) setErrorString(m_arquivo.erro());
        return n;
    }

    QString m_caminho;
    plataforma::ArquivoLeitura m_arquivo;
    Bloco m_blocos[2];
    unsigned m_relogio = 0;
};

// The invoice entries of one archive after `prefixo`; false when it cannot be read.
bool acrescentaEntradas(const QString &caminho, const QString &prefixo, QStringList &saida)
{
    LeituraPosicional arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return false;
    zipio::Leitura zip(arquivo);
    std::vector<diretorioZip::Entrada> entradas;
    if (!diretorioZip::le(zip.handle(), entradas)) return false;
    QStringList nomes;
    nomes.reserve(qsizetype(entradas.size()));
    for (const diretorioZip::Entrada &e : entradas) nomes << e.nome;
    nomes.sort(Qt::CaseSensitive);
    for (const QString &n : std::as_const(nomes)) saida << prefixo + n;
    return true;
}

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
    explicit Aberto(const QString &c) : caminho(c), arquivo(c) {}
    // the archive's reader is made after the device is open
    bool abre()
    {
        if (!arquivo.open(QIODevice::ReadOnly)) return false;
        zip = std::make_unique<zipio::Leitura>(arquivo);
        return zip->aberta();
    }
    QString caminho;
    LeituraPosicional arquivo;
    std::unique_ptr<zipio::Leitura> zip;
    // the invoice entries by listed name, read from the directory once
    QHash<QString, diretorioZip::Entrada> entradas;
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
    std::vector<diretorioZip::Entrada> entradas;
    if (!a->abre() || !diretorioZip::le(a->zip->handle(), entradas)) throw ErroZip(zip, {});
    a->entradas.reserve(qsizetype(entradas.size()));
    for (diretorioZip::Entrada &e : entradas) {
        const QString nome = e.nome;
        // two refused names alike: the first one tells
        if (!a->entradas.contains(nome)) a->entradas.insert(nome, std::move(e));
    }
    return a;
}

void LeitorPasta::devolve(std::unique_ptr<Aberto> aberto)
{
    std::lock_guard g(m_mtx);
    m_livres.push_back(std::move(aberto));
    if (m_livres.size() > MAX_LIVRES) m_livres.erase(m_livres.begin());
}

bool LeitorPasta::assinatura(const QString &arquivo, plataforma::Assinatura &a)
{
    const qsizetype fim = fimDoZip(arquivo);
    return plataforma::assinatura(caminho(fim == 0 ? arquivo : arquivo.left(fim)), a);
}

DocumentoXml::Leitura LeitorPasta::carrega(DocumentoXml &doc, const QString &arquivo)
{
    const qsizetype fim = fimDoZip(arquivo);
    if (fim == 0) return doc.carrega(caminho(arquivo));
    const QString zip = caminho(arquivo.left(fim));
    std::unique_ptr<Aberto> a = empresta(zip);
    if (fim == arquivo.size()) throw ErroZip(zip, QStringLiteral("não foi possível listar o conteúdo"));

    const QString entrada = arquivo.mid(fim + 1);
    const auto it = a->entradas.constFind(entrada);
    if (it == a->entradas.constEnd())
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: não está no arquivo ZIP").arg(caminho(arquivo)));
    const diretorioZip::Entrada &e = it.value();
    if (!e.recusa.isEmpty()) throw ErroZip(zip, e.recusa);
    if (e.cifrada) throw ErroZip(zip, QStringLiteral("%1 está protegido por senha").arg(entrada));
    if (e.tamanho > diretorioZip::LIMITE_ENTRADA)
        throw ErroZip(zip, QStringLiteral("%1 tem %2 MB; uma nota fiscal não passa de %3 MB")
                               .arg(entrada, QString::number((e.tamanho + (1 << 20) - 1) >> 20),
                                    QString::number(diretorioZip::LIMITE_ENTRADA >> 20)));
    unzFile uf = a->zip->handle();
    if (unzGoToFilePos64(uf, &e.posicao) != UNZ_OK || unzOpenCurrentFile(uf) != UNZ_OK)
        throw ErroZip(zip, QStringLiteral("não foi possível abrir %1").arg(entrada));
    // The declared size is the whole of what the archive reader gives: one
    // byte more tells a directory that lies.
    std::vector<char> &b = a->buffer;
    const size_t previsto = size_t(e.tamanho) + 1;
    if (b.size() < previsto) b.resize(previsto);
    size_t lidos = 0;
    for (;;) {
        const int n = unzReadCurrentFile(uf, b.data() + lidos, unsigned(std::min<size_t>(previsto - lidos, 1u << 30)));
        if (n < 0) {
            unzCloseCurrentFile(uf);
            throw ErroZip(zip, danificada(entrada));
        }
        if (n == 0) break;
        lidos += size_t(n);
        if (lidos == previsto) {
            unzCloseCurrentFile(uf);
            throw ErroZip(zip, danificada(entrada));
        }
    }
    // Closing checks what was read against the entry's CRC.
    if (unzCloseCurrentFile(uf) != UNZ_OK) throw ErroZip(zip, danificada(entrada));
    const DocumentoXml::Leitura r = doc.carregaMemoria(b, lidos, caminho(arquivo));
    devolve(std::move(a));
    return r;
}
