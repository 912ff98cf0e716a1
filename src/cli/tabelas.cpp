#include "cli/tabelas.h"

#include "base/competencia.h"
#include "cli/ambiente.h"

#include "app/u_dm.h"
#include "base/decimal.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "tables/aliquotas.h"
#include "tables/calculadora.h"
#include "tables/mono.h"
#include "tables/selic.h"
#include "tables/textos_tabelas.h"

#include <QDir>
#include <cstdio>

namespace cliTabelas {

const char *uso()
{
    return "     quiranto-cli mono importar ARQUIVO.csv [--banco BANCO.db]\n"
           "     quiranto-cli mono listar\n"
           "     quiranto-cli selic importar ARQUIVO.csv [--banco BANCO.db]\n"
           "     quiranto-cli selic listar\n"
           "     quiranto-cli calculadora --anexo 2018|2012 RBT12\n"
           "     quiranto-cli aliquota --projeto N [--ano AAAA --mes MM --pis P --cofins C]\n";
}

namespace {

using cli::Ambiente;
using cli::linha;

int usoErrado() { return cli::uso(uso()); }

// A field of a TSV line: tabs and line breaks written as \t, \n and \r, any
// other control character (a NUL an older version stored) as \xHH.
QString campoTsv(const QString &t)
{
    QString r;
    r.reserve(t.size());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u'\\') r += QStringLiteral("\\\\");
        else if (u == u'\t') r += QStringLiteral("\\t");
        else if (u == u'\n') r += QStringLiteral("\\n");
        else if (u == u'\r') r += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            r += QStringLiteral("\\x") + QStringLiteral("%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else r += c;
    }
    return r;
}

// A number in Brazilian form (1.234,56) or plain (1234.56).
std::optional<Decimal> leValor(const QString &t)
{
    if (t.contains(u',')) return formatos::leNumero(t);
    return Decimal::le(QStringView(t), u'.');
}


}

int mono(const QStringList &args)
{
    // --banco: another database than the one beside the executable (the build
    // seeds its template database this way)
    cli::Opcoes opcoes({"banco"}, {}, 2);
    if (!opcoes.le(args)) return usoErrado();
    const QStringList pos = opcoes.posicionais();
    if (pos == QStringList{QStringLiteral("listar")} && !opcoes.tem(QStringLiteral("banco"))) {
        Ambiente amb;
        if (!amb.bancoResponde()) return 2;
        executaAcao([] {
            for (const mono::Registro &r : mono::lista())
                linha({campoTsv(r.ncm), campoTsv(r.grupo), campoTsv(r.inicio), campoTsv(r.termino), campoTsv(r.ex),
                       campoTsv(r.excluso), campoTsv(r.digitado)});
        });
        std::fflush(stdout);
        return amb.status();
    }
    if (pos.size() == 2 && pos[0] == QLatin1String("importar")) {
        Ambiente amb(opcoes.tem(QStringLiteral("banco")) ? opcoes.valor(QStringLiteral("banco")) : Tdm::caminhoPadrao());
        if (!amb.bancoResponde()) return 2;
        executaAcao([&] {
            try {
                const int n = mono::importaArquivo(pos[1]);
                std::printf("%d\n", n);
            } catch (const Erro &e) {
                mensagemSimples(QStringLiteral("erro") + e.texto());
            }
        });
        std::fflush(stdout);
        return amb.status();
    }
    return usoErrado();
}

int selic(const QStringList &args)
{
    // --banco as for mono: the build seeds its template database this way
    cli::Opcoes opcoes({"banco"}, {}, 2);
    if (!opcoes.le(args)) return usoErrado();
    const QStringList pos = opcoes.posicionais();
    const bool listar = pos == QStringList{QStringLiteral("listar")} && !opcoes.tem(QStringLiteral("banco"));
    const bool importar = pos.size() == 2 && pos[0] == QLatin1String("importar");
    if (!listar && !importar) return usoErrado();
    Ambiente amb(opcoes.tem(QStringLiteral("banco")) ? opcoes.valor(QStringLiteral("banco")) : Tdm::caminhoPadrao());
    if (!amb.bancoResponde()) return 2;
    executaAcao([&] {
        if (listar) {
            for (const selic::Registro &r : selic::lista()) linha({Competencia::mesAnoDe(r.anomes), selic::formataTaxa(r.taxa), r.digitado});
            return;
        }
        QList<LinhaSelic> linhas;
        try {
            linhas = leArquivoSelic(pos[1]);
        } catch (const Erro &e) {
            caixaMensagem(selic::MSG_ARQUIVO_RECUSADO + u'\n' + e.texto(), textosTabelas::CAPTION, Estilo::Erro);
            return;
        }
        std::printf("%d\n", selic::importa(linhas));
    });
    std::fflush(stdout);
    return amb.status();
}

