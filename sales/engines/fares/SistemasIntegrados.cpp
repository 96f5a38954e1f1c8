/*
 * Keeps the validity periods of the lines linked to an integrated system's itinerary, and removes
 * those links together with what hangs on them. A period is spread over a link row in
 * SistemaIntegradoVigencia and a row in the shared Vigencia table, so the dataset set up here
 * writes the link row itself while its events write the shared one. The bulk fill of missing
 * periods goes through that same dataset and so gets the same defaults and checks. The deletions
 * work by direct statements inside a transaction instead: audit rows first, then the dependent
 * rows, then the rows they refer to.
 */
#include "SistemasIntegrados.h"

#include "DateTime.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "Vigencias.h"
#include "uEvento.h"

#include <QStringList>

#include <vector>

namespace sistemaIntegrado {

// Start reason given to a line's first period; it fills the required ObsInicial, so the bulk fill
// can post without anyone typing a reason.
const QString SPrimeiraVigencia = QStringLiteral("Primeira vigência");

// Cancelled periods count too, since VigenciaCancel is not consulted: a line whose only period was
// cancelled is no longer on its first one.
bool LinhaTemVigencia(SqlConnection& c, int Linha_Id)
{
    // EXISTS yields 0 or 1, so the answer is a plain number even for a line with no rows.
    return KyScalar(c,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM SistemaIntegradoVigencia"
                                   " WHERE SistemaIntegradoLinha_Id = :Linha_Id)"),
                    {{"Linha_Id", Linha_Id}})
               .toInt()
           != 0;
}

// Writes the Vigencia side of a link row, called from BeforeUpdate just before the link row itself
// is written. Dates and reasons come from the dataset's current record.
void GravarVigencia(TKyZDataSet& DS, int Linha_Id, TUpdateKind Kind)
{
    // Nothing to write ahead of a deletion: the link row still points to the period, which
    // AfterUpdate removes once the link is gone.
    if (Kind == ukDelete)
        return;
    SqlConnection& c = *DS.Connection();
    const auto valor = [&DS](const char* campo) { return DS.FieldByName(QLatin1String(campo)).Value(); };
    // The check precedes both writes. An insert has no period id yet and passes a null; a change
    // passes its own Vigencia_Id along with the new dates.
    VerificarVigenciaSobreposta(c, LigacaoVigenciaSistemaIntegrado(), Linha_Id,
                                Kind == ukInsert ? Variant() : valor("Vigencia_Id"), valor("DataInicial"),
                                valor("DataFinal"));
    // The period must exist before the link row that refers to it, so it is inserted here and its
    // new id placed in Vigencia_Id, which the link's own insert then carries. A change keeps the
    // id and rewrites the period in place.
    if (Kind == ukInsert)
        DS.ForceValue(QStringLiteral("Vigencia_Id"),
                      Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                              valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

} // namespace sistemaIntegrado

// Tells the shared period code which table links the periods, by which column, and which table
// owns them.
const TLigacaoVigencia& LigacaoVigenciaSistemaIntegrado()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const TLigacaoVigencia ligacao{QStringLiteral("SistemaIntegradoVigencia"),
                                          QStringLiteral("SistemaIntegradoLinha_Id"),
                                          QStringLiteral("SistemaIntegradoLinha")};
    return ligacao;
}

