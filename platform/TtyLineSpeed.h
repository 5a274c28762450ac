#pragma once

// Any baud rate on a tty, 273000 included, through the kernel's termios2
// (kept apart: its header clashes with <termios.h>). 0 or -errno.
int SetTtyBaudRate(int fd, int baud);
// The input and output rates the kernel holds; false when they cannot be read.
bool GetTtyBaudRate(int fd, int& inBaud, int& outBaud);
