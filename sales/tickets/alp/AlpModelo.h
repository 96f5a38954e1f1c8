#pragma once

// The agency voucher (ALP) as every voucher screen, the query and the confirmation read it, each
// rule written once: the derived values as SQL expressions any statement over Alp can select, the
// one reader of a voucher's state, the shared change guard, the validity, the number, the explicit
// audit rows and the deletion of a pending voucher.
//
//     // a master dataset's field origins, or the query's columns
//     meta.AddField("TotalPassagens", alpModelo::SqlTotalPassagens("Alp"), ftCurrency, ffReadOnly);
//     // a check and the write it guards, in one transaction
//     SqlTransaction tx(DM->Connection);
//     const alpModelo::TAlp alp = alpModelo::LerAlp(DM->Connection, id, alpModelo::Bloquear);
//     alpModelo::VerificarAlteracao(alp);

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <optional>

class SqlConnection;

namespace alpModelo {

// The voucher kinds (Tipo).
inline const QString TipoAgencia = QStringLiteral("Agência");
inline const QString TipoRemessa = QStringLiteral("Remessa");
inline const QString TipoInternet = QStringLiteral("Internet");
inline const QString TipoRequisitada = QStringLiteral("Requisitada");
inline const QString TipoTelevenda = QStringLiteral("Televenda");

// The refusals the voucher operations share.
inline const QString SRequisitada = QStringLiteral("ALP Requisitada! Operação permitida somente no Tramela PDV!");
inline const QString SDevolvida = QStringLiteral("Esta Alp já foi devolvida, não é possível ser alterada.");
inline const QString SConfirmada = QStringLiteral("Esta Alp já foi confirmada, não é possível ser alterada.");
// The same refusals of a tele-sale.
inline const QString STelevendaDevolvida =
    QStringLiteral("Esta Televenda já foi devolvida, não é possível ser alterada.");
inline const QString STelevendaConfirmada =
    QStringLiteral("Esta Televenda já foi confirmada, não é possível ser alterada.");
inline const QString SDesmarcarReservas =
    QStringLiteral("É necessário desmarcar a(s) reserva(s) desta alp antes de exclui-la");
inline const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");

// ---- Derived values: SQL expressions over the voucher row under the alias Alp (or the line row
// under the alias Linha), each a scalar subquery that reads the voucher's own rows by key. Nulls
// count as 0 in every sum.

// A line's add-ons per ticket (the sum of its AlpPassagemAdicional values).
QString SqlAdicional(const QString& Linha = QStringLiteral("AlpPassagem"));
// A line's discount per ticket of one kind ("Recurso", "Efetivo", "Limite"), and the fare type of
// its "Limite" row (NULL without one).
QString SqlDesconto(const QString& Linha, const QString& Tipo);
QString SqlDescontoRecurso(const QString& Linha = QStringLiteral("AlpPassagem"));
QString SqlDescontoEfetivo(const QString& Linha = QStringLiteral("AlpPassagem"));
QString SqlDescontoLimite(const QString& Linha = QStringLiteral("AlpPassagem"));
QString SqlDescontoLimiteTipo(const QString& Linha = QStringLiteral("AlpPassagem"));
// The short name of the company that runs the line of the line's trip (NULL without a trip).
QString SqlEmpresa(const QString& Linha = QStringLiteral("AlpPassagem"));
// The id of the line's TotalBus row, and of its first web credit (NULL without one).
QString SqlTotalBus(const QString& Linha = QStringLiteral("AlpPassagem"));
QString SqlExistePessoaCredito(const QString& Linha = QStringLiteral("AlpPassagem"));
// The line's total: (fare + insurance + add-ons + boarding fee - the three discounts) x tickets.
QString SqlTotalLinha(const QString& Linha = QStringLiteral("AlpPassagem"));
// The line's tickets not yet issued: its quantity less its issued tickets still in situation "N".
QString SqlQuantidadePendente(const QString& Linha = QStringLiteral("AlpPassagem"));
// 1 while the line still waits for tickets; only lines of vouchers of kind "Agência" or "Internet"
// are counted this way (Alp is the line's voucher row).
QString SqlLinhaPendente(const QString& Alp, const QString& Linha);

// The tickets' total: for every line, tickets x (fare + insurance + boarding fee + add-ons - all its
// discounts); rounded to cents (halves away from zero) for an elderly voucher; 0 without lines.
QString SqlTotalPassagens(const QString& Alp = QStringLiteral("Alp"));
// The voucher's total on the agency screen: cash + tickets + expense - discount.
QString SqlTotal(const QString& Alp = QStringLiteral("Alp"));
// The number of its lines.
QString SqlQtdItinerario(const QString& Alp = QStringLiteral("Alp"));
// "SIM" when any line has a web credit, else "NÃO".
QString SqlEstornoSite(const QString& Alp = QStringLiteral("Alp"));
// The newest web check-in of its lines (NULL without one).
QString SqlCheckin(const QString& Alp = QStringLiteral("Alp"));
// The operation date of its refund (NULL when not refunded).
QString SqlDevolucaoDataOperacao(const QString& Alp = QStringLiteral("Alp"));
// Reservations of its lines whose ticket still holds the seat (situation "N").
QString SqlReservas(const QString& Alp = QStringLiteral("Alp"));

// ---- The state of one voucher

// The derived state of the voucher's life cycle; Devolvida wins over the confirmation flag.
enum class TSituacao { Pendente, Confirmada, Devolvida };

struct TAlp {
    bool Existe = false;
    int Id = 0;
    QString Tipo;
    QString Emissor;
    bool Informatizada = true;
    std::optional<int> Numero;
    bool Idoso = false;
    bool Confirmada = false;
    TDateTime DataOperacao;
    TDateTime DataRegistro;
    TDateTime HoraRegistro;
    TDateTime DataValidade;
    TDateTime DataCaixa; // zero: not in a cash closing
    bool Contestada = false;
    int AgenciaEmitente_Id = 0;
    QString AgenciaEmitente_Codigo;
    int AgenciaDestino_Id = 0;
    QString AgenciaDestino_Codigo;
    int AgenteEmitente_Id = 0;
    Currency ValorDinheiro;
    Currency ValorDespesa;
    Currency ValorDesconto;
    Currency TotalPassagens;
    Currency Total;
    int QtdItinerario = 0;
    bool Devolvida = false;
    TDateTime Devolucao_DataOperacao;
    bool ComContraPartida = false;
    bool TemAlpManual = false;
    bool EstornoSite = false;
    int Reservas = 0;

