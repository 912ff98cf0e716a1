#pragma once
#include <QString>
#include <functional>

class QPagedPaintDevice;
struct lxw_workbook;

namespace relatorio {

class Documento;

// Draws pages de..ate (0-based, inclusive) of the document on a paged device
// (a QPdfWriter or a QPrinter), one device page per report page, each scaled to
// fill the device page.
void desenha(const Documento &doc, QPagedPaintDevice &dispositivo, int de, int ate);

// The whole document as a PDF with its fonts embedded. The file is written
// under a temporary name and only then takes the final name; an error throws
// Erro and leaves any earlier file as it was.
void salvaPdf(const Documento &doc, const QString &caminho);

// One sheet: the page header's figures, the column titles and one row per
// detail line (numbers as numbers in "#,##0.00", texts as texts), then the
// report summary's figures. Written as salvaPdf is.
void salvaExcel(const Documento &doc, const QString &caminho);

// A workbook of several sheets: `escreve` fills the libxlsxwriter workbook
// (constant memory: each sheet's rows in order), which is then written as
// salvaPdf writes. A failure throws Erro and leaves any earlier file as it was.
void salvaLivro(const QString &caminho, const std::function<void(lxw_workbook *)> &escreve);

}
