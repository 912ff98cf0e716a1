#include "import/situacao_nfe.h"

#include "base/cnpj.h"
#include "import/leitor_nfe.h"

#include <cstring>
#include <unordered_map>

namespace {

const char *const CANCELAMENTO = "110111";

std::string textoDe(pugi::xml_node no, const char *nome)
{
    std::string s;
    xml::textoFilho(no, nome, s);
    return s;
}

int numero(const std::string &t)
{
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
        if (v > 100000) return 0;
    }
    return v;
}

// The issuer's CNPJ inside the key may hold letters (alphanumeric CNPJ).
bool chaveValida(const std::string &c) { return cnpj::chaveAcesso(c); }

// Event statuses that register it: 135 linked, 136 registered without link,
// 155 cancellation after the deadline.
bool eventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// A registered cancellation inside `infEvento` of a retEvento: its key, or empty.
std::string cancelamentoRegistrado(pugi::xml_node retEvento)
{
    const pugi::xml_node inf = xml::filho(retEvento, "infEvento");
    if (!inf || textoDe(inf, "tpEvento") != CANCELAMENTO || !eventoRegistrado(numero(textoDe(inf, "cStat"))))
        return {};
    return textoDe(inf, "chNFe");
}

void leNota(pugi::xml_node nfe, pugi::xml_node proc, SituacaoDocumento &s)
{
    s.tipo = SituacaoDocumento::Tipo::Nota;
    const pugi::xml_node inf = xml::filho(nfe, "infNFe");
    std::string id = inf.attribute("Id").value();
    if (id.rfind("NFe", 0) == 0) id.erase(0, 3);
    if (chaveValida(id)) s.chave = id;
    s.homologacao = textoDe(xml::filho(inf, "ide"), "tpAmb") == "2";
    if (!proc) return;
    const pugi::xml_node prot = xml::filho(xml::filho(proc, "protNFe"), "infProt");
    if (prot) {
        s.cStat = numero(textoDe(prot, "cStat"));
        if (s.chave.empty()) {
            const std::string ch = textoDe(prot, "chNFe");
            if (chaveValida(ch)) s.chave = ch;
        }
    }
    // Systems append the cancellation's answer to the invoice's own file.
    for (pugi::xml_node r = proc.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || std::strcmp(r.name(), "retEvento") != 0) continue;
        const std::string ch = cancelamentoRegistrado(r);
        if (!ch.empty() && (ch == s.chave || s.chave.empty())) s.canceladaNoArquivo = true;
    }
}

// CF-e SAT: infCFe/@Id and chCanc are "CFe" + the 44 digits of the key.
std::string chaveCfe(const char *atributo)
{
    std::string ch = atributo;
    if (ch.rfind("CFe", 0) == 0) ch.erase(0, 3);
    return chaveValida(ch) ? ch : std::string();
}

}

SituacaoDocumento leSituacao(const pugi::xml_document &doc)
{
    SituacaoDocumento s;
    const pugi::xml_node raiz = doc.document_element();
    const char *nome = raiz.name();
    if (std::strcmp(nome, "nfeProc") == 0) {
        leNota(xml::filho(raiz, "NFe"), raiz, s);
    } else if (std::strcmp(nome, "NFe") == 0) {
        leNota(raiz, {}, s);
    } else if (std::strcmp(nome, "procEventoNFe") == 0 || std::strcmp(nome, "evento") == 0) {
        // Only a cancellation the authority registered cancels: a bare request
        // (no retEvento) or another event type does not.
        s.tipo = SituacaoDocumento::Tipo::Evento;
        const pugi::xml_node evento = std::strcmp(nome, "evento") == 0 ? raiz : xml::filho(raiz, "evento");
        const pugi::xml_node inf = xml::filho(evento, "infEvento");
        const std::string ch = cancelamentoRegistrado(xml::filho(raiz, "retEvento"));
        s.tpEvento = textoDe(inf, "tpEvento");
        s.chave = textoDe(inf, "chNFe");
        if (s.tpEvento == CANCELAMENTO && !ch.empty()) s.cancela.push_back(ch);
    } else if (std::strcmp(nome, "CFe") == 0) {
        s.tipo = SituacaoDocumento::Tipo::Nota;
        s.dispensaProtocolo = true;
        const pugi::xml_node inf = xml::filho(raiz, "infCFe");
        s.chave = chaveCfe(inf.attribute("Id").value());
        s.homologacao = textoDe(xml::filho(inf, "ide"), "tpAmb") == "2";
    } else if (std::strcmp(nome, "CFeCanc") == 0) {
        // Issued by the SAT itself: the file is the cancellation, nothing to register.
        s.tipo = SituacaoDocumento::Tipo::Evento;
        s.tpEvento = CANCELAMENTO;
        s.chave = chaveCfe(xml::filho(raiz, "infCFe").attribute("chCanc").value());
        if (!s.chave.empty()) s.cancela.push_back(s.chave);
    } else if (std::strcmp(nome, "procCancNFe") == 0 || std::strcmp(nome, "cancNFe") == 0) {
        // The cancellation of the layouts before events.
        s.tipo = SituacaoDocumento::Tipo::Evento;
        const pugi::xml_node canc = std::strcmp(nome, "cancNFe") == 0 ? raiz : xml::filho(raiz, "cancNFe");
        const std::string ch = textoDe(xml::filho(canc, "infCanc"), "chNFe");
        s.tpEvento = CANCELAMENTO;
        s.chave = ch;
        const pugi::xml_node ret = xml::filho(xml::filho(raiz, "retCancNFe"), "infCanc");
        const int cStat = ret ? numero(textoDe(ret, "cStat")) : 101;
        if (!ch.empty() && classeProtocolo(cStat) == ClasseProtocolo::Cancelada) s.cancela.push_back(ch);
    }
    return s;
}

