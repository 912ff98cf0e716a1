#include "tools/janelas/u_backup.h"

#include "base/relogio.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/estilo_janelas_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "tools/backup.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFBackup::TFBackup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FBackup"));
    setWindowTitle(QStringLiteral("Backup"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 12);
    lay->addWidget(estiloJanelas::cabecalho(QStringLiteral("BACKUP"), this));

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 8);
    auto *rotulo = new QLabel(QStringLiteral("&DESTINO "), this);
    corpo->addWidget(rotulo);
    auto *linha = new QHBoxLayout;
    m_eDIR = new QLineEdit(this);
    m_eDIR->setObjectName(QStringLiteral("eDIR"));
    m_eDIR->setPlaceholderText(QStringLiteral("Pasta onde o arquivo ZIP será gravado"));
    rotulo->setBuddy(m_eDIR);
    auto *procurar = new QToolButton(this);
    procurar->setObjectName(QStringLiteral("btnDIR"));
    procurar->setText(QStringLiteral("..."));
    procurar->setToolTip(QStringLiteral("Escolher a pasta"));
    procurar->setAccessibleName(QStringLiteral("Escolher a pasta de destino"));
    linha->addWidget(m_eDIR, 1);
    linha->addWidget(procurar);
    corpo->addLayout(linha);
    lay->addLayout(corpo);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 4, 16, 0);
    botoes->addStretch();
    auto *gravar = criaBotao(this, QStringLiteral("btnCredi"), QStringLiteral("Backup"));
    gravar->setDefault(true);
    auto *fechar = criaBotao(this, QStringLiteral("SpeedButton16"), QStringLiteral("Fechar"));
    botoes->addWidget(gravar);
    botoes->addWidget(fechar);
    lay->addLayout(botoes);

    connect(procurar, &QToolButton::clicked, this, [this] { executaAcao([this] { eDIRButtonClick(); }); });
    connect(gravar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnCrediClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_eDIR, procurar);
    setTabOrder(procurar, gravar);
    setTabOrder(gravar, fechar);
    m_eDIR->setFocus();
    setMinimumWidth(480);
}

void TFBackup::eDIRButtonClick()
{
    const QString pasta = escolhePasta(this, m_eDIR->text(), QStringLiteral("Selecione a pasta do backup"));
    if (!pasta.isEmpty()) m_eDIR->setText(pasta);
}

void TFBackup::btnCrediClick()
{
    const QString destino = m_eDIR->text();
    if (const auto recusa = backup::recusaDestino(destino)) {
        mensagemSimples(*recusa);
        return;
    }
    // a failure leaves the dialog open with its error reported by the caller
    m_gravado = backup::gravaBackup(*dm, destino, relogio::agora());
    mensagemSimples(backup::MSG_SUCESSO + QStringLiteral(": ") + QDir::toNativeSeparators(QDir::cleanPath(m_gravado)) +
                    u'.');
    accept();
}
