/*
 * A main window for the data-file command tests, plus helpers that fill data sets and read and
 * write file images. Each call a command makes is kept in a field the test then inspects: texts
 * shown, counts of enable, parse, viewer and open-or-add calls, and the cancellable flag of each
 * long command. The data set, its keep list and the geometry options live together here. So a
 * command that loads through SetData and then calls RefreshDisplay leaves rows the test can read
 * at once. Long work runs inside RunLong before it returns.
 */
#pragma once

#include "common/GeometryOptions.h"
#include "common/TKytral.h"
#include "mainwindow/DataFileCommands.h"
#include "mainwindow/KeepFlags.h"

#include "tests/support/ScriptedInteraction.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

// The main window as the file commands see it: records what they ask of it and
// rebuilds its keep list from the records as the grid does.
class FakeDataFileWindow : public virtual TDataFileWindow {
public:
    // Scripted answers to dialogs and messages; UserInteraction and Services both hand out this
    // one object.
    ScriptedInteraction ui;
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
    GeometryOptions geometry;
    bool saved = true;
    QString caption;
    QString fileNameText;
    QString downloadText;
    bool panelShown = false;
    bool recordingsVisible = false;
    int enableCalls = 0;
    int parses = 0;
    int longSpacingSwitchedOff = 0;
    // What AskOpenOrAdd returns; openOrAddAsked counts how often it was asked.
    int openOrAddAnswer = OpenOrAddResult::Open;
    int openOrAddAsked = 0;
    QStringList viewerFiles;
    int viewerRuns = 0;
    QString autosavePath = QStringLiteral("/nonexistent/VorlexII/tmp.bin");
    QString lastFile;
    QString sequoraIIFolder = QStringLiteral("/sequences");
    uint32_t dumpVersion = 0;
    // Whether each long command could be cancelled.
    std::vector<bool> longCancellable;

    Interaction& UserInteraction() override { return ui; }
    TKytral* Data() override { return data.get(); }
    // A new data set is given this window's services (the scripted interaction and the geometry
    // options) before any command uses it; a null replacement only clears the data.
    void SetData(std::unique_ptr<TKytral> replacement) override
    {
        data = std::move(replacement);
        if (data)
            data->SetServices(Services());
    }
    DataSetServices Services() override { return {&ui, nullptr, &geometry}; }
    TRowKeepList& RowKeep() override { return rows; }
    // parses counts only refreshes that ask for a parse while a data set exists, but the keep list
    // is rebuilt every time, from a null data set too.
    void RefreshDisplay(bool parse) override
    {
        if (parse && data)
            ++parses;
        RebuildRowKeep(data.get(), parse, rows);
    }
    // A load marks the data unsaved, so tests can check the saved mark after loading commands.
    void EnableMenusAfterLoad() override
    {
        ++enableCalls;
        SetSaved(false);
    }
    void SetSaved(bool value) override { saved = value; }
    bool IsSaved() const override { return saved; }
    // Runs the work at once on the calling thread after noting whether it could be cancelled.
    void RunLong(const std::function<void()>& work, bool cancellable) override
    {
        longCancellable.push_back(cancellable);
        work();
    }
    void ResetProgress() override {}
    void ProcessPendingEvents() override {}
    void SetDeviceCaption(const QString& text) override { caption = text; }
    void SetFileNameText(const QString& text) override { fileNameText = text; }
    void ShowDownloadPanel(bool shown) override { panelShown = shown; }
    void SetDownloadText(const QString& text) override { downloadText = text; }
    void SetRecordingsCommandVisible(bool visible) override { recordingsVisible = visible; }
    bool LongSpacing() const override { return geometry.longSpacing; }
    // Long spacing is stored in the geometry options the data set also sees; each switch to off is
    // counted.
    void SetLongSpacing(bool checked) override
    {
        geometry.longSpacing = checked;
        longSpacingSwitchedOff += checked ? 0 : 1;
    }
    int AskOpenOrAdd() override
    {
        ++openOrAddAsked;
        return openOrAddAnswer;
    }
    void StartReceiverViewer(const QString& vmnFile) override { viewerFiles.append(vmnFile); }
    void RunReceiverViewer() override { ++viewerRuns; }
    QString AutosavePath() const override { return autosavePath; }
    QString SequoraIIFolder() const override { return sequoraIIFolder; }
    QString& LastFile() override { return lastFile; }
    uint32_t& DumpVersionField() override { return dumpVersion; }
};

// Records for the file tests: xA = first + i along a line, Rho = rho + i, all
// of kind 3 and named name.
inline void AddRecords(TKytral& data, int count, float first = 0.0f, float rho = 100.0f,
                       const QByteArray& name = "L1")
{
    // Stops early when AppendRecord gives no slot. Electrodes sit one unit apart: with first 0,
    // record 2 has xA 2, xB 3, xM 4, xN 5 and Rho 102.
    for (int i = 0; i < count; ++i) {
        TQuintMesure* r = data.AppendRecord();
        if (!r)
            return;
        r->Kind = 3;
        r->HasXyz = 1;
        r->xA = first + float(i);
        r->xB = r->xA + 1.0f;
        r->xM = r->xA + 2.0f;
        r->xN = r->xA + 3.0f;
        r->Rho = rho + float(i);
        r->SetNameBytes(name);
    }
}

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open is reported here, but the path is still returned and the test goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file image of a data set.
inline QByteArray ImageOf(TKytral& data)
{
    // Saves into the data set's own stream, replacing what it held, and returns those bytes.
    data.SaveToStream(2, false, 0, 0);
    return data.FStream.Bytes();
}

// An image with its device byte set to type.
inline QByteArray WithDeviceType(QByteArray image, int type)
{
    // The image is taken by value, so the caller's array is left as it was.
    image[4] = char(uint8_t(type));
    return image;
}

inline uint32_t VersionOf(const QByteArray& image)
{
    uint32_t version = 0;
    // Copies at most four leading bytes in host byte order; bytes a short image lacks stay zero.
    std::memcpy(&version, image.constData(), std::min<std::size_t>(4, std::size_t(image.size())));
    return version;
}
