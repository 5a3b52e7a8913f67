#include "ContextMenusFrm.h"

ContextMenusFrm::ContextMenusFrm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ContextMenusFrm"));
    setAttribute(Qt::WA_DontShowOnScreen);
}
