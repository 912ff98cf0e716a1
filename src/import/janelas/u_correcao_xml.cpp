#include "import/janelas/u_correcao_xml.h"

#include "import/janelas/pasta_xml_ui.h"
#include "projects/projetos.h"
#include "janelas/seletor_salvar_ui.h"
#include "janelas/botoes_ui.h"
#include "janelas/ordem_tab_ui.h"
#include "base/dialogos.h"
#include "janelas/seletor_pasta_ui.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Coluna { C_ARQUIVO, C_MODELO, C_CHAVE, C_NUMERO, C_EMISSAO, C_SITUACAO, C_PROBLEMA, C_TIPO, N_COLUNAS };

const char *const TITULOS[N_COLUNAS] = {"ARQUIVO",  "MODELO",   "CHAVE",    "NÚMERO",
                                        "EMISSÃO",  "SITUAÇÃO", "PROBLEMA", "TIPO"};

const QString &texto(const LinhaVerificacao &l, int coluna)
{
    switch (coluna) {
    case C_MODELO: return l.modelo;
    case C_CHAVE: return l.chave;
    case C_NUMERO: return l.numero;
    case C_EMISSAO: return l.emissao;
    case C_SITUACAO: return l.situacao;
    case C_PROBLEMA: return l.problema;
    case C_TIPO: return l.documento;
    default: return l.arquivo;
    }
}

const QString SEM_LINHAS = QStringLiteral("Nenhuma lista para exportar: clique em VERIFICAR antes.");

}

QColor corDoProblema(ProblemaXml p)
{
    switch (p) {
    case ProblemaXml::Ok: return {};
    case ProblemaXml::Cancelada:
    case ProblemaXml::Denegada:
    case ProblemaXml::Duplicada: return QColor(0xf4, 0xc7, 0xc3);
    case ProblemaXml::Homologacao:
    case ProblemaXml::SemProtocolo:
    case ProblemaXml::ItemSemNcm: return QColor(0xff, 0xf2, 0xcc);
    case ProblemaXml::OutroModelo:
    case ProblemaXml::Evento: return QColor(0xe6, 0xe6, 0xe6);
    case ProblemaXml::XmlInvalido: return QColor(0xf9, 0xcb, 0x9c);
    }
    return {};
}

int ModeloVerificacao::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

int ModeloVerificacao::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : N_COLUNAS; }

QVariant ModeloVerificacao::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    const LinhaVerificacao &l = m_linhas[size_t(indice.row())];
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole) return texto(l, indice.column());
    if (papel == Qt::BackgroundRole) {
        const QColor c = corDoProblema(l.tipo);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    return {};
}

QVariant ModeloVerificacao::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < N_COLUNAS)
        return QString::fromUtf8(TITULOS[secao]);
    return QAbstractTableModel::headerData(secao, o, papel);
}

void ModeloVerificacao::substitui(std::vector<LinhaVerificacao> &novas)
{
    beginResetModel();
    m_linhas.swap(novas);
    novas.clear();
    endResetModel();
}

TFrmCorrecaoXml::TFrmCorrecaoXml(const ProjetoAtual &projeto, QWidget *parent) : TFrmCorrecaoXml(parent)
{
    m_projeto = &projeto;
}

TFrmCorrecaoXml::TFrmCorrecaoXml(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("FrmCorrecaoXml"));
    setWindowTitle(QStringLiteral("Correção XML"));
    resize(660, 470);
    m_modelo = new ModeloVerificacao(this);

    QVBoxLayout *raiz = criaLayoutComFaixa(this, QStringLiteral("CORREÇÃO XML"));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    corpo->setSpacing(6);
    raiz->addLayout(corpo, 1);

    corpo->addLayout(montaLinhaPasta());
    montaLista(corpo);
    corpo->addLayout(montaContagens());
    corpo->addLayout(montaRodape());
    ligaComandos();

    mostraContagem({});
    atualizaBotoes();
}

// Folder row, and below the folder box whether subfolders count.
QLayout *TFrmCorrecaoXml::montaLinhaPasta()
{
    const CaixaPasta caixa = criaCaixaPasta(this, QStringLiteral("Progresso da verificação"));
    m_pasta = caixa.pasta;
    m_escolhePasta = caixa.escolhe;
    m_progresso = caixa.progresso;
    m_verificar = criaBotao(this, QStringLiteral("btnVerificar"), QStringLiteral("VERIFICAR"));
    m_verificar->setToolTip(QStringLiteral("Lê cada arquivo XML da pasta e aponta o problema de cada um"));
    m_subpastas = criaOpcao(this, QStringLiteral("chkSubpastas"), QStringLiteral("INCLUIR SUBPASTAS"),
                            QStringLiteral("Verifica também os arquivos XML das subpastas (menos os de descartados)"));
    return caixa.dispoe(m_verificar, {m_subpastas});
}

