#pragma once
#include <initializer_list>

class QWidget;

// Keyboard focus goes through `controles` in the order given, as the layout reads.
void defineOrdemTab(std::initializer_list<QWidget *> controles);
