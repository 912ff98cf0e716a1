#include "import/janelas/u_nfe.h"

#include "projects/projetos.h"
#include "base/erro.h"
#include "base/texto.h"
#include "import/documentos_lista.h"
#include "import/janelas/pasta_xml_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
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

QString textosJanelaItens::perdeSalvos(int naLista, int salvos)
{
    return QStringLiteral("A lista tem %1 e o projeto tem %2 deste tipo. SALVAR substitui os itens salvos pelos "
                          "da lista: %3 a menos. Deseja salvar assim mesmo?")
        .arg(texto::contagem(naLista, QStringLiteral("item"), QStringLiteral("itens")),
             texto::contagem(salvos, QStringLiteral("item salvo"), QStringLiteral("itens salvos")),
             texto::contagem(salvos - naLista, QStringLiteral("item salvo"), QStringLiteral("itens salvos")));
}

QColor corDaMarca(Marca marca)
{
    switch (marca) {
    case Marca::Mono: return QColor(185, 209, 234);
    case Marca::ExTipi: return QColor(255, 255, 0);
    case Marca::Excluso: return QColor(255, 0, 0);
    case Marca::ForaVigencia: return QColor(255, 0, 255);
    default: return {};
    }
}

QVariant ModeloItensCores::data(const QModelIndex &indice, int papel) const
{
    if (papel == Qt::BackgroundRole && indice.isValid()) {
        const QColor cor = corDaMarca(linha(indice.row()).marca);
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    return ModeloItens::data(indice, papel);
}

namespace {

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = criaBotao(pai, QString::fromLatin1(nome), texto);
    b->setMinimumWidth(90);
    return b;
}

// A coloured legend box with its counter below.
QWidget *legenda(QWidget *pai, QWidget *caixa, const QString &cor, const QString &corTexto,
                 const char *contador, QLabel **rotuloContador)
{
    auto *w = new QWidget(pai);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    caixa->setMinimumSize(64, 36);
    caixa->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold; border: 1px solid #808080;")
                             .arg(cor, corTexto));
    l->addWidget(caixa);
    auto *c = new QLabel(QStringLiteral("(0)"), w);
    c->setObjectName(QString::fromLatin1(contador));
    c->setAlignment(Qt::AlignCenter);
    l->addWidget(c);
    if (rotuloContador) *rotuloContador = c;
    return w;
}

QLabel *caixaLegenda(QWidget *pai, const QString &texto)
{
    auto *r = new QLabel(texto, pai);
    r->setAlignment(Qt::AlignCenter);
    return r;
}

}

TFrmNFE::TFrmNFE(const ProjetoAtual &projeto, QWidget *parent) : TFrmNFE(descricaoNfe(), projeto, parent) {}

