#pragma once

// Brazilian taxpayer numbers (CPF, 11 digits; CNPJ, 14 digits) with the federal revenue's check
// digits, e-mail address syntax, and the printed forms of documents and postal codes. Plain
// routines without state; the checks work on digit-only texts (strip punctuation with
// OnlyDigits first).

#include <QChar>
#include <QString>

// Sum of each digit times its weight, digits taken from the right: the weight starts at
// FirstWeight and grows by 1 up to MaxWeight, then starts again at MinWeight. A character that
// is not a digit raises the integer conversion error.
int WeightedDigitSum(const QString& Digits, int MinWeight, int MaxWeight, int FirstWeight);
// r = WeightedDigitSum mod 11; the digit is 11 - r, or 0 when r is 0 or 1.
int Mod11Digit(const QString& Digits, int MinWeight, int MaxWeight, int FirstWeight);
// Like WeightedDigitSum, but when A < B the weight grows up to B and starts again at A, and when
// A > B it falls down to B and starts again at A.
int WeightedDigitSumDir(const QString& Digits, int WeightA, int WeightB, int FirstWeight);
// WeightedDigitSumDir starting at A.
int WeightedDigitSumFrom(const QString& Digits, int WeightA, int WeightB);
// r = WeightedDigitSumFrom(Digits, 2, 7) mod 11; '0' when r is 1 or 10, else the digit of r.
QChar Mod11Base7Digit(const QString& Digits);

// Exactly 11 digits with both check digits right; the eleven one-digit repetitions are invalid.
bool ValidCPF(const QString& S);
// Exactly 14 digits with both check digits right (one repeated digit is not special).
bool ValidCNPJ(const QString& S);
bool ValidCPFCNPJ(const QString& S);
// A syntactically valid address: a dot-atom or quoted local part, "@", and at least two domain
// labels of letters and digits (hyphens inside a label only).
bool ValidEmail(const QString& S);

// 999.999.999-99 for an 11-digit text; any other text unchanged.
QString FormatCPF(const QString& S);
// 99.999.999/9999-99 for a 14-digit text; any other text unchanged.
QString FormatCNPJ(const QString& S);
// FormatCPF for 11 characters, FormatCNPJ for 14, other lengths unchanged.
QString FormatCPFCNPJ(const QString& S);
// 99.999-999 for an 8-digit postal code; any other text unchanged.
QString FormatCEP(const QString& S);
