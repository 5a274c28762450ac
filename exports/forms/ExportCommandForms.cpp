/*
 * Joins the dialogs to the commands. Members are built in declaration order, so each dialog exists
 * before the command that takes it.
 */
#include "exports/forms/ExportCommandForms.h"

TExportCommandForms::TExportCommandForms(TExportHost& host, QWidget* owner)
    : m_arrays(owner), m_sounding(owner), m_commands(host, m_sounding, &m_arrays),
      m_remote(owner, [&host](int topic) { host.ShowHelp(topic); }), m_water(owner), m_inputBox(owner, host),
      m_inversion(host, m_inputBox, Res2dinvDialogs())
{
}
