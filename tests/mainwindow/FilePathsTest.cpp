/*
 * Table tests for two path helpers. JoinCommandLine rebuilds one path from arguments the shell
 * split at blanks. CommonFolder finds the folder a list of paths shares for a given separator.
 */
#include "mainwindow/FilePaths.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

// Arguments are joined with one blank each; an argument that is just a quote is dropped, while
// quotes inside an argument stay.
TEST(FilePaths, CommandLineArgumentsJoinWithSingleBlanks)
{
    struct Case {
        const char* what;
        QStringList arguments;
        QString expected;
    } cases[] = {
        {"none", {}, ""},
        {"one path with blanks, quoted by the shell", {"/home/ana/Line 3/survey a.bin"}, "/home/ana/Line 3/survey a.bin"},
        {"a path split at its blanks", {"/data/Line", "3/a.bin"}, "/data/Line 3/a.bin"},
        {"lone quotes are left out", {"\"", "/data/a.bin", "\""}, "/data/a.bin"},
        {"only a lone quote", {"\""}, ""},
        {"a quote inside an argument stays", {"/data/\"a\".bin"}, "/data/\"a\".bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCommandLine(c.arguments), c.expected) << c.what;
}

// The shared part is cut back to its last separator, so /data/ab and /data/a share /data, not
// /data/a. When the shared part holds no separator, as for abc and abd or two drives, the whole
// first path comes back. A lone path gives its folder and no path an empty string.
TEST(FilePaths, CommonFolderOfSeveralPaths)
{
    struct Case {
        const char* what;
        QStringList paths;
        char separator;
        QString expected;
    } cases[] = {
        {"two folders below a common one", {"C:\\a\\b\\x.bin", "C:\\a\\c\\y.bin"}, '\\', "C:\\a"},
        {"equal paths give their folder", {"C:\\a\\b\\x.bin", "C:\\a\\b\\x.bin"}, '\\', "C:\\a\\b"},
        {"no separator gives the whole first path", {"abc", "abd"}, '\\', "abc"},
        {"one path gives its folder", {"/data/line1/a.bin"}, '/', "/data/line1"},
        {"same folder, different files", {"/data/a.bin", "/data/b.bin", "/data/c.bin"}, '/', "/data"},
        {"a third path shortens the shared part", {"/data/x/a.bin", "/data/x/b.bin", "/data/y/c.bin"}, '/', "/data"},
        {"names that share a prefix are different folders", {"/data/ab/x.bin", "/data/a/y.bin"}, '/', "/data"},
        {"a file and the folder it lies in", {"/data/x/a.bin", "/data/x"}, '/', "/data/x"},
        {"a shorter second path ends the shared part", {"/data/xy/a.bin", "/data/x"}, '/', "/data"},
        {"differing right after a separator", {"/data/x/a.bin", "/data/x/b.bin"}, '/', "/data/x"},
        {"only the root in common gives the root", {"/home/a.bin", "/media/b.bin"}, '/', "/"},
        {"only the drive in common", {"C:\\a\\x.bin", "D:\\a\\x.bin"}, '\\', "C:\\a\\x.bin"},
        {"only the drive's root in common", {"C:\\a\\x.bin", "C:\\b\\y.bin"}, '\\', "C:"},
        {"no path", {}, '/', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFolder(c.paths, QLatin1Char(c.separator)), c.expected) << c.what;
}
