/*
 * Lists the benefit situations recorded for people within a period, each with the user and agency
 * that entered it. AbrirCadBeneficios checks the period first, turns blank filters into nulls
 * through ouNulo, binds them to one fixed statement and returns the opened query with its captions
 * set. The statement's text does not vary with the filters: a null value switches its condition
 * off.
 */
#include "RelCadBeneficios.h"

#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "Variant.h"

namespace relCadBeneficios {

// Blank text becomes null, which makes the "IS NULL OR" test of its filter true for each row.
// Other text is bound trimmed, so " SP " filters as "SP".
Variant ouNulo(const QString& s)
{
    return s.trimmed().isEmpty() ? Variant::null() : Variant(s.trimmed());
}

} // namespace relCadBeneficios

void VerificarParametrosCadBeneficios(const TParametrosCadBeneficios& P)
{
    if (P.DataInicial.isZero() || P.DataFinal.isZero())
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
    // Equal dates pass and give a period of one day.
    if (P.DataFinal < P.DataInicial)
        RaiseError(QStringLiteral("Período inválido."));
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirCadBeneficios(SqlConnection& Conexao, const TParametrosCadBeneficios& P)
{
    using relCadBeneficios::ouNulo;
    VerificarParametrosCadBeneficios(P);
    const QString tipo = P.Tipo.trimmed() == QLatin1String("Todos") ? QString() : P.Tipo;
    // A typed cell code that is no number matches no cell.
    Variant ceem = ouNulo(P.CEEM_Codigo);
    // Without this test a blank code would also become -1 and empty the list instead of leaving it
    // unfiltered.
    if (!ceem.isNull())
        ceem = TryStrToInt(P.CEEM_Codigo.trimmed()).value_or(-1);
    // The outer joins keep a situation whose user has no agency, state or cell, but a filter on
    // one of these drops it, since a comparison with null is not true. BETWEEN includes both end
    // dates. Asking for the type "Normal" finds nothing, because the last condition still applies.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TIMESTAMP(PessoaSituacao.DataSituacao, PessoaSituacao.HoraSituacao) AS DataHoraCadastro,
               CONCAT(COALESCE(PessoaFuncionario.CodigoZVD, ''), ' - ', COALESCE(Usuarios.Nome, ''))
                   AS UsuarioNome_Cadastro,
               IF(Seccionamento.Id IS NULL, NULL, CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome))
                   AS Agencia_Cadastro,
               CEEM.Descricao AS CEEM,
               UF.Nome AS UF_Nome,
               Pessoa.Nome AS Passageiro_Nome,
               PessoaSituacao.Situacao
          FROM PessoaSituacao
          LEFT JOIN Pessoa ON Pessoa.Id = PessoaSituacao.Pessoa_Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaSituacao.Usuario_Id
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario
          LEFT JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id
          LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
          LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
          LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
         WHERE PessoaSituacao.DataSituacao BETWEEN :DataInicial AND :DataFinal
           AND (:Agencia IS NULL OR Seccionamento.Codigo = :Agencia)
           AND (:UF IS NULL OR UF.Sigla = :UF)
           AND (:CEEM IS NULL OR CEEM.Codigo = :CEEM)
           AND (:Tipo IS NULL OR PessoaSituacao.Situacao = :Tipo)
           AND PessoaSituacao.Situacao <> 'Normal')"),
                         {{"DataInicial", P.DataInicial.datePart(), ftDate},
                          {"DataFinal", P.DataFinal.datePart(), ftDate},
                          {"Agencia", ouNulo(P.Agencia_Codigo)},
                          {"UF", ouNulo(P.UF_Sigla)},
                          {"CEEM", ceem},
                          {"Tipo", ouNulo(tipo)}});
    // The field names must match the aliases of the SELECT above.
    SetFieldsDisplay(*q, {{"DataHoraCadastro", "Cadastrado em", 14},
                          {"UsuarioNome_Cadastro", "Usuário que cadastrou", 40},
                          {"Agencia_Cadastro", "Agência que cadastrou", 40},
                          {"CEEM", "CEEM", 30},
                          {"UF_Nome", "Estado", 30},
                          {"Passageiro_Nome", "Nome do passageiro", 35},
                          {"Situacao", "Tipo", 12}});
    return q;
}
