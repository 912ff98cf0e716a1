#include "cli/extratos.h"

#include "base/competencia.h"
#include "cli/ambiente.h"

#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "tables/pgdas.h"
#include "projects/projetos.h"
#include "base/cnpj.h"
#include "tables/textos_tabelas.h"

#include <QDir>
#include <cstdio>
#include <limits>

namespace cliExtratos {

const char *uso()
{
    return "     quiranto-cli extrato importar --projeto N [--substituir] ARQUIVO.pdf|PASTA...\n"
           "     quiranto-cli extrato listar --projeto N\n";
}

namespace {

using cli::Ambiente;
using cli::linha;


int usoErrado() { return cli::uso(uso()); }

QString valor(Decimal d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

bool projetoExiste(int projeto)
{
    Consulta q(QStringLiteral("select ID from PERICIA where ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    if (q.proximo()) return true;
    mensagemSimples(QStringLiteral("Projeto %1 não encontrado.").arg(projeto));
    return false;
}

QString situacao(pgdas::Acao::Tipo t)
{
    switch (t) {
    case pgdas::Acao::Novo: return QStringLiteral("novo");
    case pgdas::Acao::Substitui: return QStringLiteral("substituído");
    case pgdas::Acao::Repete: return QStringLiteral("já importado");
    case pgdas::Acao::MantemMaisRecente: return QStringLiteral("mantido o mais recente");
    case pgdas::Acao::MantemExtrato: return QStringLiteral("mantido o extrato");
    }
    return {};
}


}

int extrato(const QStringList &args)
{
    cli::Opcoes opcoes({"projeto"}, {"substituir"}, std::numeric_limits<int>::max());
    if (!opcoes.le(args)) return usoErrado();
    QStringList caminhos = opcoes.posicionais();
    const QString acao = caminhos.isEmpty() ? QString() : caminhos.takeFirst();
    const bool importar = acao == QLatin1String("importar");
    if (!importar && acao != QLatin1String("listar")) return usoErrado();
    const int projeto = opcoes.positivo(QStringLiteral("projeto"));
    const bool substituir = opcoes.tem(QStringLiteral("substituir"));
    if (projeto == 0 || (importar && caminhos.isEmpty()) || (!importar && (substituir || !caminhos.isEmpty())))
        return usoErrado();

    Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    const bool ok = executaAcao([&] {
        if (!projetoExiste(projeto)) return;
        if (acao == QLatin1String("listar")) {
            for (const pgdas::Registro &r : pgdas::doProjeto(projeto)) {
                if (!r.ehExtrato()) continue;
                linha({Competencia::mesAnoDe(r.anomes()), valor(r.rbt12), valor(r.rpa), valor(r.monofasica), r.das,
                       formatos::data(r.vencimento)});
            }
            return;
        }
        const QStringList arquivos = pgdas::arquivosPdf(caminhos);
        if (arquivos.isEmpty()) {
            caixaMensagem(QStringLiteral("Nenhum arquivo PDF encontrado."), textosTabelas::CAPTION, Estilo::Aviso);
            return;
        }
        const pgdas::Plano plano
            = pgdas::planeja(projeto, pgdas::leArquivos(arquivos, {}, cnpj::raiz(projetos::cnpjDoProjeto(projeto))));
        const QStringList divergentes = plano.divergencias();
        const pgdas::Resumo s = pgdas::executa(plano, substituir);
        for (const pgdas::Acao &a : plano.acoes)
            linha({Competencia::mesAnoDe(a.registro.anomes()), a.registro.declaracao, situacao(a.tipo)});
        for (const pgdas::Recusa &r : s.recusados) mensagemSimples(QStringLiteral("%1: %2").arg(r.arquivo, r.motivo));
        if (!divergentes.isEmpty() && !substituir)
            caixaMensagem(QStringLiteral("Alíquotas mantidas, diferentes das calculadas pelo RBT12 (use --substituir para "
                                         "trocá-las): %1")
                              .arg(divergentes.join(QStringLiteral("; "))),
                          textosTabelas::CAPTION, Estilo::Aviso);
        if (!s.foraDasFaixas.isEmpty())
            caixaMensagem(QStringLiteral("RBT12 fora das faixas do Anexo I (sem alíquotas): %1")
                              .arg(s.foraDasFaixas.join(QStringLiteral(", "))),
                          textosTabelas::CAPTION, Estilo::Aviso);
    });
    std::fflush(stdout);
    if (!ok) return 2;
    return amb.status();
}

}
