#pragma once
#include <QString>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Invoice XML reading: a file into a document, elements by tag name as written
// (document order), first direct child by name, and text content. Names are
// compared as written in the file: no namespace handling, so "ds:Signature" is
// not "Signature".
class DocumentoXml {
public:
    enum class Leitura { Ok, Vazio };

    // The calling thread's document: each worker of an action keeps its
    // document and read buffer for every file it reads.
    static DocumentoXml &daThread();

    // One read of the whole file into a reused buffer, then an in-place parse.
    // A zero-byte file gives Vazio and no document. Throws Erro when the file
    // cannot be read or is not well-formed XML.
    Leitura carrega(const QString &caminho);
    // The same for a document already in memory (an archive entry): its first
    // `tamanho` bytes of `dados`; `origem` names it in messages. The buffers are
    // exchanged, not copied: `dados` comes back holding the document's previous
    // buffer, for the caller to reuse.
    Leitura carregaMemoria(std::vector<char> &dados, size_t tamanho, const QString &origem);

    // Elements whose name is exactly `nome`, in document order.
    std::vector<pugi::xml_node> elementos(const char *nome) const;
    // One walk filling two lists (the import needs both `ide` and `prod`).
    void elementos(const char *nomeA, std::vector<pugi::xml_node> &a,
                   const char *nomeB, std::vector<pugi::xml_node> &b) const;

    const pugi::xml_document &documento() const { return m_doc; }

private:
    void analisa(size_t tamanho, const QString &origem);

    std::vector<char> m_buffer;
    pugi::xml_document m_doc;
};

namespace xml {
// First direct child element named `nome`; a null node when there is none.
pugi::xml_node filho(pugi::xml_node no, const char *nome);
// Concatenation of all text (character data and CDATA) below the node.
std::string texto(pugi::xml_node no);
// Text of the direct child `nome`; false when the child is missing.
bool textoFilho(pugi::xml_node no, const char *nome, std::string &saida);
}
