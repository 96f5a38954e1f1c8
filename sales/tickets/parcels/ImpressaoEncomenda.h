#pragma once

// The prints of the parcel movements on the text-mode printer, 66 lines a page: the coach's list
// of parcels to dispatch or receive at 99 columns (its three header lines on every page), and the
// delivery receipt at 96 columns, one page per parcel. Built as text jobs, widget-free.

#include "EncomendaMovimento.h"

#include <QDate>
#include <QList>
#include <QString>

class DataSet;
class SqlConnection;
class TextJob;

inline constexpr int LinhasPaginaEncomenda = 66;
inline constexpr int ColunasListaEncomenda = 99;
inline constexpr int ColunasReciboEncomenda = 96;

// Every row of the list (ticked or not), in list order, under the dispatch's or the reception's
// title; "Total: " counts them. The list keeps its current row. An error aborts the job.
void MontarListaEncomendas(TextJob& Job, DataSet& Lista, TOperacaoEncomenda Operacao, const QDate& Hoje);

// What a delivery receipt prints of one parcel.
struct TReciboEncomenda {
    int Encomenda = 0;
    QString Destinatario, DestinatarioDocto, DestinatarioTelefone;
    QString Frete; // the freight as money ("1.234,50"), or "Cortesia" for none
    QString Remetente, RemetenteDocto, RemetenteTelefone;
    QString AgenciaRemetente, AgenciaDestino; // code - name
};

// The receipts of the parcels in one read, in the order given; a parcel of several legs goes
// from its first leg's start to its last leg's end.
QList<TReciboEncomenda> LerRecibosEncomenda(SqlConnection& Conexao, const QList<int>& Encomendas);

// The parts of a receipt that are not the parcel's.
struct TDadosReciboEncomenda {
    QString NomeEmpresa;  // the parameter "NomeEmpresaSistema"
    QString Usuario_Nome; // who hands the parcel over
    QDate Hoje;
};

// One page per receipt, in order. An error aborts the job.
void MontarRecibosEncomenda(TextJob& Job, const QList<TReciboEncomenda>& Recibos, const TDadosReciboEncomenda& Dados);

// "segunda-feira , dia 07 de dezembro de 2026": the receipt's date written out.
QString DataPorExtensoRecibo(const QDate& Data);
