#pragma once

class TDataSetClasses;
class TRawFileReaders;

// Gives the file commands the instrument families' data-set classes (by device
// type of a data file) and their raw-file readers (by file kind). The program
// calls it once at start, before any file opens.
void RegisterInstrumentFamilies(TRawFileReaders& readers, TDataSetClasses& classes);
