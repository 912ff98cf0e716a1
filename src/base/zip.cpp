#include "base/zip.h"

#include <QDateTime>
#include <QIODevice>
#include <algorithm>

namespace zipio {

namespace {

QIODevice *dev(voidpf stream) { return static_cast<QIODevice *>(stream); }

// The device is opened and closed by its owner: "open" only hands it over.
voidpf abre(voidpf opaque, const void *, int) { return opaque; }

uLong le(voidpf, voidpf stream, void *buf, uLong size)
{
    const qint64 n = dev(stream)->read(static_cast<char *>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

uLong grava(voidpf, voidpf stream, const void *buf, uLong size)
{
    const qint64 n = dev(stream)->write(static_cast<const char *>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

ZPOS64_T posicao(voidpf, voidpf stream) { return ZPOS64_T(dev(stream)->pos()); }

long busca(voidpf, voidpf stream, ZPOS64_T offset, int origem)
{
    QIODevice *d = dev(stream);
    qint64 alvo = 0;
    switch (origem) {
    case ZLIB_FILEFUNC_SEEK_SET: alvo = qint64(offset); break;
    case ZLIB_FILEFUNC_SEEK_CUR: alvo = d->pos() + qint64(offset); break;
    case ZLIB_FILEFUNC_SEEK_END: alvo = d->size() + qint64(offset); break;
    default: return -1;
    }
    // a seek before the start is a damaged archive's doing, never valid
    if (alvo < 0) return -1;
    return d->seek(alvo) ? 0 : -1;
}

int fecha(voidpf, voidpf) { return 0; }

// a device keeps no error state that outlives the call that failed
int erro(voidpf, voidpf) { return 0; }

void preenche(zlib_filefunc64_def &f, QIODevice &d)
{
    f.zopen64_file = abre;
    f.zread_file = le;
    f.zwrite_file = grava;
    f.ztell64_file = posicao;
    f.zseek64_file = busca;
    f.zclose_file = fecha;
    f.zerror_file = erro;
    f.opaque = &d;
}

// Code page 437 from 0x80 on; below it is ASCII.
constexpr char16_t CP437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// minizip asks for a name to open; the device needs none
constexpr char NOME_DISPOSITIVO[] = "dispositivo";

bool ascii(const QByteArray &b)
{
    for (const char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}

QString decodificaNome(const QByteArray &bruto, bool utf8)
{
    if (utf8) return QString::fromUtf8(bruto);
    QString t;
    t.reserve(bruto.size());
    for (const char c : bruto) {
        const auto b = static_cast<unsigned char>(c);
        t.append(b < 0x80 ? QChar(char16_t(b)) : QChar(CP437[b - 0x80]));
    }
    return t;
}

Leitura::Leitura(QIODevice &dispositivo)
{
    preenche(m_funcoes, dispositivo);
    m_uf = unzOpen2_64(NOME_DISPOSITIVO, &m_funcoes);
}

Leitura::~Leitura()
{
    if (m_uf) unzClose(m_uf);
}

Gravacao::Gravacao(QIODevice &dispositivo)
{
    preenche(m_funcoes, dispositivo);
    m_zf = zipOpen2_64(NOME_DISPOSITIVO, APPEND_STATUS_CREATE, nullptr, &m_funcoes);
}

Gravacao::~Gravacao()
{
    if (m_zf) zipClose(m_zf, nullptr);
}

int Gravacao::abreEntrada(const QString &nome, const QDateTime &quando, bool comprime, bool zip64)
{
    if (!m_zf) return ZIP_PARAMERROR;
    const QByteArray bruto = nome.toUtf8();
    zip_fileinfo info{};
    // the format keeps local time, from 1980 on
    const QDateTime local = quando.toLocalTime();
    const QDate d = local.date().year() >= 1980 ? local.date() : QDate(1980, 1, 1);
    const QTime t = local.date().year() >= 1980 ? local.time() : QTime(0, 0);
    info.tmz_date.tm_year = uInt(d.year());
    info.tmz_date.tm_mon = uInt(d.month() - 1);
    info.tmz_date.tm_mday = uInt(d.day());
    info.tmz_date.tm_hour = uInt(t.hour());
    info.tmz_date.tm_min = uInt(t.minute());
    info.tmz_date.tm_sec = uInt(t.second());
    const uLong flag = ascii(bruto) ? 0 : FLAG_UTF8;
    // "made by" 0x0014: MS-DOS attributes (none set), version 2.0 of the format
    return zipOpenNewFileInZip4_64(m_zf, bruto.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   comprime ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, 0x0014, flag, zip64 ? 1 : 0);
}

int Gravacao::escreve(const char *dados, qint64 tamanho)
{
    if (!m_zf) return ZIP_PARAMERROR;
    // minizip takes at most 4 GiB per call
    while (tamanho > 0) {
        const unsigned parte = unsigned(std::min<qint64>(tamanho, qint64(1) << 30));
        const int rc = zipWriteInFileInZip(m_zf, dados, parte);
        if (rc != ZIP_OK) return rc;
        dados += parte;
        tamanho -= parte;
    }
    return ZIP_OK;
}

int Gravacao::fechaEntrada() { return m_zf ? zipCloseFileInZip(m_zf) : ZIP_PARAMERROR; }

int Gravacao::fecha()
{
    if (!m_zf) return ZIP_PARAMERROR;
    const int rc = zipClose(m_zf, nullptr);
    m_zf = nullptr;
    return rc;
}

bool nomeAtual(unzFile uf, NomeBruto &saida)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // the format allows names of up to 65,535 bytes
    saida.nome.resize(qsizetype(info.size_filename));
    QByteArray extra(qsizetype(info.size_file_extra), '\0');
    if (unzGetCurrentFileInfo64(uf, &info, saida.nome.data(), uLong(saida.nome.size()), extra.data(),
                                uLong(extra.size()), nullptr, 0) != UNZ_OK)
        return false;
    saida.flag = info.flag;
    saida.tamanho = info.uncompressed_size;
    // A size of 0xFFFFFFFF says the real one is in the zip64 field, which not
    // every minizip reads back: taken from there, as the format puts it.
    if (info.uncompressed_size == 0xFFFFFFFFu) {
        const auto *b = reinterpret_cast<const unsigned char *>(extra.constData());
        for (qsizetype p = 0; p + 4 <= extra.size();) {
            const unsigned id = b[p] | (b[p + 1] << 8), tamanho = b[p + 2] | (b[p + 3] << 8);
            if (id == 0x0001 && tamanho >= 8 && p + 4 + 8 <= extra.size()) {
                ZPOS64_T v = 0;
                for (int i = 7; i >= 0; --i) v = (v << 8) | b[p + 4 + i];
                saida.tamanho = v;
                break;
            }
            p += 4 + qsizetype(tamanho);
        }
    }
    return true;
}

QStringList nomes(unzFile uf)
{
    QStringList r;
    if (!uf) return r;
    NomeBruto n;
    int rc = unzGoToFirstFile(uf);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        if (!nomeAtual(uf, n)) return {};
        r << n.texto();
    }
    return rc == UNZ_END_OF_LIST_OF_FILE ? r : QStringList{};
}

QByteArray leEntrada(unzFile uf, const QString &nome, bool *ok)
{
    if (ok) *ok = false;
    if (!uf) return {};
    NomeBruto n;
    int rc = unzGoToFirstFile(uf);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        if (!nomeAtual(uf, n)) return {};
        if (n.texto() == nome) break;
    }
    if (rc != UNZ_OK || unzOpenCurrentFile(uf) != UNZ_OK) return {};
    QByteArray dados;
    char bloco[64 * 1024];
    int lidos = 0;
    while ((lidos = unzReadCurrentFile(uf, bloco, sizeof bloco)) > 0) dados.append(bloco, lidos);
    // closing checks what was read against the entry's CRC
    const bool bom = lidos == 0 && unzCloseCurrentFile(uf) == UNZ_OK;
    if (ok) *ok = bom;
    return bom ? dados : QByteArray();
}

}
