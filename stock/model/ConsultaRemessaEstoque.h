#pragma once

// The query of shipments between stock points without widgets: its parameters' checks and its
// statement with every value bound. The query screen fills the parameters from its controls and
// opens the statement; the tests run it directly.

#include "Params.h"

#include <QDate>
#include <QString>

#include <optional>

struct TParametrosConsRemessa {
    QString Origem_Codigo;
    QString Destino_Codigo;
    // Empty, "Sim" or "Não".
    QString Confirmada;
    QString Estornada;
    QString Recebida;
    QDate DataRemessaInicial;
    QDate DataRemessaFinal;
    QDate DataRecInicial;
    QDate DataRecFinal;
    QString Produto_Codigo;
    // The program's conditions limiting "Origem.Id" and "Destino.Id" to the user's sectors (empty
    // for a user not limited): a shipment is listed when its origin or its destination passes.
    QString FiltroSetorOrigem;
    QString FiltroSetorDestino;
};

// The refusal of the parameters and the control it concerns.
struct TFalhaConsRemessa {
    enum TControle { DataRemessaInicial, DataRecInicial, Nenhum } Controle = Nenhum;
    QString Mensagem;
};

// "Período inválido." for either period turned round (the receipt one only while "Recebida?" is
// "Sim"), then "Parâmetros insuficientes para esta operação." for a query without any date that
// is not limited to shipments not confirmed or not received.
std::optional<TFalhaConsRemessa> VerificarConsRemessa(const TParametrosConsRemessa& P);

// The statement, one row per shipment ordered by id, with its values in Binds.
QString SqlConsRemessa(const TParametrosConsRemessa& P, SqlBinds& Binds);
// The items of one shipment (":Id") as the "Itens" window shows them.
QString SqlItensConsRemessa();
