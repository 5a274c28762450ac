/*
 * Writes the PNG only when VORLEX_RENDER_DIR is set and the folder exists or can be made; a failed
 * save is ignored.
 */
#include "tests/support/RenderReview.h"

#include <QDir>

const QImage& KeepForReview(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VORLEX_RENDER_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
    return image;
}
