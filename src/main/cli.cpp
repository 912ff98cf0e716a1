// quiranto-cli: the import windows and the reports without a display.
//   quiranto-cli importar [--modelo 55|65|59] [--subpastas] [--zip] PASTA
//   quiranto-cli previa | salvar --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA
//   quiranto-cli itens --projeto N [--modelo 55|65|59]
//   (importar, previa, salvar and itens: cli/importacao.h)
//   quiranto-cli backup PASTA | restaurar ARQUIVO.zip --sim   (cli/ferramentas)
//   quiranto-cli mono | selic | calculadora | aliquota ...     (cli/tabelas)
//   quiranto-cli extrato importar | listar ...                 (cli/extratos)
//   quiranto-cli projeto novo | cnpj | listar ...              (cli/projetos)
//   quiranto-cli resultado | produtos | consolidado ...       (cli/relatorios)
// "importar" loads PASTA and imports it as the window's "CARREGAR XML" then
// "IMPORTAR" do, with the sales CFOPs of the database beside the executable;
// --subpastas and --zip are the window's "INCLUIR SUBPASTAS" and "LER ARQUIVOS
// ZIP". Item rows go to stdout (eight tab-separated columns), every message the
// window would show to stderr, one line each. Exit status: 0 no message, 1 some
// message, 2 usage error, a missing or unreadable database or an unexpected failure.
#include "cli/ambiente.h"
#include "cli/importacao.h"
#include "cli/relatorios.h"
#include "base/dialogos.h"
#include "base/plataforma.h"
#include "base/texto.h"
#include "cli/tabelas.h"
#include "cli/extratos.h"
#include "cli/ferramentas.h"
#include "cli/projetos.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

int uso()
{
    return cli::uso(QByteArray(usoImportacao()) + "     quiranto-cli backup PASTA\n"
                    + "     quiranto-cli restaurar ARQUIVO.zip --sim\n" + cliTabelas::uso() + cliExtratos::uso()
                    + cliRelatorios::uso() + cliProjetos::uso());
}

// The report subcommands paint pages: they need fonts, not a display.
int relatorio(int argc, char *argv[])
{
    const QByteArray semJanelas = plataforma::plataformaSemJanelas();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !semJanelas.isEmpty()) qputenv("QT_QPA_PLATFORM", semJanelas);
    // stderr carries the window's messages only, not the toolkit's notes
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &texto) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    });
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiranto-cli"));
    try {
        const QStringList args = QCoreApplication::arguments().mid(1);
        return cliRelatorios::executa(args.first(), args.mid(1));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", texto::umaLinha(QString::fromUtf8(e.what())).toUtf8().constData());
        return 2;
    }
}

}

int main(int argc, char *argv[])
{
    plataforma::saidaUtf8();
    if (argc > 1 && cliRelatorios::ehComando(QString::fromLocal8Bit(argv[1]))) return relatorio(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiranto-cli"));
    try {
        QStringList args = QCoreApplication::arguments().mid(1);
        const QString comando = args.value(0);
        if (comando == QLatin1String("importar")) return comandoImportar(args.mid(1));
        if (comando == QLatin1String("previa")) return comandoPrevia(args.mid(1));
        if (comando == QLatin1String("salvar")) return comandoSalvar(args.mid(1));
        if (comando == QLatin1String("itens")) return comandoItens(args.mid(1));
        if (comando == QLatin1String("backup")) return cliFerramentas::backup(args.mid(1));
        if (comando == QLatin1String("restaurar")) return cliFerramentas::restaurar(args.mid(1));
        if (comando == QLatin1String("mono")) return cliTabelas::mono(args.mid(1));
        if (comando == QLatin1String("selic")) return cliTabelas::selic(args.mid(1));
        if (comando == QLatin1String("calculadora")) return cliTabelas::calculadora(args.mid(1));
        if (comando == QLatin1String("aliquota")) return cliTabelas::aliquota(args.mid(1));
        if (comando == QLatin1String("extrato")) return cliExtratos::extrato(args.mid(1));
        if (comando == QLatin1String("projeto")) return cliProjetos::projeto(args.mid(1));
        return uso();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", texto::umaLinha(QString::fromUtf8(e.what())).toUtf8().constData());
        return 2;
    } catch (...) {
        return 2;
    }
}
