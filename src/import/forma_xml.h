#pragma once
#include <cstddef>
#include <pugixml.hpp>

// Well-formedness checks the lenient tree parser does not make. `verifica`
// runs on the raw bytes before the in-place parse: no control characters,
// valid UTF-8 (unless the declaration names another 8-bit encoding), entity
// references limited to the five predefined and numeric ones, no attribute
// twice in a tag, nothing but blanks, comments and processing instructions
// around the document element. `verificaArvore` runs on the parsed tree: one
// document element. Tag balance and names are the parser's.
namespace formaXml {

struct Falha {
    const char *motivo = nullptr;   // null when the check passes
    size_t posicao = 0;             // byte offset of the fault
};

Falha verifica(const char *dados, size_t tamanho);
Falha verificaArvore(const pugi::xml_document &doc);

}
