#pragma once

#include <QString>

// The pages of the suite introduction, by menu index: 0 the suite, 1 the work phases, 2 the
// editor, 3 the player, 4 the analysis program. Each is written in the markup of HyperTextView:
// paragraphs joined by an empty line ("\r\n\r\n"), the items of a list on consecutive lines
// ("\r\n"). The links of pages 0 and 1 carry the keys "01", "02" and "03", which lead to pages
// 2, 3 and 4. An index outside 0..4 gives an empty text.
QString IntroPageMarkup(int index);

// The page a jump key leads to: keys whose whole-number value is 1, 2 or 3 lead to pages 2, 3
// and 4; every other key to none (-1).
int IntroPageForKey(const QString &key);
