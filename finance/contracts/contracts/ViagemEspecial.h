#pragma once

// The charter-trip contract's rules, apart from its screen: a trip's value by its kilometres, the
// distance between two localities by the routes that stop at their bus stations, the contract's
// total from its trips, the section's pending charter contracts (which bar a new one), the
// approval's own checks, the finalisation of a pending contract and the cash date. Each write
// runs in one transaction (the caller's when one is open) with its checks under a lock inside it.

#include "Currency.h"
#include "KyZQuery.h"
#include "Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>
#include <vector>

class SqlConnection;

inline const QString SMsgContratoSemViagens = QStringLiteral("Este contrato não possui viagens.");
inline const QString SMsgCortesiaSemResponsavel =
    QStringLiteral("Contrato cortesia necessita da aprovação de um responsável. Verifique!");
inline const QString SMsgContratosPendentesNovo =
    QStringLiteral("Não será possível fazer novos contratos enquanto existirem contratos pendentes.");

// Km × the value per km at 4 decimals, doubled for a round trip; 0 in a courtesy charter.
Currency ValorViagemEspecial(Currency Km, Currency ValorKm, bool IdaVolta, bool Cortesia);

// The largest distance between a bus-station stop of the origin locality and one of the
// destination's on one route (the difference of their route kilometres); 0 when no route links
// them.
Currency DistanciaLocalidades(SqlConnection& Conexao, int Localidade_Id_Origem, int Localidade_Id_Destino);

// The contract's total written as the sum of its trips' values; the total.
Currency RecalcularTotalViagemEspecial(SqlConnection& Conexao, int Contrato_Id);

struct TContratoViagemPendente {
    int Id = 0;
    QString Numero;
    QDate Emissao;
    QString Cliente;
    Currency Total;
};
// The pending charter contracts the section is responsible for, by client name: Id, Numero,
// Emissao, Cliente, Total.
std::unique_ptr<TKyZReadOnlyQuery> AbrirContratosViagemPendentes(SqlConnection& Conexao, int Seccionamento_Id);
std::vector<TContratoViagemPendente> ContratosViagemPendentes(SqlConnection& Conexao, int Seccionamento_Id);
// A new charter contract of the section is refused while it has a pending one.
void VerificarNovoContratoViagem(SqlConnection& Conexao, int Seccionamento_Id);

// The charter's checks before the approval, under the contract's lock in the caller's
// transaction: at least one trip, a courtesy with its authorising employee, the titles adding up
// to the total (both to 2 decimals).
void VerificarAprovacaoViagemEspecial(SqlConnection& Conexao, int Contrato_Id);
// The contract's inactive titles made active; the ids of its active titles, for the hand-over.
QList<int> AtivarTitulosContrato(SqlConnection& Conexao, int Contrato_Id);

// The charter's titles may leave the finance system: none of them paid ("Foram encontrados
// registros de pagamento ...") and, with BoletoEnviado, no bank slip already sent in a remittance.
void VerificarTitulosViagemEspecial(SqlConnection& Conexao, int Contrato_Id, bool BoletoEnviado);
// "Aprovado" → "Cancelado" (the contract's cancellation with its reason), refused with paid
// titles, its active titles made inactive: their ids, for their withdrawal after the commit.
QList<int> CancelarContViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo);
// "Aprovado" → "Pendente", refused with paid titles or slips sent; the titles stay active: their
// ids, for their withdrawal after the commit.
QList<int> VoltarPendenteContViagemEspecial(SqlConnection& Conexao, int Contrato_Id);
// "Pendente" → "Finalizado" with the note "dd/mm/yyyy Contrato finalizado - <reason>" before the
// former notes: refused with paid titles and with bank slips sent in a remittance; the titles it
// deactivated, for their withdrawal from the finance system after the commit.
QList<int> FinalizarContViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo,
                                       const QDate& Hoje);

// The contract's cash date (null empties it), audited.
void AlterarDataCaixaContrato(SqlConnection& Conexao, int Contrato_Id, const Variant& Data);

// One trip of the charter, as the trip dialog edits it (ids 0 for none).
struct TViagemEspecialViagem {
    int Id = 0;
    int TipoVeiculo_Id = 0;
    int Poltronas = 0;
    int AnoFabricacao = 0;
    bool Disposicao = false;
    int Localidade_Id_Origem = 0;
    QString DescricaoOrigem;
    QString ViaIda;
    QDate DataViagem;
    QTime HorarioIda;
    bool IdaVolta = false;
    int Localidade_Id_Destino = 0;
    QString DescricaoDestino;
    QString ViaVolta;
    QDate DataVolta;
    QTime HorarioVolta;
    int Localidade_Id_Intermediaria = 0;
    Currency Km;
    Currency Valor;
};
TViagemEspecialViagem LerViagemEspecial(SqlConnection& Conexao, int Viagem_Id);
// The trip written into the pending contract's charter row (created when it has none), situation
// "Pendente", and the contract's total recomputed; the trip's id.
int GravarViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const TViagemEspecialViagem& Viagem);
// The trip of the pending contract deleted and the total recomputed.
void ExcluirViagemEspecial(SqlConnection& Conexao, int Contrato_Id, int Viagem_Id);
