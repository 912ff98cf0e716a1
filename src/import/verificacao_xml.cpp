#include "import/verificacao_xml.h"

#include "base/erro.h"
#include "import/leitura_documento.h"
#include "import/leitor_nfe.h"
#include "import/processamento_ordenado.h"
#include "import/situacao_nfe.h"
#include "import/tipo_documento.h"
#include "base/dialogos.h"
#include "base/formatos.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QThreadStorage>
#include <algorithm>
#include <QFileInfo>
#include <QSaveFile>
#include <unordered_map>

QString nomeProblema(ProblemaXml p)
{
    switch (p) {
    case ProblemaXml::Ok: return QStringLiteral("ok");
    case ProblemaXml::Cancelada: return QStringLiteral("cancelada");
    case ProblemaXml::Duplicada: return QStringLiteral("duplicada");
    case ProblemaXml::Denegada: return QStringLiteral("denegada");
    case ProblemaXml::Homologacao: return QStringLiteral("homologação");
    case ProblemaXml::SemProtocolo: return QStringLiteral("sem protocolo");
    case ProblemaXml::ItemSemNcm: return QStringLiteral("item sem NCM");
    case ProblemaXml::OutroModelo: return QStringLiteral("outro modelo");
    case ProblemaXml::Evento: return QStringLiteral("evento");
    case ProblemaXml::XmlInvalido: return QStringLiteral("XML inválido");
    }
    return {};
}

bool problemaDescartavel(ProblemaXml p)
{
    return p == ProblemaXml::Cancelada || p == ProblemaXml::Denegada || p == ProblemaXml::Duplicada;
}

