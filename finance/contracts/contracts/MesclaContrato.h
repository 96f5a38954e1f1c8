#pragma once

// The contract's text merged from a template of its type: every merge field "<<<name>>>" of the
// template's RTF source (the name compared ignoring case) replaced by the contract's value of that
// name, or by one of the seven ready-made lists, in one pass over the template, so that a value
// never has its own text replaced again. Values are escaped for RTF (TextoRtf.h); the lists keep
// their "\Par" paragraph marks. A merge field without a value stays as written.

#include "Currency.h"

#include <QString>

#include <utility>
#include <vector>

class SqlConnection;

// The list merge fields in their order (kinds 1 to 7).
enum TListaContrato {
    lcUF = 1,
    lcItinerarios,
    lcViagensEspeciais,
    lcValorExtenso,
    lcVeiculosVendidos,
    lcContasReceber,
    lcAutorizacaoCortesia,
};
QString NomeListaContrato(TListaContrato Lista);

struct TValoresContrato {
    // The value query's columns in its order with their texts; empty texts when it found no row
    // (the company or the client without a residential address).
    std::vector<std::pair<QString, QString>> Colunas;
    // The courtesy of a charter contract.
    bool Cortesia = false;
    // The seven lists, RTF source, by kind (index 0 unused).
    QString Listas[8];
};

// The contract's values and lists as the merge takes them.
TValoresContrato LerValoresContrato(SqlConnection& Conexao, int Contrato_Id);
// One list's RTF source; empty when it has no row.
QString TextoLista(SqlConnection& Conexao, int Contrato_Id, TListaContrato Lista, bool Cortesia,
                   const QString& Autorizou = QString());
// The template with its merge fields filled.
QString MesclarModelo(const QString& Modelo, const TValoresContrato& Valores);

// The template's text of that id and contract type; empty when there is none.
QString TextoModeloContrato(SqlConnection& Conexao, int ModeloContrato_Id, const QString& Tipo);
