/*
 * Works out a student card's expiry and reads one student entity by its code.
 */
#include "Estudante.h"

#include "KyMessages.h"
#include "KyQuery.h"

QDate VencimentoCIE(const QDate& Emissao)
{
    // The month of issue plays no part: 10/01/2024 and 20/12/2024 both give 31/03/2025. An invalid
    // issue date gives an invalid expiry.
    return Emissao.isValid() ? QDate(Emissao.year() + 1, 3, 31) : QDate();
}

QString TEntidadeEstudantilLida::Descricao() const
{
    return Nome + QStringLiteral(" ( ") + NomeUsual + QStringLiteral(" )");
}

TEntidadeEstudantilLida LerEntidadeEstudantil(SqlConnection& Conexao, int Id)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Id, Nome, NomeUsual FROM EntidadeEstudantil WHERE Id = :Id"),
                         {{"Id", Id}});
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    return {.Id = q->FieldByName(QStringLiteral("Id")).AsInteger(),
            .Nome = q->FieldByName(QStringLiteral("Nome")).AsString(),
            .NomeUsual = q->FieldByName(QStringLiteral("NomeUsual")).AsString()};
}
