/*
 * Registers factories so that data files of the two small-meter device types open with their own
 * classes.
 */
#include "download/SmallMeterClasses.h"

#include "common/DataFileKinds.h"
#include "download/TKytralTiko.h"
#include "download/TTiko1_1.h"

void RegisterSmallMeterClasses(TDataSetClasses& classes)
{
    classes.Register(DeviceType::Tiko, [] { return std::make_unique<TKytralTiko>(); });
    classes.Register(DeviceType::Tiko1_1, [] { return std::make_unique<TTiko1_1>(); });
}
