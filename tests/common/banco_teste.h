#pragma once
#include "app/u_dm.h"
#include "shell/dialogos.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// A fresh copy of the template database in a temporary folder, a data module on
// it as `dm`, and the dialog recorder installed; all undone on destruction.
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

// The version stamp the build writes into an executable.
QByteArray seloVersao(int a, int b, int c, int d);

QString amostras();           // folder of the real invoice samples
QString modeloBanco();        // template database made from schema.sql
