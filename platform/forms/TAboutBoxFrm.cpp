#include "platform/forms/TAboutBoxFrm.h"

#include "platform/Help.h"
#include "platform/ProcessLauncher.h"
#include "platform/forms/QtInteraction.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The label is parented to the given widget, which deletes it along with itself.
QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A label that reads as a link (blue, underlined, hand cursor) and calls click.
QLabel* LinkLabel(const QString& name, QWidget* parent, std::function<void()> click)
{
    // The text stays empty here, and SetLinkText fills it in once the address is known.
    QLabel* label = NamedLabel(name, QString(), parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The href is ignored, so every activation calls click whatever the link target is.
    QObject::connect(label, &QLabel::linkActivated, label, [click = std::move(click)] { click(); });
    return label;
}

void SetLinkText(QLabel* label, const QString& text)
{
    // The text is HTML-escaped so an address containing '<' or '&' shows as written instead of
    // being read as markup.
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:blue; text-decoration:underline\">%1</a>")
                       .arg(text.toHtmlEscaped()));
}

}  // namespace

// m_ui starts as the dialog's own QtInteraction, parented to the dialog. SetInteraction can point
// m_ui elsewhere, while m_ownUi keeps the default one alive.
TAboutBoxFrm::TAboutBoxFrm(QWidget* owner, const VersionBlock& block, const MakerSites& sites,
                           ProcessLauncher& launcher, const QString& operatingSystem)
    : QDialog(owner, Qt::Tool), m_launcher(launcher), m_ownUi(std::make_unique<QtInteraction>(this)), m_ui(m_ownUi.get())
{
    setObjectName(QStringLiteral("AboutBoxFrm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(506, 295);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);

    auto* programIcon = NamedLabel(QStringLiteral("ProgramIcon"), QString(), panel);
    // Both icon labels show the application's window icon, one at 64 pixels and one at 32.
    programIcon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    programIcon->setFixedSize(64, 64);
    ProductName = NamedLabel(QStringLiteral("ProductName"), QStringLiteral("Product Name"), panel);
    QFont bold = ProductName->font();
    bold.setBold(true);
    bold.setPointSize(16);
    ProductName->setFont(bold);
    Version = NamedLabel(QStringLiteral("Version"), QStringLiteral("Version"), panel);
    Copyright = NamedLabel(QStringLiteral("Copyright"), QStringLiteral("Copyright"), panel);
    auto* image1 = NamedLabel(QStringLiteral("Image1"), QString(), panel);
    image1->setFixedSize(32, 32);
    image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    Memo1 = new QPlainTextEdit(panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    // With no wrapping, no focus and an arrow cursor, the memo acts as display text, and long
    // comment lines scroll sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);

    // Clicks reach the public Label3Click and Label4Click, which can also be called directly
    // without a click.
    Label3 = LinkLabel(QStringLiteral("Label3"), panel, [this] { Label3Click(); });
    Label4 = LinkLabel(QStringLiteral("Label4"), panel, [this] { Label4Click(); });

    // The big icon spans rows 0 to 2 on the left. The memo crosses all three columns in row 3.
    // Rows 4 and 5 put captions in column 0 and links in columns 1 and 2, and column 1 takes the
    // spare width.
    grid->addWidget(programIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(image1, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Version, 1, 1, 1, 2);
    grid->addWidget(Copyright, 2, 1, 1, 2);
    grid->addWidget(Memo1, 3, 0, 1, 3);
    grid->addWidget(NamedLabel(QStringLiteral("Label1"), QStringLiteral("E-mail : "), panel), 4, 0);
    grid->addWidget(Label3, 4, 1, 1, 2);
    grid->addWidget(NamedLabel(QStringLiteral("Label2"), QStringLiteral("Web :"), panel), 5, 0);
    grid->addWidget(Label4, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    WindowsLbl = NamedLabel(QStringLiteral("WindowsLbl"), QStringLiteral("Windows"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(WindowsLbl, 1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);

    // FormCreate is called last, because it writes into every label created above.
    FormCreate(block, sites, operatingSystem);
}

void TAboutBoxFrm::FormCreate(const VersionBlock& block, const MakerSites& sites, const QString& operatingSystem)
{
    WindowsLbl->setText(operatingSystem);
    Version->setText(VersionText(block.version));
    ProductName->setText(block.productName);
    Copyright->setText(block.copyright);
    // Each comment line becomes its own line in the memo.
    for (const QString& line : CommentLines(block.comments))
        Memo1->appendPlainText(line);
    // The mail link opens SupportMail() but shows supportEmail, while the web link opens webHost,
    // the same text it shows.
    m_supportMail = sites.SupportMail();
    m_webAddress = sites.webHost;
    SetLinkText(Label3, sites.supportEmail);
    SetLinkText(Label4, sites.webHost);
}

void TAboutBoxFrm::Label3Click()
{
    OpenPage(m_launcher, m_ui, m_supportMail);
}

void TAboutBoxFrm::Label4Click()
{
    OpenPage(m_launcher, m_ui, m_webAddress);
}
