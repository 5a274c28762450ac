#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class TMainFrm;
struct TMainFrmSetup;

// The program's windows, created in their fixed order: the main window first
// (at the front of the list), then the hidden forms that commands show.
std::vector<std::unique_ptr<QWidget>> CreateApplicationForms(const TMainFrmSetup& setup);

// The program ends when the main window's close is accepted, whatever other
// windows are open: they close with it, and none keeps the program running.
void EndProgramWithMainWindow(TMainFrm& main);
