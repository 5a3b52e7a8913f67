#pragma once

#include <QProxyStyle>

// The desktop's style with the pictures it shows in every main window drawn by us: the menu bar
// and the toolbars make their extension buttons when they are built, and the style's own
// pictures for them are files that Qt first offers to every installed image plugin (see
// ReadPicture). Everything else is the style's.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ProgramStyle(QStyle *style = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
