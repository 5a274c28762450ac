/*
 * Registers the Zorvan and multi-electrode meter families with both registries here, and leaves
 * the small meters and receiver families to their own registration calls. Each family here shares
 * one factory between the device-type registry and its raw-file readers.
 */
#include "download/InstrumentFamilies.h"

#include "common/DataFileKinds.h"
#include "download/ReceiverFamilyRegistration.h"
#include "download/SmallMeterClasses.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TKytralZorvan.h"
#include "platform/MemoryStream.h"

namespace {

void RegisterZorvan(TRawFileReaders& readers, TDataSetClasses& classes)
{
    // One factory serves the device-type entry and both readers, so a QNT or VMN file always
    // yields a TKytralZorvan, which is what the static_cast in each reader relies on.
    const auto create = [] { return std::make_unique<TKytralZorvan>(); };
    classes.Register(DeviceType::Zorvan, create);
    readers.Register(TFileKind::QNT, {create, [](TKytral& data, MemoryStream& file, const TRawReadContext&) {
                                          static_cast<TKytralZorvan&>(data).LoadRawDump(file);
                                      }});
    // The file commands rebuild the image of a block dump and offer to save it.
    readers.Register(TFileKind::VMN, {create, [](TKytral& data, MemoryStream& file, const TRawReadContext&) {
                                          static_cast<TKytralZorvan&>(data).DecodeRecords(file.Bytes());
                                      }});
}

void RegisterK4SequoraII(TRawFileReaders& readers, TDataSetClasses& classes)
{
    const auto create = [] { return std::make_unique<TKytralK4SequoraII>(); };
    classes.Register(DeviceType::K4SequoraII, create);
    // The reader hands the context's sequence-program folder and progress text on to LoadRawDump,
    // so this raw dump needs the read context.
    readers.Register(TFileKind::K3M, {create, [](TKytral& data, MemoryStream& file, const TRawReadContext& context) {
                                          static_cast<TKytralK4SequoraII&>(data).LoadRawDump(
                                              file, context.sequoraIIFolder, context.progressText);
                                      }});
}

}  // namespace

void RegisterInstrumentFamilies(TRawFileReaders& readers, TDataSetClasses& classes)
{
    RegisterZorvan(readers, classes);
    RegisterK4SequoraII(readers, classes);
    RegisterSmallMeterClasses(classes);
    RegisterReceiverFamilies(classes, readers);
}
