#pragma once
#include "base/decimal.h"
#include "tables/rbt12.h"
#include "janelas/dialogo_modal_ui.h"

#include <optional>

class EditNumerico;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class TabelaAnexo;

// What the calculator hands to its caller when it closes: which tab's result
// was pasted (at most one) and its PIS and COFINS percentages, as the rates
// window stores them (two decimals).
struct ResultadoCalculadora {
    bool colou2018 = false;
    Decimal pis2018, cofins2018;
    bool colou2012 = false;
    Decimal pis2012, cofins2012;
};

// The Simples Nacional calculator, Annex I: tab "2018" (effective rate and its
// repartition) and tab "2012" (rates read from the bracket). Modal; pasting a
// result closes it. What is pasted is computed from the RBT12 the box holds at
// that moment (and shown on the tab), whatever was calculated before.
class TFrmCalculadora : public DialogoModal<ResultadoCalculadora> {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget *parent = nullptr);

    void Calculo2018();
    void Calculo2012();
    void colar2018();
    void colar2012();

private:
    QWidget *criaAba2018();
    QHBoxLayout *faixasEFormula2018(QWidget *aba);
    QHBoxLayout *linhaResultado2018(QWidget *aba);
    QHBoxLayout *reparticaoEResultados2018(QWidget *aba);
    QWidget *criaAba2012();
    // RBT12 of an edit; false (with the message shown) when it is 0.
    bool leRbt12(EditNumerico *edit, double &valor);
    std::optional<rbt12::Partilha> partilhaDaCaixa(EditNumerico *edit, bool anexo2018);

    QTabWidget *m_abas = nullptr;
    EditNumerico *m_rbt2018 = nullptr;
    EditNumerico *m_rbt2012 = nullptr;
    QLabel *m_rbtA = nullptr, *m_aliquota = nullptr, *m_deducao = nullptr, *m_rbtB = nullptr, *m_efetiva = nullptr;
    QLabel *m_pis2018 = nullptr, *m_cofins2018 = nullptr;
    QLabel *m_pis2012 = nullptr, *m_cofins2012 = nullptr;
    TabelaAnexo *m_reparticao = nullptr;
    TabelaAnexo *m_anexo2012 = nullptr;
};

// Runs the calculator modally (through the modal seam) and returns what was pasted.
ResultadoCalculadora abreCalculadora(QWidget *pai);
