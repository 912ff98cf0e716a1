#include "import/janelas/u_nfe.h"

#include "projects/projetos.h"
#include "base/erro.h"
#include "base/texto.h"
#include "import/documentos_lista.h"
#include "import/janelas/pasta_xml_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/ordem_tab_ui.h"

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
#include <utility>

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
    : JanelaFilha(parent), m_descricao(std::move(descricao)), m_projeto(projeto),
      m_ocupacao([this](bool ocupada) {
          for (QWidget *w : comandos()) w->setEnabled(!ocupada);
      })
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

    corpo->addLayout(montaLinhaPasta());
    corpo->addLayout(montaArquivosEComandos());
    montaListaItens(corpo);
    corpo->addLayout(montaTotais());
    ligaComandos();
}

// Folder row, and below the folder box what the load takes in besides its files.
QLayout *TFrmNFE::montaLinhaPasta()
{
    const CaixaPasta caixa = criaCaixaPasta(this, QStringLiteral("Progresso da carga"));
    m_pasta = caixa.pasta;
    m_escolhePasta = caixa.escolhe;
    m_progressoCarga = caixa.progresso;
    m_carregar = botao(this, "SpeedButton1", m_descricao.botaoCarregar);
    m_subpastas = criaOpcao(this, QStringLiteral("chkSubpastas"), QStringLiteral("INCLUIR SUBPASTAS"),
                            QStringLiteral("Carrega também os arquivos XML das subpastas"));
    m_lerZip = criaOpcao(this, QStringLiteral("chkZip"), QStringLiteral("LER ARQUIVOS ZIP"),
                         QStringLiteral("Carrega também os arquivos XML de dentro dos arquivos ZIP"));
    return caixa.dispoe(m_carregar, {m_subpastas, m_lerZip});
}

// Accepted files, and the commands beside them.
QLayout *TFrmNFE::montaArquivosEComandos()
{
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

    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    m_importar = botao(this, "SpeedButton3", QStringLiteral("IMPORTAR"));
    m_previa = botao(this, "SpeedButton4", QStringLiteral("PRÉVIA"));
    grade->addWidget(m_importar, 0, 0);
    grade->addWidget(m_previa, 0, 1);
    grade->addLayout(montaLegenda(), 1, 0, 1, 3);
    m_nova = botao(this, "SpeedButton5", QStringLiteral("NOVA"));
    m_salvar = botao(this, "SpeedButton6", QStringLiteral("SALVAR"));
    m_excluir = botao(this, "SpeedButton7", QStringLiteral("EXCLUIR"));
    grade->addWidget(m_nova, 2, 0);
    grade->addWidget(m_salvar, 2, 1);
    grade->addWidget(m_excluir, 2, 2);
    m_pBAR = new QProgressBar(this);
    m_pBAR->setObjectName(QStringLiteral("pBAR"));
    m_pBAR->setAccessibleName(QStringLiteral("Progresso da gravação"));
    m_pBAR->setTextVisible(false);
    m_pBAR->setFixedHeight(14);
    m_pBAR->setValue(0);
    grade->addWidget(m_pBAR, 3, 0, 1, 3);
    meio->addLayout(grade);
    return meio;
}

// The colour legend of the marks, each box over its counter; EX-TIPI is a button.
QLayout *TFrmNFE::montaLegenda()
{
    auto *legendas = new QHBoxLayout;
    legendas->setSpacing(4);
    m_exTipi = new QToolButton(this);
    m_exTipi->setObjectName(QStringLiteral("SpeedButton2"));
    m_exTipi->setText(QStringLiteral("EX-TIPI"));
    m_exTipi->setAccessibleName(QStringLiteral("EX-TIPI"));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("MONO")), QStringLiteral("#b9d1ea"),
                                QStringLiteral("black"), "tip01", &m_contadores[LegendaMono]));
    legendas->addWidget(legenda(this, m_exTipi, QStringLiteral("#ffff00"), QStringLiteral("black"), "tip02",
                                &m_contadores[LegendaExTipi]));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("EXCLUSO")), QStringLiteral("#ff0000"),
                                QStringLiteral("white"), "tip03", &m_contadores[LegendaExcluso]));
    legendas->addWidget(legenda(this, caixaLegenda(this, QStringLiteral("FORA\nVIGÊNCIA")),
                                QStringLiteral("#ff00ff"), QStringLiteral("white"), "tip04",
                                &m_contadores[LegendaForaVigencia]));
    return legendas;
}

