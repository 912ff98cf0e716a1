#include "base/plataforma.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <bit>
#include <string>
#include <thread>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#if defined(Q_OS_LINUX)
#include <sched.h>
#endif
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace plataforma {

#ifdef Q_OS_WIN

namespace {
HANDLE handle(qintptr h) { return reinterpret_cast<HANDLE>(h); }
QString erroSistema() { return qt_error_string(int(GetLastError())); }
}

bool ArquivoLeitura::abre(const QString &caminho)
{
    fecha();
    m_tamanho = 0;
    const QString nativo = QDir::toNativeSeparators(caminho);
    // Others may read, write, rename or delete the file meanwhile, as on POSIX;
    // a folder cannot be opened this way, as reading one must fail.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(nativo.utf16()), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_erro = erroSistema();
        return false;
    }
    m_handle = reinterpret_cast<qintptr>(h);
    LARGE_INTEGER t;
    if (!GetFileSizeEx(h, &t)) {
        m_erro = erroSistema();
        fecha();
        return false;
    }
    m_tamanho = t.QuadPart;
    return true;
}

void ArquivoLeitura::fecha()
{
    if (m_handle != -1) CloseHandle(handle(m_handle));
    m_handle = -1;
}

qint64 ArquivoLeitura::le(char *destino, qint64 maximo, qint64 posicao)
{
    // ReadFile counts in 32 bits: a longer request is a short read, which every
    // caller takes as "read on".
    const DWORD pedido = DWORD(std::min<qint64>(maximo, 1 << 30));
    OVERLAPPED onde{};
    onde.Offset = DWORD(quint64(posicao) & 0xffffffffu);
    onde.OffsetHigh = DWORD(quint64(posicao) >> 32);
    DWORD lidos = 0;
    if (ReadFile(handle(m_handle), destino, pedido, &lidos, &onde)) return qint64(lidos);
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    m_erro = erroSistema();
    return -1;
}

bool gravaNoDisco(QFile &arquivo, QString &erro)
{
    // QFile hands out a C runtime descriptor over its own HANDLE.
    const int fd = arquivo.handle();
    const HANDLE h = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        erro = qt_error_string(ERROR_INVALID_HANDLE);
        return false;
    }
    if (FlushFileBuffers(h)) return true;
    erro = erroSistema();
    return false;
}

QString nomeExecutavel(const QString &nome) { return nome + QStringLiteral(".exe"); }

QByteArray pastaParaBibliotecaC(const QString &pasta)
{
    const QString nativo = QDir::toNativeSeparators(QDir::cleanPath(pasta));
    const QByteArray ansi = nativo.toLocal8Bit();
    if (QString::fromLocal8Bit(ansi) == nativo) return ansi;
    const std::wstring longo = nativo.toStdWString();
    const DWORD n = GetShortPathNameW(longo.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring curto(n, L'\0');
    const DWORD escrito = GetShortPathNameW(longo.c_str(), curto.data(), n);
    if (escrito == 0 || escrito >= n) return {};
    curto.resize(escrito);
    const QString s = QString::fromStdWString(curto);
    const QByteArray b = s.toLocal8Bit();
    return QString::fromLocal8Bit(b) == s ? b : QByteArray();
}

QByteArray plataformaSemJanelas() { return {}; }

void saidaUtf8()
{
    // The console shows the UTF-8 written (not the OEM code page), and the C
    // runtime writes the bytes as given: no CR added before each LF.
    SetConsoleOutputCP(CP_UTF8);
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool assinatura(const QString &caminho, Assinatura &a)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    const QString nativo = QDir::toNativeSeparators(caminho);
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t *>(nativo.utf16()), GetFileExInfoStandard, &d))
        return false;
    auto junta = [](DWORD alto, DWORD baixo) { return qint64((quint64(alto) << 32) | baixo); };
    a = {};
    a.tamanho = junta(d.nFileSizeHigh, d.nFileSizeLow);
    a.modificado = junta(d.ftLastWriteTime.dwHighDateTime, d.ftLastWriteTime.dwLowDateTime);
    a.alterado = junta(d.ftCreationTime.dwHighDateTime, d.ftCreationTime.dwLowDateTime);
    return true;
}

