#include "app/numero_coluna.h"

#include "base/erro.h"

#include <string>

Decimal decimalDeTexto(std::string_view texto, const QString &coluna)
{
    if (const std::optional<Decimal> d = Decimal::le(texto, '.')) return *d;
    throw ErroConversao(QStringLiteral("\"%1\" não é um número válido (%2)")
                            .arg(QString::fromUtf8(texto.data(), qsizetype(texto.size())), coluna));
}

Decimal decimalDeValor(const QVariant &v, const QString &coluna)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::deDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal::deInteiro(v.toLongLong());
    default: {
        const QByteArray t = v.toString().toUtf8();
        return decimalDeTexto(std::string_view(t.constData(), size_t(t.size())), coluna);
    }
    }
}

Decimal decimalColuna(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Decimal::deInteiro(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: return Decimal::deDouble(sqlite3_column_double(st, c));
    default: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        return decimalDeTexto(std::string_view(t ? t : "", size_t(n)), QString::fromUtf8(sqlite3_column_name(st, c)));
    }
    }
}
