#pragma once

class TDataSetClasses;

// Data files of the small meters' own layouts (device types 2 and 7) open with
// their classes.
void RegisterSmallMeterClasses(TDataSetClasses& classes);
