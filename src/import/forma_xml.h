#pragma once
#include <cstddef>
#include <pugixml.hpp>

// Well-formedness checks the lenient tree parser does not make, so that a file
// is taken exactly when expat (the reference parser) takes it. `verifica` runs
// on the raw bytes before the in-place parse: no control characters, valid
// UTF-8 (or the 8-bit encoding the declaration names), a sound declaration at
// the very start and nowhere else, entity references limited to the five
// predefined and numeric ones, no attribute twice in a tag and no '<' in its
// value, no "--" inside a comment, no "]]>" in text, processing instructions
// with a proper name, names in ASCII only (invoices have no other), nothing but
// blanks, comments and processing instructions around the document element.
// `verificaArvore` runs on the parsed tree: one document element and no text
// or CDATA beside it. Tag balance and names are the parser's.
namespace formaXml {

struct Falha {
    const char *motivo = nullptr;   // null when the check passes
    size_t posicao = 0;             // byte offset of the fault
};

Falha verifica(const char *dados, size_t tamanho);
Falha verificaArvore(const pugi::xml_document &doc);

}
