/*
 * Writes a project's imported items to table QUIRANTO and rebuilds them as LinhaItem rows. The
 * save and the reload step through one prepared Instrucao for all rows, while the counts, deletes
 * and month queries go through Consulta. A save first removes the rows of the same project and
 * type, then inserts the new ones, both under one Transacao. An item whose ICMS-ST is unknown goes
 * out with NULL in both fact columns, and those NULLs are what itensSemFatos later looks for to
 * tell which months need importing again.
 */
#include "import/itens_salvos.h"

#include "base/erro.h"
#include "app/instrucao.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "import/classificacao.h"

#include <chrono>
#include <cstring>

// Saving and reloading a million rows through QSqlQuery costs several
// microseconds a row in QVariant traffic; these two loops use the engine's own
// statements on the same connection (and inside its transaction).

namespace {

// Rows of one invoice repeat their month, file and number: they share one text.
class Repetido {
public:
    // Decodes the bytes only when they differ from the previous call's; otherwise it hands back
    // the QString already built, and copies of it share one buffer. The reference is to m_texto,
    // so the next differing text replaces what it shows: copy it before calling again.
    const QString &de(const unsigned char *t, int n)
    {
        // The lengths are compared first, so memcmp never reads past the shorter text. m_valido
        // makes the very first text count as a change even when it is empty and would equal the
        // empty m_bytes.
        m_mudou = !m_valido || n != int(m_bytes.size()) || std::memcmp(t, m_bytes.data(), size_t(n)) != 0;
        if (m_mudou) {
            m_bytes.assign(reinterpret_cast<const char *>(t), size_t(n));
            m_texto = QString::fromUtf8(m_bytes.data(), n);
            m_valido = true;
        }
        return m_texto;
    }
    // Whether the last text differed from the one before.
    bool mudou() const { return m_mudou; }

private:
    std::string m_bytes;
    QString m_texto;
    bool m_valido = false;
    bool m_mudou = true;
};

QString textoColuna(sqlite3_stmt *st, int c)
{
    // The text is asked for before its byte count, so the count is that of the UTF-8 form just
    // produced. NULL gives a null QString.
    const auto *t = sqlite3_column_text(st, c);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_column_bytes(st, c)) : QString();
}

// ICMSST as stored: NULL (saved before it was kept) and any text but S or N are unknown.
IcmsSt icmsStColuna(sqlite3_stmt *st, int c)
{
    const auto *t = sqlite3_column_text(st, c);
    const int n = sqlite3_column_bytes(st, c);
    // Text over 16 bytes is taken as unknown without being decoded. The exact one-byte S and N are
    // settled next without building a QString, and what is left goes to icmsStDoTexto.
    if (!t || n > 16) return IcmsSt::Desconhecido;
    if (n == 1 && t[0] == 'S') return IcmsSt::Sim;
    if (n == 1 && t[0] == 'N') return IcmsSt::Nao;
    return icmsStDoTexto(QString::fromUtf8(reinterpret_cast<const char *>(t), n));
}

// Saved as S when the item is monophasic, N otherwise.
const std::string &marcaSalva(Marca marca)
{
    // The pass's finer marks are not kept: "0", "2", "3" and "4" all become N. SalvaSim is tested
    // beside Mono so that an item reloaded as S and saved again stays S.
    static const std::string sim = "S", nao = "N";
    return marca == Marca::Mono || marca == Marca::SalvaSim ? sim : nao;
}

// yyyymm as the six digits of ANOMES.
void bytesAnoMes(int anoMes, std::string &b)
{
    // Filled from the last digit back: 202403 puts '3' in b[5], then '0' in b[4], and ends with
    // '2' in b[0]. A smaller number is padded with zeros on the left.
    b.resize(6);
    for (int k = 5; k >= 0; --k, anoMes /= 10) b[size_t(k)] = char('0' + anoMes % 10);
}