int processadoresDisponiveis()
{
    DWORD_PTR doProcesso = 0, doSistema = 0;
    // A process whose threads span processor groups gets no mask (both zero).
    if (GetProcessAffinityMask(GetCurrentProcess(), &doProcesso, &doSistema) && doProcesso != 0)
        return std::popcount(static_cast<unsigned long long>(doProcesso));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {
qint64 livresNoSistema(const QString &pasta)
{
    ULARGE_INTEGER livres;
    const std::wstring w = QDir::toNativeSeparators(pasta).toStdWString();
    return GetDiskFreeSpaceExW(w.c_str(), &livres, nullptr, nullptr) ? qint64(livres.QuadPart) : -1;
}
}

#else

namespace {
QString erroSistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
}

bool ArquivoLeitura::abre(const QString &caminho)
{
    fecha();
    m_tamanho = 0;
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_erro = erroSistema(errno);
        return false;
    }
    m_handle = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        m_erro = erroSistema(S_ISDIR(st.st_mode) ? EISDIR : errno);
        fecha();
        return false;
    }
    m_tamanho = st.st_size;
    return true;
}

void ArquivoLeitura::fecha()
{
    if (m_handle != -1) ::close(int(m_handle));
    m_handle = -1;
}

qint64 ArquivoLeitura::le(char *destino, qint64 maximo, qint64 posicao)
{
    for (;;) {
        const ssize_t n = ::pread(int(m_handle), destino, size_t(maximo), off_t(posicao));
        if (n >= 0) return n;
        if (errno != EINTR) {
            m_erro = erroSistema(errno);
            return -1;
        }
    }
}

bool gravaNoDisco(QFile &arquivo, QString &erro)
{
    if (::fsync(arquivo.handle()) == 0) return true;
    erro = erroSistema(errno);
    return false;
}

QString nomeExecutavel(const QString &nome) { return nome; }

QByteArray pastaParaBibliotecaC(const QString &pasta) { return QFile::encodeName(QDir::cleanPath(pasta)); }

void saidaUtf8() {}

QByteArray plataformaSemJanelas() { return QByteArrayLiteral("offscreen"); }

bool assinatura(const QString &caminho, Assinatura &a)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return false;
#if defined(Q_OS_DARWIN)
    const timespec &m = st.st_mtimespec, &c = st.st_ctimespec;
#else
    const timespec &m = st.st_mtim, &c = st.st_ctim;
#endif
    a.tamanho = qint64(st.st_size);
    a.modificado = qint64(m.tv_sec) * 1000000000 + m.tv_nsec;
    a.alterado = qint64(c.tv_sec) * 1000000000 + c.tv_nsec;
    a.arquivo = quint64(st.st_ino);
    a.volume = quint64(st.st_dev);
    return true;
}

int processadoresDisponiveis()
{
#if defined(Q_OS_LINUX)
    // The set grows until the kernel's own mask fits in it (EINVAL while it does not).
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t *conjunto = CPU_ALLOC(size_t(cpus));
        if (!conjunto) break;
        const size_t tamanho = CPU_ALLOC_SIZE(size_t(cpus));
        const int r = sched_getaffinity(0, tamanho, conjunto);
        const int erro = errno;
        const int quantos = r == 0 ? CPU_COUNT_S(tamanho, conjunto) : 0;
        CPU_FREE(conjunto);
        if (r == 0) return std::max(1, quantos);
        if (erro != EINVAL) break;
    }
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {
qint64 livresNoSistema(const QString &pasta)
{
    struct statvfs v;
    if (::statvfs(QFile::encodeName(pasta).constData(), &v) != 0) return -1;
    return qint64(v.f_bavail) * qint64(v.f_frsize);
}
}

#endif

qint64 espacoLivre(const QString &pasta)
{
    // Qt finds the volume through the mount table, which a chroot or a container
    // may not show; the system still answers for the folder itself.
    const QStorageInfo disco(pasta);
    if (disco.isValid() && disco.bytesAvailable() >= 0) return disco.bytesAvailable();
    return livresNoSistema(pasta);
}


}