namespace {

const QString CANCELAMENTO = QStringLiteral("110111");

struct ExameXml {
    enum Estado { Nota, Evento, OutroModelo, Invalido } estado = Invalido;
    QString modelo, numero, dhEmi;
    QString motivo;   // of Invalido
    bool semNcm = false;
    SituacaoDocumento situacao;
    TipoDocumento documento = TipoDocumento::Venda;
};

// The reader's reason without the path the row already shows:
// "XML inválido em P (posição N): motivo" gives "motivo (posição N)".
QString motivoDe(const QString &erro, const QString &caminho)
{
    const QString prefixo = QStringLiteral("XML inválido em ") + caminho + QStringLiteral(" (");
    if (erro.startsWith(prefixo)) {
        const qsizetype fim = erro.indexOf(QStringLiteral("): "), prefixo.size());
        if (fim > 0)
            return erro.mid(fim + 3) + QStringLiteral(" (") + erro.mid(prefixo.size(), fim - prefixo.size()) + u')';
    }
    QString m = erro;
    m.replace(u' ' + caminho, QString());
    return m;
}

struct ListasNos {
    std::vector<pugi::xml_node> ides, prods;
    CabecalhoDocumento cabecalho;
};

ExameXml examina(const QString &caminho, const std::string &raiz)
{
    ExameXml r;
    // kept by each thread from file to file, in Qt's per-thread storage as
    // DocumentoXml::daThread keeps its document
    static auto *listas = new QThreadStorage<ListasNos *>;
    if (!listas->hasLocalData()) listas->setLocalData(new ListasNos);
    ListasNos &l = *listas->localData();
    std::vector<pugi::xml_node> &ides = l.ides, &prods = l.prods;
    CabecalhoDocumento &cab = l.cabecalho;
    try {
        DocumentoXml &doc = DocumentoXml::daThread();
        if (doc.carrega(caminho) == DocumentoXml::Leitura::Vazio) {
            r.motivo = QStringLiteral("arquivo vazio");
            return r;
        }
        ides.clear();
        prods.clear();
        doc.elementos("ide", ides, "prod", prods);
        // A CF-e SAT coupon has dEmi (yyyymmdd) and nCFe.
        leCabecalho(doc.documento(), ides, leiauteDe(doc.documento()), cab);
        r.situacao = std::move(cab.situacao);
        // A CF-e cancellation carries an ide of its own.
        if (r.situacao.tipo == SituacaoDocumento::Tipo::Evento) {
            r.estado = ExameXml::Evento;
            return r;
        }
        if (ides.empty()) {
            r.motivo = QStringLiteral("não é NF-e, NFC-e, CF-e nem evento");
            return r;
        }
        // As the load and the import: every ide must have these, the last one counts.
        if (const char *f = cab.falta({CampoIde::Modelo, CampoIde::Data, CampoIde::Numero})) {
            r.estado = ExameXml::Invalido;
            r.motivo = QStringLiteral("elemento %1 não encontrado").arg(QString::fromLatin1(f));
            return r;
        }
        const IdeLido &ide = cab.ultimo();
        const std::string &mod = *ide.modelo;
        r.modelo = QString::fromUtf8(mod);
        r.numero = QString::fromUtf8(*ide.numero);
        r.dhEmi = QString::fromUtf8(*ide.data);
        const bool cupom = cab.leiaute == Leiaute::Cupom;
        if (cupom && ide.data->size() >= 8) {
            r.dhEmi = r.dhEmi.left(4) + u'-' + r.dhEmi.mid(4, 2) + u'-' + r.dhEmi.mid(6, 2) + r.dhEmi.mid(8);
        }
        if (cupom ? mod != "59" : (mod != "55" && mod != "65")) {
            r.estado = ExameXml::OutroModelo;
            return r;
        }
        r.estado = ExameXml::Nota;
        r.documento = tipoDoDocumento(cab.partes, prods, raiz);
        r.semNcm = std::any_of(prods.begin(), prods.end(), itemSemNcm);
    } catch (const Erro &e) {
        r.estado = ExameXml::Invalido;
        r.motivo = motivoDe(e.texto(), caminho);
    } catch (const std::exception &e) {
        r.estado = ExameXml::Invalido;
        r.motivo = QString::fromUtf8(e.what());
    }
    return r;
}

QString emissao(const QString &dhEmi)
{
    const QDate d = QDate::fromString(dhEmi.left(10), Qt::ISODate);
    return d.isValid() ? formatos::data(d) : dhEmi;
}

QString situacaoProtocolo(const SituacaoDocumento &s)
{
    if (s.dispensaProtocolo) return QStringLiteral("emitido pelo SAT");
    const int cStat = s.cStat;
    switch (classeProtocolo(cStat)) {
    case ClasseProtocolo::Nenhum: return QStringLiteral("sem protocolo");
    case ClasseProtocolo::Autorizada: return QStringLiteral("autorizada (%1)").arg(cStat);
    case ClasseProtocolo::Cancelada: return QStringLiteral("cancelada (%1)").arg(cStat);
    case ClasseProtocolo::Denegada: return QStringLiteral("denegada (%1)").arg(cStat);
    case ClasseProtocolo::Outra: break;
    }
    return QStringLiteral("não autorizada (%1)").arg(cStat);
}

QString situacaoEvento(const SituacaoDocumento &s)
{
    const QString tipo = QString::fromStdString(s.tpEvento);
    if (tipo == CANCELAMENTO) {
        return s.cancela.empty() ? QStringLiteral("cancelamento não registrado") : QStringLiteral("cancelamento");
    }
    if (tipo == QLatin1String("110110")) return QStringLiteral("carta de correção");
    return QStringLiteral("evento %1").arg(tipo);
}

void define(LinhaVerificacao &l, ProblemaXml tipo, const QString &problema = {})
{
    l.tipo = tipo;
    l.problema = problema.isEmpty() ? nomeProblema(tipo) : problema;
}

// The invoices of the folder and what the event files cancel, gathered in name order.
struct Notas {
    std::vector<SituacaoDocumento> situacoes;
    std::vector<int> linha;        // row of each invoice
    std::vector<bool> semNcm;
    std::unordered_set<std::string> canceladas;
    std::unordered_map<std::string, int> eventoDe;   // key -> row of the first event cancelling it
};

void decide(Notas &n, std::vector<LinhaVerificacao> &linhas)
{
    const std::vector<DecisaoSituacao> d = decideSituacoes(n.situacoes, n.canceladas);
    for (size_t i = 0; i < d.size(); ++i) {
        LinhaVerificacao &l = linhas[size_t(n.linha[i])];
        const SituacaoDocumento &s = n.situacoes[i];
        switch (d[i].situacao) {
        case Situacao::Duplicada:
            define(l, ProblemaXml::Duplicada,
                   QStringLiteral("duplicada de ") + linhas[size_t(n.linha[size_t(d[i].duplicadaDe)])].arquivo);
            break;
        case Situacao::Cancelada:
            if (d[i].cancelamento == OrigemCancelamento::Evento)
                define(l, ProblemaXml::Cancelada,
                       QStringLiteral("cancelada (evento em %1)").arg(linhas[size_t(n.eventoDe.at(s.chave))].arquivo));
            else if (d[i].cancelamento == OrigemCancelamento::NoArquivo)
                define(l, ProblemaXml::Cancelada, QStringLiteral("cancelada (evento no próprio arquivo)"));
            else
                define(l, ProblemaXml::Cancelada, QStringLiteral("cancelada (protocolo %1)").arg(s.cStat));
            break;
        case Situacao::Denegada: define(l, ProblemaXml::Denegada); break;
        case Situacao::Homologacao: define(l, ProblemaXml::Homologacao); break;
        // Both are imported: a missing NCM is the fault to fix first.
        case Situacao::SemProtocolo:
            define(l, n.semNcm[i] ? ProblemaXml::ItemSemNcm : ProblemaXml::SemProtocolo);
            break;
        case Situacao::Ok: define(l, n.semNcm[i] ? ProblemaXml::ItemSemNcm : ProblemaXml::Ok); break;
        }
    }
}

}

