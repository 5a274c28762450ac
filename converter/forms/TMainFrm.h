#pragma once

#include "converter/ConverterSession.h"
#include "platform/FileDialog.h"
#include "platform/Progress.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class ColumnMappingModel;
class DestinationDelegate;
class Interaction;
class ProcessLauncher;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

// What the converter's form needs from its program: the command line, where
// messages, dialogs and help go (the desktop's when not given) and the folder
// of the map profiles.
struct ConverterFormSetup {
    QStringList arguments;
    Interaction* interaction = nullptr;
    ProcessLauncher* launcher = nullptr;
    // Empty: "Map" under the per-user data folder.
    QString mapFolder;
    // Empty: the help pages beside the program.
    QString helpFolder;
};

// The converter's main form: the input file and its text, the mapping of its
// columns to the record fields, the map profiles, and " Create".
class TMainFrm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImportPanelHeight = 426;
    static constexpr int kImportPanelRaised = 258;

    explicit TMainFrm(ConverterFormSetup setup);
    ~TMainFrm() override;

    ConverterSession& Session() { return m_session; }
    Interaction& UserInteraction() { return *m_ui; }
    QString MapFolder() const { return m_mapFolder; }

    // The start-up work, done once: the map folder, then the command line.
    void FormActivate();

    void EnableMapping();
    void DisableMapping();
    bool MappingEnabled() const;

    void BitBtnOpenTextFileClick();
    void SpdBtnSaveBinFileClick();
    void SpdBtnAutoMapClick();
    void SpdBtnClearTableClick();
    void SpdBtnSaveMapFileClick();
    void SpdBtnOpenMapFileClick();
    // Slides the input panel up to show the profile section, or down again;
    // returns when the panel has arrived.
    void SpeedButtonAdvancedClick();
    void SpdBtnHelpClick();
    void SpdBtnInfoClick();

    int ImportPanelHeight() const;
    bool AdvancedShown() const { return m_advancedShown; }

signals:
    // " Create" finished from the command line: the program ends with 0.
    void ConversionDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class BarProgress : public ProgressReporter {
    public:
        explicit BarProgress(QProgressBar*& bar) : m_bar(bar) {}
        void SetRange(int minimum, int maximum) override;
        void SetPosition(int position) override;

    private:
        QProgressBar*& m_bar;
    };

    void SetMappingEnabled(bool enabled);
    void BuildImportPanel();
    void BuildMappingPanel();
    void BuildAdvancedPanel();
    void BuildButtons();
    void ShowInput();
    void ShowReadiness();
    void ShowElided(QLabel* label, const QString& path);
    void Timer1Timer();
    bool ChooseProfile(FileDialog& dialog);

    std::unique_ptr<Interaction> m_ownUi;
    Interaction* m_ui = nullptr;
    std::unique_ptr<ProcessLauncher> m_ownLauncher;
    ProcessLauncher* m_launcher = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    BarProgress m_progress{ProgressBar1};
    ConverterSession m_session;
    QStringList m_arguments;
    QString m_mapFolder;
    bool m_activated = false;
    bool m_advancedShown = false;
    FileDialog OpenDialog{FileDialog::Kind::Open};
    FileDialog SaveDialog{FileDialog::Kind::Save};

    std::unique_ptr<ColumnMappingModel> m_model;
    std::unique_ptr<DestinationDelegate> m_delegate;
    QGroupBox* PanelImport = nullptr;
    QGroupBox* PanelMapping = nullptr;
    QGroupBox* PanelAdvanced = nullptr;
    QLabel* StaticTextDataFile = nullptr;
    QPushButton* BitBtnOpenTextFile = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* LabelElArray = nullptr;
    QComboBox* ComboBoxElArray = nullptr;
    QLabel* LabelSource = nullptr;
    QLabel* LabelDestination = nullptr;
    QTableView* CheckListBox = nullptr;
    QPushButton* SpdBtnSaveBinFile = nullptr;
    QPushButton* SpdBtnAutoMap = nullptr;
    QPushButton* SpdBtnClearTable = nullptr;
    QLabel* StaticTextMapFile = nullptr;
    QPushButton* SpdBtnOpenMapFile = nullptr;
    QPushButton* SpdBtnSaveMapFile = nullptr;
    QToolButton* SpeedButtonAdvanced = nullptr;
    QToolButton* SpdBtnHelp = nullptr;
    QToolButton* SpdBtnInfo = nullptr;
    QTimer* Timer1 = nullptr;
};
