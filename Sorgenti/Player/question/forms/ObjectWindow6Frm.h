#pragma once

#include "question/forms/ObjectWindowFrame.h"

class OleContainerView;

// The window of an embedded object made by another program. The object is read and kept, but no
// program here can show it, so its container says so.
class ObjectWindow6Frm final : public ObjectWindowFrame
{
    Q_OBJECT

public:
    explicit ObjectWindow6Frm(QWidget *owner = nullptr);

    void SetFileName(const QString &fileName) override;
    // The presentation code: the container's presentation values at once.
    void SetProperties(const QString &properties) override;

    OleContainerView *OLE1 = nullptr;

protected:
    void layoutContent() override;
    void toolClicked(int id) override;
};
