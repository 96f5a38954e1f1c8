/*
 * Reads the deletions in one query and lays out, separately, the in-memory table meant to hold
 * them; the two meet only in the column names, which must stay equal to the aliases of the SELECT.
 * A filter left blank is bound as null, which switches its condition off, so the statement's text
 * is the same for every choice.
 */
#include "CadastroExcluidoLGPD.h"

#include "Field.h"
#include "KyDBClient.h"
#include "KyQuery.h"

namespace {

// Blank text, spaces alone included, becomes null, because the query tests ":Sistema IS NULL" and
// an empty string would be compared as a value and match no ordinary row.
Variant ouNulo(const QString& Texto)
{
    const QString t = Texto.trimmed();
    return t.isEmpty() ? Variant::null() : Variant(t);
}

} // namespace

void PrepararCadastroExcluido(TKyClientDataSet& Resultado)
{
    Resultado.Criar({{"DataHoraDaExclusao", ftDateTime, 0, "Excluído em", 16},
                     {"SistemaDaExclusao", ftString, 15, "Sistema de origem", 20},
                     {"IdadeDaPessoa", ftInteger, 0, "Idade", 7},
                     {"GeneroDaPessoa", ftString, 15, "Gênero ", 10},
                     {"LocalidadeDaPessoa", ftString, 75, "Localidade", 44},
                     {"UFDaPessoa", ftString, 2, "UF", 5}});
    Resultado.FieldByName("DataHoraDaExclusao").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarCadastrosExcluidos(SqlConnection& Conexao,
                                                            const TFiltroCadastroExcluido& Filtro)
{
    // The MIN(Id) subquery joins one address at most, so several addresses don't multiply a
    // deletion. Someone born 2000-06-15 and deleted 2024-06-14 counts as 23. A row without birth
    // date, gender or address passes only while that filter is null. Idade is an optional since 0
    // is a real age, whereas Localidade_Id 0 means no filter.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TIMESTAMP(Excluido.DataSituacao, Excluido.HoraSituacao) AS DataHoraDaExclusao,
               LEFT(Excluido.Sistema, 15) AS SistemaDaExclusao,
               TIMESTAMPDIFF(YEAR, PessoaFisica.DataNascimento, Excluido.DataSituacao) AS IdadeDaPessoa,
               PessoaFisica.Sexo AS GeneroDaPessoa,
               UPPER(Localidade.Nome) AS LocalidadeDaPessoa,
               UF.Sigla AS UFDaPessoa
          FROM PessoaSituacao Excluido
          JOIN Pessoa ON Pessoa.Id = Excluido.Pessoa_Id
          LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
          LEFT JOIN PessoaEndereco
                 ON PessoaEndereco.Id = (SELECT MIN(Primeiro.Id) FROM PessoaEndereco Primeiro
                                          WHERE Primeiro.Pessoa_Id = Pessoa.Id)
          LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE Excluido.Situacao = 'Excluído'
           AND Excluido.DataSituacao BETWEEN :DataInicial AND :DataFinal
           AND (:Sistema IS NULL OR Excluido.Sistema = :Sistema)
           AND (:Idade IS NULL OR TIMESTAMPDIFF(YEAR, PessoaFisica.DataNascimento, Excluido.DataSituacao) = :Idade)
           AND (:Genero IS NULL OR PessoaFisica.Sexo = :Genero)
           AND (:Localidade_Id IS NULL OR Localidade.Id = :Localidade_Id)
           AND (:UF IS NULL OR UF.Sigla = :UF)
         ORDER BY Excluido.DataSituacao, Excluido.HoraSituacao, Excluido.Id)"),
                       {{"DataInicial", Filtro.DataInicial.datePart(), ftDate},
                        {"DataFinal", Filtro.DataFinal.datePart(), ftDate},
                        {"Sistema", ouNulo(Filtro.Sistema)},
                        {"Idade", Filtro.Idade ? Variant(*Filtro.Idade) : Variant::null()},
                        {"Genero", ouNulo(Filtro.Genero)},
                        {"Localidade_Id", Filtro.Localidade_Id ? Variant(Filtro.Localidade_Id) : Variant::null()},
                        {"UF", ouNulo(Filtro.UF_Sigla)}});
}
