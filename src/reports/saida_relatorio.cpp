#include "reports/saida_relatorio.h"

#include "base/erro.h"
#include "base/plataforma.h"
#include "reports/relatorio.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <xlsxwriter.h>

namespace relatorio {

namespace {

[[noreturn]] void falhaGravacao(const QString &caminho, const QString &motivo)
{
    throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
}

void abre(QSaveFile &arquivo)
{
    if (!arquivo.open(QIODevice::WriteOnly)) falhaGravacao(arquivo.fileName(), arquivo.errorString());
}

void confirma(QSaveFile &arquivo)
{
    if (!arquivo.commit()) falhaGravacao(arquivo.fileName(), arquivo.errorString());
}

// The workbook's own folder as libxlsxwriter opens it (its files go through
// fopen), with the file it writes there; the report reaches its final path,
// whatever its characters, through Qt (entrega).
struct PastaDaPlanilha {
    QByteArray pasta, arquivo;
};
PastaDaPlanilha pastaDaPlanilha(const QTemporaryDir &temporaria, const QString &caminho)
{
    PastaDaPlanilha p;
    p.pasta = plataforma::pastaParaBibliotecaC(temporaria.path());
    if (p.pasta.isEmpty())
        falhaGravacao(caminho, QStringLiteral("a pasta temporária %1 tem caracteres que a gravação da planilha não "
                                              "aceita; indique em TEMP uma pasta de nome simples")
                                   .arg(QDir::toNativeSeparators(temporaria.path())));
    p.arquivo = p.pasta + QByteArrayLiteral("/relatorio.xlsx");
    return p;
}

// The file written under a temporary name takes the final one only when whole.
void entrega(const QString &temporario, const QString &caminho)
{
    QFile gerado(temporario);
    if (!gerado.open(QIODevice::ReadOnly)) falhaGravacao(caminho, gerado.errorString());
    QSaveFile arquivo(caminho);
    abre(arquivo);
    while (!gerado.atEnd()) {
        const QByteArray bloco = gerado.read(1 << 20);
        if (arquivo.write(bloco) != bloco.size()) falhaGravacao(caminho, arquivo.errorString());
    }
    confirma(arquivo);
}

}

void desenha(const Documento &doc, QPagedPaintDevice &dispositivo, int de, int ate)
{
    QPainter p;
    if (!p.begin(&dispositivo)) throw Erro(QStringLiteral("Não foi possível iniciar a impressão."));
    const double escala = std::min(dispositivo.width() / LARGURA_PAGINA, dispositivo.height() / ALTURA_PAGINA);
    de = std::max(de, 0);
    ate = std::min(ate, doc.paginas() - 1);
    for (int pg = de; pg <= ate; ++pg) {
        if (pg > de) dispositivo.newPage();
        p.save();
        p.scale(escala, escala);
        doc.paintPage(pg, p);
        p.restore();
    }
    p.end();
}

void salvaPdf(const Documento &doc, const QString &caminho)
{
    QSaveFile arquivo(caminho);
    abre(arquivo);
    {
        QPdfWriter pdf(&arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        pdf.setTitle(doc.layout().titulo);
        pdf.setCreator(QStringLiteral("QUIRANTO {PIS/COFINS}"));
        desenha(doc, pdf, 0, doc.paginas() - 1);
    }
    confirma(arquivo);
}

namespace {

// The controls of a band as rows of a sheet: controls at about the same height
// make one row, left to right. Lines, page numbers and the captions marked to
// stay off the sheet are left out.
QList<QList<int>> linhasDaBanda(const Banda &b)
{
    QList<int> ordem;
    for (int k = 0; k < b.controles.size(); ++k) {
        const Controle &c = b.controles[k];
        if (c.tipo == Tipo::Linha || c.tipo == Tipo::NumeroPagina || c.tipo == Tipo::Desenho
            || c.tituloPlanilha == QLatin1String("-"))
            continue;
        ordem << k;
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int c) {
        return b.controles[a].caixa.top() < b.controles[c].caixa.top();
    });
    QList<QList<int>> linhas;
    double topo = -1e9;
    for (int k : ordem) {
        const double y = b.controles[k].caixa.top();
        if (linhas.isEmpty() || y - topo > 6) {
            linhas.append(QList<int>());
            topo = y;
        }
        linhas.last() << k;
    }
    for (auto &l : linhas)
        std::stable_sort(l.begin(), l.end(), [&](int a, int c) {
            return b.controles[a].caixa.left() < b.controles[c].caixa.left();
        });
    return linhas;
}

// A spreadsheet cell holds at most 32,767 characters: a longer text is cut,
// with a note that says so, instead of failing the whole file.
QString cabeNaCelula(const QString &s)
{
    constexpr qsizetype LIMITE = 32767;
    if (s.size() <= LIMITE) return s;
    const QString nota = QStringLiteral(" [texto cortado: a célula da planilha aceita até 32.767 caracteres; o original "
                                        "tem %1]")
                             .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s.size()));
    qsizetype n = LIMITE - nota.size();
    // never half of a character outside the basic plane
    if (s[n - 1].isHighSurrogate()) --n;
    return s.left(n) + nota;
}

