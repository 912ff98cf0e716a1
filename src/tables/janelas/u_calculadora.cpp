#include "tables/janelas/u_calculadora.h"

#include "tables/rbt12.h"

#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/estilo_janelas_ui.h"
#include "janelas/janelas_ui.h"
#include "tables/calculadora.h"
#include "janelas/edit_numerico_ui.h"
#include "tables/janelas/tabela_anexo_ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using calculadora::numero;

QString reais(double v) { return QStringLiteral("R$ ") + numero(v); }

QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome = nullptr, bool destaque = false)
{
    auto *l = new QLabel(texto, pai);
    if (nome) l->setObjectName(QString::fromLatin1(nome));
    if (destaque) l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

QLabel *titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: #1e5a9e;"));
    return l;
}

// A fraction: numerator over a rule over denominator.
QWidget *fracao(QWidget *cima, QWidget *baixo, QWidget *pai)
{
    auto *w = new QWidget(pai);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(cima, 0, Qt::AlignHCenter);
    auto *linha = new QFrame(w);
    linha->setFrameShape(QFrame::HLine);
    linha->setStyleSheet(QStringLiteral("color: black;"));
    v->addWidget(linha);
    v->addWidget(baixo, 0, Qt::AlignHCenter);
    return w;
}

QPushButton *botaoColar(QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(QStringLiteral("Clique aqui para Colar o Resultado"), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setMinimumHeight(34);
    b->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return b;
}

// The RBT12 entry line of a tab.
QHBoxLayout *linhaRbt12(const QString &texto, EditNumerico *edit, QPushButton *calcular, QWidget *pai)
{
    auto *h = new QHBoxLayout;
    auto *l = rotulo(texto, pai, nullptr, true);
    l->setBuddy(edit);
    edit->setFixedWidth(150);
    h->addWidget(l);
    h->addWidget(edit);
    h->addWidget(calcular);
    h->addStretch();
    return h;
}

QString faixaReceita(double de, double ate)
{
    return de <= 0 ? QStringLiteral("Até ") + numero(ate)
                   : QStringLiteral("De ") + numero(de) + QStringLiteral(" a ") + numero(ate);
}

QString pct(double v) { return numero(v) + QStringLiteral("%"); }

QPushButton *botaoCalcular(QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(QStringLiteral("Calcular"), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Calculating on its button or on Enter in the box, pasting on its own; neither
// button becomes the dialog's default, so Enter in the box only calculates.
template <class Calcula, class Cola>
void ligaBotoes(EditNumerico *rbt, QPushButton *calcular, QPushButton *colar, Calcula calcula, Cola cola)
{
    aoClicar(calcular, calcula);
    QObject::connect(rbt, &QLineEdit::returnPressed, calcular, &QPushButton::click);
    aoClicar(colar, cola);
    calcular->setAutoDefault(false);
    colar->setAutoDefault(false);
}

// The rows of the 2018 annex: its brackets, and the repartition of each.
QList<QStringList> linhasDasFaixas2018()
{
    QList<QStringList> linhas;
    for (const auto &f : calculadora::faixas2018())
        linhas << QStringList{QStringLiteral("%1ª Faixa").arg(f.numero), faixaReceita(f.de, f.ate), pct(f.aliquota), numero(f.deducao)};
    return linhas;
}

QList<QStringList> linhasDaReparticao2018()
{
    QList<QStringList> linhas;
    for (const auto &f : calculadora::faixas2018())
        linhas << QStringList{QStringLiteral("%1ª Faixa").arg(f.numero), pct(f.irpj), pct(f.csll), pct(f.cofins), pct(f.pis),
                              pct(f.cpp), f.icms > 0 ? pct(f.icms) : QStringLiteral("-")};
    return linhas;
}

}

TFrmCalculadora::TFrmCalculadora(QWidget *parent) : DialogoModal<ResultadoCalculadora>(parent)
{
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora do Simples Nacional"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *lay = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl1"));
    m_abas->addTab(criaAba2018(), QStringLiteral("2018"));
    m_abas->addTab(criaAba2012(), QStringLiteral("2012"));
    lay->addWidget(m_abas);
}

