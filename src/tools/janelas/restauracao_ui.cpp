#include "tools/janelas/restauracao_ui.h"

#include "base/relogio.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "janelas/janelas_ui.h"
#include "tools/migracoes.h"
#include "tools/restauracao.h"

#include <QDir>
#include <QFileDialog>

namespace {
SeletorBackup g_seletor;

QString escolheBackup(QWidget *pai)
{
    if (g_seletor) return g_seletor(pai);
    return QFileDialog::getOpenFileName(pai, restauracaoUi::TITULO, QString(),
                                        QStringLiteral("Backup do QUIRANTO (bkp_quiranto_*.zip)"));
}
}

void defineSeletorBackup(SeletorBackup seletor) { g_seletor = std::move(seletor); }

namespace restauracaoUi {

bool restauraBackup(QWidget *pai, const std::function<void()> &fechaProjeto,
                    const std::function<bool()> &podeSubstituir)
{
    // an import still writing would lose its rows under the new file
    if (AcaoLonga::emAndamento()) {
        caixaMensagem(QStringLiteral("Aguarde o fim da importação em andamento para restaurar um backup."), TITULO,
                      Estilo::Aviso);
        return false;
    }
    const QString zip = escolheBackup(pai);
    if (zip.isEmpty()) return false;
    try {
        restauracao::BancoExtraido novo(zip, dm->caminhoBanco());
        // a backup of an earlier version takes the database's place already up
        // to date, one of a newer version is refused
        const migracoes::Resultado versao = migracoes::atualizaArquivo(novo.caminho());
        const QString pergunta =
            QStringLiteral("Todos os dados atuais serão substituídos pelos do backup %1.\n"
                           "Antes, uma cópia do banco de dados atual será gravada na pasta db.\n\n"
                           "Deseja restaurar este backup?")
                .arg(QDir::toNativeSeparators(zip));
        if (caixaMensagem(pergunta, TITULO, Estilo::Pergunta) != Resposta::Sim) return false;
        if (podeSubstituir && !podeSubstituir()) return false;
        const QString copia = restauracao::substituiBanco(*dm, novo, relogio::agora());
        if (fechaProjeto) fechaProjeto();
        QString texto = MSG_SUCESSO;
        if (!copia.isEmpty())
            texto += QStringLiteral("\nO banco de dados anterior foi guardado em %1.").arg(QDir::toNativeSeparators(copia));
        if (versao.atualizou()) texto += u'\n' + versao.mensagem(dm->caminhoBanco(), 30);
        caixaMensagem(texto, TITULO, Estilo::Informacao);
        return true;
    } catch (const Erro &e) {
        caixaMensagem(QStringLiteral("O backup não foi restaurado; os dados atuais continuam como estavam.\n\n") + e.texto(),
                      TITULO, Estilo::Erro);
        return false;
    }
}

}