// Linha is asked again at each open, insert and update rather than read once here, so whatever it
// captures must live as long as the dataset's events can fire. Editar is optional and runs when a
// record enters insert or edit.
void PrepararVigenciasSistemaIntegrado(TKyZDataSet& DS, std::function<int()> Linha,
                                       std::function<void(DataSet&)> Editar)
{
    using namespace sistemaIntegrado;
    TEvento* evento = &GetEvento();
    // Used for the start date and its reason, which must be filled. The end pair carries only
    // ffHistory, so a period may stay open-ended.
    const TKyMetaFieldFlags auditado = ffRequired | ffHistory;
    DS.setIdField(QStringLiteral("Id"));
    DS.setRefreshType(rtAll);
    // Added only when absent, so preparing the same dataset again does not create the parameter
    // twice.
    if (!DS.Params().FindParam(QStringLiteral("SistemaIntegradoLinha_Id")))
        DS.Params().Add(QStringLiteral("SistemaIntegradoLinha_Id"));
    // The period's dates and reasons live in the shared period table: written by the events below,
    // in the link row's transaction, not by the generated statements.
    // clang-format off
    DS.Metadata().Describe(
        {.TableName = "SistemaIntegradoVigencia",
         .Joins = "JOIN Vigencia ON Vigencia.Id = SistemaIntegradoVigencia.Vigencia_Id"
                  " LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id"
                  " LEFT JOIN Usuarios AS UsuarioCancel ON UsuarioCancel.IdUser = VigenciaCancel.Usuario_Id",
         .ConstFilter = "SistemaIntegradoVigencia.SistemaIntegradoLinha_Id = :SistemaIntegradoLinha_Id",
         .Order = "Vigencia.DataInicial"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoVigencia.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegradoLinha_Id", .Origin = "SistemaIntegradoVigencia.SistemaIntegradoLinha_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHistory | ffReadOnly | ffHide},
        {.FieldName = "Vigencia_Id", .Origin = "SistemaIntegradoVigencia.Vigencia_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHistory | ffReadOnly | ffHide},
        {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate,
         .DisplayLabel = "Data inicial", .DefaultValue = "{Date}", .Flags = auditado,
         .OnGetText = std::bind_front(&TEvento::DataGetText, evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, evento)},
        {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString,
         .DisplayLabel = "Motivo para início", .DisplayWidth = 30, .Flags = auditado},
        {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
         .Flags = ffHistory, .OnGetText = std::bind_front(&TEvento::DataGetText, evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, evento)},
        {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString,
         .DisplayLabel = "Motivo para fim", .DisplayWidth = 30, .Flags = ffHistory},
        {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate,
         .DisplayLabel = "Data cancel.", .Flags = ffReadOnly | ffHide,
         .OnGetText = std::bind_front(&TEvento::DataGetText, evento)},
        {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
         .DisplayFormat = "hh:nn", .Flags = ffReadOnly | ffHide},
        {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "UsuarioCancel", .Origin = "UsuarioCancel.Nome", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
    DS.BeforeOpen = [&DS, Linha](DataSet&) { DS.ParamByName("SistemaIntegradoLinha_Id").setValue(Variant(Linha())); };
    // Editar comes last so that it finds the line id and the default reason already in the record.
    DS.AfterInsert = [&DS, Linha, Editar](DataSet& d) {
        const int linha = Linha();
        DS.ForceValue(QStringLiteral("SistemaIntegradoLinha_Id"), Variant(linha));
        if (!LinhaTemVigencia(*DS.Connection(), linha))
            DS.ForceValue(QStringLiteral("ObsInicial"), Variant(SPrimeiraVigencia));
        if (Editar)
            Editar(d);
    };
    if (Editar)
        DS.AfterEdit = Editar;
    // Fields are checked at post, before BeforeUpdate touches the shared period table.
    DS.BeforePost = [&DS](DataSet&) { VerificarCamposVigencia(DS); };
    DS.BeforeUpdate = [&DS, Linha](DataSet&, TUpdateKind kind) { GravarVigencia(DS, Linha(), kind); };
    DS.AfterUpdate = [&DS](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirVigencia(*DS.Connection(), DS.FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    };
}

int CompletarVigenciasSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id, const TDateTime& Data)
{
    SqlTransaction tx(Conexao);
    // The result is not used; the statement is there for its row lock. A second run for the same
    // itinerary waits here until the first ends, and then no longer finds the lines already
    // filled.
    KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM SistemaIntegradoItinerario WHERE Id = :Id FOR UPDATE"),
              {{"Id", Itinerario_Id}});
    // The ids are gathered first so that the query is closed before the loop starts inserting into
    // the table it tests.
    std::vector<int> semVigencia;
    {
        auto linhas = KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT Id FROM SistemaIntegradoLinha
             WHERE SistemaIntegradoItinerario_Id = :Itinerario_Id
               AND NOT EXISTS(SELECT * FROM SistemaIntegradoVigencia
                               WHERE SistemaIntegradoVigencia.SistemaIntegradoLinha_Id = SistemaIntegradoLinha.Id)
             ORDER BY Id
               FOR UPDATE)"),
                                  {{"Itinerario_Id", Itinerario_Id}});
        for (linhas->First(); !linhas->Eof(); linhas->Next())
            semVigencia.push_back(linhas->FieldByName("Id").AsInteger());
    }
    // Captured by reference below, so it must be declared before the dataset, which is then
    // destroyed first.
    int linha = 0;
    TKyZDataSet periodos;
    periodos.setConnection(&Conexao);
    PrepararVigenciasSistemaIntegrado(periodos, [&linha] { return linha; });
    for (int id : semVigencia) {
        linha = id;
        // Reopening makes BeforeOpen bind the current line. Append then fires AfterInsert, which
        // sets the line id and the first-period reason, and Post runs the field check and writes
        // the period and its link.
        periodos.Close();
        periodos.Open();
        periodos.Append();
        periodos.FieldByName(QStringLiteral("DataInicial")).setValue(Variant(Data.datePart()));
        periodos.Post();
    }
    tx.commit();
    return int(semVigencia.size());
}

