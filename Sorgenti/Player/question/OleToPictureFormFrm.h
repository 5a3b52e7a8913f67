#pragma once

#include "question/ImageLoader.h"

#include "Platform/OleContainer.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The conversion form of printing: it holds the embedded-object container, a picture box and a
// picture loader with which a print job turns object files into pictures and loads pictures. It
// is never seen, so it needs no window: showing it returns at once. Sizes are twips.
class OleToPictureFormFrm
{
public:
    // The form, loaded on first use; a job unloads it at its end, so the next job starts afresh.
    static OleToPictureFormFrm &Form();
    // Whether the form is loaded. Reading it loads nothing.
    static bool IsLoaded();
    // Unloads the form and releases its instance; nothing when it is not loaded.
    static void Unload();

    // A modal show: the form hides itself at once, so this returns as soon as it is called.
    void Show() { }

    QString Caption() const { return QStringLiteral("OleToPictureFormFrm"); }
    QString Label1() const
    {
        return QStringLiteral("This form is never shown; it's only used internally to convert "
                              "OLE objects to pictures and pictures to .gif");
    }

    struct PictureBox
    {
        QSize size {1695, 1815};
        QColor backColour = Qt::white;
        QImage picture;
    };

    OleContainer OLE1;
    PictureBox Picture1;
    ImageLoader ImageMan1;

private:
    OleToPictureFormFrm() = default;
};
