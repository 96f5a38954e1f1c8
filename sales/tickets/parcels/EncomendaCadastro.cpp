/*
 * Holds the database side of the parcel registries: looking up a person, copying that person into
 * a record being edited, and guarding and confirming discounts. Typing an id goes through the same
 * person query other callers use, so the document shown follows one rule. The discount functions
 * work on stored rows rather than on what a screen has loaded.
 */
#include "EncomendaCadastro.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace encomendaCadastro {

// Builds an SQL expression, not a value, so the caller's query must join the three aliases. A kind
// other than FISICA, or a null one, falls to the CNPJ branch.
QString SqlDocumento(const QString& Pessoa, const QString& Fisica, const QString& Juridica)
{
    // The kind compared without regard to case, whatever the column's collation.
    return QStringLiteral("CASE WHEN UPPER(%1.Tipo) = 'FISICA' THEN %2.CPF ELSE %3.CNPJ END")
        .arg(Pessoa, Fisica, Juridica);
}

// The outer joins keep a person who has neither a PessoaFisica nor a PessoaJuridica row; inner
// joins would make such a person look unregistered.
std::optional<TPessoa> LerPessoa(SqlConnection& Conexao, int Pessoa_Id)
{
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, Pessoa.Telefone1,"
                                              " Pessoa.eMailWeb, %1 AS Documento"
                                              "  FROM Pessoa"
                                              "  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                                              "  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id"
                                              " WHERE Pessoa.Id = :Id")
                                   .arg(SqlDocumento(QStringLiteral("Pessoa"), QStringLiteral("PessoaFisica"),
                                                     QStringLiteral("PessoaJuridica"))),
                               {{"Id", Pessoa_Id}});
    if (q->IsEmpty())
        return std::nullopt;
    const auto texto = [&q](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsString(); };
    return TPessoa{q->FieldByName(QStringLiteral("Id")).AsInteger(),
                   texto("Nome"),
                   texto("NomeUsual"),
                   texto("Telefone1"),
                   texto("eMailWeb"),
                   texto("Documento")};
}

void DigitarPessoa(TKyZDataSet& DS, SqlConnection& Conexao, Field& Campo, const QString& Texto,
                   std::initializer_list<std::pair<const char*, QString TPessoa::*>> Companheiros)
{
    if (Texto.trimmed().isEmpty()) {
        DS.ForceValue(Campo, Variant::null());
        for (const auto& [campo, membro] : Companheiros)
            DS.ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    // Conversion and look-up come before the first ForceValue, so an unknown id is refused with
    // the id and its companion fields still as they were.
    const int id = StrToInt(Texto.trimmed());
    const std::optional<TPessoa> p = LerPessoa(Conexao, id);
    if (!p)
        RaiseFieldErrorFmt(&Campo, SPessoaNaoCadastrada, {id});
    DS.ForceValue(Campo, Variant(id));
    for (const auto& [campo, membro] : Companheiros)
        DS.ForceValue(QLatin1String(campo), Variant((*p).*membro));
}

// Excluding the row's own Id lets an existing discount be saved again without colliding with
// itself.
bool ClienteJaBeneficiado(SqlConnection& Conexao, int Pessoa_Id, int Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT COUNT(*) FROM EncomendaClienteDesconto WHERE Pessoa_Id = :Pessoa_Id"
                                   " AND Id <> :Id"),
                    {{"Pessoa_Id", Pessoa_Id}, {"Id", Id}})
               .toInt()
           > 0;
}

bool DescontoConfirmado(SqlConnection& Conexao, int Id, bool Bloquear)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT Confirmada FROM EncomendaDescontoAutorizado WHERE Id = :Id")
                        + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", Id}})
               .toInt()
           == 1;
}

// Returns false for a row confirmed earlier: both statements then match nothing and the counts are
// 0 and 0.
bool ConfirmarDesconto(SqlConnection& Conexao, int Id)
{
    SqlTransaction tx(Conexao);
    // The audit must precede the update, since it selects rows with Confirmada <> 1 and would find
    // none afterwards. Its FOR UPDATE lock keeps the row unchanged between the two statements.
    const std::int64_t auditados = KyAuditarAlteracaoEmLote(
        Conexao, QStringLiteral("EncomendaDescontoAutorizado"), QStringLiteral("Confirmada"), ftInteger,
        QStringLiteral("1"),
        QStringLiteral("SELECT Id AS Chave FROM EncomendaDescontoAutorizado WHERE Id = :Id AND Confirmada <> 1"
                       " FOR UPDATE"),
        {{"Id", Id}});
    const std::int64_t alterados = KyExecSQL(
        Conexao,
        QStringLiteral("UPDATE EncomendaDescontoAutorizado SET Confirmada = 1 WHERE Id = :Id AND Confirmada <> 1"),
        {{"Id", Id}});
    tx.commit();
    return auditados > 0 && alterados > 0;
}

} // namespace encomendaCadastro
