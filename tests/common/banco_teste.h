#pragma once
#include "app/projeto_atual.h"
#include "app/u_dm.h"
#include "base/dialogos.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QVariant>
#include <memory>

// A fresh copy of the template database in a temporary folder, a data module on
// it as `dm`, the dialog recorder installed and a current project (none yet) for
// the windows a test makes itself; all undone on destruction.
class BancoTeste {
public:
    BancoTeste();
    ~BancoTeste();

    QString caminho() const { return m_caminho; }
    QString pasta() const { return m_dir.path(); }
    Tdm &modulo() { return *m_dm; }

    // Runs a statement for a fixture or a check; fails the test on error.
    void executa(const QString &sql);
    QVariant escalar(const QString &sql);
    int conta(const QString &tabela);

    GravadorDialogos gravador;
    // What the main window would hand a window it opens; a window opened through
    // a TFPai gets that window's own.
    ProjetoAtual projeto;

private:
    QTemporaryDir m_dir;
    QString m_caminho;
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<DialogosInstalados> m_instalados;
    Tdm *m_dmAnterior = nullptr;
};

// A child widget by object name; aborts the test when it is missing.
template<typename T>
T *filho(QObject *pai, const char *nome)
{
    T *w = pai->findChild<T *>(QString::fromLatin1(nome));
    if (!w) qFatal("no child %s", nome);
    return w;
}

// The object names of the window's controls that take the keyboard, in the order
// Tab goes through them, from `primeiro` on; an unnamed part of a control as
// "control.Class".
QStringList ordemTab(QWidget *janela, QWidget *primeiro);

// The version stamp the build writes into an executable.
QByteArray seloVersao(int a, int b, int c, int d);

// What a database file holds, as the program reads it: the row count of every
// table and the professionals' names; "-" for a file the engine cannot open.
QString estadoBanco(const QString &caminho);
// The same of a database held as bytes (an archive's entry); its first 100
// bytes, the header, go to `cabecalho` when asked.
QString estadoBancoEm(const QByteArray &bytes, QByteArray *cabecalho = nullptr);

QString amostras();           // folder of the real invoice samples
QString modeloBanco();        // template database made from schema.sql

// What quiranto-cli printed: its exit status (-1 when it crashed), stdout lines
// and stderr lines, blank lines dropped.
struct SaidaCli {
    int status = -1;
    QStringList linhas;
    QStringList mensagens;
};
// A copy of the built quiranto-cli in `pasta` (replacing an earlier copy), so it
// finds its database in `pasta`/db; that folder is made. With `banco`, a fresh
// writable copy of the template database goes there. Gives the path of the
// program's copy; aborts the test if the program was not built.
QString instalaCli(const QString &pasta, bool banco = true);
// Where instalaCli puts the database.
QString bancoDoCli(const QString &pasta);
// Runs the program and waits for it; aborts the test if it does not finish.
SaidaCli rodaCli(const QString &programa, const QStringList &args, int esperaMs = 60000);
// The same run from the folder `pasta`, its stdout and stderr as written.
struct TextoCli {
    int status = -1;
    QString out, err;
};
TextoCli rodaCliTexto(const QString &programa, const QStringList &args, const QString &pasta, int esperaMs = 120000);
