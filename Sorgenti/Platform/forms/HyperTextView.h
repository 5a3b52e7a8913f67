#pragma once

#include <QStringList>
#include <QTextBrowser>

// A read-only page of text with jump links. The text is written in a small markup:
//   "\B" ... "\b"   bold
//   "\J" ... "\j"   a jump link; "\K" key "\k" inside it gives the key the link reports (not
//                   shown); without a key the link reports its shown text
//   "\r\n"          a new paragraph (a lone "\n" too)
// Everything else is shown as it stands: the text is never read as HTML, and clicking a link
// never navigates: the view only reports the link's key through Jump.
class HyperTextView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HyperTextView(QWidget *parent = nullptr);

    void setText(const QString &markup);
    QString text() const { return m_markup; }

    // The links of the page in order: their keys and shown texts.
    QStringList jumpKeys() const { return m_keys; }
    QStringList jumpTexts() const { return m_texts; }

signals:
    void Jump(const QString &key);

private:
    QString m_markup;
    QStringList m_keys;
    QStringList m_texts;
};
