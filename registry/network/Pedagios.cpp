#include "Pedagios.h"

#include "KyQuery.h"

namespace {

Variant textoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? Variant() : Variant(texto);
}

} // namespace

std::vector<int> TiposVeiculoLinha(SqlConnection& Conexao, const QString& Linha_Codigo)
{
    std::vector<int> tipos;
    if (Linha_Codigo.isEmpty())
        return tipos;
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TipoVeiculo.Id
          FROM PrefixoLinha
          JOIN Linha ON Linha.Id = PrefixoLinha.Linha_Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
         WHERE Linha.Codigo = :Linha_Codigo
         ORDER BY PrefixoLinha.Id)"),
                         {{"Linha_Codigo", Linha_Codigo}});
    for (q->First(); !q->Eof(); q->Next())
        tipos.push_back(q->FieldAt(0).AsInteger());
    return tipos;
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarPedagio(SqlConnection& Conexao, const TFiltroPedagio& Filtro,
                                                    int TipoVeiculo_Id)
{
    // The order goes outside: the server keeps no order of a derived table.
    return KyOpenQuery(
        Conexao, QStringLiteral(R"(
        SELECT Itinerario.Linha_Codigo, Itinerario.Linha_Id, Itinerario.TipoVeiculo_Descricao,
               Itinerario.Linha_Descricao, Itinerario.SeccInicial_Codigo, Itinerario.SeccInicial_Nome,
               Itinerario.SeccFinal_Codigo, Itinerario.SeccFinal_Nome,
               Func_ConsPedagio(Itinerario.Linha_Id, :TipoVeiculo_Id, Itinerario.SeccInicial_Codigo,
                                Itinerario.SeccFinal_Codigo, 'Ida', :DataVigencia) AS PedagioIda,
               Func_ConsPedagio(Itinerario.Linha_Id, :TipoVeiculo_Id, Itinerario.SeccFinal_Codigo,
                                Itinerario.SeccInicial_Codigo, 'Volta', :DataVigencia) AS PedagioVolta
          FROM (SELECT DISTINCT Linha.Codigo AS Linha_Codigo, Linha.Id AS Linha_Id,
                       TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
                       CONCAT(SeccInicialLinha.Nome, ' x ', SeccFinalLinha.Nome) AS Linha_Descricao,
                       SeccInicial.Codigo AS SeccInicial_Codigo, SeccInicial.Nome AS SeccInicial_Nome,
                       SeccFinal.Codigo AS SeccFinal_Codigo, SeccFinal.Nome AS SeccFinal_Nome,
                       PoderConcedente.Descricao AS Ordem_Poder, TipoVeiculo.Descricao_Empresa AS Ordem_Tipo,
                       ItinerarioLinha.Position AS Ordem_Posicao
                  FROM ItinerarioLinha
                  JOIN Seccionamento AS SeccInicial ON SeccInicial.Id = ItinerarioLinha.SeccionamentoInicial_Id
                  JOIN Seccionamento AS SeccFinal ON SeccFinal.Id = ItinerarioLinha.SeccionamentoFinal_Id
                  JOIN Linha ON Linha.Id = ItinerarioLinha.Linha_Id
                  JOIN Seccionamento AS SeccInicialLinha ON SeccInicialLinha.Id = Linha.SeccionamentoOrigem_Id
                  JOIN Seccionamento AS SeccFinalLinha ON SeccFinalLinha.Id = Linha.SeccionamentoDestino_Id
                  JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
                  JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                  JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
                  JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
                  JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                 WHERE (:Empresa_Codigo IS NULL OR Empresa.Codigo = :Empresa_Codigo)
                   AND (:PoderConcedente_Id IS NULL OR PoderConcedente.Id = :PoderConcedente_Id)
                   AND (:Linha_Codigo IS NULL OR Linha.Codigo = :Linha_Codigo)
                   AND (:SeccInicial_Codigo IS NULL OR :SeccInicial_Codigo IN (SeccInicial.Codigo, SeccFinal.Codigo))
                   AND (:SeccFinal_Codigo IS NULL OR :SeccFinal_Codigo IN (SeccInicial.Codigo, SeccFinal.Codigo))
                   AND (:TipoVeiculo_Id IS NULL OR TipoVeiculo.Id = :TipoVeiculo_Id)) AS Itinerario
         ORDER BY Itinerario.Ordem_Poder, Itinerario.Linha_Codigo, Itinerario.Ordem_Tipo, Itinerario.Ordem_Posicao)"),
        {
            {"Empresa_Codigo", textoOuNulo(Filtro.Empresa_Codigo)},
            {"PoderConcedente_Id", Filtro.PoderConcedente_Id ? Variant(*Filtro.PoderConcedente_Id) : Variant()},
            {"Linha_Codigo", textoOuNulo(Filtro.Linha_Codigo)},
            {"SeccInicial_Codigo", textoOuNulo(Filtro.SeccInicial_Codigo)},
            {"SeccFinal_Codigo", textoOuNulo(Filtro.SeccFinal_Codigo)},
            {"TipoVeiculo_Id", TipoVeiculo_Id},
            {"DataVigencia", Filtro.DataVigencia ? Variant(TDateTime::fromQDate(*Filtro.DataVigencia)) : Variant(),
             ftDate},
        });
}

std::unique_ptr<TKyZReadOnlyQuery> PedagioPorPraca(SqlConnection& Conexao, int Linha_Id, const QString& Sentido)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               MIN(LinhaKmTempo.KmPercurso) AS KmPercurso, PracaPedagio.Descricao AS PracaPedagio,
               PracaPedagioItem.ValorIda AS Valor
          FROM Linha
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = Linha.Id
               AND LinhaPracaPedagio.Seccionamento_Id = Seccionamento.Id
          JOIN LinhaPracaPedagioItem ON LinhaPracaPedagioItem.LinhaPracaPedagio_Id = LinhaPracaPedagio.Id
          JOIN PracaPedagioItem ON PracaPedagioItem.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
               AND PracaPedagioItem.Id = (SELECT Vigente.Id
                                            FROM PracaPedagioItem AS Vigente
                                           WHERE Vigente.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
                                             AND Vigente.DataVigencia <= CURRENT_DATE
                                           ORDER BY Vigente.DataVigencia DESC, Vigente.Id DESC
                                           LIMIT 1)
          JOIN PracaPedagio ON PracaPedagio.Id = PracaPedagioItem.PracaPedagio_Id
         WHERE Linha.Id = :Linha_Id AND LinhaKmTempo.Sentido = :Sentido
         GROUP BY LinhaPracaPedagioItem.Id, Seccionamento.Codigo, Seccionamento.Nome, PracaPedagio.Descricao,
                  PracaPedagioItem.ValorIda
         ORDER BY KmPercurso, LinhaPracaPedagioItem.Id)"),
                       {{"Linha_Id", Linha_Id}, {"Sentido", Sentido}});
}