ResultadoVerificacao verificaPasta(const QString &pasta, const Execucao &ex, bool subpastas, const QString &cnpj)
{
    const std::string raiz = raizDaEmpresa(cnpj);
    ResultadoVerificacao res;
    if (pasta.isEmpty()) {
        mensagemSimples(textosImportacao::INFORME_PASTA);
        return res;
    }
    OpcoesPasta op;
    op.subpastas = subpastas;
    const QStringList arquivos = listaArquivosXml(pasta, op);
    if (arquivos.isEmpty()) {
        mensagemSimples(QStringLiteral("Nenhum arquivo XML na pasta %1.").arg(QDir::toNativeSeparators(pasta)));
        return res;
    }
    const int maximo = int(arquivos.size()) - 1;
    int posicao = 0;
    if (ex.progresso) ex.progresso(posicao, maximo);

    std::vector<LinhaVerificacao> &linhas = res.linhas;
    linhas.resize(size_t(arquivos.size()));
    Notas notas;
    OpcoesOrdenado ordem;
    ordem.threads = ex.threads;
    ordem.pulso = [&] {
        if (ex.progresso) ex.progresso(posicao, maximo);
        if (ex.pulso) ex.pulso();
    };
    processaEmOrdem<ExameXml>(
        int(arquivos.size()), [&](int i) { return examina(pasta + u'/' + arquivos[i], raiz); },
        [&](int i, ExameXml &r) {
            posicao = i;
            LinhaVerificacao &l = linhas[size_t(i)];
            l.arquivo = arquivos[i];
            l.modelo = r.modelo;
            l.numero = r.numero;
            l.emissao = emissao(r.dhEmi);
            l.chave = QString::fromStdString(r.situacao.chave);
            switch (r.estado) {
            case ExameXml::Invalido:
                define(l, ProblemaXml::XmlInvalido, QStringLiteral("XML inválido: ") + r.motivo);
                break;
            case ExameXml::OutroModelo: define(l, ProblemaXml::OutroModelo, QStringLiteral("modelo ") + r.modelo); break;
            case ExameXml::Evento:
                l.situacao = situacaoEvento(r.situacao);
                define(l, ProblemaXml::Evento);
                for (std::string &c : r.situacao.cancela) {
                    notas.eventoDe.emplace(c, i);
                    notas.canceladas.insert(std::move(c));
                }
                break;
            case ExameXml::Nota:
                l.situacao = situacaoProtocolo(r.situacao);
                l.documento = raiz.empty() ? QStringLiteral("não conferido") : textoTipo(r.documento);
                notas.linha.push_back(i);
                notas.semNcm.push_back(r.semNcm);
                notas.situacoes.push_back(std::move(r.situacao));
                break;
            }
            return true;
        },
        ordem);
    if (ex.progresso) ex.progresso(maximo, maximo);

    // Cancellations and kept copies may come later in name order: decided once all was read.
    decide(notas, linhas);
    for (const LinhaVerificacao &l : linhas) ++res.contagem[size_t(l.tipo)];
    return res;
}

QString resumoContagem(const ContagemProblemas &c, int arquivos)
{
    QStringList partes;
    for (int p = 0; p < N_PROBLEMAS; ++p)
        if (c[size_t(p)]) partes << QStringLiteral("%1 %2").arg(c[size_t(p)]).arg(nomeProblema(ProblemaXml(p)));
    return QStringLiteral("%1 arquivo(s)").arg(arquivos) + (partes.isEmpty() ? QString() : QStringLiteral(": ") + partes.join(QStringLiteral(", ")));
}

