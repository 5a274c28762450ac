#pragma once

#include <QString>

// A file name made from text that came from data (a record name, a name in an
// instrument's memory): path separators, ':' and control characters become '_',
// and a name of dots only becomes "_", so the result always names a file inside
// the folder it is joined to.
QString SafeFileName(const QString& name);
