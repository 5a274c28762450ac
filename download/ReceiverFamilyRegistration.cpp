/*
 * Registers factories so that data files of the V9 type and of both receiver types open with their
 * classes, and registers a reader that loads K3R raw transfers into a new V9 object.
 */
#include "download/ReceiverFamilyRegistration.h"

#include "common/DataFileKinds.h"
#include "download/TKytralV9.h"
#include "download/TTavik6.h"

void RegisterReceiverFamilies(TDataSetClasses& classes, TRawFileReaders& readers)
{
    classes.Register(DeviceType::V9, [] { return std::make_unique<TKytralV9>(); });
    classes.Register(DeviceType::Tavik6, [] { return std::make_unique<TTavik6>(); });
    classes.Register(DeviceType::Tavik6_20, [] { return std::make_unique<TTavik6_20>(); });
    readers.Register(TFileKind::K3R,
                     {[] { return std::make_unique<TKytralV9>(); },
                      [](TKytral& data, MemoryStream& file, const TRawReadContext&) {
                          // The reader is handed a base reference; when it is not a V9, nothing is
                          // loaded and nothing is reported.
                          if (auto* v9 = dynamic_cast<TKytralV9*>(&data))
                              v9->LoadRawDump(file);
                      }});
}
