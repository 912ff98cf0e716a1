#include "reports/janelas/campos_relatorio_ui.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "reports/janelas/u_visualizacao.h"

#include <QComboBox>
#include <QLabel>

namespace camposRelatorio {

QComboBox *combo(const char *nome, int de, int ate, int casas, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (int i = de; i <= ate; ++i) c->addItem(QStringLiteral("%1").arg(i, casas, 10, QLatin1Char('0')));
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

void mostraOuAvisa(const std::function<std::shared_ptr<relatorio::Documento>()> &monta, QWidget *pai)
{
    std::shared_ptr<relatorio::Documento> doc;
    try {
        doc = monta();
        if (doc) visualiza(doc, pai);
    } catch (const Erro &e) {
        mensagemSimples(e.texto());
    } catch (const std::exception &e) {
        mensagemSimples(QString::fromLocal8Bit(e.what()));
    }
}

}
