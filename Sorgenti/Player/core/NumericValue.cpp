/*
 * Turns the start of a text into a double without consulting the locale. A small reader hands out
 * the characters with blanks, tabs and line feeds already dropped, so the parsing code never meets
 * them. Texts starting with & go through an integer loop in base 16 or 8; others are copied into a
 * plain ASCII string for std::from_chars. The decimal magnitude is tracked beside that copy,
 * because from_chars reports overflow and underflow with the same error.
 */
#include "NumericValue.h"

#include "Platform/Units.h"

#include <charconv>
#include <string>

namespace {

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Accepts ASCII digits only; QChar::isDigit would also take digits of other scripts, which
// subtracting '0' and from_chars cannot handle.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the characters of a text one by one, leaving out the skipped ones.
class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
        skip();
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null QChar given at the end matches no digit, sign or letter, so the parsing loops need
    // no end test of their own.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void next()
    {
        ++m_pos;
        skip();
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isSkipped(m_text.at(m_pos)))
            ++m_pos;
    }
    QStringView m_text;
    qsizetype m_pos = 0;
};

double readRadix(Reader &reader, int radix, bool *inRange)
{
    std::uint64_t value = 0;
    for (;; reader.next()) {
        const QChar c = reader.peek();
        int digit = -1;
        if (isDigit(c))
            digit = c.unicode() - '0';
        else if (radix == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
            digit = c.toUpper().unicode() - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        // Tested before multiplying, because unsigned arithmetic would wrap silently. Sixteen F
        // digits still fit; one more digit after them is refused.
        if (value > (UINT64_MAX - std::uint64_t(digit)) / std::uint64_t(radix)) {
            *inRange = false;
            return 0;
        }
        value = value * std::uint64_t(radix) + std::uint64_t(digit);
    }
    return double(value);
}

} // namespace

double LeadingNumericValue(QStringView text, bool *inRange)
{
    bool ignored = true;
    bool &ok = inRange ? *inRange : ignored;
    ok = true;

    Reader reader(text);
    if (reader.peek() == QLatin1Char('&')) {
        reader.next();
        const QChar kind = reader.peek().toUpper();
        if (kind != QLatin1Char('H') && kind != QLatin1Char('O'))
            return 0;
        reader.next();
        return readRadix(reader, kind == QLatin1Char('H') ? 16 : 8, &ok);
    }

    bool negative = false;
    if (reader.peek() == QLatin1Char('+') || reader.peek() == QLatin1Char('-')) {
        negative = reader.peek() == QLatin1Char('-');
        reader.next();
    }

    // The digits of the number in the form std::from_chars reads, without sign.
    std::string digits;
    // The power of ten of the first significant digit, to tell overflow from underflow.
    long long magnitude = 0;
    bool seenSignificant = false;
    int mantissaDigits = 0;
    for (; isDigit(reader.peek()); reader.next()) {
        const char c = char(reader.peek().unicode());
        digits += c;
        ++mantissaDigits;
        // Counts the digits after the first significant one: 1234 ends with magnitude 3, while
        // 0.05 ends with -2 through the loop after the point.
        if (seenSignificant)
            ++magnitude;
        else if (c != '0')
            seenSignificant = true;
    }
    if (reader.peek() == QLatin1Char('.')) {
        digits += '.';
        reader.next();
        for (; isDigit(reader.peek()); reader.next()) {
            const char c = char(reader.peek().unicode());
            digits += c;
            ++mantissaDigits;
            if (!seenSignificant) {
                --magnitude;
                if (c != '0')
                    seenSignificant = true;
            }
        }
    }
    // A lone sign or point leaves nothing to convert and gives 0, still in range.
    if (mantissaDigits == 0)
        return 0;

    // D is written as e below, the only exponent letter from_chars knows. In "3 em" the look-ahead
    // finds no digit, so the value stays 3.
    const QChar e = reader.peek().toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        // The exponent belongs to the number only when a digit follows it.
        Reader ahead = reader;
        ahead.next();
        bool negativeExponent = false;
        if (ahead.peek() == QLatin1Char('+') || ahead.peek() == QLatin1Char('-')) {
            negativeExponent = ahead.peek() == QLatin1Char('-');
            ahead.next();
        }
        if (isDigit(ahead.peek())) {
            digits += 'e';
            if (negativeExponent)
                digits += '-';
            long long exponent = 0;
            for (; isDigit(ahead.peek()); ahead.next()) {
                digits += char(ahead.peek().unicode());
                // Stops growing at a thousand million, so that a long run of exponent digits
                // cannot overflow; only the sign of the magnitude is used afterwards.
                if (exponent < 1000000000LL)
                    exponent = exponent * 10 + (ahead.peek().unicode() - '0');
            }
            magnitude += negativeExponent ? -exponent : exponent;
        }
    }

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::general);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // 1e400 has magnitude 400 and is refused; 1e-400 has magnitude -400 and becomes 0, in
        // range.
        if (seenSignificant && magnitude >= 0) {
            ok = false;
            return 0;
        }
        value = 0;
    } else if (error != std::errc()) {
        return 0;
    }
    // The test for 0 keeps "-0" from returning a negative zero.
    return negative && value != 0 ? -value : value;
}

std::int64_t LeadingWholeValue(QStringView text, bool *inRange)
{
    return roundHalfEven(LeadingNumericValue(text, inRange));
}
