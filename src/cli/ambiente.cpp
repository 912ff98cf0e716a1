#include "cli/ambiente.h"

#include "app/instrucao.h"
#include "tools/migracoes.h"

#include <QDir>
#include <cstdio>

namespace cli {

Ambiente::Ambiente(const QString &banco) : m_instalados(&console), m_modulo(banco)
{
    m_anterior = dm;
    dm = &m_modulo;
}

Ambiente::~Ambiente() { dm = m_anterior; }

bool Ambiente::bancoResponde()
{
    try {
        Consulta(QStringLiteral("select count(*) from sqlite_master")).executa();
    } catch (const ErroBanco &e) {
        falhaBanco(e);
        return false;
    }
    if (m_atualizado) return true;
    try {
        const migracoes::Resultado r = migracoes::atualiza(m_modulo);
        if (r.atualizou()) {
            // one line each, the rows removed too
            console.simples(r.mensagem(m_modulo.caminhoBanco(), 0), QString());
            for (const QString &aviso : r.avisos) console.simples(aviso, QString());
        }
    } catch (const ErroBanco &e) {
        falhaBanco(e);
        return false;
    } catch (const Erro &e) {
        console.simples(e.texto(), QString());
        return false;
    }
    m_atualizado = true;
    return true;
}

void Ambiente::falhaBanco(const ErroBanco &e)
{
    // The engine's own text ("file is not a database") names no file.
    const QString caminho = QDir::toNativeSeparators(m_modulo.caminhoBanco());
    console.simples(e.texto().contains(caminho)
                        ? e.texto()
                        : QStringLiteral("Não foi possível ler o banco de dados %1: %2").arg(caminho, e.texto()),
                    QString());
}

Opcoes::Opcoes(std::initializer_list<const char *> comValor, std::initializer_list<const char *> marcas,
               int maximoPosicionais)
    : m_maximo(maximoPosicionais)
{
    for (const char *n : comValor) m_leitor.addOption(QCommandLineOption(QString::fromLatin1(n), QString(), QStringLiteral("valor")));
    for (const char *n : marcas) m_leitor.addOption(QCommandLineOption(QString::fromLatin1(n)));
}

bool Opcoes::le(const QStringList &args)
{
    // A negative number is an argument, not a cluster of short options: it
    // reaches the parser as a stand-in and comes back as typed.
    QStringList lidos{QStringLiteral("quiranto-cli")};   // the parser takes the program's name first
    for (const QString &a : args) {
        if (a.size() > 1 && a[0] == u'-' && a[1].isDigit()) {
            lidos << QStringLiteral("\x1f%1").arg(m_negativos.size());
            m_negativos << a;
        } else {
            lidos << a;
        }
    }
    if (!m_leitor.parse(lidos)) return false;
    const QStringList nomes = m_leitor.optionNames();
    for (const QString &n : nomes)
        if (nomes.count(n) > 1) return false;
    return m_leitor.positionalArguments().size() <= m_maximo;
}

QString Opcoes::original(const QString &lido) const
{
    if (!lido.startsWith(u'\x1f')) return lido;
    return m_negativos.value(lido.mid(1).toInt());
}

QString Opcoes::valor(const QString &nome) const { return original(m_leitor.value(nome)); }

QStringList Opcoes::posicionais() const
{
    QStringList r;
    for (const QString &p : m_leitor.positionalArguments()) r << original(p);
    return r;
}

int Opcoes::positivo(const QString &nome) const
{
    bool ok = false;
    const int n = valor(nome).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

int uso(const char *linhas) { return uso(QByteArray(linhas)); }

int uso(const QByteArray &linhas)
{
    // the first line's indent gives way to "uso:"
    const QByteArray texto = "uso:" + linhas.mid(4);
    std::fwrite(texto.constData(), 1, size_t(texto.size()), stderr);
    return 2;
}

void linha(const QStringList &campos)
{
    const QByteArray b = campos.join(u'\t').toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

}
