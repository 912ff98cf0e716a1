#pragma once
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Every message box, plain message and question of the program goes through the
// one installed ServicoDialogos: the windows install a QMessageBox one, the tests a
// recorder, the command line one that writes to stderr.

enum class Resposta { Ok, Sim, Nao };

// Style of a message box: its icon and buttons. The values are the style
// numbers the windows' messages are quoted with.
enum class Estilo {
    Erro = 16,          // OK
    Pergunta = 36,      // Yes / No
    Aviso = 48,         // OK
    AvisoSimNao = 52,   // Yes / No
    Informacao = 64,    // OK
};
// True for the styles that ask Yes or No.
constexpr bool simNao(Estilo e) { return e == Estilo::Pergunta || e == Estilo::AvisoSimNao; }

class ServicoDialogos {
public:
    virtual ~ServicoDialogos() = default;
    // Message box with the caller's caption and style; Yes/No styles answer Sim or
    // Nao (any other way of closing is Nao), the others Ok.
    virtual Resposta caixa(const QString &texto, const QString &titulo, Estilo estilo) = 0;
    // Plain message: OK only, no icon.
    virtual void simples(const QString &texto, const QString &titulo) = 0;
    // Kind-captioned dialog (pergunta / mensagem); simNao gives Yes and No, No
    // being the default button.
    virtual Resposta porTipo(const QString &texto, int tipo, bool simNao) = 0;
    // The default error report; true to go on, false to end the program.
    virtual bool erroNaoTratado(const QString &texto, const QString &titulo) = 0;
};

void instalaDialogos(ServicoDialogos *servico);
ServicoDialogos &dialogos();

// The application title captions plain messages and the error report; the main
// window keeps it equal to its own title.
QString tituloAplicacao();
void defineTituloAplicacao(const QString &titulo);

// Caption of a kind: 0 "ATENÇÃO", 1 "ERRO", 2 "INFORMAÇÃO", any other "CONFIRMAÇÃO".
QString legendaTipo(int tipo);

Resposta caixaMensagem(const QString &texto, const QString &titulo, Estilo estilo);
void mensagemSimples(const QString &texto);
Resposta pergunta(const QString &texto, int tipo);
void mensagem(const QString &texto, int tipo);
void mensagemErro(const QString &texto);

// Runs one user action. An error it does not handle abandons it and is shown by
// the default error report; nothing escapes into the event loop. Returns false
// when the action failed.
bool executaAcao(const std::function<void()> &acao);
// Reports an error text as the default error report does.
void relataErro(const QString &texto);
// What "end the program" does after the error report; replaceable for tests.
void defineEncerramento(std::function<void()> encerra);

// Every dialog as one line on stderr, questions answered No; counts what it
// showed. The default until a window installs its own, and the command line's.
class DialogosConsole : public ServicoDialogos {
public:
    int mostradas = 0;

    Resposta caixa(const QString &texto, const QString &titulo, Estilo estilo) override;
    void simples(const QString &texto, const QString &titulo) override;
    Resposta porTipo(const QString &texto, int tipo, bool simNao) override;
    bool erroNaoTratado(const QString &texto, const QString &titulo) override;

private:
    void escreve(const QString &texto);
};

// Test double: keeps every dialog and answers questions from a queue (No when
// the queue is empty).
class GravadorDialogos : public ServicoDialogos {
public:
    enum class Origem { Caixa, Simples, Pergunta, Mensagem, Erro };
    struct Registro {
        Origem origem;
        QString texto;
        QString titulo;
        Estilo estilo{};   // message boxes; Erro for the error report
        int tipo = -1;     // pergunta / mensagem: the kind
    };

    QList<Registro> registros;
    QQueue<Resposta> respostas;
    bool continuarAposErro = true;

    Resposta caixa(const QString &texto, const QString &titulo, Estilo estilo) override;
    void simples(const QString &texto, const QString &titulo) override;
    Resposta porTipo(const QString &texto, int tipo, bool simNao) override;
    bool erroNaoTratado(const QString &texto, const QString &titulo) override;

    QStringList textos() const;
    QString ultimoTexto() const { return registros.isEmpty() ? QString() : registros.last().texto; }
    void limpa() { registros.clear(); }

private:
    Resposta proxima();
};

// Installs a service for the lifetime of a scope and puts the previous one back.
class DialogosInstalados {
public:
    explicit DialogosInstalados(ServicoDialogos *s);
    ~DialogosInstalados();
    DialogosInstalados(const DialogosInstalados &) = delete;
    DialogosInstalados &operator=(const DialogosInstalados &) = delete;

private:
    ServicoDialogos *m_anterior;
};
