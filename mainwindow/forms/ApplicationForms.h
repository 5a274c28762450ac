#pragma once

#include <QWidget>
#include <memory>
#include <vector>

struct TMainFrmSetup;

// The program's windows, created in their fixed order: the main window first
// (at the front of the list), then the hidden forms that commands show.
std::vector<std::unique_ptr<QWidget>> CreateApplicationForms(const TMainFrmSetup& setup);
