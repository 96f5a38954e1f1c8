/*
 * Looks up a line by its code with one query and returns what the filters show about it, or
 * nothing when no row matches.
 */
#include "FiltroItinerario.h"

#include "KyQuery.h"

std::optional<TLinhaFiltro> LinhaPorCodigo(SqlConnection& Conexao, const QString& Codigo)
{
    // The left joins keep a line whose sections, company or authority are missing. The parentheses
    // join Pessoa and PessoaEmpresa first, so the company's code and name come together or are
    // both null. In MySQL, CONCAT is null when either name is, so a line lacking one end has a
    // null description.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Id, CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, Pessoa.Nome AS Empresa_Nome,
               Linha.PoderConcedente_Id, PoderConcedente.Descricao AS PoderConcedente_Descricao
          FROM Linha
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN (Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) ON Pessoa.Id = Linha.Pessoa_Id
          LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
         WHERE Linha.Codigo = :Codigo
         LIMIT 1)"),
                         {{"Codigo", Codigo}});
    if (q->IsEmpty())
        return std::nullopt;
    return TLinhaFiltro{
        .Id = q->FieldByName("Id").AsInteger(),
        .Descricao = q->FieldByName("Linha_Descricao").AsString(),
        .Empresa_Codigo = q->FieldByName("Empresa_Codigo").AsString(),
        .Empresa_Nome = q->FieldByName("Empresa_Nome").AsString(),
        .PoderConcedente_Id = q->FieldByName("PoderConcedente_Id").AsInteger(),
        .PoderConcedente_Descricao = q->FieldByName("PoderConcedente_Descricao").AsString(),
    };
}
