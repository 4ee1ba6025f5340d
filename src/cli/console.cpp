#include "cli/console.h"

#include "text/visibletext.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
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

// While it lives, what is typed on the terminal of standard input is not shown.
class HiddenTyping
{
public:
    HiddenTyping()
    {
#ifdef Q_OS_WIN
        m_console = GetStdHandle(STD_INPUT_HANDLE);
        m_hidden = GetConsoleMode(m_console, &m_saved) &&
                   SetConsoleMode(m_console, m_saved & ~DWORD(ENABLE_ECHO_INPUT));
#else
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_hidden = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
#endif
    }
    ~HiddenTyping()
    {
        if (!m_hidden)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_console, m_saved);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
    }
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
#ifdef Q_OS_WIN
    HANDLE m_console = nullptr;
    DWORD m_saved = 0;
#else
    termios m_saved{};
#endif
    bool m_hidden = false;
};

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
    // A message may quote a device or a file: what it holds is shown, never obeyed.
    progress(QStringLiteral("ks936-cli: ") + VisibleText::of(text) + QLatin1Char('\n'));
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

bool readSecretLine(const QString &prompt, QByteArray *line, int maxLength)
{
    line->clear();
    const bool terminal = isatty(fileno(stdin)) != 0;
    std::optional<HiddenTyping> hidden;
    if (terminal) {
        progress(prompt);
        hidden.emplace();
    }
    bool readAny = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        readAny = true;
        if (c == '\n')
            break;
        if (line->size() < maxLength)
            *line += char(c);
    }
    if (line->endsWith('\r'))
        line->chop(1);
    if (terminal) {
        hidden.reset();
        progress(QStringLiteral("\n")); // the Enter that was not shown
    }
    return readAny;
}

} // namespace Console