int calculadora(const QStringList &args)
{
    cli::Opcoes opcoes({"anexo"}, {}, 1);
    if (!opcoes.le(args) || opcoes.posicionais().size() != 1) return usoErrado();
    const QString anexo = opcoes.valor(QStringLiteral("anexo"));
    if (anexo != QLatin1String("2018") && anexo != QLatin1String("2012")) return usoErrado();
    const auto valor = leValor(opcoes.posicionais().first());
    if (!valor) return usoErrado();
    // the calculator reads no database: only the console dialogs
    DialogosConsole console;
    DialogosInstalados instalados(&console);
    const double rbt12 = valor->paraDouble();
    if (rbt12 == 0.0) {
        mensagemSimples(QStringLiteral("Valor inválido"));
        return 1;
    }
    using calculadora::numero;
    if (anexo == QLatin1String("2018")) {
        const auto r = calculadora::calcula2018(rbt12);
        if (!r) {
            mensagemSimples(calculadora::FORA_DAS_FAIXAS);
            return 1;
        }
        linha({QString::number(r->faixa->numero), numero(r->aliquotaEfetiva), numero(r->pis), numero(r->cofins)});
    } else {
        const calculadora::Faixa2012 *f = calculadora::faixa2012(rbt12);
        if (!f) {
            mensagemSimples(calculadora::FORA_DAS_FAIXAS);
            return 1;
        }
        linha({QString::number(f->numero), QString(), numero(f->pis), numero(f->cofins)});
    }
    std::fflush(stdout);
    return 0;
}

int aliquota(const QStringList &args)
{
    cli::Opcoes v({"projeto", "ano", "mes", "pis", "cofins"});
    if (!v.le(args)) return usoErrado();
    const int projeto = v.positivo(QStringLiteral("projeto"));
    if (projeto == 0) return usoErrado();

    if (!v.tem(QStringLiteral("ano")) && !v.tem(QStringLiteral("mes")) && !v.tem(QStringLiteral("pis"))
        && !v.tem(QStringLiteral("cofins"))) {
        Ambiente amb;
        if (!amb.bancoResponde()) return 2;
        executaAcao([&] {
            for (const aliquotas::Linha &l : aliquotas::lista(projeto))
                linha({campoTsv(l.mes), campoTsv(l.ano), l.cofins, l.pis, l.total});
        });
        std::fflush(stdout);
        return amb.status();
    }

    // an empty percentage edit is 0; the edits take two decimals
    Decimal pis, cofins;
    for (const auto &[nome, destino] : {std::pair{QStringLiteral("pis"), &pis}, std::pair{QStringLiteral("cofins"), &cofins}}) {
        if (!v.tem(nome)) continue;
        const auto d = leValor(v.valor(nome));
        if (!d || *d != d->arredondado(2)) return usoErrado();
        *destino = *d;
    }
    Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    executaAcao([&] {
        Consulta q(QStringLiteral("select ID from PERICIA where ID = :ID"));
        q.bind(QStringLiteral("ID"), projeto).executa();
        if (!q.proximo()) {
            mensagemSimples(QStringLiteral("Projeto %1 não encontrado.").arg(projeto));
            return;
        }
        q.fecha();
        const aliquotas::Resultado r = aliquotas::salva(projeto, 0, v.valor(QStringLiteral("mes")),
                                                         v.valor(QStringLiteral("ano")), pis, cofins);
        if (r != aliquotas::Resultado::Salvo)
            caixaMensagem(aliquotas::mensagem(r), textosTabelas::CAPTION_PERIODO, Estilo::Informacao);
    });
    return amb.status();
}

}
