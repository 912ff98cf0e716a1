#include "import/itens_salvos.h"

#include "base/erro.h"
#include "app/instrucao.h"
#include "app/u_dm.h"
#include "base/dialogos.h"

#include <chrono>
#include <cstring>

// Saving and reloading a million rows through QSqlQuery costs several
// microseconds a row in QVariant traffic; these two loops use the engine's own
// statements on the same connection (and inside its transaction).

namespace {

// Rows of one invoice repeat their month, file and number: they share one text.
class Repetido {
public:
    const QString &de(const unsigned char *t, int n)
    {
        if (!m_valido || n != int(m_bytes.size()) || std::memcmp(t, m_bytes.data(), size_t(n)) != 0) {
            m_bytes.assign(reinterpret_cast<const char *>(t), size_t(n));
            m_texto = QString::fromUtf8(m_bytes.data(), n);
            m_valido = true;
        }
        return m_texto;
    }

private:
    std::string m_bytes;
    QString m_texto;
    bool m_valido = false;
};

QString textoColuna(sqlite3_stmt *st, int c)
{
    const auto *t = sqlite3_column_text(st, c);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_column_bytes(st, c)) : QString();
}

const QString &marcaSalva(const QString &marca)
{
    static const QString sim = QStringLiteral("S"), nao = QStringLiteral("N");
    return marca == u"1" || marca == u"S" ? sim : nao;
}

class Pulsos {
public:
    explicit Pulsos(const Execucao &ex) : m_ex(ex) {}
    void talvez(int posicao, int maximo)
    {
        if ((posicao & 1023) != 0) return;
        const auto agora = std::chrono::steady_clock::now();
        if (agora - m_ultimo < std::chrono::milliseconds(40)) return;
        m_ultimo = agora;
        if (m_ex.progresso) m_ex.progresso(posicao, maximo);
        if (m_ex.pulso) m_ex.pulso();
    }

private:
    const Execucao &m_ex;
    std::chrono::steady_clock::time_point m_ultimo = std::chrono::steady_clock::now();
};

void excluiDoTipo(const QString &tipo, int projeto)
{
    Consulta(QStringLiteral("delete from QUIRANTO where PERICIA = :PERICIA and TIPO = :TIPO"))
        .bind(QStringLiteral("PERICIA"), projeto)
        .bind(QStringLiteral("TIPO"), tipo)
        .executa();
}

}

QString textoValorItem(Decimal valor)
{
    // Written by hand rather than through Decimal::formata: a reload writes a
    // million of them.
    using Bruto = Decimal::Bruto;
    const Bruto v = valor.arredondado(2).bruto() / 10000000;   // cents
    const bool negativo = v < 0;
    Bruto centavos = negativo ? -v : v;
    char buf[64];
    char *p = buf + sizeof buf;
    const int fracao = int(centavos % 100);
    centavos /= 100;
    *--p = char('0' + fracao % 10);
    *--p = char('0' + fracao / 10);
    *--p = ',';
    do {
        *--p = char('0' + int(centavos % 10));
        centavos /= 10;
    } while (centavos > 0);
    if (negativo) *--p = '-';
    return QString::fromLatin1(p, qsizetype(buf + sizeof buf - p));
}

