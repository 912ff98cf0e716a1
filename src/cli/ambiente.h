#pragma once
// The program's database and the console dialogs for one table subcommand,
// shared by the table and extract commands.
#include "app/instrucao.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/erro.h"

#include <QDir>
#include <QString>

namespace cli {

// The program's database and the console dialogs for one subcommand.
class Ambiente {
public:
    explicit Ambiente(const QString &banco = Tdm::caminhoPadrao()) : m_instalados(&console), m_modulo(banco)
    {
        m_anterior = dm;
        dm = &m_modulo;
    }
    ~Ambiente() { dm = m_anterior; }
    int status() const { return console.mostradas > 0 ? 1 : 0; }
    // A database that does not answer ends the subcommand with one line.
    bool bancoResponde()
    {
        try {
            Consulta(QStringLiteral("select count(*) from sqlite_master")).executa();
            return true;
        } catch (const ErroBanco &e) {
            const QString caminho = QDir::toNativeSeparators(m_modulo.caminhoBanco());
            console.simples(e.texto().contains(caminho)
                                ? e.texto()
                                : QStringLiteral("Não foi possível ler o banco de dados %1: %2").arg(caminho, e.texto()),
                            QString());
            return false;
        }
    }
    DialogosConsole console;

private:
    DialogosInstalados m_instalados;
    Tdm m_modulo;
    Tdm *m_anterior = nullptr;
};

}
