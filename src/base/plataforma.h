#pragma once
#include <QString>
#include <memory>

class QFile;

// 128-bit integers: the compiler's own where it has them (GCC, Clang), the
// portable ones of base/inteiro128.h elsewhere (MSVC). moc cannot parse the
// standard headers those need, and has no use for either. QUIRANTO_SEM_INT128
// takes the portable ones here too, so the tests run Decimal on them.
#if (defined(__SIZEOF_INT128__) && !defined(QUIRANTO_SEM_INT128)) || defined(Q_MOC_RUN)
namespace plataforma {
using Inteiro128 = __int128;
using Natural128 = unsigned __int128;
// The wrapped result in `*r`; true when the exact one does not fit.
template <class T>
constexpr bool somaTransborda(T a, T b, T *r)
{
    return __builtin_add_overflow(a, b, r);
}
template <class T>
constexpr bool subtraiTransborda(T a, T b, T *r)
{
    return __builtin_sub_overflow(a, b, r);
}
template <class T>
constexpr bool multiplicaTransborda(T a, T b, T *r)
{
    return __builtin_mul_overflow(a, b, r);
}
}
#else
#include "base/inteiro128.h"
namespace plataforma {
using Inteiro128 = inteiro128::ComSinal;
using Natural128 = inteiro128::SemSinal;
using inteiro128::multiplicaTransborda;
using inteiro128::somaTransborda;
using inteiro128::subtraiTransborda;
}
#endif

// SSE2 is always there on x86-64; GCC and Clang say so with __SSE2__, MSVC with
// the architecture alone.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUIRANTO_SSE2 1
#else
#define QUIRANTO_SSE2 0
#endif

// What differs between POSIX systems and Windows, behind one door: this file
// and its .cpp are the only ones that include a system header or test the
// system with #if. Everything else builds on Qt.
namespace plataforma {

// A file opened for reading by position: each read says where it starts, so no
// seek is ever made and no offset is shared. Closed with the object.
class ArquivoLeitura {
public:
    ArquivoLeitura() = default;
    ~ArquivoLeitura() { fecha(); }
    ArquivoLeitura(const ArquivoLeitura &) = delete;
    ArquivoLeitura &operator=(const ArquivoLeitura &) = delete;

    // False, with the system's reason in erro(), when the file cannot be opened
    // or is a folder.
    bool abre(const QString &caminho);
    void fecha();
    bool aberto() const { return m_handle != -1; }
    // The size when it was opened.
    qint64 tamanho() const { return m_tamanho; }
    // Up to `maximo` bytes from `posicao` into `destino`: how many were read,
    // 0 at the end of the file, -1 with the reason in erro().
    qint64 le(char *destino, qint64 maximo, qint64 posicao);
    const QString &erro() const { return m_erro; }

private:
    qintptr m_handle = -1;   // a descriptor, or a Windows HANDLE
    qint64 m_tamanho = 0;
    QString m_erro;
};

// What tells that a file changed since it was looked at: its size, when its
// contents and its metadata last changed (in the system's own units), and which
// file its name stands for. Equal signatures: the same bytes, for all a reader
// can tell.
struct Assinatura {
    qint64 tamanho = -1;
    qint64 modificado = 0;
    qint64 alterado = 0;
    quint64 arquivo = 0;
    quint64 volume = 0;
    bool operator==(const Assinatura &) const = default;
};
// False when the file cannot be looked at (missing, no permission).
bool assinatura(const QString &caminho, Assinatura &a);

// Asks the system to put what was written to the open `arquivo` on the disk
// (after QFile::flush). False with the reason in `erro`.
bool gravaNoDisco(QFile &arquivo, QString &erro);

// Bytes free for this user on the volume of `pasta`; -1 when the system cannot say.
qint64 espacoLivre(const QString &pasta);

// The CPUs this process may run on: its affinity mask (taskset, start /affinity,
// a container's cpuset), not the machine's count. At least 1.
int processadoresDisponiveis();

// "nome.exe" on Windows, "nome" elsewhere.
QString nomeExecutavel(const QString &nome);

// An existing folder's path as a C library opens it (fopen of 8-bit names):
// on Windows in the system's ANSI code page, which lacks most of Unicode, so a
// folder it cannot spell goes by its short (8.3) name; empty when the system
// has none for it.
QByteArray pastaParaBibliotecaC(const QString &pasta);

// stdout and stderr of a console program carry UTF-8 text with LF line ends
// on every system, and the console shows it as such.
void saidaUtf8();

// The Qt platform of a console program that paints pages (the reports) and
// shows no window: "offscreen" where windows need a display (X11, Wayland);
// empty on Windows, whose own platform needs none and knows the system's fonts.
QByteArray plataformaSemJanelas();


}
