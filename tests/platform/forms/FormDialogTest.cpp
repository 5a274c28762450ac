/*
 * Tests TFormDialog with StepForm, a form holding one line edit and OK/Cancel. A WhenModalShown
 * callback runs while Execute shows the form. It records the text the form was filled with, the
 * form's parent and its modality. Then it types a new value and accepts or rejects. The values
 * must change only on accept, and the form must be destroyed on both paths.
 */
#include "platform/forms/FormDialog.h"

#include "tests/support/ModalDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct StepValues {
    QString step;
};

// The smallest form a command could have: one box, OK and Cancel.
class StepForm : public QDialog {
public:
    // OK and Cancel are wired to accept and reject, so the callback's accept or reject ends the
    // dialog the same way the buttons would.
    explicit StepForm(QWidget* owner) : QDialog(owner)
    {
        setObjectName(QStringLiteral("StepForm"));
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(box);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // alive counts living forms, so the test can see that Execute destroys each form it makes.
        ++alive;
    }
    ~StepForm() override { --alive; }

    void Fill(const StepValues& values) { box->setText(values.step); }
    void Take(StepValues& values) const { values.step = box->text(); }

    QLineEdit* box = nullptr;
    static inline int alive = 0;
};

TEST(FormDialog, ShowsTheCoresValuesAndHandsBackTheAnswerOnOkOnly)
{
    QWidget owner;
    TFormDialog<StepForm, StepValues> dialog(&owner);
    struct Case {
        bool ok;
        const char* expected;
    };
    // Accepting takes back the typed "0.5". Rejecting must leave the caller's "1" untouched.
    for (const Case c : {Case{true, "0.5"}, Case{false, "1"}}) {
        StepValues values{QStringLiteral("1")};
        QString shown;
        QWidget* parent = nullptr;
        bool modal = false;
        // The callback runs only while the form is shown modally, and must close it, or Execute
        // would not return.
        WhenModalShown([&](QWidget* modalWidget) {
            auto* form = qobject_cast<QDialog*>(modalWidget);
            ASSERT_NE(form, nullptr);
            auto* box = form->findChild<QLineEdit*>();
            shown = box->text();
            parent = form->parentWidget();
            modal = form->windowModality() == Qt::ApplicationModal;
            box->setText(QStringLiteral("0.5"));
            c.ok ? form->accept() : form->reject();
        });

        EXPECT_EQ(dialog.Execute(values), c.ok);

        EXPECT_EQ(shown, QStringLiteral("1"));
        EXPECT_EQ(parent, &owner);
        EXPECT_TRUE(modal);
        EXPECT_EQ(values.step, QString::fromLatin1(c.expected));
        // Each pass must end with no StepForm alive, whether the form was accepted or rejected.
        EXPECT_EQ(StepForm::alive, 0) << "the form goes on every path";
    }
}

}  // namespace
