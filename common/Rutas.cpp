/*
 * Rebuilds a path one component at a time. A component that exists as written is kept; otherwise
 * the first directory entry equal to it ignoring case is taken. Backslashes become slashes first.
 */
#include "common/Rutas.h"

#include <QDir>
#include <QFileInfo>

QString ResolverRutaSinMayusculas(const QString& ruta) {
    QString normal = ruta;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path, or one that already exists, comes back with its slashes converted.
    if (normal.isEmpty() || QFileInfo::exists(normal)) return normal;

    const bool absoluta = normal.startsWith(QLatin1Char('/'));
    const QStringList partes = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A relative path is searched from the current directory ".", but "." is never prefixed to the
    // result.
    QString actual = absoluta ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        const QString base = actual.isEmpty() ? QStringLiteral(".") : actual;
        QString elegido;
        if (parte == QLatin1String(".") || parte == QLatin1String("..") ||
            QFileInfo::exists(QDir(base).filePath(parte))) {
            elegido = parte;
        } else {
            const QStringList entradas =
                QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entradas) {
                if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                    elegido = e;
                    break;
                }
            }
            // One unmatched component abandons the search and returns the whole slash-converted
            // path, not a partial match.
            if (elegido.isEmpty()) return normal;
        }
        if (actual.isEmpty())
            actual = elegido;
        else if (actual.endsWith(QLatin1Char('/')))
            actual += elegido;
        else
            actual += QLatin1Char('/') + elegido;
    }
    // Splitting dropped a trailing slash, so it is added back.
    if (normal.endsWith(QLatin1Char('/')) && !actual.endsWith(QLatin1Char('/'))) actual += QLatin1Char('/');
    return actual;
}
