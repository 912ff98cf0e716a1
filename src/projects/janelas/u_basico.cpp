#include "projects/janelas/u_basico.h"

#include "projects/projetos.h"
#include "base/dialogos.h"
#include "janelas/estilo_janelas_ui.h"
#include "base/formatos.h"
#include "base/cnpj.h"
#include "app/u_dm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBasico::TFrmBasico(const ProjetoAtual &projeto, QWidget *parent) : JanelaFilha(parent), m_atual(projeto)
{
    setObjectName(QStringLiteral("FrmBasico"));
    setWindowTitle(QStringLiteral("Dados Básicos"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("PROJETO {PIS/COFINS} MONOFÁSICO"));

    auto *form = new QFormLayout;
    form->setContentsMargins(16, 12, 16, 12);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto edit = [&](const char *nome, const QString &rotulo, bool somenteLeitura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(somenteLeitura);
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(e);
        form->addRow(l, e);
        return e;
    };
    m_projeto = edit("edtProjeto", QStringLiteral("Nº Projeto"), true);
    m_projeto->setMaximumWidth(120);
    m_data = edit("edtDataCriacao", QStringLiteral("Data Criação"), true);
    m_data->setMaximumWidth(180);
    m_titulo = edit("edtTitulo", QStringLiteral("&Título"), false);
    m_requerente = edit("edtRequerente", QStringLiteral("Re&querente"), false);
    m_requerido = edit("edtRequerido", QStringLiteral("Requeri&do"), false);
    m_cnpj = edit("edtCnpj", QStringLiteral("CN&PJ"), false);
    m_cnpj->setPlaceholderText(QStringLiteral("00.000.000/0000-00"));
    m_cnpj->setMaximumWidth(220);
    m_tipo = edit("edtTipo", QStringLiteral("Tipo do Projeto"), true);
    lay->addLayout(form);

    auto *salvar = estiloJanelas::rodapeSalvar(this, lay, 16);

    connect(salvar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSalvarClick(); }); });
    setTabOrder(m_titulo, m_requerente);
    setTabOrder(m_requerente, m_requerido);
    setTabOrder(m_requerido, m_cnpj);
    setTabOrder(m_cnpj, salvar);
}

void TFrmBasico::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TFrmBasico::carregaCampos()
{
    const auto p = projetos::carrega(m_atual.projeto());
    if (!p) return;
    m_projeto->setText(QString::number(p->id));
    m_data->setText(formatos::dataHoraBanco(p->dataInc));
    m_titulo->setText(p->titulo);
    m_requerente->setText(p->requerente);
    m_requerido->setText(p->requerido);
    m_cnpj->setText(cnpj::formata(p->cnpj));
    m_tipo->setText(p->tipoCalculo);
}

void TFrmBasico::btnSalvarClick()
{
    // Only the CNPJ is checked: it decides whose documents are sales.
    const std::optional<QString> cnpj = projetos::leCnpj(m_cnpj->text());
    if (!cnpj) {
        mensagemSimples(cnpj::textoInvalido());
        m_cnpj->setFocus();
        return;
    }
    const QString anterior = projetos::cnpjDoProjeto(m_atual.projeto());
    Transacao t;
    projetos::salvaBasico(m_atual.projeto(), m_titulo->text(), m_requerente->text(), m_requerido->text());
    projetos::defineCnpj(m_atual.projeto(), *cnpj);
    t.confirma();
    m_cnpj->setText(cnpj::formata(*cnpj));
    mensagem(QStringLiteral("Registro salvo com sucesso."), 3);
    // Items saved before were told apart by the old CNPJ, or by none.
    if (*cnpj != anterior && projetos::temItens(m_atual.projeto()))
        mensagemSimples(projetos::AVISO_CNPJ_NOVO);
}
