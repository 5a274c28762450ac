#pragma once

class TDataSetClasses;
class TRawFileReaders;

// Data files of device types 1, 6 and 10 open with the V9 and receiver
// classes, and ".k3r" raw transfers with the V9 class.
void RegisterReceiverFamilies(TDataSetClasses& classes, TRawFileReaders& readers);
