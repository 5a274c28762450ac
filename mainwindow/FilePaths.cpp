#include "mainwindow/FilePaths.h"

#include <algorithm>

QString JoinCommandLine(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        if (argument != QLatin1String("\""))
            parts.append(argument);
    }
    return parts.join(QLatin1Char(' '));
}

QString CommonFolder(const QStringList& paths, QChar separator)
{
    if (paths.isEmpty())
        return {};
    const QString& first = paths.front();
    qsizetype shared = first.size();
    for (qsizetype p = 1; p < paths.size(); ++p) {
        const QString& other = paths[p];
        const qsizetype limit = std::min(shared, other.size());
        qsizetype i = 0;
        while (i < limit && other[i] == first[i])
            ++i;
        // A path that ends inside the shared part differs where it ends.
        shared = std::min(shared, i);
    }
    // The separator may stand right at the first differing character: the
    // search starts there, not before it.
    const qsizetype from = std::min(shared, first.size() - 1);
    const qsizetype cut = from < 0 ? -1 : first.lastIndexOf(separator, from);
    if (cut < 0)
        return first;
    if (cut == 0)
        return QString(separator);
    return first.left(cut);
}
