/*
 * Guards the life of a courtesy authorisation, from pending to confirmed or cancelled, and reports
 * the confirmed ones. Confirmation and cancellation each open a transaction, lock the
 * authorisation's row, test its state and only then write, so the test still holds when the write
 * happens. The Verificar functions can also be called without a lock, for an early refusal that
 * the writing step does not rely on. The person and cell lookups only read. The report returns its
 * open query together with the total summed from it.
 */
#include "CortesiasAutorizacao.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

namespace cortesiasAutorizacao {

const QString SJaConfirmada = QStringLiteral("Este registro já foi confirmado.");
const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SPassagemEmitida = QStringLiteral("Não é possível cancelar a autorização de cortesia\r"
                                                "existe passagem emitida para esta autorização!");
// Raised by the check before the insert and again for a duplicate key during it, so the user reads
// the same text whichever of the two finds the earlier cancellation.
const QString SJaCancelada = QStringLiteral("Não é possível cancelar a autorização de cortesia\r"
                                            "ja existe um cancelamento vinculado a esta autorização!");

// The suffix goes at the very end of a SELECT. The row lock it asks for lasts until the
// surrounding transaction ends, so a caller passing true needs one open already.
QString bloqueio(bool Bloquear)
{
    return Bloquear ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace cortesiasAutorizacao

void VerificarCortesiaPendente(SqlConnection& Conexao, int Id, bool Bloquear)
{
    using namespace cortesiasAutorizacao;
    // An Id of 0 or less has no stored row yet, so there is nothing that could be confirmed.
    if (Id <= 0)
        return;
    const Variant confirmada = KyScalar(
        Conexao, QStringLiteral("SELECT Confirmada FROM CortesiaAutorizacao WHERE Id = :Id") + bloqueio(Bloquear),
        {{"Id", Id}});
    // A row that is not found gives Null and passes here; ConfirmarCortesiaAutorizacao, in
    // contrast, refuses it.
    if (!confirmada.isNull() && confirmada.toInt() != 0)
        RaiseError(SJaConfirmada);
}

void ConfirmarCortesiaAutorizacao(SqlConnection& Conexao, int Id)
{
    using namespace cortesiasAutorizacao;
    SqlTransaction tx(Conexao);
    // The lock makes a second workstation wait here until the first one commits; it then reads
    // Confirmada = 1 and is refused below.
    const Variant confirmada = KyScalar(
        Conexao, QStringLiteral("SELECT Confirmada FROM CortesiaAutorizacao WHERE Id = :Id FOR UPDATE"), {{"Id", Id}});
    // Null covers both a missing row and a Confirmada without a value, and both are reported as
    // not found.
    if (Id <= 0 || confirmada.isNull())
        RaiseError(SNenhumRegistro);
    if (confirmada.toInt() != 0)
        RaiseError(SJaConfirmada);
    const SqlBinds chave{{"Id", Id}};
    // The audit must come before the UPDATE: its selection looks for Confirmada = 0, and once the
    // flag is 1 it would find no row to record.
    KyAuditarAlteracaoEmLote(
        Conexao, QStringLiteral("CortesiaAutorizacao"), QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"),
        QStringLiteral("SELECT Id AS Chave FROM CortesiaAutorizacao WHERE Id = :Id AND Confirmada = 0"), chave);
    // The condition on Confirmada repeats the check in the write itself. Any count other than 1
    // means the row was not pending, and the error leaves the function before the commit.
    if (KyExecSQL(Conexao,
                  QStringLiteral("UPDATE CortesiaAutorizacao SET Confirmada = 1 WHERE Id = :Id AND Confirmada = 0"),
                  chave)
        != 1)
        RaiseError(SJaConfirmada);
    tx.commit();
}

void VerificarCancelamentoCortesia(SqlConnection& Conexao, int Id, bool Bloquear)
{
    using namespace cortesiasAutorizacao;
    // Both EXISTS are computed per authorisation row, so an empty result can only mean that the
    // authorisation itself does not exist, not that it lacks tickets or cancellations.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT EXISTS (SELECT 1 FROM CortesiaAutorizacaoPassagem
                        WHERE CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id) AS Passagem,
               EXISTS (SELECT 1 FROM CortesiaAutorizacaoCancelada
                        WHERE CortesiaAutorizacaoCancelada.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id) AS Cancelada
          FROM CortesiaAutorizacao
         WHERE CortesiaAutorizacao.Id = :Id)")
                             + bloqueio(Bloquear),
                         {{"Id", Id}});
    if (q->IsEmpty())
        RaiseError(SNenhumRegistro);
    // The issued ticket is tested first, so an authorisation with both a ticket and a cancellation
    // is refused because of the ticket.
    if (q->FieldByName(QStringLiteral("Passagem")).AsInteger() != 0)
        RaiseError(SPassagemEmitida);
    if (q->FieldByName(QStringLiteral("Cancelada")).AsInteger() != 0)
        RaiseError(SJaCancelada);
}

