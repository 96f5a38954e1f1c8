#pragma once

// The lines of an agency voucher and their seat reservations, without a widget: the state of one
// line, the checks of a new line's departure, the open line priced by the fare-and-discount search
// and written with its resource, discount and add-on rows in one transaction, the reserved lines
// the reservation save hands over row by row (and the line they replace), the limit discount, the
// line's delete and the end of a reservation's cancel. The agency screen only asks the user and
// wires these to its controls.
//
//     // an open line of the departure the schedule dialog chose
//     linhasAlp::VerificarPartidaLinha(conexao, alp, linhaAtual, partida);
//     const int linha = linhasAlp::CriarLinhaAberta(conexao, alp, quantidade, partida, categoria);
//     // reserved lines: the reservation window's OnGravar, inside its transaction
//     auto reservas = std::make_shared<linhasAlp::TReservaLinhasAlp>(alp);
//     janela->OnGravar = [reservas](QObject*, int id, int viagem, const QString& e, const QString& d) {
//         reservas->Gravar(id, viagem, e, d); };

#include "AlpModelo.h"
#include "Currency.h"
#include "DateTime.h"
#include "uRegistros.h"

#include <QList>
#include <QString>

#include <vector>

class SqlConnection;
class TKyClientDataSet;

namespace linhasAlp {

// ---- The texts of the lines page

inline const QString SDevolvido = QStringLiteral("Este registro já foi devolvido");
inline const QString SConfirmado = QStringLiteral("Este registro já foi confirmado.");
inline const QString SReservarPoltrona = QStringLiteral("Deseja reservar poltrona?");
inline const QString STituloConsHorario = QStringLiteral("ALP :: Novo itinerário :: ");
inline const QString SNovoItinerario = QStringLiteral("Novo itinerário");
inline const QString SQuantidade = QStringLiteral("Quantidade de passagem");
inline const QString SConexaoAberta =
    QStringLiteral("Conexão de horário somente com \"Reserva de poltrona\"\rEm breve este recurso estará disponível!");
inline const QString SSelecioneCategoria = QStringLiteral("Selecione a categoria para emissão em aberto");
inline const QString SCategoriaInvalida = QStringLiteral("Você deve selecionar uma categoria válida!");
inline const QString SMultiEmpresa =
    QStringLiteral("Não é possível mais emitir ALP multi-empresa!\rFavor emitir passagens da mesma empresa!\r");
inline const QString SItinerarioExiste = QStringLiteral(
    "Itinerário já existe!\r\rObs.: Ao informar um itinerário é preciso colocar a \rquantidade necessária para não "
    "repetir o itinerário novamente na mesma ALP.");
inline const QString SCreditoReservas =
    QStringLiteral("Existe um crédito realizado no site para este itinerário.\rNão é possível fazer reservas!");
inline const QString SCreditoAlterar =
    QStringLiteral("Existe um crédito realizado no site para este itinerário.\rNão é possível alterar ou excluir!");
inline const QString SDefinirItinerario = QStringLiteral("É obrigatório definir o itinerário.");
inline const QString STodasReservas =
    QStringLiteral("Já foram feitas todas as reservas para o itinerário selecionado.");
inline const QString SDescontoReserva = QStringLiteral(
    "Atenção: Existe um desconto na reserva selecionada! \rSe cancelar a reserva você perderá esse desconto!\rDeseja "
    "cancelar mesmo assim?");
inline const QString SBPeEmitido =
    QStringLiteral("Não é possível cancelar a reserva.\rReserva já emitida o BP-e via site.");
inline const QString SCheckin = QStringLiteral("Existe check-in neste itinerário. Não é permitido excluir.");
inline const QString SCancelarReservaAntes =
    QStringLiteral("Para excluir esta passagem é necessário cancelar a reserva da mesma");
inline const QString SReservaVinculada = QStringLiteral(
    "Existe reserva vinculada a este itinerário, ao continuar a reserva será excluída.\rDeseja continuar?");
inline const QString STotalBus =
    QStringLiteral("Não é possível excluir este itinerário, pois se trata de uma ALP \"TotalBus\"");
inline const QString SSemRegraLimite =
    QStringLiteral("Não foi encontrada nenhuma regra de desconto para esse itinerário.");
inline const QString SLimiteExcedido = QStringLiteral("Desconto maior que o limite permitido.");
inline const QString SAlterarTarifa = QStringLiteral("Deseja alterar a tarifa?");
inline const QString SInformeTarifa = QStringLiteral("Informe a tarifa");
inline const QString SCreditoLegenda = QStringLiteral("Crédito realizado no site para este itinerário");
inline const QString SCreditoTitulo = QStringLiteral("Informações do crédito gerado para o cliente");
inline const QString SCreditoSite = QStringLiteral("Evento realizado através do site ");

// ---- One line as the database holds it

struct TLinhaAlp {
    bool Existe = false;
    int Id = 0;
    int Alp_Id = 0;
    int Quantidade = 0;
    int Viagem_Id = 0;
    // The short name of the company of the line's trip; empty without a trip.
    QString Empresa;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    Currency Tarifa;
    bool Credito = false;  // a web credit was given for it
    bool TotalBus = false; // it came from the TotalBus platform
    int Checkins = 0;
    bool BPe = false;        // a BP-e row of the web site
    bool BPeEmitido = false; // one of them authorised to issue (BPeEmitirAutorizacao = 1)
    int Reservas = 0;        // its reservation rows
    int ReservasVivas = 0;   // those whose ticket still holds the seat on a trip
    int ReservasNormais = 0; // those whose ticket is still in situation "N"
    // The category of the ticket of its newest live reservation; empty without one.
    QString CategoriaReserva;
};

// The line with that id (Existe false when there is none); Bloquear takes its row lock until the
// caller's transaction ends.
TLinhaAlp LerLinha(SqlConnection& Conexao, int Linha_Id, alpModelo::TLeitura Leitura = alpModelo::SemBloqueio);

// The rights over a voucher's lines by its kind: "Incluir itinerário" and "Excluir itinerário" of the
// agency voucher, or those of the tele-sale.
QString DireitoIncluirItinerario(const alpModelo::TAlp& Alp);
QString DireitoExcluirItinerario(const alpModelo::TAlp& Alp);

// ---- A new line

// A voucher that takes a new line: it exists ("Nenhum registro encontrado."), is not refunded
// ("Este registro já foi devolvido") nor confirmed ("Este registro já foi confirmado."), whatever
// the user's rights. The voucher as read.
alpModelo::TAlp VerificarAlpAberta(SqlConnection& Conexao, int Alp_Id,
                                   alpModelo::TLeitura Leitura = alpModelo::SemBloqueio);

// The departure the schedule dialog chose and the stretch typed in it.
struct TPartidaLinha {
    int Viagem_Id = 0;
    int Conexao_Id = 0;
    QString Linha_Codigo;
    QString Sentido; // "Ida" or "Volta"
    TDateTime DataHoraSaida;
    QString Empresa_Nome;
    QString Categoria_Codigo;
    // The vehicle categories of the departure, comma-separated.
    QString CategoriaZVD_Lista;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
};

// The schedule's sale checks of the chosen departure on the server's date (no seat, no fare, no
// restriction), then the line's resource between its origin and destination: the whole check of a
// tele-sale's departure, part of an agency voucher's.
void VerificarHorarioPartida(SqlConnection& Conexao, const TPartidaLinha& Partida);

// The checks of the chosen departure before the dialog closes, in order: one company per voucher
// (against the trip of the line LinhaAtual_Id, when it has one), the schedule's sale checks on the
// server's date, no second line of the voucher with the same origin and destination, and the
// line's resource between the origin and the destination. Each refusal raises its message.
void VerificarPartidaLinha(SqlConnection& Conexao, int Alp_Id, int LinhaAtual_Id, const TPartidaLinha& Partida);

// The departure's categories: its list when it has two or more, else the one category (the seat
// map's when given, else the departure's).
QStringList CategoriasPartida(const TPartidaLinha& Partida, const QString& CategoriaMapa);

// The table the category choice shows: one row per category with the fare parts its search gives
// for the voucher (EPadrao, Categoria_Codigo, TipoVeiculo, Tarifa, Seguro, Balsa, Pedagio,
// TaxaEmbarque, SubTotal, DescontoRecurso, DescontoEfetivo, DescontoEfetivoID, Total).
void PreencherCategorias(TKyClientDataSet& Tabela, const alpModelo::TAlp& Alp, const TPartidaLinha& Partida,
                         const QStringList& Categorias);

// The fare search of an open line of the departure in that category for the voucher.
TTarifaDesconto TarifaLinhaAberta(const alpModelo::TAlp& Alp, const TPartidaLinha& Partida, const QString& Categoria);

// A line to write, with its child rows.
struct TDescontoLinha {
    QString Tipo;
    QString TipoTarifa;
    Currency Valor;
};
struct TAdicionalLinha {
    int TipoAdicionalTarifa_Id = 0;
    Currency Valor;
};
struct TLinhaNova {
    int Alp_Id = 0;
    int Quantidade = 1;
    int Origem_Id = 0;
    int Destino_Id = 0;
    int Embarque_Id = 0;
    int Desembarque_Id = 0;
    int Viagem_Id = 0;
    Currency Tarifa;
    Currency Seguro;
    Currency TaxaEmbarque;
    std::vector<TDescontoLinha> Descontos;
    std::vector<TAdicionalLinha> Adicionais;
    // The reservation the line holds (0: an open line).
    int Reserva_Id = 0;
};

// The prices of an open line: the real fare; the resource discount ("Recurso", "Cheia") and the
// effective one only on a voucher that is not elderly-partial; every add-on of the search.
TLinhaNova PrecificarLinhaAberta(const TTarifaDesconto& Tarifa, bool Idoso);
// The prices of a reserved seat's line: the searched fare (for an elderly-partial voucher its half,
// as the reservation stores it), the resource discount also when elderly, the effective one and the
// real fare only when not; every add-on.
TLinhaNova PrecificarLinhaReservada(const TTarifaDesconto& Tarifa, bool Idoso);

// Writes the line with its resource, discount and add-on rows and its reservation's link, in one
// transaction (the caller's when one is open), audited as the line dataset audits its fields. Without
// the right to add lines of the voucher's kind nothing is written (the silent abort). The new line's id.
int GravarLinha(SqlConnection& Conexao, const TLinhaNova& Linha);

// The open line: the voucher read again under its lock and refused as VerificarAlpAberta says, the
// section ids of the stretch, the fare search and the line written, all in one transaction.
int CriarLinhaAberta(SqlConnection& Conexao, int Alp_Id, int Quantidade, const TPartidaLinha& Partida,
                     const QString& Categoria);

// More seats for a line: there is one ("É obrigatório definir o itinerário.") and its live
// reservations leave room ("Já foram feitas todas as reservas para o itinerário selecionado.").
void VerificarMaisReservas(const TLinhaAlp& Linha);

// The reserved lines: one line of one ticket for every reservation the reservation save writes,
// called by it inside its transaction (so that a failure leaves neither the reservations nor the
// lines). Given a line to replace, the first reservation of the save removes it with its check-ins,
// BP-e rows, reservation links, passengers, resource, discount and add-on rows, each deletion with
// its audit rows, its open check-in and its BP-e row carried over to the newest line; a save that
// fails keeps it.
class TReservaLinhasAlp {
public:
    explicit TReservaLinhasAlp(int Alp_Id, int LinhaSubstituida_Id = 0);

