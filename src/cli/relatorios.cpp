#include "cli/relatorios.h"

#include "cli/ambiente.h"

#include "reports/consolidado.h"
#include "reports/espelho.h"
#include "reports/espelho_relatorio.h"
#include "reports/resultado.h"
#include "import/itens_salvos.h"
#include "reports/produtos.h"
#include "reports/saida_relatorio.h"

#include <cstdio>

namespace cliRelatorios {

namespace {

void saida(const QString &linha)
{
    const QByteArray b = (linha + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

void erro(const QString &texto) { caixaMensagem(texto, resultado::CAPTION, Estilo::Erro); }

// "AAAA-MM" as a period; nothing for anything else.
std::optional<Competencia> mesDaOpcao(const QString &texto)
{
    const QStringList p = texto.split(u'-');
    if (p.size() != 2) return std::nullopt;
    return Competencia::digitada(p[0], p[1]);
}

// The mirror: its lines on stdout, its warnings on stderr (each a message).
void espelhoDaRetificacao(int projeto, const cli::Opcoes &o)
{
    if (!projetoExiste(projeto)) {
        erro(QStringLiteral("Projeto %1 não encontrado.").arg(projeto));
        return;
    }
    const auto de = mesDaOpcao(o.valor(QStringLiteral("de")));
    const auto ate = mesDaOpcao(o.valor(QStringLiteral("ate")));
    if (!de || !ate) {
        erro(espelhoRelatorio::MSG_PERIODO);
        return;
    }
    if (*de > *ate) {
        erro(consolidado::MSG_ORDEM);
        return;
    }
    std::optional<Competencia> selicAte;
    if (o.tem(QStringLiteral("selic-ate"))) {
        selicAte = mesDaOpcao(o.valor(QStringLiteral("selic-ate")));
        if (!selicAte) {
            erro(consolidado::MSG_SELIC_MES);
            return;
        }
    }
    const espelho::Espelho e = espelho::apura(projeto, *de, *ate, selicAte);
    if (!e.erroSelic.isEmpty()) {
        erro(e.erroSelic);
        return;
    }
    for (const QString &l : espelho::linhasTsv(e)) saida(l);
    std::fflush(stdout);
    for (const QString &a : espelho::avisos(e)) mensagemSimples(a);
    if (o.tem(QStringLiteral("pdf"))) espelhoRelatorio::gravaPdf(e, projeto, o.valor(QStringLiteral("pdf")));
    if (o.tem(QStringLiteral("xlsx"))) espelhoRelatorio::gravaXlsx(e, projeto, o.valor(QStringLiteral("xlsx")));
}

void grava(const relatorio::Documento &doc, const cli::Opcoes &o)
{
    if (o.tem(QStringLiteral("pdf"))) relatorio::salvaPdf(doc, o.valor(QStringLiteral("pdf")));
    if (o.tem(QStringLiteral("xlsx"))) relatorio::salvaExcel(doc, o.valor(QStringLiteral("xlsx")));
}

}

const char *uso()
{
    return "     quiranto-cli resultado --projeto N --ano AAAA --mes MM [--pdf ARQ] [--xlsx ARQ]\n"
           "     quiranto-cli produtos --projeto N [--pdf ARQ] [--xlsx ARQ]\n"
           "     quiranto-cli consolidado --projeto N --de AAAA-MM --ate AAAA-MM [--selic-ate AAAA-MM] [--pdf ARQ] [--xlsx ARQ]\n"
           "     quiranto-cli espelho --projeto N --de AAAA-MM --ate AAAA-MM [--selic-ate AAAA-MM] [--pdf ARQ] [--xlsx ARQ]\n";
}

bool ehComando(const QString &nome)
{
    return nome == QLatin1String("resultado") || nome == QLatin1String("produtos")
           || nome == QLatin1String("consolidado") || nome == QLatin1String("espelho");
}

int executa(const QString &comando, const QStringList &args)
{
    QStringList exigidas{QStringLiteral("projeto")};
    if (comando == QLatin1String("resultado")) exigidas << QStringLiteral("ano") << QStringLiteral("mes");
    else if (comando == QLatin1String("consolidado") || comando == QLatin1String("espelho"))
        exigidas << QStringLiteral("de") << QStringLiteral("ate");
    else if (comando != QLatin1String("produtos")) return 2;
    cli::Opcoes o = comando == QLatin1String("resultado")
                        ? cli::Opcoes({"projeto", "ano", "mes", "pdf", "xlsx"})
                        : comando == QLatin1String("consolidado")
                              ? cli::Opcoes({"projeto", "de", "ate", "selic-ate", "pdf", "xlsx"})
                              : comando == QLatin1String("espelho")
                                    ? cli::Opcoes({"projeto", "de", "ate", "selic-ate", "pdf", "xlsx"})
                                    : cli::Opcoes({"projeto", "pdf", "xlsx"});
    bool ok = o.le(args);
    for (const QString &e : exigidas) ok = ok && o.tem(e);
    const int projeto = ok ? o.valor(QStringLiteral("projeto")).toInt(&ok) : 0;
    // the claim month is AAAA-MM or nothing at all
    if (ok && o.tem(QStringLiteral("selic-ate"))) ok = o.valor(QStringLiteral("selic-ate")).split(u'-').size() == 2;
    if (!ok) return cli::uso(uso());

    cli::Ambiente amb;
    if (!amb.bancoResponde()) return 2;
    if (comando == QLatin1String("espelho")) {
        espelhoDaRetificacao(projeto, o);
    } else if (comando == QLatin1String("resultado")) {
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        resultado::Figuras figuras;
        const auto doc =
            resultado::prepara(projeto, o.valor(QStringLiteral("ano")), o.valor(QStringLiteral("mes")), perito, &figuras);
        if (doc) {
            const auto f = resultado::textos(figuras);
            saida(QStringList{f.n, f.f, f.c, f.p, f.t, f.v, f.devolucoes, f.declarada, f.segregada, f.base}.join(u'\t'));
            grava(*doc, o);
        }
    } else if (comando == QLatin1String("produtos")) {
        const auto doc = produtos::prepara(projeto);
        const auto t = produtos::totais(doc->dados());
        saida(relatorio::mostra(relatorio::Valor::deNumero(Decimal::deInteiro(t.itens)), {}) + u'\t'
              + relatorio::mostra(relatorio::Valor::deNumero(t.valor), relatorio::MASCARA_VALOR));
        grava(*doc, o);
    } else {
        auto partes = [](const QString &s) {
            const QStringList p = s.split(u'-');
            return p.size() == 2 ? p : QStringList{QString(), QString()};
        };
        const QStringList de = partes(o.valor(QStringLiteral("de")));
        const QStringList ate = partes(o.valor(QStringLiteral("ate")));
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        consolidado::Apuracao a;
        const QStringList selic = o.tem(QStringLiteral("selic-ate"))
                                      ? o.valor(QStringLiteral("selic-ate")).split(u'-')
                                      : QStringList{QString(), QString()};
        const auto doc = consolidado::prepara(projeto, de[0], de[1], ate[0], ate[1],
                                              consolidado::AtualizacaoSelic{selic[0], selic[1]}, perito, &a);
        if (doc) {
            for (const QString &l : consolidado::linhasTsv(a)) saida(l);
            grava(*doc, o);
        }
    }
    std::fflush(stdout);
    return amb.status();
}

}
