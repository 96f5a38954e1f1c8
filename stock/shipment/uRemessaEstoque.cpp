/*
 * Supplies what is particular to shipments between two stock sections to a general shipment
 * screen: page layout, dataset description, header check, refusal lists and the receipt's queries.
 * FormCreate links the item page and then runs Preparar, which describes the master dataset, sets
 * filters and handlers, and opens it last. The rules on the data sit in TOperacoesRemessa, built
 * on the master dataset's connection when needed; the methods here turn its answers into a field
 * error, a list of ranges or an offer to receive at once.
 */
#include "uRemessaEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "RemessaEstoque.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaItensRemessa.h"
#include "uMsgDadosDlg.h"
#include "uRSClientZeos.h"
#include "uRemessaEstoqueAutoDlg.h"
#include "uRemessaEstoqueRec.h"

#include <QAction>
#include <QMenu>

namespace remessaEstoque {

constexpr int kGuia = 105;
// For fields stored in RemessaEstoque itself: the lot and the two section ids. Codes and names
// come from the joined tables and must not carry it.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;
const QString SOfereceRecebimento =
    QStringLiteral("A agência de destino não é informatizada deseja realizar o\rrecebimento desta remessa agora?");

} // namespace remessaEstoque

using namespace remessaEstoque;

// The Field names of the layout have to match the FieldName entries that Preparar and its helpers
// add to dsMestre; a field renamed in one place must be renamed in the other.
TFRemessaEstoque::TFRemessaEstoque(QWidget* AOwner)
    : TFBaseRemessa({.Tabela = "RemessaEstoque",
                     .Guia = kGuia,
                     .TituloEstorno = "Estornar remessa de estoque",
                     .VerificarContrato = true},
                    AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoque"));
    setWindowTitle(QStringLiteral("Remessas de estoque"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de estoque.",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckEdit, .Name = "edtLote", .Field = "Lote", .Caption = "Nº do lote", .Width = 14, .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem",
             .Width = 8, .OnButtonClick = BuscaSecao("Origem", false, true), .StrZero = 4},
            LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Nome da origem",
                .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = BuscaSecao("Destino", false, false), .StrZero = 4},
            LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Nome do destino",
                .Beside = true}),
            LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data da remessa",
                .Width = 11}),
            LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora da remessa",
                .Width = 9, .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                .Beside = true}),
            {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
                LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data do estorno",
                    .Width = 11}),
                LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora do estorno",
                    .Width = 9, .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario",
                    .Caption = "Usuário que estornou", .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo do estorno"}),
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        // r is read only when the search reports a choice, so a cancelled search leaves the
        // current filter alone. Choosing shipment 42 filters by RemessaEstoque.Id = 42.
        TRemessaEstoque r;
        if (GetBusca().RemessaEstoque(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoque.Id = ") + QString::number(r.Id));
    };

    AdicionarComandos("mniConsRemessaEstoque", "ExibirConsRemessaEstoque");
    AdicionarImprimir("&Imprimir", QKeySequence(QStringLiteral("Ctrl+P")));
    popMestre->insertSeparator(mniSepAjuda);
    MontarPaginaItens("Itens que compõem a remessa de estoque.", true, true);
    MontarPaginaRecebimento("Dados do recebimento da remessa.", true, "edt");
}