// Widgets are made in the order the Tab key walks them.
QWidget *TFrmCalculadora::criaAba2018()
{
    auto *aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("aba2018"));
    auto *v = new QVBoxLayout(aba);
    v->addWidget(titulo(QStringLiteral("CÁLCULO ALIQUOTA EFETIVA - ANEXO I"), aba));

    m_rbt2018 = new EditNumerico(aba);
    m_rbt2018->setObjectName(QStringLiteral("edtRBT12_2018"));
    auto *calcular = botaoCalcular(aba, "btnCalcular2018");
    v->addLayout(linhaRbt12(QStringLiteral("RECEITA BRUTA ÚLTIMOS 12 MESES (RBT12 EXTRATO SIMPLES)"), m_rbt2018, calcular, aba));
    v->addLayout(faixasEFormula2018(aba));
    v->addLayout(linhaResultado2018(aba));
    v->addLayout(reparticaoEResultados2018(aba));

    auto *colar = botaoColar(aba, "btnColar2018");
    v->addWidget(colar);
    v->addStretch();
    ligaBotoes(m_rbt2018, calcular, colar, [this] { Calculo2018(); }, [this] { colar2018(); });
    return aba;
}

// The annex's brackets and the formula beside them.
QHBoxLayout *TFrmCalculadora::faixasEFormula2018(QWidget *aba)
{
    auto *meio = new QHBoxLayout;
    auto *tabela = new TabelaAnexo({QStringLiteral("Faixa"), QStringLiteral("Receita Bruta em 12 Meses (em R$)"),
                                    QStringLiteral("Alíquota"), QStringLiteral("Valor a Deduzir (em R$)")},
                                   linhasDasFaixas2018(), aba);
    tabela->setObjectName(QStringLiteral("tabelaFaixas2018"));
    meio->addWidget(tabela);
    meio->addSpacing(16);
    auto *formula = new QHBoxLayout;
    formula->addWidget(rotulo(QStringLiteral("ALÍQUOTA EFETIVA"), aba, nullptr, true));
    formula->addWidget(rotulo(QStringLiteral("="), aba));
    formula->addWidget(fracao(rotulo(QStringLiteral("RB12xAliq-PD"), aba), rotulo(QStringLiteral("RB12"), aba), aba));
    meio->addLayout(formula);
    meio->addStretch();
    return meio;
}

// The result line: RBT12 x rate - deduction over RBT12 = effective rate.
QHBoxLayout *TFrmCalculadora::linhaResultado2018(QWidget *aba)
{
    auto *res = new QHBoxLayout;
    res->addWidget(rotulo(QStringLiteral("ALÍQUOTA EFETIVA"), aba, nullptr, true));
    auto *cima = new QWidget(aba);
    auto *hc = new QHBoxLayout(cima);
    hc->setContentsMargins(0, 0, 0, 0);
    m_rbtA = rotulo(QStringLiteral("R$ 0,00"), cima, "lblRbt12");
    m_aliquota = rotulo(QStringLiteral("0%"), cima, "lblAliquota");
    m_deducao = rotulo(QStringLiteral("R$ 0,00"), cima, "lblDeducao");
    hc->addWidget(m_rbtA);
    hc->addWidget(rotulo(QStringLiteral("x"), cima));
    hc->addWidget(m_aliquota);
    hc->addWidget(rotulo(QStringLiteral("-"), cima));
    hc->addWidget(m_deducao);
    m_rbtB = rotulo(QStringLiteral("R$ 0,00"), aba, "lblRbt12Divisor");
    res->addWidget(fracao(cima, m_rbtB, aba));
    res->addWidget(rotulo(QStringLiteral("="), aba));
    m_efetiva = rotulo(QStringLiteral("0,00%"), aba, "lblAliquotaEfetiva", true);
    m_efetiva->setStyleSheet(QStringLiteral("font-weight: bold; color: #1e5a9e; font-size: 15px;"));
    res->addWidget(m_efetiva);
    res->addStretch();
    return res;
}

