#include "cli/console.h"

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// A progress bar is drawn on a line that is not ended yet, this many characters long.
bool progressLineOpen = false;
int progressLineLength = 0;
// Whether the terminal on standard error erases a line with "ESC [ K".
bool terminalErases = true;

#ifdef Q_OS_WIN

// The console a standard stream leads to, or nothing when it leads to a file or pipe.
HANDLE consoleOf(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

bool writeConsole(HANDLE console, const QString &text)
{
    const auto *characters = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 16 * 1024));
        if (!WriteConsoleW(console, characters, chunk, &written, nullptr) || written == 0)
            return false;
        characters += written;
        left -= written;
    }
    return true;
}

#endif

bool writeBytes(std::FILE *stream, const QByteArray &bytes)
{
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

} // namespace

namespace Console {

void prepare()
{
#ifdef Q_OS_WIN
    // In text mode every LF written would gain a CR: `read > setup.ini` would differ from
    // the file -o writes.
    _setmode(_fileno(stdout), _O_BINARY);
    // Windows 10's console draws "ESC [ K" as text unless asked to read such sequences;
    // a console that cannot (an older one) gets its progress line padded instead.
    terminalErases = false;
    if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
        DWORD mode = 0;
        terminalErases = GetConsoleMode(console, &mode) &&
                         ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
                          SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING));
    }
#endif
}

bool writeData(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    if (const HANDLE console = consoleOf(STD_OUTPUT_HANDLE)) {
        std::fflush(stdout);
        return writeConsole(console, QString::fromUtf8(bytes));
    }
#endif
    return writeBytes(stdout, bytes);
}

bool writeText(const QString &text)
{
    return writeData(text.toUtf8());
}

void endProgressLine()
{
    if (progressLineOpen)
        progress(QStringLiteral("\n"));
}

void message(const QString &text)
{
    endProgressLine();
    progress(QStringLiteral("ks936-cli: ") + text + QLatin1Char('\n'));
}

void progress(const QString &text)
{
#ifdef Q_OS_WIN
    if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
        std::fflush(stderr);
        writeConsole(console, text);
    } else {
        writeBytes(stderr, text.toUtf8());
    }
#else
    writeBytes(stderr, text.toUtf8());
#endif
    if (text.isEmpty())
        return;
    const int lineEnd = int(text.lastIndexOf(QLatin1Char('\n')));
    progressLineOpen = lineEnd != text.size() - 1;
    progressLineLength = progressLineOpen ? int(text.size()) - lineEnd - 1 : 0;
}

void redrawProgress(const QString &line)
{
    const int previous = progressLineOpen ? progressLineLength : 0;
    progress(progressRedraw(line, previous, terminalErases));
    progressLineLength = int(line.size()); // the padding is no part of the line
}

bool errorIsTerminal()
{
#ifdef Q_OS_WIN
    // _isatty() says yes to any character device, NUL included.
    return consoleOf(STD_ERROR_HANDLE) != nullptr;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

QString progressRedraw(const QString &line, int previousLength, bool terminalErases)
{
    if (terminalErases)
        return QStringLiteral("\r\x1b[K") + line;
    // Back to the line's start, the new text, and spaces over what a longer text left.
    const int left = std::max(0, previousLength - int(line.size()));
    return QLatin1Char('\r') + line + QString(left, QLatin1Char(' '));
}

} // namespace Console