// Thins out the progress calls of a long loop. It keeps a reference to the Execucao, which must
// outlive it.
class Pulsos {
public:
    explicit Pulsos(const Execucao &ex) : m_ex(ex) {}
    void talvez(int posicao, int maximo)
    {
        // The clock is read at positions 0, 1024, 2048 and so on, and a report goes out when 40 ms
        // have passed since the last one. Counting starts at construction, so a short loop may
        // report nothing from here.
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

// Opens no transaction of its own: inside salvaItens it falls under the caller's, so the delete is
// undone together with a failed insert.
void excluiDoTipo(const QString &tipo, int projeto)
{
    Consulta(QStringLiteral("delete from QUIRANTO where PERICIA = :PERICIA and TIPO = :TIPO"))
        .bind(QStringLiteral("PERICIA"), projeto)
        .bind(QStringLiteral("TIPO"), tipo)
        .executa();
}

}

bool salvaItens(const QString &tipo, int projeto, const std::vector<LinhaItem> &linhas, const Execucao &ex)
{
    // Checked before the transaction opens, so an empty list never reaches the delete.
    if (linhas.empty()) {
        mensagemSimples(textosItensSalvos::NADA_A_SALVAR);
        return false;
    }
    const int n = int(linhas.size());
    if (ex.progresso) ex.progresso(0, n);
    Transacao t;
    excluiDoTipo(tipo, projeto);
    {
        // The block ends the insert statement's life before the transaction is confirmed.
        Instrucao ins(motorSqlite(),
                      "insert into QUIRANTO (PERICIA,  TIPO, ANOMES,   CODPROD,  DESCRICAO,  NCM,  VALOR,  CHAVE, MONO, NNFE, "
                      "CHAVEACESSO, MANUAL, ESTABELECIMENTO, ICMSST)  values (  :PERICIA,  :TIPO,  :ANOMES,   :CODPROD,  "
                      ":DESCRICAO,  :NCM,  :VALOR,  :CHAVE, :MONO, :NNFE, :CHAVEACESSO, :MANUAL, :ESTABELECIMENTO, :ICMSST)");
        const int pPericia = ins.parametro(":PERICIA"), pTipo = ins.parametro(":TIPO"),
                  pAnoMes = ins.parametro(":ANOMES"), pCodProd = ins.parametro(":CODPROD"),
                  pDescricao = ins.parametro(":DESCRICAO"), pNcm = ins.parametro(":NCM"),
                  pValor = ins.parametro(":VALOR"), pChave = ins.parametro(":CHAVE"), pMono = ins.parametro(":MONO"),
                  pNnfe = ins.parametro(":NNFE"), pChaveAcesso = ins.parametro(":CHAVEACESSO"),
                  pManual = ins.parametro(":MANUAL"), pEstabelecimento = ins.parametro(":ESTABELECIMENTO"),
                  pIcmsSt = ins.parametro(":ICMSST");
        static const std::string sim = "S", nao = "N";
        Pulsos pulsos(ex);
        std::string bTipo, bAnoMes, bCodProd, bDescricao, bNcm, bValor, bChave, bNnfe, bChaveAcesso, bEstabelecimento;
        // Project and type are the same for every row, so they are bound once here; the loop
        // counts on reinicia leaving bindings in place.
        ins.inteiro(pPericia, projeto);
        ins.textoEm(pTipo, tipo, bTipo);
        for (int i = 0; i < n; ++i) {
            const LinhaItem &l = linhas[size_t(i)];
            bytesAnoMes(l.anoMes, bAnoMes);
            ins.bytes(pAnoMes, bAnoMes);
            ins.textoEm(pCodProd, l.codigo, bCodProd);
            ins.textoEm(pDescricao, l.descricao, bDescricao);
            ins.textoEm(pNcm, l.ncm, bNcm);
            // Bound as the text 1234.56: the column's REAL affinity reads it as
            // the nearest double, as it always has.
            bValor = bytesValorItem(l.valor, '.');
            ins.bytes(pValor, bValor);
            ins.textoEm(pChave, l.chave, bChave);
            ins.bytes(pMono, marcaSalva(l.marca));
            ins.textoEm(pNnfe, l.numero, bNnfe);
            ins.textoEm(pChaveAcesso, l.documento, bChaveAcesso);
            ins.bytes(pManual, l.manual ? sim : nao);
            // An item reloaded without the two facts is saved without them: its
            // month still has to be imported again.
            if (l.icmsSt == IcmsSt::Desconhecido) {
                // Bound to NULL explicitly, since a binding left alone would carry the previous
                // row's establishment and mark into this one.
                ins.nulo(pEstabelecimento);
                ins.nulo(pIcmsSt);
            } else {
                ins.textoEm(pEstabelecimento, l.estabelecimento, bEstabelecimento);
                ins.bytes(pIcmsSt, l.icmsSt == IcmsSt::Sim ? sim : nao);
            }
            ins.passo();
            ins.reinicia();
            pulsos.talvez(i, n);
        }
    }
    t.confirma();
    // The throttled pulses usually miss the end: with 1500 rows the last index they look at is
    // 1024. This reports the last row's index, 1499.
    if (ex.progresso) ex.progresso(n - 1, n);
    return true;
}

void excluiItensSalvos(const QString &tipo, int projeto) { excluiDoTipo(tipo, projeto); }

int contaItensSalvos(const QString &tipo, int projeto)
{
    Consulta q(QStringLiteral("select count(*) as N from QUIRANTO where PERICIA = :PERICIA and TIPO = :TIPO"));
    q.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("TIPO"), tipo).executa();
    return q.proximo() ? q.valor(0).toInt() : 0;
}

