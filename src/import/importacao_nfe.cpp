#include "import/importacao_nfe.h"

#include "base/erro.h"
#include "app/u_dm.h"
#include "import/campos_xml.h"
#include "import/cupom_sat.h"
#include "import/entradas_zip.h"
#include "import/icms_st.h"
#include "import/leitor_nfe.h"
#include "import/processamento_ordenado.h"
#include "import/situacao_nfe.h"
#include "import/subpastas.h"
#include "import/tipo_documento.h"
#include "base/decimal.h"
#include "base/dialogos.h"
#include "base/texto.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

RegraModelo regraNfe()
{
    return {QStringLiteral("55"), true, QStringLiteral("Não existe arquivos modelo 55"),
            QStringLiteral("Arquivo diferente do modelo do 55(nfe), reveja o processo.")};
}

RegraModelo regraNfce()
{
    return {QStringLiteral("65"), false, QStringLiteral("Não existe arquivos modelo 65"),
            QStringLiteral("Arquivo diferente do modelo do 65(nfc-e), reveja o processo.")};
}

RegraModelo regraCfe()
{
    RegraModelo r{QStringLiteral("59"), false, QStringLiteral("Não existe arquivos modelo 59"),
                  QStringLiteral("Arquivo diferente do modelo do 59(cf-e), reveja o processo.")};
    r.cupom = true;
    return r;
}

using namespace camposXml;

