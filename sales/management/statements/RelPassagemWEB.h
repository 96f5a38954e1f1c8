#pragma once

// The statements of legacy tickets by sale or trip period: the parameters of their main page, its
// period checks, the conditions those parameters make (bound values, integer lists of the chosen
// agencies and states), the index the ticket table is read through, and the list of web-sold
// tickets with their amounts. Widget-free.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <optional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosRelPassagem {
    QString Linha_Codigo;
    std::optional<TDateTime> HoraSaida;
    QString Empresa_Codigo;
    int TipoVeiculo_Id = 0;
    // "", "Norte" or "Sul".
    QString Viagem_Sentido;
    // "", "Ida" or "Volta".
    QString Horario_Sentido;
    int PoderConcedente_Id = 0;
    // "", "Estadual" or "Federal".
    QString Linha_Tipo;
    // A zero date is no date.
    TDateTime DataVendaInicial, DataVendaFinal, DataViagemInicial, DataViagemFinal;
    // The agency list filters the boarding agency instead of the issuing one.
    bool FiltrarEmbarque = false;
    QList<int> Agencias;
    QList<int> UFEmbarque, UFDesembarque;
};

// The periods as the reports require them: a whole sale or trip period, no end before its start.
enum class TPeriodosRel { Validos, VendaInvalida, ViagemInvalida, Insuficientes };
TPeriodosRel VerificarPeriodosRel(const TParametrosRelPassagem& P);

// The ticket table's index: "Venda" with both sale dates, else "Viagem" with both trip dates.
enum class TIndiceRel { Nenhum, Venda, Viagem };
TIndiceRel IndiceConsulta(const TParametrosRelPassagem& P);
// " FORCE INDEX (Venda)", " FORCE INDEX (Viagem)" or nothing.
QString TextoIndice(TIndiceRel Indice);

// The conditions of the main page over the ticket P, its line Linha, its authority
// PoderConcedente and its boarding and alighting states UFEmb and UFDes (conditions 2 to 9 of both
// statements), joined with AND, their values in Binds; "1 = 1" for none.
QString CondicoesPrincipais(const TParametrosRelPassagem& P, SqlBinds& Binds);

struct TConsultaRel {
    QString Sql;
    SqlBinds Binds;
};
// The web-sold statement: ticket type "15", the web agency left out, the main page's conditions,
// the agencies (issuing or boarding) and the boarding and alighting states.
TConsultaRel SqlPassagensWEB(const TParametrosRelPassagem& P, const QString& AgenciaWEB);

// The web-sold tickets into the list (its columns made afresh), in sale-date order; none raises
// "Nenhum registro disponível para esta operação.".
void CarregarPassagensWEB(SqlConnection& Conexao, const TParametrosRelPassagem& P, const QString& AgenciaWEB,
                          TKyClientDataSet& Lista);

// The setting naming the web sales' own agency, which the web-sold statement leaves out.
inline constexpr const char* ParametroAgenciaWEB = "AgenciaVendaInternet";
