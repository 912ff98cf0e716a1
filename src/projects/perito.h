#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The professional who signs the calculations: table PERITO, of which every
// reader uses the first row the engine returns.
namespace perito {

struct Perito {
    qint64 id = 0;   // 0: not stored yet
    QString nome;
    QString categoria;
    QString conselho;
    QString registro;
    QString uf;
};

// Values the window offers; free text is allowed as well.
const QStringList &categorias();
const QStringList &conselhos();
const QStringList &ufs();

// The first row, if any.
std::optional<Perito> carrega();

// Updates the row p.id or, when p.id is 0, inserts one; the texts are stored
// exactly as given. Returns the number of the row written.
qint64 salva(const Perito &p);

}