bool salvaItens(const QString &tipo, int projeto, const std::vector<LinhaItem> &linhas, const Execucao &ex)
{
    if (linhas.empty()) {
        mensagemSimples(textosItensSalvos::NADA_A_SALVAR);
        return false;
    }
    const int n = int(linhas.size());
    if (ex.progresso) ex.progresso(0, n);
    Transacao t;
    excluiDoTipo(tipo, projeto);
    {
        Instrucao ins(motorSqlite(),
                      "insert into QUIRANTO (PERICIA,  TIPO, ANOMES,   CODPROD,  DESCRICAO,  NCM,  VALOR,  CHAVE, MONO, NNFE )"
                      "  values (  :PERICIA,  :TIPO,  :ANOMES,   :CODPROD,  :DESCRICAO,  :NCM,  :VALOR,  :CHAVE, :MONO, :NNFE )");
        const int pPericia = ins.parametro(":PERICIA"), pTipo = ins.parametro(":TIPO"),
                  pAnoMes = ins.parametro(":ANOMES"), pCodProd = ins.parametro(":CODPROD"),
                  pDescricao = ins.parametro(":DESCRICAO"), pNcm = ins.parametro(":NCM"),
                  pValor = ins.parametro(":VALOR"), pChave = ins.parametro(":CHAVE"), pMono = ins.parametro(":MONO"),
                  pNnfe = ins.parametro(":NNFE");
        Pulsos pulsos(ex);
        std::string bTipo, bAnoMes, bCodProd, bDescricao, bNcm, bValor, bChave, bMono, bNnfe;
        ins.inteiro(pPericia, projeto);
        ins.textoEm(pTipo, tipo, bTipo);
        for (int i = 0; i < n; ++i) {
            const LinhaItem &l = linhas[size_t(i)];
            ins.textoEm(pAnoMes, l[MESANO], bAnoMes);
            ins.textoEm(pCodProd, l[CODIGO], bCodProd);
            ins.textoEm(pDescricao, l[DESCRICAO], bDescricao);
            ins.textoEm(pNcm, l[NCM], bNcm);
            // The value as text with a point for the comma (1234,56 is bound as 1234.56).
            ins.textoEm(pValor, l[VALOR], bValor);
            for (char &c : bValor)
                if (c == ',') c = '.';
            ins.textoEm(pChave, l[CHAVE], bChave);
            ins.textoEm(pMono, marcaSalva(l[MONO]), bMono);
            ins.textoEm(pNnfe, l[NNFE], bNnfe);
            ins.passo();
            ins.reinicia();
            pulsos.talvez(i, n);
        }
    }
    t.confirma();
    if (ex.progresso) ex.progresso(n - 1, n);
    return true;
}

void excluiItensSalvos(const QString &tipo, int projeto) { excluiDoTipo(tipo, projeto); }

std::vector<LinhaItem> carregaItensSalvos(const QString &tipo, int projeto)
{
    // Table order, said explicitly: through the (PERICIA, TIPO, ANOMES) index the
    // engine would hand the rows back by month, one random table read each. The
    // "+" keeps it on the table itself, read in key order.
    Instrucao q(motorSqlite(),
                "select ID, PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE\n"
                "from QUIRANTO\n"
                "where +PERICIA =:PERICIA and TIPO =:TIPO\n"
                "order by ID");
    q.inteiro(q.parametro(":PERICIA"), projeto);
    q.texto(q.parametro(":TIPO"), tipo);
    sqlite3_stmt *st = q.st();
    enum { ANOMES_ = 3, CODPROD_, DESCRICAO_, NCM_, VALOR_, CHAVE_, MONO_, NNFE_ };
    Repetido anoMes, ncm, chave, marca, numero;
    std::vector<LinhaItem> linhas;
    auto texto = [st](int c, Repetido &r) -> const QString & {
        const auto *t = sqlite3_column_text(st, c);
        static const unsigned char vazio[] = "";
        return r.de(t ? t : vazio, sqlite3_column_bytes(st, c));
    };
    while (q.passo()) {
        LinhaItem l;
        l[CODIGO] = textoColuna(st, CODPROD_);
        l[DESCRICAO] = textoColuna(st, DESCRICAO_);
        l[NCM] = texto(NCM_, ncm);
        l[VALOR] = textoValorItem(decimalColuna(st, VALOR_));
        l[MONO] = texto(MONO_, marca);
        l[MESANO] = texto(ANOMES_, anoMes);
        l[CHAVE] = texto(CHAVE_, chave);
        l[NNFE] = texto(NNFE_, numero);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

bool projetoExiste(int projeto)
{
    Consulta q(QStringLiteral("select ID from PERICIA where ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    return q.proximo();
}
