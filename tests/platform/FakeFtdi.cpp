// Stand-ins for the libftdi calls the ftdi backend makes; the test program's
// own definitions take the place of the shared library's.
#include "tests/platform/FakeFtdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

namespace {

constexpr int kUnavailable = -666;

}  // namespace

FakeFtdiState& FakeFtdi()
{
    static FakeFtdiState state;
    return state;
}

extern "C" {

ftdi_context* ftdi_new(void)
{
    return static_cast<ftdi_context*>(std::calloc(1, sizeof(ftdi_context)));
}

void ftdi_free(ftdi_context* ftdi)
{
    std::free(ftdi);
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** devlist, int vendor, int product)
{
    *devlist = nullptr;
    // Devices are reported only for this one vendor and product pair and only while devices is
    // positive; otherwise the list stays null.
    if (FakeFtdi().devices <= 0 || vendor != 0x0403 || product != 0x6001)
        return 0;
    *devlist = new ftdi_device_list{nullptr, nullptr};
    return FakeFtdi().devices;
}

void ftdi_list_free(ftdi_device_list** devlist)
{
    delete *devlist;
    *devlist = nullptr;
}

int ftdi_usb_open_dev(ftdi_context*, libusb_device*)
{
    return FakeFtdi().gone ? kUnavailable : 0;
}

int ftdi_usb_close(ftdi_context*)
{
    return 0;
}

int ftdi_read_data(ftdi_context*, unsigned char* buf, int size)
{
    FakeFtdiState& s = FakeFtdi();
    // Counted before the gone check, so a failed read still counts as a transfer.
    ++s.readTransfers;
    if (s.gone)
        return kUnavailable;
    // Takes at most size bytes off the front of chip, returning 0 at once when chip is empty
    // instead of waiting. For example, with chip "abcde" and size 3, this returns "abc" and leaves
    // "de".
    const int n = std::min<int>(size, int(s.chip.size()));
    std::memcpy(buf, s.chip.constData(), size_t(n));
    s.chip.remove(0, n);
    return n;
}

int ftdi_write_data(ftdi_context*, const unsigned char* buf, int size)
{
    if (FakeFtdi().gone)
        return kUnavailable;
    FakeFtdi().written.append(reinterpret_cast<const char*>(buf), size);
    return size;
}

int ftdi_set_baudrate(ftdi_context*, int baudrate)
{
    FakeFtdi().bauds.push_back(baudrate);
    return 0;
}

int ftdi_set_line_property(ftdi_context*, ftdi_bits_type, ftdi_stopbits_type, ftdi_parity_type)
{
    return 0;
}

int ftdi_setflowctrl(ftdi_context*, int)
{
    return 0;
}

int ftdi_setflowctrl_xonxoff(ftdi_context*, unsigned char, unsigned char)
{
    return 0;
}

int ftdi_setdtr(ftdi_context*, int)
{
    return 0;
}

int ftdi_setrts(ftdi_context*, int)
{
    return 0;
}

int ftdi_poll_modem_status(ftdi_context*, unsigned short* status)
{
    *status = 0x20;
    return 0;
}

int ftdi_tciflush(ftdi_context*)
{
    ++FakeFtdi().rxFlushes;
    // Flushing the receive side empties the chip buffer as well as counting the call.
    FakeFtdi().chip.clear();
    return 0;
}

int ftdi_tcoflush(ftdi_context*)
{
    return 0;
}

int ftdi_set_latency_timer(ftdi_context*, unsigned char latency)
{
    FakeFtdi().latencies.push_back(latency);
    // Every value asked for is recorded, but 0 is refused with -1.
    return latency == 0 ? -1 : 0;
}

ftdi_version_info ftdi_get_library_version(void)
{
    // A fixed 1.5.0, which the driver turns into its library version number.
    return ftdi_version_info{1, 5, 0, "1.5", "test"};
}

const libusb_version* libusb_get_version(void)
{
    // A fixed libusb 1.0.26, which the driver turns into its driver version number.
    static const libusb_version version{1, 0, 26, 0, "", ""};
    return &version;
}

}  // extern "C"
