#pragma once

// Marks a long action (an import) in progress: while one runs, the main window
// does not close under it.
class AcaoLonga {
public:
    AcaoLonga();
    ~AcaoLonga();
    AcaoLonga(const AcaoLonga &) = delete;
    AcaoLonga &operator=(const AcaoLonga &) = delete;
    static bool emAndamento();
};