namespace {

const char *const NOME_IDE = "ide";

Leiaute leiauteDa(const RegraModelo &regra) { return regra.cupom ? Leiaute::Cupom : Leiaute::Nota; }

// --- what the load keeps for the import ---

// A file's record, its CFOP codes numbered in `codigos`; the calling thread
// numbers them again in the load's one list.
struct LeituraArquivo {
    LidosDaCarga::Arquivo arquivo;
    std::vector<std::string> codigos;
};

// The text of the error `f` stops with, as the import reports it; none when it
// goes through.
template <class F>
std::optional<QString> falhaDe(F &&f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e.texto();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// What the import takes of a document, in the import's order so that each
// failure kept is the one it meets first: the date and number of every ide (the
// last wins), the model of the last, then each product line; a line's fields are
// only read for sales CFOPs, so their failure counts only there.
void leDocumento(const CabecalhoDocumento &cab, const std::vector<pugi::xml_node> &prods, const RegraModelo &regra,
                 const std::string &modelo, const QString &caminho, LeituraArquivo &r)
{
    LidosDaCarga::Arquivo &a = r.arquivo;
    const std::optional<QString> falha = falhaDe([&] {
        if (const char *f = cab.falta({CampoIde::Data, CampoIde::Numero})) faltaElemento(f, caminho);
        const IdeLido &ide = cab.ultimo();
        if (!ide.modelo) faltaElemento(cab.nome(CampoIde::Modelo), caminho);
        if (*ide.modelo != modelo) {
            a.modeloDiferente = true;
            return;
        }
        a.anoMes = leAnoMes(*ide.data, cab.posicaoMes(), cab.nome(CampoIde::Data), caminho);
        a.numero = QString::fromUtf8(*ide.numero);
        a.emitente = cab.partes.emitente;
        a.destinatario = cab.partes.destinatario;
    });
    if (falha) {
        a.falha = true;
        a.erros.push_back(*falha);
    }
    if (a.falha || a.modeloDiferente) return;

    a.produtos.reserve(prods.size());
    std::string cfop;
    ItemDocumento item;
    for (pugi::xml_node prod : prods) {
        LidosDaCarga::Produto p;
        if (const std::optional<QString> semCfop = falhaDe([&] { cfop = textoObrigatorio(prod, "CFOP", caminho); })) {
            p.erro = qint32(a.erros.size());
            a.erros.push_back(*semCfop);
            a.produtos.push_back(p);
            break;   // the import never gets past it
        }
        const auto codigo = std::find(r.codigos.begin(), r.codigos.end(), cfop);
        p.cfop = qint32(codigo - r.codigos.begin());
        if (codigo == r.codigos.end()) r.codigos.push_back(cfop);
        const std::optional<QString> ruim =
            falhaDe([&] { leItem(prod, cab.leiaute, regra.somaAcrescimos, caminho, item); });
        if (ruim) {
            p.erro = qint32(a.erros.size());
            a.erros.push_back(*ruim);
        } else {
            p.valor = item.valor;
            p.icmsSt = item.icmsSt;
            p.inicio = a.textos.size();
            p.nCodigo = item.codigo.size();
            p.nDescricao = item.descricao.size();
            p.nNcm = item.ncm.size();
            a.textos += item.codigo;
            a.textos += item.descricao;
            a.textos += item.ncm;
        }
        a.produtos.push_back(p);
    }
    // Kept until the import: no room to spare.
    a.produtos.shrink_to_fit();
    a.textos.shrink_to_fit();
}

// --- load ---

struct ExameArquivo {
    enum Estado { Vazio, Aceito, Recusado, Falha } estado = Recusado;
    QString competencia;
    SituacaoDocumento situacao;
    QString erroZip;   // the archive's own message when it could not be read
    cupomSat::Conferencia conferencia;
    TipoDocumento tipo = TipoDocumento::Venda;
    std::string raizEmitente;
    LeituraArquivo leitura;   // of an accepted file
};

// The load's verdict on a header: every ide needs its mod, and its date when it
// is of the model; the last one decides. A coupon is listed only when it is a
// sale (a cancellation carries an ide of model 59 too).
ExameArquivo::Estado estadoNaCarga(const CabecalhoDocumento &cab, const pugi::xml_document &doc, const RegraModelo &regra,
                                   const std::string &modelo)
{
    if (regra.cupom && leiauteDe(doc) != Leiaute::Cupom) return ExameArquivo::Recusado;
    for (const IdeLido &ide : cab.ides)
        if (!ide.modelo || (*ide.modelo == modelo && !ide.data)) return ExameArquivo::Falha;
    return !cab.ides.empty() && *cab.ultimo().modelo == modelo ? ExameArquivo::Aceito : ExameArquivo::Recusado;
}

ExameArquivo examinaArquivo(LeitorPasta &leitor, const QString &arquivo, const RegraModelo &regra,
                            const std::string &modelo, const std::string &raiz)
{
    ExameArquivo r;
    try {
        // Looked at before the read: a change while it is read makes the import read it again.
        plataforma::Assinatura assinatura;
        const bool assinado = leitor.assinatura(arquivo, assinatura);
        DocumentoXml &doc = DocumentoXml::daThread();
        if (leitor.carrega(doc, arquivo) == DocumentoXml::Leitura::Vazio) {
            r.estado = ExameArquivo::Vazio;
            return r;
        }
        const QString caminho = leitor.caminho(arquivo);
        // The product lines also go to the record the import works from.
        std::vector<pugi::xml_node> ides, prods;
        doc.elementos(NOME_IDE, ides, "prod", prods);
        CabecalhoDocumento cab;
        leCabecalho(doc.documento(), ides, leiauteDa(regra), cab);
        r.estado = estadoNaCarga(cab, doc.documento(), regra, modelo);
        if (r.estado == ExameArquivo::Falha) return r;
        if (r.estado == ExameArquivo::Aceito) {
            r.competencia = cab.competencia();
            if (regra.cupom) r.conferencia = cupomSat::confere(doc.documento(), prods);
            r.tipo = tipoDoDocumento(cab.partes, prods, raiz, &r.raizEmitente);
        }
        r.situacao = std::move(cab.situacao);
        if (r.estado == ExameArquivo::Aceito && assinado) {
            // Whatever the record cannot hold is left to the import's own read.
            try {
                leDocumento(cab, prods, regra, modelo, caminho, r.leitura);
                r.leitura.arquivo.assinatura = assinatura;
                r.leitura.arquivo.lido = true;
            } catch (...) {
                r.leitura = {};
            }
        }
    } catch (const ErroZip &e) {
        r.estado = ExameArquivo::Falha;
        r.erroZip = e.texto();
    } catch (...) {
        r.estado = ExameArquivo::Falha;
    }
    return r;
}

// --- import ---

struct ItensArquivo {
    std::vector<LinhaItem> linhas;
    enum Estado { Ok, ModeloDiferente, Falha } estado = Ok;
    QString erro;
    ContagemCfop fora;   // items left out for their CFOP
};

// The rows of a file as read, as the import makes them of a document of kind
// `tipo`: its items of the CFOPs it takes (`codigos` names the read codes), a
// return's negative (NF-e); the others counted in `r.fora`.
void emite(const LidosDaCarga::Arquivo &a, const std::vector<std::string> &codigos, const ConjuntoCfop &cfops,
           TipoDocumento tipo, bool cupom, const QString &arquivo, ItensArquivo &r)
{
    if (a.falha) {
        r.estado = ItensArquivo::Falha;
        r.erro = a.erros.front();
        return;
    }
    if (a.modeloDiferente) {
        r.estado = ItensArquivo::ModeloDiferente;
        return;
    }
    // A return's items are deducted: they enter negative, in the return's month.
    const bool devolucao = !cupom && tipoDevolucao(tipo);
    // One text for every row of the document.
    const QString estabelecimento = QString::fromStdString(icmsSt::estabelecimento(a.emitente, a.destinatario, tipo));
    for (const LidosDaCarga::Produto &p : a.produtos) {
        if (p.cfop >= 0) {
            const std::string &cfop = codigos[size_t(p.cfop)];
            if (!itemImportado(tipo, cfop, cfops)) {
                ++r.fora[cfop];
                continue;
            }
        }
        if (p.erro >= 0) {
            r.estado = ItensArquivo::Falha;
            r.erro = a.erros[size_t(p.erro)];
            return;
        }
        const char *texto = a.textos.data() + p.inicio;
        LinhaItem l;
        l.codigo = QString::fromUtf8(texto, qsizetype(p.nCodigo));
        texto += p.nCodigo;
        l.descricao = QString::fromUtf8(texto, qsizetype(p.nDescricao));
        texto += p.nDescricao;
        l.ncm = QString::fromUtf8(texto, qsizetype(p.nNcm));
        l.valor = devolucao ? -p.valor : p.valor;
        l.anoMes = a.anoMes;
        l.chave = arquivo;
        l.numero = a.numero;
        l.estabelecimento = estabelecimento;
        l.icmsSt = p.icmsSt;
        r.linhas.push_back(std::move(l));
    }
}

void extraiItens(LeitorPasta &leitor, const QString &arquivo, const RegraModelo &regra,
                 const std::string &modelo, const ConjuntoCfop &cfops, TipoDocumento tipo, ItensArquivo &r)
{
    DocumentoXml &doc = DocumentoXml::daThread();
    const QString caminho = leitor.caminho(arquivo);
    if (leitor.carrega(doc, arquivo) == DocumentoXml::Leitura::Vazio)
        throw Erro(QStringLiteral("XML inválido em ") + caminho + QStringLiteral(": arquivo vazio"));
    std::vector<pugi::xml_node> ides, prods;
    doc.elementos(NOME_IDE, ides, "prod", prods);
    if (ides.empty()) faltaElemento(NOME_IDE, caminho);
    CabecalhoDocumento cab;
    leCabecalho(doc.documento(), ides, leiauteDa(regra), cab);
    LeituraArquivo lido;
    leDocumento(cab, prods, regra, modelo, caminho, lido);
    emite(lido.arquivo, lido.codigos, cfops, tipo, regra.cupom, arquivo, r);
}

// From what the load read while the file is as it was then; else read again.
ItensArquivo importaArquivo(LeitorPasta &leitor, const QString &arquivo, const RegraModelo &regra,
                            const std::string &modelo, const ConjuntoCfop &cfops, TipoDocumento tipo,
                            LidosDaCarga::Arquivo *lido, const std::vector<std::string> *codigos)
{
    ItensArquivo r;
    // Rows read before a failure are kept: they were already in the list when
    // the failing line was reached.
    const std::optional<QString> falha = falhaDe([&] {
        plataforma::Assinatura agora;
        if (lido && lido->lido && leitor.assinatura(arquivo, agora) && agora == lido->assinatura) {
            emite(*lido, *codigos, cfops, tipo, regra.cupom, arquivo, r);
            // The rows now hold what it kept.
            *lido = {};
        } else {
            extraiItens(leitor, arquivo, regra, modelo, cfops, tipo, r);
        }
    });
    if (falha) {
        r.estado = ItensArquivo::Falha;
        r.erro = *falha;
    }
    return r;
}

// Items without NCM and coupons whose items do not add up, of the coupons that
// will be imported; these get the situação that says so.
QString confereCupons(std::vector<ArquivoAceito> &aceitos, const std::vector<cupomSat::Conferencia> &c)
{
    int semNcm = 0, somas = 0;
    for (size_t i = 0; i < aceitos.size() && i < c.size(); ++i) {
        if (situacaoExcluida(aceitos[i].situacao) || !tipoImportado(aceitos[i].tipo)) continue;
        semNcm += c[i].itensSemNcm;
        if (c[i].somaDiferente) {
            ++somas;
            aceitos[i].situacao = cupomSat::situacaoSomaDiferente();
        }
    }
    return cupomSat::mensagemConferencia(semNcm, somas);
}

OpcoesOrdenado opcoesDe(const Execucao &ex, const std::function<void()> &pulso)
{
    OpcoesOrdenado op;
    op.threads = ex.threads;
    op.pulso = pulso;
    return op;
}

}

QStringList listaArquivosXml(const QString &pasta, const OpcoesPasta &op)
{
    if (pasta.isEmpty()) return {};
    // Name filters of QDir ignore letter case unless asked otherwise.
    QStringList arquivos = op.subpastas ? listaArquivosXmlComSubpastas(pasta)
                                        : QDir(pasta).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (op.zip) {
        // Entries fall among the files by name, "a.zip/..." right after "a.xml".
        arquivos += listaEntradasZip(pasta, op.subpastas);
        arquivos.sort(Qt::CaseSensitive);
    }
    return arquivos;
}

namespace {

// After the statuses: the kind of each document still in, its "situação" when
// it is no sale, and the load's line on them.
QString marcaTipos(std::vector<ArquivoAceito> &aceitos)
{
    ContagemTipos c;
    for (ArquivoAceito &a : aceitos) {
        if (situacaoExcluida(a.situacao)) continue;
        c.conta(a.tipo);
        if (!tipoImportado(a.tipo)) {
            a.situacao = textoTipo(a.tipo);
        } else if (tipoDevolucao(a.tipo)) {
            a.situacao = a.situacao == textoSituacao(Situacao::Ok)
                             ? textoTipo(a.tipo)
                             : textoTipo(a.tipo) + QStringLiteral(" (") + a.situacao + u')';
        }
    }
    return mensagemTipos(c);
}

// What the load gathers of the files in name order, beside the accepted rows:
// the statuses and sums to decide once every file was seen, and the records
// the import takes.
struct RecolhaCarga {
    std::vector<SituacaoDocumento> documentos;          // of each accepted file
    std::vector<cupomSat::Conferencia> conferencias;    // of each accepted file
    std::unordered_set<std::string> canceladas;
    std::unordered_set<std::string> raizesEmitentes;
    std::shared_ptr<LidosDaCarga> lidos = std::make_shared<LidosDaCarga>();
    std::unordered_map<std::string, int> numeroDoCfop;
    std::vector<int> numeros;