void CancelarCortesiaAutorizacao(SqlConnection& Conexao, const TCancelamentoCortesia& C)
{
    using namespace cortesiasAutorizacao;
    SqlTransaction tx(Conexao);
    // The check runs inside this transaction and with the lock, so cancellations of the same
    // authorisation pass through it one after the other.
    VerificarCancelamentoCortesia(Conexao, C.CortesiaAutorizacao_Id, true);
    // A remark of blanks only is stored as NULL, while any other remark is kept as typed, outer
    // spaces included. A user Id of 0 or less becomes NULL too.
    try {
        KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO CortesiaAutorizacaoCancelada (CortesiaAutorizacao_Id, DataHoraRegistro, Usuario_Id, Observacao)
            VALUES (:CortesiaAutorizacao_Id, :DataHoraRegistro, :Usuario_Id, :Observacao))"),
                  {{"CortesiaAutorizacao_Id", C.CortesiaAutorizacao_Id},
                   {"DataHoraRegistro", C.DataHoraRegistro, ftDateTime},
                   {"Usuario_Id", C.Usuario_Id > 0 ? Variant(C.Usuario_Id) : Variant::null()},
                   {"Observacao", C.Observacao.trimmed().isEmpty() ? Variant::null() : Variant(C.Observacao)}});
    } catch (const ESqlError& e) {
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseError(SJaCancelada);
        throw;
    }
    tx.commit();
}

// Keeps the digits and drops everything else before validating, so 123.456.789-09 and 12345678909
// give the same result. The error message shows the digits left over, not the text typed; an input
// without digits is validated as an empty text.
QString DigitosDocumentoCortesia(const QString& Texto)
{
    QString digitos;
    for (const QChar c : Texto)
        if (c.isDigit())
            digitos += c;
    if (!ValidCPFCNPJ(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF ou CNPJ inválido: %s"), {digitos});
    return digitos;
}

namespace cortesiasAutorizacao {

// Shared by both LerPessoaCortesia overloads. Condicao becomes part of the SQL text, so it must be
// fixed text with its values in Binds. The inner join leaves out a person without a PessoaFisica
// row, and if several match, the lowest Id wins.
std::optional<TPessoaCortesia> lerPessoa(SqlConnection& Conexao, const QString& Condicao, const SqlBinds& Binds)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, PessoaFisica.CPF FROM Pessoa"
                                        " JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id WHERE ")
                             + Condicao + QStringLiteral(" ORDER BY Pessoa.Id LIMIT 1"),
                         Binds);
    if (q->IsEmpty())
        return std::nullopt;
    return TPessoaCortesia{.Id = q->FieldByName(QStringLiteral("Id")).AsInteger(),
                           .Nome = q->FieldByName(QStringLiteral("Nome")).AsString(),
                           .CPF = q->FieldByName(QStringLiteral("CPF")).AsString()};
}

} // namespace cortesiasAutorizacao

// The digits are formatted before the comparison, so a person is found only if PessoaFisica.CPF is
// stored in the form FormatCPFCNPJ produces.
std::optional<TPessoaCortesia> LerPessoaCortesia(SqlConnection& Conexao, const QString& Digitos)
{
    return cortesiasAutorizacao::lerPessoa(Conexao, QStringLiteral("PessoaFisica.CPF = :CPF"),
                                           {{"CPF", FormatCPFCNPJ(Digitos)}});
}

std::optional<TPessoaCortesia> LerPessoaCortesia(SqlConnection& Conexao, int Pessoa_Id)
{
    return cortesiasAutorizacao::lerPessoa(Conexao, QStringLiteral("Pessoa.Id = :Id"), {{"Id", Pessoa_Id}});
}

Variant CEEMSeccionamento(SqlConnection& Conexao, int Seccionamento_Id)
{
    // The highest PoloSeccionamento.Id counts as the newest link. If that link leads to no cell,
    // CONCAT gives NULL and so does the result; older links are not tried.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao
          FROM PoloSeccionamento
          LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
          LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
         WHERE PoloSeccionamento.Seccionamento_Id = :Seccionamento_Id
         ORDER BY PoloSeccionamento.Id DESC
         LIMIT 1)"),
                    {{"Seccionamento_Id", Seccionamento_Id}});
}

