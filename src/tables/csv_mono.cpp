#include "tables/csv_mono.h"

#include "base/texto.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <csv.h>
#include <cstring>

namespace {

// Parser states of libcsv (csv.h keeps them private): a field begun and not yet
// closed, with a quote opened, means an unterminated quoted field.
constexpr int ESTADO_CAMPO_INICIADO = 2;

int nenhumEspaco(unsigned char) { return 0; }

struct Coleta {
    QList<RegistroCsv> registros;
    QStringList campos;
    int inicio = 0;
};

void fimCampo(void *dados, size_t n, void *contexto)
{
    auto *c = static_cast<Coleta *>(contexto);
    c->campos.append(QString::fromUtf8(static_cast<const char *>(dados), qsizetype(n)));
}

void fimRegistro(int, void *contexto)
{
    auto *c = static_cast<Coleta *>(contexto);
    c->registros.append({c->inicio, c->campos});
    c->campos.clear();
    c->inicio = 0;
}

// Bytes up to and including the end of the first line: "\r\n", "\n" or a lone
// "\r", as old Mac files end their lines.
qsizetype fimDaLinha(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n') return i + 1;
        if (p[i] == '\r') return i + 1 < n && p[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return n;
}

bool soQuebra(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] != '\n' && p[i] != '\r') return false;
    return true;
}

// Windows-1252 positions 0x80-0x9F; the rest of the page is Latin-1.
constexpr char16_t CP1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The first control character of a field, or -1. Codes and dates may hold
// none; in the group and the exclusion mark a tab and the line breaks of a
// quoted field pass, as in any text.
int controle(const QString &t, bool quebrasPermitidas)
{
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (quebrasPermitidas && (u == u'\t' || u == u'\n' || u == u'\r')) continue;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return u;
    }
    return -1;
}

QString nomeControle(int c)
{
    switch (c) {
    case '\t': return QStringLiteral("tabulação");
    case '\n':
    case '\r': return QStringLiteral("quebra de linha");
    default: return QStringLiteral("0x") + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
}

// Text files saved as UTF-16 (a byte-order mark, or a NUL beside each ASCII
// letter at the start): their bytes are no text this reader knows.
bool utf16(const QByteArray &b)
{
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) return true;
    return b.size() >= 2 && ((b[0] == 0) != (b[1] == 0));
}

// The date of a dd/mm/yyyy text; invalid for any other text.
QDate data(const QString &t)
{
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return {};
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!t[i].isDigit() || t[i].unicode() > u'9') return {};
    return QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
}

}

ProblemaVigencia confereVigencia(const QString &inicio, const QString &termino)
{
    const QDate i = data(inicio);
    if (!i.isValid()) return ProblemaVigencia::Inicio;
    if (texto::vazio(termino)) return ProblemaVigencia::Nenhum;
    const QDate t = data(termino);
    if (!t.isValid()) return ProblemaVigencia::Termino;
    return t < i ? ProblemaVigencia::TerminoAntesDoInicio : ProblemaVigencia::Nenhum;
}

QList<RegistroCsv> leCsv(const QByteArray &utf8, char separador)
{
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_APPEND_NULL) != 0) throw ErroArquivo(QStringLiteral("Memória insuficiente para ler o arquivo."));
    csv_set_delim(&p, static_cast<unsigned char>(separador));
    csv_set_quote(&p, '"');
    csv_set_space_func(&p, nenhumEspaco);   // blanks belong to the fields

    Coleta c;
    const char *dados = utf8.constData();
    const qsizetype total = utf8.size();
    qsizetype pos = 0;
    int linha = 0;
    try {
        // one physical line at a time, so every record knows where it began
        while (pos < total) {
            ++linha;
            const qsizetype n = fimDaLinha(dados + pos, total - pos);
            if (c.inicio == 0 && !soQuebra(dados + pos, n)) c.inicio = linha;
            if (csv_parse(&p, dados + pos, size_t(n), fimCampo, fimRegistro, &c) != size_t(n)) {
                throw ErroArquivo(QStringLiteral("linha %1: aspas fora do padrão (um campo com aspas deve "
                                                 "começar e terminar com elas, e aspas internas são dobradas).")
                                      .arg(linha));
            }
            pos += n;
        }
        if (p.quoted && p.pstate == ESTADO_CAMPO_INICIADO)
            throw ErroArquivo(QStringLiteral("linha %1: aspas abertas e não fechadas até o fim do arquivo.").arg(c.inicio));
        csv_fini(&p, fimCampo, fimRegistro, &c);
    } catch (...) {
        csv_free(&p);
        throw;
    }
    csv_free(&p);
    return c.registros;
}

