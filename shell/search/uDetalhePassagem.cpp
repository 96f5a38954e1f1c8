#include "uDetalhePassagem.h"

#include "DataSet.h"

void AbrirDetalhePassagemDaLinha(const DataSet& Linha, const TColunasPassagem& Colunas)
{
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {.Codigo = Linha.FieldByName(Colunas.Codigo).AsString(),
         .Modelo = Linha.FieldByName(Colunas.Modelo).AsString(),
         .Serie = Linha.FieldByName(Colunas.Serie).AsString(),
         .Bilhete = Linha.FieldByName(Colunas.Bilhete).AsString()});
}