namespace {

void campoCsv(QString &saida, const QString &campo)
{
    const bool aspas = campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r');
    if (!aspas) {
        saida += campo;
        return;
    }
    saida += u'"';
    saida += QString(campo).replace(u'"', QStringLiteral("\"\""));
    saida += u'"';
}

}

QByteArray csvVerificacao(const std::vector<LinhaVerificacao> &linhas)
{
    QString texto = QStringLiteral("ARQUIVO;MODELO;CHAVE;NÚMERO;EMISSÃO;SITUAÇÃO;PROBLEMA;TIPO\r\n");
    texto.reserve(qsizetype(linhas.size()) * 160);
    for (const LinhaVerificacao &l : linhas) {
        const QString *campos[] = {&l.arquivo, &l.modelo, &l.chave,    &l.numero,
                                   &l.emissao, &l.situacao, &l.problema, &l.documento};
        bool primeiro = true;
        for (const QString *c : campos) {
            if (!primeiro) texto += u';';
            primeiro = false;
            campoCsv(texto, *c);
        }
        texto += QStringLiteral("\r\n");
    }
    // The mark makes spreadsheets read the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

void exportaCsv(const std::vector<LinhaVerificacao> &linhas, const QString &caminho)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(csvVerificacao(linhas)) < 0 || !f.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

namespace {

// "a.xml", then "a (2).xml", "a (3).xml"... the first name not taken in `pasta`.
QString nomeLivre(const QDir &pasta, const QString &nome)
{
    if (!QFileInfo::exists(pasta.filePath(nome))) return nome;
    const QFileInfo fi(nome);
    // completeBaseName keeps no folder: nome is a plain file name here.
    const QString base = fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    for (int n = 2;; ++n) {
        const QString outro = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!QFileInfo::exists(pasta.filePath(outro))) return outro;
    }
}

}

ResultadoMovimento moveParaDescartados(const QString &pasta, const std::vector<LinhaVerificacao> &linhas)
{
    ResultadoMovimento r;
    const QDir origem(pasta);
    const QString destino = origem.filePath(PASTA_DESCARTADOS);
    bool pastaPronta = false;
    for (const LinhaVerificacao &l : linhas) {
        if (!problemaDescartavel(l.tipo)) continue;
        if (!pastaPronta && !(pastaPronta = origem.mkpath(PASTA_DESCARTADOS) && QFileInfo(destino).isDir())) {
            throw Erro(QStringLiteral("Não foi possível criar a pasta %1. Nenhum arquivo foi movido.").arg(QDir::toNativeSeparators(destino)));
        }
        QFile f(origem.filePath(l.arquivo));
        if (!f.exists()) {
            r.falhas << l.arquivo + QStringLiteral(": o arquivo não existe mais");
            continue;
        }
        const QFileInfo relativo(l.arquivo);
        const QString subpasta = relativo.path() == u'.' ? QString() : relativo.path();
        const QDir dest(subpasta.isEmpty() ? destino : destino + u'/' + subpasta);
        if (!dest.exists() && !QDir(destino).mkpath(subpasta)) {
            r.falhas << l.arquivo + QStringLiteral(": não foi possível criar a pasta ") + dest.path();
            continue;
        }
        // rename refuses an existing target: a name taken meanwhile is not overwritten.
        if (f.rename(dest.filePath(nomeLivre(dest, relativo.fileName())))) ++r.movidos;
        else r.falhas << l.arquivo + QStringLiteral(": ") + f.errorString();
    }
    return r;
}

QString mensagemMovimento(const ResultadoMovimento &r, const QString &pasta)
{
    QString m = QStringLiteral("%1 arquivo(s) movido(s) para %2.").arg(r.movidos).arg(QDir::toNativeSeparators(QDir(pasta).filePath(PASTA_DESCARTADOS)));
    if (r.falhas.isEmpty()) return m;
    constexpr int MOSTRADAS = 10;
    m += QStringLiteral("\n%1 arquivo(s) não puderam ser movidos e ficaram na pasta:").arg(r.falhas.size());
    for (int i = 0; i < r.falhas.size() && i < MOSTRADAS; ++i) m += QStringLiteral("\n") + r.falhas[i];
    if (r.falhas.size() > MOSTRADAS) m += QStringLiteral("\n... e mais %1.").arg(r.falhas.size() - MOSTRADAS);
    return m;
}
