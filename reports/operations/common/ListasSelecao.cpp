#include "ListasSelecao.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QScopeGuard>

namespace {

// Appends each row of the query not yet listed: the list's order put back and its first row made
// current afterwards, also when an error ends the loop.
template <typename F> int acrescentar(TKyClientDataSet& Lista, DataSet& Consulta, const char* CampoId, F&& Preencher)
{
    Lista.CheckBrowseMode();
    const QString ordem = Lista.IndexFieldNames();
    Lista.DisableControls();
    auto restaurar = qScopeGuard([&] {
        Lista.setIndexFieldNames(ordem);
        Lista.First();
        Lista.EnableControls();
    });
    Lista.setIndexFieldNames(QStringLiteral("Id"));
    int n = 0;
    const Field& id = Consulta.FieldByName(CampoId);
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        if (Lista.FindKey({id.Value()}))
            continue;
        Lista.Append();
        Lista.ForceValue(QStringLiteral("Id"), id.Value());
        Preencher(Consulta);
        Lista.Post();
        ++n;
    }
    return n;
}

const char* const SqlLinhas = R"(SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
       CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao
  FROM Linha
  LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
 WHERE )";

} // namespace

void PrepararListaLinhas(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, true},
                 {"Codigo", ftString, 7, "Código", 10},
                 {"Descricao", ftString, 148, "Descrição", 140, false, true},
                 {"Grupo_Id", ftInteger, 0, nullptr, 0, true},
                 {"Grupo_Descricao", ftString, 50, nullptr, 0, true},
                 {"Grupo_EmpresaCodigo", ftString, 10, nullptr, 0, true},
                 {"Grupo_EmpresaNomeUsual", ftString, 30, nullptr, 0, true}});
    Lista.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    Lista.setIndexFieldNames(QStringLiteral("Grupo_EmpresaCodigo;Grupo_Descricao;Codigo"));
}

int AdicionarLinhasGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, const TGrupoLinhaLista& Grupo)
{
    auto q = KyOpenQuery(Conexao,
                         QString::fromUtf8(SqlLinhas)
                             + QStringLiteral("Linha.Id IN (SELECT Linha_Id FROM GrupoLinhaItem WHERE GrupoLinha_Id = "
                                              ":Grupo_Id) ORDER BY Linha.Codigo"),
                         {{"Grupo_Id", Grupo.Id}});
    return acrescentar(Lista, *q, "Linha_Id", [&](DataSet& c) {
        Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Linha_Codigo").Value());
        Lista.ForceValue(QStringLiteral("Descricao"), c.FieldByName("Linha_Descricao").AsString().left(148));
        Lista.ForceValue(QStringLiteral("Grupo_Id"), Grupo.Id);
        Lista.ForceValue(QStringLiteral("Grupo_Descricao"), Grupo.Descricao.left(50));
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaCodigo"), Grupo.Empresa_Codigo.left(10));
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaNomeUsual"), Grupo.Empresa_NomeUsual.left(30));
    });
}

bool AdicionarLinha(TKyClientDataSet& Lista, SqlConnection& Conexao, int Linha_Id)
{
    Lista.CheckBrowseMode();
    if (Lista.Locate(QStringLiteral("Id"), Variant(Linha_Id)))
        return false;
    auto q = KyOpenQuery(Conexao, QString::fromUtf8(SqlLinhas) + QStringLiteral("Linha.Id = :Id"), {{"Id", Linha_Id}});
    return acrescentar(Lista, *q, "Linha_Id",
                       [&](DataSet& c) {
                           Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Linha_Codigo").Value());
                           Lista.ForceValue(QStringLiteral("Descricao"),
                                            c.FieldByName("Linha_Descricao").AsString().left(148));
                       })
           > 0;
}

void PrepararListaVeiculos(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, true},
                 {"Codigo", ftString, 7, "Código", 10},
                 {"Placa", ftString, 10, "Placa", 10, false, true},
                 {"Grupo_Id", ftInteger, 0, nullptr, 0, true},
                 {"Grupo_Descricao", ftString, 50, nullptr, 0, true},
                 {"Veiculo_EmpresaCodigo", ftString, 10, "Empresa", 10, false, true},
                 {"Veiculo_EmpresaNomeUsual", ftString, 40, "Empresa nome", 45, false, true}});
    Lista.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    Lista.setIndexFieldNames(QStringLiteral("Grupo_Descricao;Codigo;Placa"));
}

int AdicionarVeiculosGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, int Grupo_Id, const QString& Descricao)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Veiculo.Id AS Veiculo_Id, Veiculo.Codigo AS Veiculo_Codigo,
       Veiculo.Placa AS Veiculo_Placa, Pessoa.NomeUsual AS Veiculo_EmpresaNomeUsual,
       PessoaEmpresa.Codigo AS Veiculo_EmpresaCodigo
  FROM Veiculo
  JOIN Pessoa ON Pessoa.Id = Veiculo.Pessoa_Id_Empresa
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
 WHERE Veiculo.Id IN (SELECT Veiculo_Id FROM GrupoVeiculoItem WHERE GrupoVeiculo_Id = :Grupo_Id)
 ORDER BY Veiculo.Codigo)"),
                         {{"Grupo_Id", Grupo_Id}});
    return acrescentar(Lista, *q, "Veiculo_Id", [&](DataSet& c) {
        Lista.ForceValue(QStringLiteral("Codigo"), c.FieldByName("Veiculo_Codigo").AsString().left(7));
        Lista.ForceValue(QStringLiteral("Placa"), c.FieldByName("Veiculo_Placa").AsString().left(10));
        Lista.ForceValue(QStringLiteral("Grupo_Id"), Grupo_Id);
        Lista.ForceValue(QStringLiteral("Grupo_Descricao"), Descricao.left(50));
        Lista.ForceValue(QStringLiteral("Veiculo_EmpresaCodigo"),
                         c.FieldByName("Veiculo_EmpresaCodigo").AsString().left(10));
        Lista.ForceValue(QStringLiteral("Veiculo_EmpresaNomeUsual"),
                         c.FieldByName("Veiculo_EmpresaNomeUsual").AsString().left(40));
    });
}

QList<int> IdsLista(TKyClientDataSet& Lista)
{
    QList<int> ids;
    if (!Lista.Active())
        return ids;
    Lista.CheckBrowseMode();
    const TBookmark b = Lista.GetBookmark();
    Lista.DisableControls();
    auto restaurar = qScopeGuard([&] {
        if (Lista.BookmarkValid(b))
            Lista.GotoBookmark(b);
        Lista.EnableControls();
    });
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        ids << Lista.FieldByName("Id").AsInteger();
    return ids;
}