    RecolhaCarga(const RegraModelo &regra, qsizetype arquivos)
    {
        lidos->modelo = regra.modelo;
        lidos->somaAcrescimos = regra.somaAcrescimos;
        lidos->cupom = regra.cupom;
        lidos->arquivos.reserve(size_t(arquivos));
        documentos.reserve(size_t(arquivos));
    }

    // An examined file that did not fail; the accepted ones become rows of `pendentes`.
    void recebe(const QString &arquivo, ExameArquivo &r, std::vector<ArquivoAceito> &pendentes)
    {
        for (std::string &c : r.situacao.cancela) canceladas.insert(std::move(c));
        if (r.estado != ExameArquivo::Aceito) return;
        pendentes.push_back({arquivo, textoSituacao(Situacao::Ok), std::move(r.competencia),
                             QString::fromStdString(r.situacao.chave), r.tipo});
        if (!r.raizEmitente.empty()) raizesEmitentes.insert(std::move(r.raizEmitente));
        documentos.push_back(std::move(r.situacao));
        conferencias.push_back(r.conferencia);
        guarda(r.leitura);
    }

    // The file's own numbering of its CFOP codes into the load's.
    void guarda(LeituraArquivo &l)
    {
        numeros.clear();
        for (std::string &c : l.codigos) {
            const auto [it, novo] = numeroDoCfop.try_emplace(c, int(lidos->cfops.size()));
            if (novo) lidos->cfops.push_back(std::move(c));
            numeros.push_back(it->second);
        }
        for (LidosDaCarga::Produto &p : l.arquivo.produtos)
            if (p.cfop >= 0) p.cfop = numeros[size_t(p.cfop)];
        lidos->arquivos.push_back(std::move(l.arquivo));
    }
};

// Cancellations and copies may come later in name order than the invoice: the
// status, the kind (with the company's root) and a coupon's sums are marked
// once every file was seen. The load's line on them; empty for none.
QString marcaCarga(ModeloArquivos &aceitos, const RecolhaCarga &recolha, const RegraModelo &regra,
                   const std::string &raiz)
{
    std::vector<ArquivoAceito> marcados = aceitos.linhas();
    QString contagem = marcaSituacoes(marcados, recolha.documentos, recolha.canceladas);
    const QString tipos = raiz.empty() ? QString() : marcaTipos(marcados);
    const QString conferencia = regra.cupom ? confereCupons(marcados, recolha.conferencias) : QString();
    if (!contagem.isEmpty() || !tipos.isEmpty() || !conferencia.isEmpty()) aceitos.substitui(marcados);
    for (const QString &m : {tipos, conferencia})
        if (!m.isEmpty()) contagem += (contagem.isEmpty() ? QString() : QStringLiteral(" ")) + m;
    return contagem;
}

}

void carregaPasta(const QString &pasta, const RegraModelo &regra, ModeloArquivos &aceitos,
                  const Execucao &ex, const OpcoesPasta &op, const QString &cnpj)
{
    if (pasta.isEmpty()) {
        mensagemSimples(textosImportacao::INFORME_PASTA);
        return;
    }
    aceitos.limpa();
    const QStringList arquivos = listaArquivosXml(pasta, op);
    aceitos.inicia(pasta, op, int(arquivos.size()), cnpj);
    const std::string raiz = raizDaEmpresa(cnpj);
    const int maximo = int(arquivos.size()) - 1;
    int posicao = 0;
    if (ex.progresso) ex.progresso(posicao, maximo);

    const std::string modelo = regra.modelo.toStdString();
    std::vector<ArquivoAceito> pendentes;
    auto entrega = [&] {
        aceitos.acrescenta(pendentes);
        if (ex.progresso) ex.progresso(posicao, maximo);
    };
    auto pulso = [&] {
        entrega();
        if (ex.pulso) ex.pulso();
    };

    RecolhaCarga recolha(regra, arquivos.size());
    LeitorPasta leitor(pasta);
    QString falha;
    processaEmOrdem<ExameArquivo>(
        int(arquivos.size()),
        [&](int i) { return examinaArquivo(leitor, arquivos[i], regra, modelo, raiz); },
        [&](int i, ExameArquivo &r) {
            posicao = i;
            if (r.estado == ExameArquivo::Falha) {
                falha = !r.erroZip.isEmpty() ? r.erroZip : textosImportacao::ERRO_ARQUIVO + leitor.caminho(arquivos[i]);
                return false;
            }
            recolha.recebe(arquivos[i], r, pendentes);
            return true;
        },
        opcoesDe(ex, pulso));
    entrega();
    aceitos.guardaLidos(std::move(recolha.lidos));
    const QString contagem = marcaCarga(aceitos, recolha, regra, raiz);

    if (!falha.isEmpty()) mensagemSimples(falha);
    // Documents without any issuer identification leave nothing to check.
    if (raiz.empty() && !recolha.raizesEmitentes.empty())
        mensagemSimples(mensagemSemCnpj(int(recolha.raizesEmitentes.size())));
    if (!contagem.isEmpty()) mensagemSimples(contagem);
    if (aceitos.quantidade() == 0) mensagemSimples(regra.semArquivos);
}

ConjuntoCfop leCfopsVenda()
{
    ConjuntoCfop conjunto;
    Consulta q(QStringLiteral("select CFOP from CFOP"));
    q.executa();
    while (q.proximo()) {
        const QVariant v = q.valor(QStringLiteral("CFOP"));
        // A null code equals nothing in the look-up statement; blanks around a
        // code typed before they were dropped on saving are no part of it.
        if (!v.isNull()) conjunto.insert(texto::apara(v.toString()).toStdString());
    }
    return conjunto;
}

namespace {

bool nadaParaAnalisar()
{
    caixaMensagem(textosImportacao::SEM_ARQUIVOS_ANALISAR, textosImportacao::CAPTION, Estilo::Informacao);
    return false;
}

// The files a load accepted that the import takes, with what the load read of
// each while the rule is the same (else none: the import reads them itself).
// Cancelled, denied, test and duplicate documents are no sales, nor are
// purchases and other companies' documents.
struct Selecao {
    std::vector<ArquivoAceito> validos;          // when some are left out
    std::vector<LidosDaCarga::Arquivo *> registros;   // of each file imported
    LidosDaCarga *lidos = nullptr;
    bool excluiAlgum = false;

