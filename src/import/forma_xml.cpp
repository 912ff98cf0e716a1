#include "import/forma_xml.h"

#include "base/plataforma.h"
#include "import/declaracao_xml.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#if QUIRANTO_SSE2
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

// Last occurrence of `alvo` in [p, fim), searched forwards (memchr is fast).
const char *ultima(const char *p, const char *fim, const char *alvo, size_t n)
{
    const char *r = nullptr;
    for (const char *c; (c = procura(p, fim, alvo, n)); p = c + 1) r = c;
    return r;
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

// A name of markup (element, attribute, processing instruction) from `p`: its
// end, or `p` when none starts there. Invoices name everything in ASCII; a byte
// from 0x80 up in a name is refused here (`foraAscii`), where the tree parser
// would take any.
const char *fimDoNome(const char *p, const char *fim, bool &foraAscii)
{
    const char *s = p;
    for (; s < fim; ++s) {
        const Byte c = Byte(*s);
        const bool inicio = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        if (c >= 0x80) {
            foraAscii = true;
            continue;
        }
        if (!inicio && (s == p || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) break;
    }
    return s;
}

// A start tag: `p` just past its '<'; leaves `p` past its '>'. Attribute
// names must differ; values must hold valid references only, and no '<'.
Falha marcaDeInicio(const char *inicio, const char *&p, const char *fim, bool &aberto)
{
    const char *lt = p - 1;
    auto falha = [&](const char *motivo, const char *onde) { return Falha{motivo, size_t(onde - inicio)}; };
    bool foraAscii = false;
    while (p < fim && !branco(*p) && *p != '>' && *p != '/') {
        if (Byte(*p) >= 0x80) foraAscii = true;
        ++p;
    }
    if (p == lt + 1) return falha("marcação inválida", lt);
    if (foraAscii) return falha("nome fora do ASCII", lt + 1);
    constexpr int MAX_NOMES = 64;
    const char *nomes[MAX_NOMES];
    size_t tamanhos[MAX_NOMES];
    int quantos = 0;
    std::vector<std::pair<const char *, size_t>> mais;   // a tag with more attributes than that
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
        while (p < fim && !branco(*p) && *p != '=' && *p != '>' && *p != '/') {
            if (Byte(*p) >= 0x80) return falha("nome fora do ASCII", nome);
            ++p;
        }
        const size_t tamanho = size_t(p - nome);
        for (int i = 0; i < quantos; ++i)
            if (tamanhos[i] == tamanho && std::memcmp(nomes[i], nome, tamanho) == 0)
                return falha("atributo repetido", nome);
        if (quantos < MAX_NOMES) {
            nomes[quantos] = nome;
            tamanhos[quantos++] = tamanho;
        } else {
            for (const auto &[n, t] : mais)
                if (t == tamanho && std::memcmp(n, nome, tamanho) == 0) return falha("atributo repetido", nome);
            mais.emplace_back(nome, tamanho);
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
        if (const void *lt2 = std::memchr(p, '<', size_t(fimValor - p)))
            return falha("'<' em valor de atributo", static_cast<const char *>(lt2));
        if (const char *r = referenciaRuim(p, fimValor)) return falha("referência de entidade inválida", r);
        p = fimValor + 1;
    }
}

// A processing instruction other than the declaration: `p` just past its
// "<?". Its target is a name followed by blanks or "?>", and no form of "xml".
Falha instrucao(const char *inicio, const char *p, const char *fim)
{
    const char *lt = p - 2;
    auto falha = [&](const char *motivo) { return Falha{motivo, size_t(lt - inicio)}; };
    bool foraAscii = false;
    const char *e = fimDoNome(p, fim, foraAscii);
    if (e == p) return falha("instrução de processamento inválida");
    if (foraAscii) return falha("nome fora do ASCII");
    if (e - p == 3 && (p[0] | 0x20) == 'x' && (p[1] | 0x20) == 'm' && (p[2] | 0x20) == 'l')
        return falha("declaração XML fora do início");
    if (e < fim && !branco(*e) && !comeca(e, fim, "?>", 2)) return falha("instrução de processamento inválida");
    return {};
}

inline bool nomeavel(char c)
{
    const Byte b = Byte(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == ':'
        || b == '-' || b == '.' || b >= 0x80;
}

// Past the plain printable ASCII and blanks from `p`, sixteen bytes at a time:
// the usual case, and the only stretch the byte pass skips without a look.
inline const char *pulaComuns(const char *p, [[maybe_unused]] const char *fim)
{
#if QUIRANTO_SSE2
    const __m128i espaco = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (fim - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed compare: bytes from 0x80 up count as below 0x20 too.
        const __m128i baixo = _mm_cmplt_epi8(v, espaco);
        const __m128i brancos = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                             _mm_cmpeq_epi8(v, cr));
        const __m128i marcas = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('='))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('?'))),
                         _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(brancos, baixo), marcas));
        if (m != 0) return p + std::countr_zero(unsigned(m));
        p += 16;
    }
