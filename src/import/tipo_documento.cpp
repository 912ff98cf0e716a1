/*
 * Classifies a document by comparing the CNPJ roots of its issuer and recipient with the
 * company's, using item CFOPs to tell returns from other entries and purchases. tipoDoDocumento
 * collects the CFOPs from the XML and classificaDocumento decides. The resulting kind then drives
 * which items are imported, the text shown and the counts. The remaining functions add up counts
 * and word the load's messages, each part appearing only when it has something to report.
 */
#include "import/tipo_documento.h"

#include "base/cnpj.h"
#include "import/leitor_nfe.h"

#include <QStringList>
#include <algorithm>

namespace {

bool em(std::string_view cfop, std::initializer_list<std::string_view> lista)
{
    return std::find(lista.begin(), lista.end(), cfop) != lista.end();
}

}

// Length alone decides: "12345678000195" gives "12345678", while an 11-digit CPF or an empty
// string comes back unchanged.
std::string raizDe(const std::string &documento)
{
    return documento.size() == 14 ? documento.substr(0, 8) : documento;
}

bool cfopDevolucaoPropria(std::string_view cfop)
{
    return em(cfop, {"1201", "1202", "1410", "1411", "2201", "2202", "2410", "2411"});
}

bool cfopDevolucaoCliente(std::string_view cfop)
{
    return em(cfop, {"5201", "5202", "5410", "5411", "6201", "6202", "6410", "6411"});
}

TipoDocumento classificaDocumento(const PartesDocumento &p, const std::string &raiz,
                                  const std::vector<std::string> &cfops)
{
    // Must come first: with an empty root, a document with no issuer would otherwise match it.
    if (raiz.empty()) return TipoDocumento::Venda;
    auto algum = [&](bool (*f)(std::string_view)) {
        return std::any_of(cfops.begin(), cfops.end(), [f](const std::string &c) { return f(c); });
    };
    // The issuer is tested before the recipient, so a transfer between two establishments of the
    // company is judged as its own document and not as a purchase.
    if (raizDe(p.emitente) == raiz) {
        if (!p.entrada) return TipoDocumento::Venda;
        // One return CFOP among the items makes the whole document a return; itemImportado later
        // drops the items that are not.
        return algum(cfopDevolucaoPropria) ? TipoDocumento::DevolucaoPropria : TipoDocumento::Entrada;
    }
    if (raizDe(p.destinatario) == raiz)
        return algum(cfopDevolucaoCliente) ? TipoDocumento::DevolucaoCliente : TipoDocumento::Compra;
    return TipoDocumento::OutroEmitente;
}

std::string raizDaEmpresa(const QString &cnpj) { return cnpj::raiz(cnpj).toStdString(); }

TipoDocumento tipoDoDocumento(const PartesDocumento &partes, const std::vector<pugi::xml_node> &prods,
                              const std::string &raiz, std::string *raizEmitente)
{
    // Set before the early return, so the issuers can still be told apart when no company is
    // known, as mensagemSemCnpj reports.
    if (raizEmitente) *raizEmitente = raizDe(partes.emitente);
    if (raiz.empty()) return TipoDocumento::Venda;
    std::vector<std::string> cfops;
    std::string cfop;
    for (pugi::xml_node prod : prods)
        if (xml::textoFilho(prod, "CFOP", cfop)) cfops.push_back(cfop);
    return classificaDocumento(partes, raiz, cfops);
}

bool tipoImportado(TipoDocumento t) { return t == TipoDocumento::Venda || tipoDevolucao(t); }

// The sales table applies only to sales. Returns use the fixed list of their side, so a 1202 item
// inside a customer's return is left out.
bool itemImportado(TipoDocumento t, const std::string &cfop, const std::unordered_set<std::string> &cfopsVenda)
{
    switch (t) {
    case TipoDocumento::Venda: return cfopsVenda.find(cfop) != cfopsVenda.end();
    case TipoDocumento::DevolucaoPropria: return cfopDevolucaoPropria(cfop);
    case TipoDocumento::DevolucaoCliente: return cfopDevolucaoCliente(cfop);
    default: return false;
    }
}

