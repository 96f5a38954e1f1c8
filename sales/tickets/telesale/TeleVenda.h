#pragma once

// The tele-sale (an ALP of kind "Televenda") apart from its screen: its own change guard, the
// delete of a pending tele-sale with its lines, the person who collects the tickets (a registered
// person, by CPF), the credit limit of parameter "ValorLimiteTelevenda", the contest, the client's
// e-mail, the deletion of a line and the stored reports it prints (149, 150, 151). The model,
// the derived values, the client's rules and the lines' engines are the agency voucher's
// (AlpModelo, VerificacaoAlp, LinhasAlp); this unit holds only where the tele-sale differs.
//
//     televenda::VerificarAlteracao(conexao, alp, linhaAtual);   // before any change of the screen
//     lblLimite->setText(televenda::AvisoLimite(televenda::TotalItinerarios(conexao, alp),
//                                               televenda::ValorLimite()));

#include "AlpModelo.h"
#include "Currency.h"
#include "uRegistros.h"

#include <QString>

class DataSet;
class Field;
class SqlConnection;
class TVerificacaoAlp;

namespace televenda {

inline const QString SBloqueadoPDV = QStringLiteral("Menu disponível somente no Tramela PDV!");
inline const QString SPassagemVinculada =
    QStringLiteral("Não é pessível excluir este itinerário. Existe passagem vinculada.");
inline const QString SDesmarcarReservas =
    QStringLiteral("É necessário desmarcar a(s) reserva(s) desta Televenda antes de exclui-la.");
inline const QString SExcluindoDados = QStringLiteral("Excluindo dados...");
inline const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
inline const QString SCpfInvalido = QStringLiteral("Número de CPF inválido: %s");
inline const QString SPerguntaCadastro = QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?");
inline const QString SLimiteExcedido = QStringLiteral("Valor limite de televenda excedido. Limite: R$ ");
inline const QString SNaoDevolvida = QStringLiteral("Esta Televenda não esta devolvida.");
inline const QString SJaContestada = QStringLiteral("Televenda já contestada!");
inline const QString SDesejaContestar = QStringLiteral("Deseja realmente contestar essa compra?");
inline const QString SFaltaRegistroPrincipal = QStringLiteral("Está faltando o registro principal.");
inline const QString SReservaVinculada =
    QStringLiteral("Existe reserva vinculada a este itinerário!\rAntes de excluí-lo, faça o cancelamento da reserva.");
inline const QString STituloConsHorario = QStringLiteral("Televenda :: Novo itinerário :: ");
inline const QString SEmissor = QStringLiteral("Dorvale");
inline const QString SParametroLimite = QStringLiteral("ValorLimiteTelevenda");

constexpr int RelatorioRecibo = 149;
constexpr int RelatorioHistorico = 150;
constexpr int RelatorioDevolucao = 151;

// ---- The change guard

// Refunded, then confirmed, refused in the tele-sale's words; then, given a line of it, a ticket
// issued against that line. Read from the database, never from a screen; no right skips it.
void VerificarAlteracao(const alpModelo::TAlp& Alp);
void VerificarAlteracao(SqlConnection& Conexao, int Alp_Id, int Linha_Id = 0);

// ---- Deleting a pending tele-sale

// Refunded, confirmed, then a reservation on any of its lines, refused.
void VerificarExclusao(const alpModelo::TAlp& Alp);
// Inside the delete's transaction: the tele-sale under its lock, the refusals again, then every
// line with its child rows (each deletion audited); the tele-sale row is the caller's.
void ExcluirItinerarios(SqlConnection& Conexao, int Alp_Id);

// ---- The collector: a registered person, by CPF

// The text handler of PessoaPassageiro_CPFCNPJ: empty clears the collector; a valid CPF finds the
// person (on an elderly tele-sale of the least age), or asks to register one (as an elderly person
// on an elderly tele-sale); nobody registered leaves the fields as they were, except on an elderly
// tele-sale, where a No clears them. True when a collector resulted (the screen then saves the
// record and reads it again). The hand-typed collector fields are cleared with every registered one.
bool ColetorCPFSetText(TVerificacaoAlp& Verificacao, DataSet& Mestre, const QString& Texto);
// The person the collector's search picked; on an elderly tele-sale the age check, which clears
// the collector again when it refuses.
void ColetorEscolhido(DataSet& Mestre, const TPessoa& Pessoa);
// The elderly age check of the CPF; a refusal clears the collector's CPF, id, name and telephone.
void VerificarIdadeIdoso(DataSet& Mestre, const QString& CPF);

// ---- Before the master is posted

// The guard for a tele-sale that exists, a blank collector CPF refused on its field (labelled as
// Rotulo), then the operation date and the two agencies.
void VerificarGravacao(DataSet& Mestre, const QString& RotuloColetor);

// ---- The credit limit

// Parameter "ValorLimiteTelevenda" of the logged-in section.
Currency ValorLimite();
// The sum of the lines' totals (0 without lines).
Currency TotalItinerarios(SqlConnection& Conexao, int Alp_Id);
// The warning of a total above the limit; empty at or below it.
QString AvisoLimite(Currency Total, Currency Limite);

// ---- Contest

// In one transaction under the tele-sale's lock: a contested one refused ("Televenda já
// contestada!"), else the flag set with its audit row. Nothing else changes: no ticket is
// cancelled.
void GravarContestacao(int Alp_Id);
// "Contestar compra": a contested tele-sale only told so; the question (default No), the write and
// the success box. True when written.
bool Contestar(int Alp_Id);

// ---- The client's e-mail

// Pessoa.eMail of the client set to the e-mail, bound; no client refused ("Está faltando o
// registro principal.").
void AtualizarEmailCliente(SqlConnection& Conexao, int Pessoa_Id, const QString& Email);

// ---- Prints (on the main connection)

// Report 149 with Alp_Id and the card receipt's lines, for a tele-sale that is there and confirmed.
void ImprimirRecibo(int Alp_Id);
// Report 150 with Alp_Id, under the same two conditions.
void ImprimirHistorico(int Alp_Id);
// Report 151 with Alp_Id, for a tele-sale that is there and refunded.
void ImprimirDevolucao(int Alp_Id);

// ---- The lines

// Its reservations whose ticket still holds its seat on a trip.
int ContarReservasAtivas(SqlConnection& Conexao, int Linha_Id);
// A reservation of the line whose ticket is still in situation "N" keeps the line: the screen
// tells the user instead of deleting.
bool LinhaComReservaNormal(SqlConnection& Conexao, int Linha_Id);
// The line's delete in one transaction under the tele-sale's lock: without the right "Exluir
// itinerário" of the tele-sale the silent abort, the guard with the line, then the shared delete
// of the line with its child rows, each audited.
void ExcluirItinerario(SqlConnection& Conexao, int Linha_Id);

} // namespace televenda
