#pragma once

// The digital agency's statements without a screen: per attendant, the tele-sales confirmed in a
// period against the period's notifications of each kind with their revenue and return share, the
// attendants' seat reservations and how they ended, and the tele-sales of one attendant. Every
// value is bound; the digital agency is the section of the setting "AgenciaDigitalSeccionamento".

#include "DateTime.h"

#include <QString>
#include <QStringList>

class SqlConnection;
class TKyClientDataSet;

// The kinds of event a notification's protocol tells by its first character: "Venda escura",
// "Venda reprovada", "Venda abandonada".
QStringList TiposEventoAgenciaDigital();
// The fields of the indicators hidden for an event type: those of the two other kinds (none for an
// empty type).
QStringList CamposOcultosPorEvento(const QString& TipoEvento);

struct TParametrosIndicadores {
    TDateTime DataInicial; // empty: no row
    TDateTime DataFinal;
    QString Atendente_Codigo = {}; // the employee code; empty for every attendant
};

// The tele-sales page: one row per attendant, each line of a voucher weighted by its own quantity.
void CarregarIndicadoresTelevenda(SqlConnection& Conexao, const TParametrosIndicadores& P, TKyClientDataSet& Lista);
// The reservations page: the digital agency's tickets of type "04" sold in the period, one row per
// attendant ("Total" for operators without an employee row).
void CarregarReservasAgenciaDigital(SqlConnection& Conexao, const TParametrosIndicadores& P, TKyClientDataSet& Lista);
// "Listar": the confirmed, not contested tele-sales of the attendant person in the period, newest
// first; "Nenhum registro encontrado." when none.
void CarregarTelevendasAtendente(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                                 int AgenteId, TKyClientDataSet& Lista);
// The percentage a footer shows for a kind: confirmed over notifications times 100 with two
// decimals and "%"; the summary's own text when there is no notification.
QString PercentualRodapeIndicador(double Confirmadas, double Notificacoes, const QString& Resumo);

// An active employee of that code: his name (usual name when asked), or "Funcionário não
// cadastrado ou indisponível: %s". Empty for an empty code.
QString NomeAtendenteAgenciaDigital(SqlConnection& Conexao, const QString& Codigo, bool NomeUsual = false);
