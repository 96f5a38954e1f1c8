/*
 * Shows a two-page wizard: parameters first, then a read-only grid with the rows found. Moving
 * onto the result page triggers the load, which validates the codes, checks the parameters and
 * opens the query behind a waiting dialog. The form owns the open query in FResultado while
 * dtsResultado merely points at it, so the two have to be swapped in the right order. A load that
 * finds nothing raises an error and leaves the earlier query in place.
 */
#include "uRelCadBeneficios.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "RelCadBeneficios.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

// Creates the parameter page, ties its three codes to their look-ups and then creates the result
// page. No query is opened here.
TFRelCadBeneficios::TFRelCadBeneficios(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCadBeneficios"));
    setWindowTitle(QStringLiteral("Relatório de cadastro de benefícios"));
    resize(820, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .StrZero = 4,
                              .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtCEEMEmitente_Codigo", .Caption = "CEEM",
                              .Into = &edtCEEMEmitente_Codigo},
                             "edtCEEMEmitente_Descricao", &edtCEEMEmitente_Descricao),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 5, .CharCase = ecUpperCase, .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
             }},
             {.Kind = ckComboBox, .Name = "cbxTipoBeneficio", .Caption = "Tipo de benefício", .Width = 15,
              .Items = {"Todos", "Idoso", "Deficiente", "Jovem"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxTipoBeneficio}},
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // The look-up runs the query on the typed code, while the search window is used when the user
    // asks to choose; an unknown code is refused with the message, %s taking the code.
    LigarCodigo(edtCEEMEmitente_Codigo, {edtCEEMEmitente_Descricao},
                {.Consulta = "SELECT Descricao FROM CEEM WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::CEEM(),
                 .Mensagem = "CEEM não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // An unknown state is accepted: it only leaves the name empty (and the result with it).
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome}, ligacaoCodigo::UF());
    // Starts with no dataset, as CarregarDados attaches one. It has to exist before the result
    // page is built, because the page receives it as Source.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Cadastro de benefícios Idoso, Jovem e Deficiente.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsResultado,
                                       .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    grdResultado->setReadOnly(true);
    grdResultado->PrepareContextMenu();
    KyCarregarTextosGrade(*grdResultado);
}

// Defined here and not in the header, where the query is just a forward declaration: unique_ptr
// needs the full type to destroy it.
TFRelCadBeneficios::~TFRelCadBeneficios() = default;

TParametrosCadBeneficios TFRelCadBeneficios::Parametros() const
{
    return {.DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .CEEM_Codigo = edtCEEMEmitente_Codigo->Text().trimmed(),
            .Tipo = cbxTipoBeneficio->Text()};
}

// Everything that can refuse the parameters comes before the grid is touched, so a refusal leaves
// the earlier result on display.
void TFRelCadBeneficios::CarregarDados()
{
    // Repeats the look-ups for a code typed just before Next was pressed.
    for (TKyComboEdit* e : {edtAgenciaEmitente_Codigo, edtCEEMEmitente_Codigo, edtUF_Sigla})
        e->Validate();
    const TParametrosCadBeneficios p = Parametros();
    VerificarParametrosCadBeneficios(p);
    // The grid is detached while the datasets change, so it does not follow the swap row by row.
    grdResultado->setDataSource(nullptr);
    // The query opens into a local, so FResultado still holds the earlier rows until the new ones
    // are known to exist.
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { resultado = AbrirCadBeneficios(DM->Connection, p); });
    // With no rows the grid goes back to its source, which still points at the earlier query if
    // there was one. The new query is dropped as the error leaves the function.
    if (resultado->IsEmpty()) {
        grdResultado->setDataSource(dtsResultado);
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    }
    // The source has to move to the new query before FResultado takes it over, because that
    // assignment destroys the old query. Moving the pointer does not move the query, so the
    // address given here stays valid.
    dtsResultado->setDataSet(resultado.get());
    FResultado = std::move(resultado);
    grdResultado->setDataSource(dtsResultado);
    FResultado->First();
}

// The page being left is noted before the base class runs, and ToPage is compared after it,
// because the base receives it by reference and may redirect the move. Each entry from another
// page loads anew; staying on the result page does not.
void TFRelCadBeneficios::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        CarregarDados();
}

TFRelCadBeneficios* ExibirRelCadBeneficios()
{
    return ShowForm<TFRelCadBeneficios>(nullptr);
}
