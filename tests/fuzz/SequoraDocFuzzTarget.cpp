// A document of the sequence program: its reader and the records built from
// it, the import dialog answered at once with the array the first byte names.
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralSequora.h"
#include "positioning/SequoraDocument.h"

#include <cstdlib>

namespace {

class AnsweringDialog final : public TCommandDialog<TSequoraValues> {
public:
    int arrayIndex = 0;
    bool Execute(TSequoraValues& values) override
    {
        if (values.arrayNames.size() != kElectrodeArrayCount)
            std::abort();
        values.arrayIndex = arrayIndex;
        return true;
    }
};

}  // namespace

int FuzzSequoraDoc(const uint8_t* data, std::size_t size)
{
    static TKytralSequora set;
    static AnsweringDialog dialog;
    set.Clear();
    dialog.arrayIndex = size > 0 ? data[0] % kElectrodeArrayCount : 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (ImportSequoraDocument(set, bytes, dialog) != TSequoraImportResult::Imported)
        return 0;
    // The image holds the header and the 248 bytes of each record, nothing else.
    if (set.FStream.Size() != TKytral::kHeaderSize + qint64(set.RecordCount()) * 248 ||
        set.FDeviceType != DeviceType::Sequora)
        std::abort();
    for (int row = 0; row < set.RecordCount(); ++row) {
        const TQuintMesure& record = *set.Record(row);
        if (record.ElArray != dialog.arrayIndex || record.HasXyz != 1 || record.Rho < 0)
            std::abort();
    }
    return 0;
}
