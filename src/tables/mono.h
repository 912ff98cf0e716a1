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
// What keeps a typed row out of the table, by the rules of the file import: a
// blank NCM (it would cover every NCM), a start that is not a real dd/mm/yyyy
// date, an end that is neither blank nor such a date, or one before the start.
// The text names the field by the window's label; empty when the row passes.
enum class CampoMono { Nenhum, Ncm, Inicio, Termino };
struct Problema {
    CampoMono campo = CampoMono::Nenhum;
    QString texto;
};
Problema confere(const Campos &c);

// Saves the fields untrimmed as a typed row: an update of row `id`, or an insert
// when `id` is 0. False when nothing was written (an id that matches no row).
bool salva(qint64 id, const Campos &c);
// False when no row had that id.
bool exclui(qint64 id);

// Called after each inserted row with its 1-based position and the total.
using Progresso = std::function<void(int feitas, int total)>;

// Deletes every imported row and inserts the given ones, in one transaction:
// either the table gets the whole file or it stays as it was. Typed rows stay.
int importa(const QList<LinhaArquivoMono> &linhas, const Progresso &progresso = {});
// Reads and checks the whole file first (leArquivoMono), then imports it.
int importaArquivo(const QString &caminho, const Progresso &progresso = {});

}
