/*
 * Guards what may be saved or deleted for the passengers of a contract's itineraries, by comparing
 * quantities promised with tickets already issued. The functions only read: deletion checks raise
 * an error, while VerificarPassageiro returns a reason that MensagemRecusaPassageiro turns into
 * text. The caller does the write itself, in the same transaction as the check.
 */
#include "PassageirosRequisitados.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PassagemRequisitada.h"
#include "Requisicoes.h"

void VerificarExclusaoItinerario(SqlConnection& Conexao, int Itinerario_Id)
{
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT IFNULL(Parcial, 0) AS Parcial,
               EXISTS (SELECT 1 FROM PassagemRequisitadaPassageiro p
                        WHERE p.PassagemRequisitadaItinerario_Id = PassagemRequisitadaItinerario.Id) AS ComPassageiros
          FROM PassagemRequisitadaItinerario
         WHERE Id = :Id)"),
                               {{"Id", Itinerario_Id}});
    if (q->IsEmpty())
        return;
    // Parcial at 0 or NULL marks a fixed itinerary, refused before its passengers are even
    // considered.
    if (q->FieldByName(QStringLiteral("Parcial")).AsInteger() == 0)
        RaiseError(SMsgItinerarioFixo);
    if (q->FieldByName(QStringLiteral("ComPassageiros")).AsInteger() != 0)
        RaiseError(SMsgExcluirPassageiros);
}

int PassagensEmitidasPassageiro(SqlConnection& Conexao, int Passageiro_Id)
{
    // An entry not saved yet has no id, so no ticket can point to it.
    if (Passageiro_Id <= 0)
        return 0;
    return KyScalar(Conexao,
                    QStringLiteral("SELECT COUNT(*) FROM PassagemTemp WHERE PassagemRequisitadaPassageiro_Id = :Id"),
                    {{"Id", Passageiro_Id}})
        .toInt();
}

int DisponivelItinerario(SqlConnection& Conexao, int Itinerario_Id, bool Bloquear)
{
    // Tickets issued to a passenger are not deducted, because that passenger's quantity already
    // covers them. With 10 in the itinerary, 2 tickets without passenger and passengers adding up
    // to 5, 3 remain.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT IFNULL(i.Quantidade, 0)
               - (SELECT COUNT(*) FROM PassagemTemp t
                   WHERE t.PassagemRequisitadaItinerario_Id = i.Id AND t.PassagemRequisitadaPassageiro_Id IS NULL)
               - IFNULL((SELECT SUM(p.Quantidade) FROM PassagemRequisitadaPassageiro p
                          WHERE p.PassagemRequisitadaItinerario_Id = i.Id), 0)
          FROM PassagemRequisitadaItinerario i
         WHERE i.Id = :Id)") + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", Itinerario_Id}})
        .toInt();
}

TVerificacaoPassageiro VerificarPassageiro(SqlConnection& Conexao, const TPassageiroGravado& P)
{
    TVerificacaoPassageiro v;
    if (P.Quantidade <= 0) {
        v.Recusa = TRecusaPassageiro::QuantidadeInvalida;
        return v;
    }
    // The row lock lasts only as long as the caller's transaction, so one must be open already.
    const int disponivel = DisponivelItinerario(Conexao, P.Itinerario_Id, true);
    if (P.Passageiro_Id > 0) {
        v.Emitidas = PassagensEmitidasPassageiro(Conexao, P.Passageiro_Id);
        if (v.Emitidas >= 1 && P.Nome.trimmed() != P.NomeAnterior.trimmed()) {
            v.Recusa = TRecusaPassageiro::NomeComEmissao;
            return v;
        }
        if (v.Emitidas >= 1 && P.Quantidade < v.Emitidas) {
            v.Recusa = TRecusaPassageiro::AbaixoDoEmitido;
            return v;
        }
    }
    // The stored quantities include the passenger's old one, so only the increase must fit: with 2
    // available, going from 3 to 5 passes and 6 is refused.
    if (disponivel < P.Quantidade - P.QuantidadeAnterior)
        v.Recusa = TRecusaPassageiro::SaldoInsuficiente;
    return v;
}

QString MensagemRecusaPassageiro(const TVerificacaoPassageiro& V, const QString& RotuloQuantidade)
{
    switch (V.Recusa) {
    case TRecusaPassageiro::QuantidadeInvalida: return Format(SMsgValorInvalido, {RotuloQuantidade});
    case TRecusaPassageiro::NomeComEmissao: return SMsgNaoAlterarNome + QLatin1Char('\r') + SMsgJaHouveEmissao;
    case TRecusaPassageiro::AbaixoDoEmitido:
        return Format(SMsgQuantidadeMinima, {V.Emitidas}) + QLatin1Char('\r') + SMsgJaHouveEmissao;
    case TRecusaPassageiro::SaldoInsuficiente: return SMsgSaldoInsuficiente;
    case TRecusaPassageiro::Nenhuma: break;
    }
    return QString();
}

void VerificarExclusaoPassageiro(SqlConnection& Conexao, int Passageiro_Id)
{
    if (PassagensEmitidasPassageiro(Conexao, Passageiro_Id) > 0)
        RaiseError(SMsgNaoPermitidoExcluir + QLatin1Char('\r') + SMsgJaHouveEmissao);
}
