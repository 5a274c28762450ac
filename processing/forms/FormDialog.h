#pragma once

#include "processing/CommandDialog.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

// Shows the form modally over the application; true when it closed with OK.
bool ExecuteModalForm(QDialog& form);

// A command dialog on a form. For each showing the form is made over its
// owner (the main window), filled from the values the core prepared, shown
// modally and read back only on OK; it goes on every path. The form only
// shows: it has a constructor taking the owner, Fill(const Values&) and
// Take(Values&) const.
template <typename Form, typename Values>
class TFormDialog final : public TCommandDialog<Values> {
public:
    explicit TFormDialog(QWidget* owner) : m_owner(owner) {}

    bool Execute(Values& values) override
    {
        Form form(m_owner);
        form.Fill(values);
        if (!ExecuteModalForm(form))
            return false;
        form.Take(values);
        return true;
    }

private:
    QPointer<QWidget> m_owner;
};
