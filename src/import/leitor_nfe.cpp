#include "import/leitor_nfe.h"

#include "base/erro.h"
#include "base/plataforma.h"
#include "import/forma_xml.h"

#include <QDir>
#include <QThreadStorage>

namespace {

// Entities and CDATA are decoded and line ends normalised as any DOM reader
// does; a whitespace-only text that is an element's only content is kept.
constexpr unsigned OPCOES = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol
    | pugi::parse_ws_pcdata_single;

[[noreturn]] void falhaLeitura(const QString &caminho, const QString &motivo)
{
    throw Erro(QStringLiteral("Não foi possível ler o arquivo ") + QDir::toNativeSeparators(caminho) + QStringLiteral(": ")
               + motivo);
}

[[noreturn]] void invalido(const QString &origem, const formaXml::Falha &f)
{
    throw Erro(QStringLiteral("XML inválido em ") + origem + QStringLiteral(" (posição ")
               + QString::number(qlonglong(f.posicao)) + QStringLiteral("): ") + QString::fromUtf8(f.motivo));
}

void acrescentaTexto(pugi::xml_node no, std::string &saida)
{
    for (pugi::xml_node f = no.first_child(); f; f = f.next_sibling()) {
        switch (f.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            saida += f.value();
            break;
        case pugi::node_element:
            acrescentaTexto(f, saida);
            break;
        default:
            break;
        }
    }
}

}

DocumentoXml::Leitura DocumentoXml::carrega(const QString &caminho)
{
    m_doc.reset();
    plataforma::ArquivoLeitura arquivo;
    if (!arquivo.abre(caminho)) falhaLeitura(caminho, arquivo.erro());

    // The size may change under us: read until the end, growing as needed.
    size_t capacidade = size_t(arquivo.tamanho()) + 1;
    if (m_buffer.size() < capacidade) m_buffer.resize(capacidade);
    size_t lidos = 0;
    for (;;) {
        if (lidos == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
        const qint64 n = arquivo.le(m_buffer.data() + lidos, qint64(m_buffer.size() - lidos), qint64(lidos));
        if (n < 0) falhaLeitura(caminho, arquivo.erro());
        if (n == 0) break;
        lidos += size_t(n);
    }
    if (lidos == 0) return Leitura::Vazio;
    analisa(lidos, caminho);
    return Leitura::Ok;
}

DocumentoXml::Leitura DocumentoXml::carregaMemoria(std::vector<char> &dados, size_t tamanho, const QString &origem)
{
    m_doc.reset();
    if (tamanho == 0) return Leitura::Vazio;
    m_buffer.swap(dados);
    analisa(tamanho, origem);
    return Leitura::Ok;
}

void DocumentoXml::analisa(size_t tamanho, const QString &origem)
{
    // Before the parse: it rewrites the buffer in place.
    const formaXml::Falha f = formaXml::verifica(m_buffer.data(), tamanho);
    if (f.motivo) invalido(origem, f);
    const pugi::xml_parse_result r
        = m_doc.load_buffer_inplace(m_buffer.data(), tamanho, OPCOES, pugi::encoding_auto);
    if (!r) {
        m_doc.reset();
        throw Erro(QStringLiteral("XML inválido em ") + origem + QStringLiteral(" (posição ")
                   + QString::number(qlonglong(r.offset)) + QStringLiteral("): ")
                   + QString::fromUtf8(r.description()));
    }
    const formaXml::Falha a = formaXml::verificaArvore(m_doc);
    if (a.motivo) {
        m_doc.reset();
        invalido(origem, a);
    }
}

std::vector<pugi::xml_node> DocumentoXml::elementos(const char *nome) const
{
    std::vector<pugi::xml_node> saida;
    elementos(nome, saida, nullptr, saida);
    return saida;
}

namespace {

// Tag names are short: an inline loop beats a library call.
inline bool igual(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The walk stays inside the library: one call per node.
class Coletor : public pugi::xml_tree_walker {
public:
    Coletor(const char *a, std::vector<pugi::xml_node> &va, const char *b, std::vector<pugi::xml_node> &vb)
        : m_a(a), m_b(b), m_va(va), m_vb(vb)
    {
    }
    bool for_each(pugi::xml_node &no) override
    {
        // Text nodes have an empty name.
        const char *n = no.name();
        if (igual(n, m_a)) m_va.push_back(no);
        else if (m_b && igual(n, m_b)) m_vb.push_back(no);
        return true;
    }

private:
    const char *m_a;
    const char *m_b;
    std::vector<pugi::xml_node> &m_va;
    std::vector<pugi::xml_node> &m_vb;
};

}

void DocumentoXml::elementos(const char *nomeA, std::vector<pugi::xml_node> &a,
                             const char *nomeB, std::vector<pugi::xml_node> &b) const
{
    Coletor c(nomeA, a, nomeB, b);
    const_cast<pugi::xml_document &>(m_doc).traverse(c);
}

namespace xml {

pugi::xml_node filho(pugi::xml_node no, const char *nome)
{
    for (pugi::xml_node f = no.first_child(); f; f = f.next_sibling())
        if (f.type() == pugi::node_element && std::strcmp(f.name(), nome) == 0) return f;
    return {};
}

std::string texto(pugi::xml_node no)
{
    std::string s;
    // The common case, a single text child, needs no walk.
    pugi::xml_node f = no.first_child();
    if (f && !f.next_sibling() && (f.type() == pugi::node_pcdata || f.type() == pugi::node_cdata))
        return std::string(f.value());
    acrescentaTexto(no, s);
    return s;
}

bool textoFilho(pugi::xml_node no, const char *nome, std::string &saida)
{
    const pugi::xml_node f = filho(no, nome);
    if (!f) return false;
    saida = texto(f);
    return true;
}

}

DocumentoXml &DocumentoXml::daThread()
{
    // Qt's per-thread storage rather than thread_local: MinGW's run time may
    // destroy a thread_local object after the thread's storage is gone, which
    // crashed pool threads as they ended. The storage itself is never
    // destroyed: destroyed at exit, it would drop the main thread's document
    // unfreed.
    static auto *docs = new QThreadStorage<DocumentoXml *>;
    if (!docs->hasLocalData()) docs->setLocalData(new DocumentoXml);
    return *docs->localData();
}
