#include "reports/tabela_relatorio.h"

#include "app/instrucao.h"
#include "app/u_dm.h"

TabelaRelatorio::TabelaRelatorio(const QStringList &colunas, const QStringList &numericas) : m_nomes(colunas)
{
    for (const QString &c : colunas) {
        if (numericas.contains(c)) m_indice.push_back(-1 - m_nNumeros++);
        else m_indice.push_back(m_nTextos++);
    }
}

TabelaRelatorio TabelaRelatorio::daConsulta(Consulta &q, const QStringList &colunas, const QStringList &numericas)
{
    TabelaRelatorio t(colunas, numericas);
    std::vector<int> pos;
    for (const QString &c : colunas) {
        pos.push_back(q.indice(c));
    }
    // numbers through the shared exact reading of REAL columns
    while (q.proximo()) {
        for (size_t c = 0; c < pos.size(); ++c) {
            if (t.m_indice[c] >= 0) {
                t.m_buffer += q.valor(pos[c]).toString().toUtf8();
                t.m_fins.push_back(quint32(t.m_buffer.size()));
            } else {
                t.m_nulos.push_back(q.valor(pos[c]).isNull());
                t.m_numeros.push_back(q.decimal(pos[c]));
            }
        }
        ++t.m_linhas;
    }
    return t;
}

TabelaRelatorio TabelaRelatorio::daInstrucao(Instrucao &q, const QStringList &colunas, const QStringList &numericas)
{
    TabelaRelatorio t(colunas, numericas);
    sqlite3_stmt *st = q.st();
    std::vector<int> pos;
    for (const QString &c : colunas) {
        int achada = -1;
        for (int i = 0; i < sqlite3_column_count(st) && achada < 0; ++i)
            if (c.compare(QString::fromUtf8(sqlite3_column_name(st, i)), Qt::CaseInsensitive) == 0) achada = i;
        if (achada < 0) throw ErroBanco(QStringLiteral("Coluna %1 não encontrada").arg(c));
        pos.push_back(achada);
    }
    while (q.passo()) {
        for (size_t c = 0; c < pos.size(); ++c) {
            const int i = pos[c];
            if (t.m_indice[c] >= 0) {
                // As the QVariant's text: a null is empty, a number its digits.
                const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                if (texto) t.m_buffer.append(texto, sqlite3_column_bytes(st, i));
                t.m_fins.push_back(quint32(t.m_buffer.size()));
                continue;
            }
            t.m_nulos.push_back(sqlite3_column_type(st, i) == SQLITE_NULL);
            t.m_numeros.push_back(decimalColuna(st, i));
        }
        ++t.m_linhas;
    }
    return t;
}

void TabelaRelatorio::adiciona(const QVariantList &valores)
{
    for (size_t c = 0; c < m_indice.size(); ++c) {
        const QVariant v = int(c) < valores.size() ? valores[int(c)] : QVariant();
        if (m_indice[c] >= 0) {
            m_buffer += v.toString().toUtf8();
            m_fins.push_back(quint32(m_buffer.size()));
        } else {
            const bool nulo = v.isNull() || !v.isValid();
            // the one reader of number columns: REALs through 15 significant
            // digits, so 0.6 is 0.6 and sums of cents stay exact
            const Decimal d = nulo ? Decimal() : decimalDeValor(v, m_nomes[int(c)]);
            m_numeros.push_back(d);
            m_nulos.push_back(nulo);
        }
    }
    ++m_linhas;
}

QByteArrayView TabelaRelatorio::bruto(int linha, int pos) const
{
    const size_t i = size_t(linha) * size_t(m_nTextos) + size_t(pos);
    const quint32 inicio = i == 0 ? 0 : m_fins[i - 1];
    return QByteArrayView(m_buffer.constData() + inicio, qsizetype(m_fins[i] - inicio));
}

QString TabelaRelatorio::texto(int linha, int coluna) const
{
    const int idx = m_indice[size_t(coluna)];
    if (idx >= 0) return QString::fromUtf8(bruto(linha, idx));
    if (nulo(linha, coluna)) return {};
    return numero(linha, coluna).formata(2, u'.');
}

Decimal TabelaRelatorio::soma(int coluna) const
{
    Decimal r;
    for (int i = 0; i < m_linhas; ++i)
        if (!nulo(i, coluna)) r += numero(i, coluna);
    return r;
}

Decimal TabelaRelatorio::numero(int linha, int coluna) const
{
    const int idx = m_indice[size_t(coluna)];
    if (idx >= 0) {
        const QByteArrayView t = bruto(linha, idx);
        return decimalDeTexto(std::string_view(t.data(), size_t(t.size())), m_nomes[coluna]);
    }
    return m_numeros[size_t(linha) * size_t(m_nNumeros) + size_t(-1 - idx)];
}

bool TabelaRelatorio::nulo(int linha, int coluna) const
{
    const int idx = m_indice[size_t(coluna)];
    if (idx >= 0) return false;
    return m_nulos[size_t(linha) * size_t(m_nNumeros) + size_t(-1 - idx)];
}

bool TabelaRelatorio::igual(int linhaA, int linhaB, int coluna) const
{
    const int idx = m_indice[size_t(coluna)];
    if (idx >= 0) return bruto(linhaA, idx) == bruto(linhaB, idx);
    return nulo(linhaA, coluna) == nulo(linhaB, coluna) && numero(linhaA, coluna) == numero(linhaB, coluna);
}
