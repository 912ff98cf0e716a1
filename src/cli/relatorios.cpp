#include "cli/relatorios.h"

#include "app/u_dm.h"
#include "reports/consolidado.h"
#include "reports/produtos.h"
#include "reports/resultado.h"
#include "reports/saida_relatorio.h"
#include "base/dialogos.h"

#include <QHash>
#include <cstdio>

namespace cliRelatorios {

namespace {

void saida(const QString &linha)
{
    const QByteArray b = (linha + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// Options "--nome valor"; nothing when one is unknown, repeated or has no value.
std::optional<QHash<QString, QString>> opcoes(const QStringList &args, const QStringList &aceitas)
{
    QHash<QString, QString> r;
    for (int i = 0; i < args.size(); i += 2) {
        const QString nome = args[i];
        if (!nome.startsWith(QLatin1String("--")) || !aceitas.contains(nome.mid(2)) || i + 1 >= args.size()
            || r.contains(nome.mid(2)))
            return std::nullopt;
        r.insert(nome.mid(2), args[i + 1]);
    }
    return r;
}

void grava(const relatorio::Documento &doc, const QHash<QString, QString> &o)
{
    if (o.contains(QStringLiteral("pdf"))) relatorio::salvaPdf(doc, o.value(QStringLiteral("pdf")));
    if (o.contains(QStringLiteral("xlsx"))) relatorio::salvaExcel(doc, o.value(QStringLiteral("xlsx")));
}

}

const char *uso()
{
    return "uso: quiranto-cli resultado --projeto N --ano AAAA --mes MM [--pdf ARQ] [--xlsx ARQ]\n"
           "     quiranto-cli produtos --projeto N [--pdf ARQ] [--xlsx ARQ]\n"
           "     quiranto-cli consolidado --projeto N --de AAAA-MM --ate AAAA-MM [--selic-ate AAAA-MM] [--pdf ARQ] [--xlsx ARQ]\n";
}

bool ehComando(const QString &nome)
{
    return nome == QLatin1String("resultado") || nome == QLatin1String("produtos")
           || nome == QLatin1String("consolidado");
}

int executa(const QString &comando, const QStringList &args)
{
    QStringList aceitas{QStringLiteral("projeto"), QStringLiteral("pdf"), QStringLiteral("xlsx")};
    QStringList exigidas{QStringLiteral("projeto")};
    if (comando == QLatin1String("resultado")) exigidas << QStringLiteral("ano") << QStringLiteral("mes");
    else if (comando == QLatin1String("consolidado")) {
        exigidas << QStringLiteral("de") << QStringLiteral("ate");
        aceitas << QStringLiteral("selic-ate");
    }
    else if (comando != QLatin1String("produtos")) return 2;
    aceitas << exigidas;
    const auto o = opcoes(args, aceitas);
    bool ok = o.has_value();
    for (const QString &e : exigidas) ok = ok && o->contains(e);
    const int projeto = ok ? o->value(QStringLiteral("projeto")).toInt(&ok) : 0;
    // the claim month is AAAA-MM or nothing at all
    if (ok && o->contains(QStringLiteral("selic-ate")))
        ok = o->value(QStringLiteral("selic-ate")).split(u'-').size() == 2;
    if (!ok) {
        std::fputs(uso(), stderr);
        return 2;
    }

    DialogosConsole console;
    DialogosInstalados instalados(&console);
    if (comando == QLatin1String("resultado")) {
        resultado::TextosPerito perito;
        resultado::setaPerito(perito);
        const auto doc = resultado::prepara(projeto, o->value(QStringLiteral("ano")), o->value(QStringLiteral("mes")), perito);
        if (doc) {
            const auto f = resultado::figuras(*doc);
            saida(QStringList{f.n, f.f, f.c, f.p, f.t, f.v}.join(u'\t'));
            grava(*doc, *o);
        }
    } else if (comando == QLatin1String("produtos")) {
        const auto doc = produtos::prepara(projeto);
        const auto t = produtos::totais(*doc);
        saida(t.itens + u'\t' + t.valor);
        grava(*doc, *o);
    } else {
        auto partes = [](const QString &s) {
            const QStringList p = s.split(u'-');
            return p.size() == 2 ? p : QStringList{QString(), QString()};
        };
        const QStringList de = partes(o->value(QStringLiteral("de")));
        const QStringList ate = partes(o->value(QStringLiteral("ate")));
        resultado::TextosPerito perito;
        resultado::setaPerito(perito);
        consolidado::Apuracao a;
        const QStringList selic = o->contains(QStringLiteral("selic-ate"))
                                      ? o->value(QStringLiteral("selic-ate")).split(u'-')
                                      : QStringList{QString(), QString()};
        const auto doc = consolidado::prepara(projeto, de[0], de[1], ate[0], ate[1],
                                              consolidado::AtualizacaoSelic{selic[0], selic[1]}, perito, &a);
        if (doc) {
            for (const QString &l : consolidado::linhasTsv(a)) saida(l);
            grava(*doc, *o);
        }
    }
    std::fflush(stdout);
    return console.mostradas > 0 ? 1 : 0;
}

}
