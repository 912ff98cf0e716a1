/*
 * Builds editable number boxes, arranges them for a report window, and runs the window's report
 * builder, passing its result to the preview. intervalo and mesSelic create their boxes through
 * combo and return the pointers, so that the window can read the text at each press. The widgets
 * belong to the parent passed in, and what is typed is not checked here.
 */
#include "reports/janelas/campos_relatorio_ui.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "reports/janelas/u_visualizacao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace camposRelatorio {

QComboBox *combo(const char *nome, int de, int ate, int casas, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Pads with zeros to `casas` digits, so 3 with two digits is listed as 03. Typed text is not
    // padded: currentText can return 3 as well as 03.
    for (int i = de; i <= ate; ++i) c->addItem(QStringLiteral("%1").arg(i, casas, 10, QLatin1Char('0')));
    // Adding the first item to an empty combo box selects it; without this reset an untouched
    // month box would read 01 instead of blank.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    c->setMinimumWidth(casas == 2 ? 70 : 90);
    return c;
}

QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(campo);
    return l;
}

Intervalo intervalo(QGridLayout *grade, QWidget *pai)
{
    // The order must match the fields of Intervalo: all four are the same pointer type, so a swap
    // would still compile.
    Intervalo i{combo("cmbMesDe", 1, 12, 2, pai), combo("cmbAnoDe", 2015, 2035, 4, pai),
                combo("cmbMesAte", 1, 12, 2, pai), combo("cmbAnoAte", 2015, 2035, 4, pai)};
    // the labels name the month boxes; each box says which month and year it is
    i.mesDe->setAccessibleName(QStringLiteral("Mês inicial"));
    i.anoDe->setAccessibleName(QStringLiteral("Ano inicial"));
    i.mesAte->setAccessibleName(QStringLiteral("Mês final"));
    i.anoAte->setAccessibleName(QStringLiteral("Ano final"));
    grade->addWidget(rotulo(QStringLiteral("&DE"), i.mesDe, pai), 0, 0);
    grade->addWidget(i.mesDe, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("/"), pai), 0, 2);
    grade->addWidget(i.anoDe, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("A&TÉ"), i.mesAte, pai), 0, 4);
    grade->addWidget(i.mesAte, 0, 5);
    grade->addWidget(new QLabel(QStringLiteral("/"), pai), 0, 6);
    grade->addWidget(i.anoAte, 0, 7);
    return i;
}

MesSelic mesSelic(QWidget *pai)
{
    // The row starts without a parent; the caller must add it to a layout, which then owns it.
    MesSelic m{combo("cmbMesSelic", 1, 12, 2, pai), combo("cmbAnoSelic", 2015, 2035, 4, pai), new QHBoxLayout};
    m.mes->setAccessibleName(QStringLiteral("Mês da atualização pela SELIC"));
    m.ano->setAccessibleName(QStringLiteral("Ano da atualização pela SELIC"));
    m.linha->addWidget(rotulo(QStringLiteral("ATUALIZAR PELA &SELIC ATÉ"), m.mes, pai));
    m.linha->addWidget(m.mes);
    m.linha->addWidget(new QLabel(QStringLiteral("/"), pai));
    m.linha->addWidget(m.ano);
    return m;
}

void mostraOuAvisa(const std::function<std::shared_ptr<relatorio::Documento>()> &monta, QWidget *pai)
{
    std::shared_ptr<relatorio::Documento> doc;
    try {
        doc = monta();
        // The preview opens inside the try, so its errors are reported like those of the builder.
        // A null document opens nothing.
        if (doc) visualiza(doc, pai);
    } catch (const Erro &e) {
        mensagemSimples(e.texto());
    } catch (const std::exception &e) {
        mensagemSimples(QString::fromLocal8Bit(e.what()));
    }
}

}
