#include "uListaItensRemessa.h"

#include "EstoqueComum.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uMsgDadosDlg.h"

namespace {

bool listar(const TItensRemessa& Itens, bool Contagens)
{
    if (Itens.empty())
        return false;
    TKyClientDataSet lista;
    if (!Contagens)
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 40},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8}});
    else
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 30},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8},
                     {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 8},
                     {"QtdDisponivel", ftLargeint, 0, "Qtd. disponível", 8}});
    for (const TItemRemessa& i : Itens) {
        lista.Append();
        lista.FieldByName("Codigo").setAsString(i.Codigo);
        lista.FieldByName("Descricao").setAsString(i.Descricao);
        lista.FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        lista.FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        if (Contagens) {
            lista.FieldByName("QtdRemessa").setAsInt64(i.QtdRemessa);
            lista.FieldByName("QtdDisponivel").setAsInt64(i.QtdOutra);
        }
        lista.Post();
    }
    if (Contagens) {
        lista.FieldByName("QtdRemessa").setDisplayFormat(QStringLiteral("#,##0"));
        lista.FieldByName("QtdDisponivel").setDisplayFormat(QStringLiteral("#,##0"));
    }
    lista.First();
    MsgDadosErro(&lista, Contagens ? 550 : 500, 300,
                 Contagens ? estoque::SIntervaloIndisponivel : estoque::SForaDaEmbalagem);
    return true;
}

} // namespace

bool ListarItensFora(const TItensRemessa& Itens)
{
    return listar(Itens, false);
}

bool ListarItensIndisponiveis(const TItensRemessa& Itens)
{
    return listar(Itens, true);
}

void ProdutoRemessaSetText(TKyZDataSet& Item, const QString& Texto, const QString& Modelo, const QString& Serie)
{
    const QString campos[] = {QStringLiteral("Produto_Id"),
                              QStringLiteral("Produto_Codigo"),
                              QStringLiteral("Produto_Descricao"),
                              QStringLiteral("Empresa_Codigo"),
                              Modelo,
                              Serie};
    const QString codigo = Texto.trimmed();
    if (codigo.isEmpty()) {
        for (const QString& c : campos)
            Item.ForceValue(c, Variant::null());
        return;
    }
    const auto q = KyOpenQuery(*Item.Connection(), QStringLiteral(R"(
        SELECT Produto.Id AS Produto_Id, Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS Modelo_Codigo,
               SerieImpresso.Codigo AS Serie_Codigo
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo
         ORDER BY Produto.Id
         LIMIT 1)"),
                               {{"Codigo", codigo}});
    if (q->IsEmpty())
        RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    const char* const colunas[] = {"Produto_Id",     "Produto_Codigo", "Produto_Descricao",
                                   "Empresa_Codigo", "Modelo_Codigo",  "Serie_Codigo"};
    for (int i = 0; i < 6; ++i)
        Item.ForceValue(campos[i], q->FieldByName(colunas[i]).Value());
}