#endif
    return p;
}

// Control characters, UTF-8, references, the attributes of tags, comments,
// processing instructions and CDATA ends, in one pass over the bytes. `duvida`
// is set on what only a walk of the markup can judge: a '&' that does not start
// a valid reference, a tag with a repeated attribute, a "--" after a comment's
// start, a "]]>" not closing a CDATA section, a malformed processing
// instruction or a name outside ASCII are all still fine inside a CDATA section,
// a comment or an attribute value.
class Bytes {
public:
    Bytes(const char *dados, size_t n, Codificacao cod, const char *declaracao)
        : m_dados(dados), m_fim(dados + n), m_cod(cod), m_declaracao(declaracao)
    {
    }

    Falha verifica()
    {
        const char *p = m_dados;
        for (;;) {
            p = pulaComuns(p, m_fim);
            if (p >= m_fim) return {};
            const Byte c = Byte(*p);
            if (c == '&') {
                p = referencia(p);
            } else if (c == '=') {
                igual(p);
                ++p;
            } else if (c == '-') {
                hifen(p);
                ++p;
            } else if (c == '?') {
                interrogacao(p);
                ++p;
            } else if (c == ']') {
                p = colchetes(p);
            } else if (c < 0x80) {
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return falha("caractere de controle", p);
                ++p;
            } else if (const Falha f = naoAscii(p); f.motivo) {
                return f;
            }
        }
    }

    bool duvida() const { return m_duvida; }

private:
    Falha falha(const char *motivo, const char *onde) const { return {motivo, size_t(onde - m_dados)}; }

    const char *referencia(const char *p)
    {
        const char *depois = p + 1;
        if (!referenciaValida(p, m_fim, depois)) m_duvida = true;
        return depois;
    }

    // The first '=' of a start tag: its attributes are checked at once.
    void igual(const char *p)
    {
        if (p < m_tagVista) return;
        // Back to the '<' or '>' before it; a stretch already walked is not
        // walked again (long texts with many '=').
        const char *t = p;
        while (t > m_semTag && t[-1] != '<' && t[-1] != '>') --t;
        const bool marca = t > m_dados && (t > m_semTag || t[-1] == '<' || t[-1] == '>');
        if (marca && t[-1] == '<' && *t != '!' && *t != '?') {
            bool aberto = false;
            m_tagVista = t;
            if (marcaDeInicio(m_dados, m_tagVista, m_fim, aberto).motivo) m_duvida = true;
        } else {
            m_semTag = p;
        }
    }

    // A comment's body ends at its first "--", which must be its "-->".
    void hifen(const char *p)
    {
        if (p + 1 < m_fim && p[1] == '-' && p - m_dados >= 2 && p[-1] == '!' && p[-2] == '<') {
            const char *e = procura(p + 2, m_fim, "--", 2);
            if (e && (e + 2 >= m_fim || e[2] != '>')) m_duvida = true;
        }
    }

    void interrogacao(const char *p)
    {
        if (p > m_dados && p[-1] == '<' && p - 1 != m_declaracao && instrucao(m_dados, p + 1, m_fim).motivo)
            m_duvida = true;
    }

    // Closes the first CDATA section opened since the last close, unless that
    // opening may sit in a comment or a processing instruction.
    const char *colchetes(const char *p)
    {
        if (m_fim - p < 3 || p[1] != ']' || p[2] != '>') return p + 1;
        const char *abre = procura(m_fimCdata, p, "<![CDATA[", 9);
        bool fecha = abre != nullptr;
        if (fecha) {
            const char *c1 = ultima(m_fimCdata, abre, "<!--", 4);
            const char *c2 = ultima(m_fimCdata, abre, "<?", 2);
            fecha = (!c1 || procura(c1 + 4, abre, "-->", 3)) && (!c2 || procura(c2 + 2, abre, "?>", 2));
        }
        if (!fecha) {
            m_duvida = true;
            return p + 1;
        }
        m_fimCdata = p + 3;
        return m_fimCdata;
    }

    // A byte from 0x80 up: the encoding's sequence, and whether it is part of a
    // name of markup; leaves `p` past the sequence.
    Falha naoAscii(const char *&p)
    {
        size_t k = 1;
        if (m_cod == Codificacao::Ascii) return falha("caractere fora do ASCII", p);
        if (m_cod == Codificacao::Utf8) {
            k = sequenciaUtf8(reinterpret_cast<const Byte *>(p), reinterpret_cast<const Byte *>(m_fim));
            if (k == 0) return falha("UTF-8 inválido", p);
        }
        // The word it is in starts right after '<', "</" or "<?". A word
        // already judged is not walked again.
        const char *t = p;
        while (t > m_palavra && nomeavel(t[-1])) --t;
        if (t > m_palavra || m_palavra == m_dados) {
            if (t > m_dados && (t[-1] == '<' || ((t[-1] == '/' || t[-1] == '?') && t - 1 > m_dados && t[-2] == '<')))
                m_duvida = true;
        }
        p += k;
        m_palavra = p;
        return {};
    }