QString textoSituacao(Situacao s)
{
    switch (s) {
    case Situacao::Ok: return QStringLiteral("ok");
    case Situacao::SemProtocolo: return QStringLiteral("sem protocolo");
    case Situacao::Cancelada: return QStringLiteral("cancelada");
    case Situacao::Denegada: return QStringLiteral("denegada");
    case Situacao::Homologacao: return QStringLiteral("homologação");
    case Situacao::Duplicada: return QStringLiteral("duplicada");
    }
    return {};
}

bool situacaoExcluida(Situacao s) { return s != Situacao::Ok && s != Situacao::SemProtocolo; }

bool situacaoExcluida(const QString &texto)
{
    return texto == textoSituacao(Situacao::Cancelada) || texto == textoSituacao(Situacao::Denegada)
        || texto == textoSituacao(Situacao::Homologacao) || texto == textoSituacao(Situacao::Duplicada);
}

ClasseProtocolo classeProtocolo(int cStat)
{
    switch (cStat) {
    case 0: return ClasseProtocolo::Nenhum;
    case 100:
    case 150: return ClasseProtocolo::Autorizada;
    case 101:
    case 151:
    case 155: return ClasseProtocolo::Cancelada;
    case 110:
    case 301:
    case 302:
    case 303: return ClasseProtocolo::Denegada;
    default: return ClasseProtocolo::Outra;
    }
}

namespace {

DecisaoSituacao situacaoDaNota(const SituacaoDocumento &n, const std::unordered_set<std::string> &canceladas)
{
    const ClasseProtocolo protocolo = classeProtocolo(n.cStat);
    if (n.canceladaNoArquivo) return {Situacao::Cancelada, -1, OrigemCancelamento::NoArquivo};
    if (protocolo == ClasseProtocolo::Cancelada) return {Situacao::Cancelada, -1, OrigemCancelamento::Protocolo};
    if (!n.chave.empty() && canceladas.count(n.chave)) return {Situacao::Cancelada, -1, OrigemCancelamento::Evento};
    if (protocolo == ClasseProtocolo::Denegada) return {Situacao::Denegada};
    if (n.homologacao) return {Situacao::Homologacao};
    if (protocolo != ClasseProtocolo::Autorizada && !n.dispensaProtocolo) return {Situacao::SemProtocolo};
    return {};
}

}

std::vector<DecisaoSituacao> decideSituacoes(const std::vector<SituacaoDocumento> &notas,
                                             const std::unordered_set<std::string> &canceladas)
{
    std::vector<DecisaoSituacao> r(notas.size());
    // Per key, the copy kept so far.
    std::unordered_map<std::string, int> mantida;
    for (int i = 0; i < int(notas.size()); ++i) {
        const SituacaoDocumento &n = notas[size_t(i)];
        if (n.chave.empty()) continue;
        auto [it, nova] = mantida.emplace(n.chave, i);
        if (nova) continue;
        const int atual = it->second;
        if (notas[size_t(atual)].cStat == 0 && n.cStat != 0) {
            // The authorised copy wins over a bare one found earlier.
            r[size_t(atual)] = {Situacao::Duplicada, i};
            it->second = i;
        } else {
            r[size_t(i)] = {Situacao::Duplicada, atual};
        }
    }
    // A bare copy first seen may point at another dropped copy: point every
    // duplicate at the copy finally kept.
    for (int i = 0; i < int(notas.size()); ++i) {
        const SituacaoDocumento &n = notas[size_t(i)];
        if (r[size_t(i)].situacao == Situacao::Duplicada) r[size_t(i)].duplicadaDe = mantida[n.chave];
        else r[size_t(i)] = situacaoDaNota(n, canceladas);
    }
    return r;
}

void ContagemSituacoes::conta(Situacao s)
{
    switch (s) {
    case Situacao::Cancelada: ++canceladas; break;
    case Situacao::Denegada: ++denegadas; break;
    case Situacao::Homologacao: ++homologacao; break;
    case Situacao::Duplicada: ++duplicadas; break;
    case Situacao::SemProtocolo: ++semProtocolo; break;
    case Situacao::Ok: break;
    }
}

QString mensagemSituacoes(const ContagemSituacoes &c)
{
    QString m;
    if (c.canceladas || c.denegadas || c.homologacao || c.duplicadas) {
        m = QStringLiteral("%1 documento(s) cancelado(s), %2 denegado(s), %3 de homologação e %4 duplicado(s) "
                           "não serão importados.")
                .arg(c.canceladas)
                .arg(c.denegadas)
                .arg(c.homologacao)
                .arg(c.duplicadas);
    }
    if (c.semProtocolo) {
        if (!m.isEmpty()) m += u' ';
        m += QStringLiteral("%1 documento(s) sem protocolo de autorização serão importados: "
                            "podem não ser notas válidas.")
                 .arg(c.semProtocolo);
    }
    return m;
}

QString marcaSituacoes(std::vector<ArquivoAceito> &aceitos, const std::vector<SituacaoDocumento> &documentos,
                       const std::unordered_set<std::string> &canceladas)
{
    const std::vector<DecisaoSituacao> d = decideSituacoes(documentos, canceladas);
    ContagemSituacoes c;
    for (size_t i = 0; i < d.size() && i < aceitos.size(); ++i) {
        aceitos[i].situacao = textoSituacao(d[i].situacao);
        c.conta(d[i].situacao);
    }
    return mensagemSituacoes(c);
}
