#pragma once

#include "platform/CommandDialog.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <tuple>

// Shows the form modally over the application; true when it closed with OK.
bool ExecuteModalForm(QDialog& form);

// A command dialog on a form. For each showing the form is made over its
// owner (the main window), filled from the values the core prepared, shown
// modally and read back only on OK; it goes on every path. The form only
// shows: it has a constructor taking the owner (and the further arguments the
// dialog was given), Fill(const Values&) and Take(Values&) const.
template <typename Form, typename Values, typename... FormArguments>
class TFormDialog final : public TCommandDialog<Values> {
public:
    explicit TFormDialog(QWidget* owner, FormArguments... arguments) : m_owner(owner), m_arguments(arguments...) {}

    bool Execute(Values& values) override
    {
        const std::unique_ptr<Form> form = std::apply(
            [this](auto&... arguments) { return std::make_unique<Form>(m_owner.data(), arguments...); }, m_arguments);
        form->Fill(values);
        if (!ExecuteModalForm(*form))
            return false;
        form->Take(values);
        return true;
    }

private:
    QPointer<QWidget> m_owner;
    std::tuple<FormArguments...> m_arguments;
};
