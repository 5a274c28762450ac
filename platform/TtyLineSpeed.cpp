/*
 * Sets and reads a tty's rates through the kernel's termios2 ioctls, which hold the rate as a
 * plain number in c_ispeed and c_ospeed besides the code in c_cflag.
 */
#include "platform/TtyLineSpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {

// Rates with a code of their own, which other tools (stty) show by name.
tcflag_t StandardCode(int baud)
{
    static constexpr struct {
        int baud;
        tcflag_t code;
    } kCodes[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
                  {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
                  {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& c : kCodes)
        if (c.baud == baud)
            return c.code;
    // BOTHER tells the kernel to take the rates from c_ispeed and c_ospeed; 273000, for one, is
    // not in the table and goes this way.
    return BOTHER;
}

}  // namespace

int SetTtyBaudRate(int fd, int baud)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return -errno;
    const tcflag_t code = StandardCode(baud);
    // The output code and the input code (the field shifted by IBSHIFT) are both replaced with the
    // same code, so input and output always run at one rate.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= code | (code << IBSHIFT);
    tio.c_ispeed = speed_t(baud);
    tio.c_ospeed = speed_t(baud);
    return ioctl(fd, TCSETS2, &tio) == 0 ? 0 : -errno;
}

bool GetTtyBaudRate(int fd, int& inBaud, int& outBaud)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    // The rates as the kernel holds them, which may differ from what was asked when the driver
    // rounds them.
    inBaud = int(tio.c_ispeed);
    outBaud = int(tio.c_ospeed);
    return true;
}
