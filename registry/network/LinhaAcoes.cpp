/*
 * Actions on a whole line: bringing its code to the stored form, cloning it with its dependent
 * rows, recalculating distances and times, and deleting rows derived from it or belonging to a
 * toll point. Each action on the database runs in a transaction committed as its last step, so a
 * failure midway skips the commit. The order of the statements matters, because later ones find
 * their rows through what earlier ones wrote or have not yet deleted.
 */
#include "LinhaAcoes.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "LinhaItinerarios.h"
#include "SqlTransaction.h"

#include <QRegularExpression>

QString CodigoLinha(const QString& Texto)
{
    const QString codigo = Texto.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // Only codes made wholly of digits and shorter than five are padded: "12" becomes "00012",
    // while "123456", "12A" and an empty text are only trimmed.
    if (digitos.match(codigo).hasMatch() && codigo.size() < 5)
        return codigo.rightJustified(5, QLatin1Char('0'));
    return codigo;
}

int ClonarLinha(SqlConnection& Conexao, int Linha_Id, const QString& Codigo)
{
    // Brought to the padded form before the search, so that "12" is found to clash with a stored
    // "00012" and the copy is saved in the same form.
    const QString codigo = CodigoLinha(Codigo);
    SqlTransaction tx(Conexao);
    // Under the code's unique key: a line given that code meanwhile waits for this one.
    if (!KyScalar(Conexao, QStringLiteral("SELECT Id FROM Linha WHERE Codigo = :Codigo FOR UPDATE"),
                  {{"Codigo", codigo}})
             .isNull())
        throw Exception(QStringLiteral("Já existe uma linha com este código!"));
    // The shared lock lets others read the source line but not change or delete it until the copy
    // is done. A source that no longer exists is refused here, since the insert below would simply
    // copy no row.
    if (KyScalar(Conexao, QStringLiteral("SELECT Id FROM Linha WHERE Id = :Linha_Id LOCK IN SHARE MODE"),
                 {{"Linha_Id", Linha_Id}})
            .isNull())
        throw Exception(QStringLiteral("Nenhum registro disponível para esta operação."));
    // Everything listed comes from the source row except the code, which is the new one.
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO Linha (UF_Id_ICMS, Situacao, Codigo, Sentido, Pessoa_Id, PoderConcedente_Id,
                           SeccionamentoDestino_Id, SeccionamentoOrigem_Id, Tipo, EmpresaAnterior_Id)
        SELECT UF_Id_ICMS, Situacao, :Codigo, Sentido, Pessoa_Id, PoderConcedente_Id,
               SeccionamentoDestino_Id, SeccionamentoOrigem_Id, Tipo, EmpresaAnterior_Id
          FROM Linha WHERE Id = :Linha_Id)"),
              {{"Codigo", codigo}, {"Linha_Id", Linha_Id}});
    // Must be read right after this insert: the copies below insert rows of their own and would
    // replace the last id.
    const int nova = int(Conexao.LastInsertId());
    // One set of values serves all the copies, as each statement names both :Nova and :Linha_Id.
    const SqlBinds linhas = {{"Nova", nova}, {"Linha_Id", Linha_Id}};
    // Each copy in the source's order, so the new ids keep it.
    const char* const copias[] = {
        R"(INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT, DataHoraPrefixoANTT)
           SELECT :Nova, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT, DataHoraPrefixoANTT
             FROM PrefixoLinha WHERE Linha_Id = :Linha_Id ORDER BY Id)",
        R"(INSERT INTO ItinerarioLinhaRota (ComplementoRotaFinal_Id, ComplementoRotaInicial_Id, Rota_Id, Linha_Id)
           SELECT ComplementoRotaFinal_Id, ComplementoRotaInicial_Id, Rota_Id, :Nova
             FROM ItinerarioLinhaRota WHERE Linha_Id = :Linha_Id ORDER BY Id)",
        R"(INSERT INTO LinhaVia (Seccionamento_Id, Linha_Id)
           SELECT Seccionamento_Id, :Nova FROM LinhaVia WHERE Linha_Id = :Linha_Id ORDER BY Id)",
        R"(INSERT INTO ItinerarioLinha (SeccionamentoFinal_Id, SeccionamentoInicial_Id, Linha_Id, Position)
           SELECT SeccionamentoFinal_Id, SeccionamentoInicial_Id, :Nova, Position
             FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id ORDER BY Position, Id)",
        // An itinerary of the copy is the source's one of the same pair (one per pair and line).
        R"(INSERT INTO KmPisoTrecho (PisoPoderConcedente_Id, ItinerarioLinha_Id, Km)
           SELECT KmPisoTrecho.PisoPoderConcedente_Id, Novo.Id, KmPisoTrecho.Km
             FROM KmPisoTrecho
             JOIN ItinerarioLinha AS Origem ON Origem.Id = KmPisoTrecho.ItinerarioLinha_Id
             JOIN ItinerarioLinha AS Novo ON Novo.Linha_Id = :Nova
                  AND Novo.SeccionamentoInicial_Id = Origem.SeccionamentoInicial_Id
                  AND Novo.SeccionamentoFinal_Id = Origem.SeccionamentoFinal_Id
            WHERE Origem.Linha_Id = :Linha_Id
            ORDER BY Novo.Id, KmPisoTrecho.Id)",
        R"(INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Valor, Ida, Volta)
           SELECT AdicionalTarifa.VigenciaTarifa_Id, Novo.Id, AdicionalTarifa.TipoAdicionalTarifa_Id,
                  AdicionalTarifa.Valor, AdicionalTarifa.Ida, AdicionalTarifa.Volta
             FROM AdicionalTarifa
             JOIN ItinerarioLinha AS Origem ON Origem.Id = AdicionalTarifa.ItinerarioLinha_Id
             JOIN ItinerarioLinha AS Novo ON Novo.Linha_Id = :Nova
                  AND Novo.SeccionamentoInicial_Id = Origem.SeccionamentoInicial_Id
                  AND Novo.SeccionamentoFinal_Id = Origem.SeccionamentoFinal_Id
            WHERE Origem.Linha_Id = :Linha_Id
            ORDER BY Novo.Id, AdicionalTarifa.Id)",
        R"(INSERT INTO EstaduaisLinha (Linha_Id_Estadual, Linha_Id)
           SELECT Linha_Id_Estadual, :Nova FROM EstaduaisLinha WHERE Linha_Id = :Linha_Id ORDER BY Id)",
        R"(INSERT INTO LinhaRecurso (Seccionamento_Id_Origem, Seccionamento_Id_Desembarque, Seccionamento_Id_Embarque,
                                   Seccionamento_Id_Destino, Linha_Id, TipoTarifa, Ativo)
           SELECT Seccionamento_Id_Origem, Seccionamento_Id_Desembarque, Seccionamento_Id_Embarque,
                  Seccionamento_Id_Destino, :Nova, TipoTarifa, Ativo
             FROM LinhaRecurso WHERE Linha_Id = :Linha_Id ORDER BY Id)",
    };
    // The array's order is binding. KmPisoTrecho and AdicionalTarifa find the new itineraries by
    // their pair of sections, so ItinerarioLinha must be copied before them; otherwise their joins
    // would match nothing and copy no rows, without any error. If source itinerary 40 runs from
    // section 3 to 9 and its copy got id 91, the rows under 40 are copied under 91.
    for (const char* sql : copias)
        KyExecSQL(Conexao, QString::fromUtf8(sql), linhas);
    // The new line and its copied rows become visible to others together, never as a half-filled
    // line.
    tx.commit();
    return nova;
}

