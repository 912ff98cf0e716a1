#pragma once
#include <QLibrary>
#include <QString>

class QFile;

// What differs between POSIX systems and Windows, behind one door: this file
// and its .cpp are the only ones that include a system header or test the
// system with #if. Everything else builds on Qt.
namespace plataforma {

// A file opened for reading by position: each read says where it starts, so no
// seek is ever made and no offset is shared. Closed with the object.
class ArquivoLeitura {
public:
    ArquivoLeitura() = default;
    ~ArquivoLeitura() { fecha(); }
    ArquivoLeitura(const ArquivoLeitura &) = delete;
    ArquivoLeitura &operator=(const ArquivoLeitura &) = delete;

    // False, with the system's reason in erro(), when the file cannot be opened
    // or is a folder.
    bool abre(const QString &caminho);
    void fecha();
    bool aberto() const { return m_handle != -1; }
    // The size when it was opened.
    qint64 tamanho() const { return m_tamanho; }
    // Up to `maximo` bytes from `posicao` into `destino`: how many were read,
    // 0 at the end of the file, -1 with the reason in erro().
    qint64 le(char *destino, qint64 maximo, qint64 posicao);
    const QString &erro() const { return m_erro; }

private:
    qintptr m_handle = -1;   // a descriptor, or a Windows HANDLE
    qint64 m_tamanho = 0;
    QString m_erro;
};

// Asks the system to put what was written to the open `arquivo` on the disk
// (after QFile::flush). False with the reason in `erro`.
bool gravaNoDisco(QFile &arquivo, QString &erro);

// "nome.exe" on Windows, "nome" elsewhere.
QString nomeExecutavel(const QString &nome);

// A shared library whose own calls reach its own dependencies before those of
// the program. Loaded once; stays loaded. `simbolo` is null when the library or
// the name is missing.
class Biblioteca {
public:
    // `nome` without prefix or suffix ("xlsxwriter"), `versao` the major
    // version of the Unix file name (ignored on Windows).
    Biblioteca(const QString &nome, int versao);
    QFunctionPointer simbolo(const char *nome);

private:
    QLibrary m_biblioteca;
    void *m_modulo = nullptr;   // loaded apart from QLibrary (see the .cpp)
};

}
