#include "import/forma_xml.h"

#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace formaXml {

namespace {

using Byte = unsigned char;

inline bool branco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

inline bool comeca(const char *p, const char *fim, const char *prefixo, size_t n)
{
    return size_t(fim - p) >= n && std::memcmp(p, prefixo, n) == 0;
}

const char *procura(const char *p, const char *fim, const char *alvo, size_t n)
{
    while (size_t(fim - p) >= n) {
        const void *c = std::memchr(p, alvo[0], size_t(fim - p) - n + 1);
        if (!c) return nullptr;
        p = static_cast<const char *>(c);
        if (std::memcmp(p, alvo, n) == 0) return p;
        ++p;
    }
    return nullptr;
}

// Last occurrence of `alvo` starting in [p, fim).
const char *procuraAtras(const char *p, const char *fim, const char *alvo, size_t n)
{
    for (const char *c = fim; c-- > p;)
        if (size_t(fim - c) >= n && std::memcmp(c, alvo, n) == 0) return c;
    return nullptr;
}

// Characters XML 1.0 allows, for numeric references.
inline bool caractereXml(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Lengths of the UTF-8 sequence at p (0: invalid), per RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF; U+FFFE and U+FFFF are not XML.
size_t sequenciaUtf8(const Byte *p, const Byte *fim)
{
    const Byte c = p[0];
    auto cont = [&](size_t i, Byte min = 0x80, Byte max = 0xBF) {
        return p + i < fim && p[i] >= min && p[i] <= max;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const Byte min = c == 0xE0 ? 0xA0 : 0x80;
        const Byte max = c == 0xED ? 0x9F : 0xBF;
        if (!cont(1, min, max) || !cont(2)) return 0;
        if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const Byte min = c == 0xF0 ? 0x90 : 0x80;
        const Byte max = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, min, max) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// An entity or character reference starting at `a` (an '&'), inside [a, fim).
bool referenciaValida(const char *a, const char *fim, const char *&depois)
{
    const char *s = a + 1;
    if (s < fim && *s == '#') {
        ++s;
        const bool hexa = s < fim && *s == 'x';
        if (hexa) ++s;
        uint32_t valor = 0;
        const char *digitos = s;
        for (; s < fim && *s != ';'; ++s) {
            uint32_t d;
            if (*s >= '0' && *s <= '9') d = uint32_t(*s - '0');
            else if (hexa && *s >= 'a' && *s <= 'f') d = uint32_t(*s - 'a' + 10);
            else if (hexa && *s >= 'A' && *s <= 'F') d = uint32_t(*s - 'A' + 10);
            else return false;
            valor = valor * (hexa ? 16 : 10) + d;
            if (valor > 0x10FFFF) return false;
        }
        if (s == digitos || s >= fim || !caractereXml(valor)) return false;
        depois = s + 1;
        return true;
    }
    static const struct { const char *nome; size_t n; } PREDEFINIDAS[] = {
        {"amp;", 4}, {"lt;", 3}, {"gt;", 3}, {"quot;", 5}, {"apos;", 5}};
    for (const auto &e : PREDEFINIDAS) {
        if (comeca(s, fim, e.nome, e.n)) {
            depois = s + e.n;
            return true;
        }
    }
    return false;
}

// The first bad reference in [p, fim), or null.
const char *referenciaRuim(const char *p, const char *fim)
{
    while (p < fim) {
        const void *e = std::memchr(p, '&', size_t(fim - p));
        if (!e) return nullptr;
        const char *a = static_cast<const char *>(e);
        if (!referenciaValida(a, fim, p)) return a;
    }
    return nullptr;
}

// A start tag: `p` just past its '<'; leaves `p` past its '>'. Attribute
// names must differ; values must hold valid references only.
Falha marcaDeInicio(const char *inicio, const char *&p, const char *fim, bool &aberto)
{
    const char *lt = p - 1;
    auto falha = [&](const char *motivo, const char *onde) { return Falha{motivo, size_t(onde - inicio)}; };
    while (p < fim && !branco(*p) && *p != '>' && *p != '/') ++p;
    if (p == lt + 1) return falha("marcação inválida", lt);
    constexpr int MAX_NOMES = 64;
    const char *nomes[MAX_NOMES];
    size_t tamanhos[MAX_NOMES];
    int quantos = 0;
    for (;;) {
        const char *antes = p;
        while (p < fim && branco(*p)) ++p;
        if (p >= fim) return falha("marca sem '>'", lt);
        if (*p == '>') {
            ++p;
            aberto = true;
            return {};
        }
        if (*p == '/') {
            if (p + 1 < fim && p[1] == '>') {
                p += 2;
                return {};
            }
            return falha("marcação inválida", p);
        }
        if (p == antes) return falha("atributo sem espaço antes", p);
        const char *nome = p;
        while (p < fim && !branco(*p) && *p != '=' && *p != '>' && *p != '/') ++p;
        const size_t tamanho = size_t(p - nome);
        for (int i = 0; i < quantos; ++i)
            if (tamanhos[i] == tamanho && std::memcmp(nomes[i], nome, tamanho) == 0)
                return falha("atributo repetido", nome);
        if (quantos < MAX_NOMES) {
            nomes[quantos] = nome;
            tamanhos[quantos++] = tamanho;
        }
        while (p < fim && branco(*p)) ++p;
        if (p >= fim || *p != '=') return falha("atributo sem valor", nome);
        ++p;
        while (p < fim && branco(*p)) ++p;
        if (p >= fim || (*p != '"' && *p != '\'')) return falha("atributo sem valor", nome);
        const char aspa = *p++;
        const void *f = std::memchr(p, aspa, size_t(fim - p));
        if (!f) return falha("atributo sem fim", nome);
        const char *fimValor = static_cast<const char *>(f);
        if (const char *r = referenciaRuim(p, fimValor)) return falha("referência de entidade inválida", r);
        p = fimValor + 1;
    }
}

// Control characters, UTF-8, references and the attributes of tags, in one
// pass over the bytes. `duvida` is set on what only a walk of the markup can
// judge: a '&' that does not start a valid reference, or a tag with a repeated
// attribute, is still fine inside a CDATA section or a comment.
Falha verificaBytes(const char *dados, size_t n, bool utf8, bool &duvida)
{
    const char *p = dados;
    const char *fim = dados + n;
    auto falha = [&](const char *motivo) { return Falha{motivo, size_t(p - dados)}; };
    const char *tagVista = dados;   // end of the last tag whose attributes were checked
    const char *semTag = dados;     // a '=' seen outside start tags: none opens between it and p
    for (;;) {
#ifdef __SSE2__
        // Sixteen bytes at a time past plain printable ASCII, the usual case.
        const __m128i espaco = _mm_set1_epi8(0x20);
        const __m128i ecomercial = _mm_set1_epi8('&');
        const __m128i igual = _mm_set1_epi8('=');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        while (fim - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            // Signed compare: bytes from 0x80 up count as below 0x20 too.
            const __m128i baixo = _mm_cmplt_epi8(v, espaco);
            const __m128i brancos = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                                 _mm_cmpeq_epi8(v, cr));
            const __m128i marcas = _mm_or_si128(_mm_cmpeq_epi8(v, ecomercial), _mm_cmpeq_epi8(v, igual));
            const int m = _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(brancos, baixo), marcas));
            if (m == 0) {
                p += 16;
                continue;
            }
            p += __builtin_ctz(unsigned(m));
            break;
        }
#endif
        if (p >= fim) return {};
        const Byte c = Byte(*p);
        if (c == '&') {
            const char *depois = p + 1;
            if (!referenciaValida(p, fim, depois)) duvida = true;
            p = depois;
        } else if (c == '=') {
            // The first '=' of a start tag: its attributes are checked at once.
            if (p >= tagVista) {
                // Back to the '<' or '>' before it; a stretch already walked is not
                // walked again (long texts with many '=').
                const char *t = p;
                while (t > semTag && t[-1] != '<' && t[-1] != '>') --t;
                const bool marca = t > dados && (t > semTag || t[-1] == '<' || t[-1] == '>');
                if (marca && t[-1] == '<' && *t != '!' && *t != '?') {
                    bool aberto = false;
                    tagVista = t;
                    if (marcaDeInicio(dados, tagVista, fim, aberto).motivo) duvida = true;
                } else {
                    semTag = p;
                }
            }
            ++p;
        } else if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return falha("caractere de controle");
            ++p;
        } else if (!utf8) {
            ++p;
        } else {
            const size_t k = sequenciaUtf8(reinterpret_cast<const Byte *>(p), reinterpret_cast<const Byte *>(fim));
            if (k == 0) return falha("UTF-8 inválido");
            p += k;
        }
    }
}

