#include "import/importacao_nfe.h"

#include "base/erro.h"
#include "app/u_dm.h"
#include "import/campos_xml.h"
#include "import/cupom_sat.h"
#include "import/entradas_zip.h"
#include "import/leitor_nfe.h"
#include "import/processamento_ordenado.h"
#include "import/situacao_nfe.h"
#include "import/subpastas.h"
#include "import/tipo_documento.h"
#include "base/cnpj.h"
#include "base/decimal.h"
#include "base/dialogos.h"
#include "base/texto.h"

#include <QDir>
#include <algorithm>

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

namespace valoresNfe {

void maiusculasAscii(std::string &texto)
{
    // UTF-8 bytes a-z never occur inside a multi-byte character.
    for (char &c : texto)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

QString competencia(const QString &dhEmi)
{
    return dhEmi.mid(0, 4) + u'/' + dhEmi.mid(5, 2);
}

}

using namespace camposXml;

namespace {

const char *const NOME_IDE = "ide";

// --- load ---

struct ExameArquivo {
    enum Estado { Vazio, Aceito, Recusado, Falha } estado = Recusado;
    QString competencia;
    SituacaoDocumento situacao;
    QString erroZip;   // the archive's own message when it could not be read
    cupomSat::Conferencia conferencia;
    TipoDocumento tipo = TipoDocumento::Venda;
    std::string raizEmitente;
};

// Whose document it is, from its last ide and its items' CFOPs.
void classifica(pugi::xml_node ide, const std::vector<pugi::xml_node> &prods, const std::string &raiz,
                ExameArquivo &r)
{
    r.tipo = tipoDoDocumento(ide, prods, raiz, &r.raizEmitente);
}

// A coupon is listed when it is a sale (a cancellation carries an ide of model
// 59 too) and its last ide is of the model.
void examinaCupom(DocumentoXml &doc, const QString &caminho, const std::string &modelo, const std::string &raiz,
                  ExameArquivo &r)
{
    if (!cupomSat::ehVenda(doc.documento())) return;
    std::vector<pugi::xml_node> ides, prods;
    doc.elementos(NOME_IDE, ides, "prod", prods);
    for (pugi::xml_node ide : ides) {
        if (textoObrigatorio(ide, "mod", caminho) == modelo) {
            r.competencia = cupomSat::competencia(QString::fromUtf8(textoObrigatorio(ide, "dEmi", caminho)));
            r.estado = ExameArquivo::Aceito;
        } else {
            r.estado = ExameArquivo::Recusado;
        }
    }
    if (r.estado == ExameArquivo::Aceito) {
        r.conferencia = cupomSat::confere(doc.documento(), prods);
        classifica(ides.back(), prods, raiz, r);
    }
}

ExameArquivo examinaArquivo(LeitorPasta &leitor, const QString &arquivo, const RegraModelo &regra,
                            const std::string &modelo, const std::string &raiz)
{
    ExameArquivo r;
    try {
        DocumentoXml &doc = DocumentoXml::daThread();
        if (leitor.carrega(doc, arquivo) == DocumentoXml::Leitura::Vazio) {
            r.estado = ExameArquivo::Vazio;
            return r;
        }
        const QString caminho = leitor.caminho(arquivo);
        if (regra.cupom) {
            examinaCupom(doc, caminho, modelo, raiz, r);
        } else {
            std::vector<pugi::xml_node> ides, prods;
            // The items' CFOPs only tell a company's documents apart.
            doc.elementos(NOME_IDE, ides, raiz.empty() ? nullptr : "prod", prods);
            // Every ide is examined in order; the last one decides.
            for (pugi::xml_node ide : ides) {
                if (textoObrigatorio(ide, "mod", caminho) == modelo) {
                    r.competencia = valoresNfe::competencia(
                        QString::fromUtf8(textoObrigatorio(ide, "dhEmi", caminho)));
                    r.estado = ExameArquivo::Aceito;
                } else {
                    r.estado = ExameArquivo::Recusado;
                }
            }
            if (r.estado == ExameArquivo::Aceito) classifica(ides.back(), prods, raiz, r);
        }
        r.situacao = leSituacao(doc.documento());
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
    if (regra.cupom) {
        if (!cupomSat::extraiItens(ides, prods, modelo, cfops, arquivo, caminho, r.linhas, tipo, &r.fora))
            r.estado = ItensArquivo::ModeloDiferente;
        return;
    }

    std::string dhEmi, nNF;
    for (pugi::xml_node ide : ides) {
        dhEmi = textoObrigatorio(ide, "dhEmi", caminho);
        nNF = textoObrigatorio(ide, "nNF", caminho);
    }
    if (textoObrigatorio(ides.back(), "mod", caminho) != modelo) {
        r.estado = ItensArquivo::ModeloDiferente;
        return;
    }
    // Texts shared by every row of the file.
    const int anoMes = leAnoMes(dhEmi, 5, "dhEmi", caminho);
    const QString numero = QString::fromUtf8(nNF);

    // A return's items are deducted: they enter negative, in the return's month.
    const bool devolucao = tipoDevolucao(tipo);
    std::string cfop, descricao;
    for (pugi::xml_node prod : prods) {
        cfop = textoObrigatorio(prod, "CFOP", caminho);
        if (!itemImportado(tipo, cfop, cfops)) {
            ++r.fora[cfop];
            continue;
        }
        LinhaItem l;
        l.codigo = QString::fromUtf8(textoObrigatorio(prod, "cProd", caminho));
        descricao = textoObrigatorio(prod, "xProd", caminho);
        valoresNfe::maiusculasAscii(descricao);
        l.descricao = QString::fromUtf8(descricao);
        l.ncm = QString::fromUtf8(textoObrigatorio(prod, "NCM", caminho));
        Decimal valor = leValor(prod, "vProd", true, caminho);
        valor -= leValor(prod, "vDesc", false, caminho);
        if (regra.somaAcrescimos) {
            valor += leValor(prod, "vFrete", false, caminho);
            valor += leValor(prod, "vSeg", false, caminho);
            valor += leValor(prod, "vOutro", false, caminho);
        }
        l.valor = devolucao ? -valor.arredondado(2) : valor.arredondado(2);
        l.anoMes = anoMes;
        l.chave = arquivo;
        l.numero = numero;
        r.linhas.push_back(std::move(l));
    }
}

ItensArquivo importaArquivo(LeitorPasta &leitor, const QString &arquivo, const RegraModelo &regra,
                            const std::string &modelo, const ConjuntoCfop &cfops, TipoDocumento tipo)
{
    ItensArquivo r;
    // Rows read before a failure are kept: they were already in the list when
    // the failing line was reached.
    try {
        extraiItens(leitor, arquivo, regra, modelo, cfops, tipo, r);
    } catch (const Erro &e) {
        r.estado = ItensArquivo::Falha;
        r.erro = e.texto();
    } catch (const std::exception &e) {
        r.estado = ItensArquivo::Falha;
        r.erro = QString::fromUtf8(e.what());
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
    const std::string raiz = cnpj::raiz(cnpj).toStdString();
    const int maximo = int(arquivos.size()) - 1;
    int posicao = 0;
    if (ex.progresso) ex.progresso(posicao, maximo);

    const std::string modelo = regra.modelo.toStdString();
    std::vector<ArquivoAceito> pendentes;
    const QString ok = QStringLiteral("ok");
    auto entrega = [&] {
        aceitos.acrescenta(pendentes);
        if (ex.progresso) ex.progresso(posicao, maximo);
    };
    auto pulso = [&] {
        entrega();
        if (ex.pulso) ex.pulso();
    };

    std::vector<SituacaoDocumento> documentos;
    std::vector<cupomSat::Conferencia> conferencias;
    std::unordered_set<std::string> canceladas;
    std::unordered_set<std::string> raizesEmitentes;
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
            for (std::string &c : r.situacao.cancela) canceladas.insert(std::move(c));
            if (r.estado == ExameArquivo::Aceito) {
                pendentes.push_back({arquivos[i], ok, std::move(r.competencia), QString::fromStdString(r.situacao.chave),
                                     r.tipo});
                if (!r.raizEmitente.empty()) raizesEmitentes.insert(std::move(r.raizEmitente));
                documentos.push_back(std::move(r.situacao));
                conferencias.push_back(r.conferencia);
            }
            return true;
        },
        opcoesDe(ex, pulso));
    entrega();

    // Cancellations and copies may come later in name order than the invoice:
    // the status is decided once every file was seen.
    std::vector<ArquivoAceito> marcados = aceitos.linhas();
    QString contagem = marcaSituacoes(marcados, documentos, canceladas);
    const QString tipos = raiz.empty() ? QString() : marcaTipos(marcados);
    const QString conferencia = regra.cupom ? confereCupons(marcados, conferencias) : QString();
    if (!contagem.isEmpty() || !tipos.isEmpty() || !conferencia.isEmpty()) aceitos.substitui(marcados);
    for (const QString &m : {tipos, conferencia})
        if (!m.isEmpty()) contagem += (contagem.isEmpty() ? QString() : QStringLiteral(" ")) + m;

    if (!falha.isEmpty()) mensagemSimples(falha);
    // Documents without any issuer identification leave nothing to check.
    if (raiz.empty() && !raizesEmitentes.empty()) mensagemSimples(mensagemSemCnpj(int(raizesEmitentes.size())));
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

bool importaItens(const CargaPasta &carga, const RegraModelo &regra, ModeloItens &itens, const Execucao &ex)
{
    if (carga.aceitos.empty()) {
        caixaMensagem(textosImportacao::SEM_ARQUIVOS_ANALISAR, textosImportacao::CAPTION,
                      estilo::Informacao);
        return false;
    }
    return importaItens(carga, regra, leCfopsVenda(), itens, ex);
}

bool importaItens(const CargaPasta &carga, const RegraModelo &regra, const ConjuntoCfop &cfops,
                  ModeloItens &itens, const Execucao &ex)
{
    const std::vector<ArquivoAceito> &listados = carga.aceitos;
    // Cancelled, denied, test and duplicate documents are no sales, nor are
    // purchases and other companies' documents.
    auto excluido = [](const ArquivoAceito &a) { return situacaoExcluida(a.situacao) || !tipoImportado(a.tipo); };
    std::vector<ArquivoAceito> validos;
    const bool excluiAlgum = std::any_of(listados.begin(), listados.end(), excluido);
    if (excluiAlgum) {
        for (const ArquivoAceito &a : listados)
            if (!excluido(a)) validos.push_back(a);
    }
    const std::vector<ArquivoAceito> &aceitos = excluiAlgum ? validos : listados;
    if (aceitos.empty()) {
        caixaMensagem(textosImportacao::SEM_ARQUIVOS_ANALISAR, textosImportacao::CAPTION,
                      estilo::Informacao);
        return false;
    }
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
            return importaArquivo(leitor, a.arquivo, regra, modelo, cfops, a.tipo);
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
