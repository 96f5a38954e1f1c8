/*
 * Prices, stores and checks the trips of special-trip contracts and moves those contracts, with
 * their titles, between situations. Trips hang from a ViagemEspecial row of the contract, and
 * saving or deleting one recalculates the contract's total in the same transaction. The steps that
 * change trips or the contract's situation read that situation with a lock first, so the checks
 * still hold when the writes follow. Cancelling and finalising switch the active titles off,
 * activation switches them on, and each returns title ids to the caller.
 */
#include "ViagemEspecial.h"

#include "Contratos.h"
#include "Faturas.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "ParcelasContaReceber.h"
#include "SqlTransaction.h"

namespace viagemEspecial {

// The batch audit takes a query for its keys; selecting the bound id makes it a batch of one
// contract. Both callers run it before their UPDATE, in the same transaction, with the text about
// to be stored.
void auditar(SqlConnection& c, int contrato, const char* coluna, TFieldType tipo, const QString& texto)
{
    KyAuditarAlteracaoEmLote(c, QStringLiteral("Contrato"), QLatin1String(coluna), tipo, texto,
                             QStringLiteral("SELECT :Id AS Chave"), {{"Id", contrato}});
}

// The contract's active titles, locked for the change that follows, in id order.
QList<int> titulosAtivos(SqlConnection& c, int contrato)
{
    QList<int> ids;
    const auto q = KyOpenQuery(
        c, QStringLiteral("SELECT Id FROM ContaReceber WHERE Contrato_Id = :Id AND Ativo = 1 ORDER BY Id FOR UPDATE"),
        {{"Id", contrato}});
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldAt(0).AsInteger();
    return ids;
}

} // namespace viagemEspecial

// Courtesy wins over everything else and gives zero. Otherwise 350 km at 4.50 is 1575.00, and a
// round trip doubles that to 3150.00, so Km is the distance of one way.
Currency ValorViagemEspecial(Currency Km, Currency ValorKm, bool IdaVolta, bool Cortesia)
{
    if (Cortesia)
        return Currency();
    const Currency valor = Km * ValorKm;
    return IdaVolta ? valor * std::int64_t(2) : valor;
}

// Compares the kilometre marks of the two places on each route that has a bus-station section in
// both. Marks 120 and 470 give 350; if another route gives 365, the longer one is returned. The
// absolute difference makes the direction irrelevant, and places that share no route give 0.
Currency DistanciaLocalidades(SqlConnection& Conexao, int Localidade_Id_Origem, int Localidade_Id_Destino)
{
    return KyScalar(Conexao, QStringLiteral(R"(SELECT IFNULL(MAX(ABS(Origem.KmPercurso - Destino.KmPercurso)), 0)
  FROM ComplementoRota Origem
  JOIN Seccionamento SecOrigem ON SecOrigem.Id = Origem.Seccionamento_Id AND SecOrigem.eRodoviaria = 1
  JOIN ComplementoRota Destino ON Destino.Rota_Id = Origem.Rota_Id
  JOIN Seccionamento SecDestino ON SecDestino.Id = Destino.Seccionamento_Id AND SecDestino.eRodoviaria = 1
 WHERE SecOrigem.Localidade_Id = :Origem AND SecDestino.Localidade_Id = :Destino)"),
                    {{"Origem", Localidade_Id_Origem}, {"Destino", Localidade_Id_Destino}})
        .toCurrency();
}