class Planilha {
public:
    explicit Planilha(const PastaDaPlanilha &pasta) : m_tmp(pasta.pasta)
    {
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        opcoes.tmpdir = m_tmp.data();
        m_livro = workbook_new_opt(pasta.arquivo.constData(), &opcoes);
        if (!m_livro) throw Erro(QStringLiteral("Não foi possível criar a planilha."));
        m_folha = workbook_add_worksheet(m_livro, "Relatorio");
        m_moeda = workbook_add_format(m_livro);
        format_set_num_format(m_moeda, "#,##0.00");
        m_negrito = workbook_add_format(m_livro);
        format_set_bold(m_negrito);
    }
    ~Planilha()
    {
        if (m_livro) workbook_close(m_livro);
    }
    void fecha()
    {
        const lxw_error e = workbook_close(m_livro);
        m_livro = nullptr;
        if (e != LXW_NO_ERROR) throw Erro(QString::fromUtf8(lxw_strerror(e)));
    }

    void texto(int col, const QString &s, bool negrito = false)
    {
        if (s.isEmpty()) return;
        confere(worksheet_write_string(m_folha, m_linha, lxw_col_t(col), cabeNaCelula(s).toUtf8().constData(),
                                       negrito ? m_negrito : nullptr));
    }
    void valor(int col, const Valor &v, const Controle &c)
    {
        if (v.numero && v.nulo) {
            texto(col, v.t.isEmpty() ? c.seNulo : v.t);
        } else if (v.numero) {
            confere(worksheet_write_number(m_folha, m_linha, lxw_col_t(col), v.d.paraDouble(),
                                           c.mascara.isEmpty() ? nullptr : m_moeda));
        } else {
            texto(col, v.t, c.fonte.negrito && c.tipo == Tipo::Texto);
        }
    }
    void proxima(int n = 1) { m_linha += lxw_row_t(n); }
    void largura(int col, double w) { worksheet_set_column(m_folha, lxw_col_t(col), lxw_col_t(col), w, nullptr); }

private:
    void confere(lxw_error e)
    {
        if (e == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
            throw Erro(QStringLiteral("O relatório tem mais linhas do que cabem numa planilha."));
        if (e != LXW_NO_ERROR)
            throw Erro(QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(e))));
    }

    QByteArray m_tmp;
    lxw_workbook *m_livro = nullptr;
    lxw_worksheet *m_folha = nullptr;
    lxw_format *m_moeda = nullptr;
    lxw_format *m_negrito = nullptr;
    lxw_row_t m_linha = 0;
};