void TFRemessaEstoque::FormCreate()
{
    TFBaseRemessa::FormCreate();
    // The link is made before Preparar because that call opens dsMestre.
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFRemessaEstoque::Preparar()
{
    // Names TFBaseAssDBMap and not the direct base TFBaseRemessa; the shipment parts are added
    // piece by piece below, by AdicionarCamposSituacao, AdicionarCamposEstorno and PrepararItens.
    TFBaseAssDBMap::Preparar();
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Origin and destination are plain joins, so a shipment must have both. Reversal and users are
    // left joins, because a shipment not reversed or not yet received has no such rows and would
    // otherwise vanish from the screen. The starting filter asks for a null key, which no stored
    // row has, so the screen opens empty until a search or a caller sets another filter.
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaEstoque",
         .Joins = "JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem"
                  " JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino"
                  " LEFT JOIN EstornoRemessaEstoque AS Estorno ON Estorno.RemessaEstoque_Id = RemessaEstoque.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoque.Usuario_Id_Recebimento",
         .Filter = "RemessaEstoque.Id IS NULL", .Order = "RemessaEstoque.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoque.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Lote", .Origin = "RemessaEstoque.Lote", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Nº do lote", .Flags = kGravado},
        });
    AdicionarCamposSituacao();
    // The row stores section ids while the user works with codes, so the ids are hidden but saved,
    // and the codes are required but not saved. SecaoSetText takes the same arguments as
    // BuscaSecao in the constructor, true at the end for the origin and false for the destination;
    // change them together so that typing and searching follow the same rule.
    dsMestre->Metadata().AddFields({
        {.FieldName = "Origem_Id", .Origin = "RemessaEstoque.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = kGravado | ffHide},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = SecaoSetText("Origem", false, true)},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "RemessaEstoque.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = kGravado | ffHide},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Destino", .Flags = ffRequired, .OnSetText = SecaoSetText("Destino", false, false)},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
    });
    AdicionarCamposEstorno();
    // clang-format on
    QString filtro = DM->FiltroSetor(QStringLiteral("Origem.Id"));
    // Without the deposit permission, shipments bound for a deposit are left out. The AND is added
    // only when there is a sector filter to join to: an empty one gives just Destino.Tipo <>
    // 'Depósito', while a filter F gives F AND Destino.Tipo <> 'Depósito'.
    if (!DM->ActionList.Permitido("actRemessaEstoqueDeposito"))
        filtro +=
            (filtro.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("Destino.Tipo <> 'Depósito'");
    dsMestre->Metadata().setConstFilter(filtro);
    PrepararItens({.Codigo = 8,
                   .Descricao = 30,
                   .Empresa = 8,
                   .Numero = 10,
                   .Modelo = "ModeloImpresso_Codigo",
                   .Serie = "SerieImpresso_Codigo",
                   .Validade = true});
    LigarGuardas({dsItem});
    // Attached before the dataset is opened, so the header check is in place for the first post.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { dsMestreBeforePost(); });
    dsMestre->Open();
}

// ListarRecusas casts back to the type created here, so the two must change together. Each call
// makes a new object that the caller owns, working on the connection of dsMestre.
std::unique_ptr<TBaseOperacoesRemessa> TFRemessaEstoque::Operacoes()
{
    return std::make_unique<TOperacoesRemessa>(*dsMestre->Connection());
}

void TFRemessaEstoque::dsMestreBeforePost()
{
    TOperacoesRemessa r(*dsMestre->Connection());
    // The check gets the codes and the lot as they stand in the edited row, plus whether the user
    // may deal with deposits, the same permission that Preparar uses for its filter.
    const auto falha = r.VerificarCabecalho(
        dsMestre->FieldByName("Origem_Codigo").AsString(), dsMestre->FieldByName("Destino_Codigo").AsString(),
        dsMestre->FieldByName("Lote").AsString(), DM->ActionList.Permitido("actRemessaEstoqueDeposito"));
    // Campo must name a field of dsMestre, since the error is raised on that field. Raising it
    // inside BeforePost stops the post, so the row stays in edit for the user to correct.
    if (falha)
        RaiseFieldError(&dsMestre->FieldByName(falha->Campo), falha->Mensagem);
}

// The checks run in a fixed order and stop at the first one that finds something: with both a
// broken package and an unavailable range, only the package list appears, and the other comes up
// on the next try. True means the shipment was refused and the user has seen why; false means all
// three checks came back empty.
bool TFRemessaEstoque::ListarRecusas(TBaseOperacoesRemessa& Remessa, int Id, const std::function<void()>& Fechar)
{
    // An unchecked cast, valid because Operacoes creates exactly this type.
    auto& r = static_cast<TOperacoesRemessa&>(Remessa);
    if (const auto itens = r.ForaDePacotesInteiros(Id); !itens.empty()) {
        // Fechar has to run before the list is shown, and runs only on a refusal; when nothing is
        // refused it is not called here at all.
        Fechar();
        return ListarItensFora(itens);
    }
    if (const auto itens = r.Indisponiveis(Id); !itens.empty()) {
        Fechar();
        // QtdOutra holds the available count here and the unavailable count in the used number
        // check below, so only the caption tells the user which one he is reading.
        return ListarItensContados(itens, estoque::SIntervaloIndisponivel, "QtdOutra", "Qtd. disponível", true);
    }
    if (const auto itens = r.ComUtilizados(Id); !itens.empty()) {
        Fechar();
        return ListarItensContados(itens, estoque::SUtilizadosOutraAgencia, "QtdOutra", "Qtd. indisponível", true);
    }
    return false;
}

