#pragma once
#include <QString>

// The text of a PDF in reading order, page after page (Poppler). Throws Erro
// for a file that cannot be read as a PDF or is protected by a password.
namespace textoPdf {

QString le(const QString &caminho);

}
