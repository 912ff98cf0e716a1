#include "projects/janelas/u_perito.h"

#include "projects/perito.h"
#include "base/dialogos.h"
#include "janelas/estilo_janelas_ui.h"
#include "janelas/maiusculas_ui.h"
#include "base/texto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmPerito::TFrmPerito(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("FrmPerito"));
    setWindowTitle(QStringLiteral("Profissional"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("CADASTRO DO PROFISSIONAL "));

    auto *paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    auto *pagina = new QWidget(paginas);
    pagina->setObjectName(QStringLiteral("tabFormulario"));
    paginas->addTab(pagina, QStringLiteral("Formulário"));

    auto *form = new QFormLayout(pagina);
    form->setContentsMargins(16, 16, 16, 16);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto rotula = [&](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(campo);
        form->addRow(l, campo);
    };
    auto combo = [&](const char *nome, const QStringList &valores) {
        auto *c = new QComboBox(pagina);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(valores);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        return c;
    };

    m_nome = new QLineEdit(pagina);
    m_nome->setObjectName(QStringLiteral("edtNome"));
    ligaMaiusculas(m_nome);
    rotula(QStringLiteral("&Nome"), m_nome);
    m_categoria = combo("cmbCategoria", perito::categorias());
    rotula(QStringLiteral("&Categoria"), m_categoria);
    m_conselho = combo("cmbConselho", perito::conselhos());
    m_conselho->setMaximumWidth(200);
    rotula(QStringLiteral("C&onselho"), m_conselho);
    m_registro = new QLineEdit(pagina);
    m_registro->setObjectName(QStringLiteral("edtRegistro"));
    m_registro->setMaximumWidth(200);
    rotula(QStringLiteral("&Registro"), m_registro);
    m_uf = combo("cmbUF", perito::ufs());
    m_uf->setMaximumWidth(80);
    rotula(QStringLiteral("&UF"), m_uf);

    auto *margem = new QVBoxLayout;
    margem->setContentsMargins(10, 10, 10, 0);
    margem->addWidget(paginas);
    lay->addLayout(margem);

    auto *salvar = estiloJanelas::rodapeSalvar(this, lay, 10);

    connect(salvar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSalvarClick(); }); });
    setTabOrder(m_nome, m_categoria);
    setTabOrder(m_categoria, m_conselho);
    setTabOrder(m_conselho, m_registro);
    setTabOrder(m_registro, m_uf);
    setTabOrder(m_uf, salvar);
}

void TFrmPerito::aoMostrar()
{
    executaAcao([this] { CarregaCampos(); });
}

void TFrmPerito::CarregaCampos()
{
    if (const auto p = perito::carrega()) {
        m_nome->setText(p->nome);
        m_categoria->setEditText(p->categoria);
        m_conselho->setEditText(p->conselho);
        m_registro->setText(p->registro);
        m_uf->setEditText(p->uf);
        m_id = p->id;
    }
    m_nome->setFocus();
}

void TFrmPerito::btnSalvarClick()
{
    if (texto::vazio(m_nome->text())) {
        mensagemSimples(QStringLiteral("Informe o nome do profissional"));
        m_nome->setFocus();
        return;
    }
    perito::Perito p;
    p.id = m_id;
    p.nome = m_nome->text();
    p.categoria = m_categoria->currentText();
    p.conselho = m_conselho->currentText();
    p.registro = m_registro->text();
    p.uf = m_uf->currentText();
    // remembering the new row makes a second save update it instead of adding another
    m_id = perito::salva(p);
    caixaMensagem(QStringLiteral("Registro salvo com sucesso."), QStringLiteral("Quirantor 1.0"), Estilo::Informacao);
}
