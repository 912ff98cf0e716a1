#include "reports/relatorio.h"

#include "base/erro.h"
#include "base/formatos.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace relatorio {

QFont fonteQt(const Fonte &f)
{
    QFont q(f.mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    q.setPixelSize(f.pixels);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    q.setKerning(false);
    // the font's own widths, not ones rounded to the screen's pixels: the
    // page lays out (and cuts long texts) alike on every system
    q.setHintingPreference(QFont::PreferNoHinting);
    // no ligatures: the text extracted from a PDF must read as written
    q.setStyleStrategy(QFont::PreferNoShaping);
    return q;
}

QString mostra(const Valor &v, const QString &mascara)
{
    if (!v.numero) return v.t;
    if (v.nulo) return {};
    return mascara.isEmpty() ? formatos::geral(v.d) : formatos::formata(mascara, v.d);
}

Controle rotulo(double x, double y, double w, double h, const QString &t, Fonte f, Alinha a)
{
    Controle c;
    c.tipo = Tipo::Texto;
    c.caixa = QRectF(x, y, w, h);
    c.texto = t;
    c.fonte = f;
    c.alinha = a;
    return c;
}

Controle campo(double x, double y, double w, double h, const QString &coluna, Fonte f, Alinha a, const QString &mascara)
{
    Controle c = rotulo(x, y, w, h, coluna, f, a);
    c.tipo = Tipo::Campo;
    c.mascara = mascara;
    return c;
}

Controle agregado(double x, double y, double w, double h, const QString &coluna, Info info, Fonte f, Alinha a,
                  const QString &mascara)
{
    Controle c = campo(x, y, w, h, coluna, f, a, mascara);
    c.tipo = Tipo::Agregado;
    c.info = info;
    c.nome = coluna;
    return c;
}

Controle numeroPagina(double x, double y, double w, double h, Fonte f)
{
    Controle c = rotulo(x, y, w, h, {}, f);
    c.tipo = Tipo::NumeroPagina;
    return c;
}

Controle desenho(double x, double y, double w, double h, Pintura pintura)
{
    Controle c;
    c.tipo = Tipo::Desenho;
    c.caixa = QRectF(x, y, w, h);
    c.pintura = std::move(pintura);
    return c;
}

Controle linha(double x, double y, double w)
{
    Controle c;
    c.tipo = Tipo::Linha;
    c.caixa = QRectF(x, y, w, 0);
    return c;
}


Documento::Documento(Layout layout, TabelaRelatorio dados) : m_layout(std::move(layout)), m_dados(std::move(dados))
{
    for (const QString &k : m_layout.chaveGrupo) {
        const int c = m_dados.coluna(k);
        if (c < 0) throw Erro(QStringLiteral("Campo %1 não encontrado").arg(k));
        m_chave.push_back(c);
    }
    if (!m_layout.colunaFaixa.isEmpty()) {
        const int c = m_dados.coluna(m_layout.colunaFaixa);
        if (c < 0) throw Erro(QStringLiteral("Campo %1 não encontrado").arg(m_layout.colunaFaixa));
        QHash<QString, int> indice;
        for (auto it = m_layout.detalhes.cbegin(); it != m_layout.detalhes.cend(); ++it) {
            indice.insert(it.key(), int(m_detalhes.size()));
            m_detalhes << it.value();
        }
        m_detalheDaLinha.reserve(size_t(m_dados.linhas()));
        for (int i = 0; i < m_dados.linhas(); ++i) m_detalheDaLinha.push_back(indice.value(m_dados.texto(i, c), -1));
    }
    pagina();
}

const Banda &Documento::banda(Faixa f, int linha) const
{
    switch (f) {
    case Faixa::CabecalhoPagina: return m_layout.cabecalhoPagina;
    case Faixa::CabecalhoGrupo: return m_layout.cabecalhoGrupo;
    case Faixa::Detalhe:
        if (linha >= 0 && size_t(linha) < m_detalheDaLinha.size() && m_detalheDaLinha[size_t(linha)] >= 0)
            return m_detalhes[m_detalheDaLinha[size_t(linha)]];
        return m_layout.detalhe;
    case Faixa::ResumoGrupo: return m_layout.resumoGrupo;
    case Faixa::Resumo: return m_layout.resumo;
    case Faixa::RodapePagina: break;
    }
    return m_layout.rodapePagina;
}

// Page breaks are found once, from the band heights alone: a detail line goes to
// the next page when it, its group's header (at a group's start) and its group's
// summary (at a group's end) do not fit, so a summary never stands apart from
// its last line. A group going on over a page break repeats its header.
namespace {

struct Acumulador {
    Decimal soma;
    qint64 contagem = 0;
    int ultima = -1;
};

// The aggregates of a summary band as the rows go by: per control, the column
// it reads (-1 when it is no aggregate) and what has been gathered of it.
class Totais {
public:
    Totais(const TabelaRelatorio &dados, const Banda &banda) : m_dados(dados), m_banda(banda)
    {
        for (const Controle &c : banda.controles)
            m_colunas.push_back(c.tipo == Tipo::Agregado ? dados.coluna(c.texto) : -1);
        m_acc.resize(m_colunas.size());
    }

    void zera() { std::fill(m_acc.begin(), m_acc.end(), Acumulador{}); }

    void soma(int linha)
    {
        for (size_t k = 0; k < m_acc.size(); ++k) {
            const int col = m_colunas[k];
            if (col < 0) continue;
            Acumulador &a = m_acc[k];
            if (!m_dados.nulo(linha, col)) {
                ++a.contagem;
                if (m_dados.numerica(col)) a.soma += m_dados.numero(linha, col);
            }
            a.ultima = linha;
        }
    }

    // The band's values, by control; a calculated control sees the values
    // of the controls before it by name.
    std::vector<Valor> valores() const
    {
        std::vector<Valor> vals(m_acc.size());
        Valores porNome;
        for (size_t k = 0; k < m_acc.size(); ++k) {
            const Controle &c = m_banda.controles[int(k)];
            if (c.tipo != Tipo::Agregado) continue;
            Valor v = tomado(c, k);
            porNome.insert(c.nome, v);
            if (c.calculo) {
                v = c.calculo(porNome);
                porNome.insert(c.nome, v);
            }
            vals[k] = v;
        }
        return vals;
    }

private:
    const TabelaRelatorio &m_dados;
    const Banda &m_banda;
    std::vector<int> m_colunas;
    std::vector<Acumulador> m_acc;

    // sum, count, or the last row's value
    Valor tomado(const Controle &c, size_t k) const
    {
        const Acumulador &a = m_acc[k];
        if (c.info == Info::Soma) return Valor::deNumero(a.soma);
        if (c.info == Info::Contagem) return Valor::deNumero(Decimal::deInteiro(a.contagem));
        Valor v;
        const int col = m_colunas[k], l = a.ultima;
        if (col < 0 || l < 0) return v;
        if (m_dados.numerica(col)) {
            v = Valor::deNumero(m_dados.numero(l, col));
            v.nulo = m_dados.nulo(l, col);
        } else {
            v = Valor::deTexto(m_dados.texto(l, col));
        }
        return v;
    }
};

}

// The pages being laid out: where the next band goes, and the totals of the
// group and of the report so far.
struct Documento::Paginacao {
    Documento &doc;
    const Banda &cab, &rod, &cg, &rg, &res;
    const double topo = MARGEM;
    const double fundo, inicioCorpo;
    const int colNovaPagina, colJunto;
    const bool temGrupo;
    Totais grupo, geral;
    double y = 0;

    explicit Paginacao(Documento &d)
        : doc(d), cab(d.m_layout.cabecalhoPagina), rod(d.m_layout.rodapePagina), cg(d.m_layout.cabecalhoGrupo),
          rg(d.m_layout.resumoGrupo), res(d.m_layout.resumo), fundo(ALTURA_PAGINA - MARGEM - rod.altura),
          inicioCorpo(topo + cab.altura), colNovaPagina(colunaOpcional(d.m_layout.colunaNovaPagina)),
          colJunto(colunaOpcional(d.m_layout.colunaJunto)), temGrupo(!d.m_chave.empty()), grupo(d.m_dados, rg),
          geral(d.m_dados, res)
    {
    }

    int colunaOpcional(const QString &nome) const { return nome.isEmpty() ? -1 : doc.m_dados.coluna(nome); }

    void coloca(Faixa f, int linha, qint32 valores = -1)
    {
        doc.m_colocacoes.push_back({f, linha, float(y), valores});
        y += doc.banda(f, linha).altura;
    }
    void abrePagina(int linha)
    {
        doc.m_inicioPagina.push_back(qint32(doc.m_colocacoes.size()));
        y = topo;
        if (cab.existe()) coloca(Faixa::CabecalhoPagina, linha);
    }
    void fechaPagina(int linha)
    {
        y = fundo;
        if (rod.existe()) coloca(Faixa::RodapePagina, linha);
    }
    qint32 guarda(const Totais &t)
    {
        doc.m_agregados.push_back(t.valores());
        return qint32(doc.m_agregados.size() - 1);
    }

    // a page that holds only its header takes what comes, fit or not
    bool passaDoFundo(double altura) const { return y + altura > fundo + 1e-6; }
    bool temCorpo() const { return y > inicioCorpo + 1e-6; }

    bool mudaGrupo(int a, int b) const
    {
        for (int c : doc.m_chave)
            if (!doc.m_dados.igual(a, b, c)) return true;
        return false;
    }

    // What must fit with a row: its detail, its group's header and summary
    // where it opens or closes one, and what the row asks to keep with it.
    double alturaPedida(int i, bool inicio, bool fim) const
    {
        double precisa = doc.banda(Faixa::Detalhe, i).altura + (inicio ? cg.altura : 0) + (fim ? rg.altura : 0);
        if (colJunto >= 0 && !doc.m_dados.nulo(i, colJunto)) precisa += doc.m_dados.numero(i, colJunto).paraDouble();
        return precisa;
    }

    void linha(int i, int n)
    {
        const bool inicio = temGrupo && (i == 0 || mudaGrupo(i - 1, i));
        const bool fim = temGrupo && (i == n - 1 || mudaGrupo(i, i + 1));
        if (inicio) grupo.zera();
        grupo.soma(i);
        geral.soma(i);
        const double precisa = alturaPedida(i, inicio, fim);
        const bool quebra = colNovaPagina >= 0 && !doc.m_dados.texto(i, colNovaPagina).isEmpty();
        if ((quebra || passaDoFundo(precisa)) && temCorpo()) {
            fechaPagina(i - 1);
            abrePagina(i);
            if (temGrupo && !inicio && cg.existe()) coloca(Faixa::CabecalhoGrupo, i);
        }
        if (inicio && cg.existe()) coloca(Faixa::CabecalhoGrupo, i);
        if (doc.banda(Faixa::Detalhe, i).existe()) coloca(Faixa::Detalhe, i);
        if (fim && rg.existe()) coloca(Faixa::ResumoGrupo, i, guarda(grupo));
    }

    void resumo(int n)
    {
        if (!res.existe()) return;
        if (passaDoFundo(res.altura) && temCorpo()) {
            fechaPagina(n - 1);
            abrePagina(n - 1);
        }
        coloca(Faixa::Resumo, n - 1, guarda(geral));
    }
};

void Documento::pagina()
{
    Paginacao p(*this);
    const int n = m_dados.linhas();
    p.abrePagina(n > 0 ? 0 : -1);
    for (int i = 0; i < n; ++i) p.linha(i, n);
    p.resumo(n);
    p.fechaPagina(n - 1);
}

std::vector<Documento::Colocacao> Documento::colocacoes(int pagina) const
{
    if (pagina < 0 || pagina >= paginas()) return {};
    const size_t ini = size_t(m_inicioPagina[size_t(pagina)]);
    const size_t fim = pagina + 1 < paginas() ? size_t(m_inicioPagina[size_t(pagina) + 1]) : m_colocacoes.size();
    return {m_colocacoes.begin() + qsizetype(ini), m_colocacoes.begin() + qsizetype(fim)};
}

Valor Documento::valor(const Colocacao &c, int controle, int pagina) const
{
    const Controle &ct = banda(c.faixa, c.linha).controles[controle];
    switch (ct.tipo) {
    case Tipo::Texto: return Valor::deTexto(ct.texto);
    case Tipo::NumeroPagina: return Valor::deNumero(Decimal::deInteiro(pagina + 1));
    case Tipo::Linha:
    case Tipo::Desenho: return {};
    case Tipo::Agregado:
        if (c.valores >= 0) return m_agregados[size_t(c.valores)][size_t(controle)];
        [[fallthrough]];
    case Tipo::Campo: {
        const int col = m_dados.coluna(ct.texto);
        if (col < 0 || c.linha < 0) return ct.tipo == Tipo::Campo && col < 0 ? Valor::deTexto(ct.texto) : Valor{};
        if (!m_dados.numerica(col)) return Valor::deTexto(m_dados.texto(c.linha, col));
        Valor v = Valor::deNumero(m_dados.numero(c.linha, col));
        v.nulo = m_dados.nulo(c.linha, col);
        if (v.nulo && !ct.colunaSeNulo.isEmpty()) {
            const int alt = m_dados.coluna(ct.colunaSeNulo);
            if (alt >= 0 && !m_dados.numerica(alt)) v.t = m_dados.texto(c.linha, alt);
        }
        return v;
    }
    }
    return {};
}

QStringList Documento::textos(const Colocacao &c, int pagina) const
{
    QStringList r;
    const Banda &b = banda(c.faixa, c.linha);
    for (int k = 0; k < b.controles.size(); ++k) {
        const Controle &ct = b.controles[k];
        const Valor v = valor(c, k, pagina);
        r << (v.numero && v.nulo ? (v.t.isEmpty() ? ct.seNulo : v.t) : mostra(v, ct.mascara));
    }
    return r;
}

void Documento::paintPage(int pagina, QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Colocacao &c : colocacoes(pagina)) {
        const Banda &b = banda(c.faixa, c.linha);
        const QStringList txt = textos(c, pagina);
        for (int k = 0; k < b.controles.size(); ++k) {
            const Controle &ct = b.controles[k];
            const QRectF caixa = ct.caixa.translated(MARGEM, c.y);
            if (ct.tipo == Tipo::Linha) {
                painter.setPen(QPen(Qt::black, 0.8));
                painter.drawLine(QPointF(caixa.left(), caixa.top()), QPointF(caixa.right(), caixa.top()));
                continue;
            }
            if (ct.tipo == Tipo::Desenho) {
                if (ct.pintura) {
                    painter.save();
                    ct.pintura(painter, caixa);
                    painter.restore();
                }
                continue;
            }
            const QString &s = txt[k];
            if (s.isEmpty()) continue;
            const QFont f = fonteQt(ct.fonte);
            painter.setFont(f);
            painter.setPen(ct.cor);
            int alinha = Qt::AlignTop | Qt::TextSingleLine;
            alinha |= ct.alinha == Alinha::Direita ? Qt::AlignRight
                      : ct.alinha == Alinha::Centro ? Qt::AlignHCenter : Qt::AlignLeft;
            QString mostrado = s;
            // a text wider than its box ends in an ellipsis instead of running
            // into the next column; numbers are never cut: they take a smaller
            // size until they fit (down to 6 pixels), never printing over the next
            const QFontMetricsF fm(f);
            if (fm.horizontalAdvance(s) > caixa.width() + 0.5) {
                if (!(ct.alinha == Alinha::Direita)) {
                    mostrado = fm.elidedText(s, Qt::ElideRight, caixa.width());
                } else {
                    QFont menor = f;
                    for (int px = ct.fonte.pixels - 1; px >= 6; --px) {
                        menor.setPixelSize(px);
                        if (QFontMetricsF(menor).horizontalAdvance(s) <= caixa.width() + 0.5) break;
                    }
                    painter.setFont(menor);
                }
            }
            painter.drawText(caixa, alinha, mostrado);
        }
    }
    painter.restore();
}

}
