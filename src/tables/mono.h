#pragma once
#include "tables/csv_mono.h"

#include <QList>
#include <QString>
#include <functional>

// Table MONO: the monophasic NCM codes. Typed rows (DIGITADO "S") and rows of
// the reference file (DIGITADO "N") share it; an import replaces only the latter.
namespace mono {

struct Registro {
    qint64 id = 0;
    QString ncm, grupo, inicio, termino, ex, excluso, digitado;
};

// Every row in table order.
QList<Registro> lista();

struct Campos {
    QString ncm, grupo, inicio, termino, ex;
    bool excluso = false;
};
// Saves the fields untrimmed as a typed row: an update of row `id`, or an insert
// when `id` is 0. An id that matches no row changes nothing.
void salva(qint64 id, const Campos &c);
void exclui(qint64 id);

// Called after each inserted row with its 1-based position and the total.
using Progresso = std::function<void(int feitas, int total)>;

// Deletes every imported row and inserts the given ones, in one transaction:
// either the table gets the whole file or it stays as it was. Typed rows stay.
int importa(const QList<LinhaArquivoMono> &linhas, const Progresso &progresso = {});
// Reads and checks the whole file first (leArquivoMono), then imports it.
int importaArquivo(const QString &caminho, const Progresso &progresso = {});

}
