#include "ThemePictures.h"

#include "Platform/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

// One size folder of the theme ("32x32") with its context folders ("actions", "apps", ...).
struct SizeFolder
{
    int size = 0;
    QStringList contexts; // absolute paths
};

// The theme's fixed-size PNG folders, smallest first; the first theme folder found wins.
const std::vector<SizeFolder> &themeFolders()
{
    static const std::vector<SizeFolder> folders = [] {
        std::vector<SizeFolder> result;
        QStringList roots {QDir::homePath() + QStringLiteral("/.icons")};
        roots
            += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                         QStringLiteral("icons"), QStandardPaths::LocateDirectory);
        for (const QString &root : std::as_const(roots)) {
            const QDir theme(root + QLatin1Char('/') + ToolPictureTheme());
            if (!theme.exists())
                continue;
            const QStringList sizes = theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString &name : sizes) {
                const qsizetype x = name.indexOf(QLatin1Char('x'));
                bool ok = false;
                const int size = x > 0 ? name.left(x).toInt(&ok) : 0;
                if (!ok || size <= 0 || name.mid(x + 1) != name.left(x))
                    continue;
                SizeFolder folder;
                folder.size = size;
                const QDir sizeDir(theme.filePath(name));
                for (const QString &context : sizeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    folder.contexts.append(sizeDir.filePath(context));
                result.push_back(std::move(folder));
            }
            if (!result.empty())
                break;
        }
        std::sort(result.begin(), result.end(),
                  [](const SizeFolder &a, const SizeFolder &b) { return a.size < b.size; });
        return result;
    }();
    return folders;
}

class ThemePictureEngine : public QIconEngine
{
public:
    explicit ThemePictureEngine(const QString &name)
        : m_name(name)
    { }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const auto key = std::make_tuple(size.width(), size.height(), int(mode));
        if (const auto made = m_made.find(key); made != m_made.end())
            return made->second;
        const QPixmap *read = pictureFor(std::max(size.width(), size.height()));
        if (!read)
            return QPixmap();
        QPixmap picture = *read;
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        m_made.emplace(key, picture);
        return picture;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap *read = pictureFor(std::max(size.width(), size.height()));
        if (!read)
            return QSize();
        const QSize own = read->size();
        return own.width() > size.width() || own.height() > size.height()
            ? own.scaled(size, Qt::KeepAspectRatio)
            : own;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        if (picture.isNull())
            return;
        QSize shown = picture.size() / ratio;
        const QRect target(rect.x() + (rect.width() - shown.width()) / 2,
                           rect.y() + (rect.height() - shown.height()) / 2, shown.width(),
                           shown.height());
        painter->drawPixmap(target, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const SizeFolder &folder : themeFolders()) {
            if (!fileIn(folder).isEmpty())
                sizes.append(QSize(folder.size, folder.size));
        }
        return sizes;
    }

    bool isNull() override
    {
        // One size is enough, the largest first (the tools' own size).
        const auto &folders = themeFolders();
        return std::none_of(folders.rbegin(), folders.rend(),
                            [this](const SizeFolder &folder) { return !fileIn(folder).isEmpty(); });
    }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("ThemePictureEngine"); }
    QIconEngine *clone() const override { return new ThemePictureEngine(*this); }

private:
    // The file of this picture in one size folder, looked for once.
    QString fileIn(const SizeFolder &folder)
    {
        const auto found = m_files.find(folder.size);
        if (found != m_files.end())
            return found->second;
        QString file;
        const QString leaf = m_name + QStringLiteral(".png");
        // The context the picture was found in at another size comes first.
        QStringList order = folder.contexts;
        if (!m_context.isEmpty()) {
            const auto it = std::find_if(order.begin(), order.end(), [this](const QString &c) {
                return QFileInfo(c).fileName() == m_context;
            });
            if (it != order.end())
                std::rotate(order.begin(), it, it + 1);
        }
        for (const QString &context : std::as_const(order)) {
            const QString candidate = context + QLatin1Char('/') + leaf;
            if (QFileInfo::exists(candidate)) {
                file = candidate;
                m_context = QFileInfo(context).fileName();
                break;
            }
        }
        m_files.emplace(folder.size, file);
        return file;
    }

    // The read picture for an extent: the smallest size at or above it, else the largest.
    const QPixmap *pictureFor(int extent)
    {
        const SizeFolder *chosen = nullptr;
        for (const SizeFolder &folder : themeFolders()) {
            if (fileIn(folder).isEmpty())
                continue;
            chosen = &folder;
            if (folder.size >= extent)
                break;
        }
        if (!chosen)
            return nullptr;
        auto it = m_pictures.find(chosen->size);
        if (it == m_pictures.end()) {
            it = m_pictures
                     .emplace(chosen->size,
                              QPixmap::fromImage(ReadPicture(m_files.at(chosen->size))))
                     .first;
        }
        return it->second.isNull() ? nullptr : &it->second;
    }

    QString m_name;
    QString m_context;
    std::map<int, QString> m_files; // size -> file ("" when the size has none)
    std::map<int, QPixmap> m_pictures; // size -> read picture
    std::map<std::tuple<int, int, int>, QPixmap> m_made; // width, height, mode -> as drawn
};

} // namespace

QString ToolPictureTheme()
{
    return QStringLiteral("Tango");
}

QIcon ThemePicture(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    auto engine = std::make_unique<ThemePictureEngine>(name);
    if (engine->isNull())
        return QIcon();
    return QIcon(engine.release());
}