QByteArray paraUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    Q_UNUSED(texto);
    if (!utf8.hasError()) {
        // the decoder drops a leading byte-order mark
        return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    }
    QString t;
    t.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        t.append(b >= 0x80 && b < 0xA0 ? QChar(CP1252[b - 0x80]) : QChar(char16_t(b)));
    }
    return t.toUtf8();
}

QList<LinhaArquivoMono> leConteudoMono(const QByteArray &bytes, const QString &nomeArquivo)
{
    auto erro = [&](const QString &problema) {
        return ErroArquivo(QStringLiteral("Arquivo ") + nomeArquivo + QStringLiteral(", ") + problema);
    };
    if (utf16(bytes))
        throw erro(QStringLiteral("codificação UTF-16 não suportada: salve o arquivo como CSV em UTF-8 ou em "
                                  "Windows-1252 (ANSI)."));
    QList<RegistroCsv> registros;
    try {
        registros = leCsv(paraUtf8(bytes), ';');
    } catch (const ErroArquivo &e) {
        throw erro(e.texto());
    }
    if (registros.isEmpty()) throw erro(QStringLiteral("arquivo vazio: falta a linha de título e as linhas de dados."));

    QList<LinhaArquivoMono> linhas;
    linhas.reserve(registros.size() - 1);
    for (qsizetype i = 1; i < registros.size(); ++i) {
        const RegistroCsv &r = registros[i];
        // a line of blanks or bare separators (a spreadsheet's empty row) holds no data
        bool vazia = true;
        for (const QString &campo : r.campos) {
            if (!texto::vazio(campo)) {
                vazia = false;
                break;
            }
        }
        if (vazia) continue;
        const QString prefixo = QStringLiteral("linha %1: ").arg(r.linha);
        if (r.campos.size() < 6) {
            throw erro(prefixo + QStringLiteral("%1 campo(s); são necessários 6 "
                                                "(NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO).").arg(r.campos.size()));
        }
        static const char *const NOMES[6] = {"NCM", "GRUPO", "INICIO", "TERMINO", "EX", "EXCLUSO"};
        for (int c = 0; c < 6; ++c) {
            // a NUL or an escape in a code is stored and then never matches
            const int x = controle(r.campos[c], c == 1 || c == 5);
            if (x >= 0)
                throw erro(prefixo + QStringLiteral("caractere de controle (%1) no campo %2.")
                                         .arg(nomeControle(x), QLatin1String(NOMES[c])));
        }
        LinhaArquivoMono l;
        l.linha = r.linha;
        l.ncm = r.campos[0];
        l.grupo = r.campos[1];
        l.inicio = r.campos[2];
        l.termino = r.campos[3];
        l.ex = r.campos[4];
        l.excluso = texto::apara(r.campos[5]) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        if (texto::vazio(l.ncm)) throw erro(prefixo + QStringLiteral("NCM vazio."));
        switch (confereVigencia(l.inicio, l.termino)) {
        case ProblemaVigencia::Inicio:
            throw erro(prefixo + QStringLiteral("INICIO \"%1\" não é uma data dd/mm/aaaa.").arg(l.inicio));
        case ProblemaVigencia::Termino:
            throw erro(prefixo + QStringLiteral("TERMINO \"%1\" não é uma data dd/mm/aaaa.").arg(l.termino));
        case ProblemaVigencia::TerminoAntesDoInicio:
            throw erro(prefixo + QStringLiteral("TERMINO \"%1\" é anterior ao INICIO \"%2\".").arg(l.termino, l.inicio));
        case ProblemaVigencia::Nenhum:
            break;
        }
        linhas.append(l);
    }
    if (linhas.isEmpty()) throw erro(QStringLiteral("nenhuma linha de dados após a linha de título."));
    return linhas;
}

QList<LinhaArquivoMono> leArquivoMono(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    QFile arquivo(caminho);
    if (!arquivo.exists()) throw ErroArquivo(QStringLiteral("Arquivo não encontrado: %1").arg(QDir::toNativeSeparators(caminho)));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    return leConteudoMono(arquivo.readAll(), nome);
}
