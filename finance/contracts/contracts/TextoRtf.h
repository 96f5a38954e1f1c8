#pragma once

// The contract texts' rich-text format (RTF), which Qt does not read: a small reader that turns the
// RTF the templates are written in into a document (paragraphs, bold, italic, underline, font
// size, alignment, tables), for showing and printing while the stored RTF stays as it is; a writer
// of an edited document back to RTF (the template editor's); and the escaping of a plain text
// placed into RTF source, so that a value cannot add control words.

#include <QString>

class QTextDocument;

// A text that is RTF ("{\rtf" at its start, blanks before it allowed).
bool EhRtf(const QString& Texto);
// The RTF into the document, replacing what it held. A text that is not RTF shows as plain text.
// "\Par" counts as "\par". Destinations the contract texts do not show (font and colour tables,
// style sheets, information, pictures, "\*" groups) are skipped.
void LerRtf(const QString& Rtf, QTextDocument& Documento);
// The document's text as RTF would read it, for the checks: paragraphs separated by "\n".
QString TextoRtf(const QString& Rtf);

// The text as RTF source writes it: "\", "{" and "}" escaped, tabs and line breaks as their
// control words, characters beyond ASCII as "\'hh" in Windows-1252 or, lacking there, "\uN?".
QString EscaparRtf(const QString& Texto);

// The document as RTF: its paragraphs with their alignment, and each run's font, size, bold,
// italic, underline and colour. Merge fields "<<<name>>>" are written as their characters, so
// that the merge, which reads the source, finds them whatever letters their names hold.
QString EscreverRtf(const QTextDocument& Documento);
