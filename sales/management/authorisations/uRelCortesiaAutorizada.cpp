/*
 * Runs the report of authorised courtesies as a two-page wizard: the first page collects a period,
 * a courtesy type and the two holder kinds, and the second shows the rows and their total. Moving
 * on to the second page starts the load: CarregarDados reads the controls through Parametros, runs
 * the query behind a wait dialog and keeps the result in FResultado. The grid reads those same
 * rows through dtsCortesia, so the source is detached before the result is replaced. The detail
 * button opens the authorisation of the current row.
 */
#include "uRelCortesiaAutorizada.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCadCortesiaAutorizacao.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

TFRelCortesiaAutorizada::TFRelCortesiaAutorizada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCortesiaAutorizada"));
    setWindowTitle(QStringLiteral("Relatório de cortesias autorizadas"));
    resize(760, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para visualizar as cortesias do período.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtTipoCortesia_Id", .Caption = "Tipo de cortesia", .Width = 8,
                              .DataType = dtInteger,
                              .Into = &edtTipoCortesia_Id},
                             "edtTipoCortesia_Descricao", &edtTipoCortesia_Descricao),
            {{.Kind = ckCheckBox, .Name = "ckbFuncionario", .Caption = "Funcionário", .Default = true,
              .Into = &ckbFuncionario},
             {.Kind = ckCheckBox, .Name = "ckbTerceiro", .Caption = "Terceiro", .Beside = true, .Default = true,
              .Into = &ckbTerceiro}},
        })});
    // clang-format on
    LigarCodigo(edtTipoCortesia_Id, {edtTipoCortesia_Descricao},
                {.Consulta = "SELECT Descricao FROM cortesiatipo WHERE Id = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // Giving up the search returns nullopt; a choice returns the Id with its
                     // description, the same pair that the query above yields for a typed code.
                     TCortesiaTipo t;
                     if (!GetBusca().TipoCortesia(t, QString()))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Id, {t.Descricao}};
                 },
                 .Mensagem = "Tipo de cortesia não cadastrada.",
                 .Conexao = &DM->Connection});
    // Has no dataset until CarregarDados attaches one.
    dtsCortesia = new TKyDataSource(nullptr, this);
    dtsCortesia->setObjectName(QStringLiteral("dtsCortesia"));
    dtsCortesia->setAutoEdit(false);
    TKywwDBNavigator* navCortesia = nullptr;
    pagRelatorio = MontarPagina(
        this,
        {.Name = "pagRelatorio",
         .Title = "Dados",
         .Subtitle = "Resultado da consulta de cortesias autorizadas.",
         .VisibleButtons = {K::Back, K::Cancel},
         .EnabledButtons = {K::Back, K::Cancel},
         .Source = dtsCortesia,
         .Rows = {{.Kind = ckNavigator, .Name = "navCortesia", .Buttons = {nbsCustom}, .Into = &navCortesia},
                  {.Kind = ckGrid, .Name = "grdCortesia", .Into = &grdCortesia},
                  {.Kind = ckLabel, .Name = "lblTotal", .Caption = "Total em cortesias R$0,00", .Into = &lblTotal}}});
    navCortesiaDetalhes = BotaoNavegador(navCortesia, {.Name = "navCortesiaDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .OnClick = [this] { navCortesiaDetalhesClick(); }});
    grdCortesia->setReadOnly(true);
    KyCarregarTextosGrade(*grdCortesia);
}

// Reads the controls afresh at each call. The type code is trimmed and converted with toInt, so "
// 12 " gives 12, while an empty or non-numeric text gives 0.
TParametrosCortesias TFRelCortesiaAutorizada::Parametros() const
{
    return {.DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .CortesiaTipo_Id = edtTipoCortesia_Id->Text().trimmed().toInt(),
            .Funcionario = ckbFuncionario->isChecked(),
            .Terceiro = ckbTerceiro->isChecked()};
}

void TFRelCortesiaAutorizada::CarregarDados()
{
    // Runs before anything is cleared, so an exception here leaves the previous result and total
    // untouched.
    edtTipoCortesia_Id->Validate();
    // Detached first, because the next assignment releases the rows the grid is reading. If the
    // load then throws, the grid stays empty and the total at zero instead of showing the previous
    // period.
    dtsCortesia->setDataSet(nullptr);
    FResultado = {};
    lblTotal->setText(TextoTotalCortesias(Currency()));
    TResultadoCortesias r;
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { r = CarregarCortesiasAutorizadas(DM->Connection, Parametros()); });
    dtsCortesia->setDataSet(r.Linhas.get());
    lblTotal->setText(TextoTotalCortesias(r.Total));
    // Moving the smart pointer passes on ownership while the rows keep their address, so the
    // pointer given to dtsCortesia stays valid after r goes out of scope.
    FResultado = std::move(r);
}

void TFRelCortesiaAutorizada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base handler runs, to know which page is being left.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Tested after the base handler, which receives ToPage by reference and may change it. Going
    // back and forward again reloads with the current parameters.
    if (ToPage == pagRelatorio && daPagina != pagRelatorio)
        CarregarDados();
}

void TFRelCortesiaAutorizada::navCortesiaDetalhesClick()
{
    // Linhas is null before the first load and after a failed one; an empty result has no current
    // row to take the Id from.
    if (!FResultado.Linhas || FResultado.Linhas->IsEmpty())
        return;
    AbrirCortesiaAutorizacao(FResultado.Linhas->FieldByName(QStringLiteral("Id")).AsInteger());
}

TFRelCortesiaAutorizada* ExibirRelCortesiaAutorizada()
{
    return ShowForm<TFRelCortesiaAutorizada>(nullptr);
}
