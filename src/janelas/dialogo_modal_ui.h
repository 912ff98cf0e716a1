#pragma once
#include <QDialog>
#include <functional>

// Seam for modal dialogs: production runs exec(); a test installs an exibidor
// that drives the dialog's widgets and returns its result code.
using ExibidorModal = std::function<int(QDialog *)>;
void defineExibidorModal(ExibidorModal exibidor);
int exibeModal(QDialog *dialogo);

// A modal dialog hands back what it produced as a struct of its own, never as
// properties read by name. A new dialog:
//   struct ResultadoCalculadora { bool colouPis = false; QString pis; ... };
//   class TFrmCalculadora : public DialogoModal<ResultadoCalculadora> { Q_OBJECT ... };
// fills m_resultado (value-initialised) before it closes; the caller reads it with
//   const ResultadoCalculadora r = exibeModal(dialogo);
// or, for a kind of the registry,
//   const auto r = exibeModalRegistrado<ResultadoCalculadora>(TipoModal::CalculadoraSimples, this, projeto);
template<typename R>
class DialogoModal : public QDialog {
public:
    using Resultado = R;
    using QDialog::QDialog;
    const R &resultado() const { return m_resultado; }

protected:
    R m_resultado{};
};

// Shows the dialog through the seam and hands back its result.
template<typename R>
R exibeModal(DialogoModal<R> &dialogo)
{
    exibeModal(static_cast<QDialog *>(&dialogo));
    return dialogo.resultado();
}