TResultadoCortesias CarregarCortesiasAutorizadas(SqlConnection& Conexao, const TParametrosCortesias& P)
{
    using namespace cortesiasAutorizacao;
    if (!P.Funcionario && !P.Terceiro)
        RaiseError(QStringLiteral("Favor selecionar pelo menos um tipo \"Funcionário\" ou \"Terceiro\"."));
    // The stored kinds are joined into the IN list: both ticked give "0, 1", Terceiro alone gives
    // "1". The check above matters because an empty list would make the SQL invalid.
    QStringList tipos;
    if (P.Funcionario)
        tipos << QStringLiteral("0");
    if (P.Terceiro)
        tipos << QStringLiteral("1");
    // The end date is moved on by one day and compared with <, so a period ending on the 10th
    // includes an authorisation issued at 23:59 that day. The inner join on Complemento needs a
    // Passagem.Id, so authorisations without a ticket drop out despite the left joins before it.
    // One with two linked tickets gives two rows. A NULL CortesiaTipo_Id switches the type filter
    // off.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT CortesiaAutorizacao.Id,
               IF(CortesiaAutorizacao.Tipo = 0, 'Funcionário', 'Terceiro') AS Tipo,
               CONCAT_WS(' | ', TRIM(Passagem.Codigo), TRIM(Passagem.Modelo), TRIM(Passagem.Serie),
                         TRIM(Passagem.Bilhete)) AS Bilhete,
               Passagem.NomePass AS Passageiro, CortesiaTipo.Descricao AS Referencia,
               CONCAT(Origem.Nome, ' X ', Destino.Nome) AS Itinerario,
               Complemento.TarifaReal AS ValorPassagem, Autorizador.Nome AS Autorizador,
               DATE(CortesiaAutorizacao.DataHoraEmissao) AS DataEmissaoAutorizacao,
               IFNULL(Complemento.DataHoraGravacao, TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00:00')))
                   AS DataEmissaoPassagem,
               CortesiaAutorizacao.Observacao, CortesiaAutorizacao.DataValidade
          FROM CortesiaAutorizacao
          LEFT JOIN CortesiaAutorizacaoPassagem
                 ON CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id
          LEFT JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = CortesiaAutorizacaoPassagem.MVDQA50_Id
          LEFT JOIN CortesiaTipo ON CortesiaTipo.Id = CortesiaAutorizacao.CortesiaTipo_Id
          JOIN Seccionamento AS Origem ON Origem.Id = CortesiaAutorizacao.Origem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = CortesiaAutorizacao.Destino_Id
          JOIN Pessoa AS Autorizador ON Autorizador.Id = CortesiaAutorizacao.Autorizador_Id
          JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
         WHERE CortesiaAutorizacao.DataHoraEmissao >= :DataInicial
           AND CortesiaAutorizacao.DataHoraEmissao < DATE_ADD(:DataFinal, INTERVAL 1 DAY)
           AND (:CortesiaTipo_Id IS NULL OR CortesiaAutorizacao.CortesiaTipo_Id = :CortesiaTipo_Id)
           AND CortesiaAutorizacao.Tipo IN (%1)
           AND CortesiaAutorizacao.Confirmada = 1
         ORDER BY CortesiaAutorizacao.DataHoraEmissao, CortesiaAutorizacao.Id)")
                             .arg(tipos.join(QStringLiteral(", "))),
                         {{"DataInicial", P.DataInicial.datePart(), ftDate},
                          {"DataFinal", P.DataFinal.datePart(), ftDate},
                          {"CortesiaTipo_Id", P.CortesiaTipo_Id > 0 ? Variant(P.CortesiaTipo_Id) : Variant::null()}});
    if (q->IsEmpty())
        RaiseError(SNenhumRegistro);
    const struct {
        const char* nome;
        const char* rotulo;
        int largura;
    } colunas[] = {{"Tipo", "Tipo", 17},
                   {"Bilhete", "Bilhete", 30},
                   {"Passageiro", "Passageiro", 30},
                   {"Referencia", "Referência", 25},
                   {"Itinerario", "Itinerário", 30},
                   {"ValorPassagem", "Valor passagem", 14},
                   {"Autorizador", "Autorizador", 30},
                   {"DataEmissaoAutorizacao", "Data autorização", 10},
                   {"DataEmissaoPassagem", "Emissão passagem", 10},
                   {"Observacao", "Observação", 40}};
    for (const auto& c : colunas) {
        Field& f = q->FieldByName(QLatin1String(c.nome));
        // The captions contain accents and are read as UTF-8; the field names are plain ASCII, so
        // Latin-1 is enough for them.
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
    }
    q->FieldByName(QStringLiteral("ValorPassagem")).setDisplayFormat(QStringLiteral("#,##0.00"));
    q->FieldByName(QStringLiteral("DataEmissaoAutorizacao")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The value also carries a time, from the complement or from the sale date and hour, but only
    // the day is shown.
    q->FieldByName(QStringLiteral("DataEmissaoPassagem")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Both fields stay in the result for the caller to read; they are only kept out of the visible
    // columns.
    for (const char* oculto : {"Id", "DataValidade"})
        q->FieldByName(QLatin1String(oculto)).setVisible(false);
    TResultadoCortesias r;
    Field& valor = q->FieldByName(QStringLiteral("ValorPassagem"));
    // The field reference follows the query's current row, so it is fetched once and read again on
    // each step.
    for (q->First(); !q->Eof(); q->Next())
        r.Total = r.Total + valor.AsCurrency();
    // The loop leaves the query past its last row, so it is moved back before being handed over.
    // This must happen before the move, after which q is empty.
    q->First();
    r.Linhas = std::move(q);
    return r;
}

QString TextoTotalCortesias(Currency Total)
{
    return QStringLiteral("Total em cortesias R$") + FormatCurr(QStringLiteral("#,##0.00"), Total);
}
