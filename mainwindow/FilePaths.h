#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The data file named on the command line: the arguments after the program's
// own name, in order, joined with single blanks (a path the shell split at its
// blanks comes back whole). An argument that is a lone double quote is left
// out. Empty when there is no argument.
QString JoinCommandLine(const QStringList& arguments);

// The folder the paths have in common: the first path up to (not including)
// the last separator within the part all paths share. Paths that share only
// the root give the root itself (the separator alone); a first path without a
// separator in the shared part is returned whole. Empty for no path.
QString CommonFolder(const QStringList& paths, QChar separator);