// The repartition of the effective rate, with the marker, and the two results.
QHBoxLayout *TFrmCalculadora::reparticaoEResultados2018(QWidget *aba)
{
    auto *baixo = new QHBoxLayout;
    m_reparticao = new TabelaAnexo({QStringLiteral("Faixa"), QStringLiteral("IRPJ"), QStringLiteral("CSLL"),
                                    QStringLiteral("Cofins"), QStringLiteral("PIS/Pasep"), QStringLiteral("CPP"),
                                    QStringLiteral("ICMS")},
                                   linhasDaReparticao2018(), aba);
    m_reparticao->setObjectName(QStringLiteral("tabelaReparticao2018"));
    baixo->addWidget(m_reparticao);
    baixo->addSpacing(16);
    auto *resultados = new QGridLayout;
    m_cofins2018 = rotulo(QStringLiteral("0,00"), aba, "lblCofins2018", true);
    m_pis2018 = rotulo(QStringLiteral("0,00"), aba, "lblPis2018", true);
    resultados->addWidget(rotulo(QStringLiteral("COFINS %"), aba), 0, 0);
    resultados->addWidget(m_cofins2018, 0, 1, Qt::AlignRight);
    resultados->addWidget(rotulo(QStringLiteral("PIS/PASEP%"), aba), 1, 0);
    resultados->addWidget(m_pis2018, 1, 1, Qt::AlignRight);
    resultados->setRowStretch(2, 1);
    baixo->addLayout(resultados);
    baixo->addStretch();
    return baixo;
}

QWidget *TFrmCalculadora::criaAba2012()
{
    auto *aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("aba2012"));
    auto *v = new QVBoxLayout(aba);
    v->addWidget(titulo(QStringLiteral("CÁLCULO ALIQUOTA EFETIVA - ANEXO I"), aba));

    m_rbt2012 = new EditNumerico(aba);
    m_rbt2012->setObjectName(QStringLiteral("edtRBT12_2012"));
    auto *calcular = botaoCalcular(aba, "btnCalcular2012");
    v->addLayout(linhaRbt12(QStringLiteral("RECEITA BRUTA ÚLTIMOS 12 MESES  (RBT12)"), m_rbt2012, calcular, aba));

    auto *resultados = new QHBoxLayout;
    m_pis2012 = rotulo(QStringLiteral("0,00"), aba, "lblPis2012", true);
    m_cofins2012 = rotulo(QStringLiteral("0,00"), aba, "lblCofins2012", true);
    resultados->addWidget(rotulo(QStringLiteral("PIS/PASEP %"), aba));
    resultados->addWidget(m_pis2012);
    resultados->addSpacing(30);
    resultados->addWidget(rotulo(QStringLiteral("COFINS %"), aba));
    resultados->addWidget(m_cofins2012);
    resultados->addStretch();
    v->addLayout(resultados);

    QList<QStringList> linhas;
    for (const auto &f : calculadora::faixas2012()) {
        linhas << QStringList{faixaReceita(f.de, f.ate), pct(f.total), pct(f.irpj), pct(f.csll),
                              pct(f.cofins), pct(f.pis), pct(f.cpp), pct(f.icms)};
    }
    m_anexo2012 = new TabelaAnexo({QStringLiteral("Receita Bruta em 12 meses (em R$)"), QStringLiteral("Alíquota"),
                                   QStringLiteral("IRPJ"), QStringLiteral("CSLL"), QStringLiteral("Cofins"),
                                   QStringLiteral("PIS/Pasep"), QStringLiteral("CPP"), QStringLiteral("ICMS")},
                                  linhas, aba);
    m_anexo2012->setObjectName(QStringLiteral("tabelaAnexo2012"));
    v->addWidget(m_anexo2012);

    auto *colar = botaoColar(aba, "btnColar2012");
    v->addWidget(colar);
    v->addStretch();

    ligaBotoes(m_rbt2012, calcular, colar, [this] { Calculo2012(); }, [this] { colar2012(); });
    return aba;
}

