/*
 * Runs a two-page wizard that swaps a shipment's items for number ranges picked from the stock of
 * its origin. Moving from pagMestre to pagItem checks the parameters and calls BuscarItens, which
 * stops if employees hold some of the numbers and otherwise loads the ranges into cdsItem. The
 * grid shows those rows, and Concluir reads the same rows back to hand them to TOperacoesRemessa.
 * FormRemessa ties the wizard to the calling screen: it has to be set after creation and before
 * ShowModal, because showing the form already reads the shipment's date from it.
 */
#include "uLigarCodigo.h"
#include "uRemessaEstoqueAutoDlg.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uConsProdutoIndividual.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRemessaEstoque.h"
#include "uCodigosEstoque.h"

#include <memory>

namespace {

// The order matters: Parametros casts the chosen position straight to TOpcaoImpressos, and
// position 0 is the one that needs dates.
const char* const kOpcoes[] = {"Utilizados ou cancelados por data", "Todos utilizados ou cancelados",
                               "Todos do seccionamento"};

// Gives the day before the shipment's date, or yesterday when there is no form or the date is
// empty. A shipment of 1 March therefore yields the last day of February.
TDateTime vespera(const TFRemessaEstoque* f)
{
    TDateTime d = f ? f->dsMestre->FieldByName("DataRemessa").AsDateTime() : TDateTime();
    if (d.isZero())
        d = TDateTime::today();
    return TDateTime::fromQDate(d.toQDate().addDays(-1));
}

} // namespace

namespace remessaEstoqueAuto {

using F = TFaixaRemessaAuto;

// Ties each dataset column to a member of the range found. Produto_Id is hidden from the grid but
// must stay, since Concluir reads it to identify the product.
const TKyColunasLista<F> colunasItem{
    {"Produto_Id", ftInteger, 0, "Produto_Id", 0, &F::Produto_Id, coOculto},
    {"Produto_Codigo", ftString, 6, "Código", 6, &F::Codigo},
    {"Produto_Descricao", ftString, 50, "Descrição", 37, &F::Descricao},
    {"Empresa_Codigo", ftString, 5, "Empresa", 5, &F::Empresa},
    {"Modelo_Codigo", ftString, 10, "Modelo", 8, &F::Modelo},
    {"Serie_Codigo", ftString, 5, "Série", 5, &F::Serie},
    {"NumeroInicial", ftInteger, 0, "Nº inicial", 7, &F::NumeroInicial},
    {"NumeroFinal", ftInteger, 0, "Nº final", 7, &F::NumeroFinal},
    {"Quantidade", ftInteger, 0, "Quantidade", 6, &F::Quantidade, {}, "#,##0"},
};
// Columns of the list shown when numbers are held; unlike the item list, it names the employee.
const TKyColunasLista<F> colunasRetidos{
    {"Funcionario_Nome", ftString, 100, "Funcionário", 30, &F::Funcionario_Nome},
    {"Codigo", ftString, 20, "Produto", 6, &F::Codigo},
    {"Descricao", ftString, 100, "Descrição", 30, &F::Descricao},
    {"Empresa", ftString, 10, "Empresa", 5, &F::Empresa},
    {"Modelo", ftString, 10, "Modelo", 8, &F::Modelo},
    {"Serie", ftString, 5, "Série", 5, &F::Serie},
    {"NumeroInicial", ftLargeint, 0, "Nº inicial", 7, &F::NumeroInicial},
    {"NumeroFinal", ftLargeint, 0, "Nº final", 7, &F::NumeroFinal},
};

} // namespace remessaEstoqueAuto

