#pragma once

#include <QList>

class PageDocument;
class RichTextDocument;

// The printing of a message window's text: its pages laid out once, then the pages the print
// dialog chose, copy after copy, each on a page of its own.

// Lays the whole text out on A4 pages with one-inch margins; `pages` is left finished.
bool LayOutMessagePages(const RichTextDocument &text, PageDocument &pages);

// The pages to print, in order: fromPage to toPage for each copy (1, 2, 3, 1, 2, 3 for two
// copies of three pages). Empty when nothing is to be printed.
QList<int> MessagePrintSequence(int copies, int fromPage, int toPage);

// Builds the printed document from the laid-out pages: one page per entry of the sequence, a new
// page before every page but the first. `out` is left finished, ready to print.
bool BuildMessagePrint(const PageDocument &pages, const QList<int> &sequence, PageDocument &out);