// Lines in normal status that have an itinerary between the two end sections of the integrated
// itinerary, in either direction: for sections 3 and 8, both 3 to 8 and 8 to 3 qualify. EXISTS
// keeps a line to one row however many of its itineraries match, and the outer join keeps lines
// without a company.
std::unique_ptr<TKyZReadOnlyQuery> LinhasDoItinerarioSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Id, Linha.Codigo, CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Descricao,
               Pessoa.NomeUsual AS Empresa
          FROM Linha
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id
          JOIN SistemaIntegradoItinerario AS Itinerario ON Itinerario.Id = :Itinerario_Id
         WHERE Linha.Situacao = 'Normal'
           AND EXISTS(SELECT * FROM ItinerarioLinha
                       WHERE ItinerarioLinha.Linha_Id = Linha.Id
                         AND ((ItinerarioLinha.SeccionamentoInicial_Id = Itinerario.Seccionamento_Id_Origem
                               AND ItinerarioLinha.SeccionamentoFinal_Id = Itinerario.Seccionamento_Id_Destino)
                           OR (ItinerarioLinha.SeccionamentoInicial_Id = Itinerario.Seccionamento_Id_Destino
                               AND ItinerarioLinha.SeccionamentoFinal_Id = Itinerario.Seccionamento_Id_Origem)))
         ORDER BY Origem.Nome, Destino.Nome, Linha.Codigo)"),
                       {{"Itinerario_Id", Itinerario_Id}});
}

// Statement text meant to be embedded in another; whoever uses it must bind :SistemaIntegrado_Id.
// A line linked through two itineraries comes out twice.
QString SqlLinhasDoSistemaIntegrado()
{
    return QStringLiteral(R"(
        SELECT SistemaIntegradoLinha.Linha_Id
          FROM SistemaIntegradoItinerario
          JOIN SistemaIntegradoLinha
            ON SistemaIntegradoLinha.SistemaIntegradoItinerario_Id = SistemaIntegradoItinerario.Id
         WHERE SistemaIntegradoItinerario.SistemaIntegrado_Id = :SistemaIntegrado_Id)");
}

std::unique_ptr<TKyZReadOnlyQuery> LinhasDoSistemaIntegrado(SqlConnection& Conexao, int SistemaIntegrado_Id)
{
    // The first literal ends with the opening parenthesis of IN and the last begins with the
    // closing one, with the line statement between them. IN also drops its repeats, so a line in
    // several itineraries is listed once.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(
        SELECT CONCAT(Linha.Codigo, ' - ', Origem.Nome, ' x ', Destino.Nome) AS Linha
          FROM Linha
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Id IN ()")
                           + SqlLinhasDoSistemaIntegrado() + QStringLiteral(R"()
         ORDER BY Linha)"),
                       {{"SistemaIntegrado_Id", SistemaIntegrado_Id}});
}

