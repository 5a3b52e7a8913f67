#pragma once

#include "core/QuestionRecord.h"

#include <QString>

// Whether the whole text matches a pattern: ? any one character, * any run (also none), # one
// digit 0-9, [list] one character of the list (ranges such as a-z, lower bound first), [!list]
// one character not in it; any other character itself. [?] matches a literal ?, a "[" without
// its "]" stands for itself. Case-sensitive.
bool WildcardMatch(const QString &text, const QString &pattern);

// Whether a typed text matches one accepted answer under the question's matching options, in
// this order: capitals (unless case-sensitive), trimming (unless exact text), then the pattern
// (wildcards on), else the numeric tolerance (decimal-number open answers with validation on
// and a non-zero tolerance), else exact equality. The numbers of the tolerance are read from the
// texts as typed, so ".5" is 0.5.
bool MatchTextAnswer(const QuestionRecord &question, const QString &text, const QString &accepted);

// The alternatives of a cloze gap: its answer block split at line feeds, a CR ending a piece
// dropped. An empty block holds none.
QStringList SplitAlternatives(const QString &block);
