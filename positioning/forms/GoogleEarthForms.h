#pragma once

#include "positioning/GoogleEarthViews.h"
#include "positioning/forms/TViewOnGoogleFrm.h"

// The Google Earth views with their dialog shown over the owner window.
class TGoogleEarthForms {
public:
    TGoogleEarthForms(TDataSetHost& host, const QString& lastFile, ProcessLauncher& launcher, QWidget* owner)
        : m_dialog(owner), m_views(host, lastFile, launcher, m_dialog)
    {
    }

    TGoogleEarthViews& Views() { return m_views; }

private:
    TViewOnGoogleDialog m_dialog;
    TGoogleEarthViews m_views;
};
