#pragma once

#include "common/TKytral.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class MemoryStream;

// The kinds of file the window opens, found from the extension of the file's
// name: the raw instrument transfers and block dump, and the binary data file.
enum class TFileKind { None, K3M, K3R, QNT, VMN, BIN };

// The extension of the name's file part from its last '.' on, upper-cased
// (".K3R"); empty when the file part has none.
QString UpperExtension(const QString& fileName);
// Where the file part of a name starts: after its last '/', '\' or ':'.
qsizetype FilePartStart(const QString& fileName);
// The name without the extension of its file part: "/d/line1.bin" gives
// "/d/line1", "/d/data.old/line1" stays whole, and so does a file part that
// only starts with a dot. Folders end at '/', '\' or ':'.
QString WithoutExtension(const QString& fileName);

// The first kind whose code the extension contains, tested in the order K3M,
// K3R, QNT, VMN, BIN; None when it contains none of them.
TFileKind FileKindOf(const QString& fileName);

// What a raw-file reader gets besides the data set and the file's bytes.
struct TRawReadContext {
    // Folder of the second-generation sequence program (its sequence files).
    QString sequoraIIFolder;
    // The text beside the progress bar of the download panel.
    std::function<void(const QString& text)> progressText;
};

// The reader of one raw kind: the data set it creates and how it fills it from
// the file. An exception of read leaves the window's data as they were.
struct TRawFileReader {
    std::function<std::unique_ptr<TKytral>()> create;
    std::function<void(TKytral& data, MemoryStream& file, const TRawReadContext& context)> read;
    // The largest file of the kind: a larger one is refused as "Unvalid file"
    // before it is read. A family sets the bound its format holds.
    qint64 maxBytes = kDefaultMaxBytes;
    static constexpr qint64 kDefaultMaxBytes = 256 * 1024 * 1024;
};

// The raw-file readers by kind; the instrument families register theirs. A raw
// kind without a reader opens nothing.
class TRawFileReaders {
public:
    // Replaces the reader of the kind; kinds other than the raw ones are ignored.
    void Register(TFileKind kind, TRawFileReader reader);
    const TRawFileReader* Find(TFileKind kind) const;

private:
    std::map<TFileKind, TRawFileReader> m_readers;
};

// The program's readers.
TRawFileReaders& RawFileReaders();

// The device type a binary data file names (its fifth byte), or -1 when the
// file is shorter than a header (version word, device byte and header text).
int DeviceTypeOfFile(const QByteArray& file);

// The instrument family's name shown beside the tool bar for a device type of
// a binary data file; empty for a type no class opens (0, 12 and above).
QString DeviceCaption(int deviceType);

// Whether files of a device type hold an instrument family's own record layout
// rather than the native records.
bool HasOwnRecordLayout(int deviceType);

// The data-set classes by device type. The native, sequence-document and
// Lintor classes are there from the start; a family whose files hold the
// native record layout opens as the base data set until its class is
// registered. The families that store
// their own record layouts (types 1, 2, 6, 7 and 10) open only through their
// registered class: read as native records their files would give wrong
// values, and saving them would write those values back.
class TDataSetClasses {
public:
    using TFactory = std::function<std::unique_ptr<TKytral>()>;

    TDataSetClasses();
    // Replaces the class of a device type 1 to 11; other types are ignored.
    void Register(int deviceType, TFactory factory);
    // A new data set of the class the type calls for; null for a type no class
    // opens (see CanOpen).
    std::unique_ptr<TKytral> Create(int deviceType) const;
    // Whether a class opens the type now: false for the types of no family and
    // for families of their own layout whose class is not registered.
    bool CanOpen(int deviceType) const;

private:
    std::map<int, TFactory> m_factories;
};

// The program's classes.
TDataSetClasses& DataSetClasses();