TFRemessaEstoqueAutoDlg::TFRemessaEstoqueAutoDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRemessaEstoqueAutoDlg"));
    setWindowTitle(QStringLiteral("Incluir itens na remessa"));
    resize(760, 480);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Kind = ckComboBox, .Name = "cbxImpresso", .Caption = "Impressos", .Width = 32,
              .Items = {kOpcoes[0], kOpcoes[1], kOpcoes[2]}, .Style = csDropDownList, .Default = 0,
              .OnChange = [this](QObject*) { HabilitarDatas(); }, .Into = &cbxImpresso},
             {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Into = &edtDataFinal}},
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Descricao", &edtProduto_Descricao),
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());

    // FontePagina has to come first: cdsItem starts as null and is dereferenced on the next line
    // to create its columns.
    dtsItem = FontePagina(this, "Item", cdsItem, false);
    remessaEstoqueAuto::colunasItem.Criar(*cdsItem);
    TKywwDBNavigator* navItem = nullptr;
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Clique em Concluir para incluir os itens abaixo na remessa.",
                                  .VisibleButtons = {K::Back, K::Finish, K::Cancel},
                                  .EnabledButtons = {K::Back, K::Finish, K::Cancel},
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator, .Name = "navItem", .Into = &navItem},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    // Hides the buttons the navigator has so far, which leaves the two added below as the ones
    // offered. The rows are a search result, not data to edit.
    for (int i = 0; i < navItem->ButtonCount(); ++i)
        navItem->Buttons(i)->setVisible(false);
    navItemAtualizar = BotaoNavegador(navItem, {.Name = "navItemAtualizar",
                                                .Caption = "Atualizar",
                                                .Icon = QStyle::SP_BrowserReload,
                                                .Hint = "Atualizar dados",
                                                .OnClick = [this] { BuscarItens(); }});
    navItemConsProdutoIndividual = BotaoNavegador(navItem, {.Name = "navItemConsProdutoIndividual",
                                                            .Caption = "Consultar produtos",
                                                            .Icon = QStyle::SP_FileDialogContentsView,
                                                            .Hint = "Consultar produtos individuais"});
    navItemConsProdutoIndividual->OnClick = [this](QObject*) {
        // An empty list has no current row to take the product and numbers from.
        if (cdsItem->IsEmpty())
            RaiseError(estoque::SNenhumRegistro);
        ExibirConsProdutoIndividual(cdsItem->FieldByName("Produto_Codigo").AsString(),
                                    cdsItem->FieldByName("NumeroInicial").AsInt64(),
                                    cdsItem->FieldByName("NumeroFinal").AsInt64());
    };
    grdItem->setReadOnly(true);
    // A false result from Concluir sets parar, so the wizard is told not to finish.
    pagItem->onFinishButtonClick = [this](bool& parar) { parar = !Concluir(); };
}

void TFRemessaEstoqueAutoDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    const TDateTime d = vespera(FormRemessa);
    // The dates are set before HabilitarDatas, which leaves them alone if the pickers are already
    // enabled.
    edtDataInicial->setDate(d);
    edtDataFinal->setDate(d);
    HabilitarDatas();
}

// Uses each picker's enabled state as the memory of the former choice, so dates change only when
// the option switches. Going from option 0 to 1 clears and disables both; returning to 0 brings
// back the suggested day, not the dates typed earlier. While option 0 stays chosen, typed dates
// are kept.
void TFRemessaEstoqueAutoDlg::HabilitarDatas()
{
    const bool porData = cbxImpresso->ItemIndex() == 0;
    for (TKywwDBDateTimePicker* p : {edtDataInicial, edtDataFinal}) {
        if (porData && !p->isEnabled())
            p->setDate(vespera(FormRemessa));
        else if (!porData && p->isEnabled())
            p->setDate(TDateTime());
        p->setEnabled(porData);
    }
}

TParametrosRemessaAuto TFRemessaEstoqueAutoDlg::Parametros() const
{
    TParametrosRemessaAuto p;
    p.Origem_Codigo = FormRemessa ? FormRemessa->dsMestre->FieldByName("Origem_Codigo").AsString() : QString();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    // A negative position, meaning nothing chosen, is raised to 0 before the cast.
    p.Opcao = TOpcaoImpressos(std::max(0, cbxImpresso->ItemIndex()));
    p.DataInicial = edtDataInicial->Date().toQDate();
    p.DataFinal = edtDataFinal->Date().toQDate();
    return p;
}