void TFRemessaEstoque::AposConfirmar(int Id)
{
    // The question is asked only when the destination is not computerised, as the left test
    // decides whether the dialog runs; Yes is the default answer.
    if (TOperacoesRemessa(*dsMestre->Connection()).DestinoNaoInformatizado(Id)
        && MessageDlgDef(SOfereceRecebimento, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes) {
        // The destination's code and name come from the current record, so dsMestre must still be
        // on shipment Id.
        ReceberRemessaEstoqueAgora(Id, dsMestre->FieldByName("Destino_Codigo").AsString(),
                                   dsMestre->FieldByName("Destino_Nome").AsString());
        // The receipt is recorded outside this dataset, so the record is read again first and the
        // pages are then enabled from its new state.
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    }
}

void TFRemessaEstoque::navItemAutomaticoClick()
{
    // Both checks come before the dialog, so it does not open without a shipment or on one that
    // may not be changed.
    VerificarRegistro();
    VerificarAlterar();
    ExecutarRemessaEstoqueAutoDlg(this);
    // The dialog can add items without going through dsItem, so the grid is reloaded if it is
    // open. The total is worked out again in either case, since it must also follow when the item
    // page was never opened.
    if (dsItem->Active())
        dsItem->RefreshAll();
    AtualizarQtdTotal();
}

// Lists the ranges recorded as received, so a shipment without a receipt gives no rows. Company,
// model and series are left joins: a product lacking them still appears, with those columns empty.
// The caller must bind Remessa_Id.
QString TFRemessaEstoque::SqlRecItem() const
{
    return QStringLiteral(R"(
        SELECT Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS ModeloImpresso_Codigo,
               SerieImpresso.Codigo AS SerieImpresso_Codigo, RemessaEstoqueItemRec.NumeroInicial,
               RemessaEstoqueItemRec.NumeroFinal
          FROM RemessaEstoqueItemRec
          JOIN RemessaEstoqueItem ON RemessaEstoqueItem.Id = RemessaEstoqueItemRec.RemessaEstoqueItem_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Remessa_Id
         ORDER BY RemessaEstoqueItemRec.Id)");
}

std::vector<TFBaseRemessa::TRotulo> TFRemessaEstoque::RotulosRecItem() const
{
    // The names are the column names and aliases of SqlRecItem, all seven of them; an alias
    // changed there has to be changed here.
    return {{"Produto_Codigo", "Código", 10},     {"Produto_Descricao", "Descrição", 30},
            {"Empresa_Codigo", "Empresa", 8},     {"ModeloImpresso_Codigo", "Modelo", 8},
            {"SerieImpresso_Codigo", "Série", 5}, {"NumeroInicial", "Nº inicial", 10},
            {"NumeroFinal", "Nº final", 10}};
}

void TFRemessaEstoque::ClassDetalhesRemessaEstoque(int RemessaEstoque_Id, const QString& Titulo,
                                                   const QString& SubTitulo)
{
    // Cabecalho is a piece of a select list, which is why it begins with a space and ends with a
    // comma. Juncoes supplies the names Origem and Destino, as left joins here, so the details
    // still appear when a section is not found.
    MostrarDetalhesRemessa(
        {.Tabela = "RemessaEstoque",
         .Cabecalho = " RemessaEstoque.Lote,",
         .Colunas = SColunasSecoes,
         .Juncoes = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem"
                    " LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino",
         .Rotulos = {{"Id", "Id", 0},
                     {"Lote", "Lote", 0},
                     {"DataRemessa", "Data remessa", 0},
                     {"HoraRemessa", "Hora remessa", 0},
                     {"SeccOrigem", "Secc. origem", 0},
                     {"SeccDestino", "Secc. destino", 0},
                     {"UsuarioRemessa", "Usuário remessa", 0},
                     {"DataRecebimento", "Data rec.", 0},
                     {"HoraRecebimento", "Hora rec.", 0},
                     {"UsuarioRecebimento", "Usuário rec.", 0}}},
        RemessaEstoque_Id, Titulo, SubTitulo);
}

TFRemessaEstoque* AbrirRemessaEstoque(int RemessaEstoque_Id)
{
    // Zero, the default, and negative ids open the screen without setting a filter; a positive id
    // such as 42 goes on as RemessaEstoque.Id = 42.
    if (RemessaEstoque_Id <= 0)
        return ShowForm<TFRemessaEstoque>(nullptr);
    return TFBaseAssDB::ClassExibir<TFRemessaEstoque>(QStringLiteral("RemessaEstoque.Id = ")
                                                      + QString::number(RemessaEstoque_Id));
}
