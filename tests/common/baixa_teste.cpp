// Downloads ADDRESS into FOLDER/NAME with the program's download helper, as the
// monophasic table window does: a separate process the kill tests can end at
// any moment of the transfer.
//   quiranto_baixa_teste ADDRESS FOLDER NAME
#include "base/download.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("uso: quiranto_baixa_teste ENDERECO PASTA NOME\n", stderr);
        return 2;
    }
    Download d;
    d.url = QUrl(QString::fromLocal8Bit(argv[1]));
    d.pastaDestino = QString::fromLocal8Bit(argv[2]);
    d.nomeArquivo = QString::fromLocal8Bit(argv[3]);
    try {
        d.baixa();
    } catch (const Erro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    return 0;
}
