/*
 * Builds the open-or-add question dialog in code: a centred label over a 35-pixel row of three
 * right-aligned buttons. Open and Add end the modal loop with their OpenOrAddResult directly.
 * Cancel calls close(), which a QDialog turns into reject(), and reject() is overridden, so
 * Cancel, Escape and the close box all end with OpenOrAddResult::Cancel.
 */
#include "mainwindow/forms/TOpenOrAddFrm.h"

#include "mainwindow/DataFileCommands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TOpenOrAddFrm::TOpenOrAddFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("OpenOrAddFrm"));
    setWindowTitle(QStringLiteral("Open or add"));
    resize(285, 64);
    setMinimumSize(285, 64);

    Label1 = new QLabel(QStringLiteral("Would you like open or add this file?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    Label1->setFont(font);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(35);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 3, 3, 3);
    buttons->addStretch();
    const auto makeButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(75, 29);
        // Without auto-default, Enter does not press whichever button has focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    Button1 = makeButton("Button1", "Open");
    Button2 = makeButton("Button2", "Add");
    Button3 = makeButton("Button3", "Cancel");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the label all extra height; the button row stays 35 pixels.
    layout->addWidget(Label1, 1);
    layout->addWidget(panel);

    connect(Button1, &QPushButton::clicked, this, [this] { done(OpenOrAddResult::Open); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(OpenOrAddResult::Add); });
    connect(Button3, &QPushButton::clicked, this, &TOpenOrAddFrm::Button3Click);
}

void TOpenOrAddFrm::Button3Click()
{
    close();
}

void TOpenOrAddFrm::reject()
{
    done(OpenOrAddResult::Cancel);
}