bool TFrmCalculadora::leRbt12(EditNumerico *edit, double &valor)
{
    const auto v = edit->valor();
    valor = v ? v->paraDouble() : 0.0;
    if (valor == 0.0) {
        mensagemSimples(QStringLiteral("Valor inválido"));
        edit->setFocus();
        return false;
    }
    return true;
}

void TFrmCalculadora::Calculo2018()
{
    double rbt12 = 0;
    if (!leRbt12(m_rbt2018, rbt12)) return;
    const auto r = calculadora::calcula2018(rbt12);
    if (!r) {
        mensagemSimples(calculadora::FORA_DAS_FAIXAS);
        m_rbt2018->setFocus();
        return;
    }
    m_rbtA->setText(QStringLiteral("R$ ") + m_rbt2018->text());
    m_rbtB->setText(QStringLiteral("R$ ") + m_rbt2018->text());
    m_aliquota->setText(numero(r->faixa->aliquota) + QStringLiteral(" %"));
    m_deducao->setText(reais(r->faixa->deducao));
    m_efetiva->setText(numero(r->aliquotaEfetiva) + QStringLiteral(" %"));
    m_pis2018->setText(numero(r->pis));
    m_cofins2018->setText(numero(r->cofins));
    m_reparticao->marca(r->faixa->numero - 1);
}

void TFrmCalculadora::Calculo2012()
{
    double rbt12 = 0;
    if (!leRbt12(m_rbt2012, rbt12)) return;
    const calculadora::Faixa2012 *f = calculadora::faixa2012(rbt12);
    if (!f) {
        mensagemSimples(calculadora::FORA_DAS_FAIXAS);
        m_rbt2012->setFocus();
        return;
    }
    m_anexo2012->marca(f->numero - 1);
    m_pis2012->setText(numero(f->pis));
    m_cofins2012->setText(numero(f->cofins));
}

namespace {
bool semValor(EditNumerico *edit)
{
    const auto v = edit->valor();
    if (v && !v->ehZero()) return false;
    caixaMensagem(QStringLiteral("Não existe valor a transportar!"), QStringLiteral("Quirantor 0.1"), Estilo::Informacao);
    return true;
}
}

// The shares the box's RBT12 gives under the tab's annex; nothing (with the
// message shown) when it gives none.
std::optional<rbt12::Partilha> TFrmCalculadora::partilhaDaCaixa(EditNumerico *edit, bool anexo2018)
{
    if (semValor(edit)) return std::nullopt;
    // the annex of the tab, whatever the month: 2018 from PA 01/2018
    const auto p = anexo2018 ? rbt12::Partilha::de(2018, 1, *edit->valor()) : rbt12::Partilha::de(2017, 12, *edit->valor());
    if (!p) {
        mensagemSimples(calculadora::FORA_DAS_FAIXAS);
        edit->setFocus();
    }
    return p;
}

void TFrmCalculadora::colar2018()
{
    const auto p = partilhaDaCaixa(m_rbt2018, true);
    if (!p) return;
    Calculo2018();   // the tab shows what is pasted
    m_resultado.colou2018 = true;
    m_resultado.pis2018 = p->pis();
    m_resultado.cofins2018 = p->cofins();
    accept();
}

void TFrmCalculadora::colar2012()
{
    const auto p = partilhaDaCaixa(m_rbt2012, false);
    if (!p) return;
    Calculo2012();
    m_resultado.colou2012 = true;
    m_resultado.pis2012 = p->pis();
    m_resultado.cofins2012 = p->cofins();
    accept();
}

ResultadoCalculadora abreCalculadora(QWidget *pai)
{
    TFrmCalculadora dlg(pai);
    return exibeModal(dlg);
}
