#pragma once
#include <QObject>
#include <QString>

// The project the user is working on: none at start, made current by a new
// project or a search, cleared when the project is closed or deleted. The main
// window owns it and hands it to the windows that work on a project, which read
// it each time they need the number; core functions take the number itself.
class ProjetoAtual : public QObject {
    Q_OBJECT
public:
    explicit ProjetoAtual(QObject *parent = nullptr);

    bool temProjeto() const { return m_tem; }
    // The project's number (PERICIA.ID); 0 when none is current.
    int projeto() const { return m_tem ? m_projeto : 0; }
    QString projetoTexto() const { return QString::number(projeto()); }
    QString tipoCalculo() const { return m_tem ? m_tipo : QString(); }

    // Makes a project current in place of any other; the type keeps at most 60
    // characters, as the column it comes from.
    void tornaCorrente(int projeto, const QString &tipoCalculo = QString());
    void limpa();

Q_SIGNALS:
    // Another project (or none) became current.
    void mudou();

private:
    bool m_tem = false;
    int m_projeto = 0;
    QString m_tipo;
};