// Both return kinds share one text, so the side of a return cannot be recovered from it.
QString textoTipo(TipoDocumento t)
{
    switch (t) {
    case TipoDocumento::Venda: return QStringLiteral("venda");
    case TipoDocumento::DevolucaoPropria:
    case TipoDocumento::DevolucaoCliente: return QStringLiteral("devolução de venda");
    case TipoDocumento::Compra: return QStringLiteral("compra");
    case TipoDocumento::OutroEmitente: return QStringLiteral("outro emitente");
    case TipoDocumento::Entrada: return QStringLiteral("entrada");
    }
    return {};
}

// Sales are not counted, which is why a load made only of sales yields an empty message.
void ContagemTipos::conta(TipoDocumento t)
{
    switch (t) {
    case TipoDocumento::Compra: ++compras; break;
    case TipoDocumento::OutroEmitente: ++outroEmitente; break;
    case TipoDocumento::Entrada: ++entradas; break;
    case TipoDocumento::DevolucaoPropria:
    case TipoDocumento::DevolucaoCliente: ++devolucoes; break;
    case TipoDocumento::Venda: break;
    }
}

// Returns get a sentence of their own because, unlike the other three kinds, they are imported.
QString mensagemTipos(const ContagemTipos &c)
{
    QStringList fora;
    if (c.compras) fora << QStringLiteral("%1 nota(s) de compra (a empresa é a destinatária)").arg(c.compras);
    if (c.outroEmitente) fora << QStringLiteral("%1 de outro emitente").arg(c.outroEmitente);
    if (c.entradas) fora << QStringLiteral("%1 de entrada emitida(s) pela empresa que não são devolução").arg(c.entradas);
    QString m;
    if (!fora.isEmpty()) {
        m = QStringLiteral("Não são vendas da empresa e não serão importadas: ") + fora.join(QStringLiteral(", "))
            + u'.';
    }
    if (c.devolucoes) {
        if (!m.isEmpty()) m += u' ';
        m += QStringLiteral("%1 devolução(ões) de venda: os itens entram com valor negativo, no mês da devolução.")
                 .arg(c.devolucoes);
    }
    return m;
}

QString mensagemSemCnpj(int raizesEmitentes)
{
    return QStringLiteral("O projeto não tem o CNPJ da empresa: os emitentes das notas não foram conferidos e todas "
                          "contam como vendas dela; a pasta tem notas de %1 emitente(s) diferente(s) (raiz do CNPJ). "
                          "Informe o CNPJ em \"Dados Básicos\" para deixar de fora as compras e as notas de outras "
                          "empresas e deduzir as devoluções.")
        .arg(raizesEmitentes);
}

// A CFOP missing from `total` starts at zero, so 5101 with 3 in one part and 5 in another ends at
// 8.
void somaCfops(ContagemCfop &total, const ContagemCfop &parte)
{
    for (const auto &[cfop, n] : parte) total[cfop] += n;
}

QString mensagemCfopsFora(const ContagemCfop &c)
{
    if (c.empty()) return {};
    std::vector<std::pair<std::string, int>> v(c.begin(), c.end());
    // The map supplies the CFOPs in ascending order and the stable sort keeps that order among
    // ties: 5101 (4), 5152 (8), 5910 (4) becomes 5152, 5101, 5910, with a total of 16.
    std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    int total = 0;
    QStringList partes;
    for (const auto &[cfop, n] : v) {
        total += n;
        partes << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(cfop.data(), qsizetype(cfop.size()))).arg(n);
    }
    return QStringLiteral("%1 item(ns) com CFOP fora da tabela de vendas: ").arg(total) + partes.join(QStringLiteral(", "));
}
