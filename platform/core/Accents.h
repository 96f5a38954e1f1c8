#pragma once

#include <QString>

// The text with the accented Latin-1 letters (and capital Y with diaeresis) replaced by their
// plain letters; what printers without accents and the library's RemoveAccents need alike.
QString removeLatinAccents(const QString& text);