// Adds up the trips under all ViagemEspecial rows of the contract; with no trips left the total
// becomes 0. Surcharge and discount stay in their own columns and are not part of this figure. It
// does not look at the contract's situation, so callers check that first.
Currency RecalcularTotalViagemEspecial(SqlConnection& Conexao, int Contrato_Id)
{
    KyExecSQL(Conexao, QStringLiteral(R"(UPDATE Contrato SET TotalContrato =
       (SELECT IFNULL(SUM(Viagem.Valor), 0) FROM ViagemEspecialViagens Viagem
          JOIN ViagemEspecial ON ViagemEspecial.Id = Viagem.ViagemEspecial_Id
         WHERE ViagemEspecial.Contrato_Id = Contrato.Id)
 WHERE Contrato.Id = :Id)"),
              {{"Id", Contrato_Id}});
    // Read back, so the caller gets the value as the column holds it.
    return KyScalar(Conexao, QStringLiteral("SELECT TotalContrato FROM Contrato WHERE Id = :Id"), {{"Id", Contrato_Id}})
        .toCurrency();
}

// The pending special-trip contracts of one section, handed over as a query the caller owns. The
// left join keeps contracts without a client. ContratosViagemPendentes reads the columns by
// position, so their order here must not change alone.
std::unique_ptr<TKyZReadOnlyQuery> AbrirContratosViagemPendentes(SqlConnection& Conexao, int Seccionamento_Id)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Contrato.Id, Contrato.Numero, Contrato.Emissao,
       Cliente.Nome AS Cliente, Contrato.TotalContrato AS Total
  FROM Contrato LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE Contrato.TipoContrato = :Tipo AND Contrato.StatusContrato = :Pendente
   AND Contrato.Seccionamento_Id_Responsavel = :Secao
 ORDER BY Cliente.Nome, Contrato.Id)"),
                       {{"Tipo", STipoViagemEspecial}, {"Pendente", SContratoPendente}, {"Secao", Seccionamento_Id}});
}

std::vector<TContratoViagemPendente> ContratosViagemPendentes(SqlConnection& Conexao, int Seccionamento_Id)
{
    // Positions follow the SELECT above: id, number, issue date, client and total.
    const auto q = AbrirContratosViagemPendentes(Conexao, Seccionamento_Id);
    std::vector<TContratoViagemPendente> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString(), q->FieldAt(2).AsDateTime().toQDate(),
                     q->FieldAt(3).AsString(), q->FieldAt(4).AsCurrency()});
    return r;
}

// A single pending contract of the section is enough to refuse a new one, whoever its client is.
void VerificarNovoContratoViagem(SqlConnection& Conexao, int Seccionamento_Id)
{
    if (!ContratosViagemPendentes(Conexao, Seccionamento_Id).empty())
        RaiseError(SMsgContratosPendentesNovo);
}

// Refuses on the first condition that fails: situation, no trips, a courtesy without the person
// who authorised it, then titles that do not match the total. It opens no transaction, so the lock
// it asks for lasts until the approval's writes only when the caller already holds one.
void VerificarAprovacaoViagemEspecial(SqlConnection& Conexao, int Contrato_Id)
{
    VerificarSituacaoPendente(SituacaoContrato(Conexao, Contrato_Id, true));
    // One row carries the figures for the checks below. Titles are added up whether active or not,
    // since activation is a separate step, and a contract without titles counts as 0.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT
       (SELECT COUNT(*) FROM ViagemEspecialViagens Viagem JOIN ViagemEspecial v ON v.Id = Viagem.ViagemEspecial_Id
         WHERE v.Contrato_Id = Contrato.Id) AS Viagens,
       (SELECT COUNT(*) FROM ViagemEspecial v WHERE v.Contrato_Id = Contrato.Id AND v.eCortesia = 1
           AND v.Pessoa_Id_AutorizouCortesia IS NULL) AS CortesiaSemResponsavel,
       ROUND(IFNULL((SELECT SUM(t.Valor) FROM ContaReceber t WHERE t.Contrato_Id = Contrato.Id), 0), 2) AS Titulos,
       Contrato.TotalContrato, Contrato.Acrescimo, Contrato.Desconto
  FROM Contrato WHERE Contrato.Id = :Id)"),
                               {{"Id", Contrato_Id}});
    if (q->FieldByName(QStringLiteral("Viagens")).AsInteger() == 0)
        RaiseError(SMsgContratoSemViagens);
    if (q->FieldByName(QStringLiteral("CortesiaSemResponsavel")).AsInteger() > 0)
        RaiseError(SMsgCortesiaSemResponsavel);
    // The titles split the contract's total with its surcharge and discount, as the instalment dialog does.
    const auto valor = [&q](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsCurrency(); };
    // An exact comparison: three titles of 33.33 make 99.99 and are refused against 100.00, so the
    // last instalment has to carry the rounding difference.
    if (valor("Titulos") != CalcularTotalContrato(valor("TotalContrato"), valor("Acrescimo"), valor("Desconto")))
        RaiseError(SMsgTotalParcelas);
}

