// The invoice reader's well-formedness verdict (byte checks, tree parser, tree
// checks) against expat's on any input: a disagreement aborts, so the fuzzer
// keeps it. Left out of the comparison, by design: an empty file (the load
// skips it), UTF-16 (left to the tree parser; invoices are UTF-8), a DOCTYPE
// (expat reads its entity declarations, the reader takes none) and names
// outside ASCII (refused; expat takes the letters of other scripts).
// When both take the file, what the import reads of it for the retification
// must agree too: the issuer's and recipient's CNPJ beside the last ide, and
// each product line's ICMS code (CSOSN or CST), found on a small tree built
// from expat's events. Blanks are compared removed: the tree parser drops a
// blank-only run of text beside other content, and no code or CNPJ has any.
#include "apoio_fuzz.h"
#include "base/erro.h"
#include "fatos_expat.h"
#include "import/leitor_nfe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

using namespace fatosExpat;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    apoioFuzz::inicia(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho == 0 || tamanho > (1u << 24)) return 0;
    std::vector<char> buffer(dados, dados + tamanho);
    QString motivo;
    std::string fatos;
    try {
        DocumentoXml &doc = DocumentoXml::daThread();
        doc.carregaMemoria(buffer, tamanho, QStringLiteral("fuzz"));
        // what the import asks of a document
        std::vector<pugi::xml_node> ides, prods;
        doc.elementos("ide", ides, "prod", prods);
        std::string t;
        for (const auto &i : ides) xml::textoFilho(i, "mod", t);
        for (const auto &p : prods) t = xml::texto(p);
        fatos = fatosDoLeitor(ides, prods);
    } catch (const Erro &e) {
        motivo = e.texto();
    }

    const char *c = reinterpret_cast<const char *>(dados);
    const bool utf16 = tamanho >= 2
        && ((dados[0] == 0xFE && dados[1] == 0xFF) || (dados[0] == 0xFF && dados[1] == 0xFE)
            || (dados[0] == 0 && dados[1] == '<') || (dados[0] == '<' && dados[1] == 0));
    if (utf16 || memmem(c, tamanho, "<!DOCTYPE", 9)) return 0;
    XML_Parser p = XML_ParserCreate(nullptr);
    Arvore arvore;
    XML_SetUserData(p, &arvore);
    XML_SetElementHandler(p, Arvore::abre, Arvore::fecha);
    XML_SetCharacterDataHandler(p, Arvore::texto);
    const bool expat = XML_Parse(p, c, int(tamanho), 1) == XML_STATUS_OK;
    const char *erroExpat = expat ? "" : XML_ErrorString(XML_GetErrorCode(p));
    const long posicao = long(XML_GetCurrentByteIndex(p));
    XML_ParserFree(p);
    if (expat && motivo.contains(QStringLiteral("nome fora do ASCII"))) return 0;
    if (expat != motivo.isEmpty()) {
        std::fprintf(stderr, "verdicts differ: expat %s%s (byte %ld), reader %s\n", expat ? "accepts" : "refuses: ",
                     erroExpat, posicao, motivo.isEmpty() ? "accepts" : qPrintable(motivo));
        std::abort();
    }
    if (expat && motivo.isEmpty()) {
        const std::string daArvore = fatosDaArvore(arvore);
        if (daArvore != fatos) {
            std::fprintf(stderr, "facts differ:\nexpat:\n%s\nreader:\n%s", daArvore.c_str(), fatos.c_str());
            std::abort();
        }
    }
    return 0;
}
