/*
 * Puts the pass report into a two-step wizard: parameters on the first page, the result grid on
 * the second. Leaving the first page validates the fields, and entering the second rebuilds the
 * dataset under a wait window, so the rows on show come from the parameters last accepted. The
 * grid asks the shared appearance rule how to draw each row, and the wizard's Finish button is
 * turned into a print button that passes the same dataset to the report client.
 */
#include "uRelPassePorViagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "PessoaPasse.h"
#include "RecalculoTarifa.h"
#include "RelPassePorViagem.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

#include <QLabel>

#include <optional>

// Builds both pages and their handlers before the form is used. The texts offered for the pass
// type and the order of the date types matter to the query: the former are bound as they are, the
// latter by index.
TFRelPassePorViagem::TFRelPassePorViagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPassePorViagem"));
    setWindowTitle(QStringLiteral("Relatório de passes com viagem realizada"));
    setMinimumSize(785, 575);
    resize(900, 620);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros principais e clique em Avançar."));
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtInstituicao_Id", .Caption = "Instituição", .Width = 8,
                          .Into = &edtInstituicao_Id},
                         "edtInstituicao_Nome", &edtInstituicao_Nome),
        LinhasCodigoNome({.Name = "edtBeneficiario_Id", .Caption = "Beneficiário", .Width = 8,
                          .Into = &edtBeneficiario_Id},
                         "edtBeneficiario_Nome", &edtBeneficiario_Nome),
        {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período de busca  ", .Rows = {
             {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Into = &edtDataFinal},
             {.Kind = ckComboBox, .Name = "cbxTipoData", .Caption = "Tipo de busca para o período", .Width = 18,
              .Beside = true, .Items = {"Data da venda", "Data da viagem"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxTipoData}}},
         {.Kind = ckComboBox, .Name = "cbxTipoPasse", .Caption = "Tipo de passe", .Width = 14,
          .Items = {"Todos", "Normal", "Deficiente"}, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoPasse},
         {.Kind = ckCheckBox, .Name = "chkBuscarTotal", .Caption = "Buscar tarifas e descontos", .Default = false,
          .Into = &chkBuscarTotal}},
    }));
    // clang-format on
    LigarCodigo(
        edtInstituicao_Id, {edtInstituicao_Nome},
        {.Procurar = ProcurarInstituicaoPasse, .Buscar = BuscarInstituicaoPasse(), .Mensagem = SMsgInstituicaoPasse});
    // The same pattern as for the institution: a search, a lookup by code and a message, with the
    // name field beside the code filled through the link.
    LigarCodigo(edtBeneficiario_Id, {edtBeneficiario_Nome},
                {.Procurar = ProcurarBeneficiarioPasse,
                 .Buscar = BuscarBeneficiarioPasse(),
                 .Mensagem = SMsgBeneficiarioPasse});

    // The data source has to exist before the page is assembled, because the page receives it as
    // its Source.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    pagRelatorio = MontarPagina(
        this, {.Name = "pagRelatorio",
               .Title = "Resultado",
               .Subtitle = "Resultado do relatório de passe conforme parâmetros informados.",
               .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
               .EnabledButtons = {K::Back, K::Finish, K::Cancel},
               .Source = dtsDados,
               .Rows = {{.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista},
                        {.Kind = ckLabel,
                         .Name = "lblLegenda",
                         .Caption = " Beneficiário com viagem marcada na mesma data da viagem do registro anterior.",
                         .Into = &lblLegenda}}});
    // The small blue box before the legend's text.
    lblLegenda->setTextFormat(Qt::RichText);
    // The caption is escaped before it is joined to the markup, so that its own characters are
    // shown as text and not read as HTML.
    lblLegenda->setText(QStringLiteral("<span style=\"background-color:#0000ff\">&nbsp;&nbsp;&nbsp;</span>")
                        + lblLegenda->text().toHtmlEscaped());
    grdLista->setReadOnly(true);
    grdLista->setExOptions(grdLista->ExOptions() << dgZebraColor);
    // Reads the row being drawn by its number, since the current record is usually another one.
    // Quebra and Duplicado are hidden from the user but remain fields of the dataset, so they can
    // be read here. The lambda is copied into both handlers below, which keeps colour and font on
    // one rule.
    const auto aparencia = [this](TKyDBGrid& g) {
        const int linha = g.DrawnRow();
        return AparenciaPassePorViagem(cdsDados->ViewValue(linha, cdsDados->FieldByName("Quebra")),
                                       cdsDados->ViewValue(linha, cdsDados->FieldByName("Duplicado")),
                                       cdsDados->ViewValue(linha, cdsDados->FieldByName("Itinerario")).toString());
    };
    // An invalid colour means the rule has no opinion, so the grid's own colour, zebra stripes
    // included, is kept.
    grdLista->OnGetColor = [aparencia](TKyDBGrid& g, const Field&, QColor& fundo, QColor& texto) {
        const TAparenciaPassePorViagem a = aparencia(g);
        if (a.Fundo.isValid())
            fundo = a.Fundo;
        if (a.Texto.isValid())
            texto = a.Texto;
    };
    grdLista->OnGetFont = [aparencia](TKyDBGrid& g, const Field&, QFont& fonte) {
        if (aparencia(g).Negrito)
            fonte.setBold(true);
    };
    // Setting parar holds back the wizard's usual finish, so printing leaves the form open on the
    // result.
    pagRelatorio->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        pagRelatorioFinishButtonClick();
    };
    // Gives the grid its columns and formats before the first search has been run.
    PrepararPassePorViagem(*cdsDados);
}

