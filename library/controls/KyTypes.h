#pragma once

#include <cstdint>
#include <initializer_list>

// Kinds shared by the library's controls: the kind of value an edit holds, where a label or a
// linked control sits beside its control, and the case an edit keeps its text in.

// The order is fixed: forms and settings refer to these by name and position.
enum TKyDataType { dtCurrency, dtDate, dtDateTime, dtFloat, dtInteger, dtString, dtTime, dtShortTime, dtTimeZone };

// The first word is the side of the master control on which the placed control sits, the second
// its alignment along that side.
enum TKyPosition {
    poLeftTop,
    poLeftCenter,
    poLeftBottom,
    poRightTop,
    poRightCenter,
    poRightBottom,
    poTopLeft,
    poTopCenter,
    poTopRight,
    poBottomLeft,
    poBottomCenter,
    poBottomRight
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// A set of the values of a small enumeration.
template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            m_bits |= bit(v);
    }
    constexpr bool contains(E v) const { return (m_bits & bit(v)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr TSet& operator<<(E v)
    {
        m_bits |= bit(v);
        return *this;
    }
    constexpr TSet& operator>>(E v)
    {
        m_bits &= ~bit(v);
        return *this;
    }
    constexpr TSet with(E v, bool include) const
    {
        TSet s = *this;
        return include ? (s << v) : (s >> v);
    }
    friend constexpr bool operator==(TSet a, TSet b) { return a.m_bits == b.m_bits; }

private:
    static constexpr std::uint32_t bit(E v) { return std::uint32_t(1) << int(v); }
    std::uint32_t m_bits = 0;
};