void ProcessarKmTempoTodasLinhas(SqlConnection& Conexao)
{
    SqlTransaction tx(Conexao);
    // The work is done by the stored procedure in the database, called here with both arguments
    // null; the commit is reached only if the call does not raise.
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, NULL)"));
    tx.commit();
}

void ExcluirDerivadosLinha(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    ExcluirKmAdicionaisLinha(Conexao, Linha_Id);
    // These rows are tied to the line only through ItinerarioLinhaRota, so they must go while its
    // rows still exist. Neither those rows nor the line itself is deleted by this statement.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id IN"
                             " (SELECT Id FROM ItinerarioLinhaRota WHERE Linha_Id = :Linha_Id)"),
              {{"Linha_Id", Linha_Id}});
    tx.commit();
}

void ExcluirPracasPontoPedagio(SqlConnection& Conexao, int LinhaPracaPedagio_Id)
{
    SqlTransaction tx(Conexao);
    const SqlBinds binds = {{"Ponto", LinhaPracaPedagio_Id}};
    // The audit comes before the delete because it reads the old values from the rows themselves;
    // afterwards there would be nothing to select. It runs once per column, and the column's name
    // is put into the text because SQL cannot bind a name; it comes only from this fixed list,
    // while the id is bound.
    for (const char* coluna : {"LinhaPracaPedagio_Id", "PracaPedagio_Id"})
        KyAuditarEmLote(Conexao, QStringLiteral("Exclusao"), QStringLiteral("LinhaPracaPedagioItem"),
                        QString::fromLatin1(coluna), ftInteger,
                        QStringLiteral("SELECT Id AS Chave, CAST(%1 AS CHAR) AS Valor FROM LinhaPracaPedagioItem"
                                       " WHERE LinhaPracaPedagio_Id = :Ponto")
                            .arg(QString::fromLatin1(coluna)),
                        binds);
    // Uses the same condition and value as the audit's selection, so that the rows deleted are
    // those just recorded.
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM LinhaPracaPedagioItem WHERE LinhaPracaPedagio_Id = :Ponto"), binds);
    tx.commit();
}
