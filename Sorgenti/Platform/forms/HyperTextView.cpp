#include "HyperTextView.h"

#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Link hrefs are our own indexes into the key list, never addresses.
const QLatin1String jumpScheme("jump");

} // namespace

HyperTextView::HyperTextView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                            | Qt::TextSelectableByMouse);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() != jumpScheme)
            return;
        bool ok = false;
        const int index = url.path().toInt(&ok);
        if (ok && index >= 0 && index < m_keys.size())
            emit Jump(m_keys.at(index));
    });
}

void HyperTextView::setText(const QString &markup)
{
    m_markup = markup;
    m_keys.clear();
    m_texts.clear();

    QTextDocument *document = QTextBrowser::document();
    document->clear();
    QTextCursor cursor(document);

    bool bold = false;
    bool inLink = false;
    bool inKey = false;
    QString key;
    QString shown;
    QString run;

    auto format = [&](bool link) {
        QTextCharFormat f;
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        // Whole-pixel advances: a link's underline is drawn from the whole pixel at or before
        // the link's left edge, so a link starting part-way into a pixel would have its
        // underline begin under the blank before it.
        f.setFontHintingPreference(QFont::PreferFullHinting);
        if (link) {
            f.setAnchor(true);
            f.setAnchorHref(jumpScheme + QLatin1Char(':') + QString::number(m_keys.size()));
            f.setForeground(palette().color(QPalette::Link));
            f.setFontUnderline(true);
        }
        return f;
    };
    auto flush = [&] {
        if (run.isEmpty())
            return;
        if (inLink)
            shown += run;
        cursor.insertText(run, format(inLink));
        run.clear();
    };

    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (inKey) {
            if (c == u'\\' && i + 1 < markup.size() && markup.at(i + 1) == u'k') {
                inKey = false;
                ++i;
            } else {
                key += c;
            }
            continue;
        }
        if (c == u'\\' && i + 1 < markup.size()) {
            const QChar mark = markup.at(i + 1);
            bool known = true;
            if (mark == u'B' || mark == u'b') {
                flush();
                bold = mark == u'B';
            } else if (mark == u'J' && !inLink) {
                flush();
                inLink = true;
                key.clear();
                shown.clear();
            } else if (mark == u'j' && inLink) {
                flush();
                inLink = false;
                m_keys.append(key.isEmpty() ? shown : key);
                m_texts.append(shown);
            } else if (mark == u'K' && inLink) {
                flush();
                inKey = true;
            } else {
                known = false;
            }
            if (known) {
                ++i;
                continue;
            }
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < markup.size() && markup.at(i + 1) == u'\n')
                ++i;
            else if (c == u'\r')
                continue;
            flush();
            cursor.insertBlock();
            continue;
        }
        run += c;
    }
    // An unclosed link still works up to the end of the text.
    flush();
    if (inLink) {
        m_keys.append(key.isEmpty() ? shown : key);
        m_texts.append(shown);
    }
    // The view's own cursor moved along with every insertion, to the end of the text, where a
    // show or the focus would scroll the page: the page is read from its start.
    moveCursor(QTextCursor::Start);
}