// Returns the titles active after the update, including any that already were, so a second call
// changes nothing and gives the same list.
QList<int> AtivarTitulosContrato(SqlConnection& Conexao, int Contrato_Id)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Ativo = 1 WHERE Contrato_Id = :Id AND Ativo = 0"),
              {{"Id", Contrato_Id}});
    const QList<int> ids = viagemEspecial::titulosAtivos(Conexao, Contrato_Id);
    tx.commit();
    return ids;
}

// Raises when a title of the contract has been received, which either the receiving account or the
// receipt date shows. Inactive titles count too. With BoletoEnviado, titles of document type 3
// already sent in a remittance also stop the operation.
void VerificarTitulosViagemEspecial(SqlConnection& Conexao, int Contrato_Id, bool BoletoEnviado)
{
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Contrato_Id = :Id AND (ContaRecebimento_Id IS"
                                " NOT NULL OR DataRecebimento IS NOT NULL)"),
                 {{"Id", Contrato_Id}})
            .toInt()
        > 0)
        RaiseError(SMsgTitulosPagos);
    if (BoletoEnviado
        && KyScalar(Conexao,
                    QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Contrato_Id = :Id AND EnviadoRemessa = 1"
                                   " AND TipoDocumento_Id = 3"),
                    {{"Id", Contrato_Id}})
                   .toInt()
               > 0)
        RaiseError(SMsgBoletoEnviado);
}

// Cancels the contract and switches its active titles off together, returning their ids. An empty
// list means either that the command check said no, in which case nothing was written, or that
// there was no active title.
QList<int> CancelarContViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo)
{
    SqlTransaction tx(Conexao);
    // The contract locked before its titles are looked at.
    if (!VerificarComandoContrato(TComandoContrato::Cancelar, SituacaoContrato(Conexao, Contrato_Id, true)))
        return {};
    // Titles already sent in a remittance do not stop a cancellation, unlike the other two
    // operations that call this check; received ones do.
    VerificarTitulosViagemEspecial(Conexao, Contrato_Id, false);
    CancelarContrato(Conexao, Contrato_Id, Motivo);
    // Read before the update, as afterwards these titles would no longer match Ativo = 1.
    const QList<int> ids = viagemEspecial::titulosAtivos(Conexao, Contrato_Id);
    KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Ativo = 0 WHERE Contrato_Id = :Id AND Ativo = 1"),
              {{"Id", Contrato_Id}});
    tx.commit();
    return ids;
}

// Follows the order of the cancellation, with the remittance check added; the list of ids comes
// from VoltarContratoPendente instead of being read here.
QList<int> VoltarPendenteContViagemEspecial(SqlConnection& Conexao, int Contrato_Id)
{
    SqlTransaction tx(Conexao);
    if (!VerificarComandoContrato(TComandoContrato::VoltarPendente, SituacaoContrato(Conexao, Contrato_Id, true)))
        return {};
    VerificarTitulosViagemEspecial(Conexao, Contrato_Id, true);
    const QList<int> ids = VoltarContratoPendente(Conexao, Contrato_Id);
    tx.commit();
    return ids;
}