// "ARQUIVOS DA PASTA" and the list, its widths set, never measured from the rows.
void TFrmCorrecaoXml::montaLista(QVBoxLayout *corpo)
{
    m_lista = criaListaRotulada(this, corpo, QStringLiteral("ARQUIVOS DA PASTA"), QStringLiteral("lvArquivos"), m_modelo);
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setTextElideMode(Qt::ElideMiddle);
    const QFontMetrics fm(m_lista->font());
    auto largura = [&](int coluna, const QString &modelo) {
        m_lista->setColumnWidth(coluna, fm.horizontalAdvance(modelo) + 16);
    };
    largura(C_ARQUIVO, QStringLiteral("0000000000000000000-nfe.xml"));
    largura(C_PROBLEMA, QStringLiteral("cancelada (evento no próprio arquivo)"));
    largura(C_SITUACAO, QStringLiteral("autorizada (100)"));
    largura(C_MODELO, QStringLiteral("MODELO"));
    largura(C_NUMERO, QStringLiteral("000000000"));
    largura(C_EMISSAO, QStringLiteral("00/00/0000"));
    largura(C_CHAVE, QString(44, u'0'));
    // The problem beside the file it concerns; the key, the widest, last. The
    // export keeps the order of the model.
    QHeaderView *cab = m_lista->horizontalHeader();
    cab->setSectionsMovable(true);
    cab->moveSection(cab->visualIndex(C_PROBLEMA), 1);
    cab->moveSection(cab->visualIndex(C_SITUACAO), 2);
    cab->moveSection(cab->visualIndex(C_CHAVE), N_COLUNAS - 1);
    corpo->addWidget(m_lista, 1);
}

// Counts per problem, in the colours of the rows.
QLayout *TFrmCorrecaoXml::montaContagens()
{
    auto *contagens = new QGridLayout;
    contagens->setHorizontalSpacing(6);
    contagens->setVerticalSpacing(4);
    for (int p = 0; p < N_PROBLEMAS; ++p) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("contagem%1").arg(p));
        l->setAlignment(Qt::AlignCenter);
        const QColor cor = corDoProblema(ProblemaXml(p));
        l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #a0a0a0; padding: 2px 4px;")
                             .arg(cor.isValid() ? cor.name() : QStringLiteral("white")));
        contagens->addWidget(l, p / 5, p % 5);
        m_contagem[size_t(p)] = l;
    }
    return contagens;
}

// Summary and commands.
QLayout *TFrmCorrecaoXml::montaRodape()
{
    auto *rodape = new QHBoxLayout;
    m_resumo = new QLabel(this);
    m_resumo->setObjectName(QStringLiteral("lblResumo"));
    m_resumo->setWordWrap(true);
    m_exportar = criaBotao(this, QStringLiteral("btnExportar"), QStringLiteral("EXPORTAR"));
    m_exportar->setToolTip(QStringLiteral("Grava a lista num arquivo CSV (separado por ;)"));
    m_mover = criaBotao(this, QStringLiteral("btnMover"), QStringLiteral("MOVER PARA DESCARTADOS"));
    m_mover->setToolTip(QStringLiteral("Move os arquivos cancelados, denegados e duplicados para a subpasta descartados"));
    rodape->addWidget(m_resumo, 1);
    rodape->addWidget(m_exportar);
    rodape->addWidget(m_mover);
    return rodape;
}

void TFrmCorrecaoXml::ligaComandos()
{
    aoClicar(m_escolhePasta, [this] { DirectoryEdit1Escolhe(); });
    aoClicar(m_verificar, [this] { btnVerificarClick(); });
    aoClicar(m_exportar, [this] { btnExportarClick(); });
    aoClicar(m_mover, [this] { btnMoverClick(); });
    defineOrdemTab({m_pasta, m_escolhePasta, m_subpastas, m_verificar, m_lista, m_exportar, m_mover});
}

