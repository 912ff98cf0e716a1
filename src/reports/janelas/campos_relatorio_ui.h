#pragma once
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace relatorio {
class Documento;
}

// The pieces the report windows share: the month and year boxes, their
// labels, and the step that builds a report and previews it.
namespace camposRelatorio {

// An editable drop-down of the numbers de..ate with `casas` digits, empty.
QComboBox *combo(const char *nome, int de, int ate, int casas, QWidget *pai);
// A label with its box as buddy.
QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *pai);

// DE mm / aaaa  ATÉ mm / aaaa, on the first row of `grade` (columns 0 to 7);
// each box tells a screen reader which month or year it is.
struct Intervalo {
    QComboBox *mesDe, *anoDe, *mesAte, *anoAte;
};
Intervalo intervalo(QGridLayout *grade, QWidget *pai);

// ATUALIZAR PELA SELIC ATÉ mm / aaaa: the claim month's boxes on a row of their own.
struct MesSelic {
    QComboBox *mes, *ano;
    QHBoxLayout *linha;
};
MesSelic mesSelic(QWidget *pai);

// Builds a report and previews it; an error of the database or of the report
// is shown in a plain message and the window stays usable.
void mostraOuAvisa(const std::function<std::shared_ptr<relatorio::Documento>()> &monta, QWidget *pai);

}
