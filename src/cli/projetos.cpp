#include "cli/projetos.h"

#include "cli/ambiente.h"

#include "base/cnpj.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "projects/projetos.h"

#include <cstdio>

namespace cliProjetos {

const char *uso()
{
    return "     quiranto-cli projeto novo --titulo T --requerente R --requerido Q [--cnpj C]\n"
           "     quiranto-cli projeto cnpj --projeto N C\n"
           "     quiranto-cli projeto listar\n";
}

namespace {

int usoErrado() { return cli::uso(uso()); }

// The dialog's checks and insert; the type is the only one that can be chosen.
void novo(const cli::Opcoes &o)
{
    const QString titulo = o.valor(QStringLiteral("titulo"));
    const QString requerente = o.valor(QStringLiteral("requerente"));
    const QString requerido = o.valor(QStringLiteral("requerido"));
    const QString cnpj = o.valor(QStringLiteral("cnpj"));
    const QString tipo = projetos::tiposCalculo().at(0);
    if (const auto recusa = projetos::validaNovo(titulo, requerente, requerido, tipo, 0, cnpj)) {
        mensagemSimples(recusa->texto);
        return;
    }
    const int n = projetos::criaProjeto(titulo, requerente, requerido, tipo, *projetos::leCnpj(cnpj));
    cli::linha({QString::number(n)});
}

void defineCnpj(int projeto, const QString &texto)
{
    if (!projetos::carrega(projeto)) {
        mensagemSimples(QStringLiteral("Projeto %1 não encontrado.").arg(projeto));
        return;
    }
    const std::optional<QString> c = projetos::leCnpj(texto);
    if (!c) {
        mensagemSimples(cnpj::textoInvalido());
        return;
    }
    const QString anterior = projetos::cnpjDoProjeto(projeto);
    projetos::defineCnpj(projeto, *c);
    if (*c != anterior && projetos::temItens(projeto)) mensagemSimples(projetos::AVISO_CNPJ_NOVO);
}

void listar()
{
    for (const projetos::Projeto &p : projetos::lista())
        cli::linha({QString::number(p.id), p.titulo, p.requerente, p.requerido, cnpj::formata(p.cnpj),
                    formatos::dataHoraBanco(p.dataInc)});
}

}

int projeto(const QStringList &args)
{
    cli::Opcoes opcoes({"titulo", "requerente", "requerido", "cnpj", "projeto"}, {}, 2);
    if (!opcoes.le(args)) return usoErrado();
    QStringList pos = opcoes.posicionais();
    const QString acao = pos.isEmpty() ? QString() : pos.takeFirst();
    auto tem = [&](const char *n) { return opcoes.tem(QString::fromLatin1(n)); };
    const bool deNovo = tem("titulo") || tem("requerente") || tem("requerido");
    bool certo = false;
    if (acao == QLatin1String("novo")) certo = pos.isEmpty() && !tem("projeto");
    else if (acao == QLatin1String("cnpj")) certo = pos.size() == 1 && !deNovo && !tem("cnpj") && opcoes.positivo(QStringLiteral("projeto")) > 0;
    else if (acao == QLatin1String("listar")) certo = pos.isEmpty() && !deNovo && !tem("cnpj") && !tem("projeto");
    if (!certo) return usoErrado();

    cli::Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    const bool ok = executaAcao([&] {
        if (acao == QLatin1String("novo")) novo(opcoes);
        else if (acao == QLatin1String("cnpj")) defineCnpj(opcoes.positivo(QStringLiteral("projeto")), pos.first());
        else listar();
    });
    std::fflush(stdout);
    if (!ok) return 2;
    return amb.status();
}

}
