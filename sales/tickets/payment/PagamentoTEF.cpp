/*
 * Drives the card-terminal program for vouchers and tele-sales and judges its success by database
 * rows alone: nothing SistemaTEF::Executar might return is looked at. Control runs from an
 * operation text to the program, then to a locking read, then to an error when the expected row is
 * absent. KyReconnectOnce wraps the reads and not the program call, so a lost connection repeats a
 * query without starting a second payment or refund. DaSessao fills the refund's data, which
 * DevolverTelevenda later turns into text.
 */
#include "PagamentoTEF.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"

namespace PagamentoTEF {

// The checks after the program are locking reads: a caller whose transaction took its snapshot
// before the program committed still sees the program's rows. A connection lost while the program
// ran (or after) is opened again once: what the program wrote is read there.

TDevolucaoTelevenda TDevolucaoTelevenda::DaSessao(int Alp_Id, const QString& Motivo)
{
    TKySession& s = GetSession();
    return {.Alp_Id = Alp_Id,
            .Usuario_Id = s.GetAsInteger("Usuario_Id"),
            .Funcionario_Id = s.GetAsInteger("Funcionario_Id"),
            .Seccionamento_Id = s.GetAsInteger("Seccionamento_Id"),
            .Motivo = Motivo};
}

QString OperacaoAlp(int Alp_Id)
{
    // Alp_Id 123 gives "ALP123", with no separator between the prefix and the id.
    return QStringLiteral("ALP") + QString::number(Alp_Id);
}

QString OperacaoConfirmacaoTelevenda(int Alp_Id)
{
    return QStringLiteral("Televenda;Confirmação;") + QString::number(Alp_Id);
}

QString OperacaoDevolucaoTelevenda(const TDevolucaoTelevenda& Devolucao, TDateTime LocalEmitente)
{
    const QString data = FormatDateTime(QStringLiteral("dd/mm/yyyy"), LocalEmitente);
    // For ids 10, 2, 3 and 4, the reason "Cliente desistiu" and 5 March 2024 at 14:07:09, with
    // Valor leaving these texts as they are, the result is
    // "Televenda;Cancelamento;10;2;3;4;05/03/2024;05/03/2024;14:07:09;Cliente_desistiu". The
    // fields go by position, and the date fills two of them.
    QString texto = QStringLiteral("Televenda;Cancelamento;");
    for (const QString& campo : {QString::number(Devolucao.Alp_Id), QString::number(Devolucao.Usuario_Id),
                                 QString::number(Devolucao.Funcionario_Id), QString::number(Devolucao.Seccionamento_Id),
                                 data, data, FormatDateTime(QStringLiteral("hh:nn:ss"), LocalEmitente)})
        texto += SistemaTEF::Valor(campo) + QLatin1Char(';');
    // The reason closes the text, so no semicolon follows it, unlike the fields added in the loop.
    return texto + SistemaTEF::Valor(Devolucao.Motivo).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void PagarAlp(SqlConnection& Conexao, int Alp_Id)
{
    SistemaTEF::Executar(QStringLiteral("SistemaAlpTef"), OperacaoAlp(Alp_Id));
    const SqlBinds alp = {{"ALP_Id", Alp_Id}};
    // Declared outside the lambda and assigned as a whole in it, so a repeated run replaces the
    // first answer. The second query is made only when no receipt was found.
    bool pago = false;
    KyReconnectOnce(Conexao, [&] {
        pago = !KyScalar(Conexao, QStringLiteral(R"(
            SELECT Id
              FROM AlpRecebimento
             WHERE ALP_Id = :ALP_Id
             LIMIT 1
              LOCK IN SHARE MODE)"),
                         alp)
                    .isNull()
               || !KyScalar(Conexao, QStringLiteral(R"(
            SELECT Id
              FROM AlpAcertoTEF
             WHERE ALP_Id = :ALP_Id
             LIMIT 1
              LOCK IN SHARE MODE)"),
                            alp)
                       .isNull();
    });
    if (!pago)
        RaiseError(QStringLiteral("Problemas no retorno do sistema TEF."));
}

std::optional<TAcertoTelevenda> LerAcertoTelevenda(SqlConnection& Conexao, int Alp_Id)
{
    // The newest settlement, when a payment was taken again.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT AlpAcertoTEF.ALP_Id,
               AcertoTEF.Codigo,
               AcertoTEF.Comprovante
          FROM AlpAcertoTEF
          JOIN AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
         WHERE AlpAcertoTEF.ALP_Id = :ALP_Id
         ORDER BY AlpAcertoTEF.Id DESC
         LIMIT 1
          LOCK IN SHARE MODE)"),
                               {{"ALP_Id", Alp_Id}});
    // Having no settlement is not an error at this level; ConfirmarTelevenda turns it into one.
    if (q->IsEmpty())
        return std::nullopt;
    return TAcertoTelevenda{.Alp_Id = q->FieldByName("ALP_Id").AsInteger(),
                            .Codigo = q->FieldByName("Codigo").AsString(),
                            .Comprovante = q->FieldByName("Comprovante").AsString()};
}

TAcertoTelevenda ConfirmarTelevenda(SqlConnection& Conexao, int Alp_Id, const QString& Espera)
{
    SistemaTEF::Executar(QStringLiteral("SistemaTEF"), OperacaoConfirmacaoTelevenda(Alp_Id), Espera);
    std::optional<TAcertoTelevenda> acerto;
    KyReconnectOnce(Conexao, [&] { acerto = LerAcertoTelevenda(Conexao, Alp_Id); });
    // The read uses an inner join, so a settlement whose AcertoTEF row is absent counts as none
    // and ends here too.
    if (!acerto)
        RaiseError(SProblemaConfirmarTelevenda);
    return *acerto;
}

int DevolverTelevenda(SqlConnection& Conexao, const TDevolucaoTelevenda& Devolucao)
{
    // One reading of the issuing agency's clock for the three fields, so the dates and the time
    // cannot straddle midnight.
    const TDateTime local = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Func_HoraLocalSecc((SELECT Seccionamento_Id_AgenciaEmitente FROM Alp WHERE Id = :ALP_Id),
                                  CURRENT_TIMESTAMP))"),
                                     {{"ALP_Id", Devolucao.Alp_Id}})
                                .toDateTime();
    // The clock was read before this call, so a failure of that query surfaces while nothing has
    // been refunded yet.
    SistemaTEF::Executar(QStringLiteral("SistemaTEF"), OperacaoDevolucaoTelevenda(Devolucao, local));
    // Stays null when the query finds no row, which is what the test after the read relies on.
    Variant id;
    KyReconnectOnce(Conexao, [&] {
        id = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id
          FROM AlpDevolucao
         WHERE ALP_Id = :ALP_Id
          LOCK IN SHARE MODE)"),
                      {{"ALP_Id", Devolucao.Alp_Id}});
    });
    if (id.isNull())
        RaiseError(SProblemaDevolverTelevenda);
    return id.toInt();
}

} // namespace PagamentoTEF