// Ends a contract that is still pending: its active titles are switched off, the reason goes into
// the notes and the situation changes, all in one transaction. The caller supplies the day, so the
// note does not depend on the clock here.
QList<int> FinalizarContViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo,
                                       const QDate& Hoje)
{
    SqlTransaction tx(Conexao);
    VerificarSituacaoPendente(SituacaoContrato(Conexao, Contrato_Id, true));
    VerificarTitulosViagemEspecial(Conexao, Contrato_Id, true);
    // Collected before the titles are switched off, while the filter on active ones still finds
    // them.
    const QList<int> ids = viagemEspecial::titulosAtivos(Conexao, Contrato_Id);
    KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Ativo = 0 WHERE Contrato_Id = :Id AND Ativo = 1"),
              {{"Id", Contrato_Id}});
    // The note goes in front of the earlier ones, so the newest comes first, and the "\r"
    // separates it from them. A reason " Desistência " is trimmed and gives the date followed by "
    // Contrato finalizado - Desistência".
    const QString nota = Hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Contrato finalizado - ")
                         + Motivo.trimmed() + QLatin1Char('\r');
    // IFNULL gives a contract without notes an empty text to append.
    const QString obs = nota
                        + KyScalar(Conexao, QStringLiteral("SELECT IFNULL(Obs, '') FROM Contrato WHERE Id = :Id"),
                                   {{"Id", Contrato_Id}})
                              .toString();
    // Both audits take the same values the UPDATE below writes; a change to one has to be made in
    // the other.
    viagemEspecial::auditar(Conexao, Contrato_Id, "StatusContrato", ftString, SContratoFinalizado);
    viagemEspecial::auditar(Conexao, Contrato_Id, "Obs", ftMemo, obs);
    KyExecSQL(Conexao, QStringLiteral("UPDATE Contrato SET StatusContrato = :S, Obs = :Obs WHERE Id = :Id"),
              {{"S", SContratoFinalizado}, {"Obs", obs}, {"Id", Contrato_Id}});
    tx.commit();
    return ids;
}

// Looks at neither the contract's situation nor its titles. A null date clears the column and is
// audited as an empty text.
void AlterarDataCaixaContrato(SqlConnection& Conexao, int Contrato_Id, const Variant& Data)
{
    SqlTransaction tx(Conexao);
    viagemEspecial::auditar(Conexao, Contrato_Id, "DataCaixa", ftDate,
                            Data.isNullOrUnassigned() ? QString() : Data.toString());
    KyExecSQL(Conexao, QStringLiteral("UPDATE Contrato SET DataCaixa = :Data WHERE Id = :Id"),
              {{"Data", Data}, {"Id", Contrato_Id}});
    tx.commit();
}