// Empresa and Produto may be left blank, but a code that was typed must have brought a name.
// Validate runs before each test so that the name matches the present text.
void TFRemessaEstoqueAutoDlg::VerificarParametros()
{
    edtEmpresa_Codigo->Validate();
    if (!edtEmpresa_Codigo->Text().trimmed().isEmpty() && edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo->Editor(), QStringLiteral("Empresa não cadastrada ou indisponível: %s"),
                             {edtEmpresa_Codigo->Text().trimmed()});
    edtProduto_Codigo->Validate();
    if (!edtProduto_Codigo->Text().trimmed().isEmpty() && edtProduto_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SProdutoNaoCadastrado,
                             {edtProduto_Codigo->Text().trimmed()});
    // Dates count only for the option by date; the others skip the period checks.
    if (cbxImpresso->ItemIndex() != 0)
        return;
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, estoque::SCampoEmBranco, {QStringLiteral("Data inicial")});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, estoque::SCampoEmBranco, {QStringLiteral("Data final")});
    // Equal dates are accepted: from the 9th to the 9th is a period of one day, while from the 9th
    // to the 8th is refused.
    if (edtDataFinal->Date().toQDate() < edtDataInicial->Date().toQDate())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
}

void TFRemessaEstoqueAutoDlg::BuscarItens()
{
    TSelecaoRemessaAuto selecao(DM->Connection);
    const TParametrosRemessaAuto p = Parametros();
    {
        // This block keeps the first wait window apart from the one used for the selection. It is
        // closed before the held numbers are listed, so it does not remain open behind that
        // message.
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema verifica os dados..."));
        const TFaixasRemessaAuto retidos = selecao.EmPoderDeFuncionarios(p, [&espera] { espera.Update(true); });
        espera.Close();
        if (!retidos.empty()) {
            TKyClientDataSet lista;
            remessaEstoqueAuto::colunasRetidos.Carregar(lista, retidos);
            MsgDadosErro(&lista, 700, 350, estoque::SEmPoderDeFuncionarios);
            // The list already told the user why the search stopped, so the abort adds no message
            // of its own. It also prevents the change to the items page.
            throw EAbort();
        }
    }
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(estoque::SAguardeBuscando);
    // Keeps the grid quiet while rows are cleared and loaded, and is undone on leaving the method,
    // also when an error is raised.
    const DisabledControls quieto(*cdsItem, DisabledControls::FirstRecord);
    // Emptied before the search, so a failure or an empty result cannot leave ranges from earlier
    // parameters on display.
    cdsItem->EmptyDataSet();
    const TFaixasRemessaAuto faixas = selecao.Selecionar(p, [&espera] { espera.Update(true); });
    if (faixas.empty())
        RaiseError(estoque::SNenhumRegistro);
    remessaEstoqueAuto::colunasItem.Preencher(*cdsItem, faixas);
}

bool TFRemessaEstoqueAutoDlg::Concluir()
{
    if (!FormRemessa)
        return false;
    std::vector<TOperacoesRemessa::TFaixa> faixas;
    // Walks the rows shown instead of selecting again, so what is written is what the user saw.
    // Only product, first and last number are passed on.
    for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next())
        faixas.push_back({cdsItem->FieldByName("Produto_Id").AsInteger(),
                          cdsItem->FieldByName("NumeroInicial").AsInt64(),
                          cdsItem->FieldByName("NumeroFinal").AsInt64()});
    cdsItem->First();
    TKyZDataSet& itens = *FormRemessa->dsItem;
    // A pending edit in the calling screen is dropped, as it belongs to the items about to be
    // replaced.
    if (itens.IsEditing())
        itens.Cancel();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(estoque::SAguardeProcessando);
    // Any error or a Cancel rolls the replacement back: the shipment keeps its items.
    TOperacoesRemessa(DM->Connection).SubstituirItens(FormRemessa->RemessaAtual(), faixas, [&espera] {
        espera.Update(true);
    });
    espera.Close();
    // The items were changed directly through the connection, so an open dataset must be read
    // again to show them.
    if (itens.Active())
        itens.RefreshAll();
    return true;
}

void TFRemessaEstoqueAutoDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Acts only on the way forward from the first page. The checks come before the search, and an
    // error in either is raised while the page change is still pending.
    if (Assistente->activePage() == pagMestre && ToPage == pagItem) {
        VerificarParametros();
        BuscarItens();
    }
}

void ExecutarRemessaEstoqueAutoDlg(TFRemessaEstoque* FormRemessa)
{
    // The unique_ptr owns the dialog and destroys it once ShowModal has returned.
    std::unique_ptr<TFRemessaEstoqueAutoDlg> dlg(CreateForm<TFRemessaEstoqueAutoDlg>());
    dlg->FormRemessa = FormRemessa;
    dlg->ShowModal();
}
