#pragma once

// The movements of express parcels at an agency: the lists of what waits to leave (dispatch), to
// arrive (reception) and to be handed over (delivery), and their writes. Widget-free: the screens
// only tick rows and ask the questions.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <functional>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

enum class TOperacaoEncomenda { Saida, Entrada, Entrega };

// What a list is loaded for: the agency's code as typed and the section the session works at
// (the movements are recorded there, so what it already moved stays hidden too). Dispatch only:
// the departure date and time of the leg's own trip, no filter when zero / not given.
struct TFiltroListaEncomendas {
    QString Agencia_Codigo;
    int SecaoSessao_Id = 0;
    TDateTime DataSaida;
    bool ComHoraSaida = false;
    TDateTime HoraSaida;
};

// The list's fields, captions and widths for the operation; the tick box is the only editable one.
void PrepararListaEncomendas(TKyClientDataSet& Lista, TOperacaoEncomenda Operacao);

// Empties the list and fills it from the operation's statement, ticks cleared, on the first row;
// no row raises the screen's "Não existe encomendas ..." message (the list is then empty).
void CarregarListaEncomendas(SqlConnection& Conexao, TOperacaoEncomenda Operacao, const TFiltroListaEncomendas& Filtro,
                             TKyClientDataSet& Lista);

// The parcels of the ticked rows, in list order (the list keeps its current row).
QList<int> EncomendasMarcadas(DataSet& Lista);

// "Não existe encomendas para o seccionamento desejado." or, on delivery, "... para este
// seccionamento.".
QString MensagemListaVazia(TOperacaoEncomenda Operacao);
// The success message for the count written: singular for one, plural with the count otherwise.
QString MensagemSucessoEncomendas(TOperacaoEncomenda Operacao, int Quantidade);

// The section's local date and time now, in one read of the server's clock.
TDateTime AgoraNoSeccionamento(SqlConnection& Conexao, int Seccionamento_Id);

// Who records a movement, where and when. Dispatch and delivery take the date of the moment;
// reception the date typed (DataRecebimento), always with the moment's time.
struct TAutoriaMovimento {
    int Seccionamento_Id = 0;
    int Usuario_Id = 0;
    TDateTime Momento;
    TDateTime DataRecebimento;
};

// Records the dispatch ("Saída") or the reception ("Entrada") of each parcel, in order, all in one
// transaction. A parcel that meanwhile was moved the same way at this section, was returned or
// (reception) has no dispatch is refused by number and nothing is written. Returns the count.
int GravarMovimentoEncomendas(SqlConnection& Conexao, TOperacaoEncomenda Operacao, const QList<int>& Encomendas,
                              const TAutoriaMovimento& Autoria);

// Hands the parcels over: one EncomendaRetirada row each, then Imprimir (the receipts of the
// parcels, read inside the same transaction) and the commit. Whatever Imprimir raises (a printer
// that fails) rolls the rows back, so no parcel is delivered without its receipt. A parcel
// already delivered, returned or never received is refused by number. Returns the count.
int GravarEntregaEncomendas(SqlConnection& Conexao, const QList<int>& Encomendas, const TAutoriaMovimento& Autoria,
                            const std::function<void(const QList<int>& Encomendas)>& Imprimir);
