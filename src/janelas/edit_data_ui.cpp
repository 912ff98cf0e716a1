#include "janelas/edit_data_ui.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

EditData::EditData(const QString &nomeAcessivel, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_edit->setMaxLength(10);
    m_edit->setAccessibleName(nomeAcessivel);
    m_edit->setFixedWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    m_botao = new QToolButton(this);
    m_botao->setText(QStringLiteral("▾"));
    m_botao->setToolTip(QStringLiteral("Calendário"));
    m_botao->setAccessibleName(QStringLiteral("Calendário de ") + nomeAcessivel);
    m_botao->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(m_edit);
    lay->addWidget(m_botao);
    setFocusProxy(m_edit);
    connect(m_botao, &QToolButton::clicked, this, &EditData::abreCalendario);
}

QString EditData::text() const { return m_edit->text(); }

void EditData::setText(const QString &texto) { m_edit->setText(texto); }

void EditData::abreCalendario()
{
    auto *cal = new QCalendarWidget(this);
    cal->setObjectName(QStringLiteral("calendario"));
    cal->setWindowFlags(Qt::Popup);
    cal->setAttribute(Qt::WA_DeleteOnClose);
    cal->setGridVisible(true);
    cal->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDate atual = QDate::fromString(m_edit->text(), QStringLiteral("dd/MM/yyyy"));
    if (atual.isValid()) cal->setSelectedDate(atual);
    connect(cal, &QCalendarWidget::clicked, this, [this, cal](QDate d) {
        m_edit->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        cal->close();
        m_edit->setFocus();
    });
    cal->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    cal->show();
}
