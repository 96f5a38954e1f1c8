/*
 * Loads one reservation with the names of its sections, decides whether it may be cancelled and
 * cancels it. Carregar fills m_reserva, and the other methods read that row, so it has to run
 * first; the rights check and the cancel do not test for a missing row themselves. The cancel does
 * not rely on the loaded situation but tests it again in the database, inside the transaction that
 * also holds the history entry.
 */
#include "CancelamentoReserva.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "HistoricoPassagem.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlTransaction.h"

namespace dialogosPassagem {

namespace {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SOutraAgencia = QStringLiteral("Não é permitido cancelar reserva de outra agência.");
const QString SAgenciaWeb = QStringLiteral("Não é permitido cancelar reserva da agência web.");
const QString SOperacaoCancelamento = QStringLiteral("Cancelamento de reserva");

// Code and name of a section, empty when the section is not found.
QString secc(const char* coluna, const char* alias)
{
    // For "CodOrig" and "Origem" this yields IF(Origem.Id IS NULL, '', CONCAT(Passagem.CodOrig, '
    // - ', Origem.Nome)). The alias must match one of the joins in the query.
    return QStringLiteral("IF(%2.Id IS NULL, '', CONCAT(Passagem.%1, ' - ', %2.Nome))")
        .arg(QLatin1String(coluna), QLatin1String(alias));
}

} // namespace

TCancelamentoReserva::TCancelamentoReserva() = default;
TCancelamentoReserva::~TCancelamentoReserva() = default;

void TCancelamentoReserva::Carregar(const TChavePassagem& Chave)
{
    // The sections come through left joins, so an unknown code does not hide the reservation. The
    // agency keeps its code even without a name, because CONCAT would give null if Nome were not
    // replaced by ''.
    m_reserva = KyOpenQuery(DM->Connection,
                            QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.Modelo, Passagem.Serie,
               %1 AS Origem, %2 AS Destino, %3 AS Embarque, %4 AS Desembarque,
               Passagem.NomePass AS Passageiro_Nome, Passagem.Fone AS Passageiro_Telefone,
               Passagem.NumDoc AS Passageiro_Identidade, Passagem.OrgExp AS Passageiro_OrgaoExpedidor,
               Passagem.CodAgExt AS Agencia_Codigo,
               CONCAT(Passagem.CodAgExt, ' - ', IFNULL(Agencia.Nome, '')) AS Agencia,
               Passagem.Poltrona,
               CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' ELSE Passagem.SitBilh END
                   AS Situacao,
               Passagem.CodLin AS Linha, TIMESTAMP(Passagem.Saida, Passagem.HorInic) AS DataHoraSaida,
               IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Sentido,
               TIMESTAMP(Passagem.Viagem, Passagem.HorPart) AS DataHoraExpira
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
         WHERE Passagem.Codigo = :Codigo
           AND Passagem.Modelo = :Modelo
           AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete)")
                                .arg(secc("CodOrig", "Origem"), secc("CodDes", "Destino"), secc("CodEmb", "Embarque"),
                                     secc("Desemb", "Desembarque")),
                            Chave.Binds());
    // In this format "nn" stands for minutes, since "mm" is the month.
    for (const char* c : {"DataHoraSaida", "DataHoraExpira"})
        m_reserva->FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // The empty query stays in m_reserva after the error, and PodeConfirmar then answers false.
    if (m_reserva->IsEmpty())
        RaiseError(SNenhumRegistro);
}

bool TCancelamentoReserva::PodeConfirmar() const
{
    // "Normal" is what the query makes of SitBilh 'N'; 'C' becomes "Cancelada" and other codes
    // come through unchanged, so those rows cannot be confirmed.
    return m_reserva && m_reserva->Active() && !m_reserva->IsEmpty()
           && m_reserva->FieldByName("Situacao").AsString().compare(QStringLiteral("Normal"), Qt::CaseInsensitive) == 0;
}

void TCancelamentoReserva::VerificarDireitos(const TDireitosCancelamento& Direitos, const QString& Seccionamento_Codigo,
                                             const QString& AgenciaWEB) const
{
    const QString agencia = m_reserva->FieldByName("Agencia_Codigo").AsString();
    // With agency "010" and section "020", the first right decides. The web check below applies
    // even when the section is the web agency itself.
    if (!Direitos.OutraAgencia && agencia != Seccionamento_Codigo)
        RaiseError(SOutraAgencia);
    if (agencia == AgenciaWEB && !Direitos.Web)
        RaiseError(SAgenciaWeb);
}

void TCancelamentoReserva::Cancelar()
{
    const int id = m_reserva->FieldByName("Id").AsInteger();
    // An error before commit, in the update or in the history, leaves the transaction uncommitted,
    // so the situation does not change without its history text.
    SqlTransaction tx(DM->Connection);
    // Only a reservation still open: a transfer may have substituted it since it was loaded.
    if (KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = :Id AND SitBilh = 'N'"),
                  {{"Id", id}})
        == 0)
        RaiseError(SNenhumRegistro);
    // The time comes from the database server, so the workstation's clock does not affect the
    // history.
    const TDateTime servidor = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    DM->GravarHistoricoPassagem(id, THistoricoPassagem::DaSessao(SOperacaoCancelamento, servidor).Texto());
    tx.commit();
}

} // namespace dialogosPassagem
