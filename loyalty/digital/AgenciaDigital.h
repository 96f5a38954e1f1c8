#pragma once

// The digital agency's statements without a screen: per attendant, the tele-sales confirmed in a
// period against the period's notifications of each kind with their revenue and return share, the
// attendants' seat reservations and how they ended, the tele-sales of one attendant, and the
// attendance statement's vouchers with their situations. Every value is bound; the digital
// agency is the section of the setting "AgenciaDigitalSeccionamento".

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QList>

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
// Its statement: values Emissao_Inicial, Emissao_Final, Agente_Emitente and Agencia.
QString SqlReservasAgenciaDigital();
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

// ---- Attendance statement.

struct TParametrosAtendimentos {
    QString Tipo = {};   // "INTERNET", "TELEVENDA" or empty for both
    QString Numero = {}; // the voucher's number; empty for any
    QString Situacao_ALP = {};
    QString Situacao_Pagamento = {};
    QString Agencia_Emitente = {}; // code; empty: the agency list
    QList<int> Agencias = {};      // the agency list's section ids
    QString Agente_Emitente = {};  // employee code
    QString Agencia_Destino = {};
    int Cliente_Id = 0;
    QString Passageiro = {}; // the passenger's name begins with it
    TDateTime DataInicial = {};
    TDateTime DataFinal = {};
    // -1 every sale, 1 only sales with a return, 0 only sales with a line without one.
    int VendaRetorno = -1;
    bool SomenteVendaEscura = false;
};

// One row per voucher of the period, by number, with its voucher and payment situations (the last
// web and card transactions by highest id) and its ticket amount weighted line by line;
// "Nenhum registro disponível para esta operação." when none.
void CarregarAtendimentos(SqlConnection& Conexao, const TParametrosAtendimentos& P, TKyClientDataSet& Lista);
QString SqlAtendimentos(const TParametrosAtendimentos& P, SqlBinds& Valores);

struct TTotaisAtendimentos {
    Currency Emitidas;
    Currency Pendentes;
    Currency Total;
    int Vendas = 0;
};
// The totals panel over the result's rows: the ticket amounts above 0 of issued and of pending
// vouchers, and the number of vouchers.
TTotaisAtendimentos TotalizarAtendimentos(TKyClientDataSet& Lista);

// The customer typed as a CPF or CNPJ: the number formatted and the person's id and name;
// "Número de CPF ou CNPJ inválido: %s", "Cliente não cadastrado.". Empty for an empty text.
struct TClienteAtendimento {
    QString Documento = {};
    int Id = 0;
    QString Nome = {};
};
TClienteAtendimento ValidarClienteAtendimento(SqlConnection& Conexao, const QString& Texto);

// A section's name by its code, or "Seccionamento não cadastrado ou indisponível: %s". Empty for
// an empty code.
QString NomeSeccionamentoAtendimento(SqlConnection& Conexao, const QString& Codigo);