void TFrmCorrecaoXml::mostraContagem(const ContagemProblemas &c)
{
    m_contados = c;
    int total = 0;
    for (int p = 0; p < N_PROBLEMAS; ++p) {
        const int n = c[size_t(p)];
        total += n;
        m_contagem[size_t(p)]->setText(QStringLiteral("%1: %2").arg(nomeProblema(ProblemaXml(p))).arg(n));
        m_contagem[size_t(p)]->setEnabled(n > 0);
    }
    m_resumo->setText(m_pastaVerificada.isEmpty()
                          ? QStringLiteral("Escolha a pasta e clique em VERIFICAR.")
                          : QStringLiteral("%1 arquivo(s) verificado(s) em %2")
                                .arg(total)
                                .arg(QDir::toNativeSeparators(m_pastaVerificada)));
}

int TFrmCorrecaoXml::descartaveis() const
{
    int n = 0;
    for (int p = 0; p < N_PROBLEMAS; ++p)
        if (problemaDescartavel(ProblemaXml(p))) n += m_contados[size_t(p)];
    return n;
}

void TFrmCorrecaoXml::atualizaBotoes()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_pasta, m_escolhePasta, m_subpastas, m_verificar})
        w->setEnabled(!m_ocupacao.ocupada());
    m_exportar->setEnabled(!m_ocupacao.ocupada() && m_modelo->rowCount() > 0);
    m_mover->setEnabled(!m_ocupacao.ocupada() && descartaveis() > 0);
}

void TFrmCorrecaoXml::DirectoryEdit1Escolhe()
{
    const QString pasta = escolhePasta(this, m_pasta->text());
    if (!pasta.isEmpty()) m_pasta->setText(pasta);
}

void TFrmCorrecaoXml::verifica(const QString &pasta, bool subpastas)
{
    m_ocupacao.executa(m_progresso, [&](const Execucao &ex) {
        std::vector<LinhaVerificacao> vazio;
        m_modelo->substitui(vazio);
        m_pastaVerificada.clear();
        mostraContagem({});
        const QString cnpj = m_projeto ? projetos::cnpjDoProjeto(m_projeto->projeto()) : QString();
        ResultadoVerificacao r = verificaPasta(pasta, ex, subpastas, cnpj);
        if (!r.linhas.empty()) m_pastaVerificada = pasta;
        m_subpastasVerificadas = subpastas;
        m_modelo->substitui(r.linhas);
        mostraContagem(r.contagem);
    });
}

void TFrmCorrecaoXml::btnVerificarClick() { verifica(m_pasta->text().trimmed(), m_subpastas->isChecked()); }

void TFrmCorrecaoXml::btnExportarClick()
{
    if (m_ocupacao.ocupada()) return;
    if (m_modelo->rowCount() == 0) {
        mensagemSimples(SEM_LINHAS);
        return;
    }
    QString arq = escolheArquivoSalvar(this, QStringLiteral("Exportar lista"),
                                       QDir(m_pastaVerificada).filePath(QStringLiteral("correcao_xml.csv")),
                                       QStringLiteral("Planilha CSV (*.csv)"));
    if (arq.isEmpty()) return;
    if (QFileInfo(arq).suffix().isEmpty()) arq += QStringLiteral(".csv");
    exportaCsv(m_modelo->linhas(), arq);
    mensagemSimples(QStringLiteral("Lista de %1 arquivo(s) exportada para %2.")
                        .arg(m_modelo->rowCount())
                        .arg(QDir::toNativeSeparators(arq)));
}

void TFrmCorrecaoXml::btnMoverClick()
{
    if (m_ocupacao.ocupada()) return;
    const int n = descartaveis();
    if (n == 0) {
        mensagemSimples(QStringLiteral("Não há arquivos cancelados, denegados ou duplicados para mover."));
        return;
    }
    const QString destino = QDir::toNativeSeparators(QDir(m_pastaVerificada).filePath(PASTA_DESCARTADOS));
    if (pergunta(QStringLiteral("Mover %1 arquivo(s) cancelado(s), denegado(s) ou duplicado(s) para %2?\n"
                                "Os arquivos não são apagados; os demais ficam na pasta.")
                     .arg(n)
                     .arg(destino),
                 3)
        != Resposta::Sim)
        return;
    const QString pasta = m_pastaVerificada;
    ResultadoMovimento r;
    if (!executaAcao([&] { r = moveParaDescartados(pasta, m_modelo->linhas()); })) return;
    // The list shows what is left in the folder.
    verifica(pasta, m_subpastasVerificadas);
    const QString m = mensagemMovimento(r, pasta);
    if (r.falhas.isEmpty()) mensagemSimples(m);
    else mensagemErro(m);
}
