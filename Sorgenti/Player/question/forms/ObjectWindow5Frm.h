#pragma once

#include "question/forms/ObjectWindowFrame.h"

class RichTextControl;

// The document window: a document in a rich-text control on a white box, laid out to a page
// size, at 50 to 200 percent.
class ObjectWindow5Frm final : public ObjectWindowFrame
{
    Q_OBJECT

public:
    explicit ObjectWindow5Frm(QWidget *owner = nullptr);

    void SetFileName(const QString &fileName) override;
    // Page width and height in twips; the document is laid out again on that page at once.
    void SetProperties(const QString &properties) override;

    QWidget *Picture2 = nullptr;
    RichTextControl *TXTextControl1 = nullptr;

protected:
    void layoutContent() override;
    void toolClicked(int id) override;

private:
    void fitTextControl();
    void setZoom(int zoom);
};