namespace sistemaIntegrado {

// The audit rows of the rows of Tabela that Condicao selects, about to be deleted, for the audited
// integer columns.
void AuditarExclusao(SqlConnection& c, const QString& Tabela, const QStringList& Colunas, const QString& Condicao,
                     const SqlBinds& Binds)
{
    // The rows are read from the table itself, so this must run before their deletion. One batch
    // goes out per column, with the row's Id as key and the value as text. The three-argument form
    // of arg fills the markers in one pass, leaving any percent sign inside Condicao alone.
    for (const QString& coluna : Colunas)
        KyAuditarEmLote(c, QStringLiteral("Exclusao"), Tabela, coluna, ftInteger,
                        QStringLiteral("SELECT Id AS Chave, CAST(%1 AS CHAR) AS Valor FROM %2 WHERE %3")
                            .arg(coluna, Tabela, Condicao),
                        Binds);
}

// The periods of the lines that Linhas (a statement of line ids) gives.
void ExcluirVigencias(SqlConnection& c, const QString& Linhas, const SqlBinds& Binds)
{
    // Linhas may be a subselect or a single bound parameter, as both fit inside IN. This function
    // opens no transaction, so the caller must hold one for the lock below to last through the
    // deletions.
    const QString condicao = QStringLiteral("SistemaIntegradoLinha_Id IN (%1)").arg(Linhas);
    // Period ids are taken before anything is deleted, because the link rows are the only way used
    // here to find them.
    QStringList periodos;
    {
        auto q = KyOpenQuery(
            c, QStringLiteral("SELECT Vigencia_Id FROM SistemaIntegradoVigencia WHERE %1 FOR UPDATE").arg(condicao),
            Binds);
        for (q->First(); !q->Eof(); q->Next())
            periodos << QString::number(q->FieldAt(0).AsInteger());
    }
    // Without periods there is nothing to audit, and the id list below would give an empty IN,
    // which is not valid SQL.
    if (periodos.isEmpty())
        return;
    AuditarExclusao(c, QStringLiteral("SistemaIntegradoVigencia"),
                    {QStringLiteral("SistemaIntegradoLinha_Id"), QStringLiteral("Vigencia_Id")}, condicao, Binds);
    // Links and cancellations refer to the period, so they go before the Vigencia rows.
    KyExecSQL(c, QStringLiteral("DELETE FROM SistemaIntegradoVigencia WHERE %1").arg(condicao), Binds);
    // Only integers read from the database enter this text: periods 7 and 9 give "7,9".
    const QString ids = periodos.join(QLatin1Char(','));
    KyExecSQL(c, QStringLiteral("DELETE FROM VigenciaCancel WHERE Vigencia_Id IN (%1)").arg(ids));
    KyExecSQL(c, QStringLiteral("DELETE FROM Vigencia WHERE Id IN (%1)").arg(ids));
}

} // namespace sistemaIntegrado

// Audit and deletion share one condition and one transaction, so the audited rows are the ones
// removed.
void ExcluirUFsEmpresaSistemaIntegrado(SqlConnection& Conexao, int Empresa_Id)
{
    SqlTransaction tx(Conexao);
    const QString condicao = QStringLiteral("SistemaIntegradoEmpresa_Id = :Empresa_Id");
    const SqlBinds binds{{"Empresa_Id", Empresa_Id}};
    sistemaIntegrado::AuditarExclusao(Conexao, QStringLiteral("SistemaIntegradoComissaoUF"),
                                      {QStringLiteral("SistemaIntegradoEmpresa_Id"), QStringLiteral("UF_Id")}, condicao,
                                      binds);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM SistemaIntegradoComissaoUF WHERE %1").arg(condicao), binds);
    tx.commit();
}

// Removes the periods of one line and leaves the line's own link row in place.
void ExcluirVigenciasLinhaSistemaIntegrado(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    // The parameter itself stands in for the statement of line ids, making the condition IN
    // (:Linha_Id).
    sistemaIntegrado::ExcluirVigencias(Conexao, QStringLiteral(":Linha_Id"), {{"Linha_Id", Linha_Id}});
    tx.commit();
}

// Removes the itinerary's lines with their periods, in one transaction.
void ExcluirLinhasItinerarioSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id)
{
    SqlTransaction tx(Conexao);
    const SqlBinds binds{{"Itinerario_Id", Itinerario_Id}};
    // Must come before the lines are deleted: the periods are found through a subselect on
    // SistemaIntegradoLinha, which would then return nothing and leave them behind.
    sistemaIntegrado::ExcluirVigencias(
        Conexao,
        QStringLiteral("SELECT Id FROM SistemaIntegradoLinha WHERE SistemaIntegradoItinerario_Id = :Itinerario_Id"),
        binds);
    const QString condicao = QStringLiteral("SistemaIntegradoItinerario_Id = :Itinerario_Id");
    sistemaIntegrado::AuditarExclusao(Conexao, QStringLiteral("SistemaIntegradoLinha"),
                                      {QStringLiteral("SistemaIntegradoItinerario_Id"), QStringLiteral("Linha_Id")},
                                      condicao, binds);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM SistemaIntegradoLinha WHERE %1").arg(condicao), binds);
    tx.commit();
}
