#pragma once

#include <QtGlobal>

// The vertical rule of the question block being printed in the detailed printed report. The
// report writes both while a block is printed; the page events of the preview window draw the
// part of the rule on a page that ends inside the block.
// Top of the block in twips, 0 while no block is printed.
inline qint32 ReportRuleTop = 0;
// The x of the block's rule in twips (the left margin the block began at); 0: the left margin of
// the document's first page.
inline qint32 ReportRuleLeft = 0;
