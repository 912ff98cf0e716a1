#include "cli/importacao.h"

#include "app/u_dm.h"
#include "import/itens_salvos.h"
#include "import/previa.h"
#include "base/dialogos.h"

#include <QDir>
#include <cstdio>

namespace {

struct Opcoes {
    int projeto = 0;
    bool temProjeto = false;
    DescricaoImportacao descricao = descricaoNfe();
    QString pasta;
    bool temPasta = false;
    OpcoesPasta opcoesPasta;
};

// What a subcommand takes besides --modelo: a project, a folder (with
// --subpastas and --zip).
struct Forma {
    bool querProjeto = true;
    bool querPasta = true;
};

// [--projeto N] [--modelo 55|65|59] [--subpastas] [--zip] [PASTA]; false on a usage error.
bool leOpcoes(const QStringList &args, Forma forma, Opcoes &o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("--projeto") && forma.querProjeto) || a == QLatin1String("--modelo")) {
            if (++i >= args.size()) return false;
            if (a == QLatin1String("--projeto")) {
                bool ok = false;
                o.projeto = args[i].toInt(&ok);
                if (!ok) return false;
                o.temProjeto = true;
            } else if (args[i] == QLatin1String("55")) {
                o.descricao = descricaoNfe();
            } else if (args[i] == QLatin1String("65")) {
                o.descricao = descricaoNfce();
            } else if (args[i] == QLatin1String("59")) {
                o.descricao = descricaoCfe();
            } else {
                return false;
            }
        } else if (a == QLatin1String("--subpastas") && forma.querPasta) {
            o.opcoesPasta.subpastas = true;
        } else if (a == QLatin1String("--zip") && forma.querPasta) {
            o.opcoesPasta.zip = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else if (forma.querPasta && !o.temPasta) {
            o.pasta = a;
            o.temPasta = true;
        } else {
            return false;
        }
    }
    return o.temProjeto == forma.querProjeto && o.temPasta == forma.querPasta;
}

void escreve(const QByteArray &b) { std::fwrite(b.constData(), 1, size_t(b.size()), stdout); }

// The database is checked before anything is read: a missing or unreadable
// database is a failure (2), a missing project a refusal (1). Without a project
// the sales CFOPs, which the import needs, are what is read first.
int confereBanco(const Opcoes &o, ConjuntoCfop &cfops, DialogosConsole &console)
{
    try {
        if (!o.temProjeto) {
            cfops = leCfopsVenda();
        } else if (!projetoExiste(o.projeto)) {
            mensagemSimples(QStringLiteral("Projeto %1 não encontrado.").arg(o.projeto));
            return 1;
        }
    } catch (const ErroBanco &e) {
        // The engine's own text ("file is not a database") names no file.
        const QString caminho = QDir::toNativeSeparators(dm->caminhoBanco());
        console.simples(e.texto().contains(caminho)
                            ? e.texto()
                            : QStringLiteral("Não foi possível ler o banco de dados %1: %2").arg(caminho, e.texto()),
                        QString());
        return 2;
    }
    return 0;
}

void carrega(const Opcoes &o, ModeloArquivos &aceitos)
{
    executaAcao([&] { carregaPasta(o.pasta, o.descricao.regra, aceitos, {}, o.opcoesPasta); });
}

// Load, import and preview as the window's buttons do. False when the preview
// did not run to its end.
bool importaEPrevia(const Opcoes &o, ModeloItens &itens)
{
    ModeloArquivos aceitos;
    const RegraModelo &regra = o.descricao.regra;
    carrega(o, aceitos);
    // A complete NFC-e import only confirms success: nothing to print.
    executaAcao([&] { importaItens(aceitos.carga(), regra, itens); });

    if (itens.quantidade() == 0) {
        o.descricao.previaVazia.mostra();
        return false;
    }
    bool ok = false;
    executaAcao([&] {
        const ResultadoPrevia r = calculaPrevia(itens, TabelaMono(carregarNCM()), o.projeto);
        imprimeItens(itens.linhas());
        const TotaisPrevia t = textosDaPrevia(r);
        QByteArray b("#CONTADORES");
        for (int c : r.contadores) b += '\t' + QByteArray::number(c);
        b += "\n#TOTAIS\t" + t.itens.toUtf8() + '\t' + t.bruto.toUtf8() + '\t' + t.mono.toUtf8() + '\t'
            + t.percentual.toUtf8() + '\t' + t.economia.toUtf8() + '\n';
        escreve(b);
        std::fflush(stdout);
        const QString m = mensagemDaPrevia(r);
        if (!m.isEmpty()) mensagemSimples(m);
        ok = true;
    });
    return ok;
}

template <class F>
int executa(const QStringList &args, Forma forma, F &&corpo)
{
    Opcoes o;
    if (!leOpcoes(args, forma, o)) return usoComandosImportacao();
    DialogosConsole console;
    DialogosInstalados instalados(&console);
    Tdm modulo;
    Tdm *anterior = dm;
    dm = &modulo;
    struct Restaura {
        Tdm *anterior;
        ~Restaura() { dm = anterior; }
    } restaura{anterior};
    ConjuntoCfop cfops;
    const int conferido = confereBanco(o, cfops, console);
    if (conferido != 0) return conferido;
    corpo(o, cfops);
    return console.mostradas > 0 ? 1 : 0;
}

}

int usoComandosImportacao()
{
    std::fputs("uso: quiranto-cli importar [--modelo 55|65|59] [--subpastas] [--zip] PASTA\n"
               "     quiranto-cli previa --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA\n"
               "     quiranto-cli salvar --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA\n"
               "     quiranto-cli itens --projeto N [--modelo 55|65|59]\n",
               stderr);
    return 2;
}

void imprimeItens(const std::vector<LinhaItem> &linhas)
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    QByteArray linha;
    for (const LinhaItem &l : linhas) {
        linha.clear();
        for (int c = 0; c < N_COLUNAS_ITEM; ++c) {
            if (c > 0) linha += '\t';
            linha += l[c].toUtf8();
        }
        linha += '\n';
        escreve(linha);
    }
    std::fflush(stdout);
}

int comandoImportar(const QStringList &args)
{
    return executa(args, Forma{false, true}, [](const Opcoes &o, const ConjuntoCfop &cfops) {
        ModeloArquivos aceitos;
        ModeloItens itens;
        carrega(o, aceitos);
        executaAcao([&] { importaItens(aceitos.carga(), o.descricao.regra, cfops, itens); });
        imprimeItens(itens.linhas());
    });
}

int comandoPrevia(const QStringList &args)
{
    return executa(args, Forma{}, [](const Opcoes &o, const ConjuntoCfop &) {
        ModeloItens itens;
        importaEPrevia(o, itens);
    });
}

int comandoSalvar(const QStringList &args)
{
    return executa(args, Forma{}, [](const Opcoes &o, const ConjuntoCfop &) {
        ModeloItens itens;
        const bool previa = importaEPrevia(o, itens);
        // An empty list still goes to the save, which refuses it as the window does.
        if (!previa && itens.quantidade() > 0) return;
        executaAcao([&] {
            if (salvaItens(o.descricao.tipo, o.projeto, itens.linhas())) {
                escreve("#SALVOS\t" + QByteArray::number(itens.quantidade()) + '\n');
                std::fflush(stdout);
            }
        });
    });
}

int comandoItens(const QStringList &args)
{
    return executa(args, Forma{true, false}, [](const Opcoes &o, const ConjuntoCfop &) {
        executaAcao([&] { imprimeItens(carregaItensSalvos(o.descricao.tipo, o.projeto)); });
    });
}