    // The reservation save's hand-over of one reservation row (the connection's trip and stretch
    // when it is one).
    void Gravar(int Reserva_Id, int ConexaoViagem_Id, const QString& ConexaoEmbarque,
                const QString& ConexaoDesembarque);

    // The lines written by the last save, oldest first.
    const QList<int>& Linhas() const { return FLinhas; }

private:
    void substituir(SqlConnection& Conexao, int Nova);

    int FAlp_Id = 0;
    int FLinhaSubstituida_Id = 0;
    QList<int> FLinhas;
    // The check-in and BP-e rows carried from the replaced line, on the newest line.
    int FCheckin_Id = 0;
    int FBPe_Id = 0;
};

// ---- The limit discount

struct TConsultaLimite {
    int Alp_Id = 0;
    int Viagem_Id = 0; // the line's trip; 0 takes the departure below
    Currency Tarifa;
    Currency Valor; // the limit discount asked
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    // The schedule dialog's current departure: its line, direction, departure, boarding moment and
    // category (empty or zero when it has none).
    QString Linha_Codigo;
    QString Sentido;
    TDateTime DataHoraSaida;
    TDateTime DataHoraViagem;
    QString Categoria_Codigo;
};

// The limit rule's verdict on a line's limit discount: the value to keep (the asked value to cents,
// or 0 when refused), the rule's fare type (empty without a rule) and the refusal's message (empty
// when accepted). The allowed value is the rule's percentage of the fare to cents; the asked value
// is compared to cents.
struct TLimiteLinha {
    Currency Valor;
    QString TipoTarifa;
    QString Recusa;
};
TLimiteLinha VerificarDescontoLimite(SqlConnection& Conexao, const TConsultaLimite& Consulta);

// The line's "Limite" row follows the value: inserted or updated above 0, deleted otherwise. In the
// caller's transaction (the line's post).
void GravarDescontoLimite(SqlConnection& Conexao, int Linha_Id, Currency Valor, const QString& TipoTarifa);
// The line's boarding and alighting: its resource row updated, or inserted when it has none.
void GravarRecursoLinha(SqlConnection& Conexao, int Linha_Id, int Embarque_Id, int Desembarque_Id);

// ---- Deleting a line

// The refusals before a line's delete is asked: a web credit, the shared change guard, a check-in,
// a reservation still holding its seat. True when reservation rows are linked (the user is asked
// before they go with the line).
bool VerificarExclusaoLinha(SqlConnection& Conexao, int Linha_Id);

// The line's delete with its reservation links, passengers, resource, discount, add-on and BP-e
// rows, in one transaction under the voucher's lock: a requisitioned voucher refused, without the
// right to delete lines of the voucher's kind the silent abort, the shared change guard, a TotalBus line and an issued
// BP-e refused. Each deletion writes its audit rows, the line's as "AlpPassagem.Id".
void ExcluirLinhaAlp(SqlConnection& Conexao, int Linha_Id);

// ---- A reservation's cancel

// The legacy discount items of the reservation's ticket hold a row.
bool ReservaComDesconto(SqlConnection& Conexao, int Reserva_Id);
// A line whose web BP-e was authorised to issue keeps its reservation.
void VerificarCancelamentoReserva(SqlConnection& Conexao, int Linha_Id);
// After the reservation was cancelled: the line's BP-e and check-in rows deleted, with their audit
// rows, in one transaction.
void ConcluirCancelamentoReserva(SqlConnection& Conexao, int Linha_Id);

// ---- Credit details

// The line's web credits, newest first, into Tabela: Tipo, Valor, DataHoraRegistro, Mensagem,
// DataValidade and Utilizado ("SIM"/"NÃO"), labelled for the selection window.
void PreencherCreditos(SqlConnection& Conexao, int Linha_Id, TKyClientDataSet& Tabela);

} // namespace linhasAlp
