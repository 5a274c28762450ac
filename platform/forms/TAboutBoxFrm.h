#pragma once

#include "platform/MakerSites.h"
#include "platform/ProgramVersion.h"
#include "platform/Interaction.h"

#include <QDialog>
#include <memory>

class ProcessLauncher;
class QLabel;
class QPlainTextEdit;

// The About box: product, version, copyright and comments of the version
// block, the maker's e-mail and web address as links, the operating system.
class TAboutBoxFrm : public QDialog {
    Q_OBJECT
public:
    TAboutBoxFrm(QWidget* owner, const VersionBlock& block, const MakerSites& sites, ProcessLauncher& launcher,
                 const QString& operatingSystem = OperatingSystemText());

    // Where a link the desktop cannot open is reported; the box's own message
    // boxes until set.
    void SetInteraction(Interaction* ui) { m_ui = ui; }

    // The e-mail link: a mail to the maker's support address.
    void Label3Click();
    // The web link: the address the label shows.
    void Label4Click();

private:
    void FormCreate(const VersionBlock& block, const MakerSites& sites, const QString& operatingSystem);

    ProcessLauncher& m_launcher;
    std::unique_ptr<Interaction> m_ownUi;
    Interaction* m_ui = nullptr;
    QString m_supportMail;
    // The text the web link shows, which it opens.
    QString m_webAddress;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* WindowsLbl = nullptr;
};
