#pragma once

// What the lines pages of the voucher screens share, the agency voucher's and the tele-sale's: the
// reservations' navigator, the grid whose limit discount is typed, the bar under it, the datasets'
// guards and the write of a line's child rows, the lines read again, the open line through the
// schedule dialog, the reservation window set up and run, the limit check of the current line,
// the reservation's transfer and an issued ticket's link and detail. Each screen passes what
// differs (its datasets, rights, field names, checks and what it reads again) and keeps its own
// rules; the rules themselves are LinhasAlp's.
//
//     paginaLinhasAlp::LigarLinhas(FEventos, *dsLinhas, *dsReservas, conexao, "Embarque_Id", "Desembarque_Id",
//                                  this, [this] { Recarregar(linhaAtual()); });
//     const paginaLinhasAlp::TLinhaAberta l = paginaLinhasAlp::NovaLinhaAberta(conexao, *ConsHorario(), alp, checagem);

#include "AlpModelo.h"
#include "ChavePassagem.h"
#include "Currency.h"
#include "LinhasAlp.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DataSet;
class QLabel;
class QObject;
class QWidget;
class SqlConnection;
class TFConsHorarioDlg;
class TFReservarPoltrona;
class TKyDBGrid;
class TKyEventos;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;

namespace paginaLinhasAlp {

// A current row that is not being inserted.
bool ComLinha(const DataSet& Dados);
// A field's text, trimmed.
QString Texto(const DataSet& Dados, const char* Campo);
// The ticket of the current row: its company and number fields as given, with Modelo and Serie.
TChavePassagem Chave(const DataSet& Dados, const char* Empresa, const char* Numero);
// Ticket management's detail of that ticket; nothing without a current row.
void AbrirDetalhe(const DataSet& Dados, const char* Empresa, const char* Numero);

// ---- The page's controls

struct TBotoesReserva {
    TKywwNavButton* Fazer = nullptr;
    TKywwNavButton* Detalhes = nullptr;
    TKywwNavButton* Cancelar = nullptr;
    TKywwNavButton* Transferir = nullptr;
};
struct TComandosReserva {
    std::function<void()> Fazer;
    std::function<void()> Detalhes;
    std::function<void()> Cancelar;
    std::function<void()> Transferir;
};
// "Fazer reservas", "Detalhes", "Cancelar" and "Transferir" added to the reservations' navigator;
// the last three offered only while ticket management is in the program.
TBotoesReserva CriarBotoesReserva(TKywwDBNavigator& Navegador, const TComandosReserva& Comandos);
// "Fazer reservas" shown with its right and enabled on a line; the others on a reservation while
// their dialog is registered, the transfer also with its right.
void AtualizarBotoesReserva(const TBotoesReserva& Botoes, bool Linha, bool Reserva);

// The same for a voucher screen, whose buttons and commands bear the names of the reservations'
// navigator (navReservaFazer and navReservaFazerClick, ...).
template <class Tela> void CriarBotoesReserva(Tela& T, TKywwDBNavigator& Navegador)
{
    const TBotoesReserva b = CriarBotoesReserva(Navegador, {.Fazer = [&T] { T.navReservaFazerClick(); },
                                                            .Detalhes = [&T] { T.navReservaDetalhesClick(); },
                                                            .Cancelar = [&T] { T.navReservaCancelarClick(); },
                                                            .Transferir = [&T] { T.navReservaTransferirClick(); }});
    T.navReservaFazer = b.Fazer;
    T.navReservaDetalhes = b.Detalhes;
    T.navReservaCancelar = b.Cancelar;
    T.navReservaTransferir = b.Transferir;
}
template <class Tela> void AtualizarBotoesReserva(const Tela& T, bool Linha, bool Reserva)
{
    AtualizarBotoesReserva({T.navReservaFazer, T.navReservaDetalhes, T.navReservaCancelar, T.navReservaTransferir},
                           Linha, Reserva);
}

// Only the limit discount is typed in the grid; its ellipsis runs Reticencias.
void PrepararGrade(TKyDBGrid& Grade, std::function<void()> Reticencias);
// The bar under the grid: Aviso on the left and the lines' total, bold and named NomeTotal, on the
// right. The total's label.
QLabel* CriarBarra(QWidget& Pagina, QWidget& Grade, QLabel* Aviso, const QString& NomeTotal);

// Lines come through "Novo" and go through "Excluir" only, and reservations are never edited here.
// The limit discount's row and the boarding stops (the fields named) follow each insert or update
// of a line in its post's transaction; after the post, Gravada runs once the post has returned
// (queued on Contexto), since it reads the lines again. The screen's owner holds the events.
void LigarLinhas(TKyEventos& Eventos, TKyZDataSet& Linhas, TKyZDataSet& Reservas, SqlConnection& Conexao,
                 const char* CampoEmbarque, const char* CampoDesembarque, QObject* Contexto,
                 std::function<void()> Gravada);

// The voucher (when Alp_Id is one), the lines (an edit dropped, the line with that id made current
// when it is there) and their reservations read again.
void LerLinhas(TKyZDataSet& Mestre, int Alp_Id, TKyZDataSet& Linhas, TKyZDataSet& Reservas, int Linha_Id);

// The screen's schedule dialog, created on first use as Dono's with Prefixo before its title.
TFConsHorarioDlg* ConsHorario(QPointer<TFConsHorarioDlg>& Dialogo, QWidget* Dono, const QString& Prefixo);

// ---- A new open line

struct TLinhaAberta {
    int Id = 0; // 0: the user gave up before it was written
    int Quantidade = 0;
    alpModelo::TAlp Alp;
};
// The voucher refused unless it takes a new line; the schedule dialog for a departure without
// seats, whose finish runs Verificar on the departure chosen; the quantity; the category when the
// departure has several; the line written.
TLinhaAberta NovaLinhaAberta(SqlConnection& Conexao, TFConsHorarioDlg& Dialogo, int Alp_Id,
                             std::function<void(const linhasAlp::TPartidaLinha&)> Verificar);

// ---- Reserved lines

// The reservation window of new reserved lines: up to the room left on the current line, in the
// category of its newest live reservation.
std::unique_ptr<TFReservarPoltrona> JanelaNovasReservas(QWidget* Dono, const alpModelo::TAlp& Alp,
                                                        const linhasAlp::TLinhaAlp& Atual);
// The reservation window of more seats for a line: its room left, on its stretch.
std::unique_ptr<TFReservarPoltrona> JanelaReservasLinha(QWidget* Dono, const alpModelo::TAlp& Alp,
                                                        const linhasAlp::TLinhaAlp& Linha);
// Runs the window whose OnGravar hands its rows to Linhas, then Recarregar on the newest line
// written (LinhaAtual when none was), also after a failure, whose error is the one raised. True
// when the window saved its rows.
bool ExecutarReservas(TFReservarPoltrona& Janela, const linhasAlp::TReservaLinhasAlp& Linhas, int LinhaAtual,
                      const std::function<void(int Linha_Id)>& Recarregar);

// ---- The limit discount

// The ellipsis of the limit discount's column on a line: the percentage asked, taken of the line's
// fare to cents, the line put in edit. Nothing for another column, without a line or on cancel.
std::optional<Currency> DescontoLimitePercentual(const TKyDBGrid& Grade, DataSet& Linhas);
// The limit rule on the current line's value: the value kept or set to 0, the rule's fare type, the
// refusal raised. The schedule dialog's current departure, when it has one, gives the sale date
// and the vehicle type.
void AplicarDescontoLimite(SqlConnection& Conexao, TKyZDataSet& Linhas, int Alp_Id, Currency Valor,
                           const TFConsHorarioDlg* Dialogo);

// ---- Reservations

// The question before a reservation with a discount is cancelled: false when the answer is No.
bool ConfirmarCancelamento(SqlConnection& Conexao, int Reserva_Id);
// Ticket management's transfer of the ticket, and Recarregar after, also when it failed.
void TransferirReserva(const TChavePassagem& Chave, const std::function<void()>& Recarregar);

// ---- Issued tickets

// A ticket linked through the ticket dialog: its row appended to Emitidas with its line, ticket and
// voucher, and posted (dropped when the post fails). False when the dialog was cancelled.
bool VincularPassagem(TKyZDataSet& Emitidas, int Alp_Id);

} // namespace paginaLinhasAlp
