#include "cli/console.h"

#include "text/visibletext.h"

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// A progress bar is drawn on a line that is not ended yet.
bool progressLineOpen = false;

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

bool writeData(const QByteArray &bytes)
{
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && written;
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
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (!text.isEmpty())
        progressLineOpen = !text.endsWith(QLatin1Char('\n'));
}

bool errorIsTerminal()
{
    return isatty(fileno(stderr)) != 0;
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