// Before the document element only blanks, the declaration, processing
// instructions, comments and a DOCTYPE; after it only blanks, comments and
// processing instructions. The parser drops text there without a word.
Falha verificaEntorno(const char *inicio, const char *p, const char *fim)
{
    for (;;) {
        while (p < fim && branco(*p)) ++p;
        if (p >= fim) break;
        const char *e = nullptr;
        if (comeca(p, fim, "<?", 2)) e = procura(p + 2, fim, "?>", 2);
        else if (comeca(p, fim, "<!--", 4)) e = procura(p + 4, fim, "-->", 3);
        else if (comeca(p, fim, "<!DOCTYPE", 9)) e = p + 8;   // the parser checks its end
        else break;
        if (!e) return {};   // unterminated: the parser's error
        if (*e == 'E') {
            while (e < fim && *e != '>' && *e != '[') ++e;
            if (e < fim && *e == '[') e = procura(e, fim, "]", 1);
            while (e && e < fim && *e != '>') ++e;
            if (!e || e >= fim) return {};
            p = e + 1;
        } else {
            p = e + (*e == '?' ? 2 : 3);
        }
    }
    if (p < fim && *p != '<') return {"texto fora do elemento raiz", size_t(p - inicio)};

    const char *q = fim;
    for (;;) {
        while (q > p && branco(q[-1])) --q;
        if (q - p >= 3 && std::memcmp(q - 3, "-->", 3) == 0) {
            const char *c = procuraAtras(p, q - 3, "<!--", 4);
            if (!c) break;
            q = c;
        } else if (q - p >= 2 && std::memcmp(q - 2, "?>", 2) == 0) {
            const char *c = procuraAtras(p, q - 2, "<?", 2);
            if (!c) break;
            q = c;
        } else {
            break;
        }
    }
    if (q > p && q[-1] != '>') return {"texto fora do elemento raiz", size_t(q - 1 - inicio)};
    return {};
}

