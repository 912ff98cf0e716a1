#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Project operations without a window: creating, finding, loading and saving a
// project (table PERICIA), deleting it and clearing the database.
namespace projetos {

// Calculation types in the order the new-project dialog offers them; only the
// first two can be created.
const QStringList &tiposCalculo();

struct Projeto {
    int id = 0;
    QString titulo;
    QString requerente;
    QString requerido;
    QString tipoCalculo;
    QString dataInc;   // as stored: YYYY-MM-DD HH:MM:SS
    QString cnpj;      // the company's 14 characters; empty for a project made without it
};

// The edit a refused creation sends the user back to.
enum class Campo { Titulo, Requerente, Requerido, Cnpj, Tipo };
struct Recusa {
    QString texto;
    Campo campo;
};

// The checks of "CRIAR", in their order; nothing when the project may be
// created. The CNPJ may be left empty; typed, it must be one (base/cnpj.h).
std::optional<Recusa> validaNovo(const QString &titulo, const QString &requerente,
                                 const QString &requerido, const QString &tipoTexto, int tipoPosicao,
                                 const QString &cnpjTexto = {});

// The CNPJ as stored of a typed one: empty for an empty text, nothing when it
// is not a CNPJ.
std::optional<QString> leCnpj(const QString &texto);

// Inserts a project with the texts exactly as given (not trimmed) and returns
// its number; `cnpj` as leCnpj gives it.
int criaProjeto(const QString &titulo, const QString &requerente, const QString &requerido,
                const QString &tipoCalculo, const QString &cnpj = {});

// The company's CNPJ of a project (14 characters), empty when it has none.
QString cnpjDoProjeto(int projeto);
// Records it (empty removes it); `cnpj` as leCnpj gives it.
void defineCnpj(int projeto, const QString &cnpj);

// After the CNPJ of a project with saved items changed.
inline const QString AVISO_CNPJ_NOVO = QStringLiteral(
    "O CNPJ da empresa mudou: carregue e importe de novo as notas já salvas neste projeto, para que compras, notas "
    "de outras empresas e devoluções sejam separadas pelo CNPJ novo.");

// Whether the project has saved items of any type.
bool temItens(int projeto);

// Every project, oldest first.
QList<Projeto> lista();

// Projects whose title, parties and creation date (dd/mm/yyyy), joined with
// nothing in between, contain the text; newest first.
QList<Projeto> busca(const QString &texto);

std::optional<Projeto> carrega(int projeto);

// Stores the three editable texts as they are; nothing is validated.
void salvaBasico(int projeto, const QString &titulo, const QString &requerente, const QString &requerido);

// Deletes the project with its items and monthly rates, all or nothing.
void excluiProjeto(int projeto);

// Empties every table of projects and people and restarts their key counters,
// all or nothing. MONO and CFOP keep their rows.
void limpaBase();

// Tables emptied by limpaBase, in order.
const QStringList &tabelasLimpas();

}
