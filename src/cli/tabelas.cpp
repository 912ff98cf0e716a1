#include "cli/tabelas.h"

#include "cli/ambiente.h"

#include "app/u_dm.h"
#include "base/decimal.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "tables/aliquotas.h"
#include "tables/calculadora.h"
#include "tables/mono.h"
#include "tables/selic.h"

#include <QDir>
#include <QHash>
#include <cstdio>

namespace cliTabelas {

const char *uso()
{
    return "     quiranto-cli mono importar ARQUIVO.csv [--banco BANCO.db]\n"
           "     quiranto-cli mono listar\n"
           "     quiranto-cli selic importar ARQUIVO.csv\n"
           "     quiranto-cli selic listar\n"
           "     quiranto-cli calculadora --anexo 2018|2012 RBT12\n"
           "     quiranto-cli aliquota --projeto N [--ano AAAA --mes MM --pis P --cofins C]\n";
}

namespace {

using cli::Ambiente;

int usoErrado()
{
    std::fputs("uso:", stderr);
    std::fputs(uso() + 4, stderr);   // the first line without its indent
    return 2;
}

void linha(const QStringList &campos)
{
    const QByteArray b = campos.join(u'\t').toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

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


// --name value pairs; false on anything else.
bool opcoes(const QStringList &args, const QStringList &nomes, QHash<QString, QString> &valores)
{
    for (int i = 0; i < args.size(); i += 2) {
        if (!nomes.contains(args[i]) || i + 1 >= args.size() || valores.contains(args[i])) return false;
        valores.insert(args[i], args[i + 1]);
    }
    return true;
}

}

int mono(const QStringList &args)
{
    if (args.size() == 1 && args[0] == QLatin1String("listar")) {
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
    // --banco: another database than the one beside the executable (the build
    // seeds its template database this way)
    const bool outroBanco = args.size() == 4 && args[2] == QLatin1String("--banco");
    if ((args.size() == 2 || outroBanco) && args[0] == QLatin1String("importar")) {
        Ambiente amb(outroBanco ? args[3] : Tdm::caminhoPadrao());
        if (!amb.bancoResponde()) return 2;
        executaAcao([&] {
            try {
                const int n = mono::importaArquivo(args[1]);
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
    const bool listar = args.size() == 1 && args[0] == QLatin1String("listar");
    const bool importar = args.size() == 2 && args[0] == QLatin1String("importar");
    if (!listar && !importar) return usoErrado();
    Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    executaAcao([&] {
        // a database made before the table gets the window's explanation
        if (!selic::tabelaExiste()) {
            caixaMensagem(selic::mensagemSemTabela(), selic::CAPTION, estilo::Aviso);
            return;
        }
        if (listar) {
            for (const selic::Registro &r : selic::lista()) linha({selic::mesAno(r.anomes), selic::formataTaxa(r.taxa), r.digitado});
            return;
        }
        QList<LinhaSelic> linhas;
        try {
            linhas = leArquivoSelic(args[1]);
        } catch (const Erro &e) {
            caixaMensagem(selic::MSG_ARQUIVO_RECUSADO + u'\n' + e.texto(), selic::CAPTION, estilo::Erro);
            return;
        }
        std::printf("%d\n", selic::importa(linhas));
    });
    std::fflush(stdout);
    return amb.status();
}

int calculadora(const QStringList &args)
{
    if (args.size() != 3 || args[0] != QLatin1String("--anexo")) return usoErrado();
    const QString anexo = args[1];
    if (anexo != QLatin1String("2018") && anexo != QLatin1String("2012")) return usoErrado();
    const auto valor = leValor(args[2]);
    if (!valor) return usoErrado();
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
    QHash<QString, QString> v;
    const QStringList nomes = {QStringLiteral("--projeto"), QStringLiteral("--ano"), QStringLiteral("--mes"),
                               QStringLiteral("--pis"), QStringLiteral("--cofins")};
    if (!opcoes(args, nomes, v) || !v.contains(QStringLiteral("--projeto"))) return usoErrado();
    bool ok = false;
    const int projeto = v.value(QStringLiteral("--projeto")).toInt(&ok);
    if (!ok || projeto <= 0) return usoErrado();

    if (v.size() == 1) {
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
    for (const auto &[nome, destino] : {std::pair{QStringLiteral("--pis"), &pis}, std::pair{QStringLiteral("--cofins"), &cofins}}) {
        if (!v.contains(nome)) continue;
        const auto d = leValor(v.value(nome));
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
        const aliquotas::Resultado r = aliquotas::salva(projeto, 0, v.value(QStringLiteral("--mes")),
                                                         v.value(QStringLiteral("--ano")), pis, cofins);
        if (r != aliquotas::Resultado::Salvo)
            caixaMensagem(aliquotas::mensagem(r), QStringLiteral("Quirantor 0.1"), estilo::Informacao);
    });
    return amb.status();
}

}