TFrmNFE::TFrmNFE(DescricaoImportacao descricao, const ProjetoAtual &projeto, QWidget *parent)
    : JanelaFilha(parent), m_descricao(std::move(descricao)), m_projeto(projeto)
{
    setObjectName(m_descricao.objeto);
    setWindowTitle(m_descricao.titulo);
    resize(660, 470);

    m_arquivos = new ModeloArquivos(this);
    QStringList titulos = ModeloItens::titulosNfe();
    titulos[NNFE] = m_descricao.ultimaColuna;
    m_itens = new ModeloItensCores(this, titulos);

    QVBoxLayout *raiz = criaLayoutComFaixa(this, m_descricao.faixa);
    raiz->setSpacing(0);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    corpo->setSpacing(6);
    raiz->addLayout(corpo, 1);

    // Folder row, and below the folder box what the load takes in besides its files
    const CaixaPasta caixa = criaCaixaPasta(this, QStringLiteral("Progresso da carga"));
    m_pasta = caixa.pasta;
    m_escolhe = caixa.escolhe;
    m_pba = caixa.progresso;
    m_carregar = botao(this, "SpeedButton1", m_descricao.botaoCarregar);
    m_subpastas = new QCheckBox(QStringLiteral("INCLUIR SUBPASTAS"), this);
    m_subpastas->setObjectName(QStringLiteral("chkSubpastas"));
    m_subpastas->setToolTip(QStringLiteral("Carrega também os arquivos XML das subpastas"));
    m_zip = new QCheckBox(QStringLiteral("LER ARQUIVOS ZIP"), this);
    m_zip->setObjectName(QStringLiteral("chkZip"));
    m_zip->setToolTip(QStringLiteral("Carrega também os arquivos XML de dentro dos arquivos ZIP"));
    corpo->addLayout(caixa.dispoe(m_carregar, {m_subpastas, m_zip}));

    // Accepted files and the commands beside them
    auto *meio = new QHBoxLayout;
    m_lvValido = new QTableView(this);
    m_lvValido->setObjectName(QStringLiteral("LVvalido"));
    m_lvValido->setAccessibleName(QStringLiteral("Arquivos válidos"));
    m_lvValido->setModel(m_arquivos);
    configuraListaLonga(m_lvValido);
    m_lvValido->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The status is read whole ("sem protocolo", "homologação"); the file name
    // gives way, elided in the middle.
    const QFontMetrics medida(m_lvValido->font());
    m_lvValido->setColumnWidth(1, medida.horizontalAdvance(QStringLiteral("sem protocolo")) + 12);
    m_lvValido->setColumnWidth(2, medida.horizontalAdvance(QStringLiteral("competência")) + 12);
    m_lvValido->setFixedHeight(150);
    // Invoice file names are long; their start and end tell them apart.
    m_lvValido->setTextElideMode(Qt::ElideMiddle);
    meio->addWidget(m_lvValido, 1);

    auto *comandos = new QGridLayout;
    comandos->setHorizontalSpacing(6);
    comandos->setVerticalSpacing(6);
    m_importar = botao(this, "SpeedButton3", QStringLiteral("IMPORTAR"));
    auto *previa = botao(this, "SpeedButton4", QStringLiteral("PRÉVIA"));
    comandos->addWidget(m_importar, 0, 0);
    comandos->addWidget(previa, 0, 1);

    auto *legendas = new QHBoxLayout;
    legendas->setSpacing(4);
    auto *exTipi = new QToolButton(this);
    exTipi->setObjectName(QStringLiteral("SpeedButton2"));
    exTipi->setText(QStringLiteral("EX-TIPI"));
    exTipi->setAccessibleName(QStringLiteral("EX-TIPI"));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("MONO")), QStringLiteral("#b9d1ea"),
                                QStringLiteral("black"), "tip01", &m_contadores[0]));
    legendas->addWidget(legenda(this, exTipi, QStringLiteral("#ffff00"), QStringLiteral("black"), "tip02", &m_contadores[1]));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("EXCLUSO")), QStringLiteral("#ff0000"),
                                QStringLiteral("white"), "tip03", &m_contadores[2]));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("FORA\nVIGÊNCIA")),
                                QStringLiteral("#ff00ff"), QStringLiteral("white"), "tip04", &m_contadores[3]));
    comandos->addLayout(legendas, 1, 0, 1, 3);

    auto *nova = botao(this, "SpeedButton5", QStringLiteral("NOVA"));
    auto *salvar = botao(this, "SpeedButton6", QStringLiteral("SALVAR"));
    auto *excluir = botao(this, "SpeedButton7", QStringLiteral("EXCLUIR"));
    comandos->addWidget(nova, 2, 0);
    comandos->addWidget(salvar, 2, 1);
    comandos->addWidget(excluir, 2, 2);
    m_pBAR = new QProgressBar(this);
    m_pBAR->setObjectName(QStringLiteral("pBAR"));
    m_pBAR->setAccessibleName(QStringLiteral("Progresso da gravação"));
    m_pBAR->setTextVisible(false);
    m_pBAR->setFixedHeight(14);
    m_pBAR->setValue(0);
    comandos->addWidget(m_pBAR, 3, 0, 1, 3);
    meio->addLayout(comandos);
    corpo->addLayout(meio);

    // Item list
    auto *rotuloProdutos = new QLabel(QStringLiteral("PRODUTOS"), this);
    rotuloProdutos->setStyleSheet(QStringLiteral("font-weight: bold;"));
    corpo->addWidget(rotuloProdutos);
    m_listView1 = new QTableView(this);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    rotuloProdutos->setBuddy(m_listView1);
    QFont negrito = m_listView1->font();
    negrito.setBold(true);
    m_listView1->setFont(negrito);
    m_listView1->setModel(m_itens);
    configuraListaLonga(m_listView1);
    // Titles are bold too: widths follow the text so none is cut.
    const QFontMetrics fm(negrito);
    m_listView1->setColumnWidth(CODIGO, fm.horizontalAdvance(QStringLiteral("0000000000")) + 16);
    m_listView1->setColumnWidth(NCM, fm.horizontalAdvance(QStringLiteral("00000000")) + 16);
    m_listView1->setColumnWidth(VALOR, fm.horizontalAdvance(QStringLiteral("VALOR C/DESCONTO")) + 24);
    m_listView1->horizontalHeader()->setSectionResizeMode(DESCRICAO, QHeaderView::Stretch);
    for (int c = MONO; c < N_COLUNAS_ITEM; ++c) m_listView1->setColumnHidden(c, true);
    corpo->addWidget(m_listView1, 1);

    // Totals band
    auto *totais = new QHBoxLayout;
    totais->setSpacing(8);
    int nTotal = 0;
    auto total = [&](const char *nome, const QString &rotulo, const QString &inicial) {
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *r = new QLabel(rotulo, this);
        r->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto *e = new QLineEdit(inicial, this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(true);
        r->setBuddy(e);
        col->addWidget(r);
        col->addWidget(e);
        totais->addLayout(col, 1);
        m_totais[size_t(nTotal++)] = e;
    };
    const QStringList &rotulos = m_descricao.rotulosTotais;
    total("Edit2", rotulos.value(0), QString());
    total("Edit3", rotulos.value(1), QString());
    total("Edit1", rotulos.value(2), QString());
    total("Edit4", rotulos.value(3), QStringLiteral("0,0"));
    total("Edit6", rotulos.value(4), QStringLiteral("0,00"));
    corpo->addLayout(totais);

    connect(m_escolhe, &QToolButton::clicked, this, [this] { DirectoryEdit1Escolhe(); });
    connect(m_carregar, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(m_importar, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(previa, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(nova, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(salvar, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(excluir, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(exTipi, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(m_listView1, &QTableView::doubleClicked, this, [this] { ListView1DblClick(); });
    m_comandos = {m_escolhe, m_subpastas, m_zip, m_carregar, m_importar, previa, nova, salvar, excluir, exTipi};

    setTabOrder(m_pasta, m_escolhe);
    setTabOrder(m_escolhe, m_subpastas);
    setTabOrder(m_subpastas, m_zip);
    setTabOrder(m_zip, m_carregar);
    setTabOrder(m_carregar, m_lvValido);
    setTabOrder(m_lvValido, m_importar);
    setTabOrder(m_importar, previa);
    setTabOrder(previa, exTipi);
    setTabOrder(exTipi, nova);
    setTabOrder(nova, salvar);
    setTabOrder(salvar, excluir);
    setTabOrder(excluir, m_listView1);
}

void TFrmNFE::DirectoryEdit1Escolhe()
{
    const QString pasta = escolhePasta(this, m_pasta->text());
    if (!pasta.isEmpty()) m_pasta->setText(pasta);
}

void TFrmNFE::executaLonga(const std::function<void(const Execucao &)> &acao, QProgressBar *barra)
{
    if (!barra) barra = m_pba;
    // Clicks made meanwhile wait in the queue, as they would behind a busy window.
    if (m_ocupada) return;
    const AcaoLonga longa;
    m_ocupada = true;
    const QList<QWidget *> botoes = m_comandos;
    for (QWidget *b : botoes) b->setEnabled(false);

    Execucao ex;
    ex.progresso = [barra](int posicao, int maximo) {
        barra->setRange(0, qMax(0, maximo));
        barra->setValue(posicao);
    };
    ex.pulso = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    executaAcao([&] { acao(ex); });

    for (QWidget *b : botoes) b->setEnabled(true);
    m_ocupada = false;
}

void TFrmNFE::SpeedButton1Click()
{
    executaLonga([this](const Execucao &ex) {
        // The company's CNPJ tells its sales from purchases and other companies' documents.
        carregaPasta(m_pasta->text(), m_descricao.regra, *m_arquivos, ex,
                     {m_subpastas->isChecked(), m_zip->isChecked()}, projetos::cnpjDoProjeto(m_projeto.projeto()));
    });
}

void TFrmNFE::SpeedButton3Click()
{
    executaLonga([this](const Execucao &ex) {
        // The documents already in the list, saved or imported, stay as they are.
        const DocumentosNovos novos = documentosNovos(m_arquivos->carga(), m_itens->linhas());
        if (novos.carga.aceitos.empty() && novos.repetidos > 0) {
            mensagemSimples(mensagemRepetidos(novos.repetidos));
            return;
        }
        Execucao daImportacao = ex;
        daImportacao.progresso = nullptr;   // the load's bar keeps its last position
        const bool comProgresso = !m_descricao.importacaoConcluida.isEmpty();
        if (comProgresso) {
            // Imported items over the files the load listed, accepted or not:
            // listing again would reopen every archive before the import starts.
            m_pBAR->setRange(0, m_arquivos->carga().listados);
            m_pBAR->setValue(0);
            daImportacao.progressoItens = [this](int itens) { m_pBAR->setValue(qMin(itens, m_pBAR->maximum())); };
        }
        const int antes = m_itens->quantidade();
        // Rows that reached the list before a failure are the list's too.
        struct Depois {
            TFrmNFE &j;
            const DocumentosNovos &novos;
            int antes;
            ~Depois()
            {
                atribuiChaves(j.m_itens->linhasParaAlterar(), size_t(antes), novos.carga);
                if (j.m_itens->quantidade() > antes) j.m_naoSalvos = true;
            }
        } depois{*this, novos, antes};
        // The folder and files of the last load, whatever the folder box says now.
        const bool completa = importaItens(novos.carga, m_descricao.regra, *m_itens, daImportacao);
        if (completa && comProgresso)
            mensagemSimples(m_descricao.importacaoConcluida + QStringLiteral(": ") +
                            texto::contagem(m_itens->quantidade() - antes, QStringLiteral("item importado"),
                                            QStringLiteral("itens importados")) + u'.');
        if (novos.repetidos > 0) mensagemSimples(mensagemRepetidos(novos.repetidos));
    });
}
