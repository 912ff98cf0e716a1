#pragma once
#include <QFile>
#include <QString>

// A new file of a fresh name beside `final` ("<final>.<random>.tmp"), open for
// writing and removed on leaving the scope unless mantem() was called: a file is
// written in full under this name and only then renamed to its final one.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const QString &final);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario &) = delete;
    ArquivoTemporario &operator=(const ArquivoTemporario &) = delete;

    QFile &arquivo() { return m_arquivo; }
    QString caminho() const { return m_arquivo.fileName(); }
    // Renames it over `final` in one step (an existing file is replaced) and keeps it.
    void substitui(const QString &final);
    void mantem() { m_manter = true; }

private:
    QFile m_arquivo;
    bool m_manter = false;
};

// Flushes a file open for writing down to the disk and closes it; Erro naming
// `exibido` when that fails (a full disk may only show here).
void gravaNoDisco(QFile &arquivo, const QString &exibido);
