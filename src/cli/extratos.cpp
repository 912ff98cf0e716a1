#include "cli/extratos.h"

#include "cli/ambiente.h"

#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "tables/pgdas.h"

#include <QDir>
#include <cstdio>

namespace cliExtratos {

const char *uso()
{
    return "     quiranto-cli extrato importar --projeto N [--substituir] ARQUIVO.pdf|PASTA...\n"
           "     quiranto-cli extrato listar --projeto N\n";
}

namespace {

using cli::Ambiente;

const QString CAPTION = QStringLiteral("Quirantor 1.0");

int usoErrado()
{
    std::fputs("uso:", stderr);
    std::fputs(uso() + 4, stderr);
    return 2;
}

void linha(const QStringList &campos)
{
    const QByteArray b = campos.join(u'\t').toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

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
    const QString acao = args.value(0);
    if (acao != QLatin1String("importar") && acao != QLatin1String("listar")) return usoErrado();
    int projeto = 0;
    bool substituir = false;
    QStringList caminhos;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--projeto") && projeto == 0 && i + 1 < args.size()) {
            bool ok = false;
            projeto = args[++i].toInt(&ok);
            if (!ok || projeto <= 0) return usoErrado();
        } else if (args[i] == QLatin1String("--substituir") && acao == QLatin1String("importar") && !substituir) {
            substituir = true;
        } else if (acao == QLatin1String("importar") && !args[i].startsWith(QLatin1String("--"))) {
            caminhos << args[i];
        } else {
            return usoErrado();
        }
    }
    if (projeto == 0 || (acao == QLatin1String("importar") && caminhos.isEmpty())) return usoErrado();

    Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    const bool ok = executaAcao([&] {
        if (!projetoExiste(projeto)) return;
        pgdas::exigeTabela();
        if (acao == QLatin1String("listar")) {
            for (const pgdas::Registro &r : pgdas::doProjeto(projeto)) {
                if (!r.ehExtrato()) continue;
                linha({r.mes + u'/' + r.ano, valor(r.rbt12), valor(r.rpa), valor(r.monofasica), r.das,
                       formatos::data(r.vencimento)});
            }
            return;
        }
        const QStringList arquivos = pgdas::arquivosPdf(caminhos);
        if (arquivos.isEmpty()) {
            caixaMensagem(QStringLiteral("Nenhum arquivo PDF encontrado."), CAPTION, estilo::Aviso);
            return;
        }
        const pgdas::Plano plano = pgdas::planeja(projeto, pgdas::leArquivos(arquivos));
        const QStringList divergentes = plano.divergencias();
        const pgdas::Resumo s = pgdas::executa(plano, substituir);
        for (const pgdas::Acao &a : plano.acoes)
            linha({pgdas::mesAno(a.registro.anomes()), a.registro.declaracao, situacao(a.tipo)});
        for (const pgdas::Recusa &r : s.recusados) mensagemSimples(QStringLiteral("%1: %2").arg(r.arquivo, r.motivo));
        if (!divergentes.isEmpty() && !substituir)
            caixaMensagem(QStringLiteral("Alíquotas mantidas, diferentes das calculadas pelo RBT12 (use --substituir para "
                                         "trocá-las): %1")
                              .arg(divergentes.join(QStringLiteral("; "))),
                          CAPTION, estilo::Aviso);
        if (!s.foraDasFaixas.isEmpty())
            caixaMensagem(QStringLiteral("RBT12 fora das faixas do Anexo I (sem alíquotas): %1")
                              .arg(s.foraDasFaixas.join(QStringLiteral(", "))),
                          CAPTION, estilo::Aviso);
    });
    std::fflush(stdout);
    if (!ok) return 2;
    return amb.console.mostradas > 0 ? 1 : 0;
}

}
