#pragma once
#include <QString>

// The version file and the update installer of the download site, without a window.
namespace atualizacao {

inline const QString ARQUIVO_VERSAO = QStringLiteral("file.txt");
inline const QString CAMINHO_VERSAO = QStringLiteral("/download/file.txt");

// "update.exe" on Windows, "update" elsewhere; also the last part of its address.
QString nomeInstalador();
QString caminhoInstalador();

// What the version file says: its first line is the version offered (shown as
// it is), its second the SHA-256 of the installer in hexadecimal.
struct ArquivoVersao {
    QString versao;
    QString hash;   // lower case; empty when the line is missing
};

// Reads the file; Erro when it cannot be opened or read. A line ends at LF or
// CR LF; nothing of the version is trimmed but the line break.
ArquivoVersao leArquivoVersao(const QString &caminho);

// True when `hash` is 64 hexadecimal digits and equals the SHA-256 of the file.
bool hashConfere(const QString &arquivo, const QString &hash);

// Lets the owner, group and others run the file (no change on Windows).
void tornaExecutavel(const QString &arquivo);

}
