#pragma once
// A reference for what the import reads of a document for the retification
// (the CNPJ under emit and dest beside the last ide, each product line's ICMS
// code), found on a small tree built from expat's events, to compare with the
// import's reader. Blanks are removed before comparing: the tree parser drops
// a blank-only run of text beside other content, and no code or CNPJ has any.
// Used by the differential test and by the fuzz target.
#include "import/icms_st.h"
#include "import/leitor_nfe.h"

#include <expat.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fatosExpat {

// Elements as expat gives them: name, parent, and the content in order (a
// child element or a run of text).
struct Arvore {
    struct Elemento {
        std::string nome;
        int pai = -1;
        std::vector<std::pair<int, std::string>> conteudo;   // child index, or -1 and a text
    };
    std::vector<Elemento> elementos;
    std::vector<int> pilha;

    static void XMLCALL abre(void *u, const XML_Char *nome, const XML_Char **)
    {
        auto *a = static_cast<Arvore *>(u);
        const int pai = a->pilha.empty() ? -1 : a->pilha.back();
        a->elementos.push_back({nome, pai, {}});
        const int i = int(a->elementos.size()) - 1;
        if (pai >= 0) a->elementos[size_t(pai)].conteudo.push_back({i, {}});
        a->pilha.push_back(i);
    }
    static void XMLCALL fecha(void *u, const XML_Char *)
    {
        static_cast<Arvore *>(u)->pilha.pop_back();
    }
    static void XMLCALL texto(void *u, const XML_Char *t, int n)
    {
        auto *a = static_cast<Arvore *>(u);
        if (a->pilha.empty()) return;
        a->elementos[size_t(a->pilha.back())].conteudo.push_back({-1, std::string(t, size_t(n))});
    }

    int filho(int e, const char *nome) const
    {
        if (e < 0) return -1;
        for (const auto &[i, t] : elementos[size_t(e)].conteudo)
            if (i >= 0 && elementos[size_t(i)].nome == nome) return i;
        return -1;
    }
    int primeiroElemento(int e) const
    {
        if (e < 0) return -1;
        for (const auto &[i, t] : elementos[size_t(e)].conteudo)
            if (i >= 0) return i;
        return -1;
    }
    void textoDe(int e, std::string &saida) const
    {
        for (const auto &[i, t] : elementos[size_t(e)].conteudo) {
            if (i >= 0) textoDe(i, saida);
            else saida += t;
        }
    }
};

inline std::string semBrancos(std::string s)
{
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') r += c;
    return r;
}

// The CNPJ under emit and dest, then per product line its code's element and
// text, one line each.
inline std::string fatosDaArvore(const Arvore &a)
{
    std::string r;
    int ultimoIde = -1;
    for (size_t i = 0; i < a.elementos.size(); ++i)
        if (a.elementos[i].nome == "ide") ultimoIde = int(i);
    if (ultimoIde >= 0) {
        const int inf = a.elementos[size_t(ultimoIde)].pai;
        for (const char *parte : {"emit", "dest"}) {
            const int cnpj = a.filho(a.filho(inf, parte), "CNPJ");
            std::string t;
            if (cnpj >= 0) a.textoDe(cnpj, t);
            r += std::string(parte) + (cnpj >= 0 ? "=" + semBrancos(t) : std::string("-")) + '\n';
        }
    }
    for (size_t i = 0; i < a.elementos.size(); ++i) {
        if (a.elementos[i].nome != "prod") continue;
        const int grupo = a.primeiroElemento(a.filho(a.filho(a.elementos[i].pai, "imposto"), "ICMS"));
        int codigo = -1;
        const char *elemento = nullptr;
        for (const char *nome : {"CSOSN", "CST"}) {
            if ((codigo = a.filho(grupo, nome)) >= 0) {
                elemento = nome;
                break;
            }
        }
        std::string t;
        if (codigo >= 0) a.textoDe(codigo, t);
        r += elemento ? std::string(elemento) + '=' + semBrancos(t) + '\n' : std::string("-\n");
    }
    return r;
}

// The same as the import reads it.
inline std::string fatosDoLeitor(const std::vector<pugi::xml_node> &ides, const std::vector<pugi::xml_node> &prods)
{
    std::string r;
    if (!ides.empty()) {
        const pugi::xml_node inf = ides.back().parent();
        for (const char *parte : {"emit", "dest"}) {
            std::string t;
            const bool tem = xml::textoFilho(xml::filho(inf, parte), "CNPJ", t);
            r += std::string(parte) + (tem ? "=" + semBrancos(t) : std::string("-")) + '\n';
        }
    }
    for (pugi::xml_node prod : prods) {
        const icmsSt::CodigoIcms c = icmsSt::leCodigo(prod);
        r += c.elemento ? std::string(c.elemento) + '=' + semBrancos(c.codigo) + '\n' : std::string("-\n");
        icmsSt::le(prod);
    }
    return r;
}

// The facts expat finds in `dados`; nothing when expat refuses the document.
inline std::optional<std::string> fatosPeloExpat(const char *dados, size_t tamanho)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    Arvore arvore;
    XML_SetUserData(p, &arvore);
    XML_SetElementHandler(p, Arvore::abre, Arvore::fecha);
    XML_SetCharacterDataHandler(p, Arvore::texto);
    const bool ok = XML_Parse(p, dados, int(tamanho), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    if (!ok) return std::nullopt;
    return fatosDaArvore(arvore);
}

}
