#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// A date typed as dd/mm/yyyy or picked from a calendar. The text is what the
// user sees and may be empty: it is stored as it stands.
class EditData : public QWidget {
    Q_OBJECT
public:
    explicit EditData(const QString &nomeAcessivel, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &texto);
    void clear() { setText(QString()); }
    QLineEdit *edit() const { return m_edit; }
    QToolButton *botaoCalendario() const { return m_botao; }
    // Opens the calendar under the field (also what the button does).
    void abreCalendario();

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_botao = nullptr;
};
