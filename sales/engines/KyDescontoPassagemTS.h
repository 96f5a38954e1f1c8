#pragma once

// The per-ticket discount record: the amount of one kind of discount given on one ticket, kept
// in the legacy ticket schema (RoDaz.Desconto, a header shared by the kinds of one ticket, and
// RoDaz.DescontoItem, one row per ticket and kind). The ticket screens call Gravar with the kinds
// inside the transaction in which they write the ticket.
//
//   TKyDescontoPassagem d; d.Connection = &DM->Connection; d.Empresa = ...; d.Gravar("Efetivo", valor);

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <utility>
#include <vector>

class SqlConnection;

class TKyDescontoPassagem {
public:
    SqlConnection* Connection = nullptr;
    // The ticket: company, model, series and number (stored zero-filled to 10 characters).
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Bilhete;
    // The header of a ticket's first discount.
    QString Agencia;
    QString UsuarioZVD;
    QString Nome;
    QString Telefone;
    TDateTime DataHoraGravacao;
    bool ReciboManual = false;

    // Records, changes or (Valor 0 or less) removes the ticket's discount of kind Tipo. An amount
    // that entered a cash closing is neither changed nor removed: that is raised, and the caller's
    // transaction rolls the ticket back.
    void Gravar(const QString& Tipo, Currency Valor);
    // The same for several kinds of the ticket, as if each were recorded in turn, in a few
    // statements: the ticket's items read once, the new ones inserted together.
    void Gravar(const std::vector<std::pair<QString, Currency>>& Tipos);

private:
    [[noreturn]] void recusarCaixa(const QString& Tipo) const;
};