// Finds the trip by its id alone, without regard to the contract. When there is none, the
// structure comes back just as constructed.
TViagemEspecialViagem LerViagemEspecial(SqlConnection& Conexao, int Viagem_Id)
{
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Id, TipoVeiculo_Id, Lotacao, AnoFabricacao,
       ADisposicao, Localidade_Id_Origem, DescricaoOrigem, ViaIda, DataViagem, HoraSaida, IdaVolta,
       Localidade_Id_Destino, DescricaoDestino, ViaVolta, DataRetorno, HoraRetorno, Localidade_Id_Intermediaria,
       KmTotal, Valor
  FROM ViagemEspecialViagens WHERE Id = :Id)"),
                               {{"Id", Viagem_Id}});
    TViagemEspecialViagem v;
    if (q->IsEmpty())
        return v;
    // Fields are read by position, so a column added to the SELECT belongs at its end, or the
    // numbers below must follow.
    const auto f = [&q](int i) -> Field& { return q->FieldAt(i); };
    v.Id = f(0).AsInteger();
    v.TipoVeiculo_Id = f(1).AsInteger();
    v.Poltronas = f(2).AsInteger();
    v.AnoFabricacao = f(3).AsInteger();
    v.Disposicao = f(4).AsInteger() == 1;
    v.Localidade_Id_Origem = f(5).AsInteger();
    v.DescricaoOrigem = f(6).AsString();
    v.ViaIda = f(7).AsString();
    // A null date or time becomes an invalid one, which GravarViagemEspecial writes back as null.
    v.DataViagem = f(8).IsNull() ? QDate() : f(8).AsDateTime().toQDate();
    // Only hours and minutes are kept: "14:30:00" is cut to "14:30" before it is parsed.
    v.HorarioIda = f(9).IsNull() ? QTime() : QTime::fromString(f(9).AsString().left(5), QStringLiteral("HH:mm"));
    v.IdaVolta = f(10).AsInteger() == 1;
    v.Localidade_Id_Destino = f(11).AsInteger();
    v.DescricaoDestino = f(12).AsString();
    v.ViaVolta = f(13).AsString();
    v.DataVolta = f(14).IsNull() ? QDate() : f(14).AsDateTime().toQDate();
    v.HorarioVolta = f(15).IsNull() ? QTime() : QTime::fromString(f(15).AsString().left(5), QStringLiteral("HH:mm"));
    v.Localidade_Id_Intermediaria = f(16).AsInteger();
    v.Km = f(17).AsCurrency();
    v.Valor = f(18).AsCurrency();
    return v;
}

