// Runs a program at the console it was started at, as often as asked, and
// tells what can be seen of the console meanwhile, so that a test on the
// other side of the console window waits for what it can observe instead of
// for a while: each change of the console's input mode (the key wait sets
// its own), each change of the line at the cursor (the echo of what was
// typed), and after each run its exit status, the input mode it left and
// how many typed characters it left unread. It also types what the suite
// cannot type through X (see write_keys). Built for Windows, run under
// wineconsole:
//
//     console_mode FOLDER CODE-PAGE RUNS PROGRAM [INPUT]
//
// The console gets the code page. Run N writes
// its standard output to FOLDER\outN; standard input is the file INPUT, or
// the console. What is seen goes to FOLDER\log, a line at a time:
//
//     width COLUMNS | before N MODE | mode MODE | line TEXT (UTF-8) |
//     wrote EVENTS | not started, error CODE | status N CODE |
//     after N MODE | unread VIRTUAL-KEY CHARACTER | left N COUNT | done

#include <cstdio>
#include <cwchar>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

const DWORD poll_ms = 10;

struct console_state {
    DWORD mode;
    std::wstring line;
};

struct watch {
    std::wstring folder;
    HANDLE log;
    HANDLE input;
    HANDLE output;
};

HANDLE inheritable_file(const wchar_t *path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void write_log(const watch &w, const std::wstring &text)
{
    std::wstring line = text + L"\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(w.log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void write_log(const watch &w, const std::wstring &what, long long number)
{
    write_log(w, std::wstring(what) + L" " + std::to_wstring(number));
}

DWORD input_mode(const watch &w)
{
    DWORD mode = 0;
    GetConsoleMode(w.input, &mode);
    return mode;
}

// The text of the screen's line at the cursor, without trailing spaces.
std::wstring cursor_line(const watch &w)
{
    CONSOLE_SCREEN_BUFFER_INFO screen = {};
    if (GetConsoleScreenBufferInfo(w.output, &screen) == FALSE) {
        return L"";
    }
    std::wstring text(static_cast<std::size_t>(screen.dwSize.X), L' ');
    DWORD read = 0;
    COORD start = {0, screen.dwCursorPosition.Y};
    ReadConsoleOutputCharacterW(w.output, text.data(), static_cast<DWORD>(text.size()), start,
                                &read);
    text.resize(read);
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

// Writes the UTF-16 text of the file FOLDER\\keys, once it is there, into
// the console's input as the key events of an input method's characters
// (each unit pressed and released as VK_PACKET), all in one write, as they
// come from one key, and removes the file. Wine's X driver gives no
// character for a key beyond the Basic Multilingual Plane: its surrogate
// pair comes this way.
void write_keys(const watch &w)
{
    const std::wstring path = w.folder + L"\\keys";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::size_t room = 16;
    wchar_t units[room] = {};
    DWORD size = 0;
    ReadFile(file, units, sizeof units, &size, nullptr);
    CloseHandle(file);
    DeleteFileW(path.c_str());
    const WORD vk_packet = 0xE7;
    INPUT_RECORD presses[2 * room] = {};
    const DWORD count = size / sizeof units[0];
    for (DWORD i = 0; i < 2 * count; ++i) {
        presses[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD &key = presses[i].Event.KeyEvent;
        key.bKeyDown = i % 2 == 0 ? TRUE : FALSE;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = vk_packet;
        key.uChar.UnicodeChar = units[i / 2];
    }
    DWORD written = 0;
    WriteConsoleInputW(w.input, presses, 2 * count, &written);
    write_log(w, L"wrote", static_cast<long long>(written));
}

void log_changes(const watch &w, console_state &seen)
{
    write_keys(w);
    DWORD mode = input_mode(w);
    if (mode != seen.mode) {
        seen.mode = mode;
        write_log(w, L"mode", mode);
    }
    std::wstring line = cursor_line(w);
    if (line != seen.line) {
        seen.line = line;
        write_log(w, L"line " + line);
    }
}

// Key presses with a character still in the console's input, which the
// run should have taken; the input is emptied for the next run. Each is
// logged with its virtual key and character, so that a key that ended no
// wait is seen for what it was.
long long characters_left(const watch &w)
{
    long long count = 0;
    for (;;) {
        INPUT_RECORD record = {};
        DWORD events = 0;
        if (GetNumberOfConsoleInputEvents(w.input, &events) == FALSE || events == 0 ||
            ReadConsoleInputW(w.input, &record, 1, &events) == FALSE || events != 1) {
            return count;
        }
        const KEY_EVENT_RECORD &key = record.Event.KeyEvent;
        if (record.EventType == KEY_EVENT && key.bKeyDown != FALSE && key.uChar.UnicodeChar != 0) {
            write_log(w, L"unread " + std::to_wstring(key.wVirtualKeyCode) + L" " +
                             std::to_wstring(key.uChar.UnicodeChar));
            ++count;
        }
    }
}

// Starts `command`. Wine now and then fails to create a process (error
// 1359, an internal error): the program has not run then, so it is started
// again, a few times at most. Each failure is logged.
bool start_program(const watch &w, const std::wstring &command, STARTUPINFOW &start,
                   PROCESS_INFORMATION &child)
{
    const int attempts = 5;
    const DWORD pause_ms = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::wstring line = command; // CreateProcessW may write into its command line
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &start, &child) != FALSE) {
            return true;
        }
        write_log(w, L"not started, error", static_cast<long long>(GetLastError()));
        Sleep(pause_ms);
    }
    return false;
}

// Starts `command`, with standard input `in` and output `out`, and logs
// what changes until it ends; its exit status, or -1 if it cannot start.
long long run_once(const watch &w, const std::wstring &command, HANDLE in, HANDLE out)
{
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = w.output;
    PROCESS_INFORMATION child = {};
    if (!start_program(w, command, start, child)) {
        return -1;
    }
    console_state seen = {input_mode(w), cursor_line(w)};
    while (WaitForSingleObject(child.hProcess, poll_ms) == WAIT_TIMEOUT) {
        log_changes(w, seen);
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return static_cast<int>(status); // as %errorlevel% shows it
}

void run(const watch &w, int runs, const wchar_t *program, const wchar_t *input_file)
{
    CONSOLE_SCREEN_BUFFER_INFO screen = {};
    GetConsoleScreenBufferInfo(w.output, &screen);
    write_log(w, L"width", screen.dwSize.X);
    for (int i = 0; i < runs; ++i) {
        HANDLE in = input_file != nullptr
                        ? inheritable_file(input_file, GENERIC_READ, OPEN_EXISTING)
                        : w.input;
        std::wstring out_path = w.folder + L"\\out" + std::to_wstring(i);
        HANDLE out = inheritable_file(out_path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        write_log(w, L"before " + std::to_wstring(i), input_mode(w));
        long long status = run_once(w, L"\"" + std::wstring(program) + L"\"", in, out);
        CloseHandle(out);
        if (in != w.input) {
            CloseHandle(in);
        }
        write_log(w, L"status " + std::to_wstring(i), status);
        write_log(w, L"after " + std::to_wstring(i), input_mode(w));
        write_log(w, L"left " + std::to_wstring(i), characters_left(w));
    }
    write_log(w, L"done");
}

// Ctrl+C and Ctrl+Break, where the program lets them through, end only the
// program (its status tells), so that the runs after it still come. A
// handler of its own, not the ignoring of the events, which the program
// would inherit.
BOOL WINAPI outlive_breaks(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 5) {
        (void)std::fputs("usage: console_mode FOLDER CODE-PAGE RUNS PROGRAM [INPUT]\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    const auto code_page = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
    const int runs = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
    SetConsoleCP(code_page);
    SetConsoleOutputCP(code_page);
    SetConsoleCtrlHandler(outlive_breaks, TRUE);
    watch w = {folder, inheritable_file((folder + L"\\log").c_str(), GENERIC_WRITE, CREATE_ALWAYS),
               inheritable_file(L"CONIN$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING),
               inheritable_file(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING)};
    if (w.log == INVALID_HANDLE_VALUE || w.input == INVALID_HANDLE_VALUE ||
        w.output == INVALID_HANDLE_VALUE) {
        (void)std::fputs("console_mode: no log file or no console\n", stderr);
        return 2;
    }
    run(w, runs, argv[4], argc > 5 ? argv[5] : nullptr);
    CloseHandle(w.log);
    return 0;
}