    const char *const m_dados;
    const char *const m_fim;
    const Codificacao m_cod;
    const char *const m_declaracao;
    bool m_duvida = false;
    const char *m_tagVista = m_dados;   // end of the last tag whose attributes were checked
    const char *m_semTag = m_dados;     // a '=' seen outside start tags: none opens after it
    const char *m_fimCdata = m_dados;   // past the last "]]>" known to close a CDATA section
    const char *m_palavra = m_dados;    // past the last byte from 0x80 up whose word was judged
};

inline bool ehDeclaracao(const char *p, const char *fim)
{
    return comeca(p, fim, "<?xml", 5) && p + 5 < fim && (branco(p[5]) || p[5] == '?');
}

// True when [p, q) ends with the tag that closes the document element: an end
// tag, or an empty-element tag, whose own '>' (outside quoted values) is the
// last byte. A stray '>' after that tag ends the text too, but is text.
bool fechaRaiz(const char *p, const char *q)
{
    if (q[-1] != '>') return false;
    const char *lt = procuraAtras(p, q, "<", 1);
    if (!lt) return false;
    char aspa = 0;
    const char *c = lt + 1;
    for (; c < q; ++c) {
        if (aspa) {
            if (*c == aspa) aspa = 0;
        } else if (*c == '"' || *c == '\'') {
            aspa = *c;
        } else if (*c == '>') {
            break;
        }
    }
    return c == q - 1 && (lt[1] == '/' || c[-1] == '/');
}

// Before the document element only blanks, the declaration, processing
// instructions, comments and a DOCTYPE; after it only blanks, comments and
// processing instructions. The parser drops text there without a word. What
// follows the root's last tag is read here only when it is blanks: read from the
// end, a "?>" or "-->" cannot tell where its instruction or comment starts (the
// "<?" before it may be data of an earlier instruction, or sit in a comment or a
// CDATA section), so anything else sets `andar` for a walk from the front.
Falha verificaEntorno(const char *inicio, const char *p, const char *fim, bool &andar)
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
    while (q > p && branco(q[-1])) --q;
    if (q > p && !fechaRaiz(p, q)) andar = true;
    return {};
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
            } else {
                if (const char *r = referenciaRuim(p, lt)) return falha("referência de entidade inválida", r);
                if (const char *r = procura(p, lt, "]]>", 3)) return falha("']]>' fora de CDATA", r);
            }
            if (lt == m_fim) break;
            p = lt + 1;
            if (p >= m_fim) return falha("marcação incompleta", lt);
            if (*p == '?') {
                if (lt != m_primeiro || !ehDeclaracao(lt, m_fim))
                    if (const Falha f = instrucao(m_inicio, p + 1, m_fim); f.motivo) return f;
                const char *e = procura(p, m_fim, "?>", 2);
                if (!e) return falha("instrução de processamento sem fim", lt);
                p = e + 2;
            } else if (*p == '!') {
                if (comeca(p, m_fim, "!--", 3)) {
                    // its body ends at the first "--"
                    const char *e = procura(p + 3, m_fim, "--", 2);
                    if (!e || e + 2 >= m_fim) return falha("comentário sem fim", lt);
                    if (e[2] != '>') return falha("'--' dentro de comentário", e);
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
    // UTF-16 (a byte-order mark, or "<" in two bytes) is converted by the
    // parser; invoices never come so.
    if (tamanho >= 2
        && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0 && b[1] == '<')
            || (b[0] == '<' && b[1] == 0)))
        return {};
    const char *fim = dados + tamanho;
    const char *p = dados;
    if (comeca(p, fim, "\xEF\xBB\xBF", 3)) p += 3;
    Codificacao cod = Codificacao::Utf8;
    const char *declaracaoEm = nullptr;
    if (ehDeclaracao(p, fim)) {
        const char *depois = nullptr;
        if (const Falha f = declaracao(dados, p, fim, cod, depois); f.motivo) return f;
        declaracaoEm = p;
    }
    Bytes bytes(dados, tamanho, cod, declaracaoEm);
    Falha f = bytes.verifica();
    if (f.motivo) return f;
    bool duvida = bytes.duvida();
    if (!duvida) {
        f = verificaEntorno(dados, p, fim, duvida);
        if (!duvida) return f;
    }
    // Rare: something that may sit in a CDATA section, a comment or an attribute
    // value, or be markup, or something after the root: the whole document is walked.
    Marcacao m(dados, tamanho);
    m.primeiro(p);
    return m.verifica(p);
}

Falha verificaArvore(const pugi::xml_document &doc)
{
    // The parser keeps every top-level element: two invoices in one file
    // would read as one.
    int raizes = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && ++raizes > 1)
            return {"mais de um elemento raiz", size_t(n.offset_debug())};
        // and takes a CDATA section there as text of the document
        if (n.type() == pugi::node_cdata || n.type() == pugi::node_pcdata)
            return {"texto fora do elemento raiz", size_t(n.offset_debug())};
    }
    return {};
}

}