// `sobColunas`: the sheet column of each detail field's left edge. A row of
// the band made only of figures that sit under detail fields (a totals line)
// is written under those columns; any other row from the first column on.
void escreveBanda(Planilha &p, const Documento &doc, const Documento::Colocacao &c, const Banda &b,
                  const QHash<double, int> &sobColunas = {})
{
    for (const QList<int> &l : linhasDaBanda(b)) {
        const bool alinhada = !sobColunas.isEmpty() && std::all_of(l.begin(), l.end(), [&](int k) {
            return b.controles[k].tipo == Tipo::Agregado && sobColunas.contains(b.controles[k].caixa.left());
        });
        int col = 0;
        for (int k : l) {
            if (alinhada) col = sobColunas.value(b.controles[k].caixa.left());
            p.valor(col++, doc.valor(c, k, 0), b.controles[k]);
        }
        p.proxima();
    }
}

}

void salvaExcel(const Documento &doc, const QString &caminho)
{
    if (doc.layout().planilha) {
        doc.layout().planilha(caminho);
        return;
    }
    QTemporaryDir pasta;
    if (!pasta.isValid()) falhaGravacao(caminho, pasta.errorString());
    const QString temporario = pasta.filePath(QStringLiteral("relatorio.xlsx"));
    {
        Planilha p(pastaDaPlanilha(pasta, caminho));
        const Layout &lay = doc.layout();
        const TabelaRelatorio &dados = doc.dados();
        const int ultima = dados.linhas() - 1;

        // the header's figures as of the first row, the summary's over all rows
        Documento::Colocacao cab{Documento::Faixa::CabecalhoPagina, dados.linhas() > 0 ? 0 : -1, 0, -1};
        escreveBanda(p, doc, cab, lay.cabecalhoPagina);
        p.proxima();

        QList<int> colunas;
        for (int k = 0; k < lay.detalhe.controles.size(); ++k)
            if (lay.detalhe.controles[k].tipo == Tipo::Campo) colunas << k;
        std::stable_sort(colunas.begin(), colunas.end(), [&](int a, int b) {
            return lay.detalhe.controles[a].caixa.left() < lay.detalhe.controles[b].caixa.left();
        });
        QHash<double, int> sobColunas;
        for (int i = 0; i < colunas.size(); ++i) {
            const Controle &c = lay.detalhe.controles[colunas[i]];
            sobColunas.insert(c.caixa.left(), i);
            p.texto(i, c.tituloPlanilha.isEmpty() ? c.texto : c.tituloPlanilha, true);
            p.largura(i, std::max(10.0, c.caixa.width() / 6.5));
        }
        p.proxima();
        for (int l = 0; l <= ultima; ++l) {
            const Documento::Colocacao det{Documento::Faixa::Detalhe, l, 0, -1};
            for (int i = 0; i < colunas.size(); ++i)
                p.valor(i, doc.valor(det, colunas[i], 0), lay.detalhe.controles[colunas[i]]);
            p.proxima();
        }
        p.proxima();

        // the summary band as paginated, with its aggregates
        const int paginas = doc.paginas();
        for (const auto &c : doc.colocacoes(paginas - 1))
            if (c.faixa == Documento::Faixa::Resumo) escreveBanda(p, doc, c, lay.resumo, sobColunas);
        p.fecha();
    }
    entrega(temporario, caminho);
}

void salvaLivro(const QString &caminho, const std::function<void(lxw_workbook *)> &escreve)
{
    QTemporaryDir pasta;
    if (!pasta.isValid()) falhaGravacao(caminho, pasta.errorString());
    const QString temporario = pasta.filePath(QStringLiteral("relatorio.xlsx"));
    PastaDaPlanilha c = pastaDaPlanilha(pasta, caminho);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = c.pasta.data();
    lxw_workbook *livro = workbook_new_opt(c.arquivo.constData(), &opcoes);
    if (!livro) throw Erro(QStringLiteral("Não foi possível criar a planilha."));
    try {
        escreve(livro);
    } catch (...) {
        workbook_close(livro);
        throw;
    }
    const lxw_error e = workbook_close(livro);
    if (e != LXW_NO_ERROR)
        throw Erro(QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(e))));
    entrega(temporario, caminho);
}

}
