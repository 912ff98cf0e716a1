#pragma once
#include "import/forma_xml.h"

namespace formaXml {

enum class Codificacao { Utf8, Latin1, Ascii };

// The XML declaration at `p` ("<?xml" and a blank or '?'): version, then
// optionally encoding and standalone, in that order, each after a blank. The
// encodings are those every reader knows (UTF-8, ISO-8859-1, US-ASCII); any
// other refuses the file, as one that cannot be read. On success `cod` is the
// declared encoding and `depois` points past the "?>".
Falha declaracao(const char *inicio, const char *p, const char *fim, Codificacao &cod, const char *&depois);

}
