#include "ui/startingconsole.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace StartingConsole {

#ifdef Q_OS_WIN

namespace {

bool writeTo(HANDLE handle, const QString &text)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        return WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()),
                             DWORD(text.size()), &written, nullptr) &&
               written == DWORD(text.size());
    }
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    return WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}

} // namespace

bool print(const QString &text)
{
    // Redirected (`ks936-config.exe --help > help.txt`), the handle is there already.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        GetFileType(output) != FILE_TYPE_UNKNOWN)
        return writeTo(output, text);
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false; // started from Explorer: nobody would read it
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        // The console's prompt came back as the program started: the text begins on a
        // line of its own.
        written = writeTo(console, QLatin1Char('\n') + text);
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

#else

bool print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

#endif

} // namespace StartingConsole
