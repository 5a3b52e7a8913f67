/*
 * Turns a flat byte string into questionnaire entries and login answers, and writes such a string
 * back from them. decode accepts input of any shape: a name or content that runs past the end is
 * shortened, and an entry whose length field is cut off is dropped. encode puts the login answers
 * before the entries, because decode stops reading once it holds MaxEntries entries.
 */
#include "support/FuzzEntries.h"

#include <QtEndian>

#include <algorithm>

namespace {
constexpr int MaxEntries = 16;
} // namespace

FuzzEntries FuzzEntries::decode(const QByteArray &input)
{
    FuzzEntries result;
    if (input.isEmpty())
        return result;
    result.okPresses = quint8(input.at(0)) % 4;
    qsizetype pos = 1;
    while (pos < input.size() && result.entries.size() < MaxEntries) {
        const int nameLength = quint8(input.at(pos++));
        const QByteArray name = input.mid(pos, nameLength);
        pos += name.size();
        if (pos + 4 > input.size())
            break;
        const quint32 length = qFromLittleEndian<quint32>(input.constData() + pos);
        pos += 4;
        // A length of 0xFFFFFFFF with 10 bytes left takes those 10. pos then moves by what was
        // taken, not by what was claimed, so it never passes the end.
        const QByteArray content = input.mid(pos, qsizetype(std::min<quint32>(length, 1u << 24)));
        pos += content.size();
        const QString entryName = QString::fromLatin1(name);
        if (entryName == u"@user")
            result.user = QString::fromLatin1(content);
        else if (entryName == u"@password")
            result.password = QString::fromLatin1(content);
        else
            result.entries.append({entryName, content});
    }
    return result;
}

QByteArray FuzzEntries::encode() const
{
    QByteArray out(1, char(okPresses));
    auto add = [&out](const QString &name, const QByteArray &content) {
        // The name's length must fit in one byte.
        const QByteArray n = name.toLatin1().left(255);
        out.append(char(n.size()));
        out.append(n);
        char length[4];
        qToLittleEndian<quint32>(quint32(content.size()), length);
        out.append(length, 4);
        out.append(content);
    };
    if (!user.isEmpty())
        add(QStringLiteral("@user"), user.toLatin1());
    if (!password.isEmpty())
        add(QStringLiteral("@password"), password.toLatin1());
    for (const auto &entry : entries)
        add(entry.first, entry.second);
    return out;
}
