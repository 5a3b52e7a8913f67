#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// Arrays whose bounds come with the data, as the questionnaire file gives them (-4 To -1,
// 0 To n, 1 To n). Reading a missing cell answers a default element; writing one is a broken
// invariant: it is logged and lands in a scratch element that nobody reads, so a wrong index
// never corrupts a neighbour or crashes in front of a respondent.

namespace BoundedArrayDetail {
void warnOutOfRange(const char *what, int index, int lower, int upper);
void warnOutOfRange2(int first, int second, int lower1, int upper1, int lower2, int upper2);
} // namespace BoundedArrayDetail

template<typename T> class BoundedArray
{
public:
    // Empty: no elements, lower() 0 and upper() -1.
    BoundedArray() = default;
    // lower To upper; an upper bound below the lower bound gives an empty array at that lower
    // bound. Every element is a fresh default.
    BoundedArray(int lower, int upper) { reset(lower, upper); }

    // Reallocates with the new bounds; no element survives.
    void reset(int lower, int upper)
    {
        m_lower = lower;
        m_items.assign(upper >= lower ? std::size_t(qint64(upper) - lower + 1) : 0, T());
    }
    void clear() { reset(0, -1); }

    int lower() const { return m_lower; }
    int upper() const { return m_lower + int(m_items.size()) - 1; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    bool contains(int index) const
    {
        return !m_items.empty() && index >= m_lower && index <= upper();
    }

    const T &operator[](int index) const
    {
        if (contains(index))
            return m_items[std::size_t(qint64(index) - m_lower)];
        return defaultElement();
    }
    T &operator[](int index)
    {
        if (contains(index))
            return m_items[std::size_t(qint64(index) - m_lower)];
        BoundedArrayDetail::warnOutOfRange("write", index, m_lower, upper());
        static T scratch;
        scratch = T();
        return scratch;
    }
    // The element, or fallback when index is outside the bounds.
    T value(int index, const T &fallback = T()) const
    {
        return contains(index) ? m_items[std::size_t(qint64(index) - m_lower)] : fallback;
    }

    // Appends one element after upper(), keeping the lower bound.
    void append(T item) { m_items.push_back(std::move(item)); }
    void reserve(int count) { m_items.reserve(std::size_t(qMax(0, count))); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Same bounds and equal elements; two empty arrays are equal whatever their lower bound.
    friend bool operator==(const BoundedArray &a, const BoundedArray &b)
    {
        if (a.isEmpty() && b.isEmpty())
            return true;
        return a.m_lower == b.m_lower && a.m_items == b.m_items;
    }

private:
    static const T &defaultElement()
    {
        static const T empty {};
        return empty;
    }

    int m_lower = 0;
    std::vector<T> m_items;
};

// Two dimensions, (first, second), each with its own bounds. Elements are kept with the second
// index varying fastest, the order of the data file.
template<typename T> class BoundedArray2D
{
public:
    BoundedArray2D() = default;
    BoundedArray2D(int lower1, int upper1, int lower2, int upper2)
    {
        reset(lower1, upper1, lower2, upper2);
    }

    void reset(int lower1, int upper1, int lower2, int upper2)
    {
        m_lower1 = lower1;
        m_lower2 = lower2;
        m_count1 = upper1 >= lower1 ? int(qint64(upper1) - lower1 + 1) : 0;
        m_count2 = upper2 >= lower2 ? int(qint64(upper2) - lower2 + 1) : 0;
        m_items.assign(std::size_t(m_count1) * std::size_t(m_count2), T());
    }
    void clear() { reset(0, -1, 0, -1); }

    int lower1() const { return m_lower1; }
    int upper1() const { return m_lower1 + m_count1 - 1; }
    int lower2() const { return m_lower2; }
    int upper2() const { return m_lower2 + m_count2 - 1; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    bool contains(int first, int second) const
    {
        return !m_items.empty() && first >= m_lower1 && first <= upper1() && second >= m_lower2
            && second <= upper2();
    }

    const T &operator()(int first, int second) const
    {
        if (contains(first, second))
            return m_items[offset(first, second)];
        return defaultElement();
    }
    T &operator()(int first, int second)
    {
        if (contains(first, second))
            return m_items[offset(first, second)];
        BoundedArrayDetail::warnOutOfRange2(first, second, m_lower1, upper1(), m_lower2, upper2());
        static T scratch;
        scratch = T();
        return scratch;
    }
    T value(int first, int second, const T &fallback = T()) const
    {
        return contains(first, second) ? m_items[offset(first, second)] : fallback;
    }

    // The elements in file order (second index fastest).
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const BoundedArray2D &a, const BoundedArray2D &b)
    {
        if (a.isEmpty() && b.isEmpty())
            return true;
        return a.m_lower1 == b.m_lower1 && a.m_lower2 == b.m_lower2 && a.m_count1 == b.m_count1
            && a.m_count2 == b.m_count2 && a.m_items == b.m_items;
    }

private:
    std::size_t offset(int first, int second) const
    {
        return std::size_t(qint64(first) - m_lower1) * std::size_t(m_count2)
            + std::size_t(qint64(second) - m_lower2);
    }
    static const T &defaultElement()
    {
        static const T empty {};
        return empty;
    }

    int m_lower1 = 0;
    int m_lower2 = 0;
    int m_count1 = 0;
    int m_count2 = 0;
    std::vector<T> m_items;
};
