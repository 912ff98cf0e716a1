#pragma once

class TFPai;

// The main window's project commands. They run from the command table, which
// checks first that a project is current where a command needs one.
namespace comandosProjeto {

// Closes every tab, shows the new-project dialog and relabels the project node.
void novoProjeto(TFPai &pai);
// Closes every tab and lets the user choose a project.
void buscarProjeto(TFPai &pai);
// Warns when the professional's record is missing.
void verificar(TFPai &pai);
// Opens the result by period.
void imprimir(TFPai &pai);
// Deletes the current project after a question, then closes it.
void excluirProjeto(TFPai &pai);
// Clears the whole database after a question.
void limparBase(TFPai &pai);

}
