#pragma once

#include <QColor>

// The colours of the operator's and the maker's marks, drawn by the main and the login windows.
inline const QColor CorMarca(0, 84, 147);
inline const QColor CorDestaque(242, 146, 0);
