#pragma once

// The booked-ticket statements' shared SQL: the parameters of their main page and lists, the
// ticket join set read through the index of the period, the common ticket filter with every value
// bound, and the wrap that applies the granting authority to the effective one (the state line's
// for a same-state trip, else the line's). Widget-free; the regulatory twin builds on it too.
//
// Aliases: the ticket P, its line Linha and PoderConcedente, the issuing agency Emitente, the
// boarding and alighting sections SEmb/SDes with their localities LEmb/LDes, states UFEmb/UFDes,
// country regions PREmb/PRDes and regions REmb/RDes, the vehicle type TipoVeiculo, the sale items
// VendaItemBPe, VendaItemECF, VendaItem with their sale Venda, and the state line LinhaEstadual.

#include "RelPassagemWEB.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TParametrosPassagemMarcada {
    // Line, time, company, vehicle type, directions, authority, line type, periods; the boarding
    // and alighting state ids.
    TParametrosRelPassagem Principal;
    // "Listar passagens cobrador": collector sales without a seat pass too.
    bool ListaEmbarcado = false;
    QList<int> Agencias, Linhas;
    QStringList TiposRmd;
    QList<int> RegiaoEmbarque, RegiaoDesembarque;
    QList<int> LocalidadeEmbarque, LocalidadeDesembarque;
    QList<int> SeccEmbarque, SeccDesembarque;
    QString Operador;
    // "Relatório idoso - Tipo": 0 free, 1 partial, 2 senior ("melhor idade"), 3 all.
    int TipoIdoso = 3;
    // "Relatório idoso - Ordernar por": 0 passenger, 1 sale date, 2 travel date, 3 agency.
    int Ordenar = 0;
    // 0 agency, 1 boarding, 2 alighting, 3 itinerary, 4 states.
    int AgruparPor = 0;
    // The regulatory twin: no collector, list, operator or elderly conditions, and its ticket types.
    bool Regulatorio = false;
    QStringList TiposBilhete;
};

// The captions of the five breaks in their order.
const QStringList& AgrupamentosPassagemMarcada();

// The break's row text and row order expressions.
QString DescricaoQuebra(int AgruparPor);
QString OrdemQuebra(int AgruparPor);

// " FORCE INDEX (Venda)" with both sale dates, " FORCE INDEX (Viagem)" with both travel dates,
// else nothing.
QString IndicePassagemMarcada(const TParametrosPassagemMarcada& P);

// Each line's first state line (by its link, then its itinerary) per stretch its itinerary runs,
// either way round: Linha_Id, Embarque_Id, Desembarque_Id, Linha_Id_Estadual, ranked once per
// statement so that tickets join it instead of looking it up one by one.
QString TrechosEstaduais();

// "FROM RoDaz.MVDQA50 AS P <index> <joins>": the ticket join set every statement reads.
QString JuntasPassagemMarcada(const TParametrosPassagemMarcada& P);

// The expressions the statements select.
QString LinhaTipoPassagem();
QString ViagemSentidoPassagem();
QString HorarioSentidoPassagem();
// The state line's code, " - " and its description, null without one.
QString LinhaEstadualPassagem();
// The sum of the ticket's discount items, 0 without any.
QString DescontosPassagem();
// The effective granting authority.
QString PoderConcedentePassagem();

// The common ticket filter (without WHERE), its values appended to Binds.
QString FiltroPassagem(const TParametrosPassagemMarcada& P, SqlBinds& Binds);

// "SELECT <Colunas> FROM (<Interna>) AS <Alias>" with the effective authority's restriction when
// one is given; the inner select must name the effective authority PoderConcedente_Id.
QString RestringirPoderConcedente(const TParametrosPassagemMarcada& P, const QString& Interna, SqlBinds& Binds,
                                  const QString& Colunas = QStringLiteral("*"),
                                  const QString& Alias = QStringLiteral("Consulta"));
