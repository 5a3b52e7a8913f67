/*
 * Holds the separate steps of the player's start: the single-instance lock, the Italian texts of
 * Qt, the temporary folder, the font check, the command-line check, the toolbar picture and the
 * logo animation. Steps that touch the main window come in two forms, one that takes the window
 * and one that looks it up and does nothing when there is none. The toolbar picture is drawn on
 * white, and ApplyToolbarBackground floods that white with the button colour before handing it to
 * the bar.
 */
#include "StartUp.h"

#include "AppFolders.h"
#include "Environment.h"
#include "Files.h"
#include "MainWindowSurface.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>
#include <QTranslator>

// Only chooses the path; nothing is locked until acquire is called.
SingleInstanceLock::SingleInstanceLock(const QString &lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath.isEmpty() ? defaultLockPath() : lockPath))
{
    // A running copy keeps its lock for as long as it runs, however long that is.
    m_lock->setStaleLockTime(0);
}

// Destroying the QLockFile releases a lock it holds, so this object must live for as long as the
// program is to count as running.
SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::acquire()
{
    // A second call on the same object succeeds at once, because a QLockFile must not be locked
    // again before it is unlocked.
    if (m_lock->isLocked())
        return true;
    // tryLock takes over a lock whose process no longer runs.
    return m_lock->tryLock(0);
}

QString SingleInstanceLock::defaultLockPath()
{
    // The runtime folder belongs to one user, so there the lock keeps out only that user's further
    // copies.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return JoinPath(folder, QStringLiteral("qoplayer.lock"));
}

QString SecondInstanceMessage()
{
    return QStringLiteral("Impossibile avviare un'ulteriore istanza di %1.")
        .arg(ApplicationTitle());
}

namespace {

// The texts that Qt's Italian catalog keeps in English: a key name of shortcuts, and the type
// of a folder in the file dialogs' lists.
class ItalianQtTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // No catalog is loaded into this translator, so the base class would call it empty, and Qt
    // reports installing an empty translator as failed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Shift") == 0)
            return QStringLiteral("Maiusc");
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0
            && qstrcmp(sourceText, "Folder") == 0)
            return QStringLiteral("Cartella");
        // A null string means "not translated here", and Qt goes on to the next translator,
        // normally the catalog.
        return {};
    }
};

} // namespace

bool InstallQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The translators are owned by the application object, so it must exist before this is called.
    if (!app)
        return false;
    auto *qt = new QTranslator(app);
    const bool loaded
        = qt->load(QLocale(QLocale::Italian), QStringLiteral("qt"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new ItalianQtTexts(app));
    // Tells only whether Qt's own catalog was found; the extra texts are installed in either case.
    return loaded;
}

void EmptyTempFolder()
{
    const QFileInfo info(TempFolder());
    // A symbolic link is left alone, since emptying it would delete files in the folder it points
    // to.
    if (info.isSymLink() || !info.isDir())
        return;
    DeleteFiles(JoinPath(TempFolder(), QStringLiteral("*.*")), false);
}

void PrepareTempFolder()
{
    const QString folder = TempFolder();
    const QFileInfo info(folder);
    // exists() follows links and is false for a broken one, so isSymLink is asked as well;
    // otherwise a broken link would be taken for a missing folder. A link or a plain file at this
    // path is neither changed nor reported.
    if (info.exists() || info.isSymLink()) {
        if (info.isDir() && !info.isSymLink())
            EnsureTempFolder();
        EmptyTempFolder();
        return;
    }
    // Reached only when nothing is at the path. A folder just created needs no emptying.
    if (EnsureTempFolder())
        return;
    NormalPointerScope normal;
    MsgBox(QStringLiteral("La cartella %1 non è più presente. Quorilo ha tentato di crearla, ma si "
                          "è verificato un errore. Creare manualmente la cartella.")
               .arg(folder),
           MessageButtons::Ok, MessageIcon::Critical);
}

QStringList RequiredFonts()
{
    return {QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Verdana"),
            QStringLiteral("Wingdings"), QStringLiteral("Webdings")};
}

