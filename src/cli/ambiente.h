#pragma once
// What every quiranto-cli subcommand stands on: the console dialogs, a data
// module on the database, the exit status, and its command line read by one
// parser with the program's own usage text.
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/erro.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace cli {

// The console dialogs and a data module on `banco` for the length of one
// subcommand; the previous module comes back when it ends.
class Ambiente {
public:
    explicit Ambiente(const QString &banco = Tdm::caminhoPadrao());
    ~Ambiente();
    Ambiente(const Ambiente &) = delete;
    Ambiente &operator=(const Ambiente &) = delete;

    // 0 when nothing was shown, 1 after a message.
    int status() const { return console.mostradas > 0 ? 1 : 0; }
    // False, with one line saying why, when the database does not answer or
    // cannot be brought up to this version (refused or failed update): the
    // subcommand then ends with status 2. A database of an earlier version is
    // first copied and updated, and the lines the window would show are written.
    bool bancoResponde();
    // The line for a database that failed, naming the file.
    void falhaBanco(const ErroBanco &e);
    Tdm &modulo() { return m_modulo; }

    DialogosConsole console;

private:
    DialogosInstalados m_instalados;
    Tdm m_modulo;
    Tdm *m_anterior = nullptr;
    bool m_atualizado = false;
};

// One subcommand's options. Unknown options, a repeated option, an option
// without its value and a positional argument beyond `maximoPosicionais` are
// usage errors.
class Opcoes {
public:
    // `comValor` take a value ("--projeto N"), `marcas` do not ("--zip"); names without dashes.
    Opcoes(std::initializer_list<const char *> comValor, std::initializer_list<const char *> marcas = {},
           int maximoPosicionais = 0);
    bool le(const QStringList &args);

    bool tem(const QString &nome) const { return m_leitor.isSet(nome); }
    QString valor(const QString &nome) const;
    // A whole number above zero, or 0 when the value is anything else.
    int positivo(const QString &nome) const;
    QStringList posicionais() const;

private:
    QString original(const QString &lido) const;

    QCommandLineParser m_leitor;
    QStringList m_negativos;
    int m_maximo;
};

// Prints the usage lines `linhas` (each indented by five spaces, as the
// subcommands give them) behind one "uso:" and returns 2.
int uso(const char *linhas);
int uso(const QByteArray &linhas);

// One line of tab-separated fields on stdout.
void linha(const QStringList &campos);

}
