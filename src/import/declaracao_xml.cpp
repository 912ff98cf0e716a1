#include "import/declaracao_xml.h"

#include <cstring>

namespace formaXml {

namespace {

inline bool branco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

inline bool comeca(const char *p, const char *fim, const char *prefixo, size_t n)
{
    return size_t(fim - p) >= n && std::memcmp(p, prefixo, n) == 0;
}

}

Falha declaracao(const char *inicio, const char *p, const char *fim, Codificacao &cod, const char *&depois)
{
    auto falha = [&](const char *motivo) { return Falha{motivo, size_t(p - inicio)}; };
    const char *s = p + 5;
    auto brancos = [&] {
        const char *a = s;
        while (s < fim && branco(*s)) ++s;
        return s > a;
    };
    // `nome` = "value" or 'value'; the value in [v, fv).
    auto pseudo = [&](const char *nome, const char *&v, const char *&fv) {
        const size_t n = std::strlen(nome);
        if (!comeca(s, fim, nome, n)) return false;
        s += n;
        brancos();
        if (s >= fim || *s != '=') return false;
        ++s;
        brancos();
        if (s >= fim || (*s != '"' && *s != '\'')) return false;
        const char aspa = *s++;
        v = s;
        while (s < fim && *s != aspa) ++s;
        if (s >= fim) return false;
        fv = s++;
        return true;
    };
    auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // letters, digits, '.', '_' and '-' only
    auto simples = [&](const char *v, const char *fv) {
        for (const char *c = v; c < fv; ++c)
            if (!letra(*c) && !(*c >= '0' && *c <= '9') && *c != '.' && *c != '_' && *c != '-') return false;
        return true;
    };
    const char *v, *fv;
    if (!brancos() || !pseudo("version", v, fv) || !simples(v, fv)) return falha("declaração XML inválida");
    bool sp = brancos();
    cod = Codificacao::Utf8;
    if (sp && comeca(s, fim, "encoding", 8)) {
        if (!pseudo("encoding", v, fv) || fv == v || !letra(*v) || !simples(v, fv))
            return falha("declaração XML inválida");
        auto e = [&](const char *nome) {
            const size_t n = std::strlen(nome);
            if (size_t(fv - v) != n) return false;
            for (size_t i = 0; i < n; ++i)
                if ((letra(v[i]) ? char(v[i] | 0x20) : v[i]) != nome[i]) return false;
            return true;
        };
        if (e("iso-8859-1")) cod = Codificacao::Latin1;
        else if (e("us-ascii")) cod = Codificacao::Ascii;
        else if (e("utf-16")) return falha("codificação declarada não confere com o arquivo");
        else if (!e("utf-8")) return falha("codificação desconhecida");
        sp = brancos();
    }
    if (sp && comeca(s, fim, "standalone", 10)) {
        if (!pseudo("standalone", v, fv)) return falha("declaração XML inválida");
        const size_t n = size_t(fv - v);
        if (!(n == 3 && std::memcmp(v, "yes", 3) == 0) && !(n == 2 && std::memcmp(v, "no", 2) == 0))
            return falha("declaração XML inválida");
        brancos();
    }
    if (!comeca(s, fim, "?>", 2)) return falha("declaração XML inválida");
    depois = s + 2;
    return {};
}

}
