#include "tools/janelas/u_atualizador.h"

#include "app/u_dm.h"
#include "base/dialogos.h"
#include "janelas/estilo_janelas_ui.h"
#include "base/versao.h"
#include "base/download.h"
#include "janelas/progresso_download_ui.h"
#include "tools/atualizacao.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
IniciadorPrograma g_iniciador;
EncerramentoPrograma g_encerra;
AbridorEndereco g_abridor;

bool iniciaPrograma(const QString &programa)
{
    if (g_iniciador) return g_iniciador(programa);
    return QProcess::startDetached(programa, {});
}

void encerraPrograma(int codigo)
{
    if (g_encerra) g_encerra(codigo);
    else QCoreApplication::exit(codigo);
}

bool abreEndereco(const QUrl &url)
{
    if (g_abridor) return g_abridor(url);
    return QDesktopServices::openUrl(url);
}

// A version shown big; a reader reads it by its text, and its caption reaches it
// as the caption's buddy.
QLabel *valor(const QString &texto, const char *nome, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(180);
    l->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #1e5a9e;"
                                    " border: 1px solid #b8c4d4; background: white; padding: 8px;"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
}

void defineIniciadorPrograma(IniciadorPrograma iniciador) { g_iniciador = std::move(iniciador); }
void defineEncerramentoPrograma(EncerramentoPrograma encerra) { g_encerra = std::move(encerra); }
void defineAbridorEndereco(AbridorEndereco abridor) { g_abridor = std::move(abridor); }

TFAtualizador::TFAtualizador(QWidget *parent, const QString &pastaPrograma)
    : JanelaFilha(parent), m_pastaPrograma(pastaPrograma.isEmpty() ? Tdm::pastaExecutavel() : pastaPrograma)
{
    setObjectName(QStringLiteral("FAtualizador"));
    setWindowTitle(QStringLiteral("Atualização de Versão"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("ATUALIZAÇÃO VERSÃO"));

    auto *corpo = new QWidget(this);
    auto *lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(24, 16, 24, 16);
    lc->setSpacing(12);

    auto *versoes = new QGridLayout;
    versoes->setHorizontalSpacing(32);
    auto *rAtual = new QLabel(QStringLiteral("SUA VERSÃO ATUAL"), corpo);
    auto *rDisponivel = new QLabel(QStringLiteral("VERSÃO DISPONÍVEL"), corpo);
    for (auto *r : {rAtual, rDisponivel}) {
        r->setAlignment(Qt::AlignCenter);
        r->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    m_atual = valor(QStringLiteral("VS"), "lblVersaoAtual", corpo);
    m_disponivel = valor(QStringLiteral("V.S"), "lblVersaoDisponivel", corpo);
    rAtual->setBuddy(m_atual);
    rDisponivel->setBuddy(m_disponivel);
    versoes->addWidget(rAtual, 0, 0);
    versoes->addWidget(rDisponivel, 0, 1);
    versoes->addWidget(m_atual, 1, 0);
    versoes->addWidget(m_disponivel, 1, 1);
    auto *linhaVersoes = new QHBoxLayout;
    linhaVersoes->addStretch();
    linhaVersoes->addLayout(versoes);
    linhaVersoes->addStretch();
    lc->addLayout(linhaVersoes);

    auto *baixar = new QPushButton(QStringLiteral("Download Nova Versão"), corpo);
    baixar->setObjectName(QStringLiteral("btnDownload"));
    baixar->setMinimumSize(220, 36);
    auto *linhaBotao = new QHBoxLayout;
    linhaBotao->addStretch();
    linhaBotao->addWidget(baixar);
    linhaBotao->addStretch();
    lc->addLayout(linhaBotao);

    m_barra = new QProgressBar(corpo);
    m_barra->setObjectName(QStringLiteral("ProgressBar1"));
    m_barra->setAccessibleName(QStringLiteral("Progresso do download"));
    m_barra->setRange(0, 1);
    m_barra->setValue(0);
    m_barra->setTextVisible(false);
    lc->addWidget(m_barra);
    m_status = new QLabel(QStringLiteral("Status"), corpo);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    lc->addWidget(m_status);

    lc->addSpacing(12);
    auto *aviso = new QLabel(QStringLiteral("CASO A OPÇÃO DE ATUALIZAÇÃO NÃO ESTEJA DISPONÍVEL ENTRE EM NOSSO SITE "
                                            "OFICIAL PARA DOWNLOAD!"),
                             corpo);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lc->addWidget(aviso);
    auto *site = new QPushButton(QStringLiteral("Ir para SITE OFICIAL"), corpo);
    site->setObjectName(QStringLiteral("btnSite"));
    site->setMinimumSize(220, 30);
    auto *linhaSite = new QHBoxLayout;
    linhaSite->addStretch();
    linhaSite->addWidget(site);
    linhaSite->addStretch();
    lc->addLayout(linhaSite);
    lc->addStretch(1);
    lay->addWidget(corpo, 1);

    connect(baixar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnDownloadClick(); }); });
    connect(site, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSiteClick(); }); });
}

void TFAtualizador::aoMostrar()
{
    executaAcao([this] { Versao1(); });
}

void TFAtualizador::preparaDownload(Download &d, const QString &arquivo, const QString &caminho)
{
    d.pastaDestino = pastaTabs();
    d.nomeArquivo = arquivo;
    d.url = site::url(caminho);
    ligaProgresso(d, m_barra, m_status);
}

void TFAtualizador::Versao1()
{
    m_atual->setText(versaoArquivo(arquivoPrograma(m_pastaPrograma), QStringLiteral("V")));
    m_hash.clear();
    Download d;
    preparaDownload(d, atualizacao::ARQUIVO_VERSAO, atualizacao::CAMINHO_VERSAO);
    try {
        d.baixa();
    } catch (const Erro &e) {
        // an older file.txt of an earlier download is never shown in its place
        mensagemSimples(QStringLiteral("erro") + e.texto());
        return;
    }
    const atualizacao::ArquivoVersao arquivo = atualizacao::leArquivoVersao(d.arquivoFinal());
    m_disponivel->setText(arquivo.versao);
    m_hash = arquivo.hash;
    m_status->clear();
}

void TFAtualizador::btnDownloadClick()
{
    Download d;
    preparaDownload(d, atualizacao::nomeInstalador(), atualizacao::caminhoInstalador());
    try {
        d.baixa();
    } catch (const Erro &e) {
        mensagemSimples(QStringLiteral("erro") + e.texto() + textosAtualizador::ADMINISTRADOR);
        return;
    }
    const QString instalador = d.arquivoFinal();
    // downloaded code runs only when it is exactly what the site's version file names
    if (!atualizacao::hashConfere(instalador, m_hash)) {
        QFile::remove(instalador);
        caixaMensagem(textosAtualizador::NAO_VERIFICADA, textosAtualizador::CAPTION, Estilo::Erro);
        return;
    }
    atualizacao::tornaExecutavel(instalador);
    mensagemSimples(textosAtualizador::FECHANDO);
    if (!iniciaPrograma(instalador))
        throw Erro(QStringLiteral("Não foi possível iniciar o instalador %1.").arg(QDir::toNativeSeparators(instalador)));
    encerraPrograma(0);
}

void TFAtualizador::btnSiteClick()
{
    abreEndereco(QUrl(site::endereco() + u'/'));
}
