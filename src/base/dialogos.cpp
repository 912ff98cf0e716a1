#include "base/dialogos.h"

#include "base/erro.h"
#include "base/texto.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

DialogosConsole g_console;
ServicoDialogos *g_servico = &g_console;
QString g_titulo = QStringLiteral("QUIRANTO - {PIS/COFINS}");
std::function<void()> g_encerra = [] { QCoreApplication::exit(1); };

}

void DialogosConsole::escreve(const QString &texto)
{
    ++mostradas;
    const QByteArray b = texto::umaLinha(texto).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

Resposta DialogosConsole::caixa(const QString &texto, const QString &, Estilo)
{
    escreve(texto);
    return Resposta::Nao;
}

void DialogosConsole::simples(const QString &texto, const QString &) { escreve(texto); }

Resposta DialogosConsole::porTipo(const QString &texto, int, bool)
{
    escreve(texto);
    return Resposta::Nao;
}

bool DialogosConsole::erroNaoTratado(const QString &texto, const QString &)
{
    escreve(texto);
    return true;
}

void instalaDialogos(ServicoDialogos *servico) { g_servico = servico ? servico : &g_console; }
ServicoDialogos &dialogos() { return *g_servico; }

QString tituloAplicacao() { return g_titulo; }
void defineTituloAplicacao(const QString &titulo) { g_titulo = titulo; }

QString legendaTipo(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("ATENÇÃO");
    case 1: return QStringLiteral("ERRO");
    case 2: return QStringLiteral("INFORMAÇÃO");
    default: return QStringLiteral("CONFIRMAÇÃO");
    }
}

Resposta caixaMensagem(const QString &texto, const QString &titulo, Estilo estilo)
{
    return dialogos().caixa(texto, titulo, estilo);
}

void mensagemSimples(const QString &texto) { dialogos().simples(texto, tituloAplicacao()); }

Resposta pergunta(const QString &texto, int tipo) { return dialogos().porTipo(texto, tipo, true); }

void mensagem(const QString &texto, int tipo) { dialogos().porTipo(texto, tipo, false); }

void mensagemErro(const QString &texto) { mensagem(texto, 1); }

void relataErro(const QString &texto)
{
    if (!dialogos().erroNaoTratado(texto, tituloAplicacao()) && g_encerra) g_encerra();
}

void defineEncerramento(std::function<void()> encerra) { g_encerra = std::move(encerra); }

bool executaAcao(const std::function<void()> &acao)
{
    try {
        acao();
        return true;
    } catch (const Erro &e) {
        relataErro(e.texto());
    } catch (const std::exception &e) {
        relataErro(QString::fromUtf8(e.what()));
    } catch (...) {
        relataErro(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

// --- recorder ---

Resposta GravadorDialogos::proxima()
{
    return respostas.isEmpty() ? Resposta::Nao : respostas.dequeue();
}

Resposta GravadorDialogos::caixa(const QString &texto, const QString &titulo, Estilo estilo)
{
    registros.append({Origem::Caixa, texto, titulo, estilo});
    return simNao(estilo) ? proxima() : Resposta::Ok;
}

void GravadorDialogos::simples(const QString &texto, const QString &titulo)
{
    registros.append({Origem::Simples, texto, titulo});
}

Resposta GravadorDialogos::porTipo(const QString &texto, int tipo, bool simNao)
{
    registros.append({simNao ? Origem::Pergunta : Origem::Mensagem, texto, legendaTipo(tipo), Estilo{}, tipo});
    return simNao ? proxima() : Resposta::Ok;
}

bool GravadorDialogos::erroNaoTratado(const QString &texto, const QString &titulo)
{
    registros.append({Origem::Erro, texto, titulo, Estilo::Erro});
    return continuarAposErro;
}

QStringList GravadorDialogos::textos() const
{
    QStringList l;
    for (const auto &r : registros) l << r.texto;
    return l;
}

DialogosInstalados::DialogosInstalados(ServicoDialogos *s) : m_anterior(&dialogos())
{
    instalaDialogos(s);
}

DialogosInstalados::~DialogosInstalados() { instalaDialogos(m_anterior); }
