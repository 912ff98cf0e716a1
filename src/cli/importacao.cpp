#include "cli/importacao.h"

#include "cli/ambiente.h"

#include "app/u_dm.h"
#include "import/documentos_lista.h"
#include "import/itens_salvos.h"
#include "import/previa.h"
#include "projects/projetos.h"
#include "base/cnpj.h"
#include "base/dialogos.h"

#include <cstdio>

namespace {

struct Opcoes {
    int projeto = 0;
    bool temProjeto = false;
    DescricaoImportacao descricao = descricaoNfe();
    QString pasta;
    bool temPasta = false;
    OpcoesPasta opcoesPasta;
    QString cnpj;   // the company's: --cnpj without a project, else the project's
    QString cnpjDigitado;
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
    cli::Opcoes opcoes = forma.querPasta
                             ? cli::Opcoes({"projeto", "modelo", "cnpj"}, {"subpastas", "zip"}, 1)
                             : cli::Opcoes({"projeto", "modelo"});
    if (!opcoes.le(args)) return false;
    if (forma.querPasta && opcoes.tem(QStringLiteral("cnpj"))) {
        // A project brings its own CNPJ.
        if (forma.querProjeto) return false;
        o.cnpjDigitado = opcoes.valor(QStringLiteral("cnpj"));
    }
    if (opcoes.tem(QStringLiteral("projeto"))) {
        if (!forma.querProjeto) return false;
        bool ok = false;
        o.projeto = opcoes.valor(QStringLiteral("projeto")).toInt(&ok);
        if (!ok) return false;
        o.temProjeto = true;
    }
    if (opcoes.tem(QStringLiteral("modelo"))) {
        const QString modelo = opcoes.valor(QStringLiteral("modelo"));
        if (modelo == QLatin1String("55")) o.descricao = descricaoNfe();
        else if (modelo == QLatin1String("65")) o.descricao = descricaoNfce();
        else if (modelo == QLatin1String("59")) o.descricao = descricaoCfe();
        else return false;
    }
    if (forma.querPasta) {
        o.opcoesPasta.subpastas = opcoes.tem(QStringLiteral("subpastas"));
        o.opcoesPasta.zip = opcoes.tem(QStringLiteral("zip"));
        o.temPasta = !opcoes.posicionais().isEmpty();
        o.pasta = opcoes.posicionais().value(0);
    }
    return o.temProjeto == forma.querProjeto && o.temPasta == forma.querPasta;
}

void escreve(const QByteArray &b) { std::fwrite(b.constData(), 1, size_t(b.size()), stdout); }

// The database is checked before anything is read: a missing or unreadable
// database is a failure (2), a missing project a refusal (1). Without a project
// the sales CFOPs, which the import needs, are what is read first.
int confereBanco(Opcoes &o, ConjuntoCfop &cfops, cli::Ambiente &amb)
{
    if (!amb.bancoResponde()) return 2;
    try {
        if (!o.temProjeto) {
            cfops = leCfopsVenda();
        } else if (!projetoExiste(o.projeto)) {
            mensagemSimples(QStringLiteral("Projeto %1 não encontrado.").arg(o.projeto));
            return 1;
        } else {
            o.cnpj = projetos::cnpjDoProjeto(o.projeto);
        }
    } catch (const ErroBanco &e) {
        amb.falhaBanco(e);
        return 2;
    }
    return 0;
}

void carrega(const Opcoes &o, ModeloArquivos &aceitos)
{
    executaAcao([&] { carregaPasta(o.pasta, o.descricao.regra, aceitos, {}, o.opcoesPasta, o.cnpj); });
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
    // Saved with their access keys, so the window knows them when it imports again.
    atribuiChaves(itens.linhasParaAlterar(), 0, aceitos.carga());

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
    cli::Ambiente amb;
    if (!o.cnpjDigitado.isEmpty()) {
        const std::optional<QString> c = projetos::leCnpj(o.cnpjDigitado);
        if (!c) {
            mensagemSimples(cnpj::textoInvalido());
            return amb.status();
        }
        o.cnpj = *c;
    }
    ConjuntoCfop cfops;
    const int conferido = confereBanco(o, cfops, amb);
    if (conferido != 0) return conferido;
    corpo(o, cfops);
    return amb.status();
}

}

const char *usoImportacao()
{
    return "     quiranto-cli importar [--modelo 55|65|59] [--cnpj C] [--subpastas] [--zip] PASTA\n"
           "     quiranto-cli previa --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA\n"
           "     quiranto-cli salvar --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA\n"
           "     quiranto-cli itens --projeto N [--modelo 55|65|59]\n";
}

int usoComandosImportacao() { return cli::uso(usoImportacao()); }

void imprimeItens(const std::vector<LinhaItem> &linhas)
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    QByteArray linha;
    for (const LinhaItem &l : linhas) {
        linha.clear();
        for (int c = 0; c < N_COLUNAS_ITEM; ++c) {
            if (c > 0) linha += '\t';
            linha += l.texto(c).toUtf8();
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
