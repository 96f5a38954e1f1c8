#pragma once

// Kinds shared by the library's controls: the kind of value an edit holds, where a label or a
// linked control sits beside its control, and the case an edit keeps its text in.

// The order is fixed: forms and settings refer to these by name and position.
enum TKyDataType { dtCurrency, dtDate, dtDateTime, dtFloat, dtInteger, dtString, dtTime, dtShortTime, dtTimeZone };

// The first word is the side of the master control on which the placed control sits, the second
// its alignment along that side.
enum TKyPosition {
    poLeftTop, poLeftCenter, poLeftBottom,
    poRightTop, poRightCenter, poRightBottom,
    poTopLeft, poTopCenter, poTopRight,
    poBottomLeft, poBottomCenter, poBottomRight
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
