#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object Qt's plugins and SQL
// drivers need, dialogs that only count, and a scratch folder in memory when
// the machine has one.
namespace apoioFuzz {

// Once per process, from LLVMFuzzerInitialize.
void inicia(int *argc, char ***argv);
// A folder of this process only, emptied at exit.
QString pasta();
// Writes the bytes as `nome` in pasta(), replacing an earlier file.
QString grava(const QString &nome, const uint8_t *dados, size_t tamanho);

}