    TSituacao Situacao() const;
    bool Pendente() const { return Situacao() == TSituacao::Pendente; }
    bool Requisitada() const;
    bool Televenda() const;
    bool NoCaixa() const { return !DataCaixa.isZero(); }
    // The validity day has passed at that moment (a moment on the day itself after midnight counts).
    bool Vencida(TDateTime Momento) const;
};

// How the reader takes the row: a plain read, or under a row lock held until the caller's
// transaction ends (so that a check and the write it guards see the same voucher).
enum TLeitura { SemBloqueio, Bloquear };

// The voucher as the database holds it now; Existe false when there is no such voucher.
TAlp LerAlp(SqlConnection& Conexao, int Alp_Id, TLeitura Leitura = SemBloqueio);

// ---- Guards

// "ALP Requisitada! ..." for a requisitioned voucher.
void VerificarRequisitada(const TAlp& Alp);
// The refusal of a refunded voucher, in the tele-sale's words for a tele-sale.
const QString& TextoDevolvida(const TAlp& Alp);
// The shared change guard: refunded, then confirmed, refused (in the tele-sale's words for a
// tele-sale); skipped for a user holding the right "Permite fazer reserva televenda.". The second
// form reads the voucher again first.
void VerificarAlteracao(const TAlp& Alp);
void VerificarAlteracao(SqlConnection& Conexao, int Alp_Id);

// ---- Validity

// The validity of a new voucher: its operation date plus parameter "PrazoValidadeALP" days.
TDateTime DataValidadeInicial(SqlConnection& Conexao, TDateTime DataOperacao);
// The push after a confirmation: when the latest local departure date of the lines' trips lies
// more than "PrazoValidadeALP" days after now, the validity becomes that date + 1. True when it
// was pushed.
bool EmpurrarValidade(SqlConnection& Conexao, int Alp_Id);

// ---- Number

// The voucher's number: the one it keeps, or at its first confirmation the greatest number of any
// numbered voucher of its kind plus one (0 for the first), taken under the lock of the kind's
// series inside the caller's transaction (one of its own without one), so that two confirmations
// never share a number and a voucher set back to pending never lends its own.
int Numerar(SqlConnection& Conexao, int Alp_Id);

// ---- Audit rows written by hand, on the caller's connection inside its transaction

// Before a plain DELETE: one "Exclusão" row of entity "ALP" for every row that Ids selects (one
// column named Id), keyed by the voucher, valued by the row's id, attribute Tabela + ".Id".
void AuditarExclusao(SqlConnection& Conexao, int Alp_Id, const QString& Tabela, const QString& Ids,
                     const SqlBinds& Binds = {});
// The contest: "Alteração" of "Contestada" to "SIM".
void AuditarContestacao(SqlConnection& Conexao, int Alp_Id);

// ---- Deletion of a pending voucher

// The refusals, in order: requisitioned, refunded, confirmed, reservations still held.
void VerificarExclusao(const TAlp& Alp);
// Re-reads the voucher under lock, refuses as above and deletes its lines with their child rows
// and its manual-form row, each deletion with its audit rows; with ExcluirAlp the voucher row too.
// One transaction (the caller's when one is open).
void Excluir(SqlConnection& Conexao, int Alp_Id, bool ExcluirAlp = true);

} // namespace alpModelo
