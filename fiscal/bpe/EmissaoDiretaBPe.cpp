/*
 * Describes the direct-emission rules to the shared rule life cycle and fills or empties their two
 * section lists with set-based SQL. VariacaoConfigEmitirBPe supplies the table names, the texts
 * and the check a rule has to pass on confirmation, and the list steps hand the same description
 * to VerificarRegraPendente. The adding functions differ only in the condition they give
 * adicionar; it and the clearing step check the table name, open a transaction, test the rule and
 * only then write. AjustarTipoRegraBPe stands apart and works inside its caller's transaction.
 */
#include "EmissaoDiretaBPe.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

const char* const STabelaAgenciasBPe = "ConfigEmitirBPeSeccionamento";
const char* const STabelaEmbarquesBPe = "ConfigEmitirBPeEmbarque";
const QString SMsgAgenciaExistenteBPe = QStringLiteral("Agência já existente na lista.");

const TVariacaoRegra& VariacaoConfigEmitirBPe()
{
    // Built once, on the first call, so callers may keep the reference for the whole run.
    static const TVariacaoRegra v{
        .TabelaRegra = "ConfigEmitirBPe",
        .TabelaSituacao = "ConfigEmitirBPeSituacao",
        .ColunaRegra = "ConfigEmitirBPe_Id",
        .FrequenciaVenda = "ConfigEmitirBPeFrequencia",
        .FrequenciaViagem = nullptr,
        .MsgSemFrequencia = "Falta informar a frequência da regra e sua respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma as configurações para a emissão de BPe\rtornando-a disponível para "
            "venda de passagem conforme a frequência estabelecida.\rApós a confirmação este registro "
            "será bloqueado contra alterações.\r\rDeseja confirmar este registro agora?",
        .ObsConfirmou = "Confirmou registro",
        .CancelarVigencia = true,
        .Listas = {"ConfigEmitirBPeTipoBilhete", STabelaAgenciasBPe, STabelaEmbarquesBPe, "ConfigEmitirBPeLinha",
                   "ConfigEmitirBPeHorario"},
        // A rule of boarding points needs one, any other an agency.
        .VerificarConfirmacao =
            [](SqlConnection& c, int id) {
                auto q = KyOpenQuery(c, QStringLiteral(R"(
                    SELECT r.TempoEmissaoAntesEmbarque > 0,
                           EXISTS(SELECT 1 FROM ConfigEmitirBPeEmbarque e WHERE e.ConfigEmitirBPe_Id = r.Id),
                           EXISTS(SELECT 1 FROM ConfigEmitirBPeSeccionamento s WHERE s.ConfigEmitirBPe_Id = r.Id)
                      FROM ConfigEmitirBPe r WHERE r.Id = :Id)"),
                                     {{"Id", id}});
                // An id without a rule row ends the check here without an error.
                if (q->Eof())
                    return;
                // The first column is the SQL comparison as 1 or 0: an advance of 30 gives 1 and
                // asks for a boarding point, an advance of 0 gives 0 and asks for an agency.
                if (q->FieldAt(0).AsInteger() == 1) {
                    if (q->FieldAt(1).AsInteger() == 0)
                        RaiseError(QStringLiteral("Falta informar pelo menos um embarque para essa regra."));
                } else if (q->FieldAt(2).AsInteger() == 0) {
                    RaiseError(QStringLiteral("Falta informar pelo menos uma agência para essa regra."));
                }
            },
    };
    return v;
}

namespace {

QString tabela(const char* Tabela)
{
    // Only the two section lists are filled by these steps; any other name is a fault of the caller.
    const QString t = QLatin1String(Tabela);
    // A table name can't be a bound value and goes into the statement as text, so it is compared
    // with the two known names first.
    if (t != QLatin1String(STabelaAgenciasBPe) && t != QLatin1String(STabelaEmbarquesBPe))
        RaiseError(QStringLiteral("Lista inválida: %1").arg(t));
    return t;
}

int adicionar(SqlConnection& Conexao, const char* Tabela, int Regra_Id, const QString& Condicao, SqlBinds Binds)
{
    const QString t = tabela(Tabela);
    SqlTransaction tx(Conexao);
    // Tested after the transaction opens, so that the rule can't be confirmed between this test
    // and the insert.
    VerificarRegraPendente(Conexao, VariacaoConfigEmitirBPe(), Regra_Id);
    Binds.push_back({"Regra_Id", Regra_Id});
    // Sections already listed are left out by NOT EXISTS: if a state has 5 sections and 3 are
    // listed, 2 rows go in, and a second run adds 0. The parentheses around the condition keep an
    // OR inside it from bypassing that test. The LEFT JOIN keeps sections without a locality
    // available to conditions that don't use the state.
    const int n = int(KyExecSQL(Conexao,
                                QStringLiteral("INSERT INTO %1 (ConfigEmitirBPe_Id, Seccionamento_Id)"
                                               " SELECT :Regra_Id, Seccionamento.Id FROM Seccionamento"
                                               " LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                               " WHERE (%2) AND NOT EXISTS (SELECT 1 FROM %1 AS Lista"
                                               " WHERE Lista.ConfigEmitirBPe_Id = :Regra_Id"
                                               " AND Lista.Seccionamento_Id = Seccionamento.Id)"
                                               " ORDER BY Seccionamento.Nome")
                                    .arg(t, Condicao),
                                Binds));
    tx.commit();
    return n;
}

} // namespace

int AdicionarSecoesUFRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id, int UF_Id)
{
    return adicionar(Conexao, Tabela, Regra_Id, QStringLiteral("Localidade.UF_Id = :UF_Id"), {{"UF_Id", UF_Id}});
}

int AdicionarSecoesGrupoRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id, int Grupo_Id)
{
    return adicionar(Conexao, Tabela, Regra_Id,
                     QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM GrupoSeccionamentoItem"
                                    " WHERE GrupoSeccionamento_Id = :Grupo_Id)"),
                     {{"Grupo_Id", Grupo_Id}});
}

int AdicionarSecoesCondicaoRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id,
                                    const QString& CondicaoIds)
{
    // A blank condition would leave an empty pair of parentheses in the WHERE, which is invalid
    // SQL, so it counts as nothing to add.
    return CondicaoIds.trimmed().isEmpty() ? 0 : adicionar(Conexao, Tabela, Regra_Id, CondicaoIds, {});
}

void LimparListaRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id)
{
    const QString t = tabela(Tabela);
    SqlTransaction tx(Conexao);
    VerificarRegraPendente(Conexao, VariacaoConfigEmitirBPe(), Regra_Id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM %1 WHERE ConfigEmitirBPe_Id = :Id").arg(t), {{"Id", Regra_Id}});
    tx.commit();
}

// Deletes the list that the rule's new kind does not use: the agencies for an advance above 0, the
// boarding points for 0 or less. It neither commits nor tests whether the rule is pending.
void AjustarTipoRegraBPe(SqlConnection& Conexao, int Regra_Id, int TempoEmissaoAntesEmbarque)
{
    KyExecSQL(Conexao,
              QStringLiteral("DELETE FROM %1 WHERE ConfigEmitirBPe_Id = :Id")
                  .arg(QLatin1String(TempoEmissaoAntesEmbarque > 0 ? STabelaAgenciasBPe : STabelaEmbarquesBPe)),
              {{"Id", Regra_Id}});
}
