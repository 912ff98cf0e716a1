#pragma once

#include <initializer_list>

class QAbstractItemModel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QString;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The folder row the windows that read a folder of XML files share: the
// "LOCALIZAÇÃO DA PASTA" label, the folder box (DirectoryEdit1) with its
// picker button (DirectoryEdit1Botao) and the small progress bar (pba). The
// caller connects the button to its own handler.
struct CaixaPasta {
    QLabel *rotulo = nullptr;
    QLineEdit *pasta = nullptr;
    QToolButton *escolhe = nullptr;
    QProgressBar *progresso = nullptr;

    // The row laid out: label, folder box, picker, the window's command, the
    // progress bar; under the folder box, side by side, the options.
    QGridLayout *dispoe(QWidget *comando, std::initializer_list<QWidget *> opcoes) const;
};
CaixaPasta criaCaixaPasta(QWidget *pai, const QString &nomeProgresso);
// One of the options under the folder box ("INCLUIR SUBPASTAS"...), its tooltip
// saying what it takes in.
QCheckBox *criaOpcao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica);

// A read-only list of many rows: whole rows selected, fixed row height, so a
// list of half a million rows is never measured.
void configuraListaLonga(QTableView *v);

// A long list under its bold caption (the list's buddy): the caption is added to
// `corpo`, the list is the caller's to add. `negrito` sets the list's font bold.
QTableView *criaListaRotulada(QWidget *pai, QVBoxLayout *corpo, const QString &rotulo, const QString &nome,
                              QAbstractItemModel *modelo, bool negrito = false);
