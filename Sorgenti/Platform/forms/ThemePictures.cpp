/*
 * Builds icons from PNG resources by way of a QIconEngine that picks, reads and scales a picture
 * only when one is wanted. ThemePicture makes the engine and asks it whether any size of the name
 * exists; after that QIcon calls the engine to draw or measure. Each request goes from the extent
 * asked for to a held size, then to its resource, then to the read picture. Three maps in the
 * engine remember the results of those steps, so repeated painting neither searches nor decodes
 * again.
 */
#include "ThemePictures.h"

#include "Platform/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

// The sizes the program's resources hold pictures at, smallest first: the folders of :/theme,
// named by their size ("16", "32"), each with its pictures as <name>.png.
const std::vector<int> &pictureSizes()
{
    // The folder list is read on the first call and kept for the life of the program; this suits
    // compiled-in resources. A folder whose name is not a positive number is passed over.
    static const std::vector<int> sizes = [] {
        std::vector<int> result;
        const QStringList names
            = QDir(QStringLiteral(":/theme")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            bool ok = false;
            const int size = name.toInt(&ok);
            if (ok && size > 0)
                result.push_back(size);
        }
        std::sort(result.begin(), result.end());
        return result;
    }();
    return sizes;
}

class ThemePictureEngine : public QIconEngine
{
public:
    explicit ThemePictureEngine(const QString &name)
        : m_name(name)
    { }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The on/off state is left out of the key because it does not change the picture.
        const auto key = std::make_tuple(size.width(), size.height(), int(mode));
        if (const auto made = m_made.find(key); made != m_made.end())
            return made->second;
        const QPixmap *read = pictureFor(std::max(size.width(), size.height()));
        if (!read)
            return QPixmap();
        QPixmap picture = *read;
        // Pictures are only ever scaled down: a request larger than the largest held size returns
        // that size as it is, and paint() centres it.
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

    // Works out the size pixmap() would return for the same request, so the two must keep the same
    // scaling rule.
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
        // The picture is asked for in device pixels and placed in logical ones. At ratio 2 a 16x16
        // rectangle asks for 32x32, and dividing by the ratio gives 16x16 again, so the picture
        // fills the rectangle at full sharpness.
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
        for (int size : pictureSizes()) {
            if (!fileAt(size).isEmpty())
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    bool isNull() override
    {
        // One size is enough, the largest first (the tools' own size).
        const auto &sizes = pictureSizes();
        return std::none_of(sizes.rbegin(), sizes.rend(),
                            [this](int size) { return !fileAt(size).isEmpty(); });
    }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("ThemePictureEngine"); }
    QIconEngine *clone() const override { return new ThemePictureEngine(*this); }

private:
    // The resource of this picture at one size, looked for once; empty when it has none.
    QString fileAt(int size)
    {
        // An empty result is remembered too, so a size without this picture is looked for only
        // once.
        const auto found = m_files.find(size);
        if (found != m_files.end())
            return found->second;
        QString file = QStringLiteral(":/theme/%1/%2.png").arg(QString::number(size), m_name);
        // A name with a slash would lead to another folder than the size's own, so it counts as
        // not held.
        if (m_name.contains(QLatin1Char('/')) || !QFileInfo(file).isFile())
            file.clear();
        m_files.emplace(size, file);
        return file;
    }

    // The read picture for an extent: the smallest size at or above it, else the largest.
    const QPixmap *pictureFor(int extent)
    {
        // With pictures at 16 and 32, an extent of 24 chooses 32, and so does 48, as the last one
        // seen. Sizes lacking this name are skipped; 0 means that none has it.
        int chosen = 0;
        for (int size : pictureSizes()) {
            if (fileAt(size).isEmpty())
                continue;
            chosen = size;
            if (size >= extent)
                break;
        }
        if (chosen == 0)
            return nullptr;
        auto it = m_pictures.find(chosen);
        // The at() finds its entry because fileAt() stored one for the chosen size in the loop
        // above. A picture that fails to read is kept as a null pixmap, so it is not read again.
        if (it == m_pictures.end())
            it = m_pictures.emplace(chosen, QPixmap::fromImage(ReadPicture(m_files.at(chosen))))
                     .first;
        return it->second.isNull() ? nullptr : &it->second;
    }

    QString m_name;
    std::map<int, QString> m_files; // size -> resource ("" when the size has none)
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
    // The unique_ptr frees the engine when no size holds the name; otherwise release() passes it
    // to the QIcon, which owns it from then on.
    auto engine = std::make_unique<ThemePictureEngine>(name);
    if (engine->isNull())
        return QIcon();
    return QIcon(engine.release());
}