std::vector<LinhaItem> carregaItensSalvos(const QString &tipo, int projeto)
{
    // Table order, said explicitly: through the (PERICIA, TIPO, ANOMES) index the
    // engine would hand the rows back by month, one random table read each. The
    // "+" keeps it on the table itself, read in key order.
    Instrucao q(motorSqlite(),
                "select ID, PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE, CHAVEACESSO, MANUAL,\n"
                "ESTABELECIMENTO, ICMSST\n"
                "from QUIRANTO\n"
                "where +PERICIA =:PERICIA and TIPO =:TIPO\n"
                "order by ID");
    q.inteiro(q.parametro(":PERICIA"), projeto);
    q.texto(q.parametro(":TIPO"), tipo);
    sqlite3_stmt *st = q.st();
    // Positions in the select list above, where ID, PERICIA and TIPO take 0 to 2. A column added
    // or moved there must be moved here too.
    enum { ANOMES_ = 3, CODPROD_, DESCRICAO_, NCM_, VALOR_, CHAVE_, MONO_, NNFE_, CHAVEACESSO_, MANUAL_,
           ESTABELECIMENTO_, ICMSST_ };
    // One per column, because each remembers just its latest text; sharing one between columns
    // would make nearly every read a change.
    Repetido ncm, chave, numero, chaveAcesso, estabelecimento;
    // Rows of one invoice repeat their month and mark: each read once per change.
    Repetido anoMesTexto, marcaTexto;
    int anoMes = 0;
    Marca marca = Marca::SalvaNao;
    std::vector<LinhaItem> linhas;
    // NULL becomes a zero-length text, so Repetido always gets a valid pointer to compare and copy
    // from.
    auto texto = [st](int c, Repetido &r) -> const QString & {
        const auto *t = sqlite3_column_text(st, c);
        static const unsigned char vazio[] = "";
        return r.de(t ? t : vazio, sqlite3_column_bytes(st, c));
    };
    while (q.passo()) {
        LinhaItem l;
        l.codigo = textoColuna(st, CODPROD_);
        l.descricao = textoColuna(st, DESCRICAO_);
        l.ncm = texto(NCM_, ncm);
        // The column holds a double, so the value is brought back to cents here.
        l.valor = decimalColuna(st, VALOR_).arredondado(2);
        const QString &m = texto(MONO_, marcaTexto);
        // mudou speaks of the latest de call on that object, so it is asked right after the read.
        // The first row always counts as changed, which replaces the starting values of marca and
        // anoMes.
        if (marcaTexto.mudou()) marca = marcaDoTexto(m);
        l.marca = marca;
        const QString &am = texto(ANOMES_, anoMesTexto);
        if (anoMesTexto.mudou()) anoMes = anoMesItem(am);
        l.anoMes = anoMes;
        l.chave = texto(CHAVE_, chave);
        l.numero = texto(NNFE_, numero);
        l.documento = texto(CHAVEACESSO_, chaveAcesso);
        const auto *manual = sqlite3_column_text(st, MANUAL_);
        l.manual = manual && manual[0] == 'S' && manual[1] == 0;
        l.icmsSt = icmsStColuna(st, ICMSST_);
        // The establishment is taken only with a known ICMS-ST, the same pairing the save writes.
        if (l.icmsSt != IcmsSt::Desconhecido) l.estabelecimento = texto(ESTABELECIMENTO_, estabelecimento);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// Either fact being NULL is enough to count an item. TIPO is not filtered, so 3 such items of one
// type and 2 of another in 202401 give a single entry with 5.
std::vector<MesSemFatos> itensSemFatos(int projeto, Competencia de, Competencia ate)
{
    Consulta q(QStringLiteral("select ANOMES, count(*) as N from QUIRANTO where PERICIA = :PERICIA "
                              "and ANOMES between :DE and :ATE and length(ANOMES) = 6 "
                              "and (ESTABELECIMENTO is null or ICMSST is null) group by ANOMES order by ANOMES"));
    q.bind(QStringLiteral("PERICIA"), projeto)
        .bind(QStringLiteral("DE"), de.anoMes())
        .bind(QStringLiteral("ATE"), ate.anoMes())
        .executa();
    std::vector<MesSemFatos> meses;
    while (q.proximo()) meses.push_back({q.texto(QStringLiteral("ANOMES")), q.valor(QStringLiteral("N")).toLongLong()});
    return meses;
}

// Order and uniqueness come from the grouped query behind itensSemFatos; the counts are dropped.
QStringList mesesParaReimportar(int projeto, Competencia de, Competencia ate)
{
    QStringList meses;
    for (const MesSemFatos &m : itensSemFatos(projeto, de, ate)) meses << m.anoMes;
    return meses;
}

bool projetoExiste(int projeto)
{
    Consulta q(QStringLiteral("select ID from PERICIA where ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    return q.proximo();
}
