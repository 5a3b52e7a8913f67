#include "Main.h"

#include "ContextMenusFrm.h"
#include "QuoriloFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/Environment.h"
#include "core/StartUp.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The program's arguments taken together as the one file path the player accepts, made absolute
// since the program never changes its current folder.
QString commandLineOf(const QStringList &arguments)
{
    const QString whole = arguments.mid(1).join(QLatin1Char(' '));
    if (whole.isEmpty() || IsRefusedCommandLine(whole))
        return whole;
    return QFileInfo(whole).absoluteFilePath();
}

} // namespace

int Main(QApplication &app)
{
    SingleInstanceLock instance;
    if (!instance.acquire()) {
        MsgBox(SecondInstanceMessage(), MessageButtons::Ok, MessageIcon::Information,
               ApplicationTitle());
        return 0;
    }
    setPointer(PointerShape::Busy);
    QApplication::setApplicationDisplayName(ApplicationTitle());

    // Qt's own dialogs speak Italian like the rest of the program.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // Our tool pictures come from one freely licensed theme, whatever the desktop's.
    QIcon::setThemeName(QStringLiteral("Tango"));

    PrepareTempFolder();
    CheckRequiredFonts();
    LoadEnvironmentSettings();

    ContextMenusFrm contextMenus;
    QuoriloFrm window;
    window.Load(commandLineOf(QApplication::arguments()));
    return app.exec();
}
