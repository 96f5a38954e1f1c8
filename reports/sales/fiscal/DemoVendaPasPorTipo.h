#pragma once

// "Demonstrativo da venda de passagem por tipo de bilhete", widget-free: the vouchers sold in a
// period that were not later replaced, one row per voucher (and per CEEM of its issuing agency's
// poles), with their companies, ticket type, situation, issuer, stretch, value parts and passenger.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <vector>

class DataSet;
class TKyClientDataSet;

struct TParametrosVendaPasPorTipo {
    QString Empresa_Codigo = {}, Agencia_Codigo = {}, UF_Sigla = {}, TipoBilhete_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
    // The listed agencies (read when no agency code is given) and ticket types (ids, read when no
    // ticket-type code is given); empty lists let every one pass.
    QList<int> Agencias = {}, TiposBilhete = {};
};

void PrepararDemoVendaPasPorTipo(TKyClientDataSet& Demo);
QString SqlDemoVendaPasPorTipo(const TParametrosVendaPasPorTipo& P, SqlBinds& Binds);
std::vector<Variant> LinhaDemoVendaPasPorTipo(const DataSet& Consulta);