void TFRelPassePorViagem::FormCreate()
{
    // The base sets up the wizard first; after that the Finish button gets its print caption and
    // the period starts as today to 30 days ahead.
    TFBaseAssMap::FormCreate();
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Imprimir"));
    edtDataInicial->setDate(TDateTime::today());
    edtDataFinal->setDate(TDateTime::today().addDays(30));
    // Opening the report is a view of personal data.
    DM->LogSistemaLGPD(0, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o relatório"),
                       windowTitle());
}

// Checks run from the codes to the dates, and a failed one raises an error that stops the page
// change in AssistenteActivePageChanging. Both dates are known to be filled when they are
// compared. Equal dates pass, giving a period of one day.
void TFRelPassePorViagem::ValidarParametros()
{
    edtInstituicao_Id->Validate();
    edtBeneficiario_Id->Validate();
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Data inicial")});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Data final")});
    if (edtDataFinal->Date() < edtDataInicial->Date())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
}

void TFRelPassePorViagem::GerarRelatorio()
{
    TParametrosPassePorViagem p;
    p.Instituicao_Id = edtInstituicao_Id->Text().trimmed();
    p.Beneficiario_Id = edtBeneficiario_Id->Text().trimmed();
    p.DataInicial = edtDataInicial->Date();
    p.DataFinal = edtDataFinal->Date();
    // A combo box with no selection has a negative index; it is raised to 0, which searches by
    // sale date.
    p.TipoData = qMax(0, cbxTipoData->ItemIndex());
    p.TipoPasse = cbxTipoPasse->Text();
    // The wait window offers no cancel, as GerarPassePorViagem takes no callback through which it
    // could be asked to stop.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // Declared outside the condition so that the object lives until the build has finished
        // with the pointer to it. When the box is not ticked it stays empty, a null pointer is
        // passed and no ticket is valued.
        std::optional<TRecalculoTarifa> recalculo;
        if (chkBuscarTotal->isChecked())
            recalculo.emplace(TRecalculoTarifa::TOpcoes{.Conexao = &DM->ConnectionLeitura});
        // Keeps the grid from following the dataset while it is emptied and refilled, and is
        // released on leaving the lambda, also by an exception.
        const DisabledControls quieto(*cdsDados);
        GerarPassePorViagem(*cdsDados, DM->ConnectionLeitura, p, recalculo ? &*recalculo : nullptr);
    });
}

void TFRelPassePorViagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    const WizardPage* de = Assistente->activePage();
    // Validation comes before the build, so an invalid period never reaches the query. Going back
    // to the parameters and forward again builds the report anew.
    if (de == pagMestre && ToPage != pagMestre)
        ValidarParametros();
    if (ToPage == pagRelatorio && de != pagRelatorio)
        GerarRelatorio();
}

// Passes on the rows already built in cdsDados, so the print follows what the grid shows, headings
// and count rows included.
void TFRelPassePorViagem::pagRelatorioFinishButtonClick()
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setDataSet(cdsDados);
    rs.setRelatorio(182);
    rs.Execute();
}

TFRelPassePorViagem* ExibirRelPassePorViagem()
{
    return ShowForm<TFRelPassePorViagem>(nullptr);
}

// Ties the text name to the function that shows the form, so a caller can open it knowing the name
// alone.
void RegistrarRelPassePorViagem()
{
    RegistrarAbridor(QStringLiteral("ExibirRelPassePorViagem"), [] { ExibirRelPassePorViagem(); });
}
