#include "platform/forms/FormDialog.h"

bool ExecuteModalForm(QDialog& form)
{
    // Modal to the whole program, as the dialogs of the commands always were:
    // the plot windows must not change the data set under an open dialog.
    form.setWindowModality(Qt::ApplicationModal);
    return form.exec() == QDialog::Accepted;
}
