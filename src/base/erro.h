#pragma once
#include <QString>
#include <stdexcept>

// An error that abandons the user action which raised it; its text is what the
// default error report shows.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString &texto)
        : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
};

// Failures of the database engine (missing file, bad statement, locked file...).
class ErroBanco : public Erro {
public:
    using Erro::Erro;
};

// A text that should have been a number or a date.
class ErroConversao : public Erro {
public:
    using Erro::Erro;
};

// An amount beyond what the exact arithmetic holds.
class ErroCalculo : public Erro {
public:
    using Erro::Erro;
};
