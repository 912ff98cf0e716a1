#include "projects/janelas/u_nova.h"

#include "projects/projetos.h"
#include "base/dialogos.h"
#include "janelas/maiusculas_ui.h"
#include "janelas/estilo_janelas_ui.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmNova::TFrmNova(ProjetoAtual &projeto, QWidget *parent) : DialogoModal(parent), m_atual(projeto)
{
    setObjectName(QStringLiteral("FrmNova"));
    setWindowTitle(QStringLiteral("Novo Projeto"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 12);
    lay->addWidget(estiloJanelas::cabecalho(QStringLiteral("NOVO PROJETO"), this));

    auto *form = new QFormLayout;
    form->setContentsMargins(16, 8, 16, 8);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto edit = [&](const char *nome, const QString &rotulo, int max, const QString &dica) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(max);
        e->setPlaceholderText(dica);
        ligaMaiusculas(e);
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(e);
        form->addRow(l, e);
        return e;
    };
    m_titulo = edit("edtTitulo", QStringLiteral("&Título"), 60, QStringLiteral("[DIGITE O TÍTULO AQUI]"));
    m_requerente = edit("edtRequerente", QStringLiteral("Re&querente"), 50, QStringLiteral("[NOME DO CLIENTE]"));
    m_requerido = edit("edtRequerido", QStringLiteral("Requeri&do"), 50, QStringLiteral("[RECEITA FEDERAL DO BRASIL]"));
    // The company's: its documents are told apart from purchases and other companies'.
    m_cnpj = edit("edtCnpj", QStringLiteral("CN&PJ"), 18, QStringLiteral("00.000.000/0000-00"));
    m_cnpj->setToolTip(QStringLiteral("CNPJ da empresa (requerente), numérico ou alfanumérico; "
                                      "as notas de outra raiz de CNPJ não contam como vendas dela."));

    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cmbTipoCalculo"));
    m_tipo->addItems(projetos::tiposCalculo());
    m_tipo->setCurrentIndex(0);
    // only the monophasic calculation exists so far
    m_tipo->setEnabled(false);
    auto *lTipo = new QLabel(QStringLiteral("Tipo de Cálculo"), this);
    lTipo->setBuddy(m_tipo);
    form->addRow(lTipo, m_tipo);
    lay->addLayout(form);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 0, 16, 0);
    botoes->addStretch();
    auto *criar = new QPushButton(QStringLiteral("CRIAR"), this);
    criar->setObjectName(QStringLiteral("btnCriar"));
    criar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(criar);
    botoes->addWidget(cancelar);
    lay->addLayout(botoes);

    connect(criar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnCriarClick(); }); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_titulo, m_requerente);
    setTabOrder(m_requerente, m_requerido);
    setTabOrder(m_requerido, m_cnpj);
    setTabOrder(m_cnpj, criar);
    setTabOrder(criar, cancelar);
    m_titulo->setFocus();
    setMinimumWidth(520);
}

void TFrmNova::btnCriarClick()
{
    if (const auto recusa = projetos::validaNovo(m_titulo->text(), m_requerente->text(), m_requerido->text(),
                                                 m_tipo->currentText(), m_tipo->currentIndex(), m_cnpj->text())) {
        mensagemSimples(recusa->texto);
        switch (recusa->campo) {
        case projetos::Campo::Titulo: m_titulo->setFocus(); break;
        case projetos::Campo::Requerente: m_requerente->setFocus(); break;
        case projetos::Campo::Requerido: m_requerido->setFocus(); break;
        case projetos::Campo::Cnpj: m_cnpj->setFocus(); break;
        case projetos::Campo::Tipo: break;
        }
        return;
    }
    const int projeto = projetos::criaProjeto(m_titulo->text(), m_requerente->text(), m_requerido->text(),
                                              m_tipo->currentText(), *projetos::leCnpj(m_cnpj->text()));
    m_atual.tornaCorrente(projeto);
    m_resultado = {true, projeto};
    accept();
}
