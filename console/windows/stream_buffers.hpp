// The Windows console's own stream buffers: Unicode both ways, so that the
// console's code page does not matter.
#ifndef CONSOLE_WINDOWS_STREAM_BUFFERS_HPP
#define CONSOLE_WINDOWS_STREAM_BUFFERS_HPP

#include <streambuf>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// A stream buffer that writes code page 866 to the console output `output`
// as UTF-16 with WriteConsoleW, LF as CR LF, as text mode writes it.
std::streambuf *new_console_output_buffer(HANDLE output);

// A stream buffer that reads the console input `input` with ReadConsoleW and
// yields code page 866 bytes. The console's own line editing and echo work
// as ever; its code page and modes are left alone.
std::streambuf *new_console_input_buffer(HANDLE input);

#endif