    Selecao(const CargaPasta &carga, const RegraModelo &regra)
    {
        const std::vector<ArquivoAceito> &listados = carga.aceitos;
        lidos = carga.lidos.get();
        if (lidos && (lidos->arquivos.size() != listados.size() || lidos->modelo != regra.modelo
                      || lidos->somaAcrescimos != regra.somaAcrescimos || lidos->cupom != regra.cupom))
            lidos = nullptr;
        auto excluido = [](const ArquivoAceito &a) { return situacaoExcluida(a.situacao) || !tipoImportado(a.tipo); };
        excluiAlgum = std::any_of(listados.begin(), listados.end(), excluido);
        for (size_t i = 0; i < listados.size(); ++i) {
            if (excluiAlgum && excluido(listados[i])) continue;
            if (excluiAlgum) validos.push_back(listados[i]);
            if (lidos) registros.push_back(&lidos->arquivos[i]);
        }
    }
    const std::vector<ArquivoAceito> &aceitos(const CargaPasta &carga) const
    {
        return excluiAlgum ? validos : carga.aceitos;
    }
    // Every file's rows taken: the records go too (a later import reads the files).
    void liberaLidos()
    {
        if (!lidos || std::any_of(registros.begin(), registros.end(), [](const LidosDaCarga::Arquivo *a) { return a->lido; }))
            return;
        std::vector<LidosDaCarga::Arquivo>().swap(lidos->arquivos);
        std::vector<std::string>().swap(lidos->cfops);
    }
};

}

bool importaItens(const CargaPasta &carga, const RegraModelo &regra, ModeloItens &itens, const Execucao &ex)
{
    if (carga.aceitos.empty()) return nadaParaAnalisar();
    return importaItens(carga, regra, leCfopsVenda(), itens, ex);
}

bool importaItens(const CargaPasta &carga, const RegraModelo &regra, const ConjuntoCfop &cfops,
                  ModeloItens &itens, const Execucao &ex)
{
    Selecao selecao(carga, regra);
    const std::vector<ArquivoAceito> &aceitos = selecao.aceitos(carga);
    if (aceitos.empty()) return nadaParaAnalisar();
    LidosDaCarga *lidos = selecao.lidos;
    const std::string modelo = regra.modelo.toStdString();
    std::vector<LinhaItem> pendentes;
    int importados = 0;
    auto entrega = [&] {
        if (pendentes.empty()) return;
        importados += int(pendentes.size());
        itens.acrescenta(pendentes);
        if (ex.progressoItens) ex.progressoItens(importados);
    };
    // Rows reach the list while the import runs, and also when it stops on an error.
    struct Entrega {
        std::function<void()> entrega;
        ~Entrega() { entrega(); }
    } entregaFinal{entrega};
    auto pulso = [&] {
        entrega();
        if (ex.pulso) ex.pulso();
    };

    bool modeloDiferente = false;
    QString erro;
    ContagemCfop fora;
    LeitorPasta leitor(carga.pasta);
    processaEmOrdem<ItensArquivo>(
        int(aceitos.size()),
        [&](int i) {
            const ArquivoAceito &a = aceitos[size_t(i)];
            return importaArquivo(leitor, a.arquivo, regra, modelo, cfops, a.tipo,
                                  lidos ? selecao.registros[size_t(i)] : nullptr, lidos ? &lidos->cfops : nullptr);
        },
        [&](int, ItensArquivo &r) {
            somaCfops(fora, r.fora);
            if (pendentes.empty()) pendentes.swap(r.linhas);
            else pendentes.insert(pendentes.end(), std::make_move_iterator(r.linhas.begin()),
                                  std::make_move_iterator(r.linhas.end()));
            if (r.estado == ItensArquivo::ModeloDiferente) modeloDiferente = true;
            if (r.estado == ItensArquivo::Falha) erro = r.erro;
            return r.estado == ItensArquivo::Ok;
        },
        opcoesDe(ex, pulso));
    entrega();
    selecao.liberaLidos();

    // A sales CFOP missing from the table would lose its revenue without a word.
    const QString semCfop = mensagemCfopsFora(fora);
    if (!semCfop.isEmpty()) mensagemSimples(semCfop);
    if (modeloDiferente) {
        mensagemSimples(regra.modeloDiferente);
        return false;
    }
    if (!erro.isNull()) throw Erro(erro);
    return true;
}
