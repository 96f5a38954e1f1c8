/*
 * Changes the section list of a version in bulk and extracts the body of a release note. Both list
 * operations lock the version's row first, then do their work and commit, so two writers on one
 * version take turns.
 */
#include "Versoes.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SecoesLote.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

namespace {

const QString SLinhasVersao = QStringLiteral(
    "SELECT Id AS Chave, Seccionamento_Id AS Valor FROM VersaoSeccionamento WHERE Versao_Id = :Versao_Id");

// The version's row, locked: its list changes one writer at a time.
void travarVersao(SqlConnection& Conexao, int Versao_Id)
{
    // The lock lasts until the transaction ends, so the caller must have opened one before. An
    // unknown id stops the operation here.
    if (KyScalar(Conexao, QStringLiteral("SELECT Id FROM Versao WHERE Id = :Id FOR UPDATE"), {{"Id", Versao_Id}})
            .isNullOrUnassigned())
        throw Exception(QStringLiteral("Versão não cadastrada ou indisponível: %1").arg(Versao_Id));
}

} // namespace

int AdicionarSeccionamentosVersao(SqlConnection& Conexao, int Versao_Id, const TFiltroSeccionamentos& Filtro)
{
    SqlTransaction tx(Conexao);
    travarVersao(Conexao, Versao_Id);
    const int novas = AdicionarSecoes(Conexao, ListaSecoesVersao(), Versao_Id, Filtro).Incluidas;
    tx.commit();
    return novas;
}

int LimparSeccionamentosVersao(SqlConnection& Conexao, int Versao_Id)
{
    SqlTransaction tx(Conexao);
    travarVersao(Conexao, Versao_Id);
    // The audit reads the rows through a query, so it must come before the delete that removes
    // them.
    KyAuditarEmLote(Conexao, QStringLiteral("Exclusao"), QStringLiteral("VersaoSeccionamento"),
                    QStringLiteral("Seccionamento_Id"), ftInteger, SLinhasVersao, {{"Versao_Id", Versao_Id}});
    const int removidas =
        int(KyExecSQL(Conexao, QStringLiteral("DELETE FROM VersaoSeccionamento WHERE Versao_Id = :Versao_Id"),
                      {{"Versao_Id", Versao_Id}}));
    tx.commit();
    return removidas;
}

QString CorpoHtml(const QString& Documento)
{
    const qsizetype inicio = Documento.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype fim = Documento.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (inicio < 0 || fim < inicio)
        return QStringLiteral("<body>") + Documento + QStringLiteral("</body>");
    // The 7 is the length of the closing tag. In <html><body>x</body></html> the tags start at 6
    // and 13, so 14 characters are taken from 6: <body>x</body>.
    return Documento.mid(inicio, fim + 7 - inicio);
}
