/*
 * Builds and opens one query that lists the reasons of a period's transfers, with every choice of
 * the caller turned into a bound value or a fixed sort column. The inner select joins the tables
 * and computes the texts; the outer one filters by region and vehicle description and sorts,
 * because those work on computed columns that a WHERE of the same select cannot name. An unused
 * filter travels as null, and its "IS NULL OR" test then lets all rows through, so the SQL text
 * differs between calls by the sort column alone.
 */
#include "BaldeacaoSentido.h"

#include "KyQuery.h"
#include "SqlConnection.h"

// A transfer with two reasons gives two rows, since the rows follow BaldeacaoItem. OrigemViagem is
// the nearest earlier active item of the trip that has both a CarroTransito and a ViagemVeiculo
// row: for a transfer at TempoTotal 300 with items at 0 and 120, where 120 has no vehicle row, it
// is the stop at 0. With no such item the line's starting end for the direction stands in. The
// regions are left joins, so a stop without one keeps its row with a null Saida, which drops out
// once a region is asked for.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaldeacaoSentido(SqlConnection& Conexao, const TParametrosBaldeacaoSentido& P)
{
    // The position in this list is the value of P.Ordem, so the entries have to keep the order
    // documented in the header. They name the aliases of the outer select, which is why each
    // carries the prefix Consulta.
    static const char* const Ordens[] = {"Consulta.DataOperacao", "Consulta.Seccionamento_Nome",
                                         "Consulta.Linha_Descricao", "Consulta.MotivoBaldeacao_Descricao",
                                         "Consulta.OrigemViagem"};
    // A number outside 0 to 4 falls back to the transfer date: both -1 and 7 give
    // Consulta.DataOperacao. A new entry in the list needs the bound 5 raised with it.
    const QString ordem = QLatin1String(Ordens[P.Ordem >= 0 && P.Ordem < 5 ? P.Ordem : 0]);
    // The date goes as text without its time of day, so 5 March 2024 18:40 is sent as
    // "2024-03-05". The same two values also feed the Periodo column.
    const auto data = [](TDateTime d) { return Variant(d.toQDate().toString(QStringLiteral("yyyy-MM-dd"))); };
    // Blank text becomes null, which switches the filter off; an empty string would instead be
    // compared and match no ordinary code. Other text loses its outer spaces, so " 0451 " searches
    // for "0451".
    const auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? Variant::null() : Variant(s.trimmed()); };
    // The vehicle and the stop it came from are read once per row with the trip's own items; the
    // functions' texts are cast to the connection's collation so that they compare with typed text.
    QString sql = QStringLiteral(R"(
        SELECT Consulta.*
          FROM (
        SELECT CONCAT(DATE_FORMAT(:DataInicial, '%d/%m/%Y'), ' até ', DATE_FORMAT(:DataFinal, '%d/%m/%Y')) AS Periodo,
               CAST(Func_ViagemVeiculo_Descricao(1, Viagem.Id, ViagemItem.TempoTotal) AS CHAR) AS VeiculoBaldeado,
               Horario.HoraSaida AS Horario,
               Baldeacao.DataOperacao,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome,
               CONCAT(Linha.Codigo, ' - ', LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
               CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS MotivoBaldeacao_Descricao,
               BaldeacaoItem.Obs,
               Autorizacao.Nome AS PessoaAutorizacao_Nome,
               Viagem.VizoViagem,
               IF(Horario.Sentido = 'Ida', LinhaOrigem.Nome, LinhaDestino.Nome) AS OrigemLinha,
               IFNULL((SELECT Anterior.Nome
                         FROM ViagemItem AS Item
                         JOIN ComplementoRota AS AnteriorRota ON AnteriorRota.Id = Item.ComplementoRota_Id
                         JOIN Seccionamento AS Anterior ON Anterior.Id = AnteriorRota.Seccionamento_Id
                        WHERE Item.Viagem_Id = Viagem.Id AND Item.Ativa = 1 AND Item.TempoTotal < ViagemItem.TempoTotal
                          AND EXISTS (SELECT 1 FROM CarroTransito WHERE CarroTransito.ViagemItem_Id = Item.Id)
                          AND EXISTS (SELECT 1 FROM ViagemVeiculo AS VV WHERE VV.ViagemItem_Id = Item.Id)
                        ORDER BY Item.TempoTotal DESC, Item.Id DESC
                        LIMIT 1),
                      IF(Horario.Sentido = 'Ida', LinhaOrigem.Nome, LinhaDestino.Nome)) AS OrigemViagem,
               IF(Horario.Sentido = 'Ida', RegiaoOrigem.Nome, RegiaoDestino.Nome) AS Saida,
               BaldeacaoItem.Id AS BaldeacaoItem_Id
          FROM ViagemVeiculo
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          JOIN Baldeacao ON Baldeacao.ViagemVeiculo_Id = ViagemVeiculo.Id
          JOIN BaldeacaoItem ON BaldeacaoItem.Baldeacao_Id = Baldeacao.Id
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
          JOIN Pessoa AS Autorizacao ON Autorizacao.Id = Baldeacao.Pessoa_Id_Autorizacao
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = LinhaOrigem.Localidade_Id
          LEFT JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          LEFT JOIN Regiao AS RegiaoOrigem ON RegiaoOrigem.Id = UFOrigem.Regiao_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = LinhaDestino.Localidade_Id
          LEFT JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          LEFT JOIN Regiao AS RegiaoDestino ON RegiaoDestino.Id = UFDestino.Regiao_Id
         WHERE Baldeacao.DataOperacao >= :DataInicial AND Baldeacao.DataOperacao <= :DataFinal
           AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
           AND (:Motivo IS NULL OR BaldeacaoItem.MotivoBaldeacao_Id = :Motivo)
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:PoderConcedente IS NULL OR Linha.PoderConcedente_Id = :PoderConcedente)
           AND (:Grupo IS NULL OR BaldeacaoItem.MotivoBaldeacao_Id IN (
                   SELECT GrupoMotivoBaldeacaoItem.MotivoBaldeacao_Id FROM GrupoMotivoBaldeacaoItem
                    WHERE GrupoMotivoBaldeacaoItem.GrupoMotivoBaldeacao_Id = :Grupo))
               ) AS Consulta
         WHERE (:Sentido IS NULL OR Consulta.Saida = :Sentido)
           AND (:Veiculo IS NULL OR Consulta.VeiculoBaldeado LIKE :Veiculo ESCAPE '!')
         ORDER BY {ordem}, Consulta.DataOperacao, Consulta.BaldeacaoItem_Id)");
    // A column name cannot be a bound parameter: the database would sort by a constant. It is
    // therefore put into the text, and it comes from the fixed list above, never from typed input.
    // The date and the reason row's id follow it in the ORDER BY, so rows with equal keys keep a
    // repeatable order.
    sql.replace(QStringLiteral("{ordem}"), ordem);
    const QString veiculo = P.Veiculo_Codigo.trimmed();
    // Ids of zero or less mean no filter and become null. The vehicle text is matched with LIKE
    // against the whole description, so the pattern built here has to use the same escape
    // character, "!", that the SQL declares.
    return KyOpenQuery(Conexao, sql,
                       {{"DataInicial", data(P.DataInicial)},
                        {"DataFinal", data(P.DataFinal)},
                        {"Motivo", P.MotivoBaldeacao_Id > 0 ? Variant(P.MotivoBaldeacao_Id) : Variant::null()},
                        {"Linha", texto(P.Linha_Codigo)},
                        {"PoderConcedente", P.PoderConcedente_Id > 0 ? Variant(P.PoderConcedente_Id) : Variant::null()},
                        {"Grupo", P.GrupoMotivoBaldeacao_Id > 0 ? Variant(P.GrupoMotivoBaldeacao_Id) : Variant::null()},
                        {"Sentido", texto(P.Sentido)},
                        {"Veiculo", veiculo.isEmpty() ? Variant::null() : Variant(KyLikeContains(veiculo))}});
}
