#include "platform/AtomicFile.h"

#include "platform/AppError.h"

#include <QSaveFile>

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, and written on until the system refuses: a full disk first
    // takes a short write, and only the write after it gives the system's
    // reason ("No space left on device"); a buffered or single write would
    // report "Unknown error".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
        }
        written += n;
    }
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
