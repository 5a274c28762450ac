#pragma once

#include <QImage>
#include <QString>

// Keeps a rendered test picture for a reviewer to look at: saved as
// <name>.png in the folder named by VORLEX_RENDER_DIR, nothing when it is unset.
// Returns the image, so a test can render and keep in one step.
const QImage& KeepForReview(const QImage& image, const QString& name);