QString FontStandIn(const QString &face)
{
    if (face.compare(u"Times New Roman", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (face.compare(u"Arial", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    // Verdana is substituted; the two symbol faces are drawn as Unicode symbols in DejaVu Sans.
    if (face.compare(u"Verdana", Qt::CaseInsensitive) == 0
        || face.compare(u"Wingdings", Qt::CaseInsensitive) == 0
        || face.compare(u"Webdings", Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return face;
}

void CheckRequiredFonts(const std::function<bool(const QString &)> &familyInstalled)
{
    for (const QString &face : RequiredFonts()) {
        // Either name is enough: without Arial but with Liberation Sans no box appears. Each face
        // is judged alone, so a missing DejaVu Sans can bring up three boxes, for Verdana,
        // Wingdings and Webdings.
        if (familyInstalled(face) || familyInstalled(FontStandIn(face)))
            continue;
        NormalPointerScope normal;
        MsgBox(QStringLiteral("Il carattere %1 necessario al programma non è stato trovato. Alcuni "
                              "testi potranno non essere visualizzati correttamente. Installa "
                              "nuovamente il programma oppure aggiungi manualmente il carattere "
                              "mancante.")
                   .arg(face),
               MessageButtons::Ok, MessageIcon::Warning);
    }
}

void CheckRequiredFonts()
{
    // The list is read once for all faces. The lambda holds it by reference, which is enough
    // because it is used only during this call.
    const QStringList families = QFontDatabase::families();
    CheckRequiredFonts([&families](const QString &family) {
        return families.contains(family, Qt::CaseInsensitive);
    });
}

bool IsRefusedCommandLine(const QString &commandLine)
{
    // Starting without a file is normal and not refused.
    if (commandLine.isEmpty())
        return false;
    // Only the last three characters count, in any case: "prova.qrl" passes and "prova.txt" is
    // refused. So is a name still in quotes, which ends in rl".
    return commandLine.right(3).toUpper() != u"QRL";
}

QString RefusedCommandLineMessage(const QString &commandLine)
{
    return QStringLiteral("Impossibile aprire il file %1.").arg(commandLine);
}

QImage ToolbarBackgroundPicture()
{
    // White is the colour the fill points repaint with the button face; the rising bars stay and
    // lead up to the logo at the right end. Edges are kept straight, so no blended pixel is left.
    QImage image(300, 84, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int bars = 18;
    for (int i = 0; i < bars; ++i) {
        // t runs from 0 to 1 over the 18 bars. The height grows with its square, from 6 to 68
        // pixels, and x goes from 135 to 288, so the last bar ends inside the 300 pixels. Bars are
        // 7 wide in steps of 9, which leaves white gaps of 2 that the fill reaches from above.
        const double t = double(i) / (bars - 1);
        const int height = int(6 + t * t * 62);
        const int x = 135 + i * 9;
        const QColor colour = QColor::fromRgbF(float(0.86 - 0.40 * t), float(0.95 - 0.18 * t),
                                               float(0.96 - 0.14 * t));
        p.fillRect(QRect(x, image.height() - height, 7, height), colour);
    }
    return image;
}

QList<QPoint> ToolbarBackgroundFillPoints()
{
    // All points lie left of x = 135, where the bars begin. In the picture drawn above the white
    // is one connected area, so the first point fills it all and the others find nothing left to
    // do.
    return {QPoint(0, 0),   QPoint(48, 17), QPoint(70, 30),
            QPoint(50, 65), QPoint(86, 66), QPoint(123, 66)};
}

void FloodFillSurface(QImage &image, const QPoint &point, const QColor &colour)
{
    // Points outside are ignored, which also covers a null image, whose rectangle contains no
    // point.
    if (!image.rect().contains(point))
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // The pixels are compared and written as stored (RGB32 keeps its alpha byte at 0xff).
    const QRgb fill
        = image.format() == QImage::Format_RGB32 ? (0xff000000u | colour.rgb()) : colour.rgba();
    // scanLine gives a shared image its own copy of the pixels. That happens on the first call, so
    // the row pointers taken later stay valid together.
    const auto row = [&image](int y) {
        return reinterpret_cast<QRgb *>(image.scanLine(y));
    };
    const QRgb target = row(point.y())[point.x()];
    // Needed for the loop to end: with equal colours a filled pixel would still match and be
    // queued again and again.
    if (target == fill)
        return;
    const int width = image.width();
    const int height = image.height();
    // An explicit list takes the place of recursion, so a large area cannot exhaust the call
    // stack.
    QList<QPoint> pending {point};
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        QRgb *line = row(p.y());
        // Another run may have filled this pixel after it was queued.
        if (line[p.x()] != target)
            continue;
        // Fill the run of the row, then look above and below it.
        int left = p.x();
        int right = p.x();
        while (left > 0 && line[left - 1] == target)
            --left;
        while (right < width - 1 && line[right + 1] == target)
            ++right;
        const QRgb *above = p.y() > 0 ? row(p.y() - 1) : nullptr;
        const QRgb *below = p.y() < height - 1 ? row(p.y() + 1) : nullptr;
        for (int x = left; x <= right; ++x) {
            line[x] = fill;
            // One seed per run of matching pixels above and below is enough.
            if (above && above[x] == target && (x == left || above[x - 1] != target))
                pending.append(QPoint(x, p.y() - 1));
            if (below && below[x] == target && (x == left || below[x - 1] != target))
                pending.append(QPoint(x, p.y() + 1));
        }
    }
}

void ApplyToolbarBackground(MainWindowSurface &window, bool enabled, const QColor &buttonFace)
{
    CommandBar &bar = window.ActiveBar21();
    if (enabled) {
        // Filled in place, so the picture keeps the colour. A later call with another button
        // colour replaces the one found at each point, not only white.
        QImage &picture = window.Picture2();
        for (const QPoint &point : ToolbarBackgroundFillPoints())
            FloodFillSurface(picture, point, buttonFace);
        bar.setPicture(picture);
    } else {
        // A null picture takes the background away.
        bar.setPicture(QImage());
    }
    // Comes last, so the layout is worked out with the new picture state in both cases.
    bar.RecalcLayout();
}

void ApplyToolbarBackground(bool enabled)
{
    // Uses the current palette, so it has to be called again after the button colour changes.
    if (MainWindowSurface *window = MainWindow())
        ApplyToolbarBackground(*window, enabled,
                               QGuiApplication::palette().color(QPalette::Button));
}

void LoadLogoAnimation(MainWindowSurface &window)
{
    LoadLogoAnimation(window, JoinPath(ReservedFolder(), QStringLiteral("logo.dat")));
}

void LoadLogoAnimation(MainWindowSurface &window, const QString &path)
{
    // Without the file the window and its menu entries stay as they are.
    if (!QFileInfo(path).isFile())
        return;
    window.loadLogoAnimation(path);
    if (CommandBand *band = window.ActiveBar21().band(QStringLiteral("barMain"))) {
        // The command and its separator are shown or hidden together, so no lone separator
        // remains. HideLogo affects only these entries; the animation has been loaded by then.
        for (const char16_t *name : {u"mnuAnimation", u"mnuSeparatorAnimation"}) {
            if (CommandTool *tool = band->tool(QString::fromUtf16(name)))
                tool->setVisible(!HideLogo);
        }
    }
}

void LoadLogoAnimation()
{
    if (MainWindowSurface *window = MainWindow())
        LoadLogoAnimation(*window);
}