// "PRODUTOS" and the item list.
void TFrmNFE::montaListaItens(QVBoxLayout *corpo)
{
    m_listView1 =
        criaListaRotulada(this, corpo, QStringLiteral("PRODUTOS"), QStringLiteral("ListView1"), m_itens, true);
    // Titles are bold too: widths follow the text so none is cut.
    const QFontMetrics fm(m_listView1->font());
    m_listView1->setColumnWidth(CODIGO, fm.horizontalAdvance(QStringLiteral("0000000000")) + 16);
    m_listView1->setColumnWidth(NCM, fm.horizontalAdvance(QStringLiteral("00000000")) + 16);
    m_listView1->setColumnWidth(VALOR, fm.horizontalAdvance(QStringLiteral("VALOR C/DESCONTO")) + 24);
    m_listView1->setColumnWidth(ESTABELECIMENTO, fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    m_listView1->setColumnWidth(ICMSST, fm.horizontalAdvance(QStringLiteral("ICMS-ST")) + 16);
    m_listView1->horizontalHeader()->setSectionResizeMode(DESCRICAO, QHeaderView::Stretch);
    for (int c = MONO; c <= NNFE; ++c) m_listView1->setColumnHidden(c, true);
    corpo->addWidget(m_listView1, 1);
}

// The totals band: each read-only edit under its label (its buddy).
QLayout *TFrmNFE::montaTotais()
{
    auto *totais = new QHBoxLayout;
    totais->setSpacing(8);
    const QStringList &rotulos = m_descricao.rotulosTotais;
    auto total = [&](const char *nome, int rotulo, const QString &inicial) {
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *r = new QLabel(rotulos.value(rotulo), this);
        r->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto *e = new QLineEdit(inicial, this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(true);
        r->setBuddy(e);
        col->addWidget(r);
        col->addWidget(e);
        totais->addLayout(col, 1);
        return e;
    };
    m_totais.itens = total("Edit2", 0, QString());
    m_totais.bruto = total("Edit3", 1, QString());
    m_totais.mono = total("Edit1", 2, QString());
    m_totais.percentual = total("Edit4", 3, QStringLiteral("0,0"));
    m_totais.economia = total("Edit6", 4, QStringLiteral("0,00"));
    return totais;
}

void TFrmNFE::ligaComandos()
{
    connect(m_escolhePasta, &QToolButton::clicked, this, [this] { DirectoryEdit1Escolhe(); });
    connect(m_carregar, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(m_importar, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(m_previa, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(m_nova, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(m_exTipi, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(m_listView1, &QTableView::doubleClicked, this, [this] { ListView1DblClick(); });
    defineOrdemTab({m_pasta, m_escolhePasta, m_subpastas, m_lerZip, m_carregar, m_lvValido, m_importar, m_previa,
                    m_exTipi, m_nova, m_salvar, m_excluir, m_listView1});
}

QList<QWidget *> TFrmNFE::comandos() const
{
    return {m_escolhePasta, m_subpastas, m_lerZip, m_carregar, m_importar, m_previa,
            m_nova,         m_salvar,    m_excluir, m_exTipi};
}

void TFrmNFE::DirectoryEdit1Escolhe()
{
    const QString pasta = escolhePasta(this, m_pasta->text());
    if (!pasta.isEmpty()) m_pasta->setText(pasta);
}

void TFrmNFE::SpeedButton1Click()
{
    m_ocupacao.executa(m_progressoCarga, [this](const Execucao &ex) {
        // The company's CNPJ tells its sales from purchases and other companies' documents.
        carregaPasta(m_pasta->text(), m_descricao.regra, *m_arquivos, ex,
                     {m_subpastas->isChecked(), m_lerZip->isChecked()}, projetos::cnpjDoProjeto(m_projeto.projeto()));
    });
}

void TFrmNFE::SpeedButton3Click()
{
    m_ocupacao.executa(m_progressoCarga, [this](const Execucao &ex) {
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
            bool feito = false;
            int importados = 0;
            FatosCompletados completados;
            void conclui()
            {
                if (std::exchange(feito, true)) return;
                atribuiChaves(j.m_itens->linhasParaAlterar(), size_t(antes), novos.carga);
                if (j.m_itens->quantidade() > antes) j.m_naoSalvos = true;
                importados = j.m_itens->quantidade() - antes;
                // A document saved without its establishment and ICMS-ST stays in the list once, now with them.
                if (novos.semFatos == 0) return;
                std::vector<LinhaItem> linhas = j.m_itens->linhas();
                completados = completaFatos(linhas, size_t(antes));
                importados -= completados.linhas;
                j.m_itens->substitui(linhas);
                if (completados.completados || completados.substituidos) j.m_naoSalvos = true;
            }
            ~Depois() { conclui(); }
        } depois{*this, novos, antes};
        // The folder and files of the last load, whatever the folder box says now.
        const bool completa = importaItens(novos.carga, m_descricao.regra, *m_itens, daImportacao);
        depois.conclui();
        if (completa && comProgresso)
            mensagemSimples(m_descricao.importacaoConcluida + QStringLiteral(": ") +
                            texto::contagem(depois.importados, QStringLiteral("item importado"),
                                            QStringLiteral("itens importados")) + u'.');
        if (novos.repetidos > 0) mensagemSimples(mensagemRepetidos(novos.repetidos));
        if (const QString m = mensagemCompletados(depois.completados); !m.isEmpty()) mensagemSimples(m);
    });
}
