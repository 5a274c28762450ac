#include "exports/forms/ExportCommandForms.h"

TExportCommandForms::TExportCommandForms(TExportHost& host, QWidget* owner) : m_owner(owner), m_commands(host) {}
