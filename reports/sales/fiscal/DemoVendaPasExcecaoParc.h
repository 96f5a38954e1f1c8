#pragma once

// "Demonstrativo da venda de passagens com exceções de parcelamento", widget-free: the confirmed,
// not cancelled credit-card sales made under an instalment exception granted to an agency, one
// row per exception and sale, with the exception's times and limit, its manager, the amount paid
// in instalments, the sale's receipts and the agency's count of excepted sales.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <vector>

class DataSet;
class TKyClientDataSet;

struct TParametrosExcecaoParc {
    QString Agencia_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
    // The card payment's least instalments; 0 puts no condition.
    int QtdParcela = 0;
};

void PrepararDemoVendaPasExcecaoParc(TKyClientDataSet& Demo);
QString SqlDemoVendaPasExcecaoParc(const TParametrosExcecaoParc& P, SqlBinds& Binds);
std::vector<Variant> LinhaDemoVendaPasExcecaoParc(const DataSet& Consulta);
