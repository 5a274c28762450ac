#pragma once

#include <QString>

// A file name made from text that came from data (a record name, a name in an
// instrument's memory): path separators, ':' and control characters become '_',
// and a name of dots only becomes "_", so the result always names a file inside
// the folder it is joined to.
QString SafeFileName(const QString& name);

// True for a bare file name that came from data and may be looked up in a
// folder as it is: not empty, not "." or "..", no path separator, no control
// character and none of the characters a Windows file name cannot hold
// (< > : " | ? *), which a name written on that side cannot carry honestly.
bool IsPlainFileName(const QString& name);