// Inserts the trip when its Id is 0 or less and updates it otherwise, returning the id in both
// cases. The contract must be pending. Km and Valor are stored as they come; nothing here works
// the price out again.
int GravarViagemEspecial(SqlConnection& Conexao, int Contrato_Id, const TViagemEspecialViagem& Viagem)
{
    SqlTransaction tx(Conexao);
    VerificarSituacaoPendente(SituacaoContrato(Conexao, Contrato_Id, true));
    // Trips attach to the contract's lowest ViagemEspecial id; the first trip of a contract that
    // has none creates the row, as no courtesy and with zero rates.
    Variant charter = KyScalar(Conexao, QStringLiteral("SELECT MIN(Id) FROM ViagemEspecial WHERE Contrato_Id = :C"),
                               {{"C", Contrato_Id}});
    if (charter.isNullOrUnassigned()) {
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO ViagemEspecial (Contrato_Id, Tipo, eCortesia, ValorKm, ValorKmExcedente,"
                                 " ValorDiaExcedente) VALUES (:C, 'Informatizado', 0, 0, 0, 0)"),
                  {{"C", Contrato_Id}});
        // Read straight after the insert, before another statement can change the connection's
        // last id.
        charter = Variant(int(Conexao.LastInsertId()));
    }
    // An id of 0 or less means not chosen and is stored as null rather than as a reference to no
    // row.
    const auto id = [](int v) { return v > 0 ? Variant(v) : Variant::null(); };
    const auto data = [](const QDate& d) { return d.isValid() ? Variant(TDateTime::fromQDate(d)) : Variant::null(); };
    const auto hora = [](const QTime& t) {
        return t.isValid() ? Variant(t.toString(QStringLiteral("HH:mm:ss"))) : Variant::null();
    };
    SqlBinds binds = {{"Charter", charter},
                      {"Tipo", id(Viagem.TipoVeiculo_Id)},
                      {"Lotacao", Viagem.Poltronas},
                      {"Ano", Viagem.AnoFabricacao},
                      {"Disposicao", Viagem.Disposicao ? 1 : 0},
                      {"Origem", id(Viagem.Localidade_Id_Origem)},
                      {"DescOrigem", Viagem.DescricaoOrigem},
                      {"ViaIda", Viagem.ViaIda},
                      {"Data", data(Viagem.DataViagem)},
                      {"Hora", hora(Viagem.HorarioIda)},
                      {"IdaVolta", Viagem.IdaVolta ? 1 : 0},
                      {"Destino", id(Viagem.Localidade_Id_Destino)},
                      {"DescDestino", Viagem.DescricaoDestino},
                      {"ViaVolta", Viagem.ViaVolta},
                      {"DataVolta", data(Viagem.DataVolta)},
                      {"HoraVolta", hora(Viagem.HorarioVolta)},
                      {"Intermediaria", id(Viagem.Localidade_Id_Intermediaria)},
                      {"Km", Viagem.Km},
                      {"Valor", Viagem.Valor}};
    int viagem = Viagem.Id;
    if (viagem > 0) {
        // Bound only here, because the INSERT has no parameters with these names.
        binds.push_back({"Id", viagem});
        binds.push_back({"Contrato", Contrato_Id});
        // The contract in the WHERE keeps a trip of another contract untouched. The trip stays
        // under its own ViagemEspecial row, and every save puts its status back to 'Pendente'.
        KyExecSQL(Conexao, QStringLiteral(R"(UPDATE ViagemEspecialViagens SET TipoVeiculo_Id = :Tipo,
       Lotacao = :Lotacao, AnoFabricacao = :Ano, ADisposicao = :Disposicao, Localidade_Id_Origem = :Origem,
       DescricaoOrigem = :DescOrigem, ViaIda = :ViaIda, DataViagem = :Data, HoraSaida = :Hora, IdaVolta = :IdaVolta,
       Localidade_Id_Destino = :Destino, DescricaoDestino = :DescDestino, ViaVolta = :ViaVolta,
       DataRetorno = :DataVolta, HoraRetorno = :HoraVolta, Localidade_Id_Intermediaria = :Intermediaria,
       KmTotal = :Km, Valor = :Valor, StatusViagem = 'Pendente'
 WHERE Id = :Id AND ViagemEspecial_Id IN (SELECT Id FROM ViagemEspecial WHERE Contrato_Id = :Contrato))"),
                  binds);
    } else {
        KyExecSQL(Conexao, QStringLiteral(R"(INSERT INTO ViagemEspecialViagens (ViagemEspecial_Id, TipoVeiculo_Id,
       Lotacao, AnoFabricacao, ADisposicao, Localidade_Id_Origem, DescricaoOrigem, ViaIda, DataViagem, HoraSaida,
       IdaVolta, Localidade_Id_Destino, DescricaoDestino, ViaVolta, DataRetorno, HoraRetorno,
       Localidade_Id_Intermediaria, KmTotal, Valor, StatusViagem)
VALUES (:Charter, :Tipo, :Lotacao, :Ano, :Disposicao, :Origem, :DescOrigem, :ViaIda, :Data, :Hora, :IdaVolta,
        :Destino, :DescDestino, :ViaVolta, :DataVolta, :HoraVolta, :Intermediaria, :Km, :Valor, 'Pendente'))"),
                  binds);
        viagem = int(Conexao.LastInsertId());
    }
    // Before the commit, so the trip and the contract's total change together or not at all.
    RecalcularTotalViagemEspecial(Conexao, Contrato_Id);
    tx.commit();
    return viagem;
}

// Removes a trip of a pending contract and brings the total up to date; after the last one it is
// 0.
void ExcluirViagemEspecial(SqlConnection& Conexao, int Contrato_Id, int Viagem_Id)
{
    SqlTransaction tx(Conexao);
    VerificarSituacaoPendente(SituacaoContrato(Conexao, Contrato_Id, true));
    // The join limits the delete to this contract, and only the trip is removed: the
    // ViagemEspecial row stays for trips added later.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE Viagem FROM ViagemEspecialViagens Viagem JOIN ViagemEspecial ON ViagemEspecial.Id"
                             " = Viagem.ViagemEspecial_Id WHERE Viagem.Id = :Id AND ViagemEspecial.Contrato_Id = :C"),
              {{"Id", Viagem_Id}, {"C", Contrato_Id}});
    RecalcularTotalViagemEspecial(Conexao, Contrato_Id);
    tx.commit();
}
