#pragma once

class Download;
class QLabel;
class QProgressBar;

// The two progress handlers of a download window: the status handler moves the
// bar and writes the end-of-transfer text, the monitor handler writes the
// "KB / KB - KB/s - time left" text. Both run inside Download::baixa().
void ligaProgresso(Download &download, QProgressBar *barra, QLabel *status);