// Whether the XML declaration names an encoding other than UTF-8 (the parser
// converts those; their bytes are not UTF-8).
bool declaraOutraCodificacao(const char *p, const char *fim)
{
    if (!comeca(p, fim, "<?xml", 5)) return false;
    const char *e = procura(p, fim, "?>", 2);
    if (!e) return false;
    const char *c = procura(p, e, "encoding", 8);
    if (!c) return false;
    c += 8;
    while (c < e && (branco(*c) || *c == '=')) ++c;
    if (c >= e || (*c != '"' && *c != '\'')) return false;
    const char aspa = *c++;
    const char *f = static_cast<const char *>(std::memchr(c, aspa, size_t(e - c)));
    if (!f) return false;
    const size_t n = size_t(f - c);
    auto igual = [&](const char *nome) {
        if (std::strlen(nome) != n) return false;
        for (size_t i = 0; i < n; ++i) {
            char x = c[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (x != nome[i]) return false;
        }
        return true;
    };
    return !igual("utf-8") && !igual("utf8");
}

class Marcacao {
public:
    Marcacao(const char *dados, size_t n) : m_inicio(dados), m_fim(dados + n) {}

    Falha verifica(const char *p)
    {
        int profundidade = 0;
        bool raiz = false;
        while (p < m_fim) {
            const void *t = std::memchr(p, '<', size_t(m_fim - p));
            const char *lt = t ? static_cast<const char *>(t) : m_fim;
            if (profundidade == 0) {
                for (const char *c = p; c < lt; ++c)
                    if (!branco(*c)) return falha("texto fora do elemento raiz", c);
            } else if (const char *r = referenciaRuim(p, lt)) {
                return falha("referência de entidade inválida", r);
            }
            if (lt == m_fim) break;
            p = lt + 1;
            if (p >= m_fim) return falha("marcação incompleta", lt);
            if (*p == '?') {
                if (lt != m_primeiro && comeca(p, m_fim, "?xml", 4) && p + 4 < m_fim
                    && (branco(p[4]) || p[4] == '?'))
                    return falha("declaração XML fora do início", lt);
                const char *e = procura(p, m_fim, "?>", 2);
                if (!e) return falha("instrução de processamento sem fim", lt);
                p = e + 2;
            } else if (*p == '!') {
                if (comeca(p, m_fim, "!--", 3)) {
                    const char *e = procura(p + 3, m_fim, "-->", 3);
                    if (!e) return falha("comentário sem fim", lt);
                    p = e + 3;
                } else if (comeca(p, m_fim, "![CDATA[", 8)) {
                    if (profundidade == 0) return falha("texto fora do elemento raiz", lt);
                    const char *e = procura(p + 8, m_fim, "]]>", 3);
                    if (!e) return falha("CDATA sem fim", lt);
                    p = e + 3;
                } else if (comeca(p, m_fim, "!DOCTYPE", 8) && profundidade == 0 && !raiz) {
                    p = fimDoctype(p + 8);
                    if (!p) return falha("DOCTYPE sem fim", lt);
                } else {
                    return falha("marcação inválida", lt);
                }
            } else if (*p == '/') {
                const void *g = std::memchr(p, '>', size_t(m_fim - p));
                if (!g) return falha("marca de fim sem '>'", lt);
                if (--profundidade < 0) return falha("marca de fim sem início", lt);
                p = static_cast<const char *>(g) + 1;
            } else {
                if (profundidade == 0) {
                    if (raiz) return falha("mais de um elemento raiz", lt);
                    raiz = true;
                }
                bool aberto = false;
                const Falha f = marcaDeInicio(m_inicio, p, m_fim, aberto);
                if (f.motivo) return f;
                if (aberto) ++profundidade;
            }
        }
        return {};
    }

    void primeiro(const char *p) { m_primeiro = p; }

private:
    Falha falha(const char *motivo, const char *onde) const { return {motivo, size_t(onde - m_inicio)}; }

    // Past the '>' that closes a DOCTYPE, internal subset included.
    const char *fimDoctype(const char *p) const
    {
        while (p < m_fim && *p != '[' && *p != '>') ++p;
        if (p < m_fim && *p == '[') {
            p = procura(p, m_fim, "]", 1);
            if (!p) return nullptr;
            while (p < m_fim && *p != '>') ++p;
        }
        return p < m_fim ? p + 1 : nullptr;
    }

    const char *m_inicio;
    const char *m_fim;
    const char *m_primeiro = nullptr;
};

}

Falha verifica(const char *dados, size_t tamanho)
{
    const Byte *b = reinterpret_cast<const Byte *>(dados);
    // UTF-16/32 (a byte-order mark or a zero byte up front) is converted by the
    // parser; invoices never come so.
    if (tamanho >= 2
        && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE) || b[0] == 0 || b[1] == 0))
        return {};
    const char *fim = dados + tamanho;
    const char *p = dados;
    if (comeca(p, fim, "\xEF\xBB\xBF", 3)) p += 3;
    bool duvida = false;
    Falha f = verificaBytes(dados, tamanho, !declaraOutraCodificacao(p, fim), duvida);
    if (f.motivo) return f;
    if (duvida) {
        // Rare: a raw '&' or a repeated attribute that may sit in a CDATA
        // section or a comment.
        Marcacao m(dados, tamanho);
        m.primeiro(p);
        return m.verifica(p);
    }
    return verificaEntorno(dados, p, fim);
}

Falha verificaArvore(const pugi::xml_document &doc)
{
    // The parser keeps every top-level element: two invoices in one file
    // would read as one.
    int raizes = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && ++raizes > 1)
            return {"mais de um elemento raiz", size_t(n.offset_debug())};
    return {};
}

}
