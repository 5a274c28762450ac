#include "exports/forms/ExportCommandForms.h"

TExportCommandForms::TExportCommandForms(TExportHost& host, QWidget* owner)
    : m_sounding(owner), m_commands(host, m_sounding), m_remote(owner, [&host](int topic) { host.ShowHelp(topic); }), m_water(owner)
{
}
