/*
 * Sets QT_QPA_PLATFORM to the FreeType engine under Wine, detected through ntdll exporting
 * wine_get_version. A platform already set in the environment or by -platform/--platform is left
 * alone.
 */
#include "ui/fontengine.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace FontEngine {

bool runsUnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void choose(int argc, char *argv[])
{
    if (!runsUnderWine() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    }
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

} // namespace FontEngine
