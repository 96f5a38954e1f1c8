#pragma once

// The amount due of a receivable title on a day, in C++ for the checks that need it outside a
// query; the queries take the same rule from the shell's fragment (ValorDevidoSql.h) and both
// agree: Atraso counts the days from the due date plus the grace days to the receipt (the
// reference day while open), never below 0; ValorTitulo is the face value plus the differences;
// ValorJuro = ValorTitulo × TaxaJuro × Atraso / 30 / 100, exact and then rounded to 2 decimals
// with halves away from zero; TotalTitulo = ValorTitulo + ValorJuro.

#include "Currency.h"

#include <QDate>
#include <QString>

#include <optional>

struct TTituloDevido {
    Currency Valor{};
    QDate DataVencimento{};
    std::optional<QDate> DataRecebimento{};
    // The sum of the title's differences.
    Currency Diferenca{};
    // The client class's grace days and monthly interest in percent (0 without a class).
    int CarenciaDias = 0;
    Currency JurosMensal{};
};

struct TValorDevido {
    int Carencia = 0;
    int Atraso = 0;
    Currency Diferenca;
    Currency ValorTitulo;
    Currency TaxaJuro;
    Currency ValorJuro;
    Currency TotalTitulo;
};

TValorDevido CalcularValorDevido(const TTituloDevido& Titulo, QDate Referencia);

// The kinds of a title's difference: "Previdência" and "Desconto" take from the title,
// "Acréscimo" adds to it.
inline const QString SDiferencaPrevidencia = QStringLiteral("Previdência");
inline const QString SDiferencaDesconto = QStringLiteral("Desconto");
inline const QString SDiferencaAcrescimo = QStringLiteral("Acréscimo");

// The stored value of a difference of that kind typed as Valor (its sign ignored): cut to 2
// decimals, negative for "Previdência" and "Desconto", positive for "Acréscimo". An unknown kind
// or a value that is zero once cut raises.
Currency ValorDiferenca(const QString& Tipo, Currency Valor);
