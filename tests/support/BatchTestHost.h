/*
 * Plays the main window's part in batch processing over a headless processing host. Opening a file
 * reads it into memory, picks a data set class from its bytes, loads it into the host, and records
 * the name. Exported columns follow a fixed visibility set, and every output path is recorded
 * before it is optionally written to disk.
 */
#pragma once

#include "common/DataFileKinds.h"
#include "mainwindow/ColumnCaptions.h"
#include "platform/MemoryStream.h"
#include "processing/BatchProcessor.h"
#include "tests/support/HeadlessHost.h"

#include <QStringList>
#include <algorithm>
#include <array>

// The window's side of the batch over a headless processing host: files open
// into the host as the window opens them, and what was written is recorded.
class TestBatchHost : public TBatchHost {
public:
    // The first 11 columns are visible and the rest are hidden; this set drives the export model
    // when not every column is asked for.
    explicit TestBatchHost(HeadlessHost& host) : m_host(host) { m_visible.fill(0); std::fill_n(m_visible.begin(), 11, 1); }

    QString CurrentFileName() const override { return current; }
    bool LoadWithoutAsking(const QString& file) override
    {
        MemoryStream stream;
        // Returns false, leaving the host untouched, if the file cannot be read within the size
        // limit or no data set class matches its device type.
        if (!stream.LoadFromFile(file, TKytral::kMaxFileBytes))
            return false;
        std::unique_ptr<TKytral> data = DataSetClasses().Create(DeviceTypeOfFile(stream.Bytes()));
        if (!data)
            return false;
        data->FStream = std::move(stream);
        data->LoadFromStream();
        m_host.Load(std::move(data));
        // A freshly opened file has nothing unsaved, so later replacement goes through without
        // asking.
        m_host.saved = true;
        current = file;
        loaded.push_back(file);
        return true;
    }
    bool ConfirmReplaceData() override
    {
        // No data or saved data replaces without asking; otherwise the host's scripted UI answers
        // a Yes/No question that defaults to No, and only Yes proceeds.
        if (!m_host.data || m_host.saved)
            return true;
        return m_host.ui.Message({QStringLiteral("Quit without saving ?"), {}, MessageIcon::Warning,
                                  MessageButtons::YesNo, IdNo}) == IdYes;
    }
    char SpreadsheetSeparator() const override { return separator; }
    TColumnModel ExportColumnModel(bool everyColumn) const override
    {
        return everyColumn ? ColumnCaptions().AllColumns(0) : ColumnCaptions().Model(m_visible, 0);
    }
    void SetFileNameText(const QString& text) override { panel1 = text; }
    QString& LastFile() override { return lastFile; }
    QString& BatchFile() override { return batchFile; }
    void WriteOutput(const QString& path, const MemoryStream& bytes) override
    {
        written.push_back(path);
        // The path is always recorded; clearing toDisk keeps tests from writing files.
        if (toDisk)
            TBatchHost::WriteOutput(path, bytes);
    }

    QString current;
    char separator = ';';
    QString panel1;
    QString lastFile;
    QString batchFile;
    QStringList loaded;
    QStringList written;
    bool toDisk = true;

private:
    HeadlessHost& m_host;
    std::array<int, 128> m_visible{};
};
