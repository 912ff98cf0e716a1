#include "tables/texto_pdf.h"

#include "base/erro.h"

#include <QFile>
#include <memory>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace textoPdf {

namespace {

// Poppler writes its complaints about damaged files to stderr; the caller
// reports the file once, in its own words.
void silencio(const std::string &, void *) {}

}

QString le(const QString &caminho)
{
    static const bool calado = [] {
        poppler::set_debug_error_function(silencio, nullptr);
        return true;
    }();
    (void)calado;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw Erro(QStringLiteral("não foi possível abrir o arquivo: %1").arg(f.errorString()));
    // read through Qt so any path the user picks works, whatever the file name's encoding
    const QByteArray dados = f.readAll();
    if (!dados.startsWith("%PDF")) {
        // some generators put a few bytes before the header; the reader allows 1 KB
        if (!dados.left(1024).contains("%PDF")) throw Erro(QStringLiteral("não é um arquivo PDF"));
    }
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(dados.constData(), int(dados.size())));
    if (!doc) throw Erro(QStringLiteral("PDF danificado ou ilegível"));
    if (doc->is_locked()) throw Erro(QStringLiteral("PDF protegido por senha"));
    QString texto;
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> p(doc->create_page(i));
        if (!p) continue;
        const poppler::byte_array u = p->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        texto += QString::fromUtf8(u.data(), qsizetype(u.size()));
        texto += u'\n';
    }
    return texto;
}

}
