#pragma once

// What a laid-out page document holds, read back by the printing tests: the page's drawing
// operations of one kind, and its plain texts in drawing order.

#include "Platform/PageDocument.h"

#include <QStringList>
#include <QTest>

#include <vector>

// Begins a document with margins of 2.5 cm (1418 twips) on every side.
inline void begin(PageDocument &doc)
{
    doc.setMarginLeft(1418);
    doc.setMarginTop(1418);
    doc.setMarginRight(1418);
    doc.setMarginBottom(1418);
    QVERIFY(doc.beginDoc());
}

inline std::vector<PageOp> opsOf(const PageDocument &doc, PageOp::Kind kind, int page = 1)
{
    std::vector<PageOp> out;
    for (const PageOp &op : doc.pageOps(page)) {
        if (op.kind == kind)
            out.push_back(op);
    }
    return out;
}

inline QString textOn(const PageDocument &doc, int page = 1)
{
    QStringList parts;
    for (const PageOp &op : doc.pageOps(page)) {
        if (op.kind == PageOp::Kind::Text)
            parts << op.text;
    }
    return parts.join(u' ');
}
