/*
 * Finds which benefit record a person holds, appends situation rows to it and reads them back. The
 * kind picks the tables and also the meaning of the reference: a person's id for Idoso and Jovem,
 * the pass's own id for Passe. Callers must therefore hand in a kind and a reference that belong
 * together. Rows are added and never updated here, so the newest Id is the latest situation.
 */
#include "SituacaoBeneficio.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "Variant.h"

TTipoBeneficio TipoBeneficioDeTexto(const QString& Texto)
{
    // The match is exact, case included: "idoso" ends up as Nenhum.
    if (Texto == QLatin1String("Idoso"))
        return TTipoBeneficio::Idoso;
    if (Texto == QLatin1String("Jovem"))
        return TTipoBeneficio::Jovem;
    if (Texto == QLatin1String("Passe"))
        return TTipoBeneficio::Passe;
    return TTipoBeneficio::Nenhum;
}

QString TipoCadastroBeneficio(SqlConnection& Conexao, int Pessoa_Id)
{
    // The ELSE gives an empty text rather than a null, which TipoBeneficioDeTexto turns into
    // Nenhum. Passes are not looked up here, so "Passe" is never the answer.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT CASE WHEN EXISTS (SELECT 1 FROM PessoaIdoso WHERE Pessoa_Id = :Id) THEN 'Idoso'
                    WHEN EXISTS (SELECT 1 FROM PessoaJovem WHERE Pessoa_Id = :Id) THEN 'Jovem'
                    ELSE '' END)"),
                    {{"Id", Pessoa_Id}})
        .toString();
}

QStringList SituacoesBeneficio(TTipoBeneficio Tipo)
{
    QStringList l{QStringLiteral("Pendente"), QStringLiteral("Normal"), QStringLiteral("Bloqueado")};
    if (Tipo == TTipoBeneficio::Passe)
        l << QStringLiteral("Cancelado");
    return l;
}

void IncluirSituacaoBeneficio(SqlConnection& Conexao, TTipoBeneficio Tipo, int Referencia_Id, const QString& Situacao,
                              const QString& Obs, int Usuario_Id)
{
    QString sql;
    switch (Tipo) {
    case TTipoBeneficio::Idoso:
        // The subselect turns the person into the record's own key: person 40 whose PessoaIdoso
        // row has Id 7 gets a row with PessoaIdoso_Id 7.
        sql = QStringLiteral(
            "INSERT INTO PessoaIdosoSituacao (PessoaIdoso_Id, Usuario_Id, Situacao, Obs)"
            " SELECT Id, :Usuario_Id, :Situacao, :Obs FROM PessoaIdoso WHERE Pessoa_Id = :Referencia_Id");
        break;
    case TTipoBeneficio::Jovem:
        sql = QStringLiteral(
            "INSERT INTO PessoaJovemSituacao (PessoaJovem_Id, Usuario_Id, Situacao, Obs)"
            " SELECT Id, :Usuario_Id, :Situacao, :Obs FROM PessoaJovem WHERE Pessoa_Id = :Referencia_Id");
        break;
    case TTipoBeneficio::Passe:
        // The reference is already the pass's Id, so reading PessoaPasse serves to prove that the
        // pass exists. Date and time go into two columns, which the history joins again.
        sql = QStringLiteral("INSERT INTO PessoaPasseSituacao (PessoaPasse_Id, Usuario_Id, Situacao, Obs, DataOperacao,"
                             " HoraOperacao) SELECT Id, :Usuario_Id, :Situacao, :Obs, CURRENT_DATE, CURRENT_TIME"
                             " FROM PessoaPasse WHERE Id = :Referencia_Id");
        break;
    case TTipoBeneficio::Nenhum: RaiseError(QStringLiteral("É necessário selecionar o tipo de benefício!"));
    }
    // One statement: the record is read in the insert itself, so a reference without one writes nothing.
    const int escritas = KyExecSQL(Conexao, sql,
                                   {{"Usuario_Id", Usuario_Id > 0 ? Variant(Usuario_Id) : Variant::null()},
                                    {"Situacao", Situacao},
                                    {"Obs", Obs},
                                    {"Referencia_Id", Referencia_Id}});
    if (escritas == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
}

QString SqlHistoricoSituacaoBeneficio(TTipoBeneficio Tipo)
{
    switch (Tipo) {
    case TTipoBeneficio::Idoso:
    case TTipoBeneficio::Jovem: {
        // The table name is also the prefix of the history table and of its key column:
        // %1Situacao.%1_Id becomes PessoaIdosoSituacao.PessoaIdoso_Id.
        const QString t = Tipo == TTipoBeneficio::Idoso ? QStringLiteral("PessoaIdoso") : QStringLiteral("PessoaJovem");
        return QStringLiteral(R"(
            SELECT %1Situacao.Situacao, Usuarios.Nome AS Usuario, %1Situacao.DataHoraRegistro, %1Situacao.Obs
              FROM %1Situacao
              JOIN %1 ON %1.Id = %1Situacao.%1_Id
              LEFT JOIN Usuarios ON Usuarios.IdUser = %1Situacao.Usuario_Id
             WHERE %1.Pessoa_Id = :Referencia_Id
             ORDER BY %1Situacao.Id DESC
             LIMIT 20)")
            .arg(t);
    }
    case TTipoBeneficio::Passe:
    case TTipoBeneficio::Nenhum: break;
    }
    // TIMESTAMP joins the two columns under the alias DataHoraRegistro, so a reader finds the same
    // four columns whatever the kind. The LEFT JOIN keeps rows written without a user.
    return QStringLiteral(R"(
        SELECT PessoaPasseSituacao.Situacao, Usuarios.Nome AS Usuario,
               TIMESTAMP(PessoaPasseSituacao.DataOperacao, PessoaPasseSituacao.HoraOperacao) AS DataHoraRegistro,
               PessoaPasseSituacao.Obs
          FROM PessoaPasseSituacao
          LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaPasseSituacao.Usuario_Id
         WHERE PessoaPasseSituacao.PessoaPasse_Id = :Referencia_Id
         ORDER BY PessoaPasseSituacao.Id DESC
         LIMIT 20)");
}

std::unique_ptr<TKyZReadOnlyQuery> HistoricoSituacaoBeneficio(SqlConnection& Conexao, TTipoBeneficio Tipo,
                                                              int Referencia_Id)
{
    return KyOpenQuery(Conexao, SqlHistoricoSituacaoBeneficio(Tipo), {{"Referencia_Id", Referencia_Id}});
}
